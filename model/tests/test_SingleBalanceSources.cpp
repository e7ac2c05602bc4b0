// Field conditions in models of a single balance, set up from a project file: a brick wall with
// penetrating rain, an air change, a water source and air leakage from the room, computed with
// the moisture balance alone and with the energy balance alone. Without the energy balance the
// construction is at IsothermalTRef; without the moisture balance nothing limits the rain source.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/MoisturePhysics.h>

#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/SolverControlFramework.h>

#include <KORVINA/FieldCond.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include "FakeModules.h"
#include "ModelRunFixture.h"

using namespace KORVINA_MODEL;
using KorvinaModelTest::ModelRun;
using KorvinaModelTest::thrownStack;

namespace {

const double R_V = 461.89;
const double T_OUTDOOR = 278.15;
const double T_ROOM = 295.15;
const double T_REF = 283.15;		// IsothermalTRef of the project
const double THICKNESS = 0.02;		// of each element

/*! The element at grid column i. */
unsigned int elementAt(const ModelImpl & m, unsigned int i) {
	for (std::size_t k = 0; k < m.m_elements.size(); ++k)
		if (m.m_elements[k].m_i == i)
			return static_cast<unsigned int>(k);
	ADD_FAILURE() << "no element in column " << i;
	return 0;
}

double source(const ModelImpl & m, unsigned int column, const char * name) {
	return m.m_elementSources[elementAt(m, column)][m.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::SOURCE, name))];
}

double state(const ModelImpl & m, unsigned int column, const char * name) {
	return m.m_elementStates[elementAt(m, column)][m.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, name))];
}

bool hasSource(const ModelImpl & m, const char * name) {
	for (const QuantityKey & k : m.m_sourceQuantities)
		if (k.m_name == name)
			return true;
	return false;
}

const KORVINA::FieldCond & fieldCond(const ModelImpl & m, const std::string & name) {
	for (const KORVINA::FieldCond & fc : m.m_project.m_conditions.m_fieldConditions)
		if (fc.m_name == name)
			return fc;
	throw std::logic_error("no field condition " + name);
}

double vaporDensity(double T, double rh) {
	return ZEK::saturationVaporPressure(T) * rh / (R_V * T);
}

/*! The leakage moisture load of the room air passing a construction whose coldest point is at
	Tmin, per m3 of the leakage element. */
double leakageLoad(const ModelImpl & m, double Tmin) {
	const KORVINA::FieldCond & fc = fieldCond(m, "Leakage");
	const double dp = 9.807 * 5 * 0.5 * 1.3 * (T_ROOM - T_OUTDOOR) / T_ROOM + 2;
	const double d = vaporDensity(T_ROOM, 0.6) - vaporDensity(Tmin, 1);
	return dp * fc.m_para[KORVINA::FieldCond::FP_ConvectiveSourcekCL].value * d / THICKNESS;
}

/*! Sets the project up with the balance module, evaluates the initial state and runs the
	project's six hours; false (with the messages as a failure) when any of it fails. */
bool setUpEvaluateAndRun(ModelRun & run) {
	if (!run.initOrReport())
		return false;
	ModelImpl & m = run.impl();
	std::vector<double> ydot;
	EXPECT_EQ(run.evaluate(0, m.m_y0, ydot), 0);

	ODEKIT::SolverControlFramework framework(run.model.modelInterface());
	framework.m_logDir = run.model.dirs().logDir;
	framework.m_restartFilename = run.model.dirs().varDir.str() + "/restart.bin";
	framework.m_restartMode = 0;
	const std::string stack = thrownStack([&] { framework.restart(0); });
	EXPECT_EQ(stack, "<no exception>");
	EXPECT_GE(framework.integrator()->t(), 6 * 3600.0);
	// back to the initial state for the checks of the source values
	EXPECT_EQ(run.evaluate(0, m.m_y0, ydot), 0);
	return stack == "<no exception>";
}

} // namespace


