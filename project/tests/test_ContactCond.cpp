/*
 * Tests a contact condition through its three stages: reading from XML, checking the parameters
 * and preparing the resistances for the calculation. Small helpers assemble the XML text, and
 * cond() reads it into a condition that is always named 'cc', so each case states only its
 * attributes and children. Failures are compared as whole message chains that run from the
 * innermost cause to the outermost context. Reading refuses unknown names and wrong units, while
 * missing, out of range or contradictory values come to light only in checkParameters. Preparation
 * does not run the checks itself, so the tests can prepare incomplete conditions.
 */
#include <gtest/gtest.h>

#include <KORVINA/ContactCond.h>

#include "TestHelpers.h"

using KORVINA::ContactCond;
using namespace KORVINA_TEST;

namespace {

// The parsed document lives only inside this function, so the returned condition must hold its own
// data and no pointers into the XML. Exceptions from readXML pass through to the caller.
ContactCond readCC(const std::string & xml) {
	XmlFixture fx(xml);
	ContactCond cc;
	cc.readXML(fx.root());
	return cc;
}

// The arguments go into the XML unescaped and unchecked, which lets the tests pass wrong names and
// units but means that the text must not contain markup characters.
std::string param(const char * name, const char * unit, const char * value) {
	return std::string("<ZEK:Parameter name=\"") + name + "\" unit=\"" + unit + "\">" + value + "</ZEK:Parameter>";
}

// Both x and y are lists of numbers separated by blanks; the tests give them equal lengths, for
// example "0 0.5 1" with "10 5 1".
std::string spline(const char * name, const char * xUnit, const char * x, const char * yUnit, const char * y) {
	return std::string("<ZEK:LinearSpline name=\"") + name + "\"><X unit=\"" + xUnit + "\">" + x + "</X><Y unit=\""
			+ yUnit + "\">" + y + "</Y></ZEK:LinearSpline>";
}

// The fixed name 'cc' must match the one in CHECK_ERR below. Whatever readXML throws leaves this
// function too, so calls that are meant to fail belong inside the lambda given to thrownChain.
ContactCond cond(const std::string & attributes, const std::string & children) {
	return readCC("<ContactCondition name=\"cc\" " + attributes + ">" + children + "</ContactCondition>");
}

// Outermost message for errors in child elements; it therefore stands last in the expected chains.
const std::string READ_ERR = "Error reading ContactCondition element.";
const std::string CHECK_ERR = "Error in contact condition 'cc'!";

} // namespace


TEST(ContactCond, ReadValidElements) {
	ContactCond foil = cond("type=\"Foil\"", "<FoilName>PE 0.2</FoilName>" + param("VaporDiffusionSD", "m", "2")
							+ "<ZEK:Flag name=\"SDPositiveDirection\">true</ZEK:Flag>");
	EXPECT_EQ(foil.m_name, "cc");
	EXPECT_EQ(foil.m_type, ContactCond::CT_Foil);
	// A foil needs no kind, and a missing attribute leaves the value at NUM_CK. For an
	// air-material boundary the same omission is a read error, as the first case of ReadErrors
	// shows.
	EXPECT_EQ(foil.m_kind, ContactCond::NUM_CK);
	EXPECT_EQ(foil.m_foilName, "PE 0.2");
	EXPECT_DOUBLE_EQ(foil.m_para[ContactCond::CP_VaporDiffusionSD].value, 2);
	EXPECT_TRUE(foil.m_flag[ContactCond::CF_SDPositiveDirection].state);

	// Only the sd-(rh) function is given although the kind depends on direction. Reading accepts
	// that and leaves the positive function empty; completeness is a matter for checkParameters.
	ContactCond adaptive = cond("type=\"FoilAdaptive\" kind=\"DirectionDependent\"",
								spline("sd-(rh)", "---", "0 0.5 1", "m", "5 2 0.1"));
	EXPECT_EQ(adaptive.m_kind, ContactCond::CK_DirectionDependent);
	EXPECT_TRUE(adaptive.m_sdFunctions[ContactCond::FT_SdPositive].empty());
	ASSERT_EQ(adaptive.m_sdFunctions[ContactCond::FT_SdNegative].size(), 3u);
	EXPECT_DOUBLE_EQ(adaptive.m_sdFunctions[ContactCond::FT_SdNegative].y()[2], 0.1);

	// An additional resistance without a single parameter is valid input, meaning that nothing is
	// resisted further.
	EXPECT_NO_THROW(cond("type=\"AdditionalResistance\"", ""));
}


