/*
 * Tests the lists and sections that hold a project's conditions, materials, schedules and
 * assignments, and the range reader beneath them. read_range_XML appends one record per sibling
 * element and, on failure, adds the entry number and line to the message; the sections above it
 * add their own context, so the expected chains grow with each level. A failed read keeps the
 * records read before it. Materials replaces its list on reading, whereas Conditions and
 * Assignments append, and that affects both the sizes and the entry numbers expected here. The
 * remaining tests cover when a schedule is active and what the checks refuse.
 */
#include <gtest/gtest.h>

#include <KORVINA/Assignments.h>
#include <KORVINA/Conditions.h>
#include <KORVINA/Disc.h>
#include <KORVINA/Materials.h>
#include <KORVINA/Schedule.h>
#include <KORVINA/SolutionDefinition.h>
#include <KORVINA/read_range_XML.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;
using Chain = std::vector<std::string>;

namespace {

// The percent sign marks the place for the name and must be the first one in the text, because
// climateCond() replaces the first it finds.
const char * const CC = "<ClimateCondition name=\"%\" type=\"Temperature\" kind=\"Constant\">"
						"<ZEK:Parameter name=\"ConstantValue\" unit=\"C\">20</ZEK:Parameter></ClimateCondition>";

// Works on a copy of the template and replaces one character, so a name may itself contain a
// percent sign.
std::string climateCond(const std::string & name) {
	std::string s = CC;
	return s.replace(s.find('%'), 1, name);
}

// An empty end leaves out the End parameter altogether, which makes the interval open-ended. The
// pointer is dereferenced to test for that, so it must not be null.
std::string interval(const char * start, const char * end) {
	return std::string("<Interval><ZEK:Parameter name=\"Start\" unit=\"s\">") + start + "</ZEK:Parameter>"
		   + (*end != '\0' ? std::string("<ZEK:Parameter name=\"End\" unit=\"s\">") + end + "</ZEK:Parameter>" : "")
		   + "</Interval>";
}

/*! A record whose reader throws a standard exception when the element has the attribute "fail". */
struct FailingRecord {
	// The standard exception is deliberate: the range reader has to turn it into a message of its
	// own, unlike the library's exceptions, which it wraps and keeps in the chain.
	void readXML(const TiXmlElement * e) {
		if (e->Attribute("fail") != nullptr)
			throw std::runtime_error("bad item");
	}
};

// The condition for returning by value is that the schedule keeps nothing of the XML, since the
// fixture is gone once this function ends.
Schedule readSchedule(const std::string & xml) {
	XmlFixture f(xml);
	Schedule s;
	s.readXML(f.root());
	return s;
}

} // namespace


TEST(ReadRangeXML, EntryNumbersCountTheListAndLinesAreReported) {
	XmlFixture f("<ClimateConditions>\n" + climateCond("a") + "\n<!-- comment -->\n" + climateCond("b") + "\n"
				 "<ClimateCondition name=\"c\" type=\"Temperature\"/>\n" + climateCond("d") + "\n</ClimateConditions>");
	const std::string MISSING_KIND = "Expected 'kind' attribute in ClimateCondition.";
	std::vector<ClimateCond> list;
	EXPECT_EQ(thrownChain([&]() { read_range_XML(f.root()->FirstChildElement(), list); }),
			  (Chain{MISSING_KIND, "Error reading entry 3! Please check line: 5."}));
	// Must stop here on a wrong size, as list[1] is read next. Record d is valid but follows the
	// failure and is therefore not read.
	ASSERT_EQ(list.size(), 2u); // records before the failure stay
	EXPECT_EQ(list[1].m_name, "b");

	// two entries already in the list shift the number
	std::vector<ClimateCond> longer(2);
	// The number is the position in the list and not in the file: two existing records plus the
	// third element make entry 5, while the line stays 5.
	EXPECT_EQ(thrownChain([&]() { read_range_XML(f.root()->FirstChildElement(), longer); }),
			  (Chain{MISSING_KIND, "Error reading entry 5! Please check line: 5."}));

	// a standard exception keeps its text inside one message
	XmlFixture g("<List>\n<Item/>\n\n<Item fail=\"1\"/></List>");
	std::vector<FailingRecord> records;
	EXPECT_EQ(thrownChain([&]() { read_range_XML(g.root()->FirstChildElement(), records); }),
			  Chain{"Error reading entry 2: bad item Please check line: 4."});
	// The record being read when the exception came is not left in the list.
	EXPECT_EQ(records.size(), 1u);
	// no element at all reads nothing
	read_range_XML(static_cast<const TiXmlElement *>(nullptr), records);
	EXPECT_EQ(records.size(), 1u);
}


