/*
 * Reads, checks, copies and links boundary conditions. readXML() fills the parameters and stores
 * schedules, climate conditions and other partners by name; assignClimateCond() later resolves the
 * climate condition names into links, using a list owned by the condition for those it generates.
 * Because links can refer to that list, copying has to relink them. checkParameters() applies the
 * rules for the exchange coefficient to conditions of all kinds and a longer set to the pipe
 * collector model. The table of available outputs is shared by all objects and filled on first
 * construction.
 */
#include <KORVINA/BoundaryCond.h>

#include <cmath>
#include <mutex>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/ParameterRules.h>
#include <KORVINA/PhysicalRange.h>

#include "SectionReading.h"

#include "ClimateCondLinker.h"
#include "XmlTextHelpers.h"

namespace KORVINA {

std::map<int, std::vector<std::pair<int, int> > > BoundaryCond::availableOutputs;

namespace {

// Conditions may be constructed in several threads at once, and the constructor tests and fills
// the shared table, so both steps happen under this lock.
std::mutex availableOutputsMutex;

/*! A unit of the quantity a parameter of a condition of the given type holds: "---" for a ratio
	(percent taken), "-" for a plain factor or exponent (no percent); empty where no model of the
	type reads the parameter (or, for the flow coefficient, no model at all). */
std::string parameterUnit(BoundaryCond::condition_t type, BoundaryCond::para_t p) {
	// Only the exchange coefficient and slope depend on the condition type. The result is compared
	// with the unit in the project file, so a new parameter needs a case here, or it falls to the
	// empty default.
	switch (p) {
		case BoundaryCond::BP_ExchangeCoefficient :
			switch (type) {
				case BoundaryCond::BT_HeatConduction :	return "W/m2K";
				case BoundaryCond::BT_VaporDiffusion :
				case BoundaryCond::BT_AirConvection :	return "s/m";
				case BoundaryCond::BT_VOCDiffusion :	return "m/s";
				default :								return std::string();
			}
		// The slope goes with the coefficient: W/m2K divided by m/s gives J/m3K, and s/m divided
		// by m/s gives s2/m2.
		case BoundaryCond::BP_ExchangeSlope :
			if (type == BoundaryCond::BT_HeatConduction)	return "J/m3K";
			if (type == BoundaryCond::BT_VaporDiffusion)	return "s2/m2";
			return std::string();
		case BoundaryCond::BP_ExchangeExponent :
		case BoundaryCond::BP_RainExposureFactor :
		case BoundaryCond::BP_RainDepositionFactor :
		case BoundaryCond::BP_SurfaceLiquidFraction :			return "-";
		case BoundaryCond::BP_ExposureCoefficient :
		case BoundaryCond::BP_SurfaceAbsorptionCoefficient :
		case BoundaryCond::BP_SurfaceEmissionCoefficient :
		case BoundaryCond::BP_PipeCollectorModelFraction :
		case BoundaryCond::BP_PipeCollectorGlycolContent :		return "---";
		case BoundaryCond::BP_MinRainTemperature :				return "C";
		case BoundaryCond::BP_SDValue :
		case BoundaryCond::BP_PipeCollectorDiameter :
		case BoundaryCond::BP_PipeCollectorThickness :
		case BoundaryCond::BP_PipeCollectorLength :				return "m";
		case BoundaryCond::BP_PipeCollectorThermalConductivity :	return "W/mK";
		case BoundaryCond::BP_PipeCollectorFluidHeatCapacity :	return "J/kgK";
		default :												return std::string();
	}
}

} // namespace


void BoundaryCond::checkExchangeCoefficient(condition_t type, const ZEK::Parameter & para, const char * location) {
	PhysicalRange::Quantity q;
	// Only heat conduction and vapour diffusion have a lower limit here; other types return
	// unchecked.
	if (type == BT_HeatConduction)
		q = PhysicalRange::HeatTransferCoefficient;
	else if (type == BT_VaporDiffusion)
		q = PhysicalRange::VaporTransferCoefficient;
	else
		return;
	// An empty name marks a parameter that was not given, which is accepted. The finite test
	// refuses infinity and not-a-number.
	if (para.name.empty() || (std::isfinite(para.value) && para.value >= PhysicalRange::minimum(q)))
		return;
	throw ZEK::Exception(ZEK::MessageFormatter("The exchange coefficient %1 %2 is %3")
						 .arg(para.value).arg(PhysicalRange::baseUnit(q)).arg(PhysicalRange::problem(q, para.value)),
						 location);
}


BoundaryCond::BoundaryCond() {
	std::lock_guard<std::mutex> lock(availableOutputsMutex);
	// Only the first default construction fills the table; later ones find it non-empty.
	if (availableOutputs.empty()) {
		availableOutputs[BT_HeatConduction] = {
			{BK_PipeCollectorModel, BO_PipeCollectorT0},
			{BK_PipeCollectorModel, BO_PipeCollectorTr},
			{BK_PipeCollectorModel, BO_PipeCollectorQdot}
		};
	}
}


// Members are listed by hand, so a new member must be added here or in the body, or copies will
// silently lose it.
BoundaryCond::BoundaryCond(const BoundaryCond & other) :
	m_type(other.m_type),
	m_kind(other.m_kind),
	m_name(other.m_name),
	m_scheduleName(other.m_scheduleName),
	m_otherInterfaceReference(other.m_otherInterfaceReference),
	m_contactConditionName(other.m_contactConditionName),
	m_generatedClimateConds(other.m_generatedClimateConds),
	m_schedule(other.m_schedule),
	m_contactCond(other.m_contactCond)
{
	for (int i = 0; i < NUM_BP; ++i)
		m_para[i] = other.m_para[i];
	for (int i = 0; i < NUM_BI; ++i)
		m_intPara[i] = other.m_intPara[i];
	for (int i = 0; i < NUM_BF; ++i)
		m_flag[i] = other.m_flag[i];
	for (int i = 0; i < NUM_BO; ++i)
		m_outputs[i] = other.m_outputs[i];
	for (int i = 0; i < ClimateCond::NUM_CT; ++i) {
		m_ccReferences[i] = other.m_ccReferences[i];
		m_climateConds[i] = other.m_climateConds[i];
	}
	// The links just copied may still point into the generated conditions of the other object.
	// They are moved over to this object's own list; otherwise they would dangle once the other
	// object is gone.
	ClimateCondLinker::relink(other.m_generatedClimateConds, m_generatedClimateConds, m_climateConds, ClimateCond::NUM_CT);
}


BoundaryCond & BoundaryCond::operator=(const BoundaryCond & other) {
	if (this != &other) {
		// Assignment goes through the copy constructor to get the relinking, then moves the result
		// in. If copying throws, this object is still unchanged.
		BoundaryCond copy(other);
		*this = std::move(copy);
	}
	return *this;
}


void BoundaryCond::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[BoundaryCond::readXML]";

