/*
 * Checks how the thermal storage part prepares itself from a material, inverts a given heat
 * content function u(T) into T(u), and is written and read back. Each test fills a material or the
 * function table directly, calls prepareCalculation and then looks at m_Tu, the refusal texts or
 * the output stream. Warnings are caught by a message recorder that a test creates before the
 * calls it observes. The inverse in m_Tu exists only after a successful preparation with u(T), so
 * the tests prepare first and compare afterwards.
 */
#include <PORA/Material.h>
#include <PORA/ThermalStorage.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ExceptionText.h>

using namespace PORA;

namespace {

// An empty result stands for success. Only ZEK::Exception is turned into texts, with the root
// cause first; another exception type would leave the helper and fail the test.
std::vector<std::string> prepareErrors(ThermalStorage & ts, const Material & m) {
	try {
		ts.prepareCalculation(m);
	}
	catch (ZEK::Exception & ex) {
		return KorvinaTest::messages(ex);
	}
	return {};
}

} // namespace


TEST(ThermalStorage, StandardStorageNeedsRhoAndCe) {
	KorvinaTest::MessageRecorder rec;
	Material m;
	ThermalStorage ts;

	std::vector<std::string> msgs = prepareErrors(ts, m);
	// Stops the test here if nothing was refused, because front() on an empty vector is undefined.
	ASSERT_FALSE(msgs.empty());
	EXPECT_EQ(msgs.front(), "RHO is necessary for thermal storage.");
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Parameter RHO missing for standard thermal storage."), 1);

	m.m_paraStorage[Material::MP_RHO] = ZEK::Parameter("RHO", 1500, "kg/m3");
	msgs = prepareErrors(ts, m);
	ASSERT_FALSE(msgs.empty());
	EXPECT_EQ(msgs.front(), "CE is necessary for thermal storage.");

	// RHO and CE together are enough for the standard model. Without u(T) there is nothing to
	// invert, so m_Tu stays empty.
	m.m_paraStorage[Material::MP_CE] = ZEK::Parameter("CE", 850, "J/kgK");
	EXPECT_TRUE(prepareErrors(ts, m).empty());
	EXPECT_TRUE(ts.m_Tu.empty());
}

// a density or heat capacity given but zero, negative or not finite is called so, not missing
TEST(ThermalStorage, UnusableRhoOrCeSaysWhatIsWrong) {
	struct Case { int index; const char * keyword; double value; const char * unit; const char * message; };
	const Case cases[] = {
		{ Material::MP_RHO, "RHO", 0, "kg/m3", "RHO (0 kg/m3) must be greater than 0 for thermal storage." },
		{ Material::MP_RHO, "RHO", -1500, "kg/m3", "RHO (-1500 kg/m3) must be greater than 0 for thermal storage." },
		{ Material::MP_RHO, "RHO", std::numeric_limits<double>::infinity(), "kg/m3",
		  "RHO is not a finite number: a value greater than 0 is necessary for thermal storage." },
		{ Material::MP_CE, "CE", 1e-30, "J/kgK",
		  "CE (1e-30 J/kgK) is too small for thermal storage: it must be at least 1e-20 J/kgK." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.message);
		KorvinaTest::MessageRecorder rec;
		Material m;
		m.m_paraStorage[Material::MP_RHO] = ZEK::Parameter("RHO", 1500, "kg/m3");
		m.m_paraStorage[Material::MP_CE] = ZEK::Parameter("CE", 850, "J/kgK");
		// Overwrites one of the two valid entries set above, so the message can only come from the
		// parameter under test.
		m.m_paraStorage[c.index] = ZEK::Parameter(c.keyword, c.value, c.unit);
		ThermalStorage ts;
		const std::vector<std::string> msgs = prepareErrors(ts, m);
		ASSERT_FALSE(msgs.empty());
		EXPECT_EQ(msgs.front(), c.message);
	}
}