TEST(Materials, ReadReferences) {
	// This is a global switch of TinyXML that acts while a document is parsed, so it has to come
	// before the fixture. It also stays in effect for tests that run later in the same process.
	TiXmlBase::SetCondenseWhiteSpace(false);
	XmlFixture f("<Materials>"
				 "<MaterialReference name=\"Brick\" color=\"#ff8000\" hatchCode=\"7\">${Material Database}/Brick_12.m6</MaterialReference>"
				 "<Other/>"
				 "</Materials>");
	Materials m;
	// Five stale entries make sure that reading replaces the list; appending would give 7 instead
	// of 2.
	m.m_materials.resize(5);
	m.readXML(f.root());
	// The element named Other is read as a reference as well: the tag name is not checked, and
	// missing attributes leave an empty name, an invalid file name and hatch code 0.
	ASSERT_EQ(m.m_materials.size(), 2u); // an earlier list is replaced
	const MaterialReference & b = m.m_materials[0];
	EXPECT_EQ(b.m_displayName, "Brick");
	EXPECT_EQ(b.m_filename.str(), "${Material Database}/Brick_12.m6");
	// The colour text holds two hexadecimal digits per channel: ff is 255, 80 is 128 and 00 is 0.
	EXPECT_EQ(b.m_color.m_red, 255);
	EXPECT_EQ(b.m_color.m_green, 128);
	EXPECT_EQ(b.m_color.m_blue, 0);
	EXPECT_EQ(b.m_hatchCode, 7);
	const MaterialReference & o = m.m_materials[1];
	EXPECT_EQ(o.m_displayName, "");
	EXPECT_FALSE(o.m_filename.isValid());
	EXPECT_EQ(o.m_hatchCode, 0);
	// The check accepts the second reference too, although it has no valid file name.
	EXPECT_NO_THROW(m.checkParameters());
}


TEST(Materials, ReadErrors) {
	XmlFixture colour("<Materials><MaterialReference name=\"B\" color=\"green\"/></Materials>");
	Materials m;
	Chain chain = thrownChain([&]() { m.readXML(colour.root()); });
	// The innermost message comes from the colour decoder; its text is not tested, only that it is
	// there below the two others.
	ASSERT_EQ(chain.size(), 3u);
	EXPECT_EQ(chain[1], "Error decoding color from string 'green'.");
	EXPECT_EQ(chain[2], "Error reading entry 1! Please check line: 1.");

	// a hatch code is a whole number: "7.5" or "7x" is no hatch 7
	for (const char * code : { "x", "7.5", "7x", "0x7" }) {
		// The form "0x7" is in the list because a parser that detects the number base would take
		// it for 7.
		SCOPED_TRACE(code);
		XmlFixture hatch(std::string("<Materials><MaterialReference name=\"B\" hatchCode=\"") + code
						 + "\"/></Materials>");
		EXPECT_EQ(thrownChain([&]() { m.readXML(hatch.root()); }),
				  (Chain{std::string("Error decoding hatch code from string '") + code + "'.",
						 "Error reading entry 1! Please check line: 1."}));
	}
}


