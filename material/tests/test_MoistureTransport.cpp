/*
 * Checks how moisture transport turns a material's curves and parameters into liquid and vapour
 * coefficients for one direction, and how it reads and writes that data. The preparation tests
 * fill a small sandstone material, set curves in m_functions, prepare, and then look at the chosen
 * models, the rescaled curves and the values of Kl, Kv and Psi. Curves have to be set before the
 * preparation, because it rescales them in place and builds the Psi table from them. Failures come
 * back as lists of exception messages, while a recorder captures the warnings and progress texts.
 */
#include <PORA/Material.h>
#include <PORA/MoistureStorage.h>
#include <PORA/MoistureTransport.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ExceptionText.h>

using namespace PORA;

namespace {

/*! A material with THETA_EFF 0.3, THETA_POR 0.4 and MEW 10. */
Material transportMaterial() {
	Material m;
	m.m_identification.m_name.setString("Test sandstone", "en");
	// The checks for falling curves name the material in their warnings: the Kl text uses the
	// display name above, the Dl text this file name without its directory.
	m.m_filename = ZEK::Path("/data/materials/sandstone_17.m6");
	m.m_paraStorage[Material::MP_THETA_EFF] = ZEK::Parameter("THETA_EFF", 0.3, "m3/m3");
	m.m_paraStorage[Material::MP_THETA_POR] = ZEK::Parameter("THETA_POR", 0.4, "m3/m3");
	m.m_paraTransport[Material::MP_MEW] = ZEK::Parameter("MEW", 10, "-");
	return m;
}

/*! The prepared moisture storage of transportMaterial(). */
MoistureStorage preparedStorage(const Material & m) {
	MoistureStorage ms;
	// The x values are decimal logarithms of the suction in Pa, so saturation (0.3) is reached at
	// pC 0, i.e. pl = -1 Pa. The content falls strictly, so each content belongs to one pressure
	// and Psi can be checked against pl.
	ms.m_functions[MoistureStorage::F_Thetal_pC_de].setValues({0, 3, 6, 12}, {0.3, 0.2, 0.05, 0});
	ms.prepareCalculation(m, true);
	return ms;
}

// Returns the exception messages of a preparation, innermost cause first, or an empty list on
// success. The storage is built inside the try block, so a failure there is returned too, but
// without PREPARE_ERROR at the end. mt stays with the caller, who can inspect what the preparation
// left in it.
std::vector<std::string> prepareErrors(MoistureTransport & mt, const Material & m, int direction) {
	try {
		mt.prepareCalculation(m, direction, preparedStorage(m));
	}
	catch (ZEK::Exception & ex) {
		return KorvinaTest::messages(ex);
	}
	return {};
}

// The preparation adds this text around the actual cause, so it is the last entry of the list.
const char * const PREPARE_ERROR = "Error initializing moisture transport functionality for calculation.";

} // namespace


TEST(MoistureTransport, LiquidFunctionRequiredUnlessTight) {
	KorvinaTest::MessageRecorder rec;
	for (unsigned int flags : { unsigned(MaterialIdentification::WATER_TIGHT), unsigned(MaterialIdentification::AIR) }) {
		Material m = transportMaterial();
		m.m_identification.m_flags = flags;
		MoistureTransport mt;
		// No curve is set, yet the preparation has to succeed for both flags; the coefficients
		// then answer 0 instead of failing on the empty tables.
		EXPECT_TRUE(prepareErrors(mt, m, 0).empty());
		EXPECT_EQ(mt.m_liquidModel, MoistureTransport::LiquidModel::NONE);
		EXPECT_TRUE(mt.m_psi.empty());
		EXPECT_EQ(mt.Psi_Thetal(0.1), 0);
		EXPECT_EQ(mt.Kl_Thetal(0.1), 0);
	}
	// an air material takes the pore volume 1 without looking at THETA_POR
	Material air;
	air.m_identification.m_flags = MaterialIdentification::AIR;
	air.m_paraTransport[Material::MP_MEW] = ZEK::Parameter("MEW", 1, "-");
	MoistureTransport mt;
	// An empty, unprepared storage is enough here: without a liquid function no Psi table is built
	// from it.
	mt.prepareCalculation(air, 0, MoistureStorage());
	EXPECT_EQ(mt.m_thetaPor, 1);
	EXPECT_EQ(mt.m_vaporModel, MoistureTransport::VaporModel::MEW_CONSTANT);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, ""), 0);

	MoistureTransport none;
	EXPECT_EQ(prepareErrors(none, transportMaterial(), 0), (std::vector<std::string>{
		"Material is not water tight and no liquid transport function is given!", PREPARE_ERROR }));
	// The preparation ended with an exception, and the message indentation must still be back at
	// 0, or later output would stay shifted.
	EXPECT_EQ(rec.m_indentation, 0);
}

