/*
 * Takes FieldCond through its three stages: reading from XML, checking the parameters and linking
 * to climate conditions. The small builders in the anonymous namespace put the element text
 * together, so that a table row holds just what differs from case to case. What readXML() refuses
 * never gets as far as checkParameters(), so the tables keep the errors of the two stages apart,
 * and failures are compared as a chain of messages with the cause first. Linking works on an
 * object that has been read before and stores pointers into the caller's list of climate
 * conditions, which therefore has to outlive it.
 */
#include <map>
#include <type_traits>

#include <gtest/gtest.h>

#include <KORVINA/FieldCond.h>

#include "TestHelpers.h"

using KORVINA::ClimateCond;
using KORVINA::FieldCond;
using namespace KORVINA_TEST;
using KorvinaTest::MessageRecorder;

namespace {

// The fixture ends with this call, so the returned object must own its texts and not point into
// the parsed XML. An exception from readXML() passes through to the thrownChain() around the call.
FieldCond readFC(const std::string & xml) {
	XmlFixture fx(xml);
	FieldCond fc;
	fc.readXML(fx.root());
	return fc;
}

std::string param(const char * name, const char * unit, const char * value) {
	return std::string("<ZEK:Parameter name=\"") + name + "\" unit=\"" + unit + "\">" + value + "</ZEK:Parameter>";
}

std::string flag(const char * name, const char * value) {
	return std::string("<ZEK:Flag name=\"") + name + "\">" + value + "</ZEK:Flag>";
}

// The name is fixed to 'fc' because the expected messages quote it, both those of reading and
// those of checking and linking.
FieldCond fc(const char * type, const std::string & children) {
	return readFC(std::string("<FieldCondition name=\"fc\" type=\"") + type + "\">" + children + "</FieldCondition>");
}

// The outer message that readXML() puts around an error in a child element. Errors in the name or
// type attribute of the FieldCondition itself come without it, as the first rows of ReadErrors
// show.
const std::string READ_ERR = "Error reading FieldCondition element.";

} // namespace


TEST(FieldCond, Defaults) {
	FieldCond f;
	EXPECT_EQ(f.m_type, FieldCond::NUM_FT);
	// NUM_FT is one past the eleven real types (0 to 10) and stands for "no type set". The number
	// is pinned because the message for an undefined type, tested in Checks, quotes it as index
	// '11'.
	EXPECT_EQ(int(FieldCond::NUM_FT), 11);
	EXPECT_EQ(f.m_sensorOutputIndex, -1);
	EXPECT_EQ(f.m_lastSensorValue, -1.0);
	// a table built once: constructors running on several threads must not write to it
	static_assert(std::is_const<decltype(FieldCond::additionalClimateQuantity)>::value,
				  "the additional climate table is immutable");
	// The whole map is compared, so a second additional quantity makes this fail until it is
	// entered here. The entry says that a reference of type AmbientTemperature has to lead to a
	// climate condition of type Temperature, which LinkingClimateReferences relies on.
	EXPECT_EQ(FieldCond::additionalClimateQuantity,
			  (std::map<int, ClimateCond::condition_t>{{FieldCond::AC_AmbientTemperature, ClimateCond::CT_Temperature}}));
	// No links were set for element (1, 2, 3): the lookup then answers with default links, indices
	// -1 and values 0, instead of failing.
	auto links = f.waterConvectionLinks(1, 2, 3);
	EXPECT_EQ(links.first.m_elementIndex1, -1);
	EXPECT_EQ(links.first.m_elementIndex2, -1);
	EXPECT_EQ(links.second.m_elementIndex1, -1);
	EXPECT_EQ(links.second.m_values[2], 0);
	// The same holds for depths: an element without an entry has the depth 0 in all three
	// directions. Once an entry is stored under GridIndex(1, 2, 3), the same three numbers in the
	// same order find it.
	EXPECT_EQ(f.elementDepths(0, 0, 0), (std::array<double, 3>{0, 0, 0}));
	f.m_elementDepths[FieldCond::GridIndex(1, 2, 3)] = {0.1, 0.2, 0.3};
	EXPECT_EQ(f.elementDepths(1, 2, 3), (std::array<double, 3>{0.1, 0.2, 0.3}));
}


