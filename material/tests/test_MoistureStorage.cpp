/*
 * Checks the moisture storage group: the curves between liquid pressure and moisture content in
 * both directions, their preparation, and the reading and writing of their section. The tests fill
 * m_functions directly or read a section text, then call prepareCalculation with a material that
 * supplies THETA_EFF and the flags. Preparation scales and checks the curves, tabulates a Gauss
 * model, and sets m_functionType, which decides how Thetal_pl and pl_Thetal work. Suction is a
 * negative pressure, and the retention curve is tabulated over log pC, the decimal logarithm of
 * -pl in Pa. Warnings and progress messages are counted with a MessageRecorder.
 */
#include <PORA/Material.h>
#include <PORA/MoistureStorage.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ExceptionText.h>

using namespace PORA;

namespace {

const double T_REF = 293.15;

// Only the name and THETA_EFF are set. No flags are given, so the material counts neither as air
// nor as tight and its storage function is prepared.
Material storageMaterial(double thetaEff) {
	Material m;
	m.m_identification.m_name.setString("Test stone", "en");
	m.m_paraStorage[Material::MP_THETA_EFF] = ZEK::Parameter("THETA_EFF", thetaEff, "m3/m3");
	return m;
}

/*! Prepares the group and returns the exception's message stack (empty when none was thrown). */
std::vector<std::string> prepareErrors(MoistureStorage & ms, const Material & m, bool moistureBalance) {
	try {
		ms.prepareCalculation(m, moistureBalance);
	}
	catch (ZEK::Exception & ex) {
		// The first entry is the cause, the last one the message added by prepareCalculation.
		return KorvinaTest::messages(ex);
	}
	return {};
}

/*! A retention curve (log pC -> Theta_l) with its exact inverse. */
void setCurves(MoistureStorage & ms, bool withInverse) {
	// Linear between the points, so expected values can be worked out by hand: log pC = 4.5 lies
	// midway between 3 and 6 and gives (0.2 + 0.05) / 2 = 0.125.
	ms.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 3, 6, 12}, {0.3, 0.2, 0.05, 0});
	// The same points with the axes exchanged and in reverse order, because x has to ascend.
	// Without them pl_Thetal has to iterate on the retention curve.
	if (withInverse)
		ms.m_functions[MoistureStorage::F_pC_Thetal_de].setValues({0, 0.05, 0.2, 0.3}, {12, 6, 3, 0});
}

/*! One mode of the Gauss retention model: weight, radius value in m, deviation in decades. */
struct GaussMode {
	double w, r, s;
};

/*! Closed form of the Gauss retention curve at x = log pC: THETA_EFF times one minus the
	integral from 0 to x of the weighted normal densities centred at log10(0.152 / r). The model's
	densities are normalised with the constant 2.506628 instead of sqrt(2 pi), hence the factor k.
*/
double gaussRetention(double thetaEff, const std::vector<GaussMode> & modes, double x) {
	// The factor is about 1 + 1.1e-7. For a moisture content of 0.3 that shifts the result by up
	// to 3.3e-8, a noticeable part of the 1e-7 allowed at the table points.
	const double k = std::sqrt(2 * 3.14159265358979323846) / 2.506628;
	double integral = 0;
	for (const GaussMode & m : modes) {
		// The centre of the mode on the log pC axis: a radius of 1.52e-6 m gives 0.152 / 1.52e-6 =
		// 1e5 Pa, hence 5.
		const double c = std::log10(0.152 / m.r);
		// The second error function takes away the part of the density below log pC = 0, since the
		// integral starts there and not at minus infinity.
		integral += m.w * k * 0.5 * (std::erf((x - c) / (m.s * std::sqrt(2.0))) - std::erf(-c / (m.s * std::sqrt(2.0))));
	}
	// With k slightly above 1 the integral can exceed 1 at the dry end; the limit keeps the
	// moisture content from turning negative.
	return thetaEff * std::max(0.0, 1 - integral);
}

/*! How far the tabulated curve may stray from the closed form between its points. The table is
	generated with the absolute tolerance 1e-5 and the relative 1e-4, tested at interval midpoints
	and at each thinned point alone; between the points that remain, the deviation reaches 4e-5.
*/
const double TABLE_TOLERANCE = 5e-5;

} // namespace


