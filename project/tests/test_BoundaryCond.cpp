/*
 * Exercises the life of a BoundaryCond: reading it from XML, checking its parameters, linking it
 * to climate conditions, and copying it. Reading stores numbers and reference texts and refuses
 * malformed or repeated elements; checkParameters later judges whether the values make sense for
 * the type and kind. assignClimateCond then turns each reference text into a pointer, either into
 * the caller's list or into conditions the object generates for itself. That difference decides
 * what a copy must do with its pointers. Failures are compared as whole message chains, from the
 * cause to the outermost context.
 */
#include <gtest/gtest.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/Schedule.h>

#include "TestHelpers.h"

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;
using namespace KORVINA_TEST;
using KorvinaTest::MessageRecorder;

namespace {

// Exceptions from readXML pass straight through, which lets the error tests call this inside
// thrownChain. The fixture is gone on return, so the result may not refer to the document.
BoundaryCond readBC(const std::string & xml) {
	XmlFixture fx(xml);
	BoundaryCond bc;
	bc.readXML(fx.root());
	return bc;
}

// The arguments are inserted as they are, without escaping, so a test can pass an odd name such as
// one with a leading blank.
std::string param(const char * name, const char * unit, const char * value) {
	return std::string("<ZEK:Parameter name=\"") + name + "\" unit=\"" + unit + "\">" + value + "</ZEK:Parameter>";
}

// The children may be several elements or none. The name is fixed to 'bc' because the expected
// messages quote it, and the defaults form a plain heat exchange condition on which pipe collector
// rules do not act.
BoundaryCond bc(const std::string & children, const char * type = "HeatConduction", const char * kind = "Exchange") {
	return readBC(std::string("<BoundaryCondition name=\"bc\" type=\"") + type + "\" kind=\"" + kind + "\">"
				  + children + "</BoundaryCondition>");
}

// No value is set: the linking tests that use this look only at name and quantity.
ClimateCond namedCC(const char * name, ClimateCond::condition_t q) {
	ClimateCond cc;
	cc.m_name = name;
	cc.m_type = q;
	cc.m_kind = ClimateCond::CK_Constant;
	return cc;
}

// Closes the chain of an error in a child element's name or content. Errors in the attributes of
// BoundaryCondition itself are expected without it.
const std::string READ_ERR = "Error reading BoundaryCondition element.";
const std::string LINK_ERR = "Error linking climate conditions to boundary conditions!";

} // namespace


TEST(BoundaryCond, DefaultsAndAvailableOutputs) {
	BoundaryCond b;
	EXPECT_EQ(b.m_type, BoundaryCond::NUM_BT);
	EXPECT_EQ(b.m_kind, BoundaryCond::NUM_BK);
	// These counts match the nine type words and eleven kind words listed in the messages of the
	// ReadErrors test. Adding a word means changing both places.
	EXPECT_EQ(int(BoundaryCond::NUM_BT), 9);
	EXPECT_EQ(int(BoundaryCond::NUM_BK), 11);
	// Reference text and resolved pointer share one index, the climate quantity. The pointers stay
	// null until assignClimateCond has run, so code that uses them earlier has to expect null.
	for (int q = 0; q < ClimateCond::NUM_CT; ++q) {
		EXPECT_TRUE(b.m_ccReferences[q].empty());
		EXPECT_EQ(b.m_climateConds[q], nullptr);
	}
	ASSERT_EQ(BoundaryCond::availableOutputs.size(), 1u);
	const auto & outs = BoundaryCond::availableOutputs.at(BoundaryCond::BT_HeatConduction);
	// The pairs are compared in sequence, so the order T0, Tr, Qdot is part of what is expected
	// and not only the set of outputs.
	const std::vector<std::pair<int, int> > expected = {
		{BoundaryCond::BK_PipeCollectorModel, BoundaryCond::BO_PipeCollectorT0},
		{BoundaryCond::BK_PipeCollectorModel, BoundaryCond::BO_PipeCollectorTr},
		{BoundaryCond::BK_PipeCollectorModel, BoundaryCond::BO_PipeCollectorQdot}};
	EXPECT_EQ(outs, expected);
}


