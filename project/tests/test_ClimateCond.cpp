/*
 * Exercises a climate condition from its XML element or its tabulated data through preparation and
 * evaluation to the written data file. The main path is readXML or setData, then
 * prepareCalculation, then calcCurrentValue, whose result is read from m_currentValue. setData
 * stores values in base units in m_data; prepareCalculation derives m_preparedData from them, and
 * evaluating a table before that step throws. Refusals are compared through thrownChain, which
 * lists the messages of a nested exception from the cause outwards. Expected messages are spelled
 * out in full or in part, so rewording one in the class means changing it here as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <unistd.h>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/KeywordList.h>

#include <ZEK/Conversion.h>
#include <ZEK/Unit.h>

#include "TestHelpers.h"

using KORVINA::ClimateCond;
using namespace KORVINA_TEST;
using KorvinaTest::MessageRecorder;

namespace {

// 365 days of 86400 s, the length of the cycle for cyclic data. Leap days play no part: 365 *
// 86400 = 31536000.
const double YEAR = 31536000.0;

// Parses the text and reads its root element into a default-constructed condition, so whatever the
// XML leaves out keeps its default. An exception from readXML passes through to the caller, which
// the error tests rely on when they wrap this call in thrownChain.
ClimateCond readCC(const std::string & xml) {
	XmlFixture fx(xml);
	ClimateCond cc;
	cc.readXML(fx.root());
	return cc;
}

/*! A cyclic temperature condition with tabulated data given in C. */
ClimateCond tabulated(const std::vector<double> & t, const std::vector<double> & v) {
	// The Cyclic flag keeps its default, which is on, so the time points must fit into one year
	// and must not hold both 0 and 365 d. Callers that need continuous data switch the flag off
	// afterwards.
	ClimateCond cc;
	cc.m_name = "T";
	cc.m_type = ClimateCond::CT_Temperature;
	cc.m_kind = ClimateCond::CK_TabulatedData;
	// Declared before setData and alive until the return, so that messages raised while the data
	// are set end up in the recorder.
	MessageRecorder quiet;
	// Fixes the start year at 2010 and converts the values on the way in: 10 given in C is stored
	// in m_data as 283.15.
	cc.setData(2010, t, v, "Temperature", ZEK::Unit("C"));
	return cc;
}

// Returns the whole content as one string for exact comparison. A file that cannot be opened gives
// an empty string rather than an error, so a missing file shows up as a mismatch with the expected
// text.
std::string readFile(const std::filesystem::path & p) {
	std::ifstream in(p);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}

} // namespace


// Covers the three outcomes of construction: no type given, a type with a reference to the current
// location, and a type without one.
TEST(ClimateCond, Construction) {
	ClimateCond def;
	// The count enumerators NUM_CT and NUM_CK double as the mark for a type or kind that is not
	// set yet; preparing a condition with kind NUM_CK is refused as a missing kind.
	EXPECT_EQ(def.m_type, ClimateCond::NUM_CT);
	EXPECT_EQ(def.m_kind, ClimateCond::NUM_CK);
	EXPECT_TRUE(def.m_name.empty());
	EXPECT_TRUE(def.flagOn(ClimateCond::CF_UseInterpolation));
	EXPECT_TRUE(def.flagOn(ClimateCond::CF_Cyclic));
	// An empty name marks a flag as not set, which differs from a flag set to false. Interpolation
	// and cyclic use are on by default, while ExtendData starts unset.
	EXPECT_TRUE(def.m_flag[ClimateCond::CF_ExtendData].name.empty());
	EXPECT_EQ(def.m_dataStartYear, -1);

	// Given a type that has location data, the constructor fills in the reference name and the
	// kind CK_WTX, and leaves the flags unset.
	ClimateCond loc(ClimateCond::CT_Temperature);
	EXPECT_EQ(loc.m_name, "[current location]::Temperature");
	EXPECT_EQ(loc.m_kind, ClimateCond::CK_WTX);
	for (int f = 0; f < ClimateCond::NUM_CF; ++f)
		EXPECT_TRUE(loc.m_flag[f].name.empty());

	// Vapour pressure has no location reference, so the name stays empty and the kind stays unset,
	// as after default construction.
	ClimateCond vp(ClimateCond::CT_VaporPressure);
	EXPECT_TRUE(vp.m_name.empty());
	EXPECT_EQ(vp.m_kind, ClimateCond::NUM_CK);

	// Walks through all condition types and counts those with a location reference. Giving another
	// type such a reference changes the count, so this number has to be adjusted with it.
	int located = 0;
	for (int q = 0; q < ClimateCond::NUM_CT; ++q)
		if (!ClimateCond::locationDataName(ClimateCond::condition_t(q)).empty())
			++located;
	EXPECT_EQ(located, 9);
	EXPECT_EQ(ClimateCond::locationDataName(ClimateCond::CT_LWRadiationSkyEmission), "[current location]::LWRadiationSkyEmission");
	EXPECT_EQ(ClimateCond::locationDataName(ClimateCond::CT_SkyTemperature), "");
	EXPECT_EQ(KORVINA::locationClimateReference(ClimateCond::CT_WindDirection), "[current location]::WindDirection");
}


// amplitudes and shifts of a temperature are differences: in C they are the same number of
// kelvins, while the mean value is a temperature and keeps its offset
TEST(ClimateCond, AmplitudesAndShiftsInCelsiusAreDifferences) {
	// Both passes expect the same numbers. Treating an amplitude of 8 C as a temperature would
	// store 281.15 instead of 8, and the pass with C would fail while the one with K still passed.
	for (const char * unit : { "C", "K" }) {
		SCOPED_TRACE(unit);
		const std::string u(unit);
		ClimateCond cc = readCC(
			"<ClimateCondition name=\"T\" type=\"Temperature\" kind=\"DoubleSinus\">"
			"<ZEK:Parameter name=\"MeanValue\" unit=\"C\">10</ZEK:Parameter>"
			"<ZEK:Parameter name=\"Amplitude1\" unit=\"" + u + "\">8</ZEK:Parameter>"
			"<ZEK:Parameter name=\"Amplitude2\" unit=\"" + u + "\">2</ZEK:Parameter>"
			"<ZEK:Parameter name=\"ShiftValue\" unit=\"" + u + "\">-1.5</ZEK:Parameter>"
			"</ClimateCondition>");
		// The mean value is given in C in both passes: 10 + 273.15 = 283.15.
		EXPECT_DOUBLE_EQ(cc.m_para[ClimateCond::CP_MeanValue].value, 283.15);
		EXPECT_DOUBLE_EQ(cc.m_para[ClimateCond::CP_Amplitude1].value, 8);
		EXPECT_DOUBLE_EQ(cc.m_para[ClimateCond::CP_Amplitude2].value, 2);
		EXPECT_DOUBLE_EQ(cc.m_para[ClimateCond::CP_ShiftValue].value, -1.5);
	}
}