TEST(ContactCond, ReadErrors) {
	struct Case { std::string attributes; std::string children; std::vector<std::string> chain; };
	// Errors in the attributes of the element itself give a single message. Errors in child
	// elements are wrapped by a message naming the tag or element and then by READ_ERR, except
	// those raised by the element readers, which arrive as one message. A spline must come in
	// exactly "---" and "m": "%" and "mm" are refused and not converted, even though both could be
	// scaled.
	const Case cases[] = {
		{"type=\"AirMaterialBoundary\"", "", {"Expected 'kind' attribute in ContactCondition."}},
		{"kind=\"Exchange\"", "", {"Expected 'type' attribute in ContactCondition."}},
		{"type=\"Film\"", "",
		 {"Invalid value 'Film' of 'type': allowed are "
			"'AirMaterialBoundary', 'Foil', 'FoilAdaptive', 'AdditionalResistance', 'VOCMassTransfer'."}},
		{"type=\"Foil\" kind=\"Both\"", "",
		 {"Invalid value 'Both' of 'kind': allowed are "
			"'Exchange', 'ExchangeVelocityDependent', 'DirectionDependent', 'DirectionIndependent'."}},
		{"type=\"Foil\"", param("SD", "m", "1"),
		 {"Invalid value 'SD' of 'name': allowed are 'HeatConductionResistance', 'VaporDiffusionResistance', 'VaporDiffusionSD', 'WaterConductionResistance', 'AirConvectionResistance', 'SaltDiffusionResistance', 'VOCMassTransferCoefficient', 'HeatExchangeCoefficient', 'HeatExchangeSlope', 'HeatExchangeExponent', 'VaporExchangeCoefficient', 'VaporExchangeSlope', 'VaporExchangeExponent', 'WEIGHT_FACTOR_POS', 'WEIGHT_FACTOR_NEG', 'SCALING_A_POS', 'SCALING_B_POS', 'SCALING_C_POS', 'SCALING_A_NEG', 'SCALING_B_NEG', 'SCALING_C_NEG'.",
		  "Unknown ZEK Parameter tag with name 'SD' in ContactCondition element.", READ_ERR}},
		{"type=\"Foil\"", "<ZEK:Flag name=\"SDNegative\">1</ZEK:Flag>",
		 {"Invalid value 'SDNegative' of 'name': allowed are 'SDPositiveDirection'.",
		  "Unknown Flag tag with name 'SDNegative' in ContactCondition element.", READ_ERR}},
		{"type=\"FoilAdaptive\" kind=\"DirectionIndependent\"", spline("sd+(rh)", "%", "0 100", "m", "1 1"),
		 {"Invalid x or y unit.", "Invalid data in ZEK::LinearSpline element.", READ_ERR}},
		{"type=\"FoilAdaptive\" kind=\"DirectionIndependent\"", spline("sd+(rh)", "---", "0 1", "mm", "1 1"),
		 {"Invalid x or y unit.", "Invalid data in ZEK::LinearSpline element.", READ_ERR}},
		{"type=\"FoilAdaptive\" kind=\"DirectionIndependent\"", spline("sd(rh)", "---", "0 1", "m", "1 1"),
		 {"Invalid value 'sd(rh)' of 'name': allowed are 'sd+(rh)', 'sd-(rh)'.",
		  "Invalid data in ZEK::LinearSpline element.", READ_ERR}},
		{"type=\"Foil\"", "<SdValue>1</SdValue>",
		 {"Unknown XML tag with name 'SdValue' in ContactCondition element.", READ_ERR}},
		// the element readers' own errors pass unchanged, with the line number
		{"type=\"Foil\"", "\n<ZEK:Parameter name=\"VaporDiffusionSD\">1</ZEK:Parameter>",
		 {"std: Error in XML file, line 2: Missing 'unit' attribute in ZEK:Parameter element."}},
	};
	for (const Case & c : cases) {
		// Names the row in any failure message, since all rows share the same expectation.
		SCOPED_TRACE(c.attributes + " " + c.children);
		EXPECT_EQ(thrownChain([&]{ cond(c.attributes, c.children); }), c.chain);
	}
	// The function throws for the unknown tag and then catches and wraps its own exception, which
	// is why the same location appears twice.
	EXPECT_EQ(thrownLocations([&]{ cond("type=\"Foil\"", "<X/>"); }),
			  (std::vector<std::string>{"[ContactCond::readXML]", "[ContactCond::readXML]"}));
}