TEST(MoistureStorage, RetentionCurveBothWays) {
	// The results must be the same whether the inverse curve is given or the inversion has to
	// iterate.
	for (bool withInverse : {true, false}) {
		KorvinaTest::MessageRecorder rec;
		MoistureStorage ms;
		setCurves(ms, withInverse);
		ms.prepareCalculation(storageMaterial(0.3), true);
		ASSERT_EQ(ms.m_functionType, MoistureStorage::MRC);
		EXPECT_EQ(ms.m_thetaSat, 0.3);
		// Saturation is reached at pressure 0; positive pressures are treated as overpressure.
		EXPECT_EQ(ms.m_plSat, 0);

		EXPECT_DOUBLE_EQ(ms.Thetal_pl(0, T_REF), 0.3);
		// Above saturation the moisture content rises by 1e-4 per Pa, so 1000 Pa add 0.1 to the
		// 0.3. The next line takes the same straight line backwards: (0.4 - 0.3) / 1e-4 = 1000.
		EXPECT_DOUBLE_EQ(ms.Thetal_pl(1000, T_REF), 0.4);
		EXPECT_DOUBLE_EQ(ms.pl_Thetal(0.4, T_REF, -5), 1000);
		EXPECT_DOUBLE_EQ(ms.Thetal_pl(-1e3, T_REF), 0.2);
		EXPECT_NEAR(ms.Thetal_pl(-std::pow(10, 4.5), T_REF), 0.125, 1e-12);
		// the two directions are inverse to each other
		for (double theta : {0.01, 0.05, 0.1, 0.2, 0.25, 0.299}) {
			// The starting pressure is the same for all contents, so the iteration begins on
			// either side of the solution.
			const double pl = ms.pl_Thetal(theta, T_REF, -1e4);
			EXPECT_LT(pl, 0);
			EXPECT_NEAR(ms.Thetal_pl(pl, T_REF), theta, 1e-9) << theta << (withInverse ? " with" : " without") << " inverse";
		}
		// The text is matched as a part of the message, so the empty string counts every warning.
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, ""), 0);
		// Each indentation made for messages during the preparation has to be taken back.
		EXPECT_EQ(rec.m_indentation, 0);
	}
}

TEST(MoistureStorage, IterativeInverse) {
	MoistureStorage ms;
	setCurves(ms, false);
	ms.prepareCalculation(storageMaterial(0.3), true);
	// A dry material gives 14, two decades beyond the last point of the curve at 12.
	EXPECT_EQ(ms.pC_Thetal_iterative(0, 5), 14);
	// The function works on log pC, both for the start 5 and for the result 3, whereas pl_Thetal
	// takes and returns pressures.
	EXPECT_NEAR(ms.pC_Thetal_iterative(0.2, 5), 3, 1e-9);
	// never below log pC = 0 (pC = 1 Pa), whatever the start
	EXPECT_GE(ms.pC_Thetal_iterative(0.2999, -3), 0);
	// The start is a positive pressure, for which no log pC exists. It must still lead to the
	// solution at log pC = 3.
	EXPECT_NEAR(ms.pl_Thetal(0.2, T_REF, 1e5), -1e3, 1e-6);

	// only the retention curve can be iterated
	MoistureStorage none;
	EXPECT_THROW(none.pC_Thetal_iterative(0.1, 3), ZEK::Exception);
}

TEST(MoistureStorage, IterativeInverseOnFlatIntervals) {
	// a plateau at 0.2 between log pC 3 and 6: a secant step from a start on the plateau finds no
	// slope, and the start -10 Pa used to end on the plateau's water content
	KorvinaTest::MessageRecorder rec;
	MoistureStorage ms;
	ms.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 3, 6, 9, 12}, {0.3, 0.2, 0.2, 0.05, 0});
	ms.prepareCalculation(storageMaterial(0.3), true);
	ASSERT_EQ(ms.m_functionType, MoistureStorage::MRC);
	// the closed-form inverse of the piecewise linear curve; the plateau itself has many
	auto exactLogpC = [](double theta) {
		// First slope, from 0.3 at log pC 0 to 0.2 at 3: a content of 0.25 gives 1.5.
		if (theta > 0.2)
			return 3 * (0.3 - theta) / 0.1;
		// Slope behind the plateau, from 0.2 at 6 to 0.05 at 9: a content of 0.1 gives 6 + 3 * 0.1
		// / 0.15 = 8.
		if (theta > 0.05)
			return 6 + 3 * (0.2 - theta) / 0.15;
		// Last slope, from 0.05 at 9 to zero at 12: a content of 0.01 gives 11.4.
		return 9 + 3 * (0.05 - theta) / 0.05;
	};
	// The neighbours of 0.2 are the hard cases: 0.2000001 belongs just below log pC = 3 and
	// 0.1999999 just above 6, so a tiny change of the content jumps across the whole plateau.
	const double thetas[] = { 0.299, 0.25, 0.2000001, 0.2, 0.1999999, 0.1, 0.05, 0.01, 1e-7 };
	// The starts cover each slope, the plateau (log pC 4.5), the region beyond the last point (13)
	// and a positive pressure without a logarithm.
	const double guesses[] = { -10, -1e3, -std::pow(10, 4.5), -1e6, -1e8, -1e11, -1e13, 1e5 };
	for (double theta : thetas) {
		for (double guess : guesses) {
			const double pl = ms.pl_Thetal(theta, T_REF, guess);
			EXPECT_NEAR(ms.Thetal_pl(pl, T_REF), theta, 1e-9) << theta << " from " << guess;
			// Comparing exactly is fine, as both sides are the same literal. On the plateau any
			// log pC between 3 and 6 is a correct answer, so only the range is checked.
			if (theta == 0.2) {
				EXPECT_GE(std::log10(-pl), 3 - 1e-9) << "from " << guess;
				EXPECT_LE(std::log10(-pl), 6 + 1e-9) << "from " << guess;
			}
			else {
				EXPECT_NEAR(std::log10(-pl), exactLogpC(theta), 1e-6) << theta << " from " << guess;
			}
		}
	}
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, ""), 0);

	// a curve that never falls to the water content: the dry end, with the warning
	MoistureStorage wet;
	wet.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 6, 11.5}, {0.3, 0.1, 1e-6});
	wet.prepareCalculation(storageMaterial(0.3), true);
	// The recorder has been listening since the start of the test, so the number of warnings is
	// taken before the call and compared with the number after it.
	const int before = rec.count(ZEK::MessageType::Warning, "Error converging on rMRC calculation");
	// The curve ends at 1e-6 and the wanted content is 1e-7, so no point of the curve can match
	// it.
	EXPECT_EQ(wet.pC_Thetal_iterative(1e-7, 2), 14);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Error converging on rMRC calculation"), before + 1);
	// wetter than the wet end of the curve: log pC 0
	EXPECT_EQ(wet.pC_Thetal_iterative(0.31, 5), 0);
}