// Reads an element that uses each kind of child once, then a second one to show the conversion of
// a percentage.
TEST(ClimateCond, ReadValidElement) {
	ClimateCond cc = readCC(
		"<ClimateCondition name=\"Outdoor T\" type=\"Temperature\" kind=\"TabulatedData\">\n"
		"  <Filename>${Project Directory}\\climate\\t.ccd</Filename>\n"
		"  <ZEK:Parameter name=\"ShiftValue\" unit=\"K\">2</ZEK:Parameter>\n"
		"  <ZEK:Flag name=\"Cyclic\">false</ZEK:Flag>\n"
		"  <ZEK:Flag name=\"ExtendData\">1</ZEK:Flag>\n"
		"  <Species>Toluene</Species>\n"
		"</ClimateCondition>");
	EXPECT_EQ(cc.m_name, "Outdoor T");
	EXPECT_EQ(cc.m_type, ClimateCond::CT_Temperature);
	EXPECT_EQ(cc.m_kind, ClimateCond::CK_TabulatedData);
	// Backslashes of the file name come out as forward slashes, and the placeholder is kept as
	// text instead of being replaced while reading.
	EXPECT_EQ(cc.m_filename.str(), "${Project Directory}/climate/t.ccd");
	EXPECT_DOUBLE_EQ(cc.m_para[ClimateCond::CP_ShiftValue].value, 2);
	// Three ways to end up with a flag value: Cyclic is switched off against its default,
	// ExtendData accepts 1 for true, and UseInterpolation is not mentioned and so keeps its
	// default.
	EXPECT_FALSE(cc.flagOn(ClimateCond::CF_Cyclic));
	EXPECT_TRUE(cc.flagOn(ClimateCond::CF_ExtendData));
	EXPECT_TRUE(cc.flagOn(ClimateCond::CF_UseInterpolation));
	EXPECT_EQ(cc.m_species, "Toluene");

	cc = readCC("<ClimateCondition name=\"c\" type=\"RelativeHumidity\" kind=\"Constant\">"
				"<ZEK:Parameter name=\"ConstantValue\" unit=\"%\">80</ZEK:Parameter></ClimateCondition>");
	// The base unit of a relative humidity is the fraction, so 80 % is stored as 0.8.
	EXPECT_DOUBLE_EQ(cc.m_para[ClimateCond::CP_ConstantValue].value, 0.8);
}


// Each malformed element is checked against the full list of messages, the innermost cause first
// and the context added by readXML after it.
TEST(ClimateCond, ReadErrors) {
	const std::string OPEN = "<ClimateCondition name=\"c\" type=\"Temperature\" kind=\"Constant\">\n";
	const std::string CLOSE = "</ClimateCondition>";
	// An empty chain does not mean that no error is expected: it marks the one case whose first
	// message is left open and whose second is compared in the loop. Errors in the attributes of
	// the element itself have a single entry, since no child was being read.
	struct Case { std::string xml; std::vector<std::string> chain; };
	const Case cases[] = {
		{"<ClimateCondition type=\"Temperature\" kind=\"Constant\"/>", {"Expected 'name' attribute in ClimateCondition."}},
		{"<ClimateCondition name=\"c\" kind=\"Constant\"/>", {"Expected 'type' attribute in ClimateCondition."}},
		{"<ClimateCondition name=\"c\" type=\"Temperature\"/>", {"Expected 'kind' attribute in ClimateCondition."}},
		{"<ClimateCondition name=\"c\" type=\"Temp\" kind=\"Constant\"/>",
		 {"Invalid value 'Temp' of 'type': allowed are "
			"'Temperature', 'RelativeHumidity', 'VaporPressure', 'GasPressure', 'RainFluxNormal', 'RainFluxHorizontal', 'WindDirection', 'WindVelocity', 'SWRadiationImposed', 'SWRadiationDirect', 'SWRadiationDiffuse', 'LWRadiationFlux', 'CloudCoverage', 'SkyTemperature', 'LWRadiationSkyEmission', 'LWRadiationGroundEmission', 'PressureHead', 'SolutionConcentration', 'WaterFlux', 'HeatFlux', 'VOCDensity', 'WaterSource', 'EnergySource', 'VOCSource', 'FluidFlowRate', 'MassFlowRate', 'FluidChangeRate', 'Percentage', 'HeatTransferCoefficient', 'Power', 'Velocity'."}},
		{"<ClimateCondition name=\"c\" type=\"Temperature\" kind=\"Linear\"/>",
		 {"Invalid value 'Linear' of 'kind': allowed are "
			"'Constant', 'Sinus', 'DoubleSinus', 'TabulatedData', 'External', 'WTX'."}},
		{OPEN + "<Unit>C</Unit>" + CLOSE,
		 {"Unknown XML tag with name 'Unit' in ClimateCondition element.",
		  "Error reading element 'Unit' in ClimateCondition element."}},
		{OPEN + "<ZEK:Parameter name=\"Constant\" unit=\"C\">1</ZEK:Parameter>" + CLOSE,
		 {"Invalid value 'Constant' of 'name': allowed are 'ConstantValue', 'MeanValue', 'Amplitude1', 'OscPeriod1', 'PhaseShift1', 'Amplitude2', 'OscPeriod2', 'PhaseShift2', 'ShiftValue', 'MaxClippingValue', 'MinClippingValue'.",
		  "Error reading element 'ZEK:Parameter' in ClimateCondition element."}},
		{OPEN + "<ZEK:Flag name=\"Cyclic\">maybe</ZEK:Flag>" + CLOSE, {}}, // checked below: two entries
		{OPEN + "<ZEK:Parameter name=\"ConstantValue\">1</ZEK:Parameter>" + CLOSE,
		 {"Error in XML file, line 2: Missing 'unit' attribute in ZEK:Parameter element.\n"
		  "Error reading element 'ZEK:Parameter in ClimateCondition element."}},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.xml);
		auto chain = thrownChain([&]{ readCC(c.xml); });
		// For the unreadable flag value just the number of entries and the outer message are
		// fixed; the wording of the inner one is free to change. The size is asserted because
		// chain[1] is read next.
		if (c.chain.empty()) {
			ASSERT_EQ(chain.size(), 2u);
			EXPECT_EQ(chain[1], "Error reading element 'ZEK:Flag' in ClimateCondition element.");
			continue;
		}
		EXPECT_EQ(chain, c.chain);
	}
	// The last location belongs to the outermost exception, the one that names the element being
	// read.
	EXPECT_EQ(thrownLocations([&]{ readCC(OPEN + "<X/>" + CLOSE); }).back(), "[ClimateCond::readXML]");
}


// A condition name may become a file name, so path separators, two dots in a row and control
// characters are refused. Colons, blanks and parentheses pass.
TEST(ClimateCond, NamesUsedAsFileNamesAreChecked) {
	for (const char * name : {"a/b", "..", "x\\y", "a..b", "tab\there"}) {
		SCOPED_TRACE(name);
		std::string xml = std::string("<ClimateCondition name=\"") + name + "\" type=\"Temperature\" kind=\"Constant\"/>";
		auto chain = thrownChain([&]{ readCC(xml); });
		// One entry: the name is refused directly, without the context message that errors in
		// child elements get.
		ASSERT_EQ(chain.size(), 1u);
		// rfind with position 0 tests for a prefix, as it can match at the very start or not at
		// all. The rest of the message is left open.
		EXPECT_EQ(chain[0].rfind("Invalid name '", 0), 0u) << chain[0];
	}
	EXPECT_NO_THROW(readCC("<ClimateCondition name=\"Indoor: T (20 C)\" type=\"Temperature\" kind=\"Constant\"/>"));
}


