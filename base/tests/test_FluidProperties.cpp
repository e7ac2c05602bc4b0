/*
 * Checks the material data and pipe flow correlations of FluidPhysics against fixed table values
 * and against each other. An object is built from a glycol concentration and a glycol kind, and
 * its property functions then depend on temperature alone. The cases first confirm exact grid
 * values, then interpolation and clamping in temperature and concentration, then the refusal of
 * unknown kinds. The flow functions are static and need no object, so they are checked separately
 * with plain numbers.
 */
#include <ZEK/FluidPhysics.h>
#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <cmath>

using ZEK::FluidPhysics;

TEST(FluidPhysics, TellingTableValues) {
	const FluidPhysics water(0, 0);
	struct Case { double T; double rho; double nu; double lambda; double cp; };
	const Case waterCases[] = {
		{ 0, 999.84, 1.792e-06, 0.55565, 4219 },
		{ 20, 998.21, 1.003e-06, 0.59801, 4185 },
		{ 95, 961.89, 3.089e-07, 0.67517, 4211 },
	};
	for (const Case & c : waterCases) {
		EXPECT_DOUBLE_EQ(water.density(c.T), c.rho) << c.T;
		EXPECT_DOUBLE_EQ(water.kinematicViscosity(c.T), c.nu) << c.T;
		EXPECT_DOUBLE_EQ(water.thermalConductivity(c.T), c.lambda) << c.T;
		EXPECT_DOUBLE_EQ(water.specificHeatCapacity(c.T), c.cp) << c.T;
	}
	// Needs the tabulated dynamic viscosity 0.0010016. The product of density and kinematic
	// viscosity at 20 degrees gives about 0.0010012, which EXPECT_DOUBLE_EQ would reject.
	EXPECT_DOUBLE_EQ(water.prandtlNumber(20), 0.0010016*4185/0.59801);

	// The mu column has no getter of its own here; it enters through the Prandtl number
	// mu*cp/lambda.
	struct GlycolCase { int kind; double T; double rho; double nu; double lambda; double cp; double mu; };
	const GlycolCase glycolCases[] = {
		{ 0, -20, 1113, 3.654e-05, 0.408, 3000, 0.04065 },
		{ 0,  20, 1090, 4.89e-06, 0.386, 3150, 0.00533 },
		{ 1, -20, 1082, 0.00012879, 0.354, 3210, 0.13931 },
		{ 1,  20, 1052, 8.38e-06, 0.344, 3380, 0.00881 },
	};
	for (const GlycolCase & c : glycolCases) {
		const FluidPhysics glycol(0.6, c.kind);
		EXPECT_DOUBLE_EQ(glycol.density(c.T), c.rho) << c.kind << " " << c.T;
		EXPECT_DOUBLE_EQ(glycol.kinematicViscosity(c.T), c.nu) << c.kind << " " << c.T;
		EXPECT_DOUBLE_EQ(glycol.thermalConductivity(c.T), c.lambda) << c.kind << " " << c.T;
		EXPECT_DOUBLE_EQ(glycol.specificHeatCapacity(c.T), c.cp) << c.kind << " " << c.T;
		EXPECT_DOUBLE_EQ(glycol.prandtlNumber(c.T), c.mu*c.cp/c.lambda) << c.kind << " " << c.T;
	}
}


TEST(FluidPhysics, TemperatureLookup) {
	const FluidPhysics water(0, 1);
	EXPECT_DOUBLE_EQ(water.density(100), 961.89);	// end values outside the grid
	EXPECT_DOUBLE_EQ(water.density(-5), 999.84);
	EXPECT_NEAR(water.density(2.5), 999.97, 1e-10);	// between 999.94 and 1000
}


