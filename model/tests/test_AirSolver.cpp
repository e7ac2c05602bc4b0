#include <cmath>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/Exception.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/Init.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Schedule.h>
#include <KORVINA/SolverSettings.h>

#include <KORVINA_MODEL/ModuleBEAir.h>

#include "PhysATestModel.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::RowModel;

namespace {

const double P0 = AirSolver::P_REF;

/*! A row of elements in x with the air balance, given permeabilities and 20 C. Interfaces get
	air-convection Exchange conditions with their own ambient pressure. */
struct AirRow {
	AirRow(const std::vector<double> & widths, const std::vector<double> & permeabilities) : row(widths) {
		row.setMaterial(PORA::Material());
		row.model.m_halfBandwidth = 1;
		row.model.m_t = 0;
		KORVINA::SolverSettings & s = row.model.m_project.m_init.m_solverSettings;
		s.m_para[KORVINA::SolverSettings::P_AbsTolAir].set("AbsTolAir", 1e-8);
		s.m_para[KORVINA::SolverSettings::P_RelTol].set("RelTol", 1e-5);
		m_permeabilities = permeabilities;
	}

	/*! Boundary side at the lower or upper x face of the element, exchanging air with pExt. */
	unsigned int addExchange(unsigned int element, bool upperFace, double c, double pExt, bool withClimate = true) {
		interfaces.emplace_back();
		conditions.emplace_back();
		KORVINA::BoundaryCond & bc = conditions.back();
		bc.m_type = KORVINA::BoundaryCond::BT_AirConvection;
		bc.m_kind = KORVINA::BoundaryCond::BK_Exchange;
		bc.m_name = "Air" + std::to_string(conditions.size());
		bc.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", c);
		if (withClimate) {
			climates.emplace_back();
			climates.back().m_type = KORVINA::ClimateCond::CT_GasPressure;
			climates.back().m_currentValue = pExt;
			bc.m_climateConds[KORVINA::ClimateCond::CT_GasPressure] = &climates.back();
		}
		interfaces.back().m_assignedBoundaryConds[KORVINA::BoundaryCond::BT_AirConvection].push_back(&bc);
		return row.addBoundarySide(element, upperFace, &interfaces.back());
	}

	/*! Sets up quantities and initial states; call after the sides are complete. */
	void setup() {
		row.setupQuantities({ &be }, { QuantityKey(ZEK::Quantity::STATE, "Temperature") });
		for (unsigned int i = 0; i < row.model.m_elements.size(); ++i) {
			be.setInitialConditions(i, nullptr);
			row.state(i, "AirPermeability") = m_permeabilities[i];
			row.state(i, "Temperature") = 293.15;
		}
	}

	double sideFlux(unsigned int side) {
		return row.flux(side, "FluxAirConvection", row.model.m_sides[side].m_interface != nullptr
											  ? ZEK::Quantity::BCFLUX : ZEK::Quantity::FLUX);
	}

	RowModel							row;
	ModuleBEAir							be;
	std::vector<double>					m_permeabilities;
	std::deque<KORVINA::Interface>		interfaces;
	std::deque<KORVINA::BoundaryCond>	conditions;
	std::deque<KORVINA::ClimateCond>	climates;
};

std::string exceptionText(const std::function<void()> & f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		return std::string(ex.what()) + " " + ex.messageStack().back().m_location;
	}
	return "no exception";
}

} // namespace


TEST(AirSolver, LayeredColumnFollowsSeriesResistances) {
	// three layers of different width and permeability between two ambient pressures
	const std::vector<double> d = { 0.1, 0.2, 0.1 };
	const std::vector<double> K = { 1e-6, 4e-6, 2e-6 };
	AirRow f(d, K);
	const double c1 = 4e-5, c2 = 8e-5, pL = P0 + 100, pR = P0 - 20;
	const unsigned int left = f.addExchange(0, false, c1, pL);
	const unsigned int right = f.addExchange(2, true, c2, pR);
	f.setup();
	EXPECT_DOUBLE_EQ(f.row.state(1, "GasPressure"), P0);
	EXPECT_EQ(f.be.solver(), nullptr);

	f.be.updateAirFlow();

	const double r01 = d[0]/2/K[0] + d[1]/2/K[1];
	const double r12 = d[1]/2/K[1] + d[2]/2/K[2];
	const double g = (pL - pR) / (1/c1 + r01 + r12 + 1/c2);
	for (unsigned int side : { 0u, 1u, left, right })
		EXPECT_NEAR(f.sideFlux(side), g, 1e-12 * g) << "side " << side;
	// pressures drop linearly with the resistance passed
	const double p0 = pL - g/c1, p1 = p0 - g*r01, p2 = p1 - g*r12;
	EXPECT_NEAR(f.row.state(0, "GasPressure"), p0, 1e-7);
	EXPECT_NEAR(f.row.state(1, "GasPressure"), p1, 1e-7);
	EXPECT_NEAR(f.row.state(2, "GasPressure"), p2, 1e-7);
	EXPECT_NEAR(f.row.state(2, "GasPressureOffset"), p2 - P0, 1e-7);
	EXPECT_NEAR(p2 - pR, g/c2, 1e-9);
	// every element has both x sides: |g| + |g| over twice the air density
	EXPECT_NEAR(f.row.state(1, "AirVelocityMagnitude"), g / 1.205, 1e-12);

	// the next time point starts from the solution and keeps it
	f.row.model.m_t = 3600;
	f.be.updateAirFlow();
	EXPECT_NEAR(f.row.state(1, "GasPressure"), p1, 1e-7);
	EXPECT_DOUBLE_EQ(f.be.solver()->m_time, 3600);
}