// In cyclic use 0 and 365 d are the same moment. setData therefore moves a point at the year's end
// to the front, and refuses data that hold both.
TEST(ClimateCond, SetDataCyclicYearEnd) {
	// the point at 365 d becomes the point at 0
	ClimateCond cc = tabulated({3600, 7200, YEAR}, {1, 2, 3});
	// The number of points stays at three: the last one is moved, not copied.
	ASSERT_EQ(cc.m_data.x().size(), 3u);
	EXPECT_EQ(cc.m_data.x()[0], 0);
	EXPECT_EQ(cc.m_data.x()[1], 3600);
	EXPECT_EQ(cc.m_data.x()[2], 7200);
	// The value 3 C travels with its time point from the last place to the first, giving 276.15,
	// and the former first value, 1 C, follows as 274.15.
	EXPECT_DOUBLE_EQ(cc.m_data.y()[0], 276.15); // converted into K
	EXPECT_DOUBLE_EQ(cc.m_data.y()[1], 274.15);
	EXPECT_EQ(cc.m_dataStartYear, 2010);

	auto chain = thrownChain([]{ tabulated({0, 3600, YEAR}, {1, 2, 3}); });
	EXPECT_EQ(chain, std::vector<std::string>{"Climate data file contains time point 0 and 365 d at the same time "
											  "which is not allowed in cyclic climate data usage."});
	// One second past the year is already too late. The message shows 3.1536e+07 because 31536001
	// is printed with six significant digits, so the excess is not visible in it.
	chain = thrownChain([]{ tabulated({0, YEAR + 1}, {1, 2}); });
	EXPECT_EQ(chain, std::vector<std::string>{"Last time point (=3.1536e+07 s) in climate data file is larger than 365 days "
											  "(= 1 year), which is the maximum allowed time point for cyclic climate data usage."});
	// A single point is not enough to interpolate between.
	chain = thrownChain([]{ tabulated({0}, {1}); });
	EXPECT_EQ(chain, std::vector<std::string>{"Missing data in climate data file."});
	// Time points must increase. The failure arises in the spline, hence two entries: its own
	// message, which is left open, and the context compared below.
	chain = thrownChain([]{ tabulated({0, 10, 5}, {1, 2, 3}); });
	ASSERT_EQ(chain.size(), 2u);
	EXPECT_EQ(chain[1], "Error creating linear spline for climate data interpolation.");
}


// A quantity that differs from the condition's type is a warning and no refusal: the data are
// still taken over and converted by the unit given, so 60 % becomes 0.6.
TEST(ClimateCond, SetDataWarnsOnQuantityMismatch) {
	ClimateCond cc;
	cc.m_name = "T";
	cc.m_type = ClimateCond::CT_Temperature;
	// Must exist before setData is called, since the messages are read from it afterwards.
	MessageRecorder rec;
	cc.setData(2010, {0, 3600}, {50, 60}, "RelativeHumidity", ZEK::Unit("%"));
	ASSERT_EQ(rec.m_entries.size(), 1u);
	EXPECT_EQ(rec.m_entries[0].type, ZEK::MessageType::Warning);
	EXPECT_EQ(rec.m_entries[0].msg, "Quantity of climate data file 'RelativeHumidity' does not match requested quantity "
									"'Temperature' of climate condition definition.");
	EXPECT_EQ(rec.m_entries[0].fid, "[ClimateCond::setData]");
	EXPECT_DOUBLE_EQ(cc.m_data.y()[1], 0.6);
}


namespace {

/*! A condition of the given kind with parameters (values in base units, names from the keyword list). */
ClimateCond withParas(ClimateCond::kind_t kind, const std::vector<std::pair<ClimateCond::para_t, double> > & paras) {
	ClimateCond c;
	c.m_name = "cc";
	c.m_type = ClimateCond::CT_Temperature;
	c.m_kind = kind;
	// Parameter names come from the keyword list by enumerator, so the names quoted in expected
	// messages match what the class looks up. Parameters left out of the list stay unset, which
	// the tests for missing parameters use.
	for (auto & p : paras)
		c.m_para[p.first].set(KORVINA::KeywordList::Keyword("ClimateCond::para_t", p.first), p.second);
	return c;
}

} // namespace


// The range check looks at the extremes a condition can reach, not at its mean: a sine is judged
// by mean value plus and minus amplitude, after clipping.
TEST(ClimateCond, EveryKindKeepsToThePhysicalRange) {
	using C = ClimateCond;
	// withParas fixes the type to temperature; this wrapper replaces it, so the same parameters
	// can be tried with other quantities.
	auto kinded = [](C::condition_t type, C::kind_t kind, const std::vector<std::pair<C::para_t, double> > & paras) {
		C c = withParas(kind, paras);
		c.m_type = type;
		return c;
	};
	// The wave spans 273.15 - 400 = -126.85 K to 673.15 K, that is -400 C to 400 C. Both ends
	// break the temperature range, and the lower one is reported first.
	const std::vector<std::pair<C::para_t, double> > sine = { {C::CP_MeanValue, 273.15}, {C::CP_Amplitude1, 400},
															   {C::CP_OscPeriod1, 86400}, {C::CP_PhaseShift1, 0} };
	struct Case { C cc; const char * message; };
	// Messages are searched as substrings, so some cases give just the end of the text. For the
	// double sine the amplitudes add up: 273.15 - (200 + 200) is again -400 C, although neither
	// wave alone goes below -200 C. The humidity case peaks at 0.8 + 0.3 = 1.1, that is 110 %.
	const Case cases[] = {
		// a sine of 0 C +- 400 K reaches -400 C
		{ kinded(C::CT_Temperature, C::CK_Sinus, sine),
		  "Climate condition 'cc' reaches the value -400 C: below absolute zero (-273.15 C)." },
		{ kinded(C::CT_Temperature, C::CK_DoubleSinus, { {C::CP_MeanValue, 273.15}, {C::CP_Amplitude1, 200},
				 {C::CP_OscPeriod1, 86400}, {C::CP_PhaseShift1, 0}, {C::CP_Amplitude2, 200}, {C::CP_OscPeriod2, 3600},
				 {C::CP_PhaseShift2, 0} }),
		  "Climate condition 'cc' reaches the value -400 C: below absolute zero (-273.15 C)." },
		// clipped at the bottom only, the top still reaches 400 C
		{ kinded(C::CT_Temperature, C::CK_Sinus, { {C::CP_MeanValue, 273.15}, {C::CP_Amplitude1, 400},
				 {C::CP_OscPeriod1, 86400}, {C::CP_PhaseShift1, 0}, {C::CP_MinClippingValue, 200} }),
		  "Climate condition 'cc' reaches the value 400 C: above 200 C." },
		{ kinded(C::CT_RelativeHumidity, C::CK_Sinus, { {C::CP_MeanValue, 0.8}, {C::CP_Amplitude1, 0.3},
				 {C::CP_OscPeriod1, 86400}, {C::CP_PhaseShift1, 0} }), "outside 0 to 100 %." },
		{ kinded(C::CT_SWRadiationImposed, C::CK_Constant, { {C::CP_ConstantValue, -1000} }),
		  "negative, which this quantity cannot be." },
		{ kinded(C::CT_HeatTransferCoefficient, C::CK_Constant, { {C::CP_ConstantValue, -500} }),
		  "negative, which this quantity cannot be." },
		{ kinded(C::CT_MassFlowRate, C::CK_External, { {C::CP_ConstantValue, -0.01} }),
		  "negative, which this quantity cannot be." },
		{ kinded(C::CT_HeatFlux, C::CK_Constant, { {C::CP_ConstantValue, std::nan("")} }), "not a finite number." },
	};
	for (const Case & c : cases) {
		// Preparation changes the condition, and the table entry is const, so it works on a copy.
		C cc = c.cc;
		auto chain = thrownChain([&]{ cc.prepareCalculation(); });
		ASSERT_EQ(chain.size(), 1u) << c.message;
		EXPECT_NE(chain[0].find(c.message), std::string::npos) << chain[0];
	}
	// a sine clipped into the range, a negative heat flux and the limits are values
	C clipped = kinded(C::CT_Temperature, C::CK_Sinus, sine);
	// With both limits set the sine stays within 200 K and 320 K, inside the accepted range,
	// although its unclipped extremes are the refused ones from above.
	clipped.m_para[C::CP_MinClippingValue].set("MinClippingValue", 200);
	clipped.m_para[C::CP_MaxClippingValue].set("MaxClippingValue", 320);
	EXPECT_NO_THROW(clipped.prepareCalculation());
	C flux = kinded(C::CT_HeatFlux, C::CK_Constant, { {C::CP_ConstantValue, -500} });
	EXPECT_NO_THROW(flux.prepareCalculation());
	// Zero is the edge of the range for a quantity that cannot be negative, and it is accepted.
	C zero = kinded(C::CT_SWRadiationImposed, C::CK_Constant, { {C::CP_ConstantValue, 0} });
	EXPECT_NO_THROW(zero.prepareCalculation());
}


