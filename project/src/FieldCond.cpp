/*
 * Reads field conditions from XML, checks their parameters by type and links them to climate
 * conditions. readXML() stores names, parameters, flags and textual references;
 * assignClimateCond() later resolves those references into one array of slots, with the climate
 * quantities first and the additional climates behind them. checkParameters() changes nothing and
 * looks at the values that the condition's type uses. Copying takes extra care, because resolved
 * slots can depend on climate conditions generated for and held by the object itself. The last two
 * methods look up data per grid cell and fall back to neutral values.
 */
#include <KORVINA/FieldCond.h>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/UnitList.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/ParameterRules.h>
#include <KORVINA/PhysicalRange.h>

#include "SectionReading.h"

#include "ClimateCondLinker.h"
#include "XmlTextHelpers.h"

namespace KORVINA {

// Gives the climate quantity that an additional climate must have. assignClimateCond() reads it
// with at(), which throws for a missing key, so a new additional climate needs an entry here.
const std::map<int, ClimateCond::condition_t> FieldCond::additionalClimateQuantity = {
	{ FieldCond::AC_AmbientTemperature, ClimateCond::CT_Temperature }
};

namespace {

// Number of reference slots: climate quantity q uses slot q, additional climate a uses slot NUM_CT
// + a.
const int NUM_REFS = ClimateCond::NUM_CT + FieldCond::NUM_AC;

/*! Bound parameter for parameter p with the keyword of p. */
ZEK::Parameter bound(FieldCond::para_t p, double value, const char * unit) {
	return ZEK::Parameter(KeywordList::Keyword("FieldCond::para_t", p), value, unit);
}

/*! Parameter p of fc must be >= lower (inclusive) or > lower in unit. */
void checkAtLeast(const FieldCond & fc, FieldCond::para_t p, double lower, const char * unit, bool inclusive = true) {
	// The called method is named from the parameter's side: the parameter has to be an upper bound
	// of the limit, which means value >= limit, or value > limit if not inclusive.
	fc.m_para[p].checkIfValueIsUpperBound(bound(p, lower, unit), inclusive);
}

/*! Parameter p of fc must lie in [0, 1] in unit. */
void checkFraction(const FieldCond & fc, FieldCond::para_t p, const char * unit) {
	fc.m_para[p].checkIfValueIsUpperBound(bound(p, 0, unit), true);
	fc.m_para[p].checkIfValueIsLowerBound(bound(p, 1, unit), true);
}

/*! Parameter p of fc (set, in a unit of the quantity's base unit) must lie in the quantity's
	physical range. */
void checkInRange(const FieldCond & fc, FieldCond::para_t p, PhysicalRange::Quantity q) {
	// Only the bare number is compared and its unit is not looked at, so callers test the unit or
	// a bound with a unit before they come here.
	const ZEK::Parameter & para = fc.m_para[p];
	const std::string problem = PhysicalRange::problem(q, para.value);
	if (!problem.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 %2 of parameter '%3': %4")
							 .arg(para.valueText(6)).arg(para.IO_unit.name()).arg(para.name).arg(problem),
							 "[FieldCond::checkParameters]");
}

/*! Emission coefficients are accepted in both dimensionless units "-" and "---" (with "%");
	either way they are checked as a fraction in [0, 1].
*/
void checkEmissionCoefficient(const FieldCond & fc, FieldCond::para_t p) {
	// The limits 0 and 1 are built in the unit the parameter was given in if that is "-",
	// otherwise in "---". A value of 0.9 with "-" is thus compared with 0 and 1 in "-". An empty
	// name means that the parameter was not set, and then "---" is used.
	const bool plainDash = !fc.m_para[p].name.empty() && fc.m_para[p].IO_unit.name() == "-";
	checkFraction(fc, p, plainDash ? "-" : "---");
}

} // namespace


FieldCond::FieldCond() = default;


// Written by hand because the slots need relinking after the copy. A new member has to be added to
// the list above or to the loops in the body, otherwise copies silently get its default value.
FieldCond::FieldCond(const FieldCond & other) :
	m_type(other.m_type),
	m_name(other.m_name),
	m_scheduleName(other.m_scheduleName),
	m_sensorOutputReference(other.m_sensorOutputReference),
	m_otherInterfaceReference(other.m_otherInterfaceReference),
	m_generatedClimateConds(other.m_generatedClimateConds),
	m_schedule(other.m_schedule),
	m_elementIndices(other.m_elementIndices),
	m_sensorOutputIndex(other.m_sensorOutputIndex),
	m_lastSensorValue(other.m_lastSensorValue),
	m_surfaceLevel(other.m_surfaceLevel),
	m_elementDepths(other.m_elementDepths),
	m_waterConvectionLinks(other.m_waterConvectionLinks)
{
	for (int i = 0; i < NUM_FP; ++i)
		m_para[i] = other.m_para[i];
	for (int i = 0; i < NUM_FI; ++i)
		m_intPara[i] = other.m_intPara[i];
	for (int i = 0; i < NUM_FF; ++i)
		m_flag[i] = other.m_flag[i];
	for (int i = 0; i < ClimateCond::NUM_CT; ++i)
		m_ccReferences[i] = other.m_ccReferences[i];
	for (int i = 0; i < NUM_AC; ++i)
		m_additionalCCReferences[i] = other.m_additionalCCReferences[i];
	for (int i = 0; i < NUM_REFS; ++i)
		m_climateConds[i] = other.m_climateConds[i];
	// The loop before has copied the slots as they were in other. This step gets both vectors of
	// generated conditions so that slots tied to those of other can be redirected to the copies
	// held here; it must run after both have been copied.
	ClimateCondLinker::relink(other.m_generatedClimateConds, m_generatedClimateConds, m_climateConds, NUM_REFS);
}


FieldCond & FieldCond::operator=(const FieldCond & other) {
	if (this != &other) {
		// The copy is made first, so an exception while copying leaves this object unchanged. The
		// next step must pick a move assignment: with this overload alone, it would call itself
		// without end.
		FieldCond copy(other);
		*this = std::move(copy);
	}
	return *this;
}


void FieldCond::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[FieldCond::readXML]";