TEST(AirSolver, EqualAmbientPressuresGiveNoFlow) {
	AirRow f({ 0.05, 0.05 }, { 1e-6, 1e-6 });
	const unsigned int left = f.addExchange(0, false, 1e-4, P0);
	f.addExchange(1, true, 1e-4, P0);
	// a strong condition outside its schedule takes no part
	KORVINA::Schedule off;
	off.m_enabled = false;
	f.conditions.emplace_back(f.conditions.front());
	KORVINA::BoundaryCond & gust = f.conditions.back();
	gust.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient].set("ExchangeCoefficient", 1);
	gust.m_climateConds[KORVINA::ClimateCond::CT_GasPressure] = nullptr;
	gust.m_schedule = &off;
	f.interfaces[0].m_assignedBoundaryConds[KORVINA::BoundaryCond::BT_AirConvection].push_back(&gust);
	ASSERT_EQ(f.row.model.m_sides[left].m_interface, &f.interfaces[0]);
	f.setup();
	f.be.updateAirFlow();
	for (unsigned int k = 0; k < 3; ++k)
		EXPECT_EQ(f.sideFlux(k), 0);
	EXPECT_EQ(f.row.state(0, "GasPressureOffset"), 0);
	EXPECT_EQ(f.row.state(1, "AirVelocityMagnitude"), 0);
}


TEST(AirSolver, AirTightElementIsolatesItsNeighbours) {
	AirRow f({ 0.05, 0.05, 0.05 }, { 1e-6, 1e-6, 1e-6 });
	f.row.model.m_materials.resize(2);
	f.row.model.m_materials[1].m_identification.m_flags = PORA::MaterialIdentification::AIR_TIGHT;
	f.row.setMaterial(0, 0);
	f.row.setMaterial(1, 1);
	f.row.setMaterial(2, 0);
	f.addExchange(0, false, 1e-4, P0 + 50);
	f.addExchange(2, true, 1e-4, P0 - 50);
	f.setup();
	f.be.updateAirFlow();
	// no path through the tight layer: each outer element takes its ambient pressure, the tight
	// one keeps a unit diagonal and its start pressure
	EXPECT_NEAR(f.row.state(0, "GasPressure"), P0 + 50, 1e-9);
	EXPECT_NEAR(f.row.state(2, "GasPressure"), P0 - 50, 1e-9);
	EXPECT_DOUBLE_EQ(f.row.state(1, "GasPressure"), P0);
	for (unsigned int k = 0; k < 4; ++k)
		EXPECT_NEAR(f.sideFlux(k), 0, 1e-15);
}


TEST(AirSolver, ZSidesTakePartInTheMassBalance) {
	// element 0 and 1 touch only through a z side; air enters at the lower x face of element 0
	// and leaves at the upper x face of element 1
	AirRow f({ 0.1, 0.1 }, { 1e-6, 3e-6 });
	Side & s = f.row.model.m_sides[0];
	s.m_direction = 2;
	s.m_distance = 0.5;
	s.m_weightLeft = s.m_weightRight = 0.5;
	s.m_area = 0.1;
	f.row.model.m_elements[0].m_sides[Element::SL_UpperX] = -1;
	f.row.model.m_elements[0].m_sides[Element::SL_UpperZ] = 0;
	f.row.model.m_elements[1].m_sides[Element::SL_LowerX] = -1;
	f.row.model.m_elements[1].m_sides[Element::SL_LowerZ] = 0;
	const unsigned int in = f.addExchange(0, false, 2e-5, P0 + 10);
	const unsigned int out = f.addExchange(1, true, 2e-5, P0);
	f.setup();
	f.be.updateAirFlow();
	// mass flow rate (area 1 m2 at the x faces, 0.1 m2 through z) is the same everywhere
	const double Rz = (0.25/1e-6 + 0.25/3e-6) / 0.1;
	const double G = 10 / (1/2e-5 + Rz + 1/2e-5);
	EXPECT_NEAR(f.sideFlux(in), G, 1e-9 * G);
	EXPECT_NEAR(f.sideFlux(out), G, 1e-9 * G);
	EXPECT_NEAR(f.sideFlux(0) * 0.1, G, 1e-9 * G);
	// element 0 has no upper x side: no x velocity, only the z part is missing as well
	EXPECT_EQ(f.row.state(0, "AirVelocityMagnitude"), 0);
}