// Which parameters must be set depends on the kind, and the order of the checks decides which
// message appears when several things are wrong.
TEST(ClimateCond, PrepareChecksParametersByKind) {
	using C = ClimateCond;
	// Builds the common text for a parameter that was not set; the condition name cc comes from
	// withParas.
	const auto missing = [](const char * name) {
		return std::string("Missing parameter '") + name + "' in climate condition 'cc'!";
	};
	struct Case { ClimateCond cc; std::string message; };
	// The double sine with amplitude 0 and second period 0 pins down the order further: it must
	// report OscPeriod2, so both periods are checked before either amplitude. Moving a check in
	// prepareCalculation changes which message wins here.
	const Case cases[] = {
		{withParas(C::CK_Constant, {}), missing("ConstantValue")},
		{withParas(C::CK_External, {}), missing("ConstantValue")},
		{withParas(C::CK_Sinus, {{C::CP_MeanValue, 1}, {C::CP_Amplitude1, 1}, {C::CP_OscPeriod1, 1}}), missing("PhaseShift1")},
		// the period is checked before the amplitude
		{withParas(C::CK_Sinus, {{C::CP_MeanValue, 1}, {C::CP_Amplitude1, 0}, {C::CP_OscPeriod1, 0}, {C::CP_PhaseShift1, 0}}),
		 "Parameter 'OscPeriod1' (0 s) in climate condition 'cc' must be a finite period of at least 1 s!"},
		// a period below a second ends the run at its start (5e-324 s) or cannot be followed (1e-300 s)
		{withParas(C::CK_Sinus, {{C::CP_MeanValue, 1}, {C::CP_Amplitude1, 1}, {C::CP_OscPeriod1, 1e-300}, {C::CP_PhaseShift1, 0}}),
		 "Parameter 'OscPeriod1' (1e-300 s) in climate condition 'cc' must be a finite period of at least 1 s!"},
		{withParas(C::CK_Sinus, {{C::CP_MeanValue, 1}, {C::CP_Amplitude1, 1}, {C::CP_OscPeriod1, 0.5}, {C::CP_PhaseShift1, 0}}),
		 "Parameter 'OscPeriod1' (0.5 s) in climate condition 'cc' must be a finite period of at least 1 s!"},
		{withParas(C::CK_Sinus, {{C::CP_MeanValue, 1}, {C::CP_Amplitude1, 1}, {C::CP_OscPeriod1, HUGE_VAL}, {C::CP_PhaseShift1, 0}}),
		 "Parameter 'OscPeriod1' (inf s) in climate condition 'cc' must be a finite period of at least 1 s!"},
		{withParas(C::CK_Sinus, {{C::CP_MeanValue, 1}, {C::CP_Amplitude1, -1}, {C::CP_OscPeriod1, 1}, {C::CP_PhaseShift1, 0}}),
		 "Parameter 'Amplitude1' in climate condition 'cc' must not be negative or zero!"},
		{withParas(C::CK_DoubleSinus, {{C::CP_MeanValue, 1}, {C::CP_Amplitude1, 1}, {C::CP_OscPeriod1, 1}, {C::CP_PhaseShift1, 0},
									   {C::CP_Amplitude2, 1}, {C::CP_OscPeriod2, 1}}), missing("PhaseShift2")},
		{withParas(C::CK_DoubleSinus, {{C::CP_MeanValue, 1}, {C::CP_Amplitude1, 0}, {C::CP_OscPeriod1, 1}, {C::CP_PhaseShift1, 0},
									   {C::CP_Amplitude2, 1}, {C::CP_OscPeriod2, 0}, {C::CP_PhaseShift2, 0}}),
		 "Parameter 'OscPeriod2' (0 s) in climate condition 'cc' must be a finite period of at least 1 s!"},
		{withParas(C::CK_DoubleSinus, {{C::CP_MeanValue, 1}, {C::CP_Amplitude1, 1}, {C::CP_OscPeriod1, 1}, {C::CP_PhaseShift1, 0},
									   {C::CP_Amplitude2, 0}, {C::CP_OscPeriod2, 1}, {C::CP_PhaseShift2, 0}}),
		 "Parameter 'Amplitude2' in climate condition 'cc' must not be negative or zero!"},
		{withParas(C::CK_TabulatedData, {}), "Climate data not loaded. Call setData() before prepareCalculation()!"},
		{withParas(C::NUM_CK, {}), "Missing kind type in climate condition 'cc'!"},
	};
	for (const Case & c : cases) {
		ClimateCond cc = c.cc;
		auto chain = thrownChain([&]{ cc.prepareCalculation(); });
		EXPECT_EQ(chain, std::vector<std::string>{c.message});
		// Prepares the same object a second time: a refused condition must be refused again, not
		// accepted because the first attempt left something behind. The first location is where
		// the innermost exception was thrown.
		EXPECT_EQ(thrownLocations([&]{ cc.prepareCalculation(); })[0], "[ClimateCond::prepareCalculation]");
	}

	// constants a construction cannot meet are refused with the quantity's range; the bounds themselves are taken
	struct RangeCase { C::condition_t type; double value; const char * unit; const char * problem; };
	// A null problem means the value must be accepted. The pairs show that the limits belong to
	// the range: -273.15 C, 0 % and 100 % pass, while -300 C, -10 % and 101 % do not.
	const RangeCase ranges[] = {
		{ C::CT_Temperature, -300, "C", "below absolute zero (-273.15 C)." },
		{ C::CT_Temperature, -273.15, "C", nullptr },
		{ C::CT_SkyTemperature, -1, "K", "below absolute zero (-273.15 C)." },
		{ C::CT_RelativeHumidity, 150, "%", "outside 0 to 100 %." },
		{ C::CT_RelativeHumidity, -10, "%", "outside 0 to 100 %." },
		{ C::CT_RelativeHumidity, 100, "%", nullptr },
		{ C::CT_RelativeHumidity, 0, "%", nullptr },
		{ C::CT_CloudCoverage, 101, "%", "outside 0 to 100 %." },
		{ C::CT_WindVelocity, -1, "m/s", "negative, which this quantity cannot be." },
		{ C::CT_GasPressure, -5, "Pa", "negative, which this quantity cannot be." },
		{ C::CT_HeatFlux, -300, "W/m2", nullptr },
	};
	for (const RangeCase & r : ranges) {
		// External conditions are checked through the same ConstantValue, with the same message.
		for (C::kind_t kind : { C::CK_Constant, C::CK_External }) {
			ClimateCond cc = withParas(kind, {});
			cc.m_type = r.type;
			// Set with its unit, since withParas takes base units and the message must quote the
			// value as entered: -300 C, not the stored -26.85 K.
			cc.m_para[C::CP_ConstantValue].set("ConstantValue", r.value, ZEK::Unit(r.unit));
			SCOPED_TRACE(std::to_string(r.type) + " " + std::to_string(r.value) + " " + r.unit);
			if (r.problem == nullptr) {
				EXPECT_NO_THROW(cc.prepareCalculation());
				continue;
			}
			const std::string text = ZEK::roundTripText(r.value);
			EXPECT_EQ(thrownChain([&]{ cc.prepareCalculation(); }),
					  std::vector<std::string>{"Invalid constant value " + text + " " + r.unit
											   + " of climate condition 'cc': " + r.problem});
		}
	}

	ClimateCond k = withParas(C::CK_Constant, {{C::CP_ConstantValue, 293.15}});
	// For a constant, preparation already sets m_currentValue; no call of calcCurrentValue is
	// needed to read it.
	k.prepareCalculation();
	EXPECT_DOUBLE_EQ(k.m_currentValue, 293.15);
	ClimateCond wtx = withParas(C::CK_WTX, {});
	// The kind CK_WTX needs no parameters and no table to be prepared.
	EXPECT_NO_THROW(wtx.prepareCalculation());

	// non-cyclic data need a start year
	ClimateCond t = tabulated({0, 3600}, {1, 2});
	t.m_flag[C::CF_Cyclic].set("Cyclic", false);
	// setData has stored 2010, so the start year has to be reset by hand to reach this check. The
	// Cyclic flag must be off as well, since the year is needed for continuous data.
	t.m_dataStartYear = -1;
	EXPECT_EQ(thrownChain([&]{ t.prepareCalculation(); }),
			  std::vector<std::string>{"Missing start year for continuous (non-cyclic) calculation mode. "
									   "Call setData() with valid start year before prepareCalculation()!"});
}


