/*
 * Checks which conductivity model the thermal transport part selects and what lambda it returns
 * for a liquid content, a temperature in K and an ice content. A test builds a small material,
 * optionally sets tabulated functions, and calls prepareCalculation with a direction index. That
 * call picks LAMBDA, LAMBDA_V or LAMBDA_W, scales relative functions to absolute values and sets
 * m_modelType, which lambda_Thetal_T then depends on. Warnings and the indentation level are
 * observed through a recorder that must be alive during the preparation.
 */
#include <PORA/Material.h>
#include <PORA/ThermalTransport.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <sstream>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ExceptionText.h>

using namespace PORA;

namespace {

// Passing 0 for thetaEff leaves THETA_EFF out of the material altogether instead of storing a
// zero. The name set here reappears in the warning texts that LimitWarnings compares in full.
Material conductingMaterial(double lambda, double thetaEff) {
	Material m;
	m.m_identification.m_name.setString("Test plaster", "en");
	m.m_paraTransport[Material::MP_LAMBDA] = ZEK::Parameter("LAMBDA", lambda, "W/mK");
	if (thetaEff > 0)
		m.m_paraStorage[Material::MP_THETA_EFF] = ZEK::Parameter("THETA_EFF", thetaEff, "m3/m3");
	return m;
}

} // namespace


TEST(ThermalTransport, StandardModel) {
	KorvinaTest::MessageRecorder rec;
	Material m = conductingMaterial(0.5, 0.3);
	ThermalTransport tt;
	tt.prepareCalculation(m, 0);
	EXPECT_EQ(tt.m_modelType, ThermalTransport::MT_STANDARD);
	// Liquid adds 0.56 per unit of content: 0.5 + 0.56 * 0.1 = 0.556. Ice adds 2.33 per unit, so
	// the next line expects 0.556 + 0.233 = 0.789.
	EXPECT_DOUBLE_EQ(tt.lambda_Thetal_T(0.1, 293.15, 0), 0.556);
	EXPECT_DOUBLE_EQ(tt.lambda_Thetal_T(0.1, 293.15, 0.1), 0.789);
	EXPECT_EQ(rec.m_indentation, 0);

	// without THETA_EFF the moisture content has no effect
	Material dry = conductingMaterial(0.5, 0);
	ThermalTransport tDry;
	tDry.prepareCalculation(dry, 0);
	EXPECT_TRUE(tDry.m_noThetaEff);
	EXPECT_DOUBLE_EQ(tDry.lambda_Thetal_T(0.1, 293.15, 0), 0.5);
}

TEST(ThermalTransport, MissingDirectionalLambdaMeansNoConduction) {
	KorvinaTest::MessageRecorder rec;
	Material m = conductingMaterial(0.5, 0.3);
	ThermalTransport v;
	// Direction 1 needs LAMBDA_V, which the material lacks. That is a warning and a zero
	// conductivity, not an exception, and LAMBDA is not used in its place.
	EXPECT_NO_THROW(v.prepareCalculation(m, 1));
	EXPECT_EQ(v.m_modelType, ThermalTransport::MT_NONE);
	EXPECT_EQ(v.lambda_Thetal_T(0.1, 293.15, 0), 0);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Parameter LAMBDA_V missing for thermal transport model."), 1);

	m.m_paraTransport[Material::MP_LAMBDA_W] = ZEK::Parameter("LAMBDA_W", 1.5, "W/mK");
	ThermalTransport w;
	w.prepareCalculation(m, 2);
	EXPECT_DOUBLE_EQ(w.lambda_Thetal_T(0, 293.15, 0), 1.5);

	ThermalTransport bad;
	try {
		// Directions 0, 1 and 2 are used above; 5 is refused. The messages are ordered from the
		// cause to the outer context.
		bad.prepareCalculation(m, 5);
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(KorvinaTest::messages(ex), (std::vector<std::string>{ "Invalid value for material direction.",
			"Error initializing thermal transport functionality for calculation." }));
	}
	// The indentation must return to 0 even when the preparation is left by an exception, or later
	// messages would be shifted.
	EXPECT_EQ(rec.m_indentation, 0);
}

