/*
 * Checks an ion-interaction activity model and its mixing function against independent numbers:
 * numerical quadrature, published sodium chloride data, the Gibbs-Duhem relation and hand-computed
 * coefficients. Models come from the sodium salt database, where reading and linking the records
 * must precede initialisation, or from records built by hand. A calculation takes temperature and
 * molalities and fills caller-owned arrays with logarithms of activities, saturation ratios and ln
 * K. Further tests pin range checks, zero molalities and the wording of errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>

#include <HALITE/HarvieJ.h>
#include <HALITE/Ostra.h>
#include <HALITE/SaltLibrary.h>

#include "ChemistryTestSupport.h"

using namespace HALITE;

namespace {

/*! 1 + q + q^2/2 - e^q, with a series for small |q| where the direct form cancels. */
double mixingKernel(double q) {
	// At q = 0.01 the result is about -1.7e-7 while the summands are near 1, so the direct form
	// would lose about seven digits. The first term the series drops, q^8/40320, is smaller than
	// the result by a factor of about 1e-14.
	if (std::fabs(q) < 1e-2)
		return -q*q*q*(1.0/6 + q*(1.0/24 + q*(1.0/120 + q*(1.0/720 + q/5040))));
	return 1 + q + 0.5*q*q - std::exp(q);
}

/*! Integrand of J(x) times x, written in a form that stays finite at y = 0. */
double jIntegrand(double x, double y) {
	// As y falls to 0 with x > 0, q runs to minus infinity and e^q vanishes, which leaves
	// 0.5*(q*y)^2 = 0.5*x^2.
	if (y == 0)
		return 0.5*x*x;
	const double q = -x/y*std::exp(-y);
	if (std::fabs(q) < 1e-2)
		return mixingKernel(q)*y*y;
	// This is q*y with y cancelled by hand, so it stays finite for tiny y where q itself grows
	// without bound.
	const double qy = -x*std::exp(-y);
	return y*y + qy*y + 0.5*qy*qy - std::exp(q)*y*y;
}

// fa, fm and fb are f at a, the midpoint and b, and whole is the Simpson estimate made from them.
// Passing them down limits a level to two new evaluations.
double simpson(const std::function<double(double)> & f, double a, double b, double fa, double fm, double fb,
			   double whole, double eps, int depth)
{
	const double m = 0.5*(a + b);
	const double lm = 0.5*(a + m), rm = 0.5*(m + b);
	const double flm = f(lm), frm = f(rm);
	const double left = (m - a)/6*(fa + 4*flm + fm);
	const double right = (b - m)/6*(fm + 4*frm + fb);
	// Halving the step cuts the Simpson error about 16 times, so the two estimates differ by about
	// 15 times the error of the finer one; hence 15*eps and the /15 correction. At depth 0 the
	// value is taken even if the tolerance is missed, which ends the recursion.
	if (depth <= 0 || std::fabs(left + right - whole) <= 15*eps)
		return left + right + (left + right - whole)/15;
	return simpson(f, a, m, fa, flm, fm, left, eps/2, depth - 1) + simpson(f, m, b, fm, frm, fb, right, eps/2, depth - 1);
}

/*! J(x) by adaptive Simpson quadrature of the defining integral. */
double jQuadrature(double x) {
	const std::function<double(double)> f = [x](double y) { return jIntegrand(x, y); };
	// piecewise, with break points at the scale of x where the integrand changes fastest
	std::vector<double> bounds = {0, 0.1*x, x, 10*x, 0.1, 1, 5, 20, 60};
	std::sort(bounds.begin(), bounds.end());
	// For x = 100 the points 100 and 1000 go, and the range still ends at 60, where e^-y is about
	// 1e-26.
	bounds.erase(std::remove_if(bounds.begin(), bounds.end(), [](double b) { return b > 60; }), bounds.end());
	const double eps = 1e-13*x*x;		// the integral is of order x^2 for small x
	double sum = 0;
	for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
		const double a = bounds[i], b = bounds[i+1];
		// With x = 1 the points 0.1 and 1 occur twice; such empty intervals add nothing.
		if (b <= a)
			continue;
		const double fa = f(a), fb = f(b), fm = f(0.5*(a + b));
		sum += simpson(f, a, b, fa, fm, fb, (b - a)/6*(fa + 4*fm + fb), eps, 30);
	}
	return sum/x;
}

const double T25 = 298.15;