// Shift comes first, clipping second, and both go into m_preparedData while m_data stays as set.
TEST(ClimateCond, ShiftAndClipAreAppliedOnceHoweverOftenPrepared) {
	ClimateCond cc = tabulated({0, 3600, 7200}, {10, 20, 30});
	cc.m_para[ClimateCond::CP_ShiftValue] = ZEK::Parameter("ShiftValue", 5, "K");
	cc.m_para[ClimateCond::CP_MaxClippingValue] = ZEK::Parameter("MaxClippingValue", 30, "C");
	cc.m_para[ClimateCond::CP_MinClippingValue] = ZEK::Parameter("MinClippingValue", 16, "C");
	// The second round shows that the shift does not pile up: if it were applied to its own
	// result, the middle point would be at 30 C instead of 25 C.
	for (int round = 0; round < 2; ++round) {
		cc.prepareCalculation();
		ASSERT_EQ(cc.m_preparedData.y().size(), 3u);
		EXPECT_DOUBLE_EQ(cc.m_preparedData.y()[0], 289.15);	// 15 C raised to the minimum 16 C
		EXPECT_DOUBLE_EQ(cc.m_preparedData.y()[1], 298.15);	// 25 C
		EXPECT_DOUBLE_EQ(cc.m_preparedData.y()[2], 303.15);	// 35 C clipped to 30 C
		EXPECT_DOUBLE_EQ(cc.m_data.y()[0], 283.15);			// raw data untouched
	}
	cc.calcCurrentValue(2010, 1800);
	// Clipping acts on the table points, and interpolation runs between the clipped points.
	// Halfway between 16 C and 25 C is 20.5 C; interpolating first, from 15 C to 25 C, would give
	// 20 C.
	EXPECT_DOUBLE_EQ(cc.m_currentValue, (289.15 + 298.15) / 2);
}


// Times beyond the first year are folded back into it. A whole multiple of a year lands on the end
// of the cycle, not on its start.
TEST(ClimateCond, CyclicTimeFolding) {
	// value equals the time in s: evaluation shows the folded time
	ClimateCond cc = tabulated({0, 3600}, {0, 0});
	// Written past setData on purpose, as that would move the point at the year's end to 0. On
	// this straight line the interpolated value equals the time looked up.
	cc.m_data.setValues({1, YEAR}, {1, YEAR});
	// a quantity of either sign and any size: the prepared values are no temperatures
	cc.m_type = ClimateCond::CT_HeatFlux;
	cc.prepareCalculation();
	struct Case { double t; double x; };
	// For example 2 * YEAR + 1 becomes 1, but 2 * YEAR becomes YEAR. The time 5000 s lies inside
	// the cycle and passes unchanged.
	const Case cases[] = { {YEAR, YEAR}, {YEAR + 1, 1}, {2 * YEAR + 1, 1}, {2 * YEAR, YEAR}, {5000, 5000} };
	for (const Case & c : cases) {
		// The year passed here differs from the start year 2010 of the data and must have no
		// effect in cyclic use.
		cc.calcCurrentValue(2020, c.t);
		EXPECT_DOUBLE_EQ(cc.m_currentValue, c.x) << c.t;
	}
}


