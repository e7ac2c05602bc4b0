/*
 * Reads a contact condition from XML, checks that its parameters fit its type and turns them into
 * resistances. The order of calls matters: readXML() stores the values, checkParameters() tests
 * presence and ranges depending on m_type and m_kind, and prepareCalculation() derives further
 * resistances and copies them to m_resistances. For additional resistances blocksFlux() reads that
 * array, so it depends on prepareCalculation() having run.
 */
#include <KORVINA/ContactCond.h>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/KeywordList.h>

#include "SectionReading.h"

#include "XmlTextHelpers.h"

namespace KORVINA {

// Works out to about 1.97e-10. Dividing an sd value in m by it gives a vapour resistance in m/s: 2
// m give about 1.02e10 m/s.
const double ContactCond::STILL_AIR_VAPOR_PERMEABILITY = 2.662e-05 / (461.89 * 293.15);

namespace {

/*! Checks that parameter p of cc is at least (inclusive) or above 0 in the given unit. */
void checkNotBelowZero(const ContactCond & cc, ContactCond::para_t p, const char * unit, bool inclusive) {
	// The bound is a parameter of its own with value 0. Callers pass inclusive = true for exchange
	// coefficients and sd values, where 0 is allowed, and false for the resistances, which must be
	// larger.
	const ZEK::Parameter bound(KeywordList::Keyword("ContactCond::para_t", p), 0, unit);
	cc.m_para[p].checkIfValueIsUpperBound(bound, inclusive);
}

/*! Checks an sd function of an adaptive foil: x from 0 to 1, all y above 0. */
void checkSdFunction(const ZEK::LinearSpline & spl, const char * keyword, const char * funcId) {
	const std::vector<double> & x = spl.x();
	const std::vector<double> & y = spl.y();
	// front() and back() need at least one point, so callers test the spline for being empty
	// first. The fuzzy comparison tolerates rounding in the values read.
	if (!ZEK::fuzzyEqual(x.front(), 0))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid x-value range in FUNCTION '%1' First value is not 0.")
							 .arg(keyword), funcId);
	if (!ZEK::fuzzyEqual(x.back(), 1))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid x-value range in FUNCTION '%1'. Last value is not 1")
							 .arg(keyword), funcId);
	for (double v : y) {
		// Written as a negation so that NaN is refused too; a test for v <= 0 would let it pass.
		if (!(v > 0))
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid y-value '%1' in FUNCTION '%2'.").arg(v).arg(keyword), funcId);
	}
}

} // namespace


