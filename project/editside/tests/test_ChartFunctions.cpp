// Material properties at 293.15 K for the material editor's charts.

#include <PORA/ChartFunction.h>

#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MoisturePhysics.h>

#include <PORA/Material.h>

#include "EditSideTestSupport.h"
#include "MaterialTestSupport.h"

namespace {

// Evaluates the curves that a chart draws for a material: moisture storage, liquid, vapour and air
// transport, and heat conduction. Each curve is an object built from a material, some with a
// reference moisture content that chartReferenceMoistureContent supplies, and is then called with
// one x value. The materials are bare ones with flags set by hand, the wall read from a file, or
// ones parsed from keyword text. The last two go through prepareCalculation before a curve is
// built on them.
typedef PORA::Material M;
typedef PORA::MaterialIdentification ID;

/*! The wall fixture of the material model, prepared for calculation. */
M preparedWall() {
	M m;
	m.read(ZEK::Path(edittest::materialFixtureDir() + "/wall_123.m6"));
	m.prepareCalculation(true);
	return m;
}

/*! A material read from keyword text and prepared (for the moisture balance unless asked otherwise). */
M prepared(const std::string & text, bool moistureBalance = true) {
	M m;
	m.readASCII(text, false);
	// A failure in preparation is turned into a test failure that lists the whole message stack,
	// so the cause within the keyword text can be seen.
	try {
		m.prepareCalculation(moistureBalance);
	}
	catch (ZEK::Exception & ex) {
		std::string stack;
		for (const ZEK::Exception::MessageEntry & e : ex.messageStack())
			stack += e.m_location + " " + e.m_message + "\n";
		// ADD_FAILURE lets the function go on and return a value, which FAIL would not allow here
		// as it returns without one. The caller therefore continues with a material that may be
		// only partly prepared.
		ADD_FAILURE() << stack;
	}
	return m;
}

} // namespace


TEST(ChartFunctions, AirMaterial) {
	KorvinaTest::MessageRecorder rec;
	M air;
	air.m_identification.m_flags = ID::AIR;
	const double thetaRef = PORA::chartReferenceMoistureContent(air);
	EXPECT_DOUBLE_EQ(thetaRef, ZEK::saturationVaporPressure(293.15) / 135403053.5);

	// Relative humidity is the moisture content divided by the reference and is capped at 1, so
	// twice the reference gives 1 and a quarter of it 0.25.
	EXPECT_DOUBLE_EQ(PORA::ChartFunctionRHThetal(air, thetaRef)(2 * thetaRef), 1);
	EXPECT_DOUBLE_EQ(PORA::ChartFunctionRHThetal(air, thetaRef)(thetaRef / 4), 0.25);
	EXPECT_DOUBLE_EQ(PORA::ChartFunctionThetalRH(air, thetaRef)(0.5), thetaRef / 2);
	EXPECT_DOUBLE_EQ(PORA::ChartFunctionThetalRH(air, thetaRef)(1.0), thetaRef);
	// At the reference content and above it, pF stays at 0 and does not become negative or
	// undefined.
	EXPECT_DOUBLE_EQ(PORA::ChartFunctionPFThetal(air, thetaRef)(thetaRef), 0);
	EXPECT_DOUBLE_EQ(PORA::ChartFunctionPFThetal(air, thetaRef)(3 * thetaRef), 0);
	// A pF of 6 enters as a pressure of 1e6, so the exponent is about -0.0074 and the content
	// falls to about 0.993 of the reference.
	EXPECT_DOUBLE_EQ(PORA::ChartFunctionThetalPF(air, thetaRef)(6), std::exp(-1e6 / 135403053.5) * thetaRef);
	// air carries no liquid water
	EXPECT_EQ(PORA::ChartFunctionKl(air, false)(0.1), 0);
	EXPECT_EQ(PORA::ChartFunctionDl(air, false)(0.1), 0);
}


