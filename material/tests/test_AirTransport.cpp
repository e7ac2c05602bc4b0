/*
 * Checks how AirTransport prepares itself from a material, evaluates Kg over the moisture content,
 * and reads and writes its data. Most tests build a small material with airMaterial, call
 * prepareCalculation for one direction and then look at the chosen model type, the computed values
 * or the messages. Failures go through prepareErrors, which turns the exception into a list with
 * the cause at index 0 and the general message after it. A filled spline must be set before the
 * preparation, since it decides between the spline and the standard model.
 */
#include <PORA/AirTransport.h>
#include <PORA/Material.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ExceptionText.h>

using namespace PORA;

namespace {

Material airMaterial(double kg, double thetaPor) {
	Material m;
	m.m_identification.m_name.setString("Test brick", "en");
	m.m_paraTransport[Material::MP_KG] = ZEK::Parameter("KG", kg, "s");
	// A pore volume of 0 leaves THETA_POR unset instead of storing a 0. A test that needs an
	// explicit 0 has to set the parameter itself, because the two cases give different messages.
	if (thetaPor > 0)
		m.m_paraStorage[Material::MP_THETA_POR] = ZEK::Parameter("THETA_POR", thetaPor, "m3/m3");
	return m;
}

/*! Prepares the group and returns the exception's message stack (empty when none was thrown). */
std::vector<std::string> prepareErrors(AirTransport & at, Material & m, int direction) {
	// The group is passed by reference, so a test can still inspect its state after a failed
	// preparation. Only ZEK exceptions are turned into messages; others end the test.
	try {
		at.prepareCalculation(m, direction);
	}
	catch (ZEK::Exception & ex) {
		return KorvinaTest::messages(ex);
	}
	return {};
}

} // namespace


TEST(AirTransport, StandardModel) {
	KorvinaTest::MessageRecorder rec;
	Material m = airMaterial(1e-6, 0.3);
	AirTransport at;
	at.prepareCalculation(m, 0);
	EXPECT_EQ(at.m_modelType, AirTransport::MT_STANDARD);
	EXPECT_FALSE(at.m_constant);
	EXPECT_DOUBLE_EQ(at.Kg_Thetal(0), 1e-6);
	// The standard model falls linearly from KG at 0 to zero at the pore volume: 1e-6 * (1 - 0.15
	// / 0.3) = 5e-7.
	EXPECT_DOUBLE_EQ(at.Kg_Thetal(0.15), 5e-7);
	// The last 0.001 below the pore volume is smoothed. Halfway through it, at 0.2995, half of the
	// value at 0.299 is expected, about 1.67e-9, hence the very small absolute tolerance.
	EXPECT_NEAR(at.Kg_Thetal(0.2995), 0.5 * 1e-6 * 0.001 / 0.3, 1e-20);
	// continuous where the smoothed end begins
	EXPECT_NEAR(at.Kg_Thetal(0.299), 0.001 * 1e-6 / 0.3, 1e-18);
	// At the pore volume and beyond it the result must be exactly 0, not a negative value from the
	// straight line.
	EXPECT_EQ(at.Kg_Thetal(0.3), 0);
	EXPECT_EQ(at.Kg_Thetal(0.4), 0);
	EXPECT_EQ(rec.count(ZEK::MessageType::Progress, "Initializing air transport functions.\n"), 1);
	EXPECT_EQ(rec.m_indentation, 0);
}