TEST(BoundaryCond, ReadValidElement) {
	BoundaryCond b = readBC(
		"<BoundaryCondition name=\"Outside HC\" type=\"HeatConduction\" kind=\"PipeCollectorModel\">\n"
		+ param("ExchangeCoefficient", "W/m2K", "17") +
		"  <ZEK:Flag name=\"FluidSettingsHeatPipe\">true</ZEK:Flag>\n"
		"  <Output name=\"PipeCollectorQdot\">1</Output>\n"
		"  <CCReference type=\"Temperature\">20 C</CCReference>\n"
		"  <CCReference type=\"RelativeHumidity\">Indoor RH</CCReference>\n"
		"  <Schedule>Winter</Schedule>\n"
		"  <OtherInterfaceReference>Pipe side</OtherInterfaceReference>\n"
		"  <ContactConditionName></ContactConditionName>\n"
		"  <HeatingCooling>  2\n</HeatingCooling>\n"
		"  <HP_GlycolKind>-1</HP_GlycolKind>\n"
		"</BoundaryCondition>");
	EXPECT_EQ(b.m_name, "Outside HC");
	EXPECT_EQ(b.m_type, BoundaryCond::BT_HeatConduction);
	EXPECT_EQ(b.m_kind, BoundaryCond::BK_PipeCollectorModel);
	EXPECT_DOUBLE_EQ(b.m_para[BoundaryCond::BP_ExchangeCoefficient].value, 17);
	EXPECT_TRUE(b.flagOn(BoundaryCond::BF_FluidSettingsHeatPipe));
	EXPECT_TRUE(b.m_outputs[BoundaryCond::BO_PipeCollectorQdot].state);
	// Reading keeps the reference as raw text, even where it is a number with a unit. The
	// conversion to kelvin takes place only in assignClimateCond.
	EXPECT_EQ(b.m_ccReferences[ClimateCond::CT_Temperature], "20 C");
	EXPECT_EQ(b.m_ccReferences[ClimateCond::CT_RelativeHumidity], "Indoor RH");
	EXPECT_EQ(b.m_scheduleName, "Winter");
	EXPECT_EQ(b.m_otherInterfaceReference, "Pipe side");
	// An empty name element is accepted and gives an empty name, whereas an empty whole-number
	// element is an error (see ReadErrors).
	EXPECT_EQ(b.m_contactConditionName, "");
	EXPECT_EQ(b.m_intPara[BoundaryCond::BI_HeatingCooling].name, "HeatingCooling");
	// The element text is "  2" followed by a newline, so surrounding white space has to be
	// dropped before the strict whole-number test.
	EXPECT_EQ(b.m_intPara[BoundaryCond::BI_HeatingCooling].value, 2);
	// Reading accepts -1 because it is a whole number. That no such glycol kind exists is found by
	// checkParameters, so a file with this value can still be opened.
	EXPECT_EQ(b.m_intPara[BoundaryCond::BI_HP_GlycolKind].value, -1);
}