	const char * nameAttrib = element->Attribute("name");
	if (nameAttrib == nullptr)
		throw ZEK::Exception("Expected 'name' attribute in BoundaryCondition.", FUNC_ID);
	const char * typeAttrib = element->Attribute("type");
	if (typeAttrib == nullptr)
		throw ZEK::Exception("Expected 'type' attribute in BoundaryCondition.", FUNC_ID);
	const char * kindAttrib = element->Attribute("kind");
	if (kindAttrib == nullptr)
		throw ZEK::Exception("Expected 'kind' attribute in BoundaryCondition.", FUNC_ID);
	m_name = nameAttrib;
	// The type must be set before the children are read, because the unit expected of a parameter
	// depends on it.
	m_type = static_cast<condition_t>(SectionReading::keyword(typeAttrib, "type", "BoundaryCond::condition_t"));
	m_kind = static_cast<kind_t>(SectionReading::keyword(kindAttrib, "kind", "BoundaryCond::kind_t"));

	try {
		// Listed children and whole-number parameters hold one value each, so a repetition would
		// overwrite the first.
		SectionReading::refuseRepeated(element, "BoundaryCond::intpara_t",
									   { "Schedule", "OtherInterfaceReference", "ContactConditionName" });
		for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
			const std::string & cName = c->ValueStr();
			if (cName == "ZEK:Parameter") {
				std::string name, unit;
				double value = 0;
				ZEK::readParameterElement(c, name, unit, value);
				// The name is resolved first, since its index selects the unit rules and the slot.
				// The value is stored only after both unit checks have passed.
				int idx = SectionReading::keywordName(name, "BoundaryCond::para_t");
				SectionReading::checkParameterUnit("BoundaryCond::para_t", idx, name, unit, value);
				// For example, an exchange coefficient of a heat conduction condition is compared
				// with W/m2K, but that of a VOC diffusion condition with m/s.
				SectionReading::checkUnitOfQuantity(name, unit, parameterUnit(m_type, static_cast<para_t>(idx)));
				m_para[idx].set(name, value, ZEK::Unit(unit));
			}
			else if (cName == "ZEK:Flag" || cName == "Output") {
				// Flags and outputs are read in the same way and differ only in their keyword list
				// and target array.
				std::string name, text;
				readFlagElement(c, name, text);
				if (cName == "ZEK:Flag")
					m_flag[SectionReading::keywordName(name, "BoundaryCond::flag_t")].set(name, text);
				else
					m_outputs[SectionReading::keywordName(name, "BoundaryCond::output_t")].set(name, text);
			}
			else if (cName == "CCReference") {
				std::string type, text;
				ZEK::readElementTextAndAttribute(c, "type", type, text, false);
				int idx = SectionReading::keyword(type, "type", "ClimateCond::condition_t");
				// The slot is chosen by the climate condition type, so there is one reference per
				// type and a later one replaces an earlier one. Only the name is kept until
				// assignClimateCond() runs.
				m_ccReferences[idx] = text;
			}
			else if (cName == "Schedule")
				m_scheduleName = elementText(c);
			else if (cName == "OtherInterfaceReference")
				m_otherInterfaceReference = elementText(c);
			else if (cName == "ContactConditionName")
				m_contactConditionName = elementText(c);
			else if (KeywordList::IsValidKeyword("BoundaryCond::intpara_t", cName))
				readIntParameterElement(c, m_intPara[KeywordList::Enumeration("BoundaryCond::intpara_t", cName)], FUNC_ID);
			else
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown XML tag with name '%1' in BoundaryCondition element.")
									 .arg(cName), FUNC_ID);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading BoundaryCondition element.", FUNC_ID);
	}
}