TEST(FieldCond, ReadValidElement) {
	// Uses an old type keyword and an old parameter name on purpose, next to current elements, to
	// show that both are translated during reading.
	FieldCond f = readFC(
		"<FieldCondition name=\"Leak\" type=\"MediaFlow\">\n"
		+ param("ConvectiveSourceQ50Value", "m3/m2h", "3")
		+ flag("UseSource", "yes") +
		"  <CCReference type=\"AmbientTemperature\">5 C</CCReference>\n"
		"  <CCReference type=\"WaterSource\">Rain source</CCReference>\n"
		"  <Schedule>Summer</Schedule>\n"
		"  <SensorOutputReference>T sensor</SensorOutputReference>\n"
		"  <OtherInterfaceReference>Left</OtherInterfaceReference>\n"
		"  <FlowDirection>3</FlowDirection>\n"
		"</FieldCondition>");
	EXPECT_EQ(f.m_type, FieldCond::FT_GroundWaterFlow); // old keyword accepted
	// The old parameter is a flow at a pressure difference of 50 Pa, the new one a flow per Pa. So
	// 3 m3/m2h becomes 3 / 50 = 0.06 m3/m2hPa, and name, unit and value have to change together.
	EXPECT_EQ(f.m_para[FieldCond::FP_ConvectiveSourcekCL].name, "ConvectiveSourcekCL");
	EXPECT_EQ(f.m_para[FieldCond::FP_ConvectiveSourcekCL].IO_unit.name(), "m3/m2hPa");
	EXPECT_NEAR(f.m_para[FieldCond::FP_ConvectiveSourcekCL].get_value(), 0.06, 1e-12);
	// The translation must replace the old parameter: a slot still carrying the old name would
	// mean that it was kept beside the new one.
	for (int p = 0; p < FieldCond::NUM_FP; ++p)
		EXPECT_NE(f.m_para[p].name, "ConvectiveSourceQ50Value");
	EXPECT_TRUE(f.flagOn(FieldCond::FF_UseSource));
	// AmbientTemperature is held in a list of its own with AC_ indices. The slot for the ordinary
	// Temperature reference must stay empty, although both lead to a climate condition of type
	// Temperature.
	EXPECT_EQ(f.m_additionalCCReferences[FieldCond::AC_AmbientTemperature], "5 C");
	EXPECT_TRUE(f.m_ccReferences[ClimateCond::CT_Temperature].empty());
	EXPECT_EQ(f.m_ccReferences[ClimateCond::CT_WaterSource], "Rain source");
	EXPECT_EQ(f.m_scheduleName, "Summer");
	EXPECT_EQ(f.m_sensorOutputReference, "T sensor");
	EXPECT_EQ(f.m_otherInterfaceReference, "Left");
	// Reading only asks for a whole number here; whether 3 is a known direction is decided later
	// by checkParameters().
	EXPECT_EQ(f.m_intPara[FieldCond::FI_FlowDirection].value, 3);
}