TEST(BoundaryCond, ReadErrors) {
	struct Case { std::string xml; std::vector<std::string> chain; };
	const std::string OPEN = "<BoundaryCondition name=\"bc\" type=\"HeatConduction\" kind=\"Exchange\">\n";
	const std::string CLOSE = "</BoundaryCondition>";
	// Missing or unknown attributes of the element itself stop the read with a single message;
	// most child errors add READ_ERR. A whole number must also fit the integer type: 99999999999
	// is made of digits only but exceeds the 32-bit maximum of 2147483647. In the first repeated
	// case one name has a leading blank, so names are compared after trimming. Repetition is
	// refused whatever the values are, as with an output given first as 1 and then as 0.
	const Case cases[] = {
		{"<BoundaryCondition type=\"HeatConduction\" kind=\"Exchange\"/>", {"Expected 'name' attribute in BoundaryCondition."}},
		{"<BoundaryCondition name=\"bc\" kind=\"Exchange\"/>", {"Expected 'type' attribute in BoundaryCondition."}},
		{"<BoundaryCondition name=\"bc\" type=\"HeatConduction\"/>", {"Expected 'kind' attribute in BoundaryCondition."}},
		{"<BoundaryCondition name=\"bc\" type=\"Heat\" kind=\"Exchange\"/>",
		 {"Invalid value 'Heat' of 'type': allowed are "
			"'HeatConduction', 'VaporDiffusion', 'WindDrivenRain', 'ShortWaveRadiation', 'LongWaveRadiation', 'WaterContact', 'AirConvection', 'VOCDiffusion', 'SolutionContact'."}},
		{"<BoundaryCondition name=\"bc\" type=\"HeatConduction\" kind=\"Pipe\"/>",
		 {"Invalid value 'Pipe' of 'kind': allowed are "
			"'SurfaceValue', 'ImposedFlux', 'Exchange', 'ExchangeVelocity', 'PipeCollectorModel', 'StandardRainModel', 'ASHRAE160RainModel', 'StandardRadiationModel', 'LongWaveComponents', 'HydrostaticProfile', 'FlowCoefficientModel'."}},
		{OPEN + "<Comment>x</Comment>" + CLOSE,
		 {"Unknown XML tag with name 'Comment' in BoundaryCondition element.", READ_ERR}},
		{OPEN + "<HeatingCooling>two</HeatingCooling>" + CLOSE,
		 {"Invalid value 'two' of 'HeatingCooling': a whole number is expected.", READ_ERR}},
		{OPEN + "<HeatingCooling/>" + CLOSE, {"Invalid value '' of 'HeatingCooling': a whole number is expected.", READ_ERR}},
		// a whole number and nothing else: none of these is cut to its leading digits
		{OPEN + "<HeatingCooling>1.5</HeatingCooling>" + CLOSE,
		 {"Invalid value '1.5' of 'HeatingCooling': a whole number is expected.", READ_ERR}},
		{OPEN + "<HeatingCooling>1e2</HeatingCooling>" + CLOSE,
		 {"Invalid value '1e2' of 'HeatingCooling': a whole number is expected.", READ_ERR}},
		{OPEN + "<HeatingCooling>0x10</HeatingCooling>" + CLOSE,
		 {"Invalid value '0x10' of 'HeatingCooling': a whole number is expected.", READ_ERR}},
		{OPEN + "<HeatingCooling>1abc</HeatingCooling>" + CLOSE,
		 {"Invalid value '1abc' of 'HeatingCooling': a whole number is expected.", READ_ERR}},
		{OPEN + "<HP_GlycolKind>1,5</HP_GlycolKind>" + CLOSE,
		 {"Invalid value '1,5' of 'HP_GlycolKind': a whole number is expected.", READ_ERR}},
		{OPEN + "<HP_GlycolKind>1 2</HP_GlycolKind>" + CLOSE,
		 {"Invalid value '1 2' of 'HP_GlycolKind': a whole number is expected.", READ_ERR}},
		{OPEN + "<HP_GlycolKind>99999999999</HP_GlycolKind>" + CLOSE,
		 {"Invalid value '99999999999' of 'HP_GlycolKind': a whole number is expected.", READ_ERR}},
		// the same value twice: the last one would silently replace the first
		{OPEN + param("ExchangeCoefficient", "W/m2K", "17") + param(" ExchangeCoefficient", "W/m2K", "8") + CLOSE,
		 {"'ExchangeCoefficient' is given twice in BoundaryCondition 'bc'.", READ_ERR}},
		{OPEN + "<HeatingCooling>1</HeatingCooling><HeatingCooling>2</HeatingCooling>" + CLOSE,
		 {"'HeatingCooling' is given twice in BoundaryCondition 'bc'.", READ_ERR}},
		{OPEN + "<Output name=\"PipeCollectorTr\">1</Output><Output name=\"PipeCollectorTr\">0</Output>" + CLOSE,
		 {"'PipeCollectorTr' is given twice in BoundaryCondition 'bc'.", READ_ERR}},
		{OPEN + "<CCReference type=\"Temperature\">a</CCReference><CCReference type=\"Temperature\">b</CCReference>"
		 + CLOSE, {"'Temperature' is given twice in BoundaryCondition 'bc'.", READ_ERR}},
		{OPEN + "<Output name=\"PipeCollectorPower\">1</Output>" + CLOSE,
		 {"Invalid value 'PipeCollectorPower' of 'name': allowed are 'PipeCollectorTr', 'PipeCollectorQdot', 'PipeCollectorT0', 'PipeCollectorHP'.",
		  READ_ERR}},
		{OPEN + "<CCReference type=\"Temp\">x</CCReference>" + CLOSE,
		 {"Invalid value 'Temp' of 'type': allowed are "
			"'Temperature', 'RelativeHumidity', 'VaporPressure', 'GasPressure', 'RainFluxNormal', 'RainFluxHorizontal', 'WindDirection', 'WindVelocity', 'SWRadiationImposed', 'SWRadiationDirect', 'SWRadiationDiffuse', 'LWRadiationFlux', 'CloudCoverage', 'SkyTemperature', 'LWRadiationSkyEmission', 'LWRadiationGroundEmission', 'PressureHead', 'SolutionConcentration', 'WaterFlux', 'HeatFlux', 'VOCDensity', 'WaterSource', 'EnergySource', 'VOCSource', 'FluidFlowRate', 'MassFlowRate', 'FluidChangeRate', 'Percentage', 'HeatTransferCoefficient', 'Power', 'Velocity'.", READ_ERR}},
		{OPEN + param("Coefficient", "W/m2K", "1") + CLOSE,
		 {"Invalid value 'Coefficient' of 'name': allowed are 'ExchangeCoefficient', 'ExchangeSlope', 'ExchangeExponent', 'ExposureCoefficient', 'RainExposureFactor', 'RainDepositionFactor', 'MinRainTemperature', 'SurfaceAbsorptionCoefficient', 'SurfaceEmissionCoefficient', 'SDValue', 'PipeCollectorDiameter', 'PipeCollectorThickness', 'PipeCollectorLength', 'PipeCollectorThermalConductivity', 'PipeCollectorFluidHeatCapacity', 'PipeCollectorModelFraction', 'PipeCollectorGlycolContent', 'FlowCoefficient', 'SurfaceLiquidFraction'.", READ_ERR}},
		// the element readers' errors pass unchanged, with the line number
		{OPEN + "<CCReference>x</CCReference>" + CLOSE, {"std: Error in XML file, line 2: Missing 'type' attribute in element."}},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.xml);
		EXPECT_EQ(thrownChain([&]{ readBC(c.xml); }), c.chain);
	}
}