TEST(FluidPhysics, ConcentrationLookup) {
	for (int kind : { 0, 1 }) {
		// One water object of kind 0 is the reference for both kinds, so the kind must not matter
		// without glycol.
		const FluidPhysics water(0, 0);
		// water rows for both kinds, also for tiny and negative concentrations
		for (double c : { 0.0, 1e-11, -1e-11, -0.3 }) {
			const FluidPhysics f(c, kind);
			EXPECT_DOUBLE_EQ(f.density(10), water.density(10)) << kind << " " << c;
			EXPECT_DOUBLE_EQ(f.specificHeatCapacity(60), water.specificHeatCapacity(60)) << kind << " " << c;
		}

		const FluidPhysics c3(0.3, kind), c4(0.4, kind), c5(0.5, kind), c6(0.6, kind);
		// 0.35 lies halfway between two rows, and 0.52 takes 0.8 of the 0.5 row and 0.2 of the 0.6
		// row. 0.8 is held at the 0.6 row, and a value 1e-11 short of 0.6 counts as 0.6 instead of
		// mixing in a trace of the 0.5 row.
		const FluidPhysics c35(0.35, kind), c52(0.52, kind), c8(0.8, kind), almost6(0.6 - 1e-11, kind);
		for (double T : { -20.0, -7.5, 0.0, 12.0, 25.0 }) {
			EXPECT_NEAR(c35.density(T), 0.5*(c3.density(T) + c4.density(T)), 1e-9) << kind << " " << T;
			EXPECT_NEAR(c35.thermalConductivity(T), 0.5*(c3.thermalConductivity(T) + c4.thermalConductivity(T)), 1e-12);
			EXPECT_NEAR(c52.kinematicViscosity(T), 0.8*c5.kinematicViscosity(T) + 0.2*c6.kinematicViscosity(T), 1e-15);
			EXPECT_DOUBLE_EQ(c8.density(T), c6.density(T));
			EXPECT_DOUBLE_EQ(almost6.density(T), c6.density(T));
		}
	}
	// the two glycols differ
	EXPECT_NE(FluidPhysics(0.4, 0).density(0), FluidPhysics(0.4, 1).density(0));
}


TEST(FluidPhysics, GlycolKindIsChecked) {
	for (int kind : { -1, 2 }) {
		try {
			FluidPhysics f(0.2, kind);
			// Reached only if the constructor accepts the kind; the loop still goes on to the
			// other one.
			ADD_FAILURE() << kind;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(ex.messageStack().back().m_location, "[FluidPhysics::FluidPhysics]");
		}
	}
}


TEST(FluidPhysics, PipeFlowCorrelations) {
	EXPECT_DOUBLE_EQ(FluidPhysics::reynoldsNumber(0.5, 1e-6, 0.02), 10000);

	const double Pr = 7, L = 100, d = 0.02;
	EXPECT_EQ(FluidPhysics::nusseltNumber(0, Pr, L, d), 3.66);
	EXPECT_EQ(FluidPhysics::nusseltLaminar(-1, Pr, L, d), 3.66);
	// long pipes approach the fully developed laminar value
	EXPECT_NEAR(FluidPhysics::nusseltLaminar(1000, Pr, 1e9, d), 3.66, 0.01);
	EXPECT_NEAR(FluidPhysics::nusseltLaminar(1000, 7, 1, 0.01), 6.38773, 1e-4);
	EXPECT_NEAR(FluidPhysics::nusseltTurbulent(10000, 7, 1e12, 0.01), 87.0200, 1e-3);
	EXPECT_NEAR(FluidPhysics::nusseltTurbulent(10000, 7, 1, 0.01), 91.0592, 1e-3);

	// continuous at both ends of the transition
	const double eps = 1e-7;
	// Samples just below and exactly at each limit, so a jump between the formulas on either side
	// would show.
	EXPECT_NEAR(FluidPhysics::nusseltNumber(2300 - eps, Pr, L, d), FluidPhysics::nusseltNumber(2300, Pr, L, d), 1e-6);
	EXPECT_NEAR(FluidPhysics::nusseltNumber(10000 - eps, Pr, L, d), FluidPhysics::nusseltNumber(10000, Pr, L, d), 1e-6);
	EXPECT_DOUBLE_EQ(FluidPhysics::nusseltNumber(10000, Pr, L, d), FluidPhysics::nusseltTurbulent(10000, Pr, L, d));
	// 6150 is the middle of 2300 and 10000, so both weights are 0.5. The blend uses the laminar
	// value at 2300 and the turbulent value at 10000, not both formulas at 6150.
	const double mid = FluidPhysics::nusseltNumber(6150, Pr, L, d);
	EXPECT_DOUBLE_EQ(mid, 0.5*(FluidPhysics::nusseltLaminar(2300, Pr, L, d) + FluidPhysics::nusseltTurbulent(10000, Pr, L, d)));

	EXPECT_DOUBLE_EQ(FluidPhysics::heatTransferCoefficient(5, 0.6, 0.01), 300);
	// 500*0.6/0.01 would be 30000; the result is capped at 10000.
	EXPECT_DOUBLE_EQ(FluidPhysics::heatTransferCoefficient(500, 0.6, 0.01), 10000);
}