// In continuous use the time is offset by the years between the start of the data and that of the
// simulation, and is checked against the range of the table.
TEST(ClimateCond, NonCyclicRangeExtensionAndStepValues) {
	ClimateCond cc = tabulated({0, 3600, 7200}, {10, 20, 30});
	cc.m_flag[ClimateCond::CF_Cyclic].set("Cyclic", false);
	cc.prepareCalculation();
	// the data start one year before the simulation: t = 0 is x = 1 year
	cc.m_dataStartYear = 2009;
	// Data and start year changed after the first preparation, so prepareCalculation has to run
	// again before the new table is evaluated.
	cc.m_data.setValues({YEAR, YEAR + 3600, YEAR + 7200}, {283.15, 293.15, 303.15});
	cc.prepareCalculation();
	// x = 31536000 + 1800 s lies halfway between the first two points, so the result is (283.15 +
	// 293.15) / 2 = 288.15.
	cc.calcCurrentValue(2010, 1800);
	EXPECT_DOUBLE_EQ(cc.m_currentValue, 288.15);
	// The last time point still belongs to the range; one second later is refused below.
	cc.calcCurrentValue(2010, 7200);
	EXPECT_DOUBLE_EQ(cc.m_currentValue, 303.15);

	// The message gives the time after the offset: 31536000 + 7201 = 31543201 s, next to the
	// limits of the table.
	auto chain = thrownChain([&]{ cc.calcCurrentValue(2010, 7201); });
	EXPECT_EQ(chain, std::vector<std::string>{"Time point 31543201.000000 s out of range 31536000.000000..31543200.000000 s "
											  "of climatic data for climate condition 'T'."});

	// Takes effect without a new preparation, as the flag is consulted during evaluation. Past the
	// end the last value is then held.
	cc.m_flag[ClimateCond::CF_ExtendData].set("ExtendData", true);
	cc.calcCurrentValue(2010, 7201);
	EXPECT_DOUBLE_EQ(cc.m_currentValue, 303.15);

	cc.m_flag[ClimateCond::CF_UseInterpolation].set("UseInterpolation", false);
	// Without interpolation a value holds until the next time point is reached: one second before
	// the second point it is still the first value, 283.15.
	cc.calcCurrentValue(2010, 3599);
	EXPECT_DOUBLE_EQ(cc.m_currentValue, 283.15);

	// evaluation before preparation is refused instead of reading empty data
	ClimateCond fresh = tabulated({0, 3600}, {1, 2});
	EXPECT_THROW(fresh.calcCurrentValue(2010, 0), ZEK::Exception);
}


// Evaluates a daily wave around 20 C that is cut at 25 C but not at the bottom.
TEST(ClimateCond, SinusWithClipping) {
	ClimateCond cc;
	cc.m_name = "sin";
	cc.m_type = ClimateCond::CT_Temperature;
	cc.m_kind = ClimateCond::CK_Sinus;
	cc.m_para[ClimateCond::CP_MeanValue] = ZEK::Parameter("MeanValue", 20, "C");
	cc.m_para[ClimateCond::CP_Amplitude1] = ZEK::Parameter("Amplitude1", 10, "K");
	cc.m_para[ClimateCond::CP_OscPeriod1] = ZEK::Parameter("OscPeriod1", 1, "d");
	cc.m_para[ClimateCond::CP_PhaseShift1] = ZEK::Parameter("PhaseShift1", 0, "h");
	cc.m_para[ClimateCond::CP_MaxClippingValue] = ZEK::Parameter("MaxClippingValue", 25, "C");
	cc.prepareCalculation();
	// Derived in preparation from the period in seconds: 1 d is 86400 s, and the angular frequency
	// is 2 pi divided by that.
	EXPECT_DOUBLE_EQ(cc.m_angularFrequency1, 2 * 3.14159265358979323846 / 86400);
	double maxSeen = 0;
	// The steps of 600 s hit the crest at 21600 s exactly. Unclipped it would reach 30 C, so the
	// largest value seen must be the limit of 25 C, or 298.15 K.
	for (double t = 0; t <= 86400; t += 600) {
		cc.calcCurrentValue(2010, t);
		maxSeen = std::max(maxSeen, cc.m_currentValue);
	}
	EXPECT_DOUBLE_EQ(maxSeen, 298.15);
	// At three quarters of the period, 64800 s, the sine is -1: 20 C - 10 K = 10 C, or 283.15 K.
	// The tolerance allows for rounding in the sine.
	cc.calcCurrentValue(2010, 3 * 86400 / 4.0); // minimum of the wave
	EXPECT_NEAR(cc.m_currentValue, 283.15, 1e-9);
}


// Covers the text layout, the unit chosen by the last argument, fractions of a second, and what
// happens when writing fails.
TEST(ClimateCond, WriteCCDFile) {
	namespace fs = std::filesystem;
	// The process id keeps test runs going on at the same time out of each other's directory.
	const fs::path dir = fs::temp_directory_path() / ("korvina_ccd_" + std::to_string(::getpid()));
	fs::create_directories(dir);
	// 90061 s = 86400 + 3600 + 60 + 1, so it must be written as day 1, 1:01:01.
	ClimateCond cc = tabulated({0, 3600, 90061}, {20, 21.5, -3});
	const fs::path file = dir / "T.ccd";
	// The comment text is split into lines, trimmed, and stripped of its empty line; a blank line
	// then separates it from the data. The last argument true gives the values in C here, false in
	// K.
	cc.writeCCDFile(ZEK::Path(file.string()), "  first line \n\nsecond", true);
	EXPECT_EQ(readFile(file),
			  "# first line\n# second\n\n"
			  "Temperature C\n"
			  "0  0:00:00 20\n"
			  "0  1:00:00 21.5\n"
			  "1  1:01:01 -3\n");
	// Writing to the same path replaces the earlier content, and an empty comment leaves out the
	// blank line too.
	cc.writeCCDFile(ZEK::Path(file.string()), "", false);
	EXPECT_EQ(readFile(file),
			  "Temperature K\n"
			  "0  0:00:00 293.15\n"
			  "0  1:00:00 294.65\n"
			  "1  1:01:01 270.15\n");

	// a file that cannot be written is an error, not a silent no-op
	auto chain = thrownChain([&]{ cc.writeCCDFile(ZEK::Path((dir / "missing" / "T.ccd").string()), "", true); });
	// named with the system's reason
	ASSERT_EQ(chain.size(), 2u);
	// The inner message carries the system's reason, the outer one says what was being opened.
	// Both are matched in part, because the path varies from run to run.
	EXPECT_NE(chain[0].find("No such file or directory"), std::string::npos) << chain[0];
	EXPECT_EQ(chain[1].rfind("Cannot open climate data file '", 0), 0u);

	// times with a fraction of a second keep it, the rain unit is written as the quantity names it
	ClimateCond rain = tabulated({0, 43200.5, 86400.25, 90061.125}, {0, 1e-4, 2e-4, 0});
	// Changed after the values were converted as temperatures, so the checks below look at the
	// header and the times and leave the values alone.
	rain.m_type = ClimateCond::CT_RainFluxNormal;
	rain.m_para[ClimateCond::CP_ConstantValue].IO_unit = ZEK::Unit("l/m2s");
	rain.writeCCDFile(ZEK::Path(file.string()), "", true);
	const std::string written = readFile(file);
	EXPECT_NE(written.find("RainFluxNormal l/m2s\n"), std::string::npos) << written;
	// The blank after the fraction is part of the search, so extra digits would be noticed.
	// 43200.5 s is 12:00:00.5, and 86400.25 s starts day 1 with a quarter of a second.
	EXPECT_NE(written.find("0 12:00:00.5 "), std::string::npos) << written;
	EXPECT_NE(written.find("1  0:00:00.25 "), std::string::npos) << written;
	EXPECT_NE(written.find("1  1:01:01.125 "), std::string::npos) << written;

	// a write that fails keeps the old file as it was (here the temporary file cannot be created)
	const std::string before = readFile(file);
	// A directory takes the name of the temporary file, which is the target path with .tmp and the
	// process id appended, so it cannot be opened for writing. If the class changes how it builds
	// that name, this step no longer provokes the failure.
	fs::create_directories(file.string() + ".tmp" + std::to_string(::getpid()));
	EXPECT_FALSE(thrownChain([&]{ cc.writeCCDFile(ZEK::Path(file.string()), "", true); }).empty());
	EXPECT_EQ(readFile(file), before);
	fs::remove_all(dir);
}


