// Air flow through a small 1D wall set up by the model object from a project file: the steady
// air flux and pressure field of air-convection Exchange conditions at both surfaces, the
// temperature profile of heat carried by that air, and a pressure field that cannot be solved.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>

#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/ModuleBEAir.h>

#include "FakeModules.h"
#include "ModelRunFixture.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::ModelRun;

namespace {

// the wall of air_wall.k6p: 40 cells of 2.5 mm between two cells of 0.1 mm
const double L = 40 * 0.0025 + 2 * 0.0001;
const double K = 1e-6;					// air permeability of the wool, s
const double C_WINDWARD = 1e-4;			// exchange coefficients, s/m
const double C_LEEWARD = 5e-5;
const double DP = 100;					// ambient pressure difference, Pa
const double LAMBDA = 0.04;				// W/(m K)
const double T_COLD = 273.15;
const double T_WARM = 293.15;

double state(const ModelImpl & m, unsigned int element, const char * name) {
	return m.m_elementStates[element][m.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, name))];
}

double sideAirFlux(const ModelImpl & m, unsigned int side) {
	const ZEK::Quantity::type_t kind = m.m_sides[side].m_interface != nullptr ? ZEK::Quantity::BCFLUX
																			 : ZEK::Quantity::FLUX;
	return m.m_sideFluxes[side][m.resolveQuantityIndex(ZEK::Quantity(kind, "FluxAirConvection"))];
}

/*! Sets the model up, evaluates the initial state and moves on to the next time point, where the
	model solves the air flow field. */
void initAndSolveAirFlow(ModelRun & run) {
	ASSERT_TRUE(run.initOrReport());
	ModelImpl & m = run.impl();
	std::vector<double> ydot;
	ASSERT_EQ(run.evaluate(0, m.m_y0, ydot), 0);
	ASSERT_TRUE(ModuleBEAir::airPartOf(*m.m_moduleBE) != nullptr);
	m.setTime(60);
}

/*! Solves ydot(y) = 0 at the model's current time by Newton iteration with a difference
	Jacobian (dense, small models only). */
std::vector<double> steadyState(ModelRun & run, double h) {
	ModelImpl & m = run.impl();
	const double t = m.t();
	const std::size_t n = m.n();
	std::vector<double> y = m.m_y0;
	std::vector<double> f, fh;
	for (int iter = 0; iter < 4; ++iter) {
		EXPECT_EQ(run.evaluate(t, y, f), 0);
		std::vector<double> J(n * n);
		for (std::size_t j = 0; j < n; ++j) {
			std::vector<double> yh = y;
			yh[j] += h;
			EXPECT_EQ(run.evaluate(t, yh, fh), 0);
			for (std::size_t i = 0; i < n; ++i)
				J[i*n + j] = (fh[i] - f[i]) / h;
		}
		// Gaussian elimination with partial pivoting for J dy = -f
		std::vector<double> dy(n);
		for (std::size_t i = 0; i < n; ++i)
			dy[i] = -f[i];
		for (std::size_t c = 0; c < n; ++c) {
			std::size_t p = c;
			for (std::size_t r = c + 1; r < n; ++r)
				if (std::fabs(J[r*n + c]) > std::fabs(J[p*n + c]))
					p = r;
			for (std::size_t k = 0; k < n; ++k)
				std::swap(J[c*n + k], J[p*n + k]);
			std::swap(dy[c], dy[p]);
			for (std::size_t r = c + 1; r < n; ++r) {
				const double factor = J[r*n + c] / J[c*n + c];
				for (std::size_t k = c; k < n; ++k)
					J[r*n + k] -= factor * J[c*n + k];
				dy[r] -= factor * dy[c];
			}
		}
		for (std::size_t c = n; c-- > 0;) {
			for (std::size_t k = c + 1; k < n; ++k)
				dy[c] -= J[c*n + k] * dy[k];
			dy[c] /= J[c*n + c];
		}
		for (std::size_t i = 0; i < n; ++i)
			y[i] += dy[i];
	}
	EXPECT_EQ(run.evaluate(t, y, f), 0);
	return y;
}

} // namespace