TEST(Schedule, Read) {
	// The second interval has a Start only, which is valid input.
	Schedule s = readSchedule("<Schedule name=\"Night\" enabled=\"1\">" + interval("0", "3600") + interval("7200", "")
							  + "</Schedule>");
	EXPECT_EQ(s.m_name, "Night");
	EXPECT_TRUE(s.m_enabled);
	EXPECT_EQ(s.m_intervals.size(), 2u);
	// The comparison is case-sensitive: "TRUE" disables the schedule, "true" enables it.
	EXPECT_FALSE(readSchedule("<Schedule name=\"a\" enabled=\"TRUE\">" + interval("0", "1") + "</Schedule>").m_enabled);
	EXPECT_TRUE(readSchedule("<Schedule name=\"a\" enabled=\"true\">" + interval("0", "1") + "</Schedule>").m_enabled);
	EXPECT_FALSE(readSchedule("<Schedule name=\"a\" enabled=\"0\">" + interval("0", "1") + "</Schedule>").m_enabled);

	// the rule stays, but a text that is neither form of true nor of false is said in the log
	struct EnabledCase { const char * text; bool enabled; bool warned; };
	const EnabledCase ENABLED[] = {
		{ "true", true, false }, { "1", true, false }, { "false", false, false }, { "0", false, false },
		{ "yes", false, true }, { "TRUE", false, true }, { "", false, true }, { " 1", false, true },
	};
	for (const EnabledCase & c : ENABLED) {
		SCOPED_TRACE(c.text);
		// Created before the read and anew for each row, so that it records the messages of this
		// schedule alone.
		KorvinaTest::MessageRecorder rec;
		const Schedule t = readSchedule(std::string("<Schedule name=\"Night\" enabled=\"") + c.text + "\">"
										+ interval("0", "1") + "</Schedule>");
		EXPECT_EQ(t.m_enabled, c.enabled);
		// Stops before m_entries[0] is used when no warning was recorded. The comparison below
		// also relies on the warning being the first message in the recorder.
		ASSERT_EQ(rec.count(ZEK::MessageType::Warning), c.warned ? 1 : 0);
		if (c.warned) {
			EXPECT_EQ(rec.m_entries[0].msg, std::string("Schedule 'Night': the 'enabled' text '") + c.text
					  + "' is neither 'true'/'1' nor 'false'/'0': the schedule is disabled.");
		}
	}

	const std::string EXPECTED_INTERVAL = "Expected element 'Interval' in 'Schedule' element.";
	struct Case { std::string xml; std::string error; };
	// The order of the tests in the reader shows here: the first two rows have no interval either,
	// but the missing attribute is reported first. A missing interval and a child with another tag
	// give the same message.
	const Case CASES[] = {
		{ "<Schedule enabled=\"1\"/>", "Missing attribute 'name' in 'Schedule' element." },
		{ "<Schedule name=\"a\"/>", "Missing attribute 'enabled' in 'Schedule' element." },
		{ "<Schedule name=\"a\" enabled=\"1\"/>", EXPECTED_INTERVAL },
		{ "<Schedule name=\"a\" enabled=\"1\">" + interval("0", "1") + "<Period/></Schedule>", EXPECTED_INTERVAL },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(c.xml);
		XmlFixture f(c.xml);
		Schedule t;
		EXPECT_EQ(thrownChain([&]() { t.readXML(f.root()); }), Chain{c.error});
	}
}


TEST(Schedule, IsActive) {
	// Both ends belong to the interval, so 0 and 3600 are active.
	Schedule s = readSchedule("<Schedule name=\"a\" enabled=\"1\">" + interval("0", "3600") + "</Schedule>");
	EXPECT_TRUE(s.isActive(1800));
	EXPECT_TRUE(s.isActive(0));
	EXPECT_TRUE(s.isActive(3600));
	EXPECT_TRUE(s.isActive(3600 * (1 + 1e-13)));	// end within the tolerance
	// Together with the line above this encloses the tolerance at the end: 3600 * 1e-13, about
	// 3.6e-10 s, is still accepted, one millisecond is not.
	EXPECT_FALSE(s.isActive(3600.001));
	EXPECT_FALSE(s.isActive(-1));

	// open-ended last interval (only a Start): active from its start on
	Schedule open = readSchedule("<Schedule name=\"a\" enabled=\"1\">" + interval("0", "10") + interval("7200", "")
								 + "</Schedule>");
	EXPECT_TRUE(open.isActive(5));
	// The time 100 s lies in the gap between the end of the first interval at 10 s and the start
	// of the second at 7200 s.
	EXPECT_FALSE(open.isActive(100));
	EXPECT_TRUE(open.isActive(7200));
	EXPECT_TRUE(open.isActive(1e9));

	// a Duration of 0 counts as open-ended as well, another Duration not
	Schedule zero = open;
	// Changes the copy only, so that the original still has its open end for the test of the
	// disabled schedule below.
	zero.m_intervals.back().m_para[Interval::IP_DURATION].set("Duration", "0 s");
	EXPECT_TRUE(zero.isActive(1e9));
	// With a duration of 1 h the interval runs from 7200 s to 10800 s: 7300 s lies inside and 1e9
	// s far outside.
	zero.m_intervals.back().m_para[Interval::IP_DURATION].set("Duration", "1 h");
	EXPECT_FALSE(zero.isActive(1e9));
	EXPECT_TRUE(zero.isActive(7300));

	// The enabled flag outranks the intervals: the last three times were or would be active with
	// it set.
	open.m_enabled = false;
	for (double t : {0.0, 5.0, 7200.0, 1e9})
		EXPECT_FALSE(open.isActive(t));
	EXPECT_FALSE(Schedule().isActive(0));
}


