#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include <HALITE/SaltLibrary.h>

#include "ChemistryTestSupport.h"

using namespace HALITE;

namespace {

const double MW = 0.01801528;

/*! A library prepared with the given species and database text. */
class PreparedLibrary {
public:
	PreparedLibrary(const std::string & ids, const std::string & dbText) {
		chemtest::TempDir dir;
		std::string errmsg;
		chemtest::CapturingHandler quiet;
		EXPECT_TRUE(m_lib.readDatabase(dir.write("db.sdb", dbText), errmsg)) << errmsg;
		EXPECT_TRUE(m_lib.initSpeciesData(errmsg)) << errmsg;
		std::vector<Species *> species;
		EXPECT_TRUE(m_lib.initCalculation(ids, species, errmsg)) << errmsg;
	}
	SaltLibrary m_lib;
};

std::string fixtureText() {
	return chemtest::readFile(chemtest::dataFile("sodium_salts.sdb"));
}

/*! The fixture without the kinetics of sodium chloride. */
std::string withoutNaClKinetics() {
	std::string text = fixtureText();
	const std::string kinetics = "  Kinetics\n    1e-6 1.5\n    2e-6 1.0\n";
	text.erase(text.find(kinetics), kinetics.size());
	return text;
}

/*! Rates of the sodium chloride single-salt model. */
struct NaClRates {
	double q[2] = {0, 0};
	double r = 0;
};

NaClRates naclRates(const SaltLibrary & lib, double c0, double c1, double w, double S, double thetaL = 0.2, double thetaG = 0.0) {
	NaClRates res;
	const double c[2] = {c0, c1};
	const double Sv[1] = {S};
	const double lnK[1] = {3.65};
	lib.calculateCrystallizationRates(2, c, w, Sv, lnK, 0.8, thetaL, thetaG, res.q, res.r);
	return res;
}

} // namespace


TEST(CrystallizationRates, PrecipitationExponentAndDissolvedSaltLimit) {
	PreparedLibrary p("NaCl_aq NaCl", fixtureText());
	struct Case { double S; double c0; double expectedRate; };
	// K_p = 1e-6, g_p = 1.5; the rate rho*M of the solid is K_p (S-1)^g f
	const Case cases[] = {
		{ 1.0,  1.0,    0.0 },							// saturation: no rate
		{ 2.0,  1.0,    1e-6 },
		{ 5.0,  1.0,    1e-6*std::pow(4.0, 1.5) },
		{ 12.0, 1.0,    1e-6*std::pow(11.0, 3.5) },		// exponent raised by S - 10
		{ 2.0,  5e-5,   0.5e-6 },						// lambda = c0, f = s(0.5) = 0.5
		{ 2.0,  5e-6,   0.0 },							// allowed, but f = 0 below 1e-5
		{ 2.0,  5e-7,   0.0 },							// no precipitation
	};
	for (const Case & c : cases) {
		const NaClRates r = naclRates(p.m_lib, c.c0, 0.0, 10.0, c.S);
		EXPECT_NEAR(r.q[1], c.expectedRate, 1e-12*c.expectedRate + 1e-30) << "S = " << c.S << ", c0 = " << c.c0;
		EXPECT_NEAR(r.q[0], -c.expectedRate, 1e-12*c.expectedRate + 1e-30);		// same molar mass
		EXPECT_EQ(r.r, 0.0);															// anhydrous
	}
}


TEST(CrystallizationRates, DissolutionAndPoreSaturation) {
	PreparedLibrary p("NaCl_aq NaCl", fixtureText());
	// K_sol = 2e-6, g_sol = 1: solid present, S = 0.5
	NaClRates r = naclRates(p.m_lib, 1.0, 1.0, 10.0, 0.5);
	EXPECT_NEAR(r.q[1], -1e-6, 1e-18);
	EXPECT_NEAR(r.q[0], 1e-6, 1e-18);
	// solid nearly gone: faded
	r = naclRates(p.m_lib, 1.0, 5e-5, 10.0, 0.5);
	EXPECT_NEAR(r.q[1], -0.5e-6, 1e-18);
	// no solid: nothing to dissolve
	r = naclRates(p.m_lib, 1.0, 0.0, 10.0, 0.5);
	EXPECT_EQ(r.q[1], 0.0);
	// liquid fraction of the pore space scales the rate; dry pores give none
	r = naclRates(p.m_lib, 1.0, 0.0, 10.0, 2.0, 0.1, 0.3);
	EXPECT_NEAR(r.q[1], 0.25e-6, 1e-18);
	r = naclRates(p.m_lib, 1.0, 1.0, 10.0, 2.0, 0.0, 0.3);
	EXPECT_EQ(r.q[1], 0.0);
}


