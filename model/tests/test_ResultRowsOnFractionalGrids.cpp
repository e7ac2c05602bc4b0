// Result rows of runs through the model and the solver framework on output grids whose steps are
// no whole number of seconds, in hours, minutes and seconds: every time of the grid has its row,
// once, and each row of a condensed output describes its own interval (Min <= Mean <= Max, the
// extremes enclosing the values at the interval's ends).

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <KORVINA/ArgParser.h>

#include <TABLO/Tablo.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/Model.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

namespace {

std::string dataFile(const std::string & name) {
	std::ifstream in(std::string(KORVINA_TEST_DATA_DIR) + "/" + name, std::ios::binary);
	std::stringstream strm;
	strm << in.rdbuf();
	return strm.str();
}

void replaceOnce(std::string & text, const std::string & from, const std::string & to) {
	const std::size_t pos = text.find(from);
	ASSERT_NE(pos, std::string::npos) << from;
	text.replace(pos, from.size(), to);
}

/*! The sine wall with the daily outputs on a grid of the given step up to the given end, the
	profile output turned into the instantaneous outside flux on the same grid, and the run as
	long as the grid. */
std::string fractionalGridProject(const std::string & step, const std::string & end, double hours) {
	std::string text = dataFile("output_restart/wall.k6p");
	// twelve digits in the files: a mean is formed from two integrals
	replaceOnce(text, "<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>",
				"<ZEK:Unit name=\"TimeUnit\">h</ZEK:Unit>\n\t\t<AsciiPrecision>12</AsciiPrecision>");
	replaceOnce(text, "<ZEK:Parameter name=\"Duration\" unit=\"h\">72</ZEK:Parameter>",
				"<ZEK:Parameter name=\"Duration\" unit=\"h\">" + std::to_string(hours) + "</ZEK:Parameter>");
	replaceOnce(text, "<ZEK:Parameter name=\"StepSize\" unit=\"d\">1</ZEK:Parameter>",
				"<ZEK:Parameter name=\"StepSize\" unit=\"" + step.substr(step.find(' ') + 1) + "\">"
				+ step.substr(0, step.find(' ')) + "</ZEK:Parameter>");
	replaceOnce(text, "<ZEK:Parameter name=\"End\" unit=\"d\">3</ZEK:Parameter>",
				"<ZEK:Parameter name=\"End\" unit=\"" + end.substr(end.find(' ') + 1) + "\">"
				+ end.substr(0, end.find(' ')) + "</ZEK:Parameter>");
	replaceOnce(text, "<Quantity unit=\"C\">Temperature</Quantity>\n\t\t\t\t<TimeType>None</TimeType>",
				"<Quantity>FluxHeatConduction</Quantity>\n\t\t\t\t<TimeType>None</TimeType>");
	replaceOnce(text, "<OutputGrid>SixHourly</OutputGrid>", "<OutputGrid>Daily</OutputGrid>");
	replaceOnce(text, "<Assignment type=\"Output\" location=\"Element\">\n\t\t\t<Reference>TemperatureProfile</Reference>\n"
					  "\t\t\t<Range>0 0 3 0</Range>",
				"<Assignment type=\"Output\" location=\"Left\">\n\t\t\t<Reference>TemperatureProfile</Reference>\n"
				"\t\t\t<Range>0 0 0 0</Range>");
	return text;
}

void runSolver(const std::string & projectFile) {
	KORVINA::ArgParser args;
	const char * argv[] = { "KorvinaSolver", projectFile.c_str() };
	args.parse(2, argv);
	KORVINA_MODEL::Model model;
	model.setupDirectories(args, args.m_projectFile);
	model.init(args);
	ODEKIT::SolverControlFramework framework(model.modelInterface());
	framework.m_logDir = model.dirs().logDir;
	framework.m_restartFilename = model.dirs().varDir.str() + "/restart.bin";
	framework.restart(0);
}

/*! Column 0 of every row of a result file. */
std::vector<double> firstColumn(TABLO::Tablo & file) {
	std::vector<double> v;
	for (unsigned int i = 0; i < file.m_timePoints.size(); ++i)
		v.push_back(file.data(i)[0]);
	return v;
}

} // namespace