TEST(FieldCond, ReadErrors) {
	// The chain lists the messages from the innermost cause outwards, so READ_ERR, where it
	// applies, comes last.
	struct Case { std::string xml; std::vector<std::string> chain; };
	const std::string OPEN = "<FieldCondition name=\"fc\" type=\"EnergySource\">\n";
	const std::string CLOSE = "</FieldCondition>";
	// The rows with one message fail at the attributes of the element itself or, in the last row,
	// at the text of a parameter value. Repeated elements are refused even though each of them
	// would be valid alone, so no value silently wins over the other.
	const Case cases[] = {
		{"<FieldCondition type=\"EnergySource\"/>", {"Expected 'name' attribute in FieldCondition."}},
		{"<FieldCondition name=\"fc\"/>", {"Expected 'type' attribute in FieldCondition."}},
		{"<FieldCondition name=\"fc\" type=\"Source\"/>",
		 {"Invalid value 'Source' of 'type': allowed are "
			"'EnergySource', 'WaterSource', 'LongWaveRadiation', 'AirChange', 'ConvectiveSource', 'GroundWaterFlow', 'VOCSource', 'RainSource', 'HeatExchanger', 'WaterConvection', 'VolumeAbsorption'."}},
		{OPEN + "<CCReference type=\"Ambient\">1 C</CCReference>" + CLOSE,
		 {"Invalid value 'Ambient' of 'type': allowed are "
			"'Temperature', 'RelativeHumidity', 'VaporPressure', 'GasPressure', 'RainFluxNormal', 'RainFluxHorizontal', 'WindDirection', 'WindVelocity', 'SWRadiationImposed', 'SWRadiationDirect', 'SWRadiationDiffuse', 'LWRadiationFlux', 'CloudCoverage', 'SkyTemperature', 'LWRadiationSkyEmission', 'LWRadiationGroundEmission', 'PressureHead', 'SolutionConcentration', 'WaterFlux', 'HeatFlux', 'VOCDensity', 'WaterSource', 'EnergySource', 'VOCSource', 'FluidFlowRate', 'MassFlowRate', 'FluidChangeRate', 'Percentage', 'HeatTransferCoefficient', 'Power', 'Velocity'.",
		  READ_ERR}},
		{OPEN + "<Reference>x</Reference>" + CLOSE, {"Unknown XML tag with name 'Reference' in FieldCondition element.", READ_ERR}},
		{OPEN + "<HeatingCooling>x1</HeatingCooling>" + CLOSE,
		 {"Invalid value 'x1' of 'HeatingCooling': a whole number is expected.", READ_ERR}},
		// FlowDirection 1.9 would run as left to right, 2e1 as top to bottom, 0x3 as right to left
		{OPEN + "<FlowDirection>1.9</FlowDirection>" + CLOSE,
		 {"Invalid value '1.9' of 'FlowDirection': a whole number is expected.", READ_ERR}},
		{OPEN + "<FlowDirection>2e1</FlowDirection>" + CLOSE,
		 {"Invalid value '2e1' of 'FlowDirection': a whole number is expected.", READ_ERR}},
		{OPEN + "<FlowDirection>0x3</FlowDirection>" + CLOSE,
		 {"Invalid value '0x3' of 'FlowDirection': a whole number is expected.", READ_ERR}},
		{OPEN + "<FlowDirection>1</FlowDirection><FlowDirection>2</FlowDirection>" + CLOSE,
		 {"'FlowDirection' is given twice in FieldCondition 'fc'.", READ_ERR}},
		{OPEN + flag("UseSource", "1") + flag("UseSource", "0") + CLOSE,
		 {"'UseSource' is given twice in FieldCondition 'fc'.", READ_ERR}},
		{OPEN + flag("UseX", "1") + CLOSE,
		 {"Invalid value 'UseX' of 'name': allowed are 'UseFlowRate', 'LongWaveRadiationX', 'LongWaveRadiationY', 'LongWaveRadiationZ', 'UseSource'.", READ_ERR}},
		{OPEN + param("Power", "W", "1") + CLOSE,
		 {"Invalid value 'Power' of 'name': allowed are 'LeftEmissionCoefficient', 'RightEmissionCoefficient', 'TopEmissionCoefficient', 'BottomEmissionCoefficient', 'BackEmissionCoefficient', 'FrontEmissionCoefficient', 'AirPressure', 'MaxWaterContent', 'MinWaterContent', 'GasConvectionGastype', 'GasConvectionProportion', 'GasConvectionInclination', 'ConvectiveSourcekCL', 'ConvectiveSourceHeight', 'ConvectiveSourcePressure', 'LimitT', 'LimitDeltaT', 'RainFraction', 'HeatTransferCoefficient', 'Damping', 'PhysicalHeight', 'Reflection', 'Extinction', 'Extinction2', 'Extinction2Weight'.", READ_ERR}},
		{OPEN + "\n" + param("LimitT", "C", "abc") + CLOSE,
		 {"std: Error in XML file, line 3: Cannot read value in ZEK:Parameter element.Could not convert 'abc' into value."}},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.xml);
		// Comparing the whole chain also catches a context message that is missing or added twice.
		// checkParameters() is not called, so each refusal has to come from reading.
		EXPECT_EQ(thrownChain([&]{ readFC(c.xml); }), c.chain);
	}
}


