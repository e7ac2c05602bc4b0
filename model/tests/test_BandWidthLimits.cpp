/*
 * Checks that a band width as large as the number of unknowns or larger is cut to one less than
 * that number, and that the log names both the cut and the solver finally chosen. Each case of a
 * table brings its width in through the project's solver parameter or through the command line. A
 * fresh model is then filled by hand, passed through setupSolverParameter and judged by the
 * progress messages recorded meanwhile. No project file is read, so the row model sets the model
 * members directly.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/ArgParser.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;
typedef KORVINA::SolverSettings SS;

namespace {

/*! A parsed solver command line with the given options and a project file argument. */
std::unique_ptr<KORVINA::ArgParser> solverCommandLine(const std::vector<std::string> & options) {
	std::unique_ptr<KORVINA::ArgParser> args(new KORVINA::ArgParser);
	std::vector<std::string> texts = { "KorvinaSolver" };
	texts.insert(texts.end(), options.begin(), options.end());
	texts.push_back("project.k6p");
	// The pointers lead into the strings of texts, so texts must be complete before this loop: a
	// later push_back could move the strings and leave argv dangling.
	std::vector<const char *> argv;
	for (const std::string & t : texts)
		argv.push_back(t.c_str());
	args->parse(static_cast<int>(argv.size()), argv.data());
	return args;
}

/*! A one-dimensional model of nx elements with heat and moisture balance (2*nx unknowns). */
void makeRow(ModelImpl & model, unsigned int nx) {
	model.m_elements.clear();
	for (unsigned int i = 0; i < nx; ++i) {
		Element e;
		e.m_i = i;
		e.m_number = i;
		model.m_elements.push_back(e);
	}
	model.m_nElements = static_cast<int>(nx);
	model.m_nBalanceEquations = 2;
	model.m_balanceEquationTypes = { static_cast<int>(BE_ENERGY), static_cast<int>(BE_MOISTURE) };
	// Two balance equations per element: the 10 elements used below give 20 unknowns, hence 19 as
	// the widest half band.
	model.m_n = 2*nx;
	model.m_halfBandwidth = 1;
	model.m_usedGridSize[0] = static_cast<int>(nx);
	model.m_usedGridSize[1] = 1;
	model.m_usedGridSize[2] = 1;
	model.m_project.m_init.m_balanceEquationModule = "BEHeatMoisture";
}

} // namespace


// A band wider than the matrix cannot be allocated (1e9) or overflows when doubled (INT_MAX): every
// road that gives a width - project or command line, linear solver or preconditioner - is kept below
// the number of unknowns, and the log says so.
TEST(BandWidthLimits, WidthsBeyondTheUnknownsAreCapped) {
	// A negative projectValue leaves the project parameter unset; a null capped means that no cut
	// may be logged.
	struct Case {
		SS::para_t para; double projectValue; std::vector<std::string> options; const char * capped; const char * report;
	};
	// The solver reports the full band, both sides and the diagonal: 2*19 + 1 = 39 for a width of
	// 19, and 2*3 + 1 = 7 for a width of 3.
	const Case cases[] = {
		{ SS::P_LESBandWidth, 1e9, { "--les-solver=Band" },
		  "SolverParameter 'LESBandWidth' 1e+09 is not smaller than the number of unknowns 20: using 19.\n",
		  "Using generic Band solver with bandwidth 39!\n" },
		{ SS::P_LESBandWidth, 2147483647, { "--les-solver=Band" },
		  "SolverParameter 'LESBandWidth' 2147483647 is not smaller than the number of unknowns 20: using 19.\n",
		  "Using generic Band solver with bandwidth 39!\n" },
		{ SS::P_LESBandWidth, 20, { "--les-solver=Band" },
		  "SolverParameter 'LESBandWidth' 20 is not smaller than the number of unknowns 20: using 19.\n",
		  "Using generic Band solver with bandwidth 39!\n" },
		{ SS::P_LESBandWidth, -1, { "--les-solver=Band(1000000000)" },
		  "SolverParameter 'LESBandWidth' 1e+09 is not smaller than the number of unknowns 20: using 19.\n",
		  "Using generic Band solver with bandwidth 39!\n" },
		{ SS::P_PreBandWidth, 100000, { "--les-solver=GMRES", "--precond=Band" },
		  "SolverParameter 'PreBandWidth' 100000 is not smaller than the number of unknowns 20: using 19.\n",
		  "Using GMRES(10) solver, band preconditioner with bandwidth (39).\n" },
		{ SS::P_PreBandWidth, -1, { "--les-solver=GMRES", "--precond=Band(2147483647)" },
		  "SolverParameter 'PreBandWidth' 2147483647 is not smaller than the number of unknowns 20: using 19.\n",
		  "Using GMRES(10) solver, band preconditioner with bandwidth (39).\n" },
		// widths within the matrix are kept as given
		{ SS::P_LESBandWidth, 19, { "--les-solver=Band" }, nullptr, "Using generic Band solver with bandwidth 39!\n" },
		{ SS::P_PreBandWidth, 3, { "--les-solver=GMRES", "--precond=Band" }, nullptr,
		  "Using GMRES(10) solver, band preconditioner with bandwidth (7).\n" },
	};
	for (const Case & c : cases) {
		ModelImpl model;
		makeRow(model, 10);
		// Left unset, the width has to come from the number in parentheses on the command line.
		if (c.projectValue >= 0)
			model.m_project.m_init.m_solverSettings.m_para[c.para].set(c.para == SS::P_LESBandWidth ? "LESBandWidth"
																									  : "PreBandWidth",
																		c.projectValue);
		// Created anew for each case and ahead of the set-up, whose messages it has to count.
		KorvinaTest::MessageRecorder rec;
		// The temporary parser lives until the end of this statement, so the reference stays valid
		// during the call.
		model.setupSolverParameter(*solverCommandLine(c.options));
		ASSERT_NE(model.lesInterface(), nullptr) << c.report;
		EXPECT_EQ(rec.count(ZEK::MessageType::Progress, c.report), 1) << c.report;
		if (c.capped != nullptr)
			EXPECT_EQ(rec.count(ZEK::MessageType::Progress, c.capped), 1) << c.capped;
		else
			EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "is not smaller than the number of unknowns"), 0);
	}
}
