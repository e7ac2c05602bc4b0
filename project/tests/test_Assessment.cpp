/*
 * Tests how assessments are read from XML, checked against the balance module and the output
 * grids, and turned into output grids and files. The reading tests compare the selected types or
 * the whole exception chain. The generation tests start from a selection set directly, call
 * generateOutputs() and compare the resulting Outputs, the files kept per assessment and the
 * recorded progress messages.
 */
#include <gtest/gtest.h>

#include <KORVINA/Assessment.h>
#include <KORVINA/Outputs.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KorvinaTest::MessageRecorder;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;
using Chain = std::vector<std::string>;

namespace {

std::set<Assessment::AssessmentType> readTypes(const std::string & xml) {
	// The fixture owns the document, so it has to live until readXML() is done with the root
	// pointer.
	XmlFixture f(xml);
	Assessment a;
	a.readXML(f.root());
	return a.m_selectedTypes;
}

// Reduces files to their names, so that one comparison covers both count and order.
std::vector<std::string> names(const std::vector<OutputFile> & files) {
	std::vector<std::string> n;
	for (const OutputFile & f : files)
		n.push_back(f.m_name);
	return n;
}

} // namespace


TEST(Assessment, ReadSelection) {
	using S = std::set<Assessment::AssessmentType>;
	// The extra parentheses keep the commas inside the braces from splitting the macro's
	// arguments.
	EXPECT_EQ(readTypes("<Assessments><AssessmentTypes>MoistureAccumulation,MoldGrowth</AssessmentTypes></Assessments>"),
			  (S{Assessment::AT_MoistureAccumulation, Assessment::AT_MoldGrowth}));
	// The types form a set, so a repeated keyword counts once.
	EXPECT_EQ(readTypes("<Assessments><AssessmentTypes>MoldGrowth,MoldGrowth</AssessmentTypes></Assessments>"),
			  S{Assessment::AT_MoldGrowth});
	// Empty pieces before and after a comma are skipped, not reported as unknown keywords.
	EXPECT_EQ(readTypes("<Assessments><AssessmentTypes>,MoldGrowth,</AssessmentTypes></Assessments>"),
			  S{Assessment::AT_MoldGrowth});
	EXPECT_EQ(readTypes("<Assessments><AssessmentTypes/></Assessments>"), S{});
	// several elements add up
	EXPECT_EQ(readTypes("<Assessments><AssessmentTypes>WoodDegradationWTA6_8</AssessmentTypes>"
						"<AssessmentTypes>IceCriteriaDIN4108</AssessmentTypes></Assessments>"),
			  (S{Assessment::AT_IceCriteriaDIN4108, Assessment::AT_WoodDegradationWTA6_8}));
}


// Compares complete chains, oldest message first. In the first case the blank after the comma
// stays part of the keyword, which makes it unknown; in the second the element name itself is
// wrong.
TEST(Assessment, ReadErrors) {
	struct Case {
		const char *	xml;
		Chain			chain;
	};
	const Case CASES[] = {
		{ "<Assessments><AssessmentTypes>MoldGrowth, IceCriteriaDIN4108</AssessmentTypes></Assessments>",
		  {"Cannot determine enumeration value for enumeration type 'Assessment::AssessmentType' and keyword ' IceCriteriaDIN4108'.",
		   "Invalid keyword  IceCriteriaDIN4108 in 'AssessmentTypes' element in Assessment.",
		   "Error reading element 'AssessmentTypes' in Assessment element."} },
		{ "<Assessments><AssessmentType>MoldGrowth</AssessmentType></Assessments>",
		  {"Unknown XML tag with name 'AssessmentType' in Assessment element.",
		   "Error reading element 'AssessmentType' in Assessment element."} },
	};
	for (const Case & c : CASES) {
		SCOPED_TRACE(c.xml);
		XmlFixture f(c.xml);
		Assessment a;
		// The object is declared outside the lambda so that its state can be inspected after the
		// throw.
		EXPECT_EQ(thrownChain([&]() { a.readXML(f.root()); }), c.chain);
		// types before the bad piece stay selected
		if (std::string(c.xml).find("MoldGrowth,") != std::string::npos) {
			EXPECT_EQ(a.m_selectedTypes.count(Assessment::AT_MoldGrowth), 1u);
		}
	}
}