TEST(FieldCond, Checks) {
	// The flags select what is checked: X asks for the left and right coefficients, Y for top and
	// bottom. Without a flag even a top coefficient of 1.2 passes.
	const std::string LWR_X = flag("LongWaveRadiationX", "1");
	const std::string LWR_Y = flag("LongWaveRadiationY", "1");
	// An empty message means that checkParameters() must accept the parameters.
	struct Case { const char * type; std::string children; std::string message; };
	// Limits are compared after unit conversion, while a message on an upper limit quotes the
	// value as given: 0.1 m3/m2sPa is 0.1 * 3600 = 360 m3/m2hPa and so above 100. Likewise 101 %
	// is 1.01 and exceeds 1. The value nan has to fail the lower bound instead of slipping
	// through. Extinction2 is needed only once its weight is above 0: a weight of 0.3 asks for it,
	// a weight of 0 does not.
	const Case cases[] = {
		// energy source: only checked with a sensor
		{"EnergySource", param("LimitDeltaT", "K", "-1"), ""},
		{"EnergySource", "<SensorOutputReference>s</SensorOutputReference>" + param("LimitDeltaT", "K", "-1"),
		 "Parameter 'LimitDeltaT' out of range (must be > 0 K)."},
		// a unit of another quantity is refused when the file is read
		{"EnergySource", "<SensorOutputReference>s</SensorOutputReference>" + param("LimitT", "W", "1"),
		 "Invalid unit 'W' of parameter 'LimitT': not a unit of its quantity (a unit convertible to 'C' is expected)."},
		{"EnergySource", "<SensorOutputReference>s</SensorOutputReference>" + param("LimitT", "C", "40")
		 + param("LimitDeltaT", "K", "2"), ""},
		// long wave radiation: by direction flag; both dimensionless units are accepted
		{"LongWaveRadiation", LWR_Y + param("TopEmissionCoefficient", "---", "1.2") + param("BottomEmissionCoefficient", "---", "0.9"),
		 "Parameter 'TopEmissionCoefficient' out of range (must be <= 1 ---)."},
		{"LongWaveRadiation", param("TopEmissionCoefficient", "---", "1.2"), ""},
		{"LongWaveRadiation", LWR_X + param("LeftEmissionCoefficient", "-", "0.9") + param("RightEmissionCoefficient", "%", "90"), ""},
		{"LongWaveRadiation", LWR_X + param("LeftEmissionCoefficient", "-", "1.5") + param("RightEmissionCoefficient", "---", "0.9"),
		 "Parameter 'LeftEmissionCoefficient' out of range (must be <= 1 -)."},
		{"LongWaveRadiation", LWR_X + param("LeftEmissionCoefficient", "-", "0.9"), "RightEmissionCoefficient is required"},
		{"ConvectiveSource", param("ConvectiveSourcekCL", "m3/m2hPa", "0.1") + param("ConvectiveSourceHeight", "m", "5")
		 + param("ConvectiveSourcePressure", "Pa", "-1"), "Parameter 'ConvectiveSourcePressure' out of range (must be >= 0 Pa)."},
		// air leakage: values far beyond any building make every run abort or stall (1e308 in any of the three)
		{"ConvectiveSource", param("ConvectiveSourcekCL", "m3/m2hPa", "100") + param("ConvectiveSourceHeight", "m", "1000")
		 + param("ConvectiveSourcePressure", "Pa", "10000"), ""},
		{"ConvectiveSource", param("ConvectiveSourcekCL", "m3/m2hPa", "1e308") + param("ConvectiveSourceHeight", "m", "3")
		 + param("ConvectiveSourcePressure", "Pa", "0"),
		 "Invalid value 1e+308 m3/m2hPa of parameter 'ConvectiveSourcekCL': above 100 m3/m2hPa."},
		{"ConvectiveSource", param("ConvectiveSourcekCL", "m3/m2sPa", "0.1") + param("ConvectiveSourceHeight", "m", "3")
		 + param("ConvectiveSourcePressure", "Pa", "0"),
		 "Invalid value 0.1 m3/m2sPa of parameter 'ConvectiveSourcekCL': above 100 m3/m2hPa."},
		{"ConvectiveSource", param("ConvectiveSourcekCL", "m3/m2hPa", "0.007") + param("ConvectiveSourceHeight", "m", "1e308")
		 + param("ConvectiveSourcePressure", "Pa", "0"),
		 "Invalid value 1e+308 m of parameter 'ConvectiveSourceHeight': above 1000 m."},
		{"ConvectiveSource", param("ConvectiveSourcekCL", "m3/m2hPa", "0.007") + param("ConvectiveSourceHeight", "m", "3")
		 + param("ConvectiveSourcePressure", "Pa", "1e308"),
		 "Invalid value 1e+308 Pa of parameter 'ConvectiveSourcePressure': above 10000 Pa."},
		{"ConvectiveSource", param("ConvectiveSourcekCL", "m3/m2hPa", "0.007") + param("ConvectiveSourceHeight", "m", "3")
		 + param("ConvectiveSourcePressure", "Pa", "nan"),
		 "Parameter 'ConvectiveSourcePressure' out of range (must be >= 0 Pa)."},
		// a switching span wider than any temperature range means the heater never switches on again
		{"EnergySource", "<SensorOutputReference>s</SensorOutputReference>" + param("LimitT", "C", "21")
		 + param("LimitDeltaT", "K", "1e308"), "Invalid value 1e+308 K of parameter 'LimitDeltaT': above 473.15 K."},
		{"EnergySource", "<SensorOutputReference>s</SensorOutputReference>" + param("LimitDeltaT", "K", "473.15"), ""},
		{"RainSource", param("RainFraction", "%", "101"), "Parameter 'RainFraction' out of range (must be <= 1 ---)."},
		{"RainSource", param("RainFraction", "---", "0"), ""},
		{"HeatExchanger", param("HeatTransferCoefficient", "W/m2K", "1"),
		 "Invalid unit 'W/m2K' of parameter 'HeatTransferCoefficient': not a unit of its quantity (a unit convertible "
		 "to 'W/K' is expected)."},
		// an exchanger far beyond any real one makes the run too stiff to solve (1e25 W/K aborts it)
		{"HeatExchanger", param("HeatTransferCoefficient", "W/K", "1e6"), ""},
		{"HeatExchanger", param("HeatTransferCoefficient", "W/K", "1e25"),
		 "Invalid value 1e+25 W/K of parameter 'HeatTransferCoefficient': above 1e+06 W/K."},
		{"HeatExchanger", param("HeatTransferCoefficient", "W/K", "inf"),
		 "Invalid value inf W/K of parameter 'HeatTransferCoefficient': not a finite number."},
		{"HeatExchanger", param("HeatTransferCoefficient", "W/K", "-1"),
		 "Parameter 'HeatTransferCoefficient' out of range (must be >= 0 W/K)."},
		// the thermostat's limit is a temperature like any other
		{"EnergySource", "<SensorOutputReference>s</SensorOutputReference>" + param("LimitT", "C", "1e308"),
		 "Invalid value 1e+308 C of parameter 'LimitT': above 200 C."},
		{"EnergySource", "<SensorOutputReference>s</SensorOutputReference>" + param("LimitT", "C", "-300"),
		 "Invalid value -300 C of parameter 'LimitT': below absolute zero (-273.15 C)."},
		{"EnergySource", param("LimitT", "C", "1e308"), ""},
		{"WaterConvection", param("Damping", "---", "0.5"), "PhysicalHeight is required"},
		{"VolumeAbsorption", param("Reflection", "---", "0.1") + param("Extinction", "1/m", "2"), ""},
		{"VolumeAbsorption", param("Reflection", "---", "0.1") + param("Extinction", "1/m", "2")
		 + param("Extinction2Weight", "---", "0.3"), "Extinction2 is required"},
		{"VolumeAbsorption", param("Reflection", "---", "0.1") + param("Extinction", "1/m", "2")
		 + param("Extinction2Weight", "---", "0") , ""},
		{"VolumeAbsorption", param("Reflection", "---", "0.1") + param("Extinction", "1/m", "2")
		 + param("Extinction2", "1/m", "-3"), "Parameter 'Extinction2' out of range (must be >= 0 1/m)."},
		{"WaterSource", "", ""},
		{"GroundWaterFlow", "", ""},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.type) + " " + c.children);
		// rfind() with position 0 can match only at the start, so this is a test for a prefix.
		// Unit errors are thrown by reading, inside fc(), before there is an object to check.
		// These rows therefore need fc() within thrownChain() and must not reach the plain call
		// below, where the exception would end the test.
		if (c.message.rfind("Invalid unit '", 0) == 0) {
			EXPECT_EQ(thrownChain([&]{ fc(c.type, c.children); }), (std::vector<std::string>{c.message, READ_ERR}));
			continue;
		}
		FieldCond f = fc(c.type, c.children);
		if (c.message.empty()) {
			EXPECT_NO_THROW(f.checkParameters());
			continue;
		}
		auto chain = thrownChain([&]{ f.checkParameters(); });
		// An ASSERT, because both entries are accessed next. When it fails it leaves the whole
		// test, so later rows are not run.
		ASSERT_EQ(chain.size(), 2u);
		EXPECT_EQ(chain[0], c.message);
		// Only the beginning is compared, as the rest is a description that differs from type to
		// type and is not the XML keyword. One full text is checked after the loop.
		EXPECT_EQ(chain[1].rfind("Error in field condition 'fc' with type '", 0), 0u) << chain[1];
	}
	// Without its RainFraction the rain source is refused. Of interest here is the outer message,
	// which names the type by its description and not by 'RainSource'.
	FieldCond rain = fc("RainSource", "");
	EXPECT_EQ(thrownChain([&]{ rain.checkParameters(); })[1],
			  "Error in field condition 'fc' with type 'A fraction of rain flow is set as source ISO 15026 E.4'.");
	// An object that was never read still has the type NUM_FT. The check must not pass it in
	// silence: the keyword lookup for index 11 fails, and that failure is the cause at the start
	// of the chain.
	FieldCond undefined;
	undefined.m_name = "u";
	auto chain = thrownChain([&]{ undefined.checkParameters(); });
	ASSERT_EQ(chain.size(), 2u);
	EXPECT_EQ(chain[0], "Cannot determine keyword for enumeration type 'FieldCond::condition_t' and index '11'.");
}


