/*
 * Feeds small XML snippets to the Outputs reader and checks the values it stores, the exact error
 * messages it raises, the range checks and the copying of the object. Child elements pass as text
 * through an XmlFixture into readXML, and the tests then look at the public members.
 * checkParameters is a separate step, run after reading or on objects filled by hand. Failures are
 * compared as chains of messages, with the innermost cause first and the outermost context last.
 */
#include <gtest/gtest.h>

#include <KORVINA/Outputs.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;
using Chain = std::vector<std::string>;

namespace {

// Smallest grid used here: one interval lasting 1 d with a step of 1 h. The '%' stands for the
// name and must remain the first percent sign in the text, because grid() replaces the first one
// it finds.
const char * const GRID = "<OutputGrid name=\"%\"><Interval><ZEK:Parameter name=\"Duration\" unit=\"d\">1</ZEK:Parameter>"
						  "<ZEK:Parameter name=\"StepSize\" unit=\"h\">1</ZEK:Parameter></Interval></OutputGrid>";

std::string grid(const std::string & name) {
	std::string s = GRID;
	return s.replace(s.find('%'), 1, name);
}

// The fixture dies on return, so the result may hold nothing that points into the XML document.
// Exceptions of readXML pass through to the calling test.
Outputs readOutputs(const std::string & children) {
	XmlFixture f("<Outputs>" + children + "</Outputs>");
	Outputs o;
	o.readXML(f.root());
	return o;
}

} // namespace


TEST(Outputs, Defaults) {
	const Outputs o = readOutputs("");
	EXPECT_EQ(o.m_timeUnit.name(), "h");
	EXPECT_FALSE(o.m_binaryFormat.state);
	// An empty name tells a flag that was not given from one given as 0; reading the element fills
	// the name in.
	EXPECT_TRUE(o.m_binaryFormat.name.empty());
	EXPECT_EQ(o.m_intpara[Outputs::IP_AsciiPrecision].name, "AsciiPrecision");
	EXPECT_EQ(o.m_intpara[Outputs::IP_AsciiPrecision].value, -1);
	EXPECT_EQ(o.m_para[Outputs::P_MaximumHygricRH].name, "MaximumHygricRH");
	EXPECT_DOUBLE_EQ(o.m_para[Outputs::P_MaximumHygricRH].get_value(ZEK::Unit("%")), 95);
	// This parameter has no default. An empty name marks it as absent, and checkParameters must
	// accept that.
	EXPECT_TRUE(o.m_para[Outputs::P_ThermalExpansionTRef].name.empty());
	EXPECT_NO_THROW(o.checkParameters());
}