TEST(SolutionDefinition, Check) {
	SolutionDefinition s;
	s.m_name = "NaCl";
	// The name alone is not enough; an empty solution is refused before any single concentration
	// is looked at.
	EXPECT_EQ(thrownChain([&]() { s.checkParameters(); }),
			  (Chain{"Species ID names and concentrations required (solution definition must not be empty).",
					 "Error in solution definition 'NaCl'!"}));
	s.m_speciesIDs = {"Na+", "Cl-"};
	s.m_concentrations = {0.1, -0.1};
	EXPECT_EQ(thrownChain([&]() { s.checkParameters(); }),
			  (Chain{"Negative concentration is not allowed.", "Error in solution definition 'NaCl'!"}));
	// The limit is inclusive: a concentration of exactly 0 is allowed.
	s.m_concentrations = {0.1, 0};
	EXPECT_NO_THROW(s.checkParameters());
}


TEST(Conditions, ReadLists) {
	// ClimateConditions occurs twice on purpose, with another section in between. The second list
	// is added to the first, 2 + 1 = 3 records in file order.
	XmlFixture f("<Conditions>"
				 "<ClimateConditions>" + climateCond("a") + climateCond("b") + "</ClimateConditions>"
				 "<Schedules><Schedule name=\"s\" enabled=\"1\">" + interval("0", "1") + "</Schedule></Schedules>"
				 "<SolutionDefinitions><SolutionDefinition name=\"x\"/></SolutionDefinitions>"
				 "<ClimateConditions>" + climateCond("c") + "</ClimateConditions>"
				 "<InitialConditions><InitialCondition name=\"T0\" type=\"Temperature\">"
				 "<ZEK:Parameter name=\"Value\" unit=\"C\">20</ZEK:Parameter></InitialCondition></InitialConditions>"
				 "</Conditions>");
	Conditions c;
	c.readXML(f.root());
	ASSERT_EQ(c.m_climateConditions.size(), 3u);
	EXPECT_EQ(c.m_climateConditions[2].m_name, "c");
	EXPECT_EQ(c.m_schedules.size(), 1u);
	EXPECT_EQ(c.m_initialConditions.size(), 1u);
	// The SolutionDefinitions section is a known tag and raises no error, but its content does not
	// reach the list.
	EXPECT_TRUE(c.m_solutionDefinitions.empty());
	EXPECT_TRUE(c.m_boundaryConditions.empty());
}


