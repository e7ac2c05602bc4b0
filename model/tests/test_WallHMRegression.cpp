// Three days of the coupled heat and moisture wall (the bundled example's project with a shorter
// interval) run as the solver program runs it, compared with the result files stored with the
// test data: any change of the evaluation that alters an output beyond rounding shows here.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/SolverFrameworkSettings.h>

#include "ModelRunFixture.h"

using KorvinaModelTest::ModelRun;

namespace {

/*! The value rows of a result file (the lines after the header's closing blank line). */
std::vector<std::vector<double> > resultRows(const std::string & path) {
	std::ifstream in(path);
	EXPECT_TRUE(in.good()) << path;
	std::vector<std::vector<double> > rows;
	std::string line;
	bool header = true;
	while (std::getline(in, line)) {
		if (header) {
			header = line.find_first_not_of(" \t\r") != std::string::npos;
			continue;
		}
		std::istringstream strm(line);
		std::vector<double> row;
		double v = 0;
		while (strm >> v)
			row.push_back(v);
		if (!row.empty())
			rows.push_back(row);
	}
	return rows;
}

} // namespace


TEST(WallHMRegression, ThreeDaysAgreeWithStoredResults) {
	const std::string example = std::string(KORVINA_TEST_DATA_DIR) + "/../../../examples/WallHM";
	ModelRun run("wallhm_3d.k6p", {}, { { "${Project Directory}/materials", example + "/materials" },
										{ "${Project Directory}/climate", example + "/climate" } });
	ASSERT_TRUE(run.initOrReport());
	ODEKIT::SolverControlFramework framework(run.model.modelInterface());
	KORVINA_MODEL::applySolverArguments(framework, run.args, run.model.dirs());
	ASSERT_NO_THROW(framework.restart(0));

	const std::string stored = std::string(KORVINA_TEST_DATA_DIR) + "/wallhm_3d/";
	const std::string results = run.model.dirs().resultsDir.str() + "/";
	for (const char * name : { "MoistureMassWall.k6o", "TemperatureFacade.k6o", "RelativeHumidityBehindRender.k6o",
							   "RelativeHumidityInsideSurface.k6o" })
	{
		SCOPED_TRACE(name);
		const std::vector<std::vector<double> > expected = resultRows(stored + name);
		const std::vector<std::vector<double> > actual = resultRows(results + name);
		ASSERT_EQ(expected.size(), 73u);	// hourly rows of three days
		ASSERT_EQ(actual.size(), expected.size());
		double worst = 0;
		for (std::size_t r = 0; r < expected.size(); ++r) {
			ASSERT_EQ(actual[r].size(), expected[r].size()) << "row " << r;
			for (std::size_t c = 0; c < expected[r].size(); ++c) {
				const double a = actual[r][c];
				const double e = expected[r][c];
				const double scale = std::max(std::fabs(a), std::fabs(e));
				if (a != e)
					worst = std::max(worst, std::fabs(a - e) / scale);
			}
		}
		EXPECT_LE(worst, 1e-6);
	}
}
