// The bundled example wall integrated to a steady state by the solver framework: the heat flux
// through both surfaces equals the temperature difference over the wall's total resistance.

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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