TEST(MoistureStorage, SorptionIsotherm) {
	KorvinaTest::MessageRecorder rec;
	MoistureStorage ms;
	ms.m_functions[MoistureStorage::F_Thetal_RH].setValues({0, 0.5, 1}, {0, 0.01, 0.3});
	ms.prepareCalculation(storageMaterial(0.3), true);
	ASSERT_EQ(ms.m_functionType, MoistureStorage::SORPTION_ISOTHERM);
	// The inverse is built during the preparation by exchanging the axes: the moisture contents of
	// the isotherm become its x values.
	EXPECT_EQ(ms.m_rhInverse.x(), (std::vector<double>{0, 0.01, 0.3}));

	EXPECT_DOUBLE_EQ(ms.Thetal_pl(0, T_REF), 0.3);
	EXPECT_DOUBLE_EQ(ms.Thetal_pl(1000, T_REF), 0.4);
	EXPECT_DOUBLE_EQ(ms.pl_Thetal(0.4, T_REF, 0), 1000);
	// Pressure and relative humidity are linked by pl = density * gas constant * T * ln(RH). For
	// RH = 0.5 that is about -9.39e7 Pa.
	const double plHalf = 1000 * 461.89 * T_REF * std::log(0.5);
	EXPECT_NEAR(ms.Thetal_pl(plHalf, T_REF), 0.01, 1e-12);
	EXPECT_NEAR(ms.pl_Thetal(0.01, T_REF, 0), plHalf, 1e-6);
	// dry end: RH below 1e-10 is pinned at the pressure of RH = 1e-10
	EXPECT_DOUBLE_EQ(ms.pl_Thetal(0, T_REF, 0), -10635410.2860577 * T_REF);
	// The same limit as a rough number: ln(1e-10) = -23.03, times 1000 * 461.89 * 293.15, gives
	// about -3.118e9 Pa.
	EXPECT_NEAR(ms.pl_Thetal(0, T_REF, 0), -3.118e9, 1e6);
	// wet end: pinned at -1 Pa
	EXPECT_EQ(ms.pl_Thetal(0.3 - 1e-12, T_REF, 0), -1);

	// Without points in the inverse the pressure is 0; no exception is thrown, unlike for a group
	// that was not prepared.
	ms.m_rhInverse.clear();
	EXPECT_EQ(ms.pl_Thetal(0.1, T_REF, 0), 0);
}

// A new group has no function type yet, so both directions must throw instead of returning a
// number. The two messages differ in the spelling of their last word, and the comparison is exact.
TEST(MoistureStorage, UnpreparedGroupThrows) {
	MoistureStorage ms;
	try {
		ms.Thetal_pl(-100, T_REF);
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Unsupported type of moisture storage function or missing initialisation.");
	}
	try {
		ms.pl_Thetal(0.1, T_REF, -100);
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Unsupported type of moisture storage function or missing initialization.");
	}
}

TEST(MoistureStorage, DryEndIsPinnedAtTwelve) {
	KorvinaTest::MessageRecorder rec;
	MoistureStorage ms;
	ms.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 6, 11.5}, {0.3, 0.05, 0});
	ms.m_functions[MoistureStorage::F_pC_Thetal_de].setValues({0, 0.05, 0.3}, {11.5, 6, 0});
	// Both curves reach zero content at 11.5, and in both that end is moved to 12. In the inverse
	// it is the first y value, since x ascends with the moisture content.
	ms.prepareCalculation(storageMaterial(0.3), true);
	EXPECT_EQ(ms.m_functions[MoistureStorage::F_Thetal_pC_de].x().back(), 12);
	EXPECT_EQ(ms.m_functions[MoistureStorage::F_pC_Thetal_de].y().front(), 12);

	// a curve that does not reach zero stays and is warned about
	MoistureStorage wet;
	wet.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 6, 11.5}, {0.3, 0.05, 1e-6});
	wet.prepareCalculation(storageMaterial(0.3), true);
	// Moving the last point is reserved for curves ending in zero; this one ends at 1e-6 and keeps
	// its 11.5.
	EXPECT_EQ(wet.m_functions[MoistureStorage::F_Thetal_pC_de].x().back(), 11.5);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning,
		"Material has an invalid Theta_l(pC) spline: the minimum Thetal value (1e-06 m3/m3) must be zero!"), 1);
}