TEST(AirTransport, DirectionsAndPoreVolume) {
	KorvinaTest::MessageRecorder rec;
	Material m = airMaterial(1e-6, 0);
	m.m_paraTransport[Material::MP_KG_V] = ZEK::Parameter("KG_V", 2e-6, "s");
	m.m_paraTransport[Material::MP_KG_W] = ZEK::Parameter("KG_W", 3e-6, "s");
	m.m_paraStorage[Material::MP_THETA_EFF] = ZEK::Parameter("THETA_EFF", 0.2, "m3/m3");
	// One group per direction on the same material: 0 takes KG, 1 takes KG_V and 2 takes KG_W.
	AirTransport u, v, w;
	u.prepareCalculation(m, 0);
	v.prepareCalculation(m, 1);
	w.prepareCalculation(m, 2);
	EXPECT_DOUBLE_EQ(u.m_kgDry, 1e-6);
	EXPECT_DOUBLE_EQ(v.m_kgDry, 2e-6);
	EXPECT_DOUBLE_EQ(w.m_kgDry, 3e-6);
	// without THETA_POR the pore volume is THETA_EFF
	EXPECT_DOUBLE_EQ(u.m_thetaPor, 0.2);
	// Uses the V permeability together with the substituted pore volume: 2e-6 * (1 - 0.1 / 0.2) =
	// 1e-6.
	EXPECT_DOUBLE_EQ(v.Kg_Thetal(0.1), 1e-6);

	// Direction 3 is one past the last valid one. The specific cause comes first in the list, the
	// wrapping message second.
	AirTransport bad;
	const std::vector<std::string> msgs = prepareErrors(bad, m, 3);
	ASSERT_EQ(msgs.size(), 2u);
	EXPECT_EQ(msgs[0], "Invalid value for material direction.");
	EXPECT_EQ(msgs[1], "Error initializing air transport functionality for calculation.");
}

TEST(AirTransport, AirMaterialWithoutPoreVolumeGetsOne) {
	KorvinaTest::MessageRecorder rec;
	Material m = airMaterial(1e-6, 0);
	m.m_identification.m_flags = MaterialIdentification::AIR;
	AirTransport at;
	at.prepareCalculation(m, 0);
	EXPECT_DOUBLE_EQ(at.m_thetaPor, 1);
	// The default of 1 is also written back into the material, under both storage parameters, so
	// the preparation changes the object it is given.
	EXPECT_EQ(m.m_paraStorage[Material::MP_THETA_POR].name, "THETA_POR");
	EXPECT_DOUBLE_EQ(m.m_paraStorage[Material::MP_THETA_POR].value, 1);
	EXPECT_EQ(m.m_paraStorage[Material::MP_THETA_EFF].name, "THETA_EFF");
	EXPECT_DOUBLE_EQ(m.m_paraStorage[Material::MP_THETA_EFF].value, 1);
}

TEST(AirTransport, MissingParametersFail) {
	// no KG: the check's warning comes first, then the error
	{
		KorvinaTest::MessageRecorder rec;
		Material m = airMaterial(1e-6, 0.3);
		// Only the permeability is removed; the pore volume stays valid, so the error can come
		// from KG alone.
		m.m_paraTransport[Material::MP_KG].clear();
		AirTransport at;
		const std::vector<std::string> msgs = prepareErrors(at, m, 0);
		ASSERT_EQ(msgs.size(), 2u);
		EXPECT_EQ(msgs[0], "KG is necessary for air flow model.");
		EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Parameter KG missing for standard airflow model."), 1);
		EXPECT_EQ(at.m_modelType, AirTransport::MT_NONE);
		// the indentation raised for the preparation is lowered also after the failure
		EXPECT_EQ(rec.m_indentation, 0);
	}
	// no pore volume on a material that is not air: refused instead of dividing by zero later
	{
		KorvinaTest::MessageRecorder rec;
		Material m = airMaterial(1e-6, 0);
		AirTransport at;
		const std::vector<std::string> msgs = prepareErrors(at, m, 0);
		ASSERT_EQ(msgs.size(), 2u);
		EXPECT_EQ(msgs[0], "THETA_POR is necessary for air flow model.");
		EXPECT_EQ(at.m_modelType, AirTransport::MT_NONE);
		// A failed preparation leaves the group marked constant with no model, whereas the
		// standard model clears m_constant.
		EXPECT_TRUE(at.m_constant);
	}
}