/*! A library set up for the single-salt model of sodium chloride. */
class NaClSolution : public ::testing::Test {
protected:
	// A failed ASSERT here keeps the test body from running. The last two checks protect the
	// arrays below, which calculate receives without their sizes: two ions and one salt.
	void SetUp() override {
		std::string errmsg;
		ASSERT_TRUE(m_lib.readDatabase(chemtest::dataFile("sodium_salts.sdb"), errmsg)) << errmsg;
		ASSERT_TRUE(m_lib.initSpeciesData(errmsg)) << errmsg;
		std::vector<Species *> species;
		chemtest::CapturingHandler quiet;
		ASSERT_TRUE(m_lib.initCalculation("NaCl_aq NaCl", species, errmsg)) << errmsg;
		ASSERT_EQ(m_lib.m_ostra->m_ions.size(), 2u);
		ASSERT_EQ(m_lib.m_ostra->m_salts.size(), 1u);
	}

	/*! Runs the model at molality m of NaCl. */
	void calc(double m, double T = T25) {
		// One formula unit gives one Na+ and one Cl-, so equal molalities keep the solution
		// neutral.
		const double molal[2] = {m, m};
		m_lib.m_ostra->calculate(T, molal, m_lnaw, m_lna, m_S, m_lnK);
	}

	SaltLibrary m_lib;
	double m_lnaw = 0;
	double m_lna[2] = {0, 0};
	double m_S[1] = {0};
	double m_lnK[1] = {0};
};

/*! A hand-made model with two ions for the structural edge cases. */
Ostra twoIonModel(double beta0, double beta1, double alpha1) {
	Ostra::Ion na{0, "Na+", 1}, cl{1, "Cl-", -1};
	Ostra::IonPair p;
	p.m_ion1 = "Na+";
	p.m_ion2 = "Cl-";
	p.m_beta0 = {{beta0, 0, 0, 0, 0, 0}};
	p.m_beta1 = {{beta1, 0, 0, 0, 0, 0}};
	p.m_alpha1 = alpha1;
	Ostra::Salt s;
	s.m_name = "NaCl";
	s.m_ionNames = {"Na+", "Cl-"};
	s.m_stoichiometry = {1, 1};
	s.m_lnK = {{3.65, 0, 0, 0, 0, 0}};
	Ostra o;
	std::string errmsg;
	// EXPECT is needed here because the ASSERT macros work only in functions returning void.
	EXPECT_TRUE(o.init({na, cl}, {p}, {}, {}, {s}, "", errmsg)) << errmsg;
	return o;
}

} // namespace


TEST(HarvieJ, ChebyshevSeriesMatchesQuadratureOfTheIntegral) {
	for (double x : {0.001, 0.05, 0.3, 0.9, 1.0, 1.5, 4.0, 20.0, 100.0}) {
		double J, Jp;
		harvieJ(x, J, Jp);
		const double Jq = jQuadrature(x);
		// Harvie's approximation is accurate to a few 1e-10 absolute at the smallest x
		EXPECT_NEAR(J, Jq, 1e-6*std::fabs(Jq) + 5e-10) << "x = " << x;
		// The step scales with x, so the difference quotient suits x = 0.001 as well as x = 100.
		const double h = 1e-4*x;
		const double dJ = (jQuadrature(x + h) - jQuadrature(x - h))/(2*h);
		EXPECT_NEAR(Jp, dJ, 1e-5*std::fabs(dJ) + 5e-8) << "x = " << x;
	}
	// the two series join at x = 1
	double Jl, Jpl, Jr, Jpr;
	harvieJ(1 - 1e-12, Jl, Jpl);
	harvieJ(1.0, Jr, Jpr);
	EXPECT_NEAR(Jl, Jr, 1e-9);
	EXPECT_NEAR(Jpl, Jpr, 1e-7);
}


TEST(PitzerTemperatureFunction, ReferenceAndCoefficients) {
	// T must differ from 298.15 K, where the second to fifth terms are 0 and would prove nothing.
	// The last row expects ln(320 - 225) = ln 95, about 4.554.
	const double T = 320.0;
	struct Case { TemperatureCoefficients a; double expected; };
	const Case cases[] = {
		{ {{2, 0, 0, 0, 0, 0}}, 2 },
		{ {{0, 1, 0, 0, 0, 0}}, 1/T - 1/298.15 },
		{ {{0, 0, 1, 0, 0, 0}}, std::log(T/298.15) },
		{ {{0, 0, 0, 1, 0, 0}}, T - 298.15 },
		{ {{0, 0, 0, 0, 1, 0}}, T*T - 298.15*298.15 },
		{ {{0, 0, 0, 0, 0, 1}}, std::log(T - 225) },
	};
	for (const Case & c : cases)
		EXPECT_NEAR(temperatureFunction(c.a, T), c.expected, 1e-12*std::fabs(c.expected) + 1e-15);
	// no reference value is subtracted from the last term
	EXPECT_DOUBLE_EQ(temperatureFunction({{1, 5, 5, 5, 5, 1}}, 298.15), 1 + std::log(73.15));
	EXPECT_NEAR(Ostra::Aphi(298.15), 0.39143, 5e-5);
}