// Walks one object through the checks: with no selection even a reserved grid name and a heat-only
// module pass, and both are refused once a type is selected.
TEST(Assessment, Check) {
	Assessment a;
	std::vector<OutputGrid> grids(1);
	grids[0].m_name = "$INTERNAL_1a$";
	// nothing selected: nothing tested
	EXPECT_NO_THROW(a.checkParameters("BEHeat", grids));

	a.m_selectedTypes.insert(Assessment::AT_MoldGrowth);
	EXPECT_EQ(thrownChain([&]() { a.checkParameters("BEHeatMoisture", grids); }),
			  Chain{"Project contains an output grid with the reserved name '$INTERNAL_1a$', which is not allowed when "
					"assessments are configured!"});
	// With this grid name the check passes, so the failures below come from the module name alone.
	grids[0].m_name = "$INTERNAL_1h$";
	EXPECT_NO_THROW(a.checkParameters("BEHeatMoisture", grids));
	EXPECT_NO_THROW(a.checkParameters("BEHeatAirMoisture", grids));
	// The module name must match exactly: a longer name and a lower-case spelling are refused like
	// the heat-only module.
	for (const char * module : { "BEHeat", "BEHeatMoistureAnisotropic", "beheatmoisture" }) {
		SCOPED_TRACE(module);
		EXPECT_EQ(thrownChain([&]() { a.checkParameters(module, grids); }),
				  Chain{"Currently, all assessments require hygrothermal simulation, i.e. heat and moisture balance equations!"});
	}
}


// The selection names mould growth before the ice criteria, yet the ice file is expected ahead of
// the mould files. A std::set does not keep the written order, so the result cannot depend on it.
TEST(Assessment, GenerateOutputsInTableOrder) {
	MessageRecorder rec;
	Assessment a;
	a.m_selectedTypes = {Assessment::AT_MoistureAccumulation, Assessment::AT_MoldGrowth, Assessment::AT_IceCriteriaDIN4108};
	Outputs out;
	// A file that exists beforehand must survive and stay in front of the generated ones.
	OutputFile own;
	own.m_name = "UserOutput";
	out.m_outputFiles.push_back(own);
	a.generateOutputs(out, 0);

	ASSERT_EQ(out.m_grids.size(), 2u);
	EXPECT_EQ(out.m_grids[0].m_name, "$INTERNAL_1a$");
	EXPECT_EQ(out.m_grids[1].m_name, "$INTERNAL_1h$");
	for (const OutputGrid & g : out.m_grids) {
		ASSERT_EQ(g.m_intervals.size(), 1u);
		EXPECT_NO_THROW(g.checkParameters());
	}
	// 31536000 s are 365 days of 86400 s, the yearly step; 3600 s are the hourly one.
	EXPECT_EQ(out.m_grids[0].m_intervals[0].m_para[Interval::IP_STEPSIZE].value, 31536000);
	EXPECT_EQ(out.m_grids[1].m_intervals[0].m_para[Interval::IP_STEPSIZE].value, 3600);
	// The duration has to be present by name although its value is 0, which here means no end.
	EXPECT_EQ(out.m_grids[1].m_intervals[0].m_para[Interval::IP_DURATION].name, "Duration");
	EXPECT_EQ(out.m_grids[1].m_intervals[0].m_para[Interval::IP_DURATION].value, 0);
	// the hourly grid runs to the end of the simulation once prepared
	OutputGrid hourly = out.m_grids[1];
	// Works on a copy, so the generated grid keeps its original state for the checks that follow.
	hourly.setupIntervals();
	// Ten years in, the next output is still one hour later.
	EXPECT_DOUBLE_EQ(hourly.nextOutputTime(10 * 31536000.0), 10 * 31536000.0 + 3600);

	EXPECT_EQ(names(out.m_outputFiles),
			  (Chain{"UserOutput", "Internal_MoistMassIntegral", "Internal_MoistMassIntegral_1h", "Internal_IceCheckIntegral",
					 "Internal_MouldCheckTemperature", "Internal_MouldCheckRH"}));
	struct Expected {
		const char * grid; const char * quantity; const char * unit;
		OutputFile::space_type_t space; OutputFile::time_type_t time;
	};
	const Expected EXPECTED[] = {
		{ "$INTERNAL_1a$", "MoistureMassDensity", "kg", OutputFile::OST_INTEGRAL, OutputFile::OTT_NONE },
		{ "$INTERNAL_1h$", "MoistureMassDensity", "kg", OutputFile::OST_INTEGRAL, OutputFile::OTT_NONE },
		{ "$INTERNAL_1a$", "IceCriteriaDIN4108_3", "h", OutputFile::OST_SINGLE, OutputFile::OTT_INTEGRAL },
		{ "$INTERNAL_1h$", "Temperature", "C", OutputFile::OST_MEAN, OutputFile::OTT_NONE },
		{ "$INTERNAL_1h$", "RelativeHumidity", "%", OutputFile::OST_MEAN, OutputFile::OTT_NONE },
	};
	// The offset of 1 skips the user's own file at index 0.
	for (unsigned int i = 0; i < 5; ++i) {
		const OutputFile & f = out.m_outputFiles[i + 1];
		SCOPED_TRACE(f.m_name);
		EXPECT_EQ(f.m_gridName, EXPECTED[i].grid);
		EXPECT_EQ(f.m_quantity, EXPECTED[i].quantity);
		EXPECT_EQ(f.m_unit, EXPECTED[i].unit);
		EXPECT_EQ(f.m_spaceType, EXPECTED[i].space);
		EXPECT_EQ(f.m_timeType, EXPECTED[i].time);
		// Generated files refer to their grid by name only; the pointer is still unset at this
		// point.
		EXPECT_EQ(f.m_grid, nullptr);
	}

	// Each assessment also keeps the files it asked for, and only those, under its own type.
	EXPECT_EQ(names(a.m_assessmentOutputs[Assessment::AT_MoistureAccumulation]),
			  (Chain{"Internal_MoistMassIntegral", "Internal_MoistMassIntegral_1h"}));
	EXPECT_EQ(names(a.m_assessmentOutputs[Assessment::AT_IceCriteriaDIN4108]), Chain{"Internal_IceCheckIntegral"});
	EXPECT_EQ(names(a.m_assessmentOutputs[Assessment::AT_MoldGrowth]),
			  (Chain{"Internal_MouldCheckTemperature", "Internal_MouldCheckRH"}));

	// Three messages for five files: the mould files share one, and the second moisture file has
	// none of its own.
	Chain messages;
	for (const auto & e : rec.m_entries) {
		messages.push_back(e.msg);
		EXPECT_EQ(e.type, ZEK::MessageType::Progress);
		EXPECT_EQ(e.fid, "[Assessment::generateOutputs]");
		EXPECT_EQ(e.verbose, 1);
	}
	EXPECT_EQ(messages, (Chain{"Creating output file 'Internal_MoistMassIntegral'.\n",
							   "Creating output file 'Internal_IceCheckIntegral'.\n",
							   "Creating output files for mould assessment.\n"}));
}