TEST(Outputs, ReadsSettingsAndLists) {
	// The order of the children is mixed on purpose: the output file refers to grid B before the
	// list holding B has been read, and an unknown element stands in between.
	const Outputs o = readOutputs(
		"<OutputGrids>" + grid("A") + "</OutputGrids>"
		"<ZEK:Unit name=\"TimeUnit\">d</ZEK:Unit>"
		"<ZEK:Flag name=\"BinaryFormat\">1</ZEK:Flag>"
		"<AsciiPrecision> 8</AsciiPrecision>"
		"<ZEK:Parameter name=\"HygricExpansionRHRef\" unit=\"%\">50</ZEK:Parameter>"
		"<Unknown>skipped</Unknown>"
		"<OutputFiles><OutputFile name=\"f\"><TimeType>None</TimeType><SpaceType>Mean</SpaceType>"
		"<OutputGrid>B</OutputGrid></OutputFile></OutputFiles>"
		"<OutputGrids>" + grid("B") + "</OutputGrids>");
	// The second OutputGrids list adds to the first instead of replacing it, so the grids keep
	// document order.
	ASSERT_EQ(o.m_grids.size(), 2u);
	EXPECT_EQ(o.m_grids[0].m_name, "A");
	EXPECT_EQ(o.m_grids[1].m_name, "B");
	ASSERT_EQ(o.m_outputFiles.size(), 1u);
	EXPECT_EQ(o.m_timeUnit.name(), "d");
	EXPECT_TRUE(o.m_binaryFormat.state);
	EXPECT_EQ(o.m_binaryFormat.name, "BinaryFormat");
	EXPECT_EQ(o.m_intpara[Outputs::IP_AsciiPrecision].value, 8);
	// Values are held in the base unit of their quantity: 50 % becomes the fraction 0.5.
	EXPECT_DOUBLE_EQ(o.m_para[Outputs::P_HygricExpansionRHRef].value, 0.5);
	EXPECT_NO_THROW(o.checkParameters());

	// without unit the number is stored unconverted
	const Outputs raw = readOutputs("<ZEK:Parameter name=\"MaximumHygricRH\" unit=\"\">120</ZEK:Parameter>");
	// Reading does not check this range: 120 is stored as it stands, and limits are left to
	// checkParameters.
	EXPECT_EQ(raw.m_para[Outputs::P_MaximumHygricRH].value, 120);
	EXPECT_EQ(raw.m_para[Outputs::P_MaximumHygricRH].IO_unit.id(), 0u);

	// names written with blanks, tabs or line ends around them read as the names
	const Outputs spaced = readOutputs(
		"<ZEK:Parameter name=\"\tHygricExpansionRHRef \" unit=\"%\">50</ZEK:Parameter>"
		"<ZEK:Unit name=\"TimeUnit\t\">d</ZEK:Unit><ZEK:Flag name=\" BinaryFormat\n\">1</ZEK:Flag>"
		"<OutputFiles><OutputFile name=\"f\"><Quantity unit=\"C\"> Temperature\n</Quantity><TimeType>None</TimeType>"
		"<SpaceType>Mean</SpaceType><OutputGrid>B</OutputGrid></OutputFile></OutputFiles>");
	EXPECT_EQ(spaced.m_para[Outputs::P_HygricExpansionRHRef].name, "HygricExpansionRHRef");
	EXPECT_DOUBLE_EQ(spaced.m_para[Outputs::P_HygricExpansionRHRef].value, 0.5);
	EXPECT_EQ(spaced.m_timeUnit.name(), "d");
	EXPECT_TRUE(spaced.m_binaryFormat.state);
	EXPECT_EQ(spaced.m_binaryFormat.name, "BinaryFormat");
	ASSERT_EQ(spaced.m_outputFiles.size(), 1u);
	EXPECT_EQ(spaced.m_outputFiles[0].m_quantity, "Temperature");
}