TEST(MoistureStorage, NormalisedCurvesAreScaled) {
	KorvinaTest::MessageRecorder rec;
	MoistureStorage ms;
	// The curve begins with 1 instead of THETA_EFF, which marks it as normalised. Scaled with
	// 0.25, the middle value 0.2 becomes 0.05.
	ms.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 6, 12}, {1, 0.2, 0});
	ms.m_functions[MoistureStorage::F_pC_Thetal_de].setValues({0, 0.2, 1}, {12, 6, 0});
	ms.prepareCalculation(storageMaterial(0.25), true);
	EXPECT_EQ(ms.m_functions[MoistureStorage::F_Thetal_pC_de].y(), (std::vector<double>{0.25, 0.05, 0}));
	// The inverse holds its moisture contents in x, so here x is scaled and the log pC values
	// stay.
	EXPECT_EQ(ms.m_functions[MoistureStorage::F_pC_Thetal_de].x(), (std::vector<double>{0, 0.05, 0.25}));
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Denormalizing Theta_l(pC) spline.\n"), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Denormalizing pC(Theta_l) spline.\n"), 1);
	// After scaling, the wet end equals THETA_EFF, so the check that follows has nothing to
	// report.
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, ""), 0);

	// 0.95 at pC = 1 Pa is an absolute curve; it misses THETA_EFF
	MoistureStorage abs;
	abs.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 6, 12}, {0.95, 0.2, 0});
	abs.prepareCalculation(storageMaterial(0.25), true);
	// The value stays as given, and the mismatch with THETA_EFF leads to a warning, not to an
	// exception.
	EXPECT_EQ(abs.m_functions[MoistureStorage::F_Thetal_pC_de].y().front(), 0.95);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "the maximum Thetal value (0.95 m3/m3) must be equal to 'THETA_EFF' (0.25 m3/m3)!"), 1);

	// a normalised isotherm
	MoistureStorage iso;
	// The isotherm has its wet end at the last point, RH = 1, so the 1 is found there and not at
	// the front. The value 0.1 becomes 0.025.
	iso.m_functions[MoistureStorage::F_Thetal_RH].setValues({0, 0.8, 1}, {0, 0.1, 1});
	iso.prepareCalculation(storageMaterial(0.25), true);
	EXPECT_EQ(iso.m_functions[MoistureStorage::F_Thetal_RH].y(), (std::vector<double>{0, 0.025, 0.25}));
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Denormalizing Theta_l(rh) spline.\n"), 1);
}

TEST(MoistureStorage, ConsistencyAndSlopeChecks) {
	KorvinaTest::MessageRecorder rec;
	MoistureStorage ms;
	ms.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 3, 6, 9, 12}, {0.3, 0.2, 0.2, 0.05, 0});
	// the inverse disagrees at 6 (3 instead of 6 -> 0.2) and has a flat interval
	ms.m_functions[MoistureStorage::F_pC_Thetal_de].setValues({0, 0.05, 0.1, 0.2, 0.3}, {12, 9, 9, 5, 0});
	ms.prepareCalculation(storageMaterial(0.3), true);
	// Inconsistent curves are reported but still used.
	EXPECT_EQ(ms.m_functionType, MoistureStorage::MRC);

	// the flat interval of the retention curve is no problem, that of the inverse is
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Invalid spline data for Theta_l(pC)"), 0);
	// Intervals are counted from 0. The flat one lies between the contents 0.05 and 0.1, which
	// both give 9, and is therefore #1. It falls under the same message as a rising interval.
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning,
		"Invalid spline data for pC(Theta_l), found positive slope in interval #1."), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "positive slope"), 1);

	// rMRC: the points (3, 0.2) and (6, 0.2) map back to 5
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "--(rMRC)->"), 2);
	// Each point of the retention curve is taken through the inverse and the log pC compared: 3
	// gives 0.2, and 0.2 gives 5 instead of 3.
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "pC = 3 -> Theta_l = 0.2 m3/m3 --(rMRC)-> pC = 5.\n"), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Material may have inconsistent Theta_l(pC) and pC(Theta_l) "
		"functions (2 errors in rMRC check)."), 1);
	// MRC: (0.1, 9) -> 0.05 and (0.2, 5) -> 0.2 is fine
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Theta_l = 0.1 m3/m3 -> pC = 9 --(MRC)-> Theta_l = 0.05 m3/m3\n"), 1);
	// The opposite check starts from the points of the inverse. Of its contents only 0.1 fails to
	// return.
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "(1 errors in MRC check)."), 1);

	// a rising retention curve
	MoistureStorage rising;
	// The content rises from 0.1 to 0.2 between log pC 3 and 6, the interval #1.
	rising.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 3, 6, 12}, {0.3, 0.1, 0.2, 0});
	rising.prepareCalculation(storageMaterial(0.3), true);
	// The recorder still holds the messages of the first group, but its slope warning names the
	// inverse curve, so this text can only come from the rising one.
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning,
		"Invalid spline data for Theta_l(pC), found positive slope in interval #1."), 1);

	// a retention curve that does not start at log pC = 0
	MoistureStorage shifted;
	shifted.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({1, 12}, {0.3, 0});
	shifted.prepareCalculation(storageMaterial(0.3), true);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning,
		"Material has an invalid Theta_l(pC) spline: the minimum pC value (1 logPa) must be zero!"), 1);
}