// a temperature difference given in C is the same number of kelvins: 2 C of switching span is
// 2 K, not 275.15 K; the span is then checked, and refused, as that number
TEST(FieldCond, TemperatureDifferenceInCelsiusIsTheSameInKelvin) {
	// kelvin is the number expected in the parameter after reading, whatever the unit in the XML
	// was.
	struct Case { const char * unit; const char * value; double kelvin; const char * message; };
	// The rows also mark the edges of the allowed span: 473.15 K itself is accepted and 474 K is
	// not, while 0 is refused because the lower bound is strict.
	const Case cases[] = {
		{ "C", "2", 2, "" },
		{ "K", "2", 2, "" },
		{ "C", "473.15", 473.15, "" },
		{ "C", "474", 474, "Invalid value 474 K of parameter 'LimitDeltaT': above 473.15 K." },
		{ "C", "0", 0, "Parameter 'LimitDeltaT' out of range (must be > 0 K)." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.value) + " " + c.unit);
		// LimitT is given in C in every row, so that the same element shows both conversions: 21 C
		// as a temperature becomes 21 + 273.15 = 294.15, while 2 C as a difference stays 2.
		FieldCond f = fc("EnergySource", "<SensorOutputReference>s</SensorOutputReference>" + param("LimitT", "C", "21")
			+ param("LimitDeltaT", c.unit, c.value));
		EXPECT_DOUBLE_EQ(f.m_para[FieldCond::FP_LimitDeltaT].value, c.kelvin);
		EXPECT_DOUBLE_EQ(f.m_para[FieldCond::FP_LimitT].value, 294.15) << "a temperature keeps its offset";
		if (c.message[0] == 0) {
			EXPECT_NO_THROW(f.checkParameters());
		}
		else {
			// at(0) throws if nothing was refused and the chain is empty, which makes the test
			// fail where operator[] would read past the end.
			EXPECT_EQ(thrownChain([&]{ f.checkParameters(); }).at(0), c.message);
		}
	}
}


