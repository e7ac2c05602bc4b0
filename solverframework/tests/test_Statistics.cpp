/*
 * Runs a small decay model through the solver framework and checks the statistics files and the
 * summary it leaves in a scratch directory. A helper performs the run, and others read the files
 * back as lines, cells or keys. Headers, column widths and the order of the summary keys are
 * compared exactly, while most numbers are left open because they depend on the course of the
 * integration. The last test switches on step statistics and compares the rows with the steps the
 * model recorded.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include <ZEK/Path.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include <ODEKIT/IntegratorExplicitEuler.h>
#include <ODEKIT/IntegratorImplicitEuler.h>
#include <ODEKIT/IntegratorRungeKutta45.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/LESDense.h>
#include <ODEKIT/SolverControlFramework.h>

#include "TestModels.h"

using namespace ODEKIT;
using namespace ODEKIT_Test;

namespace {

/*! Text right-aligned in width characters. */
std::string r(std::size_t width, const std::string & text) {
	// The comparison comes before the subtraction because the sizes are unsigned and would wrap
	// around. r(8, "NIters") puts 2 blanks in front; a text longer than width comes back
	// unchanged.
	return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

// A file that cannot be opened gives an empty vector, which the size checks of the tests then
// report. A line break at the end of the file adds no empty line.
std::vector<std::string> lines(const std::string & path) {
	std::ifstream in(path);
	std::vector<std::string> res;
	std::string line;
	while (std::getline(in, line))
		res.push_back(line);
	return res;
}

/*! The keys of a key=value file, in order. */
std::vector<std::string> keys(const std::string & path) {
	std::vector<std::string> res;
	// "LESSetups=12" gives "LESSetups"; a line without '=' is taken whole, so a stray line shows
	// up in the comparison.
	for (const std::string & line : lines(path))
		res.push_back(line.substr(0, line.find('=')));
	return res;
}

std::vector<std::string> split(const std::string & line, char sep) {
	std::vector<std::string> res;
	std::stringstream strm(line);
	std::string cell;
	// Empty cells between two separators are kept, but one after a final separator is not:
	// "a\t\tb" gives 3 cells, "a\t" gives 1.
	while (std::getline(strm, cell, sep))
		res.push_back(cell);
	return res;
}

/*! Runs a 3-unknown decay model for 3 h with the framework writing to dir. */
void runWith(IntegratorInterface * integrator, LESInterface * les, const KorvinaTest::ScratchDir & dir) {
	// The model takes integrator and les as plain pointers, so the caller keeps ownership. With
	// null for both, the framework falls back to CVODE and a direct linear solver, as the files in
	// the first test show.
	DecayModel model(3, 3e-5);
	model.m_tEnd = 3*3600;
	model.m_dt0 = 10;
	model.m_integrator = integrator;
	model.m_les = les;
	SolverControlFramework framework(&model);
	// The directory is set before restart(), during which the statistics are written.
	// writeStatistics() comes last so that its totals cover the finished run.
	framework.m_logDir = ZEK::Path(dir.str());
	framework.restart(0);
	framework.writeStatistics();
}

// These keys open each summary checked here; the keys of the integrator follow, then those of a
// direct linear solver if there is one.
const std::vector<std::string> FRAMEWORK_KEYS = {"WallClockTime", "FrameworkTimeWriteOutputs", "FrameworkTimeStepCompleted"};
const std::vector<std::string> DIRECT_LES_KEYS = {"LESSetups", "LESJacEvals", "LESTimeJacEvals", "LESRHSEvals", "LESTimeRHSEvals"};

// The first list is taken by value and extended, so the shared constants stay unchanged. The order
// of the arguments is the order expected in the file.
std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string> & b,
								const std::vector<std::string> & c = {})
{
	a.insert(a.end(), b.begin(), b.end());
	a.insert(a.end(), c.begin(), c.end());
	return a;
}

} // namespace


TEST(Statistics, CVODEFilesAndSummary) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	runWith(nullptr, nullptr, dir);

	std::vector<std::string> stats = lines(dir.path("integrator_cvode_stats.tsv"));
	// One header and three rows for the run of 3 h.
	ASSERT_EQ(stats.size(), 4u);
	EXPECT_EQ(stats[0], r(25, "Time [s]") + "\t" + r(10, "Steps") + "\t" + r(10, "RhsEvals") + "\t" + r(10, "LinSetups")
			  + "\t" + r(8, "NIters") + "\t" + r(11, "NConvFails") + "\t" + r(11, "NErrFails") + "\t" + r(6, "Order")
			  + "\t" + r(14, "StepSize [s]") + "\t" + r(16, "AutoReinitCount") + "\t" + r(18, "AutoReinitDisabled")
			  + "\t" + r(18, "MedianDtGood [s]") + "\t" + r(18, "MedianNItersRatio"));
	std::vector<std::string> row = split(stats[1], '\t');
	// The same widths, in the same order, as in the header above, so that values stand below their
	// titles. A number too long for its column would widen the cell and fail here.
	const std::size_t widths[] = {25, 10, 10, 10, 8, 11, 11, 6, 14, 16, 18, 18, 18};
	ASSERT_EQ(row.size(), 13u);
	for (std::size_t i = 0; i < row.size(); ++i)
		EXPECT_EQ(row[i].size(), widths[i]) << "column " << i;
	// With 10 decimals the point is the 11th character from the end: "3600.0000000000" has 15
	// characters and its point at index 4.
	EXPECT_EQ(row[0].substr(row[0].size() - 11, 1), ".");	// 10 decimals
	EXPECT_EQ(row[9], r(16, "0"));
	EXPECT_EQ(row[10], r(18, "0"));

	// The tab counts as part of the width here: r(25, "Time\t") is 20 blanks, the 4 letters and
	// the tab.
	EXPECT_EQ(lines(dir.path("LES_direct_stats.tsv"))[0], r(25, "Time\t") + r(13, "NJacEvals\t") + r(13, "NRhsEvals"));

	// Whole vectors are compared, so a missing, additional or moved key fails the test.
	EXPECT_EQ(keys(dir.path("summary.txt")),
			  concat(FRAMEWORK_KEYS, {"IntegratorSteps", "IntegratorErrorTestFails", "IntegratorNonLinearConvFails",
									  "IntegratorFunctionEvals", "IntegratorTimeFunctionEvals", "IntegratorLESSetup",
									  "IntegratorTimeLESSetup", "IntegratorLESSolve", "IntegratorTimeLESSolve"},
					 DIRECT_LES_KEYS));
	// The text stops before the number, which may differ between runs.
	EXPECT_NE(recorder.find(ZEK::MessageType::Progress, "Integrator: Steps                          =                          "), nullptr);
	EXPECT_NE(recorder.find(ZEK::MessageType::Progress, "LES: Jacobian matrix evaluations           =                          "), nullptr);
	EXPECT_EQ(recorder.count(ZEK::MessageType::Progress,
							 "------------------------------------------------------------------------------\n"), 3);
}