TEST(ResultRowsOnFractionalGrids, EveryGridTimeHasOneTrueRow) {
	struct Case { const char * step; const char * end; double hours; double stepSeconds; };
	const Case cases[] = {
		{ "0.1666666667 h", "6 h", 6, 600.00000012 },
		{ "10 min", "6 h", 6, 600 },
		{ "7.3 min", "360 min", 6, 438 },
		{ "0.15 h", "6 h", 6, 540 },
		{ "450.5 s", "21600 s", 6, 450.5 },
		{ "1.5 s", "180 s", 180.0 / 3600, 1.5 },	// the finest step an output grid may have is 1 s
	};
	KorvinaTest::ScratchDir dir;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.step);
		KorvinaTest::MessageRecorder messages;
		const std::string folder = "run" + std::to_string(&c - cases);
		dir.write(folder + "/out_Masonry_2002.m6", dataFile("out_Masonry_2002.m6"));
		std::string project;
		ASSERT_NO_FATAL_FAILURE(project = fractionalGridProject(c.step, c.end, c.hours));
		const std::string projectFile = dir.write(folder + "/wall.k6p", project);
		ASSERT_NO_THROW(runSolver(projectFile));

		std::vector<double> expected;
		for (int k = 0; k * c.stepSeconds <= c.hours * 3600 * (1 + 1e-12); ++k)
			expected.push_back(k * c.stepSeconds);
		auto read = [&](const std::string & name) {
			std::unique_ptr<TABLO::Tablo> t(new TABLO::Tablo);
			t->read(dir.path(folder + "/wall/results/" + name + ".k6o"));
			return t;
		};
		const std::unique_ptr<TABLO::Tablo> now = read("TemperatureProfile");
		const std::unique_ptr<TABLO::Tablo> mean = read("TemperatureDailyMean");
		const std::unique_ptr<TABLO::Tablo> maxs = read("HeatFluxDailyMax");
		const std::unique_ptr<TABLO::Tablo> mins = read("HeatFluxDailyMin");
		const std::unique_ptr<TABLO::Tablo> integral = read("HeatFluxDailyIntegral");
		for (TABLO::Tablo * t : { now.get(), mean.get(), maxs.get(), mins.get(), integral.get() }) {
			ASSERT_EQ(t->m_timePoints.size(), expected.size()) << t->m_filename.str();
			for (std::size_t i = 0; i < expected.size(); ++i)
				ASSERT_NEAR(t->m_timePoints[i], expected[i], 1e-6 * expected[i] + 1e-9) << t->m_filename.str();
		}

		// the files hold twelve digits: comparisons allow for that
		const std::vector<double> F = firstColumn(*now), lo = firstColumn(*mins), hi = firstColumn(*maxs);
		const std::vector<double> I = firstColumn(*integral);
		int wrong = 0;
		for (std::size_t i = 1; i < expected.size() && wrong < 5; ++i) {
			const double slack = 1e-11 * (std::fabs(hi[i]) + std::fabs(lo[i])) + 1e-12;
			const double m = (I[i] - I[i - 1]) / (expected[i] - expected[i - 1]);
			const double mSlack = slack + 2e-11 * std::fabs(I[i]) / (expected[i] - expected[i - 1]);
			const bool ok = lo[i] <= m + mSlack && m <= hi[i] + mSlack
							&& lo[i] <= std::min(F[i - 1], F[i]) + slack && hi[i] >= std::max(F[i - 1], F[i]) - slack;
			if (!ok) {
				++wrong;
				ADD_FAILURE() << "row " << i << " at " << expected[i] << " s: min " << lo[i] << ", mean " << m
							  << ", max " << hi[i] << ", value at the start " << F[i - 1] << " and at the end " << F[i];
			}
		}
	}
}