// Name and type are required. The kind may be missing for foils and additional resistances only;
// m_kind then keeps the value it had, and checkParameters() expects NUM_CK, meaning no kind, for
// these two types.
void ContactCond::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[ContactCond::readXML]";

	const char * attrib = element->Attribute("name");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'name' attribute in ContactCondition.", FUNC_ID);
	m_name = attrib;

	attrib = element->Attribute("type");
	if (attrib == nullptr)
		throw ZEK::Exception("Expected 'type' attribute in ContactCondition.", FUNC_ID);
	m_type = static_cast<condition_t>(SectionReading::keyword(attrib, "type", "ContactCond::condition_t"));

	// Read after the type, because m_type decides whether a missing kind is an error.
	attrib = element->Attribute("kind");
	if (attrib != nullptr)
		m_kind = static_cast<kind_t>(SectionReading::keyword(attrib, "kind", "ContactCond::kind_t"));
	else if (m_type != CT_Foil && m_type != CT_AdditionalResistance)
		throw ZEK::Exception("Expected 'kind' attribute in ContactCondition.", FUNC_ID);

	try {
		// Each FoilName element overwrites m_foilName, so a repeated one is refused before the
		// children are read.
		SectionReading::refuseRepeated(element, nullptr, { "FoilName" });
		for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
			const std::string & cName = c->ValueStr();
			if (cName == "ZEK:Parameter") {
				std::string name, unit;
				double value = 0;
				ZEK::readParameterElement(c, name, unit, value);
				int idx;
				try {
					// An unknown name throws, so idx is a valid slot of m_para once this succeeds.
					// The exception is wrapped to show the name from the file.
					idx = SectionReading::keywordName(name, "ContactCond::para_t");
				}
				catch (ZEK::Exception & ex) {
					throw ZEK::Exception(ex, ZEK::MessageFormatter("Unknown ZEK Parameter tag with name '%1' in "
																   "ContactCondition element.").arg(name), FUNC_ID);
				}
				// Checked before the value is stored, so a parameter with an unsuitable unit does
				// not reach m_para.
				SectionReading::checkParameterUnit("ContactCond::para_t", idx, name, unit, value);
				// an exponent is a plain number, never a percentage
				if (idx == CP_HeatExchangeExponent || idx == CP_VaporExchangeExponent)
					SectionReading::checkDimensionlessUnit(name, unit, false);
				m_para[idx].set(name, value, ZEK::Unit(unit));
			}
			else if (cName == "ZEK:Flag") {
				std::string name, text;
				readFlagElement(c, name, text);
				int idx;
				try {
					idx = SectionReading::keywordName(name, "ContactCond::flag_t");
				}
				catch (ZEK::Exception & ex) {
					throw ZEK::Exception(ex, ZEK::MessageFormatter("Unknown Flag tag with name '%1' in "
																   "ContactCondition element.").arg(name), FUNC_ID);
				}
				m_flag[idx].set(name, text);
			}
			else if (cName == "ZEK:LinearSpline") {
				std::string name, interpolation, xUnit, yUnit;
				std::vector<double> xValues, yValues;
				int idx;
				try {
					ZEK::readLinearSplineElement(c, name, interpolation, xUnit, xValues, yUnit, yValues);
					idx = SectionReading::keywordName(name, "ContactCond::function_t");
					// Other units are refused rather than converted, because setValues() below
					// receives the bare numbers: x without dimension, y as sd value in m.
					if (xUnit != "---" || yUnit != "m")
						throw ZEK::Exception("Invalid x or y unit.", FUNC_ID);
				}
				catch (ZEK::Exception & ex) {
					throw ZEK::Exception(ex, "Invalid data in ZEK::LinearSpline element.", FUNC_ID);
				}
				// Here only the units have been checked; the range of x and the sign of y are
				// tested by checkSdFunction() in checkParameters().
				m_sdFunctions[idx].setValues(xValues, yValues);
			}
			else if (cName == "FoilName") {
				// GetText() returns null for an element without text, and a std::string must not
				// be assigned from null. An empty name is accepted here and refused by
				// checkParameters() for the foil types.
				const char * text = c->GetText();
				m_foilName = text != nullptr ? text : "";
			}
			else {
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown XML tag with name '%1' in ContactCondition element.")
									 .arg(cName), FUNC_ID);
			}
		}
	}
	catch (ZEK::Exception & ex) {
		// Gives errors from the child elements a common outer message, while the inner exception
		// keeps the detail.
		throw ZEK::Exception(ex, "Error reading ContactCondition element.", FUNC_ID);
	}
}


