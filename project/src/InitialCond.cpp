/*
 * Reads one initial condition from XML and checks its value. readXML needs the type before the
 * children, because the unit allowed for the value depends on it. checkParameters works on the
 * value in base units (K, fractions, Pa) and throws for impossible values, while merely doubtful
 * temperatures bring a warning.
 */
#include <KORVINA/InitialCond.h>

#include <cmath>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>

#include "SectionReading.h"

#include "XmlTextHelpers.h"

namespace KORVINA {

void InitialCond::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[InitialCond::readXML]";

	const char * attrib = element->Attribute("name");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'name' attribute in InitialCondition.", FUNC_ID);
	m_name = attrib;
	// Name and type are read outside the try block, so their errors are thrown without the wrapper
	// text, which quotes the name.
	attrib = element->Attribute("type");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'type' attribute in InitialCondition.", FUNC_ID);
	m_type = static_cast<condition_t>(SectionReading::keyword(attrib, "type", "InitialCond::condition_t"));

	try {
		// A second Reference is refused. The parameter element is not listed, so a later value
		// replaces an earlier one.
		SectionReading::refuseRepeated(element, nullptr, { "Reference" });
		for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
			const std::string & cName = c->ValueStr();
			if (cName == "Reference") {
				m_reference = elementText(c);
			}
			else if (cName == "ZEK:Parameter") {
				std::string name, unit;
				double value = 0;
				ZEK::readParameterElement(c, name, unit, value);
				// A wrong name is only warned about: the number is still stored, under the name
				// 'Value'.
				if (name != "Value")
					ZEK::postFormattedMessage(ZEK::MessageFormatter("Expected ZEK:Parameter xml-tag with name 'Value', "
																	"but name was '%1'.").arg(name),
											  ZEK::MessageType::Warning, FUNC_ID, -1);
				SectionReading::checkParameterUnit(nullptr, 0, name, unit, value);
				// Compares the unit with that of the condition type, so a temperature cannot be
				// given in Pa. The value is stored after both checks have passed.
				SectionReading::checkUnitOfQuantity(name, unit, KeywordList::Unit("InitialCond::condition_t", m_type));
				m_value.set("Value", value, ZEK::Unit(unit));
			}
			else
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown XML tag with name '%1' in InitialCondition element.")
									 .arg(cName), FUNC_ID);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading InitialCondition element '%1'.").arg(m_name), FUNC_ID);
	}
}


void InitialCond::checkParameters() const {
	const char * const FUNC_ID = "[InitialCond::checkParameters]";
	// Throws in every case, so the code after a call to it can rely on the condition having been
	// refuted.
	auto fail = [&](const char * format) {
		throw ZEK::Exception(ZEK::MessageFormatter(format).arg(m_name), FUNC_ID);
	};
	auto warn = [&](const char * format) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter(format).arg(m_name), ZEK::MessageType::Warning, FUNC_ID, -1);
	};

	// An empty name marks a value that was never set; its number would mean nothing.
	if (m_value.name.empty())
		fail("Initial condition '%1' does not have a value.");
	const double v = m_value.value;
	// Must come before the range checks: comparisons such as v < 0 are false for NaN, which would
	// let it through.
	if (!std::isfinite(v))
		fail("Initial condition '%1' has a value that is not a finite number.");
	switch (m_type) {
		case IT_Temperature : {
			// the rule every temperature a user enters is held to (climate values too)
			const std::string problem = PhysicalRange::problem(PhysicalRange::Temperature, v);
			if (!problem.empty())
				throw ZEK::Exception(ZEK::MessageFormatter("Initial condition '%1' has an invalid temperature %2 C: %3")
									 .arg(m_name).arg(v - 273.15).arg(problem), FUNC_ID);
			// 223.15 K and below, or 373.15 K and above, is accepted with a warning, provided that
			// the general temperature rule has let it pass.
			if (v <= 273.15 - 50)
				warn("Initial condition '%1' has probably an invalid temperature (<= -50 C).");
			if (v >= 373.15)
				warn("Initial condition '%1' has probably an invalid temperature (>= 100 C).");
		} break;
		case IT_MoistureContent :
		case IT_SolutionContent :
			if (v < 0)
				fail("Initial condition '%1' has an invalid volumetric content (< 0 m3/m3).");
			break;
		case IT_MoistureMassByMass :
			if (v < 0)
				fail("Initial condition '%1' has an invalid mass content (< 0 kg/kg).");
			break;
		case IT_RelativeHumidity :
			// Stored as a fraction, so 80 % is 0.8; both limits, 0 and 1, are allowed.
			if (v < 0)
				fail("Initial condition '%1' has an invalid relative humidity (< 0 %%).");
			if (v > 1)
				fail("Initial condition '%1' has an invalid relative humidity (> 100 %%).");
			break;
		case IT_CapillaryPressure :
			// Has to be strictly negative: zero is refused too.
			if (v >= 0)
				fail("Initial condition '%1' has an invalid capillary pressure (>= 0 Pa).");
			break;
		case IT_MoistureMass :
		case IT_VOCMass :
		case IT_SolutionMass :
		case IT_SaltMass :
			if (v < 0)
				fail("Initial condition '%1' has an invalid mass density (< 0 kg/m3).");
			break;
		// NUM_IT is the number of types and not a type itself.
		case NUM_IT :
			fail("Initial condition '%1' does not have a valid condition type.");
			break;
		default : ; // other type numbers are not validated
	}
}

} // namespace KORVINA