// Covers selections whose file count depends on the number of layers, or that create no files at
// all.
TEST(Assessment, GenerateSingleLayerAndWoodOutputs) {
	MessageRecorder quiet;
	Assessment single;
	single.m_selectedTypes = {Assessment::AT_MoistureAccumulationSingle};
	Outputs out;
	single.generateOutputs(out, 3);
	// Three layers give one hourly file each, with suffixes counted from 0.
	const Chain layers{"Internal_MoistMassIntegral_1h_0", "Internal_MoistMassIntegral_1h_1", "Internal_MoistMassIntegral_1h_2"};
	EXPECT_EQ(names(out.m_outputFiles), layers);
	EXPECT_EQ(names(single.m_assessmentOutputs[Assessment::AT_MoistureAccumulationSingle]), layers);
	EXPECT_EQ(out.m_outputFiles[2].m_gridName, "$INTERNAL_1h$");

	Outputs none;
	// The copy brings along the outputs of the first run, so they are cleared before generating
	// again.
	Assessment noLayers = single;
	noLayers.m_assessmentOutputs.clear();
	// A negative layer count yields no files, but both grids are still created.
	noLayers.generateOutputs(none, -1);
	EXPECT_TRUE(none.m_outputFiles.empty());
	EXPECT_EQ(none.m_grids.size(), 2u);

	Assessment wood;
	// This type adds the two grids without any output file.
	wood.m_selectedTypes = {Assessment::AT_WoodDegradation68800};
	Outputs w;
	wood.generateOutputs(w, 5);
	EXPECT_EQ(w.m_grids.size(), 2u);
	EXPECT_TRUE(w.m_outputFiles.empty());

	// Without a selection not even the grids are created.
	Assessment nothing;
	Outputs n;
	nothing.generateOutputs(n, 5);
	EXPECT_TRUE(n.m_grids.empty());
	// The recorder has been listening since the start of the test, so none of the four runs posted
	// a message.
	EXPECT_TRUE(quiet.m_entries.empty());
}


TEST(Assessment, AssignmentTypes) {
	EXPECT_EQ(Assessment::assignmentTypeOf(Assessment::AT_MoistureAccumulation), Assessment::AST_TotalConstruction);
	EXPECT_EQ(Assessment::assignmentTypeOf(Assessment::AT_IceCriteriaDIN4108), Assessment::AST_TotalConstruction);
	EXPECT_EQ(Assessment::assignmentTypeOf(Assessment::AT_MoistureAccumulationSingle), Assessment::AST_1DLayer);
	EXPECT_EQ(Assessment::assignmentTypeOf(Assessment::AT_MoldGrowth), Assessment::AST_InnerSurface);
	// The wood type belongs to no assignment type, which is expressed by the end marker of the
	// enumeration.
	EXPECT_EQ(Assessment::assignmentTypeOf(Assessment::AT_WoodDegradation68800), Assessment::NUM_AST);
	EXPECT_EQ(int(Assessment::NUM_AST), 4);
}