	// Name and type are read ahead of the try block, so errors about these two attributes are
	// thrown without the added "Error reading" context.
	const char * attrib = element->Attribute("name");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'name' attribute in FieldCondition.", FUNC_ID);
	m_name = attrib;
	attrib = element->Attribute("type");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'type' attribute in FieldCondition.", FUNC_ID);
	m_type = static_cast<condition_t>(SectionReading::keyword(attrib, "type", "FieldCond::condition_t"));

	try {
		SectionReading::refuseRepeated(element, "FieldCond::intpara_t",
									   { "Schedule", "SensorOutputReference", "OtherInterfaceReference" });
		// Children may come in any order, since each is stored by its own name or keyword. Unlike
		// in Disc::readXML(), an unknown tag is an error.
		for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
			const std::string & cName = c->ValueStr();
			if (cName == "ZEK:Parameter") {
				std::string name, unit;
				double value = 0;
				ZEK::readParameterElement(c, name, unit, value);
				if (name == "ConvectiveSourceQ50Value") {
					// an air permeability at 50 Pa becomes the kCL value per Pa; a value without a
					// unit of its own is in the base unit
					const ZEK::Unit perHour("m3/m2h");
					SectionReading::checkUnitOfQuantity(name, unit, perHour.name());
					const ZEK::Unit given(unit == "undefined" ? ZEK::Unit(perHour.baseId()) : ZEK::Unit(unit));
					// The value is converted in place to m3/m2h before the division by 50: 3
					// m3/m2h at 50 Pa is stored as 0.06 m3/m2hPa. From here on only the kCL
					// parameter exists, so checkParameters() needs no case for the Q50 value.
					ZEK::UnitList::instance().convert(given.id(), perHour.id(), value);
					m_para[FP_ConvectiveSourcekCL].set(KeywordList::Keyword("FieldCond::para_t", FP_ConvectiveSourcekCL),
													   value / 50, ZEK::Unit("m3/m2hPa"));
				}
				else {
					// The index found from the name selects both the unit rule and the place in
					// m_para. For FP_LimitDeltaT, an input of 5 C is stored as 5 K and not as
					// 278.15 K.
					int idx = SectionReading::keywordName(name, "FieldCond::para_t");
					SectionReading::checkParameterUnit("FieldCond::para_t", idx, name, unit, value);
					// a temperature difference in C is the same number in K (no 273.15 added)
					if (idx == FP_LimitDeltaT && unit == "C")
						m_para[idx].set(name, value, ZEK::Unit("K"));
					else
						m_para[idx].set(name, value, ZEK::Unit(unit));
				}
			}
			else if (cName == "ZEK:Flag") {
				std::string name, text;
				readFlagElement(c, name, text);
				m_flag[SectionReading::keywordName(name, "FieldCond::flag_t")].set(name, text);
			}
			else if (cName == "CCReference") {
				std::string type, text;
				ZEK::readElementTextAndAttribute(c, "type", type, text, false);
				// a climate quantity or one of the additional climates; a refusal names the climate quantities
				const std::string kw = ZEK::trimmed(type, " \t\r\n");
				// A word found in both keyword lists counts as a climate quantity, because the
				// additional climates are used only if the first list does not know it.
				if (!KeywordList::IsValidKeyword("ClimateCond::condition_t", kw)
					&& KeywordList::IsValidKeyword("FieldCond::additionalClimate_t", kw))
					m_additionalCCReferences[KeywordList::Enumeration("FieldCond::additionalClimate_t", kw)] = text;
				else
					m_ccReferences[SectionReading::keyword(kw, "type", "ClimateCond::condition_t")] = text;
			}
			else if (cName == "Schedule")
				m_scheduleName = elementText(c);
			else if (cName == "SensorOutputReference")
				m_sensorOutputReference = elementText(c);
			else if (cName == "OtherInterfaceReference")
				m_otherInterfaceReference = elementText(c);
			else if (KeywordList::IsValidKeyword("FieldCond::intpara_t", cName))
				readIntParameterElement(c, m_intPara[KeywordList::Enumeration("FieldCond::intpara_t", cName)], FUNC_ID);
			else
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown XML tag with name '%1' in FieldCondition element.")
									 .arg(cName), FUNC_ID);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading FieldCondition element.", FUNC_ID);
	}
}