// Applies the range check to the table as it stands after shift and clipping, so data that are
// valid by themselves can be refused and shifted ones can be rescued by a limit.
TEST(ClimateCond, ShiftedAndClippedTablesKeepToThePhysicalRange) {
	using C = ClimateCond;
	// values of the table in the unit given; shift and clipping limits in base units (NaN: not set)
	struct Case {
		// The values carry the given unit, while shift and limits do not: a humidity of 50 % goes
		// with a shift of 0.6. A null problem means that preparation must succeed.
		C::condition_t type; const char * unit; std::vector<double> values;
		double shift; double minClip; double maxClip; const char * problem;
	};
	// Not-a-number serves as the mark for not set, since 0 is a real limit in one case. It
	// compares unequal even to itself, which is why the code below asks with isnan.
	const double NONE = std::nan("");
	// Two cases traced: 95 % + 30 % = 125 % is cut to the limit of 120 %, still out of range.
	// Radiation of 0 and 400 shifted by -500 gives -500 and -100; a minimum of -50 leaves it
	// negative, a minimum of 0 makes both points valid.
	const Case cases[] = {
		// 50 % shifted by 60 % is 110 %
		{ C::CT_RelativeHumidity, "%", {50, 60}, 0.6, NONE, NONE, "outside 0 to 100 %." },
		// clipped back into the range: a value
		{ C::CT_RelativeHumidity, "%", {50, 60}, 0.6, NONE, 1, nullptr },
		// a clipping limit outside the range is reached
		{ C::CT_RelativeHumidity, "%", {50, 95}, 0.3, NONE, 1.2, "outside 0 to 100 %." },
		{ C::CT_RelativeHumidity, "%", {10, 20}, -0.2, NONE, NONE, "outside 0 to 100 %." },
		{ C::CT_SWRadiationDirect, "W/m2", {0, 400}, -500, NONE, NONE, "negative, which this quantity cannot be." },
		{ C::CT_SWRadiationDirect, "W/m2", {0, 400}, -500, -50, NONE, "negative, which this quantity cannot be." },
		{ C::CT_SWRadiationDirect, "W/m2", {0, 400}, -500, 0, NONE, nullptr },
		{ C::CT_Temperature, "C", {-20, 20}, -300, NONE, NONE, "below absolute zero (-273.15 C)." },
		{ C::CT_Temperature, "C", {-20, 20}, 1e308, NONE, NONE, "above 200 C." },
		{ C::CT_WindVelocity, "m/s", {0, 3}, -1, NONE, NONE, "negative, which this quantity cannot be." },
		{ C::CT_HeatTransferCoefficient, "W/m2K", {5, 8}, -10, NONE, NONE, "negative, which this quantity cannot be." },
		{ C::CT_MassFlowRate, "kg/s", {0.1, 0.2}, -0.15, NONE, NONE, "negative, which this quantity cannot be." },
		// a flux takes either sign
		{ C::CT_HeatFlux, "W/m2", {-5, 8}, -100, NONE, NONE, nullptr },
	};
	for (const Case & c : cases) {
		C cc;
		cc.m_name = "table";
		cc.m_type = c.type;
		cc.m_kind = C::CK_TabulatedData;
		// The message for tables names the file the data came from. No file is read here; the data
		// are handed over directly.
		cc.m_filename = ZEK::Path("climate/table.ccd");
		{
			MessageRecorder quiet;
			// Passes the keyword of the condition's own type as quantity, so that the data match
			// what the condition asks for.
			cc.setData(2010, {0, 3600}, c.values, KORVINA::KeywordList::Keyword("ClimateCond::condition_t", c.type),
					   ZEK::Unit(c.unit));
		}
		// Shift and limits are entered in the base unit, so no offset or factor is applied to
		// them: for C this yields the name of the kelvin, for % that of the fraction.
		const std::string baseUnit = ZEK::Unit(ZEK::Unit(c.unit).baseId()).name();
		if (!std::isnan(c.shift))
			cc.m_para[C::CP_ShiftValue].set("ShiftValue", c.shift, ZEK::Unit(baseUnit));
		if (!std::isnan(c.minClip))
			cc.m_para[C::CP_MinClippingValue].set("MinClippingValue", c.minClip, ZEK::Unit(baseUnit));
		if (!std::isnan(c.maxClip))
			cc.m_para[C::CP_MaxClippingValue].set("MaxClippingValue", c.maxClip, ZEK::Unit(baseUnit));
		SCOPED_TRACE(std::string(KORVINA::KeywordList::Keyword("ClimateCond::condition_t", c.type)) + " shift "
					 + ZEK::roundTripText(c.shift));
		if (c.problem == nullptr) {
			EXPECT_NO_THROW(cc.prepareCalculation());
			continue;
		}
		const std::vector<std::string> chain = thrownChain([&]{ cc.prepareCalculation(); });
		ASSERT_EQ(chain.size(), 1u);
		// The start of the message is fixed up to the value; the value itself is not compared, and
		// the reason is searched for separately.
		EXPECT_EQ(chain[0].rfind("Climate condition 'table' (data of file 'climate/table.ccd') reaches the value ", 0), 0u)
				<< chain[0];
		EXPECT_NE(chain[0].find("after its shift and clipping: " + std::string(c.problem)), std::string::npos) << chain[0];
		// nothing half-prepared is left to evaluate
		EXPECT_TRUE(cc.m_preparedData.empty());
	}
}