TEST(Conditions, ReadErrors) {
	XmlFixture unknown("<Conditions><Climates/></Conditions>");
	Conditions c;
	EXPECT_EQ(thrownChain([&]() { c.readXML(unknown.root()); }),
			  (Chain{"Cannot determine enumeration value for enumeration type 'Conditions::conditionList_t' and keyword 'Climates'.",
					 "Unknown XML tag 'Climates' in 'Conditions' section."}));

	XmlFixture bad("<Conditions><ClimateConditions>" + climateCond("a") +
				   "\n<ClimateCondition name=\"b\"/></ClimateConditions></Conditions>");
	// Three levels report in turn: the record, the range reader with entry and line, and the
	// section. Entry 2 holds only because the failed read before left the climate list empty.
	EXPECT_EQ(thrownChain([&]() { c.readXML(bad.root()); }),
			  (Chain{"Expected 'type' attribute in ClimateCondition.", "Error reading entry 2! Please check line: 2.",
					 "Error reading elements in section 'ClimateConditions'."}));
	EXPECT_EQ(c.m_climateConditions.size(), 1u);

	// an invalid interface definition fails with the section's message on top
	XmlFixture interfaces("<Conditions><Interfaces><Interface name=\"i\"/></Interfaces></Conditions>");
	const Chain chain = thrownChain([&]() { c.readXML(interfaces.root()); });
	// Only the outermost message is compared, as the inner ones belong to the interface reader; at
	// least one of them must be there.
	ASSERT_GE(chain.size(), 2u);
	EXPECT_EQ(chain.back(), "Error reading elements in section 'Interfaces'.");
}


TEST(Conditions, CheckStopsAtTheFirstInvalidCondition) {
	Conditions c;
	// Empty lists are valid, so a project without any conditions passes the check.
	EXPECT_NO_THROW(c.checkParameters());
	c.m_solutionDefinitions.resize(1);
	c.m_solutionDefinitions[0].m_name = "S";
	EXPECT_EQ(thrownChain([&]() { c.checkParameters(); }),
			  (Chain{"Species ID names and concentrations required (solution definition must not be empty).",
					 "Error in solution definition 'S'!", "Conditions have invalid parameters."}));

	// an invalid contact condition is reported before the solution definition
	ContactCond cc;
	cc.m_name = "Foil";
	cc.m_type = ContactCond::CT_Foil;
	// The invalid solution definition is still in place. Its message must not appear, which shows
	// that contact conditions are checked earlier and that the first error ends the check.
	c.m_contactConditions.push_back(cc);
	const Chain chain = thrownChain([&]() { c.checkParameters(); });
	ASSERT_EQ(chain.size(), 3u);
	EXPECT_EQ(chain[0], "Missing FOIL_NAME parameter.");
	EXPECT_EQ(chain[2], "Conditions have invalid parameters.");
}


TEST(Assignments, ReadAppendsAndCheckNamesTheSection) {
	XmlFixture f("<Assignments>"
				 "<Assignment type=\"Material\" location=\"Element\"><Reference>B</Reference><Range>0 0 1 0</Range></Assignment>"
				 "<Assignment type=\"Output\" location=\"Left\"><Reference>O</Reference><Range>2 0 2 0</Range></Assignment>"
				 "</Assignments>");
	Assignments a;
	// One entry exists before reading, to show that the list is extended. Its location is set to
	// AL_Coordinate, and the check below accepts it without a range.
	a.m_assignments.resize(1);
	a.m_assignments[0].m_location = Assignment::AL_Coordinate;
	a.readXML(f.root());
	ASSERT_EQ(a.m_assignments.size(), 3u);
	EXPECT_EQ(a.m_assignments[2].m_reference, "O");

	Disc d;
	// Three steps in x give the columns 0 to 2, so the range starting at column 2 just fits.
	d.XSteps.m_data.assign(3, 0.1);
	EXPECT_NO_THROW(a.checkParameters(d));
	// With two steps the last column is 1. The range 0 to 1 of the first assignment still fits,
	// but column 2 of the output assignment does not, and its left value is reported first.
	d.XSteps.m_data.assign(2, 0.1);
	EXPECT_EQ(thrownChain([&]() { a.checkParameters(d); }),
			  (Chain{"Invalid attribute 'left' in Range.", "Assignment with name 'O' and range '2 0 2 0' has invalid parameters.",
					 "Assignments have invalid parameters."}));

	XmlFixture bad("<Assignments>\n<Assignment type=\"Material\"/></Assignments>");
	// The list already holds three assignments, so the first element of this file is counted as
	// entry 4.
	EXPECT_EQ(thrownChain([&]() { a.readXML(bad.root()); }),
			  (Chain{"Expected 'location' attribute in Assignment.", "Error reading entry 4! Please check line: 2."}));
}
