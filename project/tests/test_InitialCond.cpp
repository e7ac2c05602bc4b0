/*
 * Feeds short XML elements and hand-set members to the initial condition class and pins what it
 * stores, what it warns about and what it throws. Reading and judging are two steps: readXML
 * accepts a number that makes no physical sense, and the later checkParameters call warns about it
 * or refuses it. Thrown errors are compared as whole chains of texts. Warnings do not interrupt
 * the call, so they are collected by a MessageRecorder created before the step under test.
 */
#include <gtest/gtest.h>

#include <limits>

#include <KORVINA/InitialCond.h>

#include "TestHelpers.h"

using KORVINA::InitialCond;
using namespace KORVINA_TEST;
using KorvinaTest::MessageRecorder;

namespace {

// The fixture ends with this function while the condition is returned by value, so the tests
// inspect it after the XML document is gone. An exception from readXML passes through unchanged,
// which ReadErrors relies on.
InitialCond readIC(const std::string & xml) {
	XmlFixture fx(xml);
	InitialCond ic;
	ic.readXML(fx.root());
	return ic;
}

// The name is fixed to 'ic' because the expected messages quote it, and the parameter is called
// 'Value' because another name would make readXML record a warning. The arguments go into the XML
// unescaped, so they must not contain markup characters.
InitialCond ic(const char * type, const char * unit, const char * value) {
	return readIC(std::string("<InitialCondition name=\"ic\" type=\"") + type + "\"><ZEK:Parameter name=\"Value\" unit=\""
				  + unit + "\">" + value + "</ZEK:Parameter></InitialCondition>");
}

} // namespace


TEST(InitialCond, ReadValidElements) {
	InitialCond d;
	// The count enumerator doubles as the mark for "no type chosen". With NUM_IT at 10 the real
	// types are 0 to 9, which the loop over all types further down depends on.
	EXPECT_EQ(d.m_type, InitialCond::NUM_IT);
	EXPECT_EQ(int(InitialCond::NUM_IT), 10);
	EXPECT_TRUE(d.m_value.name.empty());
	EXPECT_TRUE(d.m_solutionDefinition.m_name.empty());
	EXPECT_TRUE(d.m_solutionDefinition.m_speciesIDs.empty());
	EXPECT_TRUE(d.m_solutionDefinition.m_concentrations.empty());

	// The recorder stays alive across both reads of this test, so the count of 1 at the end also
	// shows that the second read added no message.
	MessageRecorder rec;
	// A wrong parameter name costs a warning and nothing more: the value is still taken, the
	// stored name becomes 'Value', and 20 C is held in Kelvin as 20 + 273.15 = 293.15. The empty
	// Reference element yields an empty string instead of an error.
	InitialCond t = readIC("<InitialCondition name=\"Start T\" type=\"Temperature\">"
						   "<ZEK:Parameter name=\"Temperature\" unit=\"C\">20</ZEK:Parameter>"
						   "<Reference/></InitialCondition>");
	EXPECT_EQ(t.m_name, "Start T");
	EXPECT_EQ(t.m_type, InitialCond::IT_Temperature);
	EXPECT_EQ(t.m_value.name, "Value");
	EXPECT_DOUBLE_EQ(t.m_value.value, 293.15);
	EXPECT_EQ(t.m_reference, "");
	// This has to be an ASSERT, since the lines after it index entry 0 and would read past the end
	// of an empty list.
	ASSERT_EQ(rec.m_entries.size(), 1u);
	EXPECT_EQ(rec.m_entries[0].msg, "Expected ZEK:Parameter xml-tag with name 'Value', but name was 'Temperature'.");
	EXPECT_EQ(rec.m_entries[0].type, ZEK::MessageType::Warning);
	EXPECT_EQ(rec.m_entries[0].verbose, -1);
	EXPECT_EQ(rec.m_entries[0].fid, "[InitialCond::readXML]");

	// There is no ZEK:Parameter here, and reading accepts that; a missing value is noticed by
	// checkParameters.
	InitialCond s = readIC("<InitialCondition name=\"s\" type=\"SaltMass\"><Reference>NaCl 0.1</Reference></InitialCondition>");
	EXPECT_EQ(s.m_reference, "NaCl 0.1");
	EXPECT_TRUE(s.m_solutionDefinition.m_concentrations.empty()); // filled by the salt set-up, not read
	EXPECT_EQ(rec.m_entries.size(), 1u);
}