TEST(MoistureTransport, DenormalizeLiquidConductivity) {
	KorvinaTest::MessageRecorder rec;
	Material m = transportMaterial();
	m.m_paraTransport[Material::MP_KLEFF] = ZEK::Parameter("KLEFF", 1e-8, "s");
	MoistureTransport mt;
	mt.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 1}, {-6, 0});
	// Scaling multiplies x by THETA_EFF and adds lg(KLEFF) to y. With 0.3 and 1e-8, the points (0,
	// -6) and (1, 0) become (0, -14) and (0.3, -8).
	ASSERT_TRUE(prepareErrors(mt, m, 0).empty());
	const ZEK::LinearSpline & lgKl = mt.m_functions[MoistureTransport::F_lgKl_Thetal];
	ASSERT_EQ(lgKl.size(), 2u);
	EXPECT_DOUBLE_EQ(lgKl.x()[0], 0);
	EXPECT_DOUBLE_EQ(lgKl.x()[1], 0.3);
	EXPECT_DOUBLE_EQ(lgKl.y()[0], -14);
	EXPECT_DOUBLE_EQ(lgKl.y()[1], -8);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Denormalizing Kl(Theta_l) spline.\n"), 1);
	EXPECT_NEAR(mt.Kl_Thetal(0.3), 1e-8, 1e-22);

	// first y above -5: absolute curve
	MoistureTransport abs;
	// Only the first y differs from the curve above, -4.9 instead of -6, so this pins the limit
	// that separates the two readings.
	abs.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 1}, {-4.9, 0});
	ASSERT_TRUE(prepareErrors(abs, m, 0).empty());
	EXPECT_EQ(abs.m_functions[MoistureTransport::F_lgKl_Thetal].y(), (std::vector<double>{-4.9, 0}));

	m.m_paraTransport[Material::MP_KLEFF].set("KLEFF", 0);
	MoistureTransport zero;
	zero.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 1}, {-6, 0});
	// Only the cause is compared; PREPARE_ERROR follows it in the list.
	EXPECT_EQ(prepareErrors(zero, m, 0).front(),
		"Invalid KLEFF value (0 s) for denormalization of Kl_Thetal spline, must be > 0 s.");

	m.m_paraTransport[Material::MP_KLEFF].clear();
	MoistureTransport missing;
	missing.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 1}, {-6, 0});
	EXPECT_EQ(prepareErrors(missing, m, 0), (std::vector<std::string>{
		"Require KLEFF parameter for denormalization of Kl_Thetal spline.", PREPARE_ERROR }));
}