TEST(ThermalTransport, DenormalizeRelativeFunctions) {
	KorvinaTest::MessageRecorder rec;
	Material m = conductingMaterial(0.5, 0.4);
	m.m_paraStorage[Material::MP_THETA_POR] = ZEK::Parameter("THETA_POR", 0.4, "m3/m3");

	ThermalTransport tt;
	// A value of 1 at zero content marks the function as relative. The contents are then stretched
	// from 0..1 to 0..0.4 and the values multiplied by LAMBDA: 1.8 * 0.5 = 0.9.
	tt.m_functions[ThermalTransport::F_lambda_Thetal].setValues({0, 1}, {1, 1.8});
	tt.prepareCalculation(m, 0);
	EXPECT_EQ(tt.m_functions[ThermalTransport::F_lambda_Thetal].x(), (std::vector<double>{0, 0.4}));
	// Comparing vectors with == is exact; it holds here because multiplying by 0.5 only halves a
	// binary number and causes no rounding.
	EXPECT_EQ(tt.m_functions[ThermalTransport::F_lambda_Thetal].y(), (std::vector<double>{0.5, 0.9}));
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Denormalizing lambda(Theta_l) spline.\n"), 1);
	EXPECT_EQ(tt.m_modelType, ThermalTransport::MT_THETAL);
	// 0.2 is the middle of 0..0.4, which gives (0.5 + 0.9) / 2 = 0.7.
	EXPECT_DOUBLE_EQ(tt.lambda_Thetal_T(0.2, 293.15, 0), 0.7);

	// 1.002 at zero is taken as absolute
	ThermalTransport abs;
	abs.m_functions[ThermalTransport::F_lambda_Thetal].setValues({0, 1}, {1.002, 1.8});
	abs.prepareCalculation(m, 0);
	EXPECT_EQ(abs.m_functions[ThermalTransport::F_lambda_Thetal].y(), (std::vector<double>{1.002, 1.8}));

	// a relative lambda(T) alone is scaled in y only
	ThermalTransport tT;
	// For lambda(T) the reference point is 23 C, where a value of 1 marks the function as
	// relative.
	tT.m_functions[ThermalTransport::F_lambda_T].setValues({-10, 23, 50}, {0.9, 1, 1.2});
	tT.prepareCalculation(m, 0);
	EXPECT_EQ(tT.m_functions[ThermalTransport::F_lambda_T].x(), (std::vector<double>{-10, 23, 50}));
	EXPECT_EQ(tT.m_functions[ThermalTransport::F_lambda_T].y(), (std::vector<double>{0.45, 0.5, 0.6}));
	EXPECT_EQ(tT.m_modelType, ThermalTransport::MT_T);
	// model 1 ignores the ice content; the x values are temperatures in C
	EXPECT_DOUBLE_EQ(tT.lambda_Thetal_T(0.1, 273.15 + 50, 0.2), 0.6);
}