TEST(AirFlowRun, SteadyFluxAndLinearPressureOffsetBetweenExchangeConditions) {
	ModelRun run("air_wall.k6p", { "air_wool_701.m6" });
	initAndSolveAirFlow(run);
	ASSERT_FALSE(HasFailure());
	const ModelImpl & m = run.impl();

	// series resistances of both surfaces and the wool
	const double g = DP / (1 / C_WINDWARD + L / K + 1 / C_LEEWARD);
	unsigned int xSides = 0;
	for (unsigned int k = 0; k < m.m_sides.size(); ++k) {
		if (m.m_sides[k].m_direction != 0)
			continue;
		++xSides;
		EXPECT_NEAR(sideAirFlux(m, k), g, 1e-3 * g) << "side " << k;
	}
	EXPECT_EQ(xSides, 43u);

	// the offset falls linearly through the wool, from just below the windward ambient pressure
	const unsigned int n = static_cast<unsigned int>(m.m_elements.size());
	ASSERT_EQ(n, 42u);
	for (unsigned int i = 0; i < n; ++i) {
		const double x = m.m_elements[i].m_x;
		const double expected = DP - g / C_WINDWARD - g * x / K;
		EXPECT_NEAR(state(m, i, "GasPressureOffset"), expected, 0.002 * DP) << "element " << i << " at x = " << x;
		EXPECT_DOUBLE_EQ(state(m, i, "GasPressure"), 101325 + state(m, i, "GasPressureOffset"));
	}
	// the mean velocity of an inner element is the mass flux over the air density
	EXPECT_NEAR(state(m, 10, "AirVelocityMagnitude"), g / 1.205, 1e-3 * g);
}


TEST(AirFlowRun, TemperatureFollowsTheConvectionDiffusionProfile) {
	ModelRun run("air_wall.k6p", { "air_wool_701.m6" });
	initAndSolveAirFlow(run);
	ASSERT_FALSE(HasFailure());
	steadyState(run, 100);
	const ModelImpl & m = run.impl();

	const double g = DP / (1 / C_WINDWARD + L / K + 1 / C_LEEWARD);
	const double Pe = g * 1006 * L / LAMBDA;
	ASSERT_GT(Pe, 1.5) << "the profile must differ clearly from the linear one";
	double largestDeviationFromLinear = 0;
	for (unsigned int i = 0; i < m.m_elements.size(); ++i) {
		const double x = m.m_elements[i].m_x;
		const double theta = (state(m, i, "Temperature") - T_COLD) / (T_WARM - T_COLD);
		const double expected = (std::exp(Pe * x / L) - 1) / (std::exp(Pe) - 1);
		// the enthalpy is carried upwind, which adds a little numerical diffusion on 2.5 mm cells
		EXPECT_NEAR(theta, expected, 0.01) << "element " << i << " at x = " << x;
		largestDeviationFromLinear = std::max(largestDeviationFromLinear, std::fabs(theta - x / L));
	}
	EXPECT_GT(largestDeviationFromLinear, 0.1);
}


TEST(AirFlowRun, UnsolvablePressureFieldKeepsThePreviousPressures) {
	// a membrane of tiny permeability in the middle, weak exchange at the surfaces: the pressure
	// matrix (with its permeability floor) predicts the jump at the membrane too poorly for the
	// three Newton steps
	ModelRun run("air_wall.k6p", { "air_wool_701.m6", "air_membrane_702.m6" }, {
		{ "</Materials>", "<MaterialReference name=\"Membrane [702]\" color=\"#202020\" hatchCode=\"1\">"
						  "${Project Directory}/air_membrane_702.m6</MaterialReference></Materials>" },
		{ "</Assignments>", "<Assignment type=\"Material\" location=\"Element\"><Reference>Membrane [702]</Reference>"
							"<Range>20 0 20 0</Range></Assignment></Assignments>" },
		{ "unit=\"s/m\">1e-4<", "unit=\"s/m\">2e-13<" },
		{ "unit=\"s/m\">5e-5<", "unit=\"s/m\">2e-13<" } });
	ASSERT_TRUE(run.initOrReport());
	ModelImpl & m = run.impl();
	std::vector<double> ydot;
	ASSERT_EQ(run.evaluate(0, m.m_y0, ydot), 0);
	ModuleBEAir * air = ModuleBEAir::airPartOf(*m.m_moduleBE);
	ASSERT_TRUE(air != nullptr);
	// the model solves the air flow field whenever its time moves on
	EXPECT_EQ(KorvinaModelTest::thrownText([&] { m.setTime(60); }),
			  "Error in air balance: Newton iteration did not converge after 3 iterations!");
	for (unsigned int i = 0; i < m.m_elements.size(); ++i) {
		EXPECT_EQ(air->solver()->m_pressure[i], 101325) << i;
		EXPECT_EQ(state(m, i, "GasPressure"), 101325) << i;
	}
}