TEST(Outputs, ReadErrors) {
	const std::string WRAP = "Error reading Outputs element.";
	// One faulty snippet and the complete chain expected from it, innermost message first.
	struct Case {
		std::string		children;
		Chain			chain;
	};
	const Case CASES[] = {
		{ "<ZEK:Unit name=\"TimeUnit\">m</ZEK:Unit>", {"Unit 'm' in 'Outputs' section is not a time unit.", WRAP} },
		{ "<ZEK:Unit name=\"Time\">h</ZEK:Unit>", {"Invalid value 'Time' of 'name': allowed are 'TimeUnit'.", WRAP} },
		{ "<ZEK:Unit name=\"TimeUnit\">hours</ZEK:Unit>", {"Unit 'hours' not found.", WRAP} },
		{ "<ZEK:Flag name=\"Binary\">1</ZEK:Flag>", {"Invalid value 'Binary' of 'name': allowed are 'BinaryFormat'.", WRAP} },
		{ "<ZEK:Flag name=\"binaryformat\">1</ZEK:Flag>",
		  {"Invalid value 'binaryformat' of 'name': allowed are 'BinaryFormat'.", WRAP} },
		// a value given twice: neither is taken in place of the other
		{ "<ZEK:Flag name=\"BinaryFormat\">1</ZEK:Flag><ZEK:Flag name=\"BinaryFormat\t\">0</ZEK:Flag>",
		  {"'BinaryFormat' is given twice in 'Outputs'."} },
		{ "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit><ZEK:Unit name=\"TimeUnit\">d</ZEK:Unit>",
		  {"'TimeUnit' is given twice in 'Outputs'."} },
		{ "<ZEK:Parameter name=\"MaximumHygricRH\" unit=\"%\">90</ZEK:Parameter>"
		  "<ZEK:Parameter name=\"MaximumHygricRH\" unit=\"%\">95</ZEK:Parameter>",
		  {"'MaximumHygricRH' is given twice in 'Outputs'."} },
		{ "<AsciiPrecision>6</AsciiPrecision><AsciiPrecision>8</AsciiPrecision>",
		  {"'AsciiPrecision' is given twice in 'Outputs'."} },
		{ "<AsciiPrecision>x</AsciiPrecision>", {"Invalid value 'x' of 'AsciiPrecision': a whole number in the range -1..15 is expected.", WRAP} },
		{ "<ZEK:Parameter name=\"MaxRH\" unit=\"%\">1</ZEK:Parameter>",
		  {"Invalid value 'MaxRH' of 'name': allowed are 'MaximumHygricRH', 'ThermalExpansionTRef', 'HygricExpansionRHRef'.",
		   "Unknown ZEK Parameter tag with name 'MaxRH' in Outputs element.", WRAP} },
		{ "<OutputFiles>\n<OutputFile name=\"a\"><TimeType>None</TimeType><SpaceType>Mean</SpaceType>"
		  "<OutputGrid>G</OutputGrid></OutputFile>\n<OutputFile name=\"b\"/></OutputFiles>",
		  {"Missing TimeType element in output definition 'b'.", "Error reading OutputFile data.",
		   "Error reading entry 2! Please check line: 3.", "Error reading output files.", WRAP} },
		{ "<OutputGrids><OutputGrid/></OutputGrids>",
		  {"Missing name attribute in OutputGrid definition.", "Error reading entry 1! Please check line: 1.",
		   "Error reading output grids.", WRAP} },
	};
	// Each case gets a new Outputs, since values left from an earlier case could be mistaken for
	// repeated ones.
	for (const Case & c : CASES) {
		SCOPED_TRACE(c.children);
		XmlFixture f("<Outputs>" + c.children + "</Outputs>");
		Outputs o;
		EXPECT_EQ(thrownChain([&]() { o.readXML(f.root()); }), c.chain);
	}
	// two outputs writing one result file (in one list or in two): the later would replace the
	// results of the other
	const std::string REPLACE = ": the one written last would replace the other. Give one of them another name.";
	// Builds an output file definition that is complete enough to be read. Grid G need not exist,
	// because reading does not look it up.
	auto file = [](const std::string & name) {
		return "<OutputFile name=\"" + name + "\"><TimeType>None</TimeType><SpaceType>Mean</SpaceType>"
			   "<OutputGrid>G</OutputGrid></OutputFile>";
	};
	// Clashes are judged by the resulting path, not by the written name. In the second case the
	// flag follows the first list, yet 'T.out' still resolves to 'T.k6b', so the outcome depends
	// on the whole element. In the third the trailing blank is dropped for the path but kept in
	// the message.
	const Case CLASHES[] = {
		{ "<OutputFiles>" + file("HeatFluxInside") + file("HeatFluxInside.k6o") + "</OutputFiles>",
		  {"Output files 'HeatFluxInside' and 'HeatFluxInside.k6o' would both be written to "
		   "'results/HeatFluxInside.k6o'" + REPLACE, "Error reading output files."} },
		{ "<OutputFiles>" + file("T.out") + "</OutputFiles><ZEK:Flag name=\"BinaryFormat\">1</ZEK:Flag>"
		  "<OutputFiles>" + file("T.k6b") + "</OutputFiles>",
		  {"Output files 'T.out' and 'T.k6b' would both be written to 'results/T.k6b'" + REPLACE,
		   "Error reading output files."} },
		{ "<OutputFiles>" + file("T") + file("T ") + "</OutputFiles>",
		  {"Output files 'T' and 'T ' would both be written to 'results/T.k6o'" + REPLACE, "Error reading output files."} },
	};
	for (const Case & c : CLASHES) {
		SCOPED_TRACE(c.children);
		XmlFixture f("<Outputs>" + c.children + "</Outputs>");
		Outputs o;
		EXPECT_EQ(thrownChain([&]() { o.readXML(f.root()); }), c.chain);
	}
	// names the file system tells apart are taken
	const Outputs taken = readOutputs("<OutputFiles>" + file("T") + file("t") + file("T.K6O") + file("T.tsv")
									  + file("T2.out") + "</OutputFiles>");
	// 'T' and 't' differ in case only, so the comparison of paths has to respect case.
	EXPECT_EQ(taken.m_outputFiles.size(), 5u);

	// a malformed ZEK:Parameter passes the element reader's error on unchanged
	XmlFixture f("<Outputs><ZEK:Parameter name=\"MaximumHygricRH\">1</ZEK:Parameter></Outputs>");
	Outputs o;
	// The unit attribute is absent here, which is an error, whereas the empty unit attribute in
	// the reading test was accepted.
	EXPECT_THROW(o.readXML(f.root()), std::runtime_error);
}