// The upper temperature limit of 200 C and the test for finite numbers keep values out that would
// pass a plain check against absolute zero.
TEST(ClimateCond, HugeAndNonFiniteValuesAreRefused) {
	using C = ClimateCond;
	// physicalRangeProblem needs just the type and a value in base units, and returns an empty
	// text when there is nothing to object to.
	C t;
	t.m_type = C::CT_Temperature;
	// 1e308 C, its base value and not-a-number are no temperatures; the range's ends are
	EXPECT_EQ(t.physicalRangeProblem(1e308 + 273.15), "above 200 C.");
	// Adding 273.15 to 1e308 is lost in double precision, so this is the same number as in the
	// check before.
	EXPECT_EQ(t.physicalRangeProblem(1e308), "above 200 C.");
	EXPECT_EQ(t.physicalRangeProblem(std::nan("")), "not a finite number.");
	// Infinity is reported as not finite rather than as too low, so that test comes before the
	// comparison with the limits.
	EXPECT_EQ(t.physicalRangeProblem(-std::numeric_limits<double>::infinity()), "not a finite number.");
	EXPECT_EQ(t.physicalRangeProblem(-1e308), "below absolute zero (-273.15 C).");
	// 473.15 K is 200 C; both ends of the range, this one and 0 K, are accepted.
	EXPECT_EQ(t.physicalRangeProblem(473.15), "");
	EXPECT_EQ(t.physicalRangeProblem(0), "");
	// the same through every kind: a constant, a table and a sine
	ClimateCond k = withParas(C::CK_Constant, {});
	k.m_para[C::CP_ConstantValue].set("ConstantValue", 1e308, ZEK::Unit("C"));
	EXPECT_NE(thrownChain([&]{ k.prepareCalculation(); }).at(0).find("above 200 C."), std::string::npos);
	k.m_para[C::CP_ConstantValue].set("ConstantValue", std::nan(""), ZEK::Unit("C"));
	EXPECT_NE(thrownChain([&]{ k.prepareCalculation(); }).at(0).find("not a finite number."), std::string::npos);
	std::vector<double> table = {10, 1e308};
	// Set by tabulatedValueProblem to the position of the offending value. The two tables have it
	// in different places, so a result left over from the first call would fail the second.
	std::size_t index = 0;
	EXPECT_EQ(t.tabulatedValueProblem(table, ZEK::Unit("C"), index), "above 200 C.");
	EXPECT_EQ(index, 1u);
	table = {std::nan(""), 10};
	EXPECT_EQ(t.tabulatedValueProblem(table, ZEK::Unit("C"), index), "not a finite number.");
	EXPECT_EQ(index, 0u);
	// The sum of both values exceeds the largest double and becomes infinite. The condition must
	// be refused, but which message says so is left open.
	ClimateCond s = withParas(C::CK_Sinus, { {C::CP_MeanValue, 1e308}, {C::CP_Amplitude1, 1e308},
											 {C::CP_OscPeriod1, 86400}, {C::CP_PhaseShift1, 0} });
	EXPECT_FALSE(thrownChain([&]{ s.prepareCalculation(); }).empty());
}


// The tolerance belongs to tabulatedValueProblem, which checks incoming tables;
// physicalRangeProblem, used on single values, has none.
TEST(ClimateCond, MeasuredHumidityJustAboveSaturationIsClipped) {
	using C = ClimateCond;
	C rh;
	rh.m_name = "rh";
	rh.m_type = C::CT_RelativeHumidity;
	// up to 3 % above saturation: clipped to 100 % with one warning; beyond: refused
	std::vector<double> values = {50, 100.4, 103, 99};
	std::size_t index = 0;
	{
		MessageRecorder rec;
		// Changes the table in place and in its own unit. 103 is still within the tolerance, so it
		// and 100.4 both become 100, and a single warning reports the two.
		EXPECT_EQ(rh.tabulatedValueProblem(values, ZEK::Unit("%"), index), "");
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "2 value(s) of climate condition 'rh'"), 1);
	}
	EXPECT_EQ(values, (std::vector<double>{50, 100, 100, 99}));
	values = {50, 103.5};
	// 103.5 % lies beyond the tolerance: the table is refused and the index points to the second
	// value.
	EXPECT_EQ(rh.tabulatedValueProblem(values, ZEK::Unit("%"), index), "outside 0 to 100 %.");
	EXPECT_EQ(index, 1u);
	// The same rule for fractions: 1.01 is 1 % above saturation and is cut to 1, not to 100.
	values = {0.5, 1.01};
	MessageRecorder quiet;
	EXPECT_EQ(rh.tabulatedValueProblem(values, ZEK::Unit("---"), index), "");
	EXPECT_EQ(values[1], 1);
	// other quantities have no tolerance
	C cloud;
	cloud.m_type = C::CT_CloudCoverage;
	values = {100.4};
	EXPECT_EQ(cloud.tabulatedValueProblem(values, ZEK::Unit("%"), index), "outside 0 to 100 %.");
	// generated and shifted tables have none either: the user's own shift is no measuring error
	double v = 1.01;
	// 101 % would be clipped in an incoming table, but as a single value it is refused.
	EXPECT_EQ(rh.physicalRangeProblem(v), "outside 0 to 100 %.");
}


// a lower clipping value above the upper one held the condition at the lower value: refused by
// name, in the solver's preparation and (with the same text) in the climate dialog
TEST(ClimateCond, InvertedClippingIsRefused) {
	ClimateCond cc;
	cc.m_name = "sin";
	cc.m_type = ClimateCond::CT_Temperature;
	cc.m_kind = ClimateCond::CK_Sinus;
	cc.m_para[ClimateCond::CP_MeanValue] = ZEK::Parameter("MeanValue", 5, "C");
	cc.m_para[ClimateCond::CP_Amplitude1] = ZEK::Parameter("Amplitude1", 10, "K");
	cc.m_para[ClimateCond::CP_OscPeriod1] = ZEK::Parameter("OscPeriod1", 1, "d");
	cc.m_para[ClimateCond::CP_PhaseShift1] = ZEK::Parameter("PhaseShift1", 0, "h");
	// The minimum of 10 C lies above the maximum of 0 C, while all other parameters form a valid
	// sine, so the refusal can come from nothing else.
	cc.m_para[ClimateCond::CP_MinClippingValue] = ZEK::Parameter("MinClippingValue", 10, "C");
	cc.m_para[ClimateCond::CP_MaxClippingValue] = ZEK::Parameter("MaxClippingValue", 0, "C");
	const std::string problem = "The lower clipping value (MinClippingValue) 10 C is above the upper clipping value "
								"(MaxClippingValue) 0 C.";
	// clippingProblem returns the bare text, and prepareCalculation puts the name of the condition
	// in front. Both quote the limits in the units they were entered in.
	EXPECT_EQ(cc.clippingProblem(), problem);
	EXPECT_EQ(thrownChain([&]() { cc.prepareCalculation(); }), std::vector<std::string>{"Climate condition 'sin': " + problem});
	// other kinds too
	cc.m_kind = ClimateCond::CK_Constant;
	cc.m_para[ClimateCond::CP_ConstantValue] = ZEK::Parameter("ConstantValue", 5, "C");
	EXPECT_EQ(thrownChain([&]() { cc.prepareCalculation(); }), std::vector<std::string>{"Climate condition 'sin': " + problem});
	// equal limits, one limit, and limits in different units that fit are taken
	cc.m_para[ClimateCond::CP_MaxClippingValue] = ZEK::Parameter("MaxClippingValue", 283.15, "K");
	// 10 C and 283.15 K are the same temperature: the limits are compared in base units, and equal
	// ones are accepted.
	EXPECT_EQ(cc.clippingProblem(), "");
	// A default-constructed parameter counts as not set, so just the minimum remains and there is
	// nothing to compare it with.
	cc.m_para[ClimateCond::CP_MaxClippingValue] = ZEK::Parameter();
	EXPECT_EQ(cc.clippingProblem(), "");
	EXPECT_NO_THROW(cc.prepareCalculation());
}