// Integer parameters are checked for every type, then the switch checks the parameters the type
// uses. Parameters that belong to another type are not examined, so they raise no error.
void FieldCond::checkParameters() const {
	const char * const FUNC_ID = "[FieldCond::checkParameters]";
	try {
		for (const ZEK::IntParameter & ip : m_intPara) {
			// An empty name marks an integer parameter that was not given.
			if (ip.name.empty())
				continue;
			const std::string problem = ParameterRules::choiceProblem("FieldCond", ip.name, ip.value);
			if (!problem.empty())
				throw ZEK::Exception(problem, FUNC_ID);
		}
		switch (m_type) {
			case FT_EnergySource :
				// The temperature limits are checked only with a sensor reference; without one
				// this case ends here, whatever the limits hold.
				if (m_sensorOutputReference.empty())
					break;
				// The unit has to be tested before the range, because checkInRange() would take
				// the number of any other quantity for a temperature.
				if (paraSet(FP_LimitT) && m_para[FP_LimitT].IO_unit.baseId() != ZEK::Unit("K").baseId())
					throw ZEK::Exception(ZEK::MessageFormatter("Invalid unit for parameter '%1'.").arg(m_para[FP_LimitT].name),
										 FUNC_ID);
				if (paraSet(FP_LimitT))
					checkInRange(*this, FP_LimitT, PhysicalRange::Temperature);
				if (paraSet(FP_LimitDeltaT)) {
					// The bound is exclusive here: a difference of 0 K is refused.
					checkAtLeast(*this, FP_LimitDeltaT, 0, "K", false);
					checkInRange(*this, FP_LimitDeltaT, PhysicalRange::TemperatureDifference);
				}
				break;

			case FT_LongWaveRadiation :
				// Each direction has its own flag and its own pair of coefficients. A pair is
				// checked only if its flag is on, so coefficients of a direction that is switched
				// off may be absent.
				if (flagOn(FF_LongWaveRadiationX)) {
					checkEmissionCoefficient(*this, FP_LeftEmissionCoefficient);
					checkEmissionCoefficient(*this, FP_RightEmissionCoefficient);
				}
				if (flagOn(FF_LongWaveRadiationY)) {
					checkEmissionCoefficient(*this, FP_TopEmissionCoefficient);
					checkEmissionCoefficient(*this, FP_BottomEmissionCoefficient);
				}
				if (flagOn(FF_LongWaveRadiationZ)) {
					checkEmissionCoefficient(*this, FP_BackEmissionCoefficient);
					checkEmissionCoefficient(*this, FP_FrontEmissionCoefficient);
				}
				break;

			case FT_ConvectiveSource :
				// The lower bounds come first, with their units; the range checks below then
				// compare the bare numbers with the physical limits.
				checkAtLeast(*this, FP_ConvectiveSourcekCL, 0, "m3/m2hPa");
				checkAtLeast(*this, FP_ConvectiveSourceHeight, 0, "m");
				checkAtLeast(*this, FP_ConvectiveSourcePressure, 0, "Pa");
				// values far beyond any building make the run abort or stall
				checkInRange(*this, FP_ConvectiveSourcekCL, PhysicalRange::AirPermeance);
				checkInRange(*this, FP_ConvectiveSourceHeight, PhysicalRange::BuildingHeight);
				checkInRange(*this, FP_ConvectiveSourcePressure, PhysicalRange::MechanicalPressure);
				break;

			case FT_RainSource :
				checkFraction(*this, FP_RainFraction, "---");
				break;

			case FT_HeatExchanger :
				checkAtLeast(*this, FP_HeatTransferCoefficient, 0, "W/K");
				checkInRange(*this, FP_HeatTransferCoefficient, PhysicalRange::HeatExchangerCoefficient);
				break;

			case FT_WaterConvection :
				checkFraction(*this, FP_Damping, "---");
				checkAtLeast(*this, FP_PhysicalHeight, 0, "m");
				break;

			case FT_VolumeAbsorption : {
				checkFraction(*this, FP_Reflection, "---");
				checkAtLeast(*this, FP_Extinction, 0, "1/m");
				if (paraSet(FP_Extinction2Weight))
					checkFraction(*this, FP_Extinction2Weight, "---");
				// A missing weight counts as 0. With a weight of 0.3 and no FP_Extinction2, the
				// check below still runs on the unset coefficient; with neither of them given, the
				// second band is skipped.
				const double weight = m_para[FP_Extinction2Weight].get_value_or(ZEK::Unit("---"), 0);
				// a positive weight of the second band requires its coefficient
				if (paraSet(FP_Extinction2) || weight > 0)
					checkAtLeast(*this, FP_Extinction2, 0, "1/m");
			} break;

			// These types have no rules of their own; for them only the integer parameters above
			// are checked.
			case FT_WaterSource :
			case FT_AirChange :
			case FT_GroundWaterFlow :
			case FT_VOCSource :
				break;

			default :
				KeywordList::Keyword("FieldCond::condition_t", m_type); // throws for the undefined type
		}
	}
	catch (ZEK::Exception & ex) {
		// The description is looked up only for a type within 0 to NUM_FT - 1. For any other value
		// the plain number is shown, so the message can be built for the undefined type too.
		std::string typeText;
		if (m_type >= 0 && m_type < NUM_FT)
			typeText = KeywordList::Description("FieldCond::condition_t", m_type);
		else
			typeText = ZEK::MessageFormatter("%1").arg(static_cast<int>(m_type)).str();
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error in field condition '%1' with type '%2'.")
							 .arg(m_name).arg(typeText), FUNC_ID);
	}
}