TEST(BoundaryCond, ExchangeCoefficientsNotNegative) {
	// the heat and vapour exchange coefficients take the interface dialogs' lower bound when the
	// parameters are checked (a file with one still opens); large values (a surface that follows
	// its climate) stay
	struct Case { const char * type; const char * unit; const char * value; const char * message; };
	// Zero is the lowest value allowed, and 1e6 shows that there is no upper limit at that size.
	// The message prints the number in default stream format and not as typed: -3e-8 comes back as
	// -3e-08.
	const Case cases[] = {
		{ "HeatConduction", "W/m2K", "-8", "The exchange coefficient -8 W/m2K is negative, which this quantity cannot be." },
		{ "HeatConduction", "W/m2K", "-0.19", "The exchange coefficient -0.19 W/m2K is negative, which this quantity cannot be." },
		{ "HeatConduction", "W/m2K", "0", nullptr },
		{ "HeatConduction", "W/m2K", "1e6", nullptr },
		{ "VaporDiffusion", "s/m", "-3e-8", "The exchange coefficient -3e-08 s/m is negative, which this quantity cannot be." },
		{ "VaporDiffusion", "s/m", "3e-8", nullptr },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.type) + " " + c.value);
		// Built outside thrownChain on purpose: a negative coefficient must survive reading, and
		// the next line confirms that it is stored unchanged. Only checkParameters may refuse it.
		const BoundaryCond b = bc(param("ExchangeCoefficient", c.unit, c.value), c.type, "Exchange");
		EXPECT_DOUBLE_EQ(b.m_para[BoundaryCond::BP_ExchangeCoefficient].value, std::stod(c.value));
		if (c.message == nullptr) {
			EXPECT_NO_THROW(b.checkParameters());
			continue;
		}
		// The message shows a readable type text, "Heat conduction", and not the XML word
		// "HeatConduction".
		const std::string type = std::string(c.type) == "HeatConduction" ? "Heat conduction" : "Vapor diffusion";
		EXPECT_EQ(thrownChain([&]{ b.checkParameters(); }),
				  (std::vector<std::string>{c.message, "Error in boundary condition 'bc' with type '" + type + "'."}));
	}
}