TEST(ThermalTransport, CombinedModels) {
	KorvinaTest::MessageRecorder rec;
	Material m = conductingMaterial(0.5, 0.3);

	// both relative: scaled model, lambda = LAMBDA f(Theta_l) f(T)
	ThermalTransport rel;
	rel.m_functions[ThermalTransport::F_lambda_Thetal].setValues({0, 0.3}, {1, 2});
	rel.m_functions[ThermalTransport::F_lambda_T].setValues({23, 43}, {1, 1.5});
	rel.prepareCalculation(m, 0);
	EXPECT_EQ(rel.m_modelType, ThermalTransport::MT_THETAL_T);
	EXPECT_TRUE(rel.m_scaled);
	// 0.15 is halfway from 1 to 2, so f(Theta_l) = 1.5, and f(43 C) = 1.5 as tabulated, giving
	// 1.125. Ice is added after the product and is not scaled by it: 1.125 + 0.233 = 1.358.
	EXPECT_DOUBLE_EQ(rel.lambda_Thetal_T(0.15, 273.15 + 43, 0), 0.5 * 1.5 * 1.5);
	EXPECT_DOUBLE_EQ(rel.lambda_Thetal_T(0.15, 273.15 + 43, 0.1), 0.5 * 1.5 * 1.5 + 0.233);
	// An empty search text matches every warning, so this asserts that there was none at all.
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, ""), 0);

	// both absolute: lambda(Theta_l) lambda(T) / LAMBDA
	ThermalTransport abs;
	// Both functions equal LAMBDA at their reference points, 0 and 23 C, so no warning is due.
	// Dividing the product by LAMBDA keeps it from counting twice: 0.8 * 0.6 / 0.5 = 0.96.
	abs.m_functions[ThermalTransport::F_lambda_Thetal].setValues({0, 0.3}, {0.5, 1.1});
	abs.m_functions[ThermalTransport::F_lambda_T].setValues({23, 43}, {0.5, 0.6});
	abs.prepareCalculation(m, 0);
	EXPECT_FALSE(abs.m_scaled);
	EXPECT_DOUBLE_EQ(abs.lambda_Thetal_T(0.15, 273.15 + 43, 0), 0.8 * 0.6 / 0.5);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, ""), 0);
}

TEST(ThermalTransport, IceWeighting) {
	Material m = conductingMaterial(0.5, 0.3);
	ThermalTransport tt;
	tt.m_functions[ThermalTransport::F_lambda_Thetal].setValues({0, 0.3}, {0.5, 0.9});
	tt.prepareCalculation(m, 0);
	// without lambda(Theta_ice) the ice term is added
	EXPECT_DOUBLE_EQ(tt.lambda_Thetal_T(0.15, 263.15, 0.1), 0.7 + 0.233);

	// Set after the preparation, so these values are used as they stand, without scaling or
	// checks.
	tt.m_functions[ThermalTransport::F_lambda_Thetaice].setValues({0, 0.3}, {1.0, 2.0});
	// both functions at the total content 0.19167, weighted by (total - Theta_ice) / total:
	// 0.09167 / 0.19167 = 0.4783 for equal liquid and ice volumes
	struct Case { double thetaL, thetaIce, weight, x; };
	// The total content is Theta_l + 0.9167 * Theta_ice, for example 0.2 + 0.045835 = 0.245835. In
	// the last case only the evaluation point x is capped at 0.3; the weight still uses the full
	// total of 0.57501.
	const Case cases[] = {
		{ 0.1, 0.1, 0.09167 / 0.19167, 0.19167 },
		{ 0.2, 0.05, 0.195835 / 0.245835, 0.245835 },
		// mostly frozen: the weight would be negative and is kept at 0 (frozen function alone)
		{ 0.005, 0.1, 0, 0.09667 },
		{ 0, 0.2, 0, 0.18334 },
		// the evaluation point is capped at the largest tabulated content
		{ 0.3, 0.3, 0.27501 / 0.57501, 0.3 },
	};
	for (const Case & c : cases) {
		const double liquid = 0.5 + 0.4 * c.x / 0.3;
		const double frozen = 1.0 + c.x / 0.3;
		// For the first case liquid is 0.7556 and frozen 1.6389, so the expected value is about
		// 0.4783 * 0.7556 + 0.5217 * 1.6389 = 1.216.
		EXPECT_NEAR(tt.lambda_Thetal_T(c.thetaL, 263.15, c.thetaIce), c.weight * liquid + (1 - c.weight) * frozen, 1e-12)
			<< c.thetaL << " " << c.thetaIce;
	}
}