TEST(MoistureStorage, GaussModel) {
	KorvinaTest::MessageRecorder rec;
	MoistureStorage ms;
	// One mode centred at log pC = 5 with a deviation of half a decade. No function is given, so
	// the retention curve has to come from the model.
	ms.read(std::string("[MODEL]\nTYPE = GAUSS\nGAUSS_MODALITY = 1\nGAUSS_Wi = 1\nGAUSS_Ri = 1.52e-6\nGAUSS_Si = 0.5\n"));
	ms.prepareCalculation(storageMaterial(0.3), true);
	ASSERT_EQ(ms.m_functionType, MoistureStorage::MRC);
	// The generated table is stored in the slot for a retention curve read from a file, and the
	// evaluation uses it in the same way.
	const ZEK::LinearSpline & mrc = ms.m_functions[MoistureStorage::F_Thetal_pC_de];
	EXPECT_GT(mrc.size(), 10u);
	EXPECT_EQ(mrc.x().front(), 0);
	EXPECT_NEAR(mrc.y().front(), 0.3, 1e-12);
	EXPECT_EQ(mrc.x().back(), 12);
	// The last point is set to exactly zero at 12, as the check of the dry end demands.
	EXPECT_EQ(mrc.y().back(), 0);
	// At the centre of the mode half of the water is left: 0.3 / 2.
	EXPECT_NEAR(ms.Thetal_pl(-1e5, T_REF), 0.15, 1e-4);
	// the tabulated curve follows the closed form, at its points and between them
	const std::vector<GaussMode> mode = { {1, 1.52e-6, 0.5} };
	for (std::size_t i = 0; i < mrc.size(); ++i) {
		if (mrc.x()[i] <= 10) {
			EXPECT_NEAR(mrc.y()[i], gaussRetention(0.3, mode, mrc.x()[i]), 1e-7) << mrc.x()[i];
		}
	}
	// Steps of 0.01 sample the lines between the table points, where the wider tolerance applies;
	// the points themselves were checked above.
	for (double x = 0; x <= 10; x += 0.01) {
		const double exact = gaussRetention(0.3, mode, x);
		EXPECT_NEAR(mrc.value(x), exact, TABLE_TOLERANCE) << x;
	}
	// log pC = 4 lies two deviations below the centre, where 97.725 % of the pore volume is still
	// filled.
	EXPECT_NEAR(ms.Thetal_pl(-1e4, T_REF), 0.3 * 0.97725, 1e-4);
	// The tolerance is one percent of the pressure, since a small error in the tabulated content
	// becomes a larger one in the pressure.
	EXPECT_NEAR(ms.pl_Thetal(0.15, T_REF, -1e4), -1e5, 1e3);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Generating MRC spline data from GAUSS model.\n"), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "MRC spline generated with "), 1);
	EXPECT_EQ(rec.m_indentation, 0);
}

TEST(MoistureStorage, BimodalGaussTableFollowsTheClosedForm) {
	MoistureStorage ms;
	// The modes are centred at log pC 3 and 7. The first drains 30 % of the water within a narrow
	// range, the second the rest over a much wider one, so the table needs a varying point
	// density.
	ms.read(std::string("[MODEL]\nTYPE = GAUSS\nGAUSS_MODALITY = 2\nGAUSS_Wi = 0.3 0.7\n"
						"GAUSS_Ri = 1.52e-4 1.52e-8\nGAUSS_Si = 0.4 1.2\n"));
	ms.prepareCalculation(storageMaterial(0.25), true);
	ASSERT_EQ(ms.m_functionType, MoistureStorage::MRC);
	const ZEK::LinearSpline & mrc = ms.m_functions[MoistureStorage::F_Thetal_pC_de];
	const std::vector<GaussMode> modes = { {0.3, 1.52e-4, 0.4}, {0.7, 1.52e-8, 1.2} };
	for (std::size_t i = 0; i < mrc.size(); ++i) {
		// Beyond 10 the comparison ends, because the last point is forced to zero. The closed form
		// of the wide mode still gives about 2.7e-6 at 12, more than the tolerance of 1e-7.
		if (mrc.x()[i] <= 10) {
			EXPECT_NEAR(mrc.y()[i], gaussRetention(0.25, modes, mrc.x()[i]), 1e-7) << mrc.x()[i];
		}
	}
	for (double x = 0; x <= 10; x += 0.01) {
		const double exact = gaussRetention(0.25, modes, x);
		EXPECT_NEAR(mrc.value(x), exact, TABLE_TOLERANCE) << x;
	}
	EXPECT_EQ(mrc.x().back(), 12);
	EXPECT_EQ(mrc.y().back(), 0);
}