TEST_F(NaClSolution, PublishedValuesAtOneMolal) {
	calc(1.0);
	const double sumM = 2.0;
	// The osmotic coefficient is -ln(a_w)/(M_w * sum of ion molalities), with M_w in kg/mol. For
	// phi = 0.936 and 2 mol/kg of ions, ln a_w is -0.0337 and a_w 0.967, which agrees with the
	// second check.
	const double phi = -m_lnaw/(0.01801534*sumM);
	const double gammaPM = std::exp(0.5*(m_lna[0] + m_lna[1]));	// ln m = 0
	EXPECT_NEAR(phi, 0.936, 0.936*0.005);
	EXPECT_NEAR(std::exp(m_lnaw), 0.9668, 0.9668*0.005);
	EXPECT_NEAR(gammaPM, 0.656, 0.656*0.005);
	EXPECT_DOUBLE_EQ(m_lnK[0], 3.6507);
	// The saturation ratio is the ion activity product over K, here about 0.43/38.5 = 0.011, far
	// from saturation.
	EXPECT_NEAR(m_S[0], gammaPM*gammaPM/std::exp(3.6507), 1e-12);
}


TEST_F(NaClSolution, OsmoticCoefficientsAgreeWithPublishedValues) {
	// Osmotic coefficients of aqueous sodium chloride at 25 C from Robinson and Stokes,
	// "Electrolyte Solutions", 2nd ed. (1959), Appendix 8.10. The Pitzer parameters of the
	// database reproduce them within 0.005 up to saturation.
	struct Point { double m, phi; };
	const Point published[] = {
		{ 0.1, 0.9324 }, { 0.2, 0.9245 }, { 0.3, 0.9215 }, { 0.5, 0.9209 }, { 0.7, 0.9257 },
		{ 1.0, 0.9355 }, { 1.4, 0.9513 }, { 2.0, 0.9833 }, { 2.5, 1.0132 }, { 3.0, 1.0453 },
		{ 3.5, 1.0799 }, { 4.0, 1.1158 }, { 4.5, 1.1521 }, { 5.0, 1.1916 }, { 5.5, 1.2318 },
		{ 6.0, 1.2706 },
	};
	for (const Point & p : published) {
		calc(p.m);
		const double phi = -m_lnaw/(0.01801534*2*p.m);
		EXPECT_NEAR(phi, p.phi, 0.005) << p.m << " mol/kg";
	}
}


TEST_F(NaClSolution, SaturatedSolutionHasWaterActivityOfAbout075) {
	// Bisection for a saturation ratio of 1. It needs the ratio to be below 1 at 4 mol/kg and
	// above 1 at 8.
	double lo = 4.0, hi = 8.0;
	for (int i = 0; i < 60; ++i) {
		const double mid = 0.5*(lo + hi);
		calc(mid);
		(m_S[0] < 1 ? lo : hi) = mid;
	}
	// The last probe may have become hi, so the results are recomputed at lo before the water
	// activity is read.
	calc(lo);
	EXPECT_NEAR(lo, 6.1, 0.25);
	EXPECT_NEAR(std::exp(m_lnaw), 0.75, 0.01);
}


TEST_F(NaClSolution, InputRangeChecks) {
	struct Case { double T; double m0; double m1; const char * message; };
	// The fourth row breaks both molality rules and expects the upper-limit message, so that check
	// has to come before the sign check. 225 K itself is refused; ln(T - 225) has no finite value
	// there.
	const Case cases[] = {
		{ 375.16, 1, 1, "[Ostra::calculate]  Input temperature T=375.16K out of range!" },
		{ 225.0, 1, 1, "[Ostra::calculate]  Input temperature T=225K out of range!" },
		{ 200.5, 1, 1, "[Ostra::calculate]  Input temperature T=200.5K out of range!" },
		{ T25, 31, -1, "[Ostra]  Ion molality out of range. Input parameters were: T = 298.15 K, molal[0] = 31 mol/kg, molal[1] = -1 mol/kg" },
		{ T25, 1, -0.5, "[Ostra::calculate]  Input molality for ion (index=1) negative (m=-0.5 mol/kg)!" },
	};
	for (const Case & c : cases) {
		const double m[2] = {c.m0, c.m1};
		try {
			m_lib.m_ostra->calculate(c.T, m, m_lnaw, m_lna, m_S, m_lnK);
			ADD_FAILURE() << c.message;
		}
		catch (std::runtime_error & ex) {
			EXPECT_STREQ(ex.what(), c.message);
		}
	}
	EXPECT_NO_THROW(calc(1.0, 375.15));
	EXPECT_NO_THROW(calc(30.0));
}