TEST(InitialCond, ReadErrors) {
	struct Case { std::string xml; std::vector<std::string> chain; };
	const Case cases[] = {
		{"<InitialCondition type=\"Temperature\"/>", {"Expected 'name' attribute in InitialCondition."}},
		{"<InitialCondition name=\"ic\"/>", {"Expected 'type' attribute in InitialCondition."}},
		{"<InitialCondition name=\"ic\" type=\"Pressure\"/>",
		 {"Invalid value 'Pressure' of 'type': allowed are "
			"'Temperature', 'MoistureContent', 'MoistureMass', 'MoistureMassByMass', 'RelativeHumidity', 'CapillaryPressure', 'VOCMass', 'SolutionMass', 'SolutionContent', 'SaltMass'."}},
		{"<InitialCondition name=\"ic\" type=\"Temperature\"><Value>1</Value></InitialCondition>",
		 {"Unknown XML tag with name 'Value' in InitialCondition element.", "Error reading InitialCondition element 'ic'."}},
		{"<InitialCondition name=\"ic\" type=\"Temperature\"><ZEK:Parameter name=\"Value\" unit=\"Grad\">1</ZEK:Parameter>"
		 "</InitialCondition>", {"Unit 'Grad' not found.", "Error reading InitialCondition element 'ic'."}},
		{"<InitialCondition name=\"ic\" type=\"Temperature\">\n\n<ZEK:Parameter unit=\"C\">1</ZEK:Parameter></InitialCondition>",
		 {"std: Error in XML file, line 3: Missing 'name' attribute in ZEK:Parameter element."}},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.xml);
		EXPECT_EQ(thrownChain([&]{ readIC(c.xml); }), c.chain);
	}
}


TEST(InitialCond, Checks) {
	const char * LOW_T = "Initial condition 'ic' has probably an invalid temperature (<= -50 C).";
	const char * HIGH_T = "Initial condition 'ic' has probably an invalid temperature (>= 100 C).";
	// An empty error means that the check must not throw, an empty warning that nothing may be
	// recorded. The temperature warnings include their limits: -50 and 100 C warn, -49.9 and 99.9
	// C do not. Humidity may be exactly 100 %, but a capillary pressure of 0 Pa is already
	// refused. The texts keep their own unit whatever the input used, so -1 mg/m3 is reported
	// against 0 kg/m3.
	struct Case { const char * type; const char * unit; const char * value; std::string error; std::string warning; };
	const Case cases[] = {
		{"Temperature", "C", "-50", "", LOW_T},
		{"Temperature", "C", "-49.9", "", ""},
		{"Temperature", "C", "99.9", "", ""},
		{"Temperature", "C", "100", "", HIGH_T},
		{"RelativeHumidity", "%", "100", "", ""},
		{"RelativeHumidity", "%", "100.1", "Initial condition 'ic' has an invalid relative humidity (> 100 %).", ""},
		{"RelativeHumidity", "---", "-0.1", "Initial condition 'ic' has an invalid relative humidity (< 0 %).", ""},
		{"CapillaryPressure", "Pa", "0", "Initial condition 'ic' has an invalid capillary pressure (>= 0 Pa).", ""},
		{"CapillaryPressure", "Pa", "-1", "", ""},
		{"MoistureContent", "m3/m3", "-0.01", "Initial condition 'ic' has an invalid volumetric content (< 0 m3/m3).", ""},
		{"SolutionContent", "m3/m3", "-0.01", "Initial condition 'ic' has an invalid volumetric content (< 0 m3/m3).", ""},
		{"MoistureMassByMass", "kg/kg", "-1", "Initial condition 'ic' has an invalid mass content (< 0 kg/kg).", ""},
		{"MoistureMass", "kg/m3", "-1", "Initial condition 'ic' has an invalid mass density (< 0 kg/m3).", ""},
		{"VOCMass", "mg/m3", "-1", "Initial condition 'ic' has an invalid mass density (< 0 kg/m3).", ""},
		{"SaltMass", "kg/m3", "0", "", ""},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.type) + " " + c.value + " " + c.unit);
		// The condition is read before the recorder exists, so the entries counted below stem from
		// checkParameters.
		InitialCond cond = ic(c.type, c.unit, c.value);
		MessageRecorder rec;
		if (c.error.empty())
			EXPECT_NO_THROW(cond.checkParameters());
		else
			EXPECT_EQ(thrownChain([&]{ cond.checkParameters(); }), std::vector<std::string>{c.error});
		if (c.warning.empty())
			EXPECT_TRUE(rec.m_entries.empty());
		else {
			ASSERT_EQ(rec.m_entries.size(), 1u);
			EXPECT_EQ(rec.m_entries[0].msg, c.warning);
			EXPECT_EQ(rec.m_entries[0].type, ZEK::MessageType::Warning);
			EXPECT_EQ(rec.m_entries[0].verbose, -1);
		}
	}

	InitialCond noValue = readIC("<InitialCondition name=\"ic\" type=\"Temperature\"/>");
	EXPECT_EQ(thrownChain([&]{ noValue.checkParameters(); }),
			  std::vector<std::string>{"Initial condition 'ic' does not have a value."});
	// The type is overwritten after reading because an unknown type in the XML would already fail
	// in readXML.
	InitialCond noType = ic("Temperature", "C", "20");
	noType.m_type = InitialCond::NUM_IT;
	EXPECT_EQ(thrownChain([&]{ noType.checkParameters(); }),
			  std::vector<std::string>{"Initial condition 'ic' does not have a valid condition type."});
	EXPECT_EQ(thrownLocations([&]{ noType.checkParameters(); })[0], "[InitialCond::checkParameters]");
	noType.m_type = static_cast<InitialCond::condition_t>(11);
	EXPECT_NO_THROW(noType.checkParameters());
}


