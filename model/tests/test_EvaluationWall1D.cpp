// The bundled example wall integrated to a steady state by the solver framework: the heat flux
// through both surfaces equals the temperature difference over the wall's total resistance.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA/ArgParser.h>

#include <KORVINA_MODEL/Model.h>
#include <KORVINA_MODEL/ModelImpl.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "FakeModules.h"

using namespace KORVINA_MODEL;

namespace {

/*! A copy of the example folder; the project's one-year interval and grids are shortened to
	the given days (the wall is steady within a few days). */
std::string copyExampleWall(const KorvinaTest::ScratchDir & dir, int days) {
	const std::filesystem::path source = std::filesystem::path(KORVINA_TEST_DATA_DIR) / "../../../examples/Wall1D";
	const std::filesystem::path target = dir.path("Wall1D");
	std::filesystem::copy(source, target, std::filesystem::copy_options::recursive);
	const std::filesystem::path project = target / "Wall1D.k6p";
	std::ifstream in(project);
	std::stringstream strm;
	strm << in.rdbuf();
	std::string text = strm.str();
	const std::string year = "unit=\"d\">365<";
	const std::string shorter = "unit=\"d\">" + std::to_string(days) + "<";
	for (std::size_t pos = text.find(year); pos != std::string::npos; pos = text.find(year, pos))
		text.replace(pos, year.size(), shorter);
	std::ofstream(project, std::ios::trunc) << text;
	return project.string();
}

} // namespace


TEST(EvaluationWall1D, SteadyHeatFluxMatchesTheWallResistance) {
	KorvinaTest::ScratchDir dir;
	KorvinaTest::MessageRecorder rec;
	const std::string project = copyExampleWall(dir, 10);

	KORVINA::ArgParser args;
	const std::string projectArg = project;
	const char * argv[] = { "KorvinaSolver", projectArg.c_str() };
	args.parse(2, argv);
	Model model;
	const std::string errors = KorvinaModelTest::thrownStack([&] {
		model.setupDirectories(args, ZEK::Path(project));
		model.init(args);
		ODEKIT::SolverControlFramework framework(model.modelInterface());
		framework.m_logDir = model.dirs().logDir;
		framework.m_restartFilename = model.dirs().varDir.str() + "/restart.bin";
		framework.m_restartMode = 0;	// only the final restart block: the test is about the physics
		framework.restart(0);
	});
	ASSERT_EQ(errors, "<no exception>");

	const ModelImpl & m = *model.impl();
	ASSERT_EQ(m.m_nElements, 100);
	EXPECT_NEAR(m.t(), 10 * 86400.0, 1e-3) << "integrated to the end";

	// outside: Rse 1/25, render 0.02 m / 0.8, insulation 0.10 m / 0.035, masonry 0.24 m / 0.6, Rsi 1/8
	const double R = 1.0/25 + 0.02/0.8 + 0.10/0.035 + 0.24/0.6 + 1.0/8;
	const double q = (20.0 - -5.0) / R;
	const unsigned int slot = m.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::BCFLUX, "FluxHeatConduction"));
	int boundarySides = 0;
	for (unsigned int k = 0; k < m.m_sides.size(); ++k) {
		if (m.m_sides[k].m_interface == nullptr)
			continue;
		++boundarySides;
		// heat flows from the room (right) to the outside (left): against the x direction
		const double flux = m.m_sideFluxes[k][slot];
		EXPECT_NEAR(flux, -q, 0.005 * q) << "side " << k << " of interface " << m.m_sides[k].m_interface->m_name;
	}
	EXPECT_EQ(boundarySides, 2);
}


namespace {

/*! The values of a result file's rows (all columns after the time), empty when it has none. */
std::vector<double> resultValues(const std::filesystem::path & file) {
	std::ifstream in(file);
	std::string line;
	std::vector<double> values;
	while (std::getline(in, line)) {
		// header lines are "KEY = value"
		if (line.find('=') != std::string::npos)
			continue;
		std::istringstream words(line);
		double t = 0, v = 0;
		if (!(words >> t))
			continue;
		while (words >> v)
			values.push_back(v);
	}
	return values;
}

} // namespace