TEST(Statistics, OwnIntegratorFilesAndSummary) {
	KorvinaTest::MessageRecorder recorder;
	struct Case {
		const char * file;
		std::string header;
		std::vector<std::string> integratorKeys;
		bool withLES;
	};
	// ExplicitEuler and RK45 put the tab inside the padded width, ImplicitEuler between the
	// columns. r(7, "NSteps\t") therefore adds no blank, as the text already has 7 characters.
	const Case cases[] = {
		{"integrator_ImplicitEuler_stats.tsv",
		 r(25, "Time [s]") + "\t" + r(10, "Steps") + "\t" + r(10, "RhsEvals") + "\t" + r(11, "NJacEvals") + "\t"
		 + r(8, "NIters") + "\t" + r(11, "NDiverged") + "\t" + r(11, "NConvFails") + "\t" + r(11, "NErrFails") + "\t"
		 + r(14, "StepSize [s]"),
		 {"IntegratorSteps", "IntegratorNewtonConvFails", "IntegratorErrorTestFails", "IntegratorFunctionEvals",
		  "IntegratorTimeFunctionEvals", "IntegratorLESSetup", "IntegratorTimeLESSetup", "IntegratorLESSolve",
		  "IntegratorTimeLESSolve"}, true},
		{"integrator_ExplicitEuler_stats.tsv",
		 r(25, "Time [s]\t") + r(7, "NSteps\t") + "NRhsEvals\t" + r(14, "StepSize [s]"),
		 {"IntegratorSteps", "IntegratorFunctionEvals", "IntegratorTimeFunctionEvals"}, false},
		{"integrator_RK45_stats.tsv",
		 r(25, "Time [s]\t") + r(7, "NSteps\t") + "NRhsEvals\t" + r(7, "NFails\t") + r(14, "StepSize [s]"),
		 {"IntegratorSteps", "IntegratorErrorTestFails", "IntegratorFunctionEvals", "IntegratorTimeFunctionEvals"}, false}
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.file);
		KorvinaTest::ScratchDir dir;
		// Both objects are declared outside runWith() and so outlive the framework that uses them.
		std::unique_ptr<IntegratorInterface> integrator;
		std::unique_ptr<LESInterface> les;
		std::string name = c.file;
		// The file name selects the integrator. Just the implicit one gets a linear solver; for
		// the others les stays null and the summary must have no LES keys.
		if (name.find("Implicit") != std::string::npos) {
			integrator.reset(new IntegratorImplicitEuler);
			les.reset(new LESDense);
		}
		else if (name.find("Explicit") != std::string::npos) {
			integrator.reset(new IntegratorExplicitEuler);
		}
		else {
			integrator.reset(new IntegratorRungeKutta45);
		}
		runWith(integrator.get(), les.get(), dir);
		std::vector<std::string> stats = lines(dir.path(c.file));
		ASSERT_EQ(stats.size(), 4u);
		EXPECT_EQ(stats[0], c.header);
		EXPECT_EQ(keys(dir.path("summary.txt")),
				  concat(FRAMEWORK_KEYS, c.integratorKeys, c.withLES ? DIRECT_LES_KEYS : std::vector<std::string>()));
	}
}


TEST(Statistics, StepStatisticsWriteARowAfterEveryStep) {
	KorvinaTest::MessageRecorder recorder;
	KorvinaTest::ScratchDir dir;
	DecayModel model(3, 3e-5);
	model.m_tEnd = 2*3600;
	SolverControlFramework framework(&model);
	framework.m_logDir = ZEK::Path(dir.str());
	framework.m_stepStatistics = true;
	framework.restart(0);
	// one header and one row per step (the first call of stepCompleted precedes the steps)
	std::vector<std::string> stats = lines(dir.path("integrator_cvode_stats.tsv"));
	// For 20 steps the model records 21 times, the first before any step, and the file has 21
	// lines: the header and 20 rows.
	EXPECT_EQ(stats.size(), model.m_stepTimes.size());
	// after the first step (low order, no good step yet) the heuristic has no values: "nan"
	ASSERT_GE(stats.size(), 2u);
	// The last 37 characters are the two median columns: 18 + 1 for the tab + 18.
	EXPECT_EQ(stats[1].substr(stats[1].size() - 37), r(18, "nan") + "\t" + r(18, "nan"));
}