TEST(MoistureTransport, NormalisedCurvesNeedAPositiveContentScale) {
	// the water content scale is checked before a normalised curve is scaled: a missing or
	// non-positive THETA_EFF (THETA_POR for Kv) is named, not reported as a broken spline
	struct Case {
		MoistureTransport::Functions curve;
		std::vector<double> y;
		Material::ParaStorage para;
		const char * keyword;
		double value;		// NaN: parameter not set
		const char * message;
	};
	// NaN is unequal to every value including itself, so the loop has to detect it with std::isnan
	// and not with a comparison.
	const double UNSET = std::nan("");
	const Case cases[] = {
		{ MoistureTransport::F_lgKl_Thetal, {-6, 0}, Material::MP_THETA_EFF, "THETA_EFF", UNSET,
		  "Require THETA_EFF parameter for denormalization of Kl_Thetal spline." },
		{ MoistureTransport::F_lgKl_Thetal, {-6, 0}, Material::MP_THETA_EFF, "THETA_EFF", 0,
		  "Invalid THETA_EFF value (0 m3/m3) for denormalization of Kl_Thetal spline, must be > 0 m3/m3." },
		{ MoistureTransport::F_lgDl_Thetal, {-6, 0}, Material::MP_THETA_EFF, "THETA_EFF", -0.2,
		  "Invalid THETA_EFF value (-0.2 m3/m3) for denormalization of Dl_Thetal spline, must be > 0 m3/m3." },
		{ MoistureTransport::F_lgKv_Thetal, {0, -6}, Material::MP_THETA_POR, "THETA_POR", UNSET,
		  "Require THETA_POR parameter for denormalization of Kv_Thetal spline." },
		{ MoistureTransport::F_lgKv_Thetal, {0, -6}, Material::MP_THETA_POR, "THETA_POR", 0,
		  "Invalid THETA_POR value (0 m3/m3) for denormalization of Kv_Thetal spline, must be > 0 m3/m3." },
	};
	for (const Case & c : cases) {
		Material m = transportMaterial();
		// Both effective coefficients are valid in all cases, so the water content scale is the
		// only thing that can fail.
		m.m_paraTransport[Material::MP_KLEFF] = ZEK::Parameter("KLEFF", 1e-8, "s");
		m.m_paraTransport[Material::MP_DLEFF] = ZEK::Parameter("DLEFF", 1e-8, "m2/s");
		if (std::isnan(c.value))
			m.m_paraStorage[c.para].clear();
		else
			m.m_paraStorage[c.para] = ZEK::Parameter(c.keyword, c.value, "m3/m3");
		MoistureTransport mt;
		// The vapour cases also get a liquid curve that needs no scaling, so the expected message
		// can only come from the Kv curve.
		if (c.curve == MoistureTransport::F_lgKv_Thetal)
			mt.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 0.3}, {-12, -8});
		mt.m_functions[c.curve].setValues({0, 1}, c.y);
		// the group is denormalised before the storage is needed: call the step on its own
		try {
			mt.denormalize(m, 0);
			// ADD_FAILURE does not leave the function, so the remaining cases still run after one
			// that did not throw.
			ADD_FAILURE() << c.message;
		}
		catch (ZEK::Exception & ex) {
			// Called directly, the step throws without the outer PREPARE_ERROR, so the list holds
			// exactly one message.
			EXPECT_EQ(KorvinaTest::messages(ex), std::vector<std::string>{c.message});
		}
	}
}