TEST_F(NaClSolution, ZeroMolalities) {
	// A marker value that shows whether calculate writes the ion activities.
	m_lna[0] = m_lna[1] = 123;
	calc(0.0);
	EXPECT_EQ(m_lnaw, 0);
	EXPECT_EQ(m_S[0], 0);
	EXPECT_DOUBLE_EQ(m_lnK[0], 3.6507);
	EXPECT_EQ(m_lna[0], 123);		// not written
	EXPECT_EQ(m_lna[1], 123);

	// One missing ion takes another path than an empty solution: its ln a becomes hugely negative,
	// while the other ion keeps an ordinary value.
	const double m[2] = {1.0, 0.0};
	m_lib.m_ostra->calculate(T25, m, m_lnaw, m_lna, m_S, m_lnK);
	EXPECT_LT(m_lna[1], -0.9e50);
	EXPECT_GT(m_lna[0], -10);
	EXPECT_EQ(m_S[0], 0);
}


TEST(Ostra, ThermodynamicConsistencyOfTheMixture) {
	// Gibbs-Duhem: sum_i m_i d(ln a_i) = -d(ln a_w) / M_w for every change of composition;
	// this ties the osmotic sum to the activity coefficients, including E-theta, E-theta' and psi
	SaltLibrary lib;
	std::string errmsg;
	ASSERT_TRUE(lib.readDatabase(chemtest::dataFile("sodium_salts.sdb"), errmsg));
	ASSERT_TRUE(lib.initSpeciesData(errmsg));
	Ostra & o = *lib.m_ostra;
	ASSERT_TRUE(lib.initOstra(o, "Na+ Cl- SO4--", errmsg)) << errmsg;
	// Cl- and SO4-- form the one pair of like sign, and together with Na+ the one triple; type 1
	// marks anions.
	ASSERT_EQ(o.m_ionPairsSameKind.size(), 1u);
	ASSERT_EQ(o.m_ionTriples.size(), 1u);
	EXPECT_EQ(o.m_ionTriples[0].m_ionType, 1);

	const double Mw = 0.01801534;
	// Molalities of Na+, Cl- and SO4--, neutral in each row: 6.0 = 0.5 + 2*2.75.
	const double base[][3] = { {3.0, 1.0, 1.0}, {0.4, 0.2, 0.1}, {6.0, 0.5, 2.75} };
	for (const auto & m0 : base) {
		for (int k = 0; k < 3; ++k) {
			// Moving one molality at a time leaves a slight net charge, and the relation has to
			// hold there too.
			const double h = 1e-5*m0[k];
			double mp[3] = {m0[0], m0[1], m0[2]}, mm[3] = {m0[0], m0[1], m0[2]};
			mp[k] += h;
			mm[k] -= h;
			double lnawP, lnawM, lnaP[3], lnaM[3], S[3], lnK[3];
			o.calculate(310.0, mp, lnawP, lnaP, S, lnK);
			o.calculate(310.0, mm, lnawM, lnaM, S, lnK);
			double lhs = 0;
			for (int i = 0; i < 3; ++i)
				lhs += m0[i]*(lnaP[i] - lnaM[i])/(2*h);
			const double rhs = -(lnawP - lnawM)/(2*h)/Mw;
			EXPECT_NEAR(lhs, rhs, 1e-6*std::fabs(rhs) + 1e-7) << "ion " << k;
		}
	}
	// unequal charges give E-theta terms, and the salt order follows the request
	double m[3] = {1, 1, 0.5}, lnaw, lna[3], S[3], lnK[3];
	o.calculate(T25, m, lnaw, lna, S, lnK);
	EXPECT_NE(o.m_ionPairsSameKind[0].m_Phiprime, 0);
	EXPECT_NE(o.m_ionPairsSameKind[0].m_Phi, 0.02);
}