TEST(MoistureStorage, RefusedModelsLeaveNoFunction) {
	const std::string badWeights = "[MODEL]\nTYPE = GAUSS\nGAUSS_Wi = 0.6 0.3\nGAUSS_Ri = 1e-6 1e-7\nGAUSS_Si = 0.5 0.5\n";
	const std::string noRadius = "[MODEL]\nTYPE = GAUSS\nGAUSS_Wi = 1\nGAUSS_Si = 0.5\n";
	// The first of the two blocks also has bad weights, yet the expected cause is the number of
	// blocks: that is checked before the parameters.
	const std::string twoBlocks = badWeights + "[MODEL]\nTYPE = SERIAL_PARALLEL\nSP_SP = 1\n";
	const std::string vanGenuchten = "[MODEL]\nTYPE = VAN_GENUCHTEN\nVG_N = 2\n";
	struct Case {
		// Holds only a reference, so the section texts above must live as long as the table of
		// cases.
		const std::string & section;
		const char * cause;
	};
	const Case cases[] = {
		{ badWeights, "Weight factors for MRC Gauss model sum up to 0.9, but sum should be 1." },
		{ noRadius, "Mismatching or missing GAUSS model parameters." },
		{ twoBlocks, "There must not be more than one moisture storage model parameter section." },
		{ vanGenuchten, "Unsupported type of moisture storage function or missing initialisation." },
	};
	for (const Case & c : cases) {
		// with the moisture balance the preparation fails
		{
			KorvinaTest::MessageRecorder rec;
			MoistureStorage ms;
			ms.read(c.section);
			const std::vector<std::string> msgs = prepareErrors(ms, storageMaterial(0.3), true);
			// Ends the test if there are too few messages, as front() on an empty list would be
			// undefined.
			ASSERT_GE(msgs.size(), 2u) << c.cause;
			EXPECT_EQ(msgs.front(), c.cause);
			EXPECT_EQ(msgs.back(), "Error initializing moisture storage functionality for calculation.");
			EXPECT_EQ(ms.m_functionType, MoistureStorage::NONE);
			// The indentation must be restored on the way out through the exception as well.
			EXPECT_EQ(rec.m_indentation, 0);
		}
		// without it the group is left without function; nothing evaluates an empty curve
		{
			KorvinaTest::MessageRecorder rec;
			MoistureStorage ms;
			ms.read(c.section);
			// The same sections as above, but the refusal stays inside the preparation because the
			// moisture balance does not need the curve.
			EXPECT_TRUE(prepareErrors(ms, storageMaterial(0.3), false).empty()) << c.cause;
			EXPECT_EQ(ms.m_functionType, MoistureStorage::NONE) << c.cause;
			EXPECT_THROW(ms.Thetal_pl(-1e5, T_REF), ZEK::Exception);
			EXPECT_EQ(rec.m_indentation, 0);
		}
	}
	KorvinaTest::MessageRecorder rec;
	MoistureStorage ms;
	ms.read(vanGenuchten);
	// The returned list is left unused, as the loop above has already checked that it is empty.
	// Only the logged messages are of interest here.
	prepareErrors(ms, storageMaterial(0.3), false);
	EXPECT_EQ(rec.count(ZEK::MessageType::Error, "VAN GENUCHTEN Model is recognized, but not supported yet."), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Error, "Error initializing moisture storage functionality for calculation.."), 1);

	MoistureStorage unknown;
	unknown.read(std::string("[MODEL]\nTYPE = BROOKS\nX = 1\n"));
	// An unknown model type is only warned about, even with the moisture balance. A recognised but
	// unsupported type throws in that case.
	EXPECT_TRUE(prepareErrors(unknown, storageMaterial(0.3), true).empty());
	EXPECT_EQ(unknown.m_functionType, MoistureStorage::NONE);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Unknown MRC model type 'BROOKS'."), 1);
}

TEST(MoistureStorage, IsothermWithoutInverse) {
	MoistureStorage ms;
	// The content falls from 0.2 to 0.1 at the wet end. With the axes exchanged, x would no longer
	// ascend, so no inverse can be built.
	ms.m_functions[MoistureStorage::F_Thetal_RH].setValues({0, 0.5, 1}, {0, 0.2, 0.1});
	{
		KorvinaTest::MessageRecorder rec;
		const std::vector<std::string> msgs = prepareErrors(ms, storageMaterial(0.3), true);
		ASSERT_FALSE(msgs.empty());
		EXPECT_EQ(msgs.front(), "Cannot create reverse function of Thetal(RH) function.");
	}
	{
		KorvinaTest::MessageRecorder rec;
		// The group is prepared a second time with the same curve. The cause of the exception
		// above now appears as a warning.
		EXPECT_TRUE(prepareErrors(ms, storageMaterial(0.3), false).empty());
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Cannot create reverse function of Thetal(RH) function."), 1);
		EXPECT_EQ(ms.m_functionType, MoistureStorage::NONE);
	}
}