// Needs the references stored by readXML(). An empty reference is skipped and its slot keeps what
// it held before.
void FieldCond::assignClimateCond(const std::vector<ClimateCond> & climateConds) {
	const char * const FUNC_ID = "[FieldCond::assignClimateCond]";
	// The vector gets its full size before any slot is resolved: growing it later could move its
	// elements and invalidate pointers to them. Each slot has its own element, at the same index,
	// for a condition generated while resolving.
	m_generatedClimateConds.resize(NUM_REFS);
	const ClimateCondLinker::Context context{FUNC_ID, "FC", m_name};
	try {
		for (int q = 0; q < ClimateCond::NUM_CT; ++q) {
			if (m_ccReferences[q].empty())
				continue;
			m_climateConds[q] = ClimateCondLinker::resolve(m_ccReferences[q], static_cast<ClimateCond::condition_t>(q),
														   climateConds,
														   "Invalid climate condition assignment with name '%1', should be of type '%2'",
														   m_generatedClimateConds[q], context);
		}
		for (int a = 0; a < NUM_AC; ++a) {
			if (m_additionalCCReferences[a].empty())
				continue;
			// Additional climates follow the climate quantities, so AC_AmbientTemperature is
			// resolved as a CT_Temperature condition but does not overwrite the slot of
			// CT_Temperature.
			const int slot = ClimateCond::NUM_CT + a;
			m_climateConds[slot] = ClimateCondLinker::resolve(m_additionalCCReferences[a], additionalClimateQuantity.at(a),
															  climateConds,
															  "Invalid additional climate condition assignment with name '%1', "
															  "should be of type '%2'",
															  m_generatedClimateConds[slot], context);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error linking climate conditions to field conditions!", FUNC_ID);
	}
}


// Uses find() so that a query never adds an entry; a cell without stored depths gives three zeros.
std::array<double, 3> FieldCond::elementDepths(unsigned int i, unsigned int j, unsigned int k) const {
	auto it = m_elementDepths.find(GridIndex(i, j, k));
	if (it == m_elementDepths.end())
		return {0, 0, 0};
	return it->second;
}


// Returns the two links by value. A cell without an entry gives two default-constructed links, so
// callers get no error for it.
std::pair<FieldCond::WaterConvectionLink, FieldCond::WaterConvectionLink>
FieldCond::waterConvectionLinks(unsigned int i, unsigned int j, unsigned int k) const {
	auto it = m_waterConvectionLinks.find(GridIndex(i, j, k));
	if (it == m_waterConvectionLinks.end())
		return {WaterConvectionLink(), WaterConvectionLink()};
	return it->second;
}

} // namespace KORVINA