TEST(AirTransport, AirTightMaterialNeedsNothing) {
	KorvinaTest::MessageRecorder rec;
	// Neither a permeability nor a pore volume is set. The AIR_TIGHT flag alone must keep the
	// preparation from asking for them.
	Material m;
	m.m_identification.m_flags = MaterialIdentification::AIR_TIGHT;
	AirTransport at;
	EXPECT_NO_THROW(at.prepareCalculation(m, 0));
	EXPECT_EQ(at.m_modelType, AirTransport::MT_NONE);
	EXPECT_TRUE(at.m_constant);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, ""), 0);
}

TEST(AirTransport, SplineLimits) {
	struct Case {
		std::vector<double> x, y;
		const char * error; // nullptr: accepted
	};
	// The rows bracket each limit from both sides. A first point of 0.0009 passes and 0.0011
	// fails; a last point 0.0005 below the pore volume of 0.3 passes and 0.0015 below fails. Going
	// past the pore volume, as with 0.5, is accepted. In the last row only the negative value is
	// refused: a Kg of 0 passes, as the accepted rows end with it.
	const Case cases[] = {
		{ {0.0009, 0.3}, {1e-6, 0}, nullptr },
		{ {0.0011, 0.3}, {1e-6, 0}, "the minimum Theta_l value (0.0011 m3/m3) should be zero!" },
		{ {0, 0.2995}, {1e-6, 0}, nullptr },
		{ {0, 0.2985}, {1e-6, 0}, "the maximum Thetal value (0.2985 m3/m3) should be equal to 'THETA_POR' (0.3 m3/m3)!" },
		{ {0, 0.5}, {1e-6, 0}, nullptr },
		{ {0, 0.3}, {0.0011, 0}, "the Kg-value (0.0011 s) at zero must match KG_DRY (1e-06 s)!" },
		{ {0, 0.1, 0.3}, {1e-6, -1e-7, 0}, "the Kg spline must be higher than 0!" },
	};
	for (const Case & c : cases) {
		KorvinaTest::MessageRecorder rec;
		Material m = airMaterial(1e-6, 0.3);
		AirTransport at;
		// Each refused row breaks one rule only and keeps the other points valid, so the expected
		// text doesn't depend on the order of the checks.
		at.m_functions[AirTransport::F_Kg_Thetal].setValues(c.x, c.y);
		const std::vector<std::string> msgs = prepareErrors(at, m, 0);
		if (c.error == nullptr) {
			EXPECT_TRUE(msgs.empty()) << c.x[0] << " " << c.x.back();
			EXPECT_EQ(at.m_modelType, AirTransport::MT_SPLINE);
		}
		else {
			ASSERT_EQ(msgs.size(), 2u) << c.error;
			EXPECT_EQ(msgs[0], std::string("Material 'Test brick' has an invalid Kg(Theta_l) spline:\n") + c.error);
		}
	}
	// a prepared spline model interpolates
	Material m = airMaterial(1e-6, 0.3);
	AirTransport at;
	at.m_functions[AirTransport::F_Kg_Thetal].setValues({0, 0.3}, {1e-6, 0});
	at.prepareCalculation(m, 0);
	// Halfway between (0, 1e-6) and (0.3, 0) the straight line gives 5e-7.
	EXPECT_DOUBLE_EQ(at.Kg_Thetal(0.15), 5e-7);
}