TEST(MoistureStorage, MaterialsWithoutStorage) {
	struct Case {
		unsigned int flags;
		double thetaEff;
	};
	// Air and materials tight to both water and vapour take no part in moisture storage, even when
	// curves are present. The third case has no flags but lacks THETA_EFF.
	const Case cases[] = {
		{ MaterialIdentification::AIR, 0.3 },
		{ MaterialIdentification::WATER_TIGHT | MaterialIdentification::VAPOR_TIGHT, 0.3 },
		{ 0, 0 }, // no THETA_EFF: warned about, no function
	};
	for (const Case & c : cases) {
		KorvinaTest::MessageRecorder rec;
		Material m = storageMaterial(c.thetaEff);
		if (c.thetaEff == 0)
			m.m_paraStorage[Material::MP_THETA_EFF].clear();
		m.m_identification.m_flags = c.flags;
		MoistureStorage ms;
		// Curves without any fault are set, so a missing function can only be due to the material.
		setCurves(ms, true);
		EXPECT_NO_THROW(ms.prepareCalculation(m, true));
		EXPECT_EQ(ms.m_functionType, MoistureStorage::NONE);
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, ""), c.thetaEff == 0 ? 1 : 0);
		// the curves are kept as read
		EXPECT_EQ(ms.m_functions[MoistureStorage::F_Thetal_pC_de].y().front(), 0.3);
	}
}

TEST(MoistureStorage, ReadSection) {
	KorvinaTest::MessageRecorder rec;
	MoistureStorage ms;
	// 'Ol(pC)' is accepted as another name of the retention curve. The unknown function is skipped
	// with its two data rows, so the lines after it are still read. The one-line model form gives
	// the number of modes and then weight, radius and deviation for each.
	ms.read(std::vector<std::string>{
		"FUNCTION = Ol(pC)",
		"0 6 12",
		"0.3 0.1 0",
		"",
		"FUNCTION = Theta_l(pF)",
		"0 1",
		"2 3",
		"MODEL = GAUSS",
		"2  0.5 1e-6 0.5  0.5 1e-7 0.4",
		"FUNCTION = mwu(T)",
		"263.15 273.15",
		"5 100" });
	EXPECT_EQ(ms.m_functions[MoistureStorage::F_Thetal_pC_de].size(), 3u);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Unknown function type 'Theta_l(pF)'."), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, ""), 1);
	ASSERT_EQ(ms.m_modelData.count("GAUSS"), 1u);
	// The values of the triples are regrouped by parameter and joined with tabs, giving the same
	// parameter names as a model block.
	EXPECT_EQ(ms.m_modelData["GAUSS"].parameter("GAUSS_Wi"), "0.5\t0.5");
	// Midway between 263.15 and 273.15 K: (5 + 100) / 2 = 52.5.
	EXPECT_DOUBLE_EQ(ms.mwu_T(268.15), 52.5);

	try {
		// The model line has no data row after it, which must end in an error instead of reading
		// past the last line.
		ms.read(std::vector<std::string>{ "MODEL = GAUSS" });
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(KorvinaTest::messages(ex), (std::vector<std::string>{ "Error reading data for function 'GAUSS'.",
			"Error reading moisture storage material data!" }));
	}
	try {
		// The row of y values is missing.
		ms.read(std::string("FUNCTION = pC(Theta_l)_de\n0 0.3\n"));
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(KorvinaTest::messages(ex).back(), "Error reading moisture storage material data!");
	}
}