TEST(MoistureTransport, DirectionalScalingParameters) {
	KorvinaTest::MessageRecorder rec;
	Material m = transportMaterial();
	m.m_paraTransport[Material::MP_DLEFF] = ZEK::Parameter("DLEFF", 1e-8, "m2/s");
	m.m_paraTransport[Material::MP_DLEFF_W] = ZEK::Parameter("DLEFF_W", 1e-7, "m2/s");
	m.m_paraTransport[Material::MP_MEW_V] = ZEK::Parameter("MEW_V", 20, "-");
	m.m_paraTransport[Material::MP_MEW_W] = ZEK::Parameter("MEW_W", 20, "-");
	// One object per direction, because the preparation overwrites the curve: a second run on the
	// same object would start from scaled values.
	MoistureTransport u, v, w;
	for (MoistureTransport * mt : {&u, &v, &w})
		mt->m_functions[MoistureTransport::F_lgDl_Thetal].setValues({0, 1}, {-6, 0});
	ASSERT_TRUE(prepareErrors(u, m, 0).empty());
	ASSERT_TRUE(prepareErrors(v, m, 1).empty());
	ASSERT_TRUE(prepareErrors(w, m, 2).empty());
	// W has its own DLEFF_W, V falls back to the DLEFF of U
	EXPECT_DOUBLE_EQ(u.m_functions[MoistureTransport::F_lgDl_Thetal].y().back(), -8);
	EXPECT_DOUBLE_EQ(v.m_functions[MoistureTransport::F_lgDl_Thetal].y().back(), -8);
	EXPECT_DOUBLE_EQ(w.m_functions[MoistureTransport::F_lgDl_Thetal].y().back(), -7);
	EXPECT_EQ(u.m_liquidModel, MoistureTransport::LiquidModel::DL);

	// the normalised vapour curve takes MEW_V in direction V and THETA_POR as pore volume
	MoistureTransport vKv;
	// The material has no KLEFF, so the preparation succeeds only because a curve ending at
	// content 0.3 and lg value -8 is taken as absolute.
	vKv.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 0.3}, {-12, -8});
	vKv.m_functions[MoistureTransport::F_lgKv_Thetal].setValues({0, 1}, {0, -6});
	ASSERT_TRUE(prepareErrors(vKv, m, 1).empty());
	// The dry value divides by MEW_V = 20. If direction V used the MEW of U, which is 10, the
	// result would be twice as large.
	const double kvDry = 2.662e-5 / (20 * 461.89 * 296.15);
	EXPECT_DOUBLE_EQ(vKv.m_functions[MoistureTransport::F_lgKv_Thetal].x().back(), 0.4);
	EXPECT_NEAR(vKv.Kv_Thetal(0, 0.5), kvDry, kvDry * 1e-12);
	EXPECT_EQ(vKv.m_vaporModel, MoistureTransport::VaporModel::KV_SPLINE);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Denormalizing Kv(Theta_l) spline.\n"), 1);
}

TEST(MoistureTransport, VaporModels) {
	KorvinaTest::MessageRecorder rec;
	Material m = transportMaterial();
	m.m_paraTransport[Material::MP_MEW_V] = ZEK::Parameter("MEW_V", 40, "-");
	const double kvAir = 2.662e-5 / (461.89 * 296.15);

	MoistureTransport u, v, w;
	for (MoistureTransport * mt : {&u, &v, &w})
		mt->m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 0.3}, {-12, -8});
	ASSERT_TRUE(prepareErrors(u, m, 0).empty());
	ASSERT_TRUE(prepareErrors(v, m, 1).empty());
	ASSERT_TRUE(prepareErrors(w, m, 2).empty());
	EXPECT_EQ(u.m_vaporModel, MoistureTransport::VaporModel::MEW_CONSTANT);
	// The dry value is reduced by the share of pores still free of water: (0.4 - 0.1) / 0.4 = 0.75
	// at a content of 0.1.
	EXPECT_DOUBLE_EQ(u.Kv_Thetal(0.1, 0.5), kvAir / 10 * 0.3 / 0.4);
	EXPECT_DOUBLE_EQ(v.Kv_Thetal(0.1, 0.5), kvAir / 40 * 0.3 / 0.4);
	// at the pore volume the formula gives 0; the lower limit keeps it positive
	EXPECT_EQ(u.Kv_Thetal(0.4, 0.5), 1e-20);
	// MEW_W is missing: no vapour diffusion in W, after the check's warning
	EXPECT_EQ(w.m_vaporModel, MoistureTransport::VaporModel::NONE);
	EXPECT_EQ(w.Kv_Thetal(0.1, 0.5), 0);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Parameter MEW_W missing for standard vapor diffusion model."), 1);

	MoistureTransport mewRh;
	mewRh.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 0.3}, {-12, -8});
	mewRh.m_functions[MoistureTransport::F_mew_RH].setValues({0, 1}, {20, 10});
	ASSERT_TRUE(prepareErrors(mewRh, m, 0).empty());
	EXPECT_EQ(mewRh.m_vaporModel, MoistureTransport::VaporModel::MEW_RH_SPLINE);
	// At a relative humidity of 0.5 the curve from 20 to 10 gives mew = 15, and a content of 0.2
	// leaves half of the pore volume 0.4 free.
	EXPECT_DOUBLE_EQ(mewRh.Kv_Thetal(0.2, 0.5), kvAir / 15 * 0.5);

	// without THETA_POR there is no vapour diffusion
	m.m_paraStorage[Material::MP_THETA_POR].clear();
	MoistureTransport noPor;
	noPor.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 0.3}, {-12, -8});
	ASSERT_TRUE(prepareErrors(noPor, m, 0).empty());
	EXPECT_EQ(noPor.m_vaporModel, MoistureTransport::VaporModel::NONE);

	// vapour tight: no model and no direction check
	m.m_identification.m_flags = MaterialIdentification::VAPOR_TIGHT;
	MoistureTransport tight;
	tight.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 0.3}, {-12, -8});
	ASSERT_TRUE(prepareErrors(tight, m, 0).empty());
	EXPECT_EQ(tight.m_vaporModel, MoistureTransport::VaporModel::NONE);

	// invalid direction
	m.m_identification.m_flags = 0;
	// THETA_POR was cleared above and the tight flag is now gone; with both restored, the
	// direction is the only invalid input.
	m.m_paraStorage[Material::MP_THETA_POR] = ZEK::Parameter("THETA_POR", 0.4, "m3/m3");
	EXPECT_EQ(prepareErrors(tight, m, 3), (std::vector<std::string>{ "Invalid value for material direction.", PREPARE_ERROR }));
}