TEST(BoundaryCond, PipeCollectorChecks) {
	struct Para { const char * name; const char * unit; const char * value; };
	// A set that passes every pipe collector check: twice the wall of 0.009 m is 0.018 m, which
	// leaves a bore inside the 0.02 m diameter. Each failing case departs from it in one respect,
	// so that no other rule can fire first.
	const Para GOOD_PARAS[] = {
		{"PipeCollectorDiameter", "m", "0.02"}, {"PipeCollectorThickness", "m", "0.009"},
		{"PipeCollectorThermalConductivity", "W/mK", "0.4"}, {"PipeCollectorFluidHeatCapacity", "J/kgK", "4000"},
		{"PipeCollectorLength", "m", "100"}, {"PipeCollectorModelFraction", "%", "50"},
	};
	// the good pipe collector with one parameter in another unit or value (each parameter is given once)
	const auto goodWith = [&](const char * name, const char * unit, const char * value) {
		// The parameter is replaced in place and not appended, since a second element of the same
		// name would already be refused while reading.
		std::string xml;
		for (const Para & p : GOOD_PARAS)
			xml += std::string(p.name) == name ? param(name, unit, value) : param(p.name, p.unit, p.value);
		return xml;
	};
	const std::string GOOD = goodWith("", "", "");
	struct Case { std::string children; const char * kind; std::string message; };
	// The diameter must be strictly larger than twice the thickness: 0.01 m doubled equals 0.02 m
	// and fails. With only the thickness given, the missing diameter is the first thing reported.
	// A fluid heat capacity of 0 passes in two situations, with the heat pipe fluid flag on or
	// with a reference to another interface. With the flag on, glycol kind 1 needs a glycol
	// content.
	const Case cases[] = {
		{GOOD, "PipeCollectorModel", ""},
		{"", "Exchange", ""},							// only the pipe collector is checked
		{param("PipeCollectorThickness", "m", "0.009"), "PipeCollectorModel", "PipeCollectorDiameter is required"},
		{goodWith("PipeCollectorThickness", "m", "0.01"), "PipeCollectorModel", "Pipe diameter must be larger than twice the thickness!"},
		{goodWith("PipeCollectorLength", "m", "0"), "PipeCollectorModel",
		 "Parameter 'PipeCollectorLength' out of range (must be > 0 m)."},
		// a unit of another quantity is refused when the file is read
		{goodWith("PipeCollectorModelFraction", "m", "1"), "PipeCollectorModel",
		 "Invalid unit 'm' of parameter 'PipeCollectorModelFraction': the parameter is dimensionless ('---' or '-' or "
		 "'%' is expected)."},
		// heat pipe fluid settings: no heat capacity needed, but a glycol content for glycol kinds
		{goodWith("PipeCollectorFluidHeatCapacity", "J/kgK", "0") + "<ZEK:Flag name=\"FluidSettingsHeatPipe\">1</ZEK:Flag>",
		 "PipeCollectorModel", ""},
		{GOOD + "<ZEK:Flag name=\"FluidSettingsHeatPipe\">1</ZEK:Flag><HP_GlycolKind>1</HP_GlycolKind>",
		 "PipeCollectorModel", "PipeCollectorGlycolContent is required"},
		{goodWith("PipeCollectorFluidHeatCapacity", "J/kgK", "0") + "<OtherInterfaceReference>i</OtherInterfaceReference>",
		 "PipeCollectorModel", ""},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.children);
		// rfind with start position 0 is a "starts with" test. A wrong unit is thrown while
		// reading, so there is no object on which checkParameters could be called, and the chain
		// ends with READ_ERR instead of the type message.
		if (c.message.rfind("Invalid unit '", 0) == 0) {
			EXPECT_EQ(thrownChain([&]{ bc(c.children, "HeatConduction", c.kind); }),
					  (std::vector<std::string>{c.message, READ_ERR}));
			continue;
		}
		BoundaryCond b = bc(c.children, "HeatConduction", c.kind);
		// An empty message marks a case that has to pass.
		if (c.message.empty()) {
			EXPECT_NO_THROW(b.checkParameters());
			continue;
		}
		EXPECT_EQ(thrownChain([&]{ b.checkParameters(); }),
				  (std::vector<std::string>{c.message, "Error in boundary condition 'bc' with type 'Heat conduction'."}));
	}
}


