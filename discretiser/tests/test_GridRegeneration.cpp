// The discretiser's run in process: modes, selections, statistics and written projects that
// the project reader and checks accept.

#include <CMD/DiscretiserApp.h>

#include <sstream>

#include <tinyxml.h>

#include <ZEK/Path.h>

#include <KORVINA/Project.h>

#include <KorvinaTest/MessageRecorder.h>

#include "DiscretiserTestSupport.h"

#include <gtest/gtest.h>

using namespace disctest;

namespace {

/*! Runs the discretiser in this process on a copy of the fixture and reads the written project. */
struct InProcessRun {
	KorvinaTest::ScratchDir		dir;
	KorvinaTest::MessageRecorder	messages;
	std::string					project;
	int							exitCode = -1;
	KORVINA::Project			written;

	InProcessRun(const std::string & fixture, std::vector<std::string> args) {
		project = copyFixture(dir, fixture);
		args.insert(args.begin(), "KorvinaDiscretiser");
		args.push_back("-q");
		args.push_back(project);
		std::vector<const char *> argv;
		for (const std::string & a : args)
			argv.push_back(a.c_str());
		std::ostringstream out;
		exitCode = CMD::DiscretiserApp::run(static_cast<int>(argv.size()), argv.data(), out);
		if (exitCode == 0)
			written.readXML(ZEK::Path(project));
	}

	bool said(const std::string & text) const {
		for (const auto & e : messages.m_entries)
			if (e.msg == text)
				return true;
		return false;
	}
	std::size_t steps(int d) const {
		return (d == 0 ? written.m_disc.XSteps : (d == 1 ? written.m_disc.YSteps : written.m_disc.ZSteps)).m_data.size();
	}
};

/*! Keeps line breaks of element texts, as the program does at start-up. */
struct KeepWhiteSpace {
	KeepWhiteSpace() : m_old(TiXmlBase::IsWhiteSpaceCondensed()) { TiXmlBase::SetCondenseWhiteSpace(false); }
	~KeepWhiteSpace() { TiXmlBase::SetCondenseWhiteSpace(m_old); }
	bool m_old;
};

} // namespace


TEST(GridRegeneration, WholeGridAutomaticRunsSurviveTheProjectChecks) {
	KeepWhiteSpace keep;
	for (const char * fixture : { "construction2d.k6p", "block3d.k6p" }) {
		InProcessRun run(fixture, {});
		ASSERT_EQ(run.exitCode, 0) << fixture;
		EXPECT_NO_THROW(run.written.checkParameters()) << fixture;
		// every column, row and stack plane with material was refined
		EXPECT_GT(run.steps(0), 20u) << fixture;
		EXPECT_GT(run.steps(1), 20u) << fixture;
		EXPECT_GT(run.steps(2), std::string(fixture) == "block3d.k6p" ? 20u : 0u) << fixture;
		const std::size_t all = run.steps(0) * run.steps(1) * run.steps(2);
		bool counted = false;
		for (const auto & e : run.messages.m_entries)
			counted = counted || e.msg.find("  Elements (all/used): " + std::to_string(all) + "/") == 0;
		EXPECT_TRUE(counted) << fixture;
		EXPECT_TRUE(run.said("Writing project to '" + run.project + "'\n"));
	}
}


TEST(GridRegeneration, VoidCornerStaysWithoutMaterial) {
	KeepWhiteSpace keep;
	InProcessRun run("construction2d.k6p", {});
	ASSERT_EQ(run.exitCode, 0);
	std::size_t voidCells = 0;
	for (const KORVINA::Assignment & a : run.written.m_assignments.m_assignments)
		if (a.m_reference == "VOID")
			voidCells = (a.m_range.m_right - a.m_range.m_left + 1) * (a.m_range.m_top - a.m_range.m_bottom + 1);
	const std::size_t all = run.steps(0) * run.steps(1);
	bool counted = false;
	for (const auto & e : run.messages.m_entries)
		counted = counted || e.msg == "  Elements (all/used): " + std::to_string(all) + "/" + std::to_string(all - voidCells) + "\n";
	EXPECT_GT(voidCells, 0u);
	EXPECT_TRUE(counted);
}