void BoundaryCond::checkParameters() const {
	const char * const FUNC_ID = "[BoundaryCond::checkParameters]";
	try {
		for (const ZEK::IntParameter & ip : m_intPara) {
			// Parameters without a name were not set and are passed over.
			const std::string problem = ip.name.empty() ? std::string()
				: ParameterRules::choiceProblem("BoundaryCond", ip.name, ip.value);
			if (!problem.empty())
				throw ZEK::Exception(problem, FUNC_ID);
		}
		// Applies to conditions of every kind, so it has to stand before the return for those that
		// are not pipe collectors.
		checkExchangeCoefficient(m_type, m_para[BP_ExchangeCoefficient], FUNC_ID);
		if (m_type != BT_HeatConduction || m_kind != BK_PipeCollectorModel)
			return;
		auto checkPositive = [this](para_t p, const char * unit) {
			// The bound is zero in the given unit and carries the parameter's keyword as its name.
			const ZEK::Parameter bound(KeywordList::Keyword("BoundaryCond::para_t", p), 0, unit);
			m_para[p].checkIfValueIsUpperBound(bound, false);
		};
		checkPositive(BP_PipeCollectorDiameter, "m");
		checkPositive(BP_PipeCollectorThermalConductivity, "W/mK");
		checkPositive(BP_PipeCollectorThickness, "m");
		// The fluid's heat capacity is required only when no other interface is referenced and the
		// heat pipe fluid settings are off.
		if (m_otherInterfaceReference.empty() && !flagOn(BF_FluidSettingsHeatPipe))
			checkPositive(BP_PipeCollectorFluidHeatCapacity, "J/kgK");
		checkPositive(BP_PipeCollectorLength, "m");
		checkPositive(BP_PipeCollectorModelFraction, "%");
		// The glycol content matters only with the heat pipe fluid settings on and a glycol kind
		// other than 0.
		if (flagOn(BF_FluidSettingsHeatPipe) && m_intPara[BI_HP_GlycolKind].value != 0)
			checkPositive(BP_PipeCollectorGlycolContent, "%");
		// The wall takes up its thickness on both sides, so equality leaves no opening: a diameter
		// of 0.02 m with a thickness of 0.01 m is refused.
		if (m_para[BP_PipeCollectorDiameter].value <= 2 * m_para[BP_PipeCollectorThickness].value)
			throw ZEK::Exception("Pipe diameter must be larger than twice the thickness!", FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		// Adds the condition's name and type to the reason, whichever check above failed.
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error in boundary condition '%1' with type '%2'.")
							 .arg(m_name).arg(KeywordList::Description("BoundaryCond::condition_t", m_type)), FUNC_ID);
	}
}


void BoundaryCond::assignClimateCond(const std::vector<ClimateCond> & climateConds) {
	const char * const FUNC_ID = "[BoundaryCond::assignClimateCond]";
	// One slot per climate condition type, sized before the loop: resizing later could move the
	// entries and break links to them.
	m_generatedClimateConds.resize(ClimateCond::NUM_CT);
	const ClimateCondLinker::Context context{FUNC_ID, "BC", m_name};
	try {
		for (int q = 0; q < ClimateCond::NUM_CT; ++q) {
			// Types without a reference are skipped and their link stays as it was.
			if (m_ccReferences[q].empty())
				continue;
			// The index is also the required type, so a name that belongs to a condition of
			// another type is refused with the message given here.
			m_climateConds[q] = ClimateCondLinker::resolve(m_ccReferences[q], static_cast<ClimateCond::condition_t>(q),
														   climateConds,
														   "Invalid climate condition assignment with name '%1', should be of type '%2'",
														   m_generatedClimateConds[q], context);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error linking climate conditions to boundary conditions!", FUNC_ID);
	}
}

} // namespace KORVINA