TEST(AirSolver, BuoyancyGivesHydrostaticProfileInYOnly) {
	// two elements stacked in y (side 0 turned vertical), open to the ambient at the bottom
	AirRow f({ 0.5, 0.5 }, { 1e-6, 1e-6 });
	f.row.model.m_project.m_init.m_flags[KORVINA::Init::F_UseBouyancyGas].set("UseBouyancyGas", true);
	Side & s = f.row.model.m_sides[0];
	s.m_direction = 1;
	f.row.model.m_elements[0].m_sides[Element::SL_UpperX] = -1;
	f.row.model.m_elements[0].m_sides[Element::SL_UpperY] = 0;
	f.row.model.m_elements[1].m_sides[Element::SL_LowerX] = -1;
	f.row.model.m_elements[1].m_sides[Element::SL_LowerY] = 0;
	f.addExchange(0, false, 1e-4, P0);
	f.setup();
	f.row.state(0, "Temperature") = 300;
	f.row.state(1, "Temperature") = 310;
	f.be.updateAirFlow();
	const double rho = 0.5 * P0 / (287.1 * 300) + 0.5 * P0 / (287.1 * 310);
	EXPECT_NEAR(f.row.state(0, "GasPressure"), P0, 1e-9);
	EXPECT_NEAR(f.row.state(1, "GasPressure") - f.row.state(0, "GasPressure"), -9.807 * rho * 0.5, 1e-8);
	EXPECT_NEAR(f.sideFlux(0), 0, 1e-15);

	// the same side in x carries no buoyancy term: equal pressures, no flux
	AirRow h({ 0.5, 0.5 }, { 1e-6, 1e-6 });
	h.row.model.m_project.m_init.m_flags[KORVINA::Init::F_UseBouyancyGas].set("UseBouyancyGas", true);
	h.addExchange(0, false, 1e-4, P0);
	h.setup();
	h.be.updateAirFlow();
	EXPECT_NEAR(h.row.state(1, "GasPressure"), P0, 1e-9);
}


TEST(AirSolver, FailuresKeepThePreviousPressures) {
	// a closed column has no pressure level: singular matrix
	{
		AirRow f({ 0.1, 0.1 }, { 1e-6, 1e-6 });
		f.setup();
		EXPECT_NE(exceptionText([&] { f.be.updateAirFlow(); }).find(
					  "Error while decomposition of pressure field update matrix! Zero element found in diagonal "
					  "(last element)!"), std::string::npos);
	}
	// an active Exchange condition without ambient pressure
	{
		AirRow f({ 0.1 }, { 1e-6 });
		f.addExchange(0, false, 1e-4, P0, false);
		f.setup();
		const std::string text = exceptionText([&] { f.be.updateAirFlow(); });
		EXPECT_NE(text.find("Invalid reference in boundary condition 'Air1'"), std::string::npos) << text;
		EXPECT_NE(text.find("[AirSolver::buildAirMatrix]"), std::string::npos) << text;
	}
	// permeabilities far below the floor of the Jacobian (1e-15): the matrix couples the two
	// elements much more strongly than the fluxes do, so the steps towards the solution stay tiny
	{
		AirRow f({ 0.1, 0.1 }, { 1e-20, 1e-20 });
		f.addExchange(0, false, 1e-17, P0 + 100);
		f.addExchange(1, true, 1e-17, P0);
		f.setup();
		const std::string text = exceptionText([&] { f.be.updateAirFlow(); });
		EXPECT_NE(text.find("Error in air balance: Newton iteration did not converge after 3 iterations!"),
				  std::string::npos) << text;
		ASSERT_NE(f.be.solver(), nullptr);
		EXPECT_DOUBLE_EQ(f.be.solver()->m_pressure[0], P0);
		EXPECT_DOUBLE_EQ(f.row.state(0, "GasPressure"), P0);
	}
}