TEST(BoundaryCond, ConstantReferenceBecomesGeneratedClimateCondition) {
	BoundaryCond b = bc("<CCReference type=\"Temperature\">20 C</CCReference>");
	// The recorder has to exist before the call below, whose progress message it collects.
	MessageRecorder rec;
	// The list of model conditions is empty, so the reference can only be satisfied by generating
	// a condition from "20 C".
	b.assignClimateCond({});
	// There is one slot for each of the 31 climate quantities, not one per generated condition.
	// The quantity can therefore index this vector just as it indexes m_climateConds.
	ASSERT_EQ(b.m_generatedClimateConds.size(), 31u);
	const ClimateCond * cc = b.m_climateConds[ClimateCond::CT_Temperature];
	ASSERT_EQ(cc, &b.m_generatedClimateConds[ClimateCond::CT_Temperature]);
	// Values are held in base units: 20 C + 273.15 = 293.15 K.
	EXPECT_DOUBLE_EQ(cc->m_currentValue, 293.15);
	EXPECT_EQ(cc->m_kind, ClimateCond::CK_Constant);
	EXPECT_EQ(cc->m_type, ClimateCond::CT_Temperature);
	EXPECT_TRUE(cc->m_name.empty());
	EXPECT_EQ(cc->m_para[ClimateCond::CP_ConstantValue].name, "Constant");
	// One message for the one constant reference; slots that exist only to fill the vector are not
	// reported.
	ASSERT_EQ(rec.m_entries.size(), 1u);
	EXPECT_EQ(rec.m_entries[0].msg, "Auto-generating CC 'Temperature' for constant value: 20 C, referenced from  BC 'bc'\n");
	EXPECT_EQ(rec.m_entries[0].type, ZEK::MessageType::Progress);
	EXPECT_EQ(rec.m_entries[0].fid, "[BoundaryCond::assignClimateCond]");
	EXPECT_EQ(rec.m_entries[0].verbose, 1);
	// A slot exists for this quantity too, but without a reference its pointer stays null. Null
	// therefore means "not given", and the vector's size says nothing about that.
	EXPECT_EQ(b.m_climateConds[ClimateCond::CT_RelativeHumidity], nullptr);

	// a copy owns its generated conditions and points to them
	BoundaryCond copy(b);
	// A plain member-by-member copy would still point into b's vector. The copy has to aim such
	// pointers at the same index in its own vector, and the assignment operator below has to do
	// the same.
	EXPECT_EQ(copy.m_climateConds[ClimateCond::CT_Temperature], &copy.m_generatedClimateConds[ClimateCond::CT_Temperature]);
	BoundaryCond assigned;
	assigned = b;
	EXPECT_EQ(assigned.m_climateConds[ClimateCond::CT_Temperature],
			  &assigned.m_generatedClimateConds[ClimateCond::CT_Temperature]);
	// Destroys the conditions b generated. If a copy still pointed to them, the reads below would
	// use dead memory. The pointer in b itself is stale from here on, so b must not be used
	// through m_climateConds again.
	b.m_generatedClimateConds.clear();
	EXPECT_DOUBLE_EQ(copy.m_climateConds[ClimateCond::CT_Temperature]->m_currentValue, 293.15);
	EXPECT_DOUBLE_EQ(assigned.m_climateConds[ClimateCond::CT_Temperature]->m_currentValue, 293.15);
}