TEST(ThermalTransport, LimitWarnings) {
	struct Case {
		std::vector<double> x, y;
		std::vector<const char *> warnings;
	};
	// The first case is valid, and each of the others breaks exactly one condition, so one warning
	// is expected for each.
	const Case cases[] = {
		{ {0, 0.3}, {0.5, 0.9}, {} },
		{ {0.01, 0.3}, {0.5, 0.9}, { "The minimum Theta_l value (0.01 m3/m3) should be zero!" } },
		{ {0, 0.25}, {0.5, 0.9}, { "The maximum Thetal value (0.25 m3/m3) should be equal to 'THETA_EFF' (0.3 m3/m3)!" } },
		{ {0, 0.3}, {0.6, 0.9}, { "The lambda-value (0.6 W/mK) at zero must match LAMBDA (0.5 W/mK)!" } },
	};
	for (const Case & c : cases) {
		// A new recorder for each case keeps the warnings of earlier cases out of the count.
		KorvinaTest::MessageRecorder rec;
		Material m = conductingMaterial(0.5, 0.3);
		ThermalTransport tt;
		tt.m_functions[ThermalTransport::F_lambda_Thetal].setValues(c.x, c.y);
		tt.prepareCalculation(m, 0);
		// Checking the total as well as the single texts also catches additional, unexpected
		// warnings.
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, ""), static_cast<int>(c.warnings.size()));
		for (const char * w : c.warnings) {
			const KorvinaTest::MessageRecorder::Entry * e = rec.find(ZEK::MessageType::Warning, w);
			ASSERT_NE(e, nullptr) << w;
			EXPECT_EQ(e->msg, std::string("Material 'Test plaster' has an invalid lambda(Theta_l) spline:\n") + w);
			EXPECT_EQ(e->verbose, 2);
		}
	}
	// lambda(T) that misses LAMBDA at 23 C
	KorvinaTest::MessageRecorder rec;
	Material m = conductingMaterial(0.5, 0.3);
	ThermalTransport tt;
	// Interpolation at 23 C gives 0.4 + 0.2 * 23 / 40 = 0.515, which differs from LAMBDA.
	tt.m_functions[ThermalTransport::F_lambda_T].setValues({0, 40}, {0.4, 0.6});
	tt.prepareCalculation(m, 0);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning,
		"The lambda-value (0.515 W/mK) at 23 C must match LAMBDA (0.5 W/mK)!"), 1);
}

TEST(ThermalTransport, ReadWrite) {
	KorvinaTest::MessageRecorder rec;
	ThermalTransport tt;
	// lambda(Ol) is accepted as another spelling of lambda(Theta_l). The two data lines after the
	// unknown lambda(t) must be skipped with it, otherwise the following lambda(T) would not be
	// read properly.
	tt.read(std::string(
		"FUNCTION = lambda(Ol)\n"
		"0 0.3\n"
		"0.5 0.9\n"
		"FUNCTION = lambda(t)\n"
		"0 1\n"
		"1 2\n"
		"FUNCTION = lambda(T)\n"
		"0 40\n"
		"0.5 0.6\n"
		"COLOUR = red\n"));
	EXPECT_EQ(tt.m_functions[ThermalTransport::F_lambda_Thetal].size(), 2u);
	EXPECT_EQ(tt.m_functions[ThermalTransport::F_lambda_T].size(), 2u);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Unknown function type 'lambda(t)'."), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Invalid or deprecated keyword 'COLOUR' in this section!"), 1);

	std::ostringstream out;
	tt.write(out, 2, 2, false);
	// The output uses the spelling lambda(Theta_l) whatever was read, and position 0 means that
	// nothing precedes the section.
	EXPECT_EQ(out.str().find("\n  [HEAT_TRANSPORT_W]\n    FUNCTION =              lambda(Theta_l)\n"), 0u);

	std::stringstream bin;
	tt.writeBinary(bin);
	ThermalTransport back;
	back.readBinary(bin);
	EXPECT_EQ(back.m_functions[ThermalTransport::F_lambda_T].x(), tt.m_functions[ThermalTransport::F_lambda_T].x());
	// A function that was never set must come back empty, not as a table with zero entries filled
	// in.
	EXPECT_TRUE(back.m_functions[ThermalTransport::F_lambda_Thetaice].empty());
}