TEST(FieldCond, LinkingClimateReferences) {
	// The linked objects keep the addresses of these elements, so the vector must not grow or be
	// reordered once assignClimateCond() has run.
	std::vector<ClimateCond> model(2);
	model[0].m_name = "Ambient";
	model[0].m_type = ClimateCond::CT_Temperature;
	model[1].m_name = "Rate";
	model[1].m_type = ClimateCond::CT_FluidChangeRate;

	// Covers both kinds of reference: 'Rate' and 'Ambient' are names to be found in the model,
	// whereas '5 C' is a constant for which a climate condition has to be generated.
	FieldCond f = fc("AirChange", "<CCReference type=\"FluidChangeRate\">Rate</CCReference>"
						"<CCReference type=\"AmbientTemperature\">5 C</CCReference>"
						"<CCReference type=\"Temperature\">Ambient</CCReference>");
	// Must exist before the linking starts, since it is to catch the message written during
	// assignClimateCond().
	MessageRecorder rec;
	f.assignClimateCond(model);
	// One slot for each of the 31 climate types (0 to 30) and one for the additional ambient
	// temperature, which therefore has index 31.
	ASSERT_EQ(f.m_generatedClimateConds.size(), 32u);
	EXPECT_EQ(f.m_climateConds[ClimateCond::CT_FluidChangeRate], &model[1]);
	EXPECT_EQ(f.m_climateConds[ClimateCond::CT_Temperature], &model[0]);
	const ClimateCond * amb = f.m_climateConds[31];
	// The generated condition lives in the field condition itself, not in the model. This is an
	// ASSERT because the pointer is dereferenced right after.
	ASSERT_EQ(amb, &f.m_generatedClimateConds[31]);
	EXPECT_EQ(amb->m_type, ClimateCond::CT_Temperature);
	// The constant is held in kelvin: 5 C + 273.15 = 278.15.
	EXPECT_DOUBLE_EQ(amb->m_currentValue, 278.15);
	// Exactly one message, for the constant; references resolved by name are linked without any.
	ASSERT_EQ(rec.m_entries.size(), 1u);
	EXPECT_EQ(rec.m_entries[0].msg, "Auto-generating CC 'Temperature' for constant value: 5 C, referenced from  FC 'fc'\n");
	EXPECT_EQ(rec.m_entries[0].fid, "[FieldCond::assignClimateCond]");

	// A copy must point to its own generated conditions: a pointer taken over as it is would lead
	// into f and dangle once f is gone. Pointers into the model stay the same, as both objects
	// share it.
	FieldCond copy(f);
	EXPECT_EQ(copy.m_climateConds[31], &copy.m_generatedClimateConds[31]);
	EXPECT_EQ(copy.m_climateConds[ClimateCond::CT_FluidChangeRate], &model[1]);

	const std::string LINK_ERR = "Error linking climate conditions to field conditions!";
	struct Case { std::string children; std::string message; };
	// A name found in the model with another type is told apart from a name that is not found at
	// all. 'warm' is also no constant with a unit, so nothing can be generated for it.
	const Case cases[] = {
		{"<CCReference type=\"AmbientTemperature\">Rate</CCReference>",
		 "Invalid additional climate condition assignment with name 'Rate', should be of type 'Temperature'"},
		{"<CCReference type=\"AmbientTemperature\">warm</CCReference>",
		 "Could not find climate condition with type 'Temperature' and name 'warm'!"},
		{"<CCReference type=\"Temperature\">Rate</CCReference>",
		 "Invalid climate condition assignment with name 'Rate', should be of type 'Temperature'"},
	};
	for (const Case & c : cases) {
		// Reading is expected to succeed for all of these: names and types of the references are
		// compared only when the model is known, so the throw has to come from the linking.
		FieldCond bad = fc("AirChange", c.children);
		EXPECT_EQ(thrownChain([&]{ bad.assignClimateCond(model); }), (std::vector<std::string>{c.message, LINK_ERR}));
	}
}