TEST(SingleBalanceSources, MoistureOnlyModelUsesTheReferenceTemperature) {
	ModelRun run("singlebalance/sources_wall.k6p", { "pa_brick_901.m6" });
	ASSERT_TRUE(setUpEvaluateAndRun(run));
	const ModelImpl & m = run.impl();
	ASSERT_EQ(m.m_balanceFlags, static_cast<unsigned int>(BE_MOISTURE));
	EXPECT_THROW(m.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "Temperature")), ZEK::Exception);

	// penetrating rain over the two elements of the region (0.04 m), entering at the outdoor
	// temperature; the enthalpy is reported for outputs only
	const double rain = 1e-4 * 0.01 / (2 * THICKNESS);
	for (unsigned int i : { 1u, 2u }) {
		EXPECT_NEAR(source(m, i, "MoistureLoadRainPenetration"), rain, 1e-15) << i;
		EXPECT_NEAR(source(m, i, "MoistureLoadEnthalpyRainPenetration"), rain * 4180 * T_OUTDOOR, 1e-9) << i;
	}
	EXPECT_EQ(source(m, 0, "MoistureLoadRainPenetration"), 0);

	// air change: the cavity's vapour density at IsothermalTRef, no heat loads at all
	const double n = 2.0 / 3600;
	const double rhoCavity = state(m, 3, "VaporPressure") / (R_V * T_REF);
	EXPECT_NEAR(source(m, 3, "MoistureLoadAirChange"), (vaporDensity(T_OUTDOOR, 0.9) - rhoCavity) * n, 1e-15);
	EXPECT_FALSE(hasSource(m, "ThermalLoadAirChange"));
	EXPECT_FALSE(hasSource(m, "MoistureEnthalpyAirChange"));

	// water source: the water has the reference temperature
	EXPECT_NEAR(source(m, 4, "MoistureLoad"), 1e-5, 1e-18);
	EXPECT_NEAR(source(m, 4, "MoistureLoadEnthalpy"), 1e-5 * 4180 * T_REF, 1e-9);

	// leakage: the coldest point of the construction is at the reference temperature
	const double leakage = leakageLoad(m, T_REF);
	ASSERT_GT(leakage, 0);
	EXPECT_NEAR(source(m, 5, "MoistureLoadWTAConvection"), leakage, 1e-12 * leakage);
	EXPECT_NEAR(source(m, 5, "MoistureEnthalpyWTAConvection"), leakage * 4180 * T_REF, 1e-9 * leakage * 4180 * T_REF);
}


TEST(SingleBalanceSources, HeatOnlyModelTakesRainWithoutLiquidContent) {
	ModelRun run("singlebalance/sources_wall.k6p", { "pa_brick_901.m6" },
				 { { "<BalanceEquationModule>BEMoisture</BalanceEquationModule>",
					 "<BalanceEquationModule>BEHeat</BalanceEquationModule>" } });
	ASSERT_TRUE(setUpEvaluateAndRun(run));
	const ModelImpl & m = run.impl();
	ASSERT_EQ(m.m_balanceFlags, static_cast<unsigned int>(BE_ENERGY));
	EXPECT_THROW(m.resolveQuantityIndex(ZEK::Quantity(ZEK::Quantity::STATE, "LiquidContent")), ZEK::Exception);

	// the rain water brings its temperature into the energy balance
	const double rain = 1e-4 * 0.01 / (2 * THICKNESS);
	for (unsigned int i : { 1u, 2u })
		EXPECT_NEAR(source(m, i, "MoistureLoadEnthalpyRainPenetration"), rain * 4180 * T_OUTDOOR, 1e-9) << i;

	// air change: heat only, from the element's own temperature
	const double n = 2.0 / 3600;
	EXPECT_NEAR(source(m, 3, "ThermalLoadAirChange"), (T_OUTDOOR - state(m, 3, "Temperature")) * 1.205 * 1006 * n, 1e-9);
	EXPECT_FALSE(hasSource(m, "MoistureLoadAirChange"));
	EXPECT_FALSE(hasSource(m, "MoistureLoad")) << "a water source needs the moisture balance";

	// leakage at the region's own temperature
	const double leakage = leakageLoad(m, state(m, 5, "Temperature"));
	ASSERT_GT(leakage, 0);
	EXPECT_NEAR(source(m, 5, "MoistureEnthalpyWTAConvection"), leakage * 4180 * state(m, 5, "Temperature"),
				1e-9 * leakage * 4180 * T_REF);
}