TEST(ContactCond, Checks) {
	// Attribute sets and children that are valid on their own, so a row can break one thing at a
	// time. The _V and _D variants choose the kind that needs further parameters: slopes for
	// velocity dependence, a second sd function for direction dependence.
	const std::string AMB = "type=\"AirMaterialBoundary\" kind=\"Exchange\"";
	const std::string AMB_V = "type=\"AirMaterialBoundary\" kind=\"ExchangeVelocityDependent\"";
	const std::string ADA = "type=\"FoilAdaptive\" kind=\"DirectionIndependent\"";
	const std::string ADA_D = "type=\"FoilAdaptive\" kind=\"DirectionDependent\"";
	const std::string GOOD_SD = spline("sd+(rh)", "---", "0 0.5 1", "m", "10 5 1");
	const std::string HX = param("HeatExchangeCoefficient", "W/m2K", "8");
	const std::string VX = param("VaporExchangeCoefficient", "s/m", "3e-8");
	struct Case { std::string attributes; std::string children; std::string message; };
	// An empty message means that the check must pass. The lower limits differ by type: an
	// sd-value of 0 is fine for a foil, whereas the parameters of an additional resistance must be
	// greater than 0 when given. An sd function has to start at x = 0 and end at x = 1, so "0 0.5
	// 0.99" fails, and all its y-values must be positive, so "1 0 1" fails at the middle point.
	const Case cases[] = {
		{AMB, HX + VX, ""},
		{AMB, VX, "HeatExchangeCoefficient is required"},
		{AMB, param("HeatExchangeCoefficient", "W/m2K", "-1") + VX,
		 "Parameter 'HeatExchangeCoefficient' out of range (must be >= 0 W/m2K)."},
		// a unit of another quantity is refused when the file is read
		{AMB, HX + param("VaporExchangeCoefficient", "m/s", "0"),
		 "Invalid unit 'm/s' of parameter 'VaporExchangeCoefficient': not a unit of its quantity (a unit convertible "
		 "to 's/m' is expected)."},
		{AMB_V, HX + VX + param("HeatExchangeSlope", "J/m3K", "1"), "VaporExchangeSlope is required"},
		{"type=\"AirMaterialBoundary\" kind=\"DirectionDependent\"", HX + VX,
		 "Invalid or undefined kind for contact condition of this type."},
		{"type=\"Foil\"", "<FoilName>f</FoilName>" + param("VaporDiffusionSD", "m", "0"), ""},
		{"type=\"Foil\"", param("VaporDiffusionSD", "m", "1"), "Missing FOIL_NAME parameter."},
		{"type=\"Foil\"", "<FoilName>f</FoilName>", "Missing VAPDIFFSD parameter."},
		{"type=\"Foil\"", "<FoilName>f</FoilName>" + param("VaporDiffusionSD", "m", "-1"),
		 "Parameter 'VaporDiffusionSD' out of range (must be >= 0 m)."},
		{"type=\"Foil\" kind=\"Exchange\"", "<FoilName>f</FoilName>" + param("VaporDiffusionSD", "m", "1"),
		 "Invalid or undefined kind for contact condition of this type."},
		{ADA, "<FoilName>f</FoilName>" + GOOD_SD, ""},
		{ADA, GOOD_SD, "Missing FOIL_NAME parameter."},
		{ADA, "<FoilName>f</FoilName>", "Missing FUNCTION 'sd+(rh)'."},
		{"type=\"FoilAdaptive\" kind=\"Exchange\"", "<FoilName>f</FoilName>" + GOOD_SD, "Missing or invalid KIND parameter."},
		{ADA, "<FoilName>f</FoilName>" + spline("sd+(rh)", "---", "0.1 1", "m", "1 1"),
		 "Invalid x-value range in FUNCTION 'sd+(rh)' First value is not 0."},
		{ADA, "<FoilName>f</FoilName>" + spline("sd+(rh)", "---", "0 0.5 0.99", "m", "1 1 1"),
		 "Invalid x-value range in FUNCTION 'sd+(rh)'. Last value is not 1"},
		{ADA, "<FoilName>f</FoilName>" + spline("sd+(rh)", "---", "0 0.5 1", "m", "1 0 1"),
		 "Invalid y-value '0' in FUNCTION 'sd+(rh)'."},
		{ADA_D, "<FoilName>f</FoilName>" + GOOD_SD, "Missing FUNCTION 'sd-(rh)'."},
		{ADA_D, "<FoilName>f</FoilName>" + GOOD_SD + spline("sd-(rh)", "---", "0 1", "m", "2 -0.5"),
		 "Invalid y-value '-0.5' in FUNCTION 'sd-(rh)'."},
		{ADA_D, "<FoilName>f</FoilName>" + GOOD_SD + spline("sd-(rh)", "---", "0 1", "m", "2 1"), ""},
		{"type=\"AdditionalResistance\"", "", ""},
		{"type=\"AdditionalResistance\" kind=\"Exchange\"", "", "Invalid or undefined kind for contact condition of this type."},
		{"type=\"AdditionalResistance\"", param("HeatConductionResistance", "m2K/W", "0"),
		 "Parameter 'HeatConductionResistance' out of range (must be > 0 m2K/W)."},
		{"type=\"AdditionalResistance\"", param("VaporDiffusionSD", "m", "1") + param("VaporDiffusionResistance", "m/s", "1"),
		 "Must not have defined VAPDIFFSD and VAPDIFFRES at the same time."},
		{"type=\"AdditionalResistance\"", param("SaltDiffusionResistance", "m2s/kg", "-2"),
		 "Parameter 'SaltDiffusionResistance' out of range (must be > 0 m2s/kg)."},
		{"type=\"VOCMassTransfer\" kind=\"Exchange\"", param("VOCMassTransferCoefficient", "m/s", "0.001"), ""},
		{"type=\"VOCMassTransfer\" kind=\"Exchange\"", param("VOCMassTransferCoefficient", "m/s", "-0.001"),
		 "Parameter 'VOCMassTransferCoefficient' out of range (must be >= 0 m/s)."},
		{"type=\"VOCMassTransfer\" kind=\"Exchange\"", param("VOCMassTransferCoefficient", "m2/s", "0.001"),
		 "Invalid unit 'm2/s' of parameter 'VOCMassTransferCoefficient': not a unit of its quantity (a unit "
		 "convertible to 'm/s' is expected)."},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.attributes + " " + c.children);
		// These rows already fail while reading, so they must be handled before the unguarded call
		// of cond() below. Calling rfind with position 0 matches only at the start of the text,
		// which makes it a prefix test.
		if (c.message.rfind("Invalid unit '", 0) == 0) {
			EXPECT_EQ(thrownChain([&]{ cond(c.attributes, c.children); }), (std::vector<std::string>{c.message, READ_ERR}));
			continue;
		}
		// Reading takes place outside the expectation, so an unexpected read error ends the test
		// and cannot be mistaken for a failed check.
		ContactCond cc = cond(c.attributes, c.children);
		if (c.message.empty()) {
			EXPECT_NO_THROW(cc.checkParameters());
			continue;
		}
		auto chain = thrownChain([&]{ cc.checkParameters(); });
		// Ends the test when the chain has another length, because the next two lines index into
		// it.
		ASSERT_EQ(chain.size(), 2u);
		EXPECT_EQ(chain[0], c.message);
		EXPECT_EQ(chain[1], CHECK_ERR);
	}
	// A default constructed condition has no valid type and reaches the branch for unknown types.
	// It gets the name by hand so that the outer message equals CHECK_ERR.
	ContactCond undefined;
	undefined.m_name = "cc";
	EXPECT_EQ(thrownChain([&]{ undefined.checkParameters(); }),
			  (std::vector<std::string>{"Implementation missing for this contact condition type.", CHECK_ERR}));
	EXPECT_EQ(thrownLocations([&]{ undefined.checkParameters(); }).back(), "[ContactCond::checkParameters]");
}