TEST(MoistureTransport, FallingLiquidFunction) {
	const char * const klText = "Check for monotonic liquid conductivity function failed for material 'Test sandstone'. "
		"Invalid spline data for lgKl(Thetal), found negative slope in interval #3.";
	{
		KorvinaTest::MessageRecorder rec;
		Material m = transportMaterial();
		MoistureTransport mt;
		// Intervals count from 0. Number 3 falls from -9 to -9.5 and number 4 from -9.5 to -9.7,
		// so a check that did not stop at the first would warn twice.
		mt.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3},
																   {-12, -11, -10, -9, -9.5, -9.7, -8});
		ASSERT_TRUE(prepareErrors(mt, m, 0).empty());
		// only the first falling interval is reported
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Check for monotonic"), 1);
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, klText), 1);

		// With this flag the same text is thrown as an exception instead of being recorded as a
		// warning. The curve is absolute, so the first preparation left it unscaled and it can be
		// prepared again.
		m.m_materialErrorsFatal = true;
		EXPECT_EQ(prepareErrors(mt, m, 0), (std::vector<std::string>{ klText, PREPARE_ERROR }));
	}
	{
		KorvinaTest::MessageRecorder rec;
		Material m = transportMaterial();
		MoistureTransport mt;
		mt.m_functions[MoistureTransport::F_lgDl_Thetal].setValues({0, 0.1, 0.3}, {-8, -9, -7});
		ASSERT_TRUE(prepareErrors(mt, m, 0).empty());
		// The searched text starts in the middle of the message, as count() also finds fragments.
		// Interval 0 is the fall from -8 to -9.
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "failed for material 'sandstone_17.m6'. Invalid spline data for "
			"lgDl(Thetal), found negative slope in interval #0."), 1);
	}
}