TEST(GridRegeneration, EquidistantCountsOverTheRangeOrEachColumn) {
	KeepWhiteSpace keep;
	struct Case { const char * option; std::vector<double> expected; };
	// the two insulation columns are merged first: 0.1, 0.2 and 0.1 m
	const Case cases[] = {
		{ "--nXYZ=(4,1,1)", { 0.1, 0.1, 0.1, 0.1 } },			// 0.4 m / 4: only the 0.2 m column is split
		{ "--nXYZEach=(2,1,1)", { 0.05, 0.05, 0.1, 0.1, 0.05, 0.05 } },
		{ "--nXYZ=(1,1,1)", { 0.1, 0.2, 0.1 } },					// one element over the range: no column is split
	};
	for (const Case & c : cases) {
		InProcessRun run("construction2d.k6p", { "--mode=equi", c.option, "--direction=X" });
		ASSERT_EQ(run.exitCode, 0) << c.option;
		const std::vector<double> & x = run.written.m_disc.XSteps.m_data;
		ASSERT_EQ(x.size(), c.expected.size()) << c.option;
		for (std::size_t i = 0; i < x.size(); ++i)
			EXPECT_NEAR(x[i], c.expected[i], 1e-12) << c.option;
		EXPECT_EQ(run.steps(1), 3u);
		// the material of the last column moved with it
		EXPECT_EQ(run.written.m_assignments.m_assignments[1].m_range.m_right, x.size() - 1) << c.option;
	}
}


TEST(GridRegeneration, InvertedSelectionIsRefused) {
	KeepWhiteSpace keep;
	InProcessRun run("construction2d.k6p", { "--selection=[(1,0,0);(0,2,0)]" });
	EXPECT_EQ(run.exitCode, 9);
	EXPECT_TRUE(run.said("Invalid selection given on commandline! The second coordinate lies before the first in x "
		"(1 > 0): give the lower index first."));
	EXPECT_EQ(disctest::readFile(run.project), disctest::readFile(std::string(KORVINA_TEST_DATA_DIR) + "/construction2d.k6p"));
}


TEST(GridRegeneration, VariableModeClustersTowardTheChosenSides) {
	KeepWhiteSpace keep;
	InProcessRun run("wall.k6p", { "--mode=vari", "--direction=X", "-1", "--minimumX=0.002", "--maximumX=0.05" });
	ASSERT_EQ(run.exitCode, 0);
	const std::vector<double> & x = run.written.m_disc.XSteps.m_data;
	ASSERT_GT(x.size(), 3u);
	EXPECT_LT(x.front(), x.back());
	double sum = 0;
	for (double s : x) {
		EXPECT_LE(s, 0.05 + 1e-6);
		sum += s;
	}
	EXPECT_NEAR(sum, 0.2, 1e-5);
	EXPECT_EQ(run.written.m_assignments.m_assignments[0].m_range.m_right, x.size() - 1);
	EXPECT_TRUE(run.said("Using maximum element widths: 0.05/1.79769e+308/1.79769e+308\n"));
}


TEST(GridRegeneration, OptionValueRules) {
	KeepWhiteSpace keep;
	// a maximum equal to the minimum is a maximum; the level of detail sets every factor
	InProcessRun run("wall.k6p", { "--maximumX=0.001", "--level-of-detail=1.5", "--direction= ZX " });
	ASSERT_EQ(run.exitCode, 0);
	EXPECT_TRUE(run.said("Using maximum element widths: 0.001/1.79769e+308/1.79769e+308\n"));
	EXPECT_TRUE(run.said("Using stretch factors: 1.5/1.5/1.5\n"));
	EXPECT_TRUE(run.said("Discretising in direction: ZX\n"));
	for (double w : run.written.m_disc.XSteps.m_data)
		EXPECT_LE(w, 0.001 * (1 + 1e-9));

	// a maximum below the minimum and a level of detail of 0 are refused, not dropped
	InProcessRun below("wall.k6p", { "--maximumX=0.0005" });
	EXPECT_EQ(below.exitCode, 1);
	EXPECT_TRUE(below.said("Invalid value '0.0005' of option maximumX: below the minimum step 0.001 m."));
	InProcessRun zero("wall.k6p", { "--level-of-detail=0" });
	EXPECT_EQ(zero.exitCode, 1);
}