TEST(CrystallizationRates, MissingKineticsOnlyWhenNeeded) {
	PreparedLibrary p("NaCl_aq NaCl", withoutNaClKinetics());
	EXPECT_NO_THROW(naclRates(p.m_lib, 1.0, 0.0, 10.0, 0.5));		// no solid to dissolve
	EXPECT_NO_THROW(naclRates(p.m_lib, 5e-7, 0.0, 10.0, 2.0));		// precipitation not allowed
	EXPECT_NO_THROW(naclRates(p.m_lib, 1.0, 1.0, 10.0, 1.0));
	try {
		naclRates(p.m_lib, 1.0, 1.0, 10.0, 0.5);
		FAIL();
	}
	catch (std::runtime_error & ex) {
		EXPECT_STREQ(ex.what(), "Solution kinetics parameters K_sol and g_sol missing for salt species 'NaCl'.");
	}
	try {
		naclRates(p.m_lib, 1.0, 0.0, 10.0, 2.0);
		FAIL();
	}
	catch (std::runtime_error & ex) {
		EXPECT_STREQ(ex.what(), "Solution kinetics parameters K_p and g_p missing for salt species 'NaCl'.");
	}
}


TEST(CrystallizationRates, InvalidDataIsReported) {
	PreparedLibrary p("NaCl_aq NaCl", fixtureText());
	SaltBaseData * base = p.m_lib.querySpecies("NaCl")->saltBaseData();
	base->m_dissociationTerms[1].m_index = 99;
	try {
		naclRates(p.m_lib, 1.0, 0.0, 10.0, 2.0);
		FAIL();
	}
	catch (std::runtime_error & ex) {
		EXPECT_STREQ(ex.what(), "Invalid species index in dissociation vector for solid 'NaCl'.");
	}
	base->m_dissociationTerms[1].m_index = 1;
	double q[1], r;
	const double c[2] = {1, 1}, S[1] = {2}, lnK[1] = {3.65};
	EXPECT_THROW(p.m_lib.calculateCrystallizationRates(1, c, 10.0, S, lnK, 0.8, 0.1, 0.0, q, r), std::runtime_error);
	base->m_higherHydrates.push_back(1);		// a solid linked to itself: same water count
	try {
		naclRates(p.m_lib, 1.0, 0.0, 10.0, 1.0, 0.1, 0.1);
		FAIL();
	}
	catch (std::runtime_error & ex) {
		EXPECT_STREQ(ex.what(), "Invalid stoichiometry for water in species 'NaCl' and 'NaCl'.");
	}
}


TEST(CrystallizationRates, HydrateTransitionsConserveMass) {
	// positions: 0 dissolved sodium sulfate, 1 mirabilite (10 H2O), 2 thenardite
	PreparedLibrary p("Na2SO4_aq Na2SO4.10H2O Na2SO4", fixtureText());
	SaltLibrary & lib = p.m_lib;
	ASSERT_EQ(lib.querySpecies("Na2SO4")->saltBaseData()->m_higherHydrates, (std::vector<int>{1}));
	const double lnK[2] = {-2.828, -0.4145};
	const double phiEq = std::exp((lnK[0] - lnK[1])/10.0);
	const double S[2] = {1.0, 1.0};
	const double * M = lib.m_molarMasses.data();
	double q[3], r;

	// humid: thenardite takes up water and turns into mirabilite
	const double c[3] = {1.0, 0.0, 1.0};
	lib.calculateCrystallizationRates(3, c, 100.0, S, lnK, 0.9, 0.1, 0.1, q, r);
	const double t = -0.001*(0.9/phiEq - 1)*0.5;
	EXPECT_NEAR(q[2], t*M[2], 1e-15);
	EXPECT_NEAR(q[1], -t*M[1], 1e-15);
	EXPECT_NEAR(r, 10*t*MW, 1e-15);
	EXPECT_EQ(q[0], 0.0);
	EXPECT_NEAR(q[1] + q[2] + r, 0.0, 1e-12*std::fabs(q[1]));

	// dry: mirabilite gives off water, but there is none to convert
	lib.calculateCrystallizationRates(3, c, 100.0, S, lnK, 0.5, 0.1, 0.1, q, r);
	EXPECT_EQ(q[1], 0.0);
	const double c2[3] = {1.0, 1.0, 0.0};
	lib.calculateCrystallizationRates(3, c2, 100.0, S, lnK, 0.5, 0.1, 0.1, q, r);
	EXPECT_GT(q[2], 0.0);
	EXPECT_NEAR(q[1] + q[2] + r, 0.0, 1e-12*std::fabs(q[1]));

	// at the equilibrium humidity, and in water-filled pores, nothing happens
	lib.calculateCrystallizationRates(3, c, 100.0, S, lnK, phiEq, 0.1, 0.1, q, r);
	EXPECT_EQ(q[1], 0.0);
	EXPECT_EQ(q[2], 0.0);
	lib.calculateCrystallizationRates(3, c, 100.0, S, lnK, 0.9, 0.2, 0.0, q, r);
	EXPECT_EQ(q[2], 0.0);
}