// Fills the parameters directly, without readXML, so that only checkParameters decides. The limits
// themselves are valid: 0 % and 100 % pass, while -1 % and 120 % fail.
TEST(Outputs, CheckRanges) {
	struct Case {
		Outputs::para_t	p;
		double			value;
		const char *	unit;
		bool			valid;
	};
	const Case CASES[] = {
		{ Outputs::P_MaximumHygricRH, 100, "%", true },
		{ Outputs::P_MaximumHygricRH, 0, "%", true },
		{ Outputs::P_MaximumHygricRH, 120, "%", false },
		{ Outputs::P_MaximumHygricRH, -1, "%", false },
		{ Outputs::P_HygricExpansionRHRef, 0.5, "---", true },
		{ Outputs::P_HygricExpansionRHRef, 101, "%", false },
		{ Outputs::P_ThermalExpansionTRef, 20, "C", true },
		{ Outputs::P_ThermalExpansionTRef, 150, "C", false },
		{ Outputs::P_ThermalExpansionTRef, -60, "C", false },
	};
	for (const Case & c : CASES) {
		Outputs o;
		// The last branch catches every remaining enum value, so a row for another parameter needs
		// its own branch here.
		const char * keyword = c.p == Outputs::P_MaximumHygricRH ? "MaximumHygricRH"
							 : c.p == Outputs::P_HygricExpansionRHRef ? "HygricExpansionRHRef" : "ThermalExpansionTRef";
		o.m_para[c.p] = ZEK::Parameter(keyword, c.value, c.unit);
		SCOPED_TRACE(o.m_para[c.p].toString());
		if (c.valid) {
			EXPECT_NO_THROW(o.checkParameters());
			continue;
		}
		const Chain chain = thrownChain([&]() { o.checkParameters(); });
		// Guards the call of back() against an empty chain and demands a specific cause beneath
		// the general message.
		ASSERT_GE(chain.size(), 2u);
		EXPECT_EQ(chain.back(), "Outputs have invalid parameters.");
	}
	// The loop leaves the wording of the cause open; this case pins it down, with the limit given
	// in percent and not as the stored fraction.
	Outputs o;
	o.m_para[Outputs::P_MaximumHygricRH] = ZEK::Parameter("MaximumHygricRH", 120, "%");
	EXPECT_EQ(thrownChain([&]() { o.checkParameters(); }),
			  (Chain{"Parameter 'MaximumHygricRH' out of range (must be <= 100 %).", "Outputs have invalid parameters."}));
}


TEST(Outputs, CheckGrids) {
	Outputs o;
	o.m_grids.resize(1);
	o.m_grids[0].m_name = "Empty";
	EXPECT_EQ(thrownChain([&]() { o.checkParameters(); }),
			  (Chain{"Output Grid 'Empty' does not have any intervals.", "Outputs have invalid parameters."}));
}


// An output file holds a plain pointer to its grid. Copied member by member, it would still point
// into the source's vector and dangle once the source is gone, so copying must move it to the same
// position in the new vector.
TEST(Outputs, CopyRelinksGridsOfOutputFiles) {
	Outputs a = readOutputs("<OutputGrids>" + grid("A") + grid("B") + "</OutputGrids>");
	a.m_outputFiles.resize(2);
	a.m_outputFiles[0].m_gridName = "B";
	// Links file 0 to a.m_grids[1] by name. The grids must not be resized after this, as that
	// could move them and leave the pointer invalid.
	a.m_outputFiles[0].assignGrid(a.m_grids);
	// Element 1 has the same position as grid B, so relinking by position without checking which
	// vector owns the grid would show up.
	std::vector<OutputGrid> foreign(3);
	a.m_outputFiles[1].m_grid = &foreign[1]; // a link into another vector stays as it is

	const Outputs b(a);
	EXPECT_EQ(b.m_outputFiles[0].m_grid, &b.m_grids[1]);
	EXPECT_EQ(b.m_outputFiles[1].m_grid, &foreign[1]);

	Outputs c;
	c = a;
	EXPECT_EQ(c.m_outputFiles[0].m_grid, &c.m_grids[1]);
	c = c; // self-assignment keeps the links
	EXPECT_EQ(c.m_outputFiles[0].m_grid, &c.m_grids[1]);
	// Copying must leave the links of the source untouched.
	EXPECT_EQ(a.m_outputFiles[0].m_grid, &a.m_grids[1]);
}