// A temperature below absolute zero (or beyond the range of every temperature entered, or no
// number at all) cannot start a run: refused with the value and the rule, as climate values are.
TEST(InitialCond, TemperatureOutsideThePhysicalRangeIsRefused) {
	// A null error marks a value that must pass, and both limits belong to the range: 0 K is
	// exactly -273.15 C, and 200 C is taken as well. Messages are in Celsius even for Kelvin
	// input, so -5 K is reported as -5 - 273.15 = -278.15 C.
	struct Case { const char * unit; const char * value; const char * error; };
	const Case cases[] = {
		{"K", "-5", "Initial condition 'ic' has an invalid temperature -278.15 C: below absolute zero (-273.15 C)."},
		{"C", "-273.16", "Initial condition 'ic' has an invalid temperature -273.16 C: below absolute zero (-273.15 C)."},
		{"C", "1e308", "Initial condition 'ic' has an invalid temperature 1e+308 C: above 200 C."},
		{"C", "200.01", "Initial condition 'ic' has an invalid temperature 200.01 C: above 200 C."},
		{"K", "0", nullptr},
		{"C", "200", nullptr},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.value) + " " + c.unit);
		InitialCond cond = ic("Temperature", c.unit, c.value);
		// Nothing is asserted on the recorder: 0 K and 200 C pass here, yet they lie outside the
		// band in which Checks expects silence.
		MessageRecorder rec;
		if (c.error == nullptr)
			EXPECT_NO_THROW(cond.checkParameters());
		else
			EXPECT_EQ(thrownChain([&]{ cond.checkParameters(); }), std::vector<std::string>{c.error});
	}
	// a value that is no finite number is refused for every type
	for (int t = 0; t < InitialCond::NUM_IT; ++t) {
		// A valid temperature is read first, then type and value are overwritten, so no fitting
		// unit is needed for each type. The same message for every type shows that finiteness is
		// judged before the rules of the type: infinity as a relative humidity would otherwise be
		// reported as above 100 %.
		InitialCond cond = ic("Temperature", "C", "20");
		cond.m_type = static_cast<InitialCond::condition_t>(t);
		cond.m_value.value = std::numeric_limits<double>::infinity();
		EXPECT_EQ(thrownChain([&]{ cond.checkParameters(); }),
				  std::vector<std::string>{"Initial condition 'ic' has a value that is not a finite number."}) << t;
	}
}