TEST(BoundaryCond, NamedReferencesAndLinkErrors) {
	// Linking stores addresses of these elements, so the vector must outlive the boundary
	// conditions and may not grow or be reordered after linking.
	std::vector<ClimateCond> model = {
		namedCC("Outdoor", ClimateCond::CT_RelativeHumidity),
		namedCC("Outdoor", ClimateCond::CT_Temperature),
		ClimateCond(ClimateCond::CT_Temperature)
	};
	BoundaryCond loc = bc("<CCReference type=\"Temperature\">[current location]::Temperature</CCReference>");
	loc.assignClimateCond(model);
	// The current location reference finds the unnamed temperature at index 2, not the one named
	// 'Outdoor' at index 1.
	EXPECT_EQ(loc.m_climateConds[ClimateCond::CT_Temperature], &model[2]);

	// a copy keeps references into the model's list
	BoundaryCond copy = loc;
	// The opposite of generated conditions: this pointer leads outside the object, so the copy
	// must take it over unchanged. Copying has to tell the two cases apart.
	EXPECT_EQ(copy.m_climateConds[ClimateCond::CT_Temperature], &model[2]);

	struct Case { std::string reference; std::string message; };
	// 'Outdoor' meets the humidity at index 0 first and stops there, although index 1 would fit. A
	// number counts as a constant only with a unit that is recognised: "20" and "20 degrees" are
	// both looked up as names and not found.
	const Case cases[] = {
		// the first condition of that name decides, even when a later one has the right quantity
		{"Outdoor", "Invalid climate condition assignment with name 'Outdoor', should be of type 'Temperature'"},
		{"Indoor", "Could not find climate condition with type 'Temperature' and name 'Indoor'!"},
		{"20 degrees", "Could not find climate condition with type 'Temperature' and name '20 degrees'!"},
		{"20", "Could not find climate condition with type 'Temperature' and name '20'!"},
	};
	for (const Case & c : cases) {
		BoundaryCond b = bc("<CCReference type=\"Temperature\">" + c.reference + "</CCReference>");
		EXPECT_EQ(thrownChain([&]{ b.assignClimateCond(model); }), (std::vector<std::string>{c.message, LINK_ERR}));
		// The link is tried a second time on the same object, so a failed attempt must leave it in
		// a state where the next one fails too. The last location is that of the outermost
		// message.
		EXPECT_EQ(thrownLocations([&]{ b.assignClimateCond(model); }).back(), "[BoundaryCond::assignClimateCond]");
	}
}


TEST(BoundaryCond, CopiesKeepReferencesToOtherDefinitions) {
	// Both objects live on the stack and are declared before b, so they outlive it. The boundary
	// conditions only refer to them; a destructor that deleted them would break this test.
	KORVINA::Schedule schedule;
	KORVINA::ContactCond foil;
	BoundaryCond b = bc("<Schedule>s</Schedule>", "VaporDiffusion", "Exchange");
	b.m_schedule = &schedule;
	b.m_contactCond = &foil;
	BoundaryCond copy(b);
	EXPECT_EQ(copy.m_schedule, &schedule);
	EXPECT_EQ(copy.m_contactCond, &foil);
	// Moving has to carry the outside pointers along just as copying does.
	BoundaryCond moved(std::move(copy));
	EXPECT_EQ(moved.m_schedule, &schedule);
}


// the heating/cooling mode and the glycol kind take only the values the models know; a glycol kind
// of 3 reached the fluid tables as kind 2 of two
TEST(BoundaryCond, EnumeratedParametersTakeOnlyKnownValues) {
	struct Case { const char * element; const char * value; const char * message; };
	// The cases sit on the edges of the allowed range 0 to 2: 2 passes for both elements, 3 is
	// just above and -1 just below.
	const Case cases[] = {
		{ "HeatingCooling", "2", nullptr },
		{ "HeatingCooling", "3", "Invalid value 3 of 'HeatingCooling': allowed are 0 (heating and cooling), "
								 "1 (heating only), 2 (cooling only)." },
		{ "HP_GlycolKind", "2", nullptr },
		{ "HP_GlycolKind", "-1", "Invalid value -1 of 'HP_GlycolKind': allowed are 0 (water), 1 (ethylene glycol), "
								 "2 (propylene glycol)." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.element) + " " + c.value);
		// A valid exchange coefficient is supplied so that the element under test is the only
		// thing that can fail. Reading happens outside thrownChain, because these numbers are well
		// formed and only checkParameters refuses them.
		const BoundaryCond b = bc(param("ExchangeCoefficient", "W/m2K", "8") + "<" + c.element + ">" + c.value + "</"
								  + c.element + ">");
		if (c.message == nullptr) {
			EXPECT_NO_THROW(b.checkParameters());
			continue;
		}
		EXPECT_EQ(thrownChain([&]{ b.checkParameters(); }),
				  (std::vector<std::string>{c.message, "Error in boundary condition 'bc' with type 'Heat conduction'."}));
	}
}