// a function value is one finite number, and a moisture content a volume fraction: the leading
// number of "0,25" was kept (read as 0), and 1e300 was reported only by a spline derived from it
TEST(MoistureStorage, FunctionValuesAreRefusedInTheUsersWords) {
	// The rows cover a decimal comma, trailing characters, a second point, an incomplete exponent,
	// and the hexadecimal and nan forms that C number parsing would accept. One case has its bad
	// number in x. The last two are valid numbers outside the range of a volume fraction.
	const struct { const char * x; const char * y; const char * message; } cases[] = {
		{ "0 5 7", "0,25 0.24 0", "'0,25' is not one number (with '.' as decimal point)." },
		{ "0 5 7", "0.25x 0.24 0", "'0.25x' is not one number (with '.' as decimal point)." },
		{ "0 5 7", "0.25.5 0.24 0", "'0.25.5' is not one number (with '.' as decimal point)." },
		{ "0 5 7", "0.25e 0.24 0", "'0.25e' is not one number (with '.' as decimal point)." },
		{ "0 5 7", "0x1p-2 0.24 0", "'0x1p-2' is not one number (with '.' as decimal point)." },
		{ "0 5 7", "nan 0.24 0", "'nan' is not a finite number." },
		{ "0 5e 7", "0.25 0.24 0", "'5e' is not one number (with '.' as decimal point)." },
		{ "0 5 7", "1e300 0.24 0", "The moisture content 1e+300 m3/m3 is outside 0 to 1 m3/m3." },
		{ "0 5 7", "0.25 0.24 -0.1", "The moisture content -0.1 m3/m3 is outside 0 to 1 m3/m3." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(std::string(c.x) + " / " + c.y);
		MoistureStorage ms;
		try {
			ms.read(std::string("FUNCTION = Theta_l(pC)_de\n") + c.x + "\n" + c.y + "\n");
			FAIL() << "taken";
		}
		catch (ZEK::Exception & ex) {
			const std::vector<std::string> msgs = KorvinaTest::messages(ex);
			// Both the complaint about the value and the name of the function must be in the
			// stack, whatever other levels surround them.
			EXPECT_NE(std::find(msgs.begin(), msgs.end(), c.message), msgs.end()) << ::testing::PrintToString(msgs);
			EXPECT_NE(std::find(msgs.begin(), msgs.end(), "Error reading data for function 'Theta_l(pC)_de'."), msgs.end());
		}
	}
	// the inverse curve holds its moisture contents in x
	MoistureStorage ms;
	EXPECT_THROW(ms.read(std::string("FUNCTION = pC(Theta_l)_de\n0 0.1 1.5\n7 5 0\n")), ZEK::Exception);
	// The same object reads a valid section after the refused one.
	EXPECT_NO_THROW(ms.read(std::string("FUNCTION = pC(Theta_l)_de\n0 0.1 0.3\n7 5 0\n")));
}


TEST(MoistureStorage, WriteSection) {
	KorvinaTest::MessageRecorder rec;
	MoistureStorage ms;
	std::ostringstream empty;
	// A group without functions and models writes nothing, not even its section title.
	ms.write(empty, 0, 0, false);
	EXPECT_EQ(empty.str(), "");

	ms.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 6.123456789012345, 12}, {0.3, 0.1, 0});
	ms.readModelsASCII("2  0.5 1e-6 0.5  0.5 1e-7 0.4", "GAUSS");
	std::ostringstream out;
	// A low precision is set on purpose: the digits checked below would be lost if the writer took
	// over the setting of the stream.
	out.precision(4);
	ms.write(out, 0, 2, false);
	const std::string text = out.str();
	EXPECT_EQ(text.find("\n[MOISTURE_STORAGE]\n  FUNCTION =              Theta_l(pC)_de\n"), 0u);
	EXPECT_NE(text.find("6.12345678901"), std::string::npos);
	const std::size_t model = text.find("  [MODEL]\n    TYPE                     = GAUSS\n");
	// Needed before the comparison of positions, because npos as the largest value would pass it.
	ASSERT_NE(model, std::string::npos);
	EXPECT_GT(model, text.find("Theta_l(pC)_de"));
	// The writer uses more digits for the values but has to leave the caller's precision as it
	// was.
	EXPECT_EQ(out.precision(), 4);

	// what is written reads back
	MoistureStorage back;
	// Everything up to the end of the section title is cut off, because read expects the lines
	// inside the section.
	back.read(text.substr(text.find("]\n") + 2));
	EXPECT_EQ(back.m_functions[MoistureStorage::F_Thetal_pC_de].size(), 3u);
	EXPECT_EQ(back.m_modelData.count("GAUSS"), 1u);

	std::stringstream bin;
	ms.writeBinary(bin);
	MoistureStorage fromBin;
	fromBin.readBinary(bin);
	// The binary form must return the abscissa exactly, including the value with sixteen digits;
	// no tolerance is allowed.
	EXPECT_EQ(fromBin.m_functions[MoistureStorage::F_Thetal_pC_de].x(), ms.m_functions[MoistureStorage::F_Thetal_pC_de].x());
	EXPECT_EQ(fromBin.m_modelData.count("GAUSS"), 1u);
}

TEST(MoistureStorage, ClearForgetsAnEarlierMaterial) {
	KorvinaTest::MessageRecorder rec;
	MoistureStorage ms;
	ms.m_functions[MoistureStorage::F_Thetal_RH].setValues({0, 0.5, 1}, {0, 0.01, 0.3});
	// An isotherm and a model are both present. The type checked below shows that the given
	// isotherm is used and no retention curve takes its place.
	ms.readModelsASCII("1  1 1e-6 0.5", "GAUSS");
	ms.prepareCalculation(storageMaterial(0.3), true);
	ASSERT_EQ(ms.m_functionType, MoistureStorage::SORPTION_ISOTHERM);
	ms.clear();
	EXPECT_EQ(ms.m_functionType, MoistureStorage::NONE);
	EXPECT_TRUE(ms.m_modelData.empty());
	// The derived inverse has to go as well, otherwise the next material could be evaluated with
	// the moisture contents of this one.
	EXPECT_TRUE(ms.m_rhInverse.empty());
	EXPECT_EQ(ms.m_thetaEff, 0);
	EXPECT_EQ(ms.m_thetaSat, 0);
	for (const ZEK::LinearSpline & spl : ms.m_functions)
		EXPECT_TRUE(spl.empty());
	// After clear the group behaves like one that was never prepared.
	EXPECT_THROW(ms.Thetal_pl(-100, T_REF), ZEK::Exception);
}