TEST(ContactCond, PreparationOfFoilsAndResistances) {
	// This constant links sd-values to resistances, so a change to it shifts all vapor resistances
	// derived from an sd-value below.
	EXPECT_DOUBLE_EQ(ContactCond::STILL_AIR_VAPOR_PERMEABILITY, 1.9659822516484094e-10);

	ContactCond foil = cond("type=\"Foil\"", "<FoilName>f</FoilName>" + param("VaporDiffusionSD", "m", "2"));
	foil.prepareCalculation();
	// The resistance is the sd-value divided by the permeability of still air: 2 m / 1.966e-10 s
	// gives about 1.017e10 m/s.
	EXPECT_DOUBLE_EQ(foil.m_resistances[ContactCond::R_VaporDiffusion], 2 / 1.9659822516484094e-10);
	// The derived resistance is also written back as a parameter with name and unit, so later code
	// finds it as if it had been in the input.
	EXPECT_EQ(foil.m_para[ContactCond::CP_VaporDiffusionResistance].name, "VaporDiffusionResistance");
	EXPECT_EQ(foil.m_para[ContactCond::CP_VaporDiffusionResistance].IO_unit.name(), "m/s");
	// A foil lets no liquid water, air or salt through, which is expressed by a resistance of
	// 1e50, while heat passes with no resistance at all. The values are assigned and not computed,
	// so exact comparison is fine.
	EXPECT_EQ(foil.m_resistances[ContactCond::R_WaterConduction], 1e50);
	EXPECT_EQ(foil.m_resistances[ContactCond::R_AirConvection], 1e50);
	EXPECT_EQ(foil.m_resistances[ContactCond::R_SaltDiffusion], 1e50);
	EXPECT_EQ(foil.m_resistances[ContactCond::R_HeatConduction], 0);
	EXPECT_EQ(foil.m_para[ContactCond::CP_SaltDiffusionResistance].IO_unit.name(), "m2s/kg");
	// Even the 1e50 resistances above do not count here: the answer depends on the type of the
	// condition before any resistance, so callers cannot use blocksFlux to find out what a foil
	// stops.
	for (int k = 0; k < 6; ++k)
		EXPECT_FALSE(foil.blocksFlux(k)); // foils never report blocking

	// No foil name and no sd function: checkParameters would refuse this condition, yet
	// preparation works and leaves the vapor resistance at 0.
	ContactCond adaptive = cond("type=\"FoilAdaptive\" kind=\"DirectionIndependent\"", "");
	adaptive.prepareCalculation();
	EXPECT_EQ(adaptive.m_resistances[ContactCond::R_VaporDiffusion], 0);
	EXPECT_EQ(adaptive.m_resistances[ContactCond::R_WaterConduction], 1e50);

	// The two large values enclose the blocking limit: 1e20 blocks the heat flux, 1e19 does not
	// yet block the air flux. The sd-value 1 becomes a vapor resistance of about 5.09e9 m/s, far
	// below the limit.
	ContactCond add = cond("type=\"AdditionalResistance\"", param("VaporDiffusionSD", "m", "1")
						   + param("HeatConductionResistance", "m2K/W", "1e20") + param("AirConvectionResistance", "m/s", "1e19"));
	add.prepareCalculation();
	EXPECT_DOUBLE_EQ(add.m_resistances[ContactCond::R_VaporDiffusion], 1 / 1.9659822516484094e-10);
	EXPECT_TRUE(add.blocksFlux(ContactCond::FK_Heat));
	EXPECT_FALSE(add.blocksFlux(ContactCond::FK_Air));
	EXPECT_FALSE(add.blocksFlux(ContactCond::FK_Vapor));
	EXPECT_FALSE(add.blocksFlux(ContactCond::FK_LiquidWater));
	EXPECT_FALSE(add.blocksFlux(ContactCond::FK_Salt));
	// A flux number such as 7 counts as blocked for this type. The foil loop above only covers 0
	// to 5.
	EXPECT_TRUE(add.blocksFlux(7));

	// An exchange coefficient works the other way round from a resistance: 0 means that nothing
	// passes, so vapor is blocked, while heat with 8 W/m2K is not. Air has no coefficient here and
	// stays unblocked.
	ContactCond amb = cond("type=\"AirMaterialBoundary\" kind=\"Exchange\"",
						   param("HeatExchangeCoefficient", "W/m2K", "8") + param("VaporExchangeCoefficient", "s/m", "0"));
	amb.prepareCalculation();
	EXPECT_FALSE(amb.blocksFlux(ContactCond::FK_Heat));
	EXPECT_TRUE(amb.blocksFlux(ContactCond::FK_Vapor));
	EXPECT_FALSE(amb.blocksFlux(ContactCond::FK_Air));
	EXPECT_FALSE(amb.isNotAirMaterialBoundary());
	EXPECT_TRUE(add.isNotAirMaterialBoundary());
}
