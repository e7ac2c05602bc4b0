// A small salt project set up and evaluated by the model object: a wall that takes up a brine
// through a solution contact at its left surface.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/ModelImpl.h>

#include "ModelRunFixture.h"
#include "SaltTestSupport.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::ModelRun;
using KorvinaModelTest::M_NACL;

namespace {

const std::vector<std::string> SALT_FILES = { "salt_sodium.sdb", "salt_brick_801.m6" };

std::vector<std::string> names(const std::vector<QuantityKey> & keys, std::size_t count) {
	std::vector<std::string> result;
	for (std::size_t i = 0; i < count && i < keys.size(); ++i)
		result.push_back(keys[i].m_name);
	return result;
}

} // namespace


TEST(SaltModelRun, SetupGivesSaltBalancesModulesAndOutputs) {
	ModelRun run("salt_wall.k6p", SALT_FILES);
	ASSERT_TRUE(run.initOrReport());
	const ModelImpl & m = run.impl();

	EXPECT_EQ(m.m_balanceEquationTypes, (std::vector<int>{ int(0x80000000u), 0x40000000, 0x08000000, 0x08000001 }));
	EXPECT_EQ(m.m_nBalanceEquations, 4u);
	EXPECT_EQ(m.m_n, 4u * 9);
	// one summation slot per balance equation in front of each list
	const std::vector<std::string> fluxSums = { "TotalFluxHeat", "TotalFluxMoisture", "TotalFluxSalt", "TotalFluxSalt1" };
	EXPECT_EQ(names(m.m_fluxQuantities, 4), fluxSums);
	EXPECT_EQ(names(m.m_boundaryFluxQuantities, 4), fluxSums);
	EXPECT_EQ(names(m.m_sourceQuantities, 4), (std::vector<std::string>{ "TotalSourceHeat", "TotalSourceMoisture",
																		   "TotalSourceSalt", "TotalSourceSalt1" }));

	std::vector<std::string> modules;
	for (const auto & f : m.m_fluxModules)
		modules.push_back(f->identifier());
	for (const char * id : { "FluxSaltTransport", "BCFluxSolutionContact", "FluxLiquidConvection" })
		EXPECT_NE(std::find(modules.begin(), modules.end(), id), modules.end()) << id;

	// the generated salt outputs on the project's only output grid
	std::vector<std::string> outputs;
	for (const KORVINA::OutputFile & of : m.m_project.m_outputs.m_outputFiles)
		outputs.push_back(of.m_name);
	EXPECT_EQ(outputs, (std::vector<std::string>{ "SaltModel - Intrinsic solution density", "SaltModel - Molality of Solution",
		"SaltModel - Water Activity", "SaltModel - Mass Density of NaCl_aq", "SaltModel - Mass Density of NaCl" }));

	// a 0.5 mol/kg solution filling 5 % of the volume
	const double water = 0.05 * 1000;
	for (unsigned int i = 0; i < 9; ++i) {
		EXPECT_NEAR(m.m_y0[4*i + 1], water, 1e-9) << i;
		EXPECT_NEAR(m.m_y0[4*i + 2], 0.5 * M_NACL * water, 1e-9) << i;
		EXPECT_EQ(m.m_y0[4*i + 3], 0) << i;
	}
}


TEST(SaltModelRun, BrineUptakeConservesSalt) {
	ModelRun run("salt_wall.k6p", SALT_FILES);
	ASSERT_TRUE(run.initOrReport());
	ModelImpl & m = run.impl();
	std::vector<double> ydot;
	ASSERT_EQ(run.evaluate(0, m.m_y0, ydot), 0);

	// the salt entering through the surface: convection with 1e-5 kg/(m2 s) of 2 mol/kg brine
	// and diffusion towards the weaker pore solution
	const Side * surface = nullptr;
	for (const Side & s : m.m_sides)
		if (s.m_interface != nullptr)
			surface = &s;
	ASSERT_TRUE(surface != nullptr);
	const double * row = m.m_sideFluxes[static_cast<unsigned int>(surface->m_number)];
	const auto bc = [&](const char * name) {
		return row[m.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::BCFLUX, name))];
	};
	EXPECT_NEAR(bc("FluxLiquidConvection"), 1e-5, 1e-15);
	EXPECT_NEAR(bc("FluxSaltConvection"), 2 * M_NACL * 1e-5, 1e-15);
	EXPECT_GT(bc("FluxSaltDiffusion"), 0);
	const double saltIn = (bc("FluxSaltConvection") + bc("FluxSaltDiffusion")) * surface->m_area;
	EXPECT_NEAR(bc("TotalFluxSalt"), bc("FluxSaltConvection") + bc("FluxSaltDiffusion"), 1e-18);

	// dissolved and crystallised salt of all elements change by exactly that amount
	double saltChange = 0;
	double waterChange = 0;
	for (unsigned int i = 0; i < m.m_elements.size(); ++i) {
		saltChange += (ydot[4*i + 2] + ydot[4*i + 3]) * m.m_elements[i].m_volume;
		waterChange += ydot[4*i + 1] * m.m_elements[i].m_volume;
	}
	EXPECT_NEAR(saltChange, saltIn, 1e-9 * saltIn);
	EXPECT_NEAR(waterChange, 1e-5 * surface->m_area, 1e-9);
	// the surface element gains, the far end does not notice yet
	EXPECT_GT(ydot[2], 0);
	EXPECT_NEAR(ydot[4*8 + 2], 0, 1e-12);
}


TEST(SaltModelRun, DayOfBrineUptakeKeepsTheWaterBalance) {
	// a day of integration by the solver framework: the wall holds exactly the imposed water
	// inflow more, and more salt than the brine brought in by convection alone (diffusion adds)
	ModelRun run("salt_wall.k6p", SALT_FILES);
	ASSERT_TRUE(run.initOrReport());
	ModelImpl & m = run.impl();
	const auto totals = [&m](const double * y, double & water, double & salt) {
		water = 0;
		salt = 0;
		for (unsigned int i = 0; i < m.m_elements.size(); ++i) {
			water += y[4*i + 1] * m.m_elements[i].m_volume;
			salt += (y[4*i + 2] + y[4*i + 3]) * m.m_elements[i].m_volume;
		}
	};
	double water0 = 0, salt0 = 0;
	totals(m.m_y0.data(), water0, salt0);

	ODEKIT::SolverControlFramework framework(run.model.modelInterface());
	framework.m_logDir = run.model.dirs().logDir;
	framework.m_restartFilename = run.model.dirs().varDir.str() + "/restart.bin";
	framework.m_restartMode = 0;
	ASSERT_NO_THROW(framework.restart(0));
	ASSERT_GE(framework.integrator()->t(), 86400);
	double water1 = 0, salt1 = 0;
	totals(framework.integrator()->y_out(86400), water1, salt1);
	EXPECT_NEAR(water1 - water0, 1e-5 * 86400, 1e-3 * 1e-5 * 86400);
	EXPECT_GT(salt1 - salt0, 2 * M_NACL * 1e-5 * 86400);
	EXPECT_LT(salt1 - salt0, 3 * 2 * M_NACL * 1e-5 * 86400);
}