TEST(ThermalStorage, InverseFunction) {
	Material m; // RHO and CE are not needed when u(T) is given
	ThermalStorage ts;
	ts.m_functions[ThermalStorage::F_u_T].setValues({273.15, 293.15, 313.15}, {0, 2e7, 4e7});
	ts.prepareCalculation(m);
	ASSERT_EQ(ts.m_Tu.size(), 3u);
	EXPECT_EQ(ts.m_Tu.x(), (std::vector<double>{0, 2e7, 4e7}));
	// 1e7 lies halfway between 0 and 2e7, so linear interpolation gives 273.15 + 10 = 283.15 K.
	EXPECT_DOUBLE_EQ(ts.m_Tu.value(1e7), 283.15);

	// a falling heat content has no inverse
	ThermalStorage falling;
	falling.m_functions[ThermalStorage::F_u_T].setValues({273.15, 293.15}, {2e7, 1e7});
	KorvinaTest::MessageRecorder rec;
	EXPECT_FALSE(prepareErrors(falling, m).empty());
	EXPECT_TRUE(falling.m_Tu.empty());
}

TEST(ThermalStorage, WritesOnlyUofTWithTwelveDigits) {
	KorvinaTest::MessageRecorder rec;
	ThermalStorage ts;
	std::ostringstream empty;
	ts.write(empty, 0, 0, false);
	EXPECT_EQ(empty.str(), "");

	ts.read(std::vector<std::string>{
		"FUNCTION = u(T)",
		"273.15 293.123456789012",
		"0 20000000.0000001",
		"[MODEL]",
		"TYPE = GAUSS",
		"GAUSS_MODALITY = 1" });
	EXPECT_EQ(ts.m_modelData.size(), 1u);
	// A material without parameters suffices because u(T) was read. This call also creates T(u),
	// which the output below must leave out.
	ts.prepareCalculation(Material());

	std::ostringstream out;
	// A coarse precision set by the caller must neither shorten the values nor be changed by
	// write: 293.123456789 has twelve significant digits, and the stream is back at 3 afterwards.
	out.precision(3);
	ts.write(out, 0, 2, false);
	const std::string text = out.str();
	EXPECT_EQ(text.find("\n[THERMAL_STORAGE]\n"), 0u);
	EXPECT_NE(text.find("293.123456789"), std::string::npos);
	EXPECT_NE(text.find("20000000"), std::string::npos);
	EXPECT_EQ(text.find("[MODEL]"), std::string::npos);
	// T(u) is derived and never written
	EXPECT_EQ(text.find("FUNCTION"), text.rfind("FUNCTION"));
	EXPECT_EQ(out.precision(), 3);

	// a section holding only model blocks writes nothing
	ThermalStorage onlyModels;
	onlyModels.m_modelData["GAUSS"];
	std::ostringstream none;
	onlyModels.write(none, 0, 0, false);
	EXPECT_EQ(none.str(), "");
}

TEST(ThermalStorage, BinaryAndReadErrors) {
	ThermalStorage ts;
	ts.m_functions[ThermalStorage::F_u_T].setValues({273.15, 293.15}, {0, 2e7});
	ts.prepareCalculation(Material());
	std::stringstream strm;
	ts.writeBinary(strm);
	ThermalStorage back;
	back.readBinary(strm);
	EXPECT_EQ(back.m_functions[ThermalStorage::F_u_T].y(), ts.m_functions[ThermalStorage::F_u_T].y());
	// prepareCalculation is not called on the copy, so T(u) has to be available after readBinary
	// alone.
	EXPECT_EQ(back.m_Tu.x(), ts.m_Tu.x());

	KorvinaTest::MessageRecorder rec;
	try {
		ts.read(std::vector<std::string>{ "FUNCTION u(T)" });
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		const std::vector<std::string> msgs = KorvinaTest::messages(ex);
		EXPECT_EQ(msgs.front(), "Expected keyword, got 'FUNCTION u(T)'!");
		// The last stack entry is the outermost one and must name read as the place of the
		// failure.
		EXPECT_EQ(ex.messageStack().back().m_location, "[ThermalStorage::read]");
	}
}