TEST(MoistureTransport, KirchhoffPotentialFromConductivity) {
	KorvinaTest::MessageRecorder rec;
	Material m = transportMaterial();
	const MoistureStorage storage = preparedStorage(m);
	MoistureTransport mt;
	// Equal end values make Kl the same at every content, which gives the integral over the
	// pressure a closed form to compare with.
	mt.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 0.3}, {-8, -8});
	mt.prepareCalculation(m, 0, storage);
	ASSERT_EQ(mt.m_liquidModel, MoistureTransport::LiquidModel::KL);
	const double K = 1e-8;
	// a constant conductivity integrates exactly: Psi = K (pl + 1e10)
	for (double pl : {-1e9, -1e7, -1e5, -1e3, -10.0}) {
		const double psi = mt.Psi_Thetal(storage.Thetal_pl(pl, 293.15));
		// Psi is 0 at pl = -1e10 Pa and grows by K per Pa, e.g. 1e-8 * 9e9 = 90 at pl = -1e9. The
		// tolerance is relative to the full range, K * 1e10 = 100.
		EXPECT_NEAR(psi, K * (pl + 1e10), 1e-12 * K * 1e10) << pl;
	}
	// the last points: saturation (reached at pl = -1 Pa) and 20 m3/m3 above it
	const ZEK::LinearSpline & psi = mt.m_psi;
	EXPECT_EQ(psi.x().front(), 0);
	EXPECT_EQ(psi.y().front(), 0);
	EXPECT_DOUBLE_EQ(psi.x().back(), 20.3);
	// The 20 m3/m3 above saturation count as 200000 Pa, i.e. 10000 Pa per m3/m3, which adds 0.002
	// to the value of about 100 at saturation.
	EXPECT_NEAR(psi.y().back(), K * (1e10 - 1 + 200000), 1e-12 * K * 1e10);
	EXPECT_LE(psi.size(), 1003u);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Converting: Kl -> Psi\n"), 1);

	// a storage group without function makes the potential fail
	MoistureTransport noStorage;
	noStorage.m_functions[MoistureTransport::F_lgKl_Thetal].setValues({0, 0.3}, {-8, -8});
	try {
		// The preparation is called directly because prepareErrors() would supply a working
		// storage.
		noStorage.prepareCalculation(m, 0, MoistureStorage());
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		const std::vector<std::string> msgs = KorvinaTest::messages(ex);
		ASSERT_GE(msgs.size(), 3u);
		EXPECT_EQ(msgs[msgs.size() - 2], "Error while generating Psi spline!");
		EXPECT_EQ(msgs.back(), PREPARE_ERROR);
	}
	// A failed conversion must not leave a partly filled table that Psi_Thetal() could read.
	EXPECT_TRUE(noStorage.m_psi.empty());
	EXPECT_EQ(rec.m_indentation, 0);
}

TEST(MoistureTransport, KirchhoffPotentialFromDiffusivity) {
	KorvinaTest::MessageRecorder rec;
	Material m = transportMaterial();
	MoistureTransport mt;
	mt.m_functions[MoistureTransport::F_lgDl_Thetal].setValues({0, 0.1, 0.3}, {-12, -9, -8});
	ASSERT_TRUE(prepareErrors(mt, m, 0).empty());
	ASSERT_EQ(mt.m_liquidModel, MoistureTransport::LiquidModel::DL);
	// the first point does not enter: the integrand is 0 at Theta_l = 0
	const std::vector<double> x = {0, 0.1, 0.3, 0.4};
	// Trapezoids over 1000 * Dl: the integrand is 0, 1e-6 and 1e-5 at the curve's points, so the
	// means are 0.5e-6 and 5.5e-6. Beyond the last point, from 0.3 to 0.4, it stays at 1e-5. The
	// end value is 2.15e-6.
	const std::vector<double> y = {0, 0.5e-6 * 0.1, 0.5e-6 * 0.1 + 5.5e-6 * 0.2, 0.5e-6 * 0.1 + 5.5e-6 * 0.2 + 1e-5 * 0.1};
	ASSERT_EQ(mt.m_psi.size(), 4u);
	for (std::size_t i = 0; i < 4; ++i) {
		EXPECT_NEAR(mt.m_psi.x()[i], x[i], 1e-15) << i;
		EXPECT_NEAR(mt.m_psi.y()[i], y[i], 1e-18) << i;
	}
	// Psi is interpolated linearly between its points, so halfway to 0.1 it is half of 5e-8.
	EXPECT_NEAR(mt.Psi_Thetal(0.05), 0.25e-6 * 0.1, 1e-18);
}