// Stops at the first violation and wraps it with the condition's name, so that the user can find
// the entry in the project.
void ContactCond::checkParameters() const {
	const char * const FUNC_ID = "[ContactCond::checkParameters]";
	const char * const INVALID_KIND = "Invalid or undefined kind for contact condition of this type.";
	try {
		switch (m_type) {
			case CT_AirMaterialBoundary :
				if (m_kind == CK_Exchange) {
					// Zero is allowed and means no exchange, which blocksFlux() reports as a
					// blocked flux.
					checkNotBelowZero(*this, CP_HeatExchangeCoefficient, "W/m2K", true);
					checkNotBelowZero(*this, CP_VaporExchangeCoefficient, "s/m", true);
				}
				else if (m_kind == CK_ExchangeVelocityDependent) {
					checkNotBelowZero(*this, CP_HeatExchangeCoefficient, "W/m2K", true);
					// A slope times a velocity has to give the unit of the coefficient: J/m3K
					// times m/s is W/m2K, and below s2/m2 times m/s is s/m.
					checkNotBelowZero(*this, CP_HeatExchangeSlope, "J/m3K", true);
					checkNotBelowZero(*this, CP_VaporExchangeCoefficient, "s/m", true);
					checkNotBelowZero(*this, CP_VaporExchangeSlope, "s2/m2", true);
				}
				else
					throw ZEK::Exception(INVALID_KIND, FUNC_ID);
				break;

			case CT_Foil :
				if (m_foilName.empty())
					throw ZEK::Exception("Missing FOIL_NAME parameter.", FUNC_ID);
				// prepareCalculation() derives the vapour resistance of the foil from this value,
				// so it has to be present.
				if (!paraSet(CP_VaporDiffusionSD))
					throw ZEK::Exception("Missing VAPDIFFSD parameter.", FUNC_ID);
				checkNotBelowZero(*this, CP_VaporDiffusionSD, "m", true);
				// A plain foil has no variants, so a kind given in the file is an error.
				if (m_kind != NUM_CK)
					throw ZEK::Exception(INVALID_KIND, FUNC_ID);
				break;

			case CT_FoilAdaptive : {
				const char * kwPos = KeywordList::Keyword("ContactCond::function_t", FT_SdPositive);
				const char * kwNeg = KeywordList::Keyword("ContactCond::function_t", FT_SdNegative);
				if (m_foilName.empty())
					throw ZEK::Exception("Missing FOIL_NAME parameter.", FUNC_ID);
				// Tested before checkSdFunction(), which accesses the first and last point.
				if (m_sdFunctions[FT_SdPositive].empty())
					throw ZEK::Exception(ZEK::MessageFormatter("Missing FUNCTION '%1'.").arg(kwPos), FUNC_ID);
				if (m_kind != CK_DirectionDependent && m_kind != CK_DirectionIndependent)
					throw ZEK::Exception("Missing or invalid KIND parameter.", FUNC_ID);
				checkSdFunction(m_sdFunctions[FT_SdPositive], kwPos, FUNC_ID);
				// A second function for the opposite flux direction is required only when the
				// direction matters; otherwise FT_SdNegative is neither demanded nor checked.
				if (m_kind == CK_DirectionDependent) {
					if (m_sdFunctions[FT_SdNegative].empty())
						throw ZEK::Exception(ZEK::MessageFormatter("Missing FUNCTION '%1'.").arg(kwNeg), FUNC_ID);
					checkSdFunction(m_sdFunctions[FT_SdNegative], kwNeg, FUNC_ID);
				}
			} break;

			case CT_AdditionalResistance :
				if (m_kind != NUM_CK)
					throw ZEK::Exception(INVALID_KIND, FUNC_ID);
				// The resistances are optional for this type: one that is not set is skipped, and
				// one that is set must be above 0.
				if (paraSet(CP_HeatConductionResistance))
					checkNotBelowZero(*this, CP_HeatConductionResistance, "m2K/W", false);
				// Both describe the same vapour resistance, and prepareCalculation() would
				// overwrite the second with the value derived from the first.
				if (paraSet(CP_VaporDiffusionSD) && paraSet(CP_VaporDiffusionResistance))
					throw ZEK::Exception("Must not have defined VAPDIFFSD and VAPDIFFRES at the same time.", FUNC_ID);
				if (paraSet(CP_VaporDiffusionSD))
					checkNotBelowZero(*this, CP_VaporDiffusionSD, "m", true);
				if (paraSet(CP_VaporDiffusionResistance))
					checkNotBelowZero(*this, CP_VaporDiffusionResistance, "m/s", false);
				if (paraSet(CP_WaterConductionResistance))
					checkNotBelowZero(*this, CP_WaterConductionResistance, "m/s", false);
				if (paraSet(CP_AirConvectionResistance))
					checkNotBelowZero(*this, CP_AirConvectionResistance, "m/s", false);
				if (paraSet(CP_SaltDiffusionResistance))
					checkNotBelowZero(*this, CP_SaltDiffusionResistance, "m2s/kg", false);
				break;

			case CT_VOCMassTransfer :
				// the coefficient is a velocity: checked in m/s, its real unit
				checkNotBelowZero(*this, CP_VOCMassTransferCoefficient, "m/s", true);
				break;

			default :
				// A type without a branch above is refused here instead of passing unchecked.
				throw ZEK::Exception("Implementation missing for this contact condition type.", FUNC_ID);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error in contact condition '%1'!").arg(m_name), FUNC_ID);
	}
}


// Expects parameters that have passed checkParameters(), as nothing is validated here. Later
// changes to m_para reach m_resistances only through another call.
void ContactCond::prepareCalculation() {
	const ZEK::Unit velocity("m/s");
	if (m_type == CT_Foil || m_type == CT_FoilAdaptive) {
		// For foils, 1e50 makes the resistances to water, air and salt practically infinite, yet
		// it stays a finite number, so that later arithmetic does not run into inf or NaN.
		m_para[CP_WaterConductionResistance].set(KeywordList::Keyword("ContactCond::para_t", CP_WaterConductionResistance),
												 1e50, velocity);
		m_para[CP_AirConvectionResistance].set(KeywordList::Keyword("ContactCond::para_t", CP_AirConvectionResistance),
											   1e50, velocity);
		m_para[CP_SaltDiffusionResistance].set(KeywordList::Keyword("ContactCond::para_t", CP_SaltDiffusionResistance),
											   1e50, ZEK::Unit("m2s/kg"));
		// A foil with an sd value of 100 m gets about 5.1e11 m/s. An adaptive foil has no fixed sd
		// value, as its functions describe it, so its constant part is 0.
		const double vapRes = (m_type == CT_Foil) ? m_para[CP_VaporDiffusionSD].value / STILL_AIR_VAPOR_PERMEABILITY : 0;
		m_para[CP_VaporDiffusionResistance].set(KeywordList::Keyword("ContactCond::para_t", CP_VaporDiffusionResistance),
												vapRes, velocity);
	}
	else if (m_type == CT_AdditionalResistance && paraSet(CP_VaporDiffusionSD)) {
		// Replaces the value alone; name and unit of the parameter stay as they were.
		m_para[CP_VaporDiffusionResistance].value = m_para[CP_VaporDiffusionSD].value / STILL_AIR_VAPOR_PERMEABILITY;
	}
	// Comes last, so that the array takes over the values derived above.
	m_resistances[R_HeatConduction] = m_para[CP_HeatConductionResistance].value;
	m_resistances[R_VaporDiffusion] = m_para[CP_VaporDiffusionResistance].value;
	m_resistances[R_AirConvection] = m_para[CP_AirConvectionResistance].value;
	m_resistances[R_WaterConduction] = m_para[CP_WaterConductionResistance].value;
	m_resistances[R_SaltDiffusion] = m_para[CP_SaltDiffusionResistance].value;
}


bool ContactCond::blocksFlux(int fluxKind) const {
	switch (m_type) {
		case CT_AirMaterialBoundary :
			// Answered directly from the coefficients, without m_resistances. The comparison is
			// exact: a coefficient of 1e-30 is tiny but does not block.
			if (fluxKind == FK_Heat)
				return m_para[CP_HeatExchangeCoefficient].value == 0;
			if (fluxKind == FK_Vapor)
				return m_para[CP_VaporExchangeCoefficient].value == 0;
			return false;

		case CT_AdditionalResistance : {
			// From this resistance on, in the unit of its slot, a layer counts as impermeable. For
			// vapour this corresponds to an sd value of about 2e10 m.
			const double LIMIT = 1e20;
			switch (fluxKind) {
				case FK_Heat :			return m_resistances[R_HeatConduction] >= LIMIT;
				case FK_Vapor :			return m_resistances[R_VaporDiffusion] >= LIMIT;
				case FK_LiquidWater :	return m_resistances[R_WaterConduction] >= LIMIT;
				case FK_Air :			return m_resistances[R_AirConvection] >= LIMIT;
				case FK_Salt :			return m_resistances[R_SaltDiffusion] >= LIMIT;
				// A flux kind without a resistance of its own counts as blocked here, whereas the
				// air boundary above lets other fluxes pass.
				default :				return true;
			}
		}

		default :
			// The remaining types, foils included, are not judged by their resistances here.
			return false;
	}
}

} // namespace KORVINA