TEST(CrystallizationRates, HydrateTransitionsNeedTheConvertedFormAndWater) {
	// small negative contents come from integrator overshoot; they must not drive a transition
	// (the unclamped fade cubic gave factors of 5 at -1e-4 and 28 at -2e-4)
	PreparedLibrary p("Na2SO4_aq Na2SO4.10H2O Na2SO4", fixtureText());
	const SaltLibrary & lib = p.m_lib;
	const double lnK[2] = {-2.828, -0.4145};
	const double phiEq = std::exp((lnK[0] - lnK[1])/10.0);
	const double S[2] = {1.0, 1.0};
	const double * M = lib.m_molarMasses.data();
	struct Case { double mirabilite, thenardite, w, phi, fade; };
	const Case cases[] = {
		// humid: thenardite takes up water
		{ 0.0, -1e-4, 100.0, 0.9, 0 },
		{ 0.0, -2e-4, 100.0, 0.9, 0 },
		{ 0.0, 0.0, 100.0, 0.9, 0 },
		{ 0.0, 1.0, -1e-4, 0.9, 0 },		// no water to take up
		{ 0.0, 5e-5, 100.0, 0.9, 0.5 },
		// dry: mirabilite gives off water
		{ -1e-4, 0.0, 100.0, 0.5, 0 },
		{ -2e-4, 1.0, 100.0, 0.5, 0 },
		{ 5e-5, 0.0, 100.0, 0.5, 0.5 },
	};
	for (const Case & k : cases) {
		const double c[3] = {1.0, k.mirabilite, k.thenardite};
		double q[3], r;
		lib.calculateCrystallizationRates(3, c, k.w, S, lnK, k.phi, 0.1, 0.1, q, r);
		const double R = k.phi/phiEq;
		const double t = (R > 1 ? -0.001*(R - 1) : 0.001*(1 - R))*k.fade*0.5;
		EXPECT_NEAR(q[2], t*M[2], 1e-15) << k.mirabilite << " " << k.thenardite << " " << k.w;
		EXPECT_NEAR(q[1], -t*M[1], 1e-15) << k.mirabilite << " " << k.thenardite << " " << k.w;
		EXPECT_NEAR(r, 10*t*MW, 1e-15) << k.mirabilite << " " << k.thenardite << " " << k.w;
	}
}


TEST(CrystallizationRates, HydratePrecipitationIsLimitedByMoisture) {
	PreparedLibrary p("Na2SO4_aq Na2SO4.10H2O Na2SO4", fixtureText());
	const SaltLibrary & lib = p.m_lib;
	const double lnK[2] = {-2.828, -0.4145};
	const double S[2] = {2.0, 1.0};		// mirabilite supersaturated; K_p = 2e-7, g_p = 2.5
	const double * M = lib.m_molarMasses.data();
	double q[3], r;
	const double c[3] = {1.0, 0.0, 0.0};
	// w = 5e-4: lambda = 5e-5, f = 0.5; phi at equilibrium so that no transition adds to the sums
	const double phiEq = std::exp((lnK[0] - lnK[1])/10.0);
	lib.calculateCrystallizationRates(3, c, 5e-4, S, lnK, phiEq, 1.0, 0.0, q, r);
	EXPECT_NEAR(q[1], 2e-7*0.5, 1e-18);
	// dissolved salt and crystal water go into the solid
	EXPECT_NEAR(q[0], -2e-7*0.5/M[1]*M[0], 1e-18);
	EXPECT_NEAR(r, -2e-7*0.5/M[1]*10*MW, 1e-18);
	EXPECT_NEAR(q[0] + q[1] + r, 0.0, 1e-15);
	// almost no moisture: no precipitation of the hydrate
	lib.calculateCrystallizationRates(3, c, 5e-7, S, lnK, phiEq, 1.0, 0.0, q, r);
	EXPECT_EQ(q[1], 0.0);
}


TEST(CrystallizationRates, MixtureModelMovesTheIons) {
	PreparedLibrary p("Na+ Cl- NaCl", fixtureText());
	const SaltLibrary & lib = p.m_lib;
	const double * M = lib.m_molarMasses.data();
	const double c[3] = {1.0, 1.0, 0.0};
	const double S[1] = {2.0};
	const double lnK[1] = {3.65};
	double q[3], r;
	lib.calculateCrystallizationRates(3, c, 10.0, S, lnK, 0.8, 1.0, 0.0, q, r);
	EXPECT_NEAR(q[2], 1e-6, 1e-18);
	EXPECT_NEAR(q[0], -1e-6/M[2]*M[0], 1e-18);
	EXPECT_NEAR(q[1], -1e-6/M[2]*M[1], 1e-18);
	EXPECT_NEAR(q[0] + q[1] + q[2], 0.0, 1e-10);
}