TEST(MoistureTransport, ReadAndWrite) {
	KorvinaTest::MessageRecorder rec;
	MoistureTransport mt;
	// lgKl(Ol) and My(Phi) are accepted as other spellings of lgKl(Theta_l) and mew(RH). The
	// unknown function has to be skipped together with its two data lines, otherwise the reader
	// would lose its place before MODEL.
	mt.read(std::vector<std::string>{
		"FUNCTION = lgKl(Ol)",
		"0 0.3",
		"-12 -8",
		"FUNCTION = lgKs(Theta_l)",
		"0 1",
		"2 3",
		"MODEL = SP_MODEL",
		"1 0.5 1 0 1e9 0",
		"FUNCTION = My(Phi)",
		"0 1",
		"20 10" });
	EXPECT_EQ(mt.m_functions[MoistureTransport::F_lgKl_Thetal].size(), 2u);
	EXPECT_EQ(mt.m_functions[MoistureTransport::F_mew_RH].size(), 2u);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Unknown function type 'lgKs(Theta_l)'."), 1);
	ASSERT_EQ(mt.m_modelData.count("SP_MODEL"), 1u);
	EXPECT_EQ(mt.m_modelData["SP_MODEL"].m_type, "SERIAL_PARALLEL");

	std::ostringstream out;
	mt.write(out, 0, 1, false);
	const std::string text = out.str();
	// Direction 1 gives the section suffix _V, and the function is written under its standard
	// name, not the spelling it was read with.
	EXPECT_EQ(text.find("\n[MOISTURE_TRANSPORT_V]\n  FUNCTION =              lgKl(Theta_l)\n"), 0u);
	EXPECT_NE(text.find("mew(RH)"), std::string::npos);
	EXPECT_NE(text.find("  [MODEL]\n    TYPE                     = SERIAL_PARALLEL\n"), std::string::npos);
	MoistureTransport back;
	// read() takes the content of the section without its header, so the text is cut after the
	// first closing bracket and line break.
	back.read(text.substr(text.find("]\n") + 2));
	EXPECT_EQ(back.m_functions[MoistureTransport::F_mew_RH].y(), mt.m_functions[MoistureTransport::F_mew_RH].y());
	EXPECT_EQ(back.m_modelData.size(), 1u);

	// an invalid direction fails, and nothing half-written is left in the stream
	std::ostringstream bad;
	EXPECT_THROW(mt.write(bad, 0, 3, false), ZEK::Exception);
	EXPECT_EQ(bad.str(), "");

	std::stringstream bin;
	mt.writeBinary(bin);
	MoistureTransport fromBin;
	fromBin.readBinary(bin);
	EXPECT_EQ(fromBin.m_functions[MoistureTransport::F_lgKl_Thetal].y(), mt.m_functions[MoistureTransport::F_lgKl_Thetal].y());
	EXPECT_EQ(fromBin.m_modelData.count("SP_MODEL"), 1u);
}

TEST(MoistureTransport, ReadErrors) {
	KorvinaTest::MessageRecorder rec;
	MoistureTransport mt;
	try {
		// A function needs two lines after its keyword, one for x and one for y; here the second
		// is missing.
		mt.read(std::vector<std::string>{ "FUNCTION = lgKl(Theta_l)", "0 0.3" });
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(KorvinaTest::messages(ex), (std::vector<std::string>{
			"Error reading data for function 'lgKl(Theta_l)' because too less lines left.",
			"Error reading moisture transport material data!" }));
	}
	try {
		// Two x values meet a single y value. Only the start of the second last message is
		// compared, since the rest depends on the step that failed.
		mt.read(std::string("FUNCTION = lgKl(Theta_l)\n0 0.3\n-12\n"));
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		const std::vector<std::string> msgs = KorvinaTest::messages(ex);
		ASSERT_GE(msgs.size(), 3u);
		EXPECT_EQ(msgs[msgs.size() - 2].find("Error reading data for function 'lgKl(Theta_l)' while "), 0u);
		EXPECT_EQ(msgs.back(), "Error reading moisture transport material data!");
	}
	try {
		mt.read(std::vector<std::string>{ "FUNCTION = " });
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(KorvinaTest::messages(ex).front(), "Missing value for keyword 'FUNCTION'!");
	}
}