// an enumerated whole number takes only the values the models know: the models' switches had no
// case for a FlowDirection of 7 or -1; the refusal lists what may be given
TEST(FieldCond, EnumeratedParametersTakeOnlyKnownValues) {
	const std::string DIRECTIONS = "allowed are 0 (right to left), 1 (left to right), 2 (top to bottom), "
		"3 (bottom to top), 4 (front to back), 5 (back to front).";
	struct Case { const char * type; const char * element; const char * value; std::string message; };
	// The rows take both ends of the valid range and the nearest values outside it, 0 and 5
	// against -1 and 6. FlowDirection is tried with both field types that appear here with it, so
	// the rule is not tied to one of them.
	const Case cases[] = {
		{ "GroundWaterFlow", "FlowDirection", "0", "" },
		{ "GroundWaterFlow", "FlowDirection", "5", "" },
		{ "VolumeAbsorption", "FlowDirection", "6", "Invalid value 6 of 'FlowDirection': " + DIRECTIONS },
		{ "GroundWaterFlow", "FlowDirection", "-1", "Invalid value -1 of 'FlowDirection': " + DIRECTIONS },
		{ "EnergySource", "HeatingCooling", "2", "" },
		{ "EnergySource", "HeatingCooling", "3", "Invalid value 3 of 'HeatingCooling': allowed are 0 (heating), "
												  "1 (cooling), 2 (heating and cooling)." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.element) + " " + c.value);
		// Reading takes any whole number, -1 and 6 included, so fc() may stand outside
		// thrownChain(). The refusal is the work of checkParameters().
		const FieldCond f = fc(c.type, std::string("<") + c.element + ">" + c.value + "</" + c.element + ">");
		if (c.message.empty()) {
			EXPECT_NO_THROW(f.checkParameters());
			continue;
		}
		const std::vector<std::string> chain = thrownChain([&]{ f.checkParameters(); });
		ASSERT_EQ(chain.size(), 2u);
		// The outer message with the field condition's type is covered by Checks; here the cause
		// is enough.
		EXPECT_EQ(chain[0], c.message);
	}
}