TEST(ChartFunctions, TightMaterials) {
	M m;
	m.m_identification.m_flags = ID::VAPOR_TIGHT | ID::WATER_TIGHT | ID::AIR_TIGHT;
	// The effective moisture content is the only parameter this material has, and it becomes the
	// reference. The tight flags have to yield 0 before a curve reaches for storage or transport
	// data, since none was read.
	m.m_paraStorage[M::MP_THETA_EFF] = ZEK::Parameter("THETA_EFF", 0.3, "m3/m3");
	const double thetaRef = PORA::chartReferenceMoistureContent(m);
	EXPECT_DOUBLE_EQ(thetaRef, 0.3);
	EXPECT_EQ(PORA::ChartFunctionRHThetal(m, thetaRef)(0.1), 0);
	EXPECT_EQ(PORA::ChartFunctionThetalRH(m, thetaRef)(0.5), 0);
	// Even at saturation a tight material holds no water, whereas a material without these flags
	// returns its reference content there.
	EXPECT_EQ(PORA::ChartFunctionThetalRH(m, thetaRef)(1.0), 0);
	EXPECT_EQ(PORA::ChartFunctionThetalPF(m, thetaRef)(5), 0);
	EXPECT_EQ(PORA::ChartFunctionPFThetal(m, thetaRef)(0.1), 0);
	EXPECT_EQ(PORA::ChartFunctionKv(m, thetaRef)(0.1), 0);
	EXPECT_EQ(PORA::ChartFunctionMew(m, thetaRef)(0.5), 0);
	EXPECT_EQ(PORA::ChartFunctionKg(m)(0.1), 0);
	EXPECT_EQ(PORA::ChartFunctionKl(m, false)(0.1), 0);

	// only vapour tight
	M v;
	v.m_identification.m_flags = ID::VAPOR_TIGHT;
	// The vapour flag alone is enough to give 0, without the water and air flags and without
	// transport data.
	EXPECT_EQ(PORA::ChartFunctionKv(v, 0.3)(0.1), 0);
	EXPECT_EQ(PORA::ChartFunctionMew(v, 0.3)(0.5), 0);
}


TEST(ChartFunctions, MaterialWithoutStorageFunction) {
	KorvinaTest::MessageRecorder rec;
	M m;
	m.m_paraStorage[M::MP_THETA_EFF] = ZEK::Parameter("THETA_EFF", 0.3, "m3/m3");
	// saturation needs no storage function
	EXPECT_DOUBLE_EQ(PORA::ChartFunctionThetalRH(m, 0.3)(1.0), 0.3);
	// the storage function is needed below saturation; the vapour permeability reports -1
	EXPECT_THROW(PORA::ChartFunctionThetalRH(m, 0.3)(0.5), ZEK::Exception);
	EXPECT_EQ(PORA::ChartFunctionKv(m, 0.3)(0.1), -1);
	// without pC(Theta_l)_de there is no diffusivity
	EXPECT_EQ(PORA::ChartFunctionDl(m, false)(0.1), 0);
}


TEST(ChartFunctions, StorageAndLiquidTransport) {
	KorvinaTest::MessageRecorder rec;
	const M m = preparedWall();
	const double thetaRef = PORA::chartReferenceMoistureContent(m);
	EXPECT_DOUBLE_EQ(thetaRef, 0.35);

	// storage function and its inverse agree
	const PORA::ChartFunctionThetalPF thetalPF(m, thetaRef);
	const PORA::ChartFunctionPFThetal pfThetal(m, thetaRef);
	// Going to the moisture content and back must return the start value. The tolerances leave
	// room for the numerical inversion of the storage curve.
	EXPECT_NEAR(pfThetal(thetalPF(6.5)), 6.5, 1e-3);
	const PORA::ChartFunctionThetalRH thetalRH(m, thetaRef);
	const PORA::ChartFunctionRHThetal rhThetal(m, thetaRef);
	EXPECT_NEAR(rhThetal(thetalRH(0.8)), 0.8, 1e-4);
	// The humidity curve has to take the same way as the model: from relative humidity to
	// capillary pressure at 293.15 K, then into the storage function.
	EXPECT_NEAR(thetalRH(0.8), m.m_moistureStorage.Thetal_pl(ZEK::capillaryPressureFromRelHum(0.8, 293.15), 293.15), 1e-12);

	// liquid conductivity from the function and as slope of the Kirchhoff potential
	const PORA::ChartFunctionKl kl(m, false);
	// The function holds the decimal logarithm of the conductivity, hence the power of ten.
	EXPECT_NEAR(kl(0.2), std::pow(10.0, m.m_moistureTransport[0].m_functions[0].value(0.2)), 1e-25);
	const PORA::ChartFunctionKl klFromPotential(m, true);
	// The slope of the potential only approximates the conductivity, so the two are compared as a
	// ratio with 5 % leeway.
	EXPECT_NEAR(klFromPotential(0.25) / kl(0.25), 1, 0.05);

	// diffusivity: Kl times the slope of pc(Theta_l) between 0.1 (pc -1e6 Pa) and 0.3 (pc -1e4 Pa)
	const PORA::ChartFunctionDl dl(m, false);
	// Between the two points the pressure rises by 990000 Pa over a content of 0.2, a slope of
	// 4.95e6. Divided by 1000, the diffusivity is 4950 times the conductivity.
	EXPECT_NEAR(dl(0.2) / (kl(0.2) * (990000 / 0.2) / 1000), 1, 1e-9);
}