// A fixed explicit Euler step above the stability limit grows an oscillation that stays finite
// (a flux of -1e200 W/m2 after two days); the run must end with an error as soon as a
// temperature leaves the physical range, and no result row may hold such a value. Integrators
// with error control take an unsuitable first step back and finish.
TEST(EvaluationWall1D, TemperaturesOutsideThePhysicalRangeEndTheRun) {
	struct Case { const char * integrator; const char * initialStep; bool fails; };
	const Case cases[] = {
		{ "ExplicitEuler",	"0.2",	false },
		{ "ExplicitEuler",	"1",	true },
		{ "ExplicitEuler",	"60",	true },
		{ "CVODE",			"1",	false },
		{ "CVODE",			"600",	false },
		{ "ImplicitEuler",	"1",	false },
		{ "ImplicitEuler",	"600",	false },
		{ "RK",				"1",	false },
		{ "RK",				"600",	false },
	};
	for (const Case & c : cases) {
		const std::string tag = std::string(c.integrator) + " with a first step of " + c.initialStep + " s";
		KorvinaTest::ScratchDir dir;
		KorvinaTest::MessageRecorder rec;
		const std::string project = copyExampleWall(dir, 1);
		{
			// twenty minutes with outputs every five minutes
			std::ifstream in(project);
			std::stringstream strm;
			strm << in.rdbuf();
			std::string text = strm.str();
			const std::vector<std::pair<std::string, std::string> > edits = {
				{ "name=\"StepSize\" unit=\"h\">1<", "name=\"StepSize\" unit=\"min\">5<" },
				{ "name=\"StepSize\" unit=\"d\">1<", "name=\"StepSize\" unit=\"min\">5<" },
				{ "unit=\"d\">1<", "unit=\"min\">20<" },
				{ "</SolverParameter>", std::string("<ZEK:Parameter name=\"InitialTimeStep\" unit=\"s\">") + c.initialStep
				  + "</ZEK:Parameter>\n<Integrator>" + c.integrator + "</Integrator>\n</SolverParameter>" }
			};
			for (const auto & e : edits) {
				ASSERT_NE(text.find(e.first), std::string::npos) << e.first;
				for (std::size_t pos = text.find(e.first); pos != std::string::npos; pos = text.find(e.first, pos + e.second.size()))
					text.replace(pos, e.first.size(), e.second);
			}
			std::ofstream(project, std::ios::trunc) << text;
		}

		KORVINA::ArgParser args;
		const char * argv[] = { "KorvinaSolver", project.c_str() };
		args.parse(2, argv);
		Model model;
		const std::string errors = KorvinaModelTest::thrownStack([&] {
			model.setupDirectories(args, ZEK::Path(project));
			model.init(args);
			ODEKIT::SolverControlFramework framework(model.modelInterface());
			framework.m_logDir = model.dirs().logDir;
			framework.m_restartFilename = model.dirs().varDir.str() + "/restart.bin";
			framework.m_restartMode = 0;
			framework.restart(0);
		});
		if (c.fails) {
			EXPECT_NE(errors.find("The solution left the physical range at t="), std::string::npos) << tag << ": " << errors;
			EXPECT_NE(errors.find("temperature of element #"), std::string::npos) << tag << ": " << errors;
		}
		else {
			EXPECT_EQ(errors, "<no exception>") << tag;
			EXPECT_NEAR(model.impl()->t(), 1200, 1e-6) << tag;
		}

		// every temperature written lies within the range; every flux stays within what the
		// climates (-5 C outside, 20 C inside) can drive through the wall
		int files = 0;
		for (const auto & entry : std::filesystem::directory_iterator(model.dirs().resultsDir.str())) {
			if (entry.path().extension() != ".k6o")
				continue;
			++files;
			const std::string name = entry.path().filename().string();
			const bool temperature = name.find("Temperature") != std::string::npos;
			for (double v : resultValues(entry.path())) {
				if (temperature)
					ASSERT_TRUE(v >= -273.15 && v <= 200) << tag << ": " << name << " holds " << v;
				else
					ASSERT_TRUE(std::fabs(v) < 1e6) << tag << ": " << name << " holds " << v;
			}
		}
		EXPECT_GT(files, 0) << tag;
	}
}