TEST(Ostra, PairWithoutExponentialTermsAndEqualCharges) {
	// With alpha1 = 0 the exponential factor is 1, so Bphi is 0.1 + 0.3 = 0.4, while B keeps beta0
	// alone.
	Ostra o = twoIonModel(0.1, 0.3, 0.0);
	const double m[2] = {2, 2};
	double lnaw, lna[2], S[1], lnK[1];
	o.calculate(T25, m, lnaw, lna, S, lnK);
	EXPECT_DOUBLE_EQ(o.m_ionPairs[0].m_Bphi, 0.4);
	EXPECT_DOUBLE_EQ(o.m_ionPairs[0].m_B, 0.1);
	EXPECT_EQ(o.m_ionPairs[0].m_Bprime, 0);

	// two cations of equal charge: no unsymmetrical mixing terms
	Ostra::Ion na{0, "Na+", 1}, k{0, "K+", 1}, cl{1, "Cl-", -1};
	Ostra::IonPairSameKind nak;
	nak.m_ion1 = "Na+";
	nak.m_ion2 = "K+";
	nak.m_theta = {{-0.012, 0, 0, 0, 0, 0}};
	Ostra mix;
	std::string errmsg;
	ASSERT_TRUE(mix.init({na, k, cl}, {}, {nak}, {}, {}, "", errmsg));
	const double m3[3] = {1, 1, 2};
	double lna3[3];
	mix.calculate(T25, m3, lnaw, lna3, S, lnK);
	EXPECT_DOUBLE_EQ(mix.m_ionPairsSameKind[0].m_Phi, -0.012);
	EXPECT_EQ(mix.m_ionPairsSameKind[0].m_Phiprime, 0);
}


TEST(Ostra, WaterActivityAboveOneIsRefused) {
	// The strongly negative beta0 pulls the osmotic coefficient to about -9 at 2 mol/kg, so ln a_w
	// turns positive, about 0.65.
	Ostra o = twoIonModel(-5.0, 0.0, 2.0);
	const double m[2] = {2, 2};
	double lnaw, lna[2], S[1], lnK[1];
	try {
		o.calculate(T25, m, lnaw, lna, S, lnK);
		FAIL();
	}
	catch (std::runtime_error & ex) {
		EXPECT_STREQ(ex.what(), "[Ostra]  Calculated water activity out of range. Invalid input parameters: "
								"T = 298.15 K, molal[0] = 2 mol/kg, molal[1] = 2 mol/kg, cannot continue with calculation!");
	}
}


TEST(Ostra, InitialisationTextErrors) {
	Ostra::Ion na{0, "Na+", 1}, cl{1, "Cl-", -1};
	Ostra::Salt nacl;
	nacl.m_name = "NaCl";
	nacl.m_ionNames = {"Na+", "Cl-"};
	nacl.m_stoichiometry = {1, 1};
	// KCl has parameters, but its K+ is missing from the ions passed to init. Ice consists of
	// water alone and needs no ion.
	Ostra::Salt kcl = nacl;
	kcl.m_name = "KCl";
	kcl.m_ionNames = {"K+", "Cl-"};
	Ostra::Salt ice;
	ice.m_name = "Ice";
	ice.m_waterCount = 1;
	struct Case { const char * text; bool ok; const char * message; std::size_t salts; };
	const Case cases[] = {
		{ "Na+ Cl- NaCl", true, "", 1 },
		{ "", true, "", 2 },			// all ions, every complete salt (NaCl and Ice)
		{ "Na+ Cl- Na+", false, "Ion 'Na+' defined twice!", 0 },
		{ "Na+ Cl- KNO3", false, "No parameterisation data for 'KNO3' available!", 0 },
		{ "NaCl", false, "Empty or invalid initialisation string!", 0 },
		{ "Na+ Cl- NaCl NaCl", false, "Salt 'NaCl' defined twice!", 0 },
		{ "Na+ Cl- KCl", false, "OSTRA Init Error (programming bug)!", 0 },
		{ "Na+ Cl- Ice NaCl", true, "", 2 },
	};
	for (const Case & c : cases) {
		Ostra o;
		// Starts with text so that a failure which leaves errmsg untouched is noticed.
		std::string errmsg = "old";
		EXPECT_EQ(o.init({na, cl}, {}, {}, {}, {nacl, kcl, ice}, c.text, errmsg), c.ok) << c.text;
		if (!c.ok)
			EXPECT_EQ(errmsg, c.message);
		else
			EXPECT_EQ(o.m_salts.size(), c.salts) << c.text;
	}
}