TEST(AirFlowRun, ZSidesKeepEveryElementBalancedIn3D) {
	// the wall in two layers along z; a third surface at the back of the middle cells blows air
	// in, which must leave through both ends, partly across the z sides between the layers
	ModelRun run("air_wall.k6p", { "air_wool_701.m6" }, {
		{ "<ZSteps unit=\"m\">1</ZSteps>", "<ZSteps unit=\"m\">0.5 0.5</ZSteps>" },
		{ "<Range>0 0 41 0</Range>", "<Range>0 0 0 41 0 1</Range>" },
		{ "<Range>0 0 0 0</Range>", "<Range>0 0 0 0 0 1</Range>" },
		{ "<Range>41 0 41 0</Range>", "<Range>41 0 0 41 0 1</Range>" },
		{ "<Range>0 0 41 0</Range>", "<Range>0 0 0 41 0 1</Range>" },
		{ "</Interfaces>", "<Interface name=\"Back\" type=\"Detailed\"><BCReference>BackAir</BCReference></Interface>"
						   "</Interfaces>" },
		{ "</ClimateConditions>", "<ClimateCondition name=\"BackPressure\" type=\"GasPressure\" kind=\"Constant\">"
								  "<ZEK:Parameter name=\"ConstantValue\" unit=\"Pa\">101600</ZEK:Parameter>"
								  "</ClimateCondition></ClimateConditions>" },
		{ "</BoundaryConditions>", "<BoundaryCondition name=\"BackAir\" type=\"AirConvection\" kind=\"Exchange\">"
								   "<ZEK:Parameter name=\"ExchangeCoefficient\" unit=\"s/m\">1e-4</ZEK:Parameter>"
								   "<CCReference type=\"GasPressure\">BackPressure</CCReference>"
								   "<CCReference type=\"Temperature\">Cold</CCReference></BoundaryCondition>"
								   "</BoundaryConditions>" },
		{ "</Assignments>", "<Assignment type=\"Interface\" location=\"Back\"><Reference>Back</Reference>"
							"<Range>15 0 0 25 0 0</Range></Assignment></Assignments>" } });
	initAndSolveAirFlow(run);
	ASSERT_FALSE(HasFailure());
	const ModelImpl & m = run.impl();
	ASSERT_EQ(m.m_elements.size(), 84u);

	double zTransport = 0;
	double netInflow = 0;
	for (unsigned int k = 0; k < m.m_sides.size(); ++k) {
		const Side & s = m.m_sides[k];
		if (s.m_direction == 2 && s.m_interface == nullptr)
			zTransport += std::fabs(sideAirFlux(m, k)) * s.m_area;
		if (s.m_interface != nullptr)
			netInflow += (s.m_leftElement >= 0 ? -1 : 1) * sideAirFlux(m, k) * s.m_area;
	}
	EXPECT_GT(zTransport, 1e-6) << "air crosses between the layers";
	EXPECT_NEAR(netInflow, 0, 1e-12) << "what enters at the surfaces leaves there";
	for (unsigned int i = 0; i < m.m_elements.size(); ++i) {
		const Element & e = m.m_elements[i];
		double balance = 0;
		for (int link = 0; link < Element::NUM_SL; ++link) {
			if (e.m_sides[link] < 0)
				continue;
			const unsigned int k = static_cast<unsigned int>(e.m_sides[link]);
			balance += ((link % 2) == 0 ? 1 : -1) * sideAirFlux(m, k) * m.m_sides[k].m_area;
		}
		EXPECT_NEAR(balance, 0, 1e-12) << "element " << i;
	}
}