TEST(AirTransport, ReadWriteRoundTrip) {
	KorvinaTest::MessageRecorder rec;
	AirTransport at;
	// The input uses the older spelling Kg(Ol), while the output below must show Kg(Theta_l). The
	// line after FUNCTION holds the x values, the next one the y values.
	at.read(std::vector<std::string>{
		"  FUNCTION = Kg(Ol)",
		"    0   0.3",
		"    1e-6   0",
		"  [MODEL]",
		"  TYPE = SERIAL_PARALLEL",
		"  SP_KScale = 1" });
	ASSERT_EQ(at.m_functions[AirTransport::F_Kg_Thetal].size(), 2u);
	EXPECT_EQ(at.m_modelData.size(), 1u);

	std::ostringstream out;
	// Direction 1 selects the section name ending in _V. The header must follow one leading
	// newline, which is why the search expects position 0.
	at.write(out, 0, 1, false);
	const std::string text = out.str();
	EXPECT_EQ(text.find("\n[AIR_TRANSPORT_V]\n"), 0u);
	EXPECT_NE(text.find("FUNCTION =              Kg(Theta_l)\n"), std::string::npos);
	EXPECT_NE(text.find("[MODEL]"), std::string::npos);

	AirTransport back;
	// Reading takes the body without its section header. The first "]\n" ends the header, and
	// adding 2 steps over these two characters; the later [MODEL] line stays in the text.
	back.read(text.substr(text.find("]\n") + 2));
	EXPECT_EQ(back.m_functions[AirTransport::F_Kg_Thetal].x(), at.m_functions[AirTransport::F_Kg_Thetal].x());
	EXPECT_EQ(back.m_functions[AirTransport::F_Kg_Thetal].y(), at.m_functions[AirTransport::F_Kg_Thetal].y());
	EXPECT_EQ(back.m_modelData.size(), 1u);

	// an invalid direction fails; nothing is written
	std::ostringstream bad;
	try {
		at.write(bad, 0, 3, false);
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Invalid material transport direction type!");
	}
	EXPECT_EQ(bad.str(), "");

	// read errors are wrapped
	try {
		// Only the x line is given, so the function lacks its y values. The text checked is the
		// wrapping message, not the cause.
		at.read(std::string("FUNCTION = Kg(Theta_l)\n0 0.3\n"));
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Error reading air transport data!");
	}
}

TEST(AirTransport, BinaryRoundTrip) {
	AirTransport at;
	at.m_functions[AirTransport::F_Kg_Thetal].setValues({0, 0.3}, {1e-6, 0});
	// Indexing alone creates the entry, so a model without any parameters has to survive the round
	// trip as well.
	at.m_modelData["GAUSS"];
	std::stringstream strm;
	at.writeBinary(strm);
	AirTransport back;
	back.readBinary(strm);
	EXPECT_EQ(back.m_functions[AirTransport::F_Kg_Thetal].y(), at.m_functions[AirTransport::F_Kg_Thetal].y());
	EXPECT_EQ(back.m_modelData.count("GAUSS"), 1u);
}


// the permeability of the direction in use is named, a value given but unusable is called so
TEST(AirTransport, UnusablePermeabilityNamesItsDirectionAndValue) {
	struct Case { int direction; int index; const char * keyword; double value; const char * message; };
	// In the first two rows KG itself is still a valid 1e-6, so the failure shows that a bad
	// directional value is not replaced by KG. The last row uses NaN, which has its own message.
	const Case cases[] = {
		{ 1, Material::MP_KG_V, "KG_V", -1, "KG_V (-1 s) must be greater than 0 for air flow model." },
		{ 2, Material::MP_KG_W, "KG_W", 0, "KG_W (0 s) must be greater than 0 for air flow model." },
		{ 0, Material::MP_KG, "KG", std::numeric_limits<double>::quiet_NaN(),
		  "KG is not a finite number: a value greater than 0 is necessary for air flow model." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.keyword);
		KorvinaTest::MessageRecorder rec;
		Material m = airMaterial(1e-6, 0.3);
		m.m_paraTransport[c.index] = ZEK::Parameter(c.keyword, c.value, "s");
		AirTransport at;
		const std::vector<std::string> msgs = prepareErrors(at, m, c.direction);
		ASSERT_EQ(msgs.size(), 2u);
		EXPECT_EQ(msgs[0], c.message);
	}
	// a pore volume given as 0 on a material that is not air
	KorvinaTest::MessageRecorder rec;
	Material m = airMaterial(1e-6, 0);
	// Stores an explicit 0, which airMaterial would leave out. The message then quotes the value
	// instead of calling the parameter necessary.
	m.m_paraStorage[Material::MP_THETA_POR] = ZEK::Parameter("THETA_POR", 0, "m3/m3");
	AirTransport at;
	const std::vector<std::string> msgs = prepareErrors(at, m, 0);
	ASSERT_EQ(msgs.size(), 2u);
	EXPECT_EQ(msgs[0], "THETA_POR (0 m3/m3) must be greater than 0 for air flow model.");
}