TEST(ChartFunctions, DiffusivityOnlyMaterial) {
	KorvinaTest::MessageRecorder rec;
	const M m = prepared(
		"[STORAGE_BASE_PARAMETERS]\n  RHO = 1500 kg/m3\n  CE = 850 J/kgK\n  THETA_POR = 0.4 m3/m3\n  THETA_EFF = 0.35 m3/m3\n"
		"[TRANSPORT_BASE_PARAMETERS]\n  LAMBDA = 0.5 W/mK\n  KG = 1e-6 s\n  MEW = 10 -\n  DLEFF = 1e-6 m2/s\n"
		"[MOISTURE_STORAGE]\n  FUNCTION = Theta_l(pC)_de\n    0 4 6 8 12\n    0.35 0.3 0.1 0.02 0\n"
		"[MOISTURE_TRANSPORT]\n  FUNCTION = lgDl(Theta_l)\n    0 0.35\n    -10 -6\n");
	// The text gives a diffusivity and no conductivity function, so preparation has to settle on
	// the DL model. The checks below mean nothing otherwise, which is why this one is fatal.
	ASSERT_TRUE(m.m_moistureTransport[0].m_liquidModel == PORA::MoistureTransport::LiquidModel::DL);
	// The logarithm runs from -10 at 0 to -6 at 0.35. Half way, at 0.175, it is -8, which makes
	// 1e-8.
	EXPECT_NEAR(PORA::ChartFunctionDl(m, true)(0.175), 1e-8, 1e-20);
	// The conductivity has to be derived from the diffusivity and the storage curve, so the test
	// asks for a positive and finite value and not for a certain number.
	const double klValue = PORA::ChartFunctionKl(m, true)(0.2);
	EXPECT_GT(klValue, 0);
	EXPECT_TRUE(std::isfinite(klValue));
}


TEST(ChartFunctions, ConductivityAndAirPermeability) {
	KorvinaTest::MessageRecorder rec;
	// The text has no moisture functions, so it is prepared without the moisture balance.
	const M m = prepared(
		"[STORAGE_BASE_PARAMETERS]\n  RHO = 1500 kg/m3\n  CE = 850 J/kgK\n  THETA_POR = 0.4 m3/m3\n"
		"[TRANSPORT_BASE_PARAMETERS]\n  LAMBDA = 0.5 W/mK\n  KG = 1e-6 s\n"
		"[HEAT_TRANSPORT]\n  FUNCTION = lambda(T)\n    -20 20 60\n    0.4 0.5 0.7\n", false);
	const PORA::ChartFunctionLambdaT lambdaT(m);
	const PORA::ChartFunctionLambdaThetal lambdaThetal(m);
	// Both curves meet at 20 degrees and zero moisture, where the table value and LAMBDA are both
	// 0.5.
	EXPECT_DOUBLE_EQ(lambdaT(20), lambdaThetal(0));
	// 40 lies half way between 20 and 60, so linear interpolation of 0.5 and 0.7 gives 0.6.
	EXPECT_DOUBLE_EQ(lambdaT(40), 0.6);

	M wall = preparedWall();
	EXPECT_DOUBLE_EQ(PORA::ChartFunctionKg(wall)(0.2), wall.m_airTransport[0].Kg_Thetal(0.2));
	EXPECT_DOUBLE_EQ(PORA::ChartFunctionKg(wall)(0.2), 0.5e-6);
	// The flag is set after preparation and must still take effect, so the curve has to look at
	// the flags itself instead of relying on prepared data.
	wall.m_identification.m_flags |= ID::AIR_TIGHT;
	EXPECT_EQ(PORA::ChartFunctionKg(wall)(0.2), 0);
}


TEST(ChartFunctions, VaporContactResistanceFunctions) {
	PORA::VaporContactResistanceModel v;
	EXPECT_TRUE(v.firstFunctionEmpty());
	EXPECT_FALSE(v.hasBothFunctions());
	// Values in the second function alone do not count as a filled first one, so both answers stay
	// as they were for the empty model.
	v.m_functions[1].setValues({0, 1}, {2, 1});
	EXPECT_TRUE(v.firstFunctionEmpty());
	EXPECT_FALSE(v.hasBothFunctions());
	// A single point is enough for a function to count as present.
	v.m_functions[0].setValues({0.5}, {3});
	EXPECT_FALSE(v.firstFunctionEmpty());
	EXPECT_TRUE(v.hasBothFunctions());
}
