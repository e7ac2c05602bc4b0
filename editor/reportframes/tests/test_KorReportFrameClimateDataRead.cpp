// Reading the data file of a climate condition for the report charts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <KORVINA/ClimateCond.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "KorReportFrameClimateDataRead.h"

using KORVINA::ClimateCond;

namespace {

/*! A data-file condition of the path; interpolation as given (flag name empty = not set). */
ClimateCond fileCondition(const std::string & path, const std::string & flagName = std::string(), bool interpolate = false) {
	// The condition carries no data yet, so readClimateData has to open the file. Tests whose
	// column holds temperatures set m_type to CT_Temperature afterwards.
	ClimateCond cc;
	cc.m_kind = ClimateCond::CK_TabulatedData;
	cc.m_type = ClimateCond::CT_Percentage;
	cc.m_name = "data";
	cc.m_filename = ZEK::Path(path);
	cc.m_flag[ClimateCond::CF_UseInterpolation].name = flagName;
	cc.m_flag[ClimateCond::CF_UseInterpolation].state = interpolate;
	return cc;
}

// The value column has no unit, so the numbers arrive unchanged as 1, 2 and 3 at 0, 3600 and 7200
// s.
const char * const THREE_HOURS = "Time [s]\tv\n0\t1\n3600\t2\n7200\t3\n";

class ReadClimateData : public ::testing::Test {
protected:
	KorvinaTest::ScratchDir			m_dir;
	KorvinaTest::MessageRecorder	m_messages;
};

} // namespace


TEST_F(ReadClimateData, StepsUnlessInterpolationIsOn) {
	const std::string path = m_dir.write("three.tsv", THREE_HOURS);
	// Without interpolation each value holds until 1e-5 s before the next time point, which keeps
	// x increasing across the jump. Three rows thus become 2 * 3 - 1 = 5 points: 1 at 0 and
	// 3599.99999, 2 at 3600 and 7199.99999, 3 at 7200.
	const std::vector<double> stepX = { 0, 3600 - 1e-5, 3600, 7200 - 1e-5, 7200 };
	const std::vector<double> stepY = { 1, 1, 2, 2, 3 };
	struct Case {
		const char *			what;
		std::string				flagName;
		bool					state;
		std::vector<double>		x;
		std::vector<double>		y;
	};
	// The first case passes true with an empty flag name and still expects steps: the state counts
	// only when the flag has a name.
	const std::vector<Case> cases = {
		{ "no flag", "", true, stepX, stepY },
		{ "flag false", "UseInterpolation", false, stepX, stepY },
		{ "flag true", "UseInterpolation", true, { 0, 3600, 7200 }, { 1, 2, 3 } },
	};
	for (const Case & c : cases) {
		ClimateCond cc = fileCondition(path, c.flagName, c.state);
		ASSERT_TRUE(readClimateData(cc)) << c.what;
		// Stops here when the sizes differ, as the loop below indexes both vectors by the expected
		// size.
		ASSERT_EQ(cc.m_data.x().size(), c.x.size()) << c.what;
		for (std::size_t i = 0; i < c.x.size(); ++i) {
			EXPECT_NEAR(cc.m_data.x()[i], c.x[i], 1e-9) << c.what << " " << i;
			EXPECT_DOUBLE_EQ(cc.m_data.y()[i], c.y[i]) << c.what << " " << i;
		}
	}
}


TEST_F(ReadClimateData, ValueColumnFromSuffix) {
	m_dir.write("DATA.CSV", "Time [s]\ta\tb\tc\n0\t1\t10\t100\n3600\t2\t20\t200\n");
	m_dir.write("x.tsv", "Time [s]\ta\tb\n0\t1\t10\n3600\t2\t20\n");
	struct Case {
		std::string	file;
		double		first;
	};
	// The number after '?' counts value columns from 1, the time column left out: ?3 of DATA.CSV
	// picks c, whose first value is 100. No suffix and ?0 both give the first value column.
	const std::vector<Case> cases = {
		{ "DATA.CSV?3", 100 },	// extensions match without regard to case
		{ "x.tsv", 1 },
		{ "x.tsv?0", 1 },
		{ "x.tsv?2", 10 },
	};
	for (const Case & c : cases) {
		ClimateCond cc = fileCondition(m_dir.path(c.file), "UseInterpolation", true);
		ASSERT_TRUE(readClimateData(cc)) << c.file;
		ASSERT_EQ(cc.m_data.y().size(), 2u) << c.file;
		EXPECT_DOUBLE_EQ(cc.m_data.y()[0], c.first) << c.file;
	}
	EXPECT_EQ(m_messages.count(ZEK::MessageType::Error), 0);
}


TEST_F(ReadClimateData, DelimitedTextErrorsAreLogged) {
	struct Case {
		const char *	file;
		const char *	content;
		const char *	message;
	};
	// The first two cases ask for a value column beyond the last one; one.tsv has only the time
	// column. The last two differ in the column at fault: an unknown value unit, and a time column
	// without unit, which is an error although a value column may go without.
	const std::vector<Case> cases = {
		{ "three.tsv?3", "Time [s]\ta\tb\n0\t1\t10\n3600\t2\t20\n", "Not enough columns." },
		{ "one.tsv", "Time [s]\n0\n3600\n", "Not enough columns." },
		{ "empty.tsv", "Time [s]\tv\n", "Empty file." },
		{ "unit.tsv", "Time [s]\tv [furlongs]\n0\t1\n3600\t2\n", "Undefined/unknown unit." },
		{ "notime.tsv", "Time\tv [C]\n0\t1\n3600\t2\n", "Undefined/unknown unit." },
	};
	for (const Case & c : cases) {
		std::string file = c.file;
		// The file on disk is named without the column suffix, while the condition gets the full
		// text. Without a '?' find gives npos and substr keeps the whole name.
		const std::string name = file.substr(0, file.find('?'));
		m_dir.write(name, c.content);
		// A new recorder for each case, so that a message of an earlier case cannot satisfy the
		// search.
		KorvinaTest::MessageRecorder messages;
		ClimateCond cc = fileCondition(m_dir.path(file));
		EXPECT_FALSE(readClimateData(cc)) << file;
		const KorvinaTest::MessageRecorder::Entry * e = messages.find(ZEK::MessageType::Error, c.message);
		ASSERT_NE(e, nullptr) << file;
		EXPECT_EQ(e->fid, "[readClimateData]") << file;
	}

	// a file that is not there: the reader's own error, with the path
	KorvinaTest::MessageRecorder messages;
	ClimateCond missing = fileCondition(m_dir.path("missing.csv"));
	EXPECT_FALSE(readClimateData(missing));
	// Only the file name is looked for; the wording of the reader's message stays open.
	EXPECT_GT(messages.count(ZEK::MessageType::Error, "missing.csv"), 0);
}


TEST_F(ReadClimateData, UnitsOfTimeAndValues) {
	// hours become seconds; a value column without unit is read as it is
	ClimateCond cc = fileCondition(m_dir.write("hours.tsv", "Time [h]\tv\n0\t5\n2\t7\n"), "UseInterpolation", true);
	ASSERT_TRUE(readClimateData(cc));
	ASSERT_EQ(cc.m_data.x().size(), 2u);
	// 2 h * 3600 = 7200 s.
	EXPECT_DOUBLE_EQ(cc.m_data.x()[1], 7200);
	EXPECT_DOUBLE_EQ(cc.m_data.y()[1], 7);

	// a value unit is converted to the base unit
	ClimateCond celsius = fileCondition(m_dir.write("celsius.tsv", "Time [s]\tT [C]\n0\t20\n3600\t21\n"), "UseInterpolation", true);
	// The quantity must be set before reading, since fileCondition makes it a percentage. 20 C
	// then becomes 20 + 273.15 = 293.15 K.
	celsius.m_type = ClimateCond::CT_Temperature;
	ASSERT_TRUE(readClimateData(celsius));
	EXPECT_NEAR(celsius.m_data.y()[0], 293.15, 1e-9);
}


TEST_F(ReadClimateData, CcdFile) {
	ClimateCond written;
	written.m_type = ClimateCond::CT_Temperature;
	written.m_name = "T";
	// The values are in K already, so the last one has to come back from the file as 290.
	written.m_data.setValues({ 0, 3600, 7200 }, { 280, 285, 290 });
	const std::string path = m_dir.path("t.ccd");
	written.writeCCDFile(ZEK::Path(path), "test", true);

	ClimateCond cc = fileCondition(path, "UseInterpolation", true);
	cc.m_type = ClimateCond::CT_Temperature;
	ASSERT_TRUE(readClimateData(cc));
	ASSERT_EQ(cc.m_data.y().size(), 3u);
	EXPECT_NEAR(cc.m_data.y()[2], 290, 1e-9);

	// a broken CCD file: false without a message
	KorvinaTest::MessageRecorder messages;
	// Unlike the delimited text errors above, the failure shows only in the return value, so a
	// caller has to report it itself.
	ClimateCond broken = fileCondition(m_dir.write("broken.ccd", "nonsense\n"));
	EXPECT_FALSE(readClimateData(broken));
	EXPECT_EQ(messages.count(ZEK::MessageType::Error), 0);
}


TEST_F(ReadClimateData, WhatIsNotReadAtAll) {
	KorvinaTest::MessageRecorder messages;

	// an unsupported extension: false, nothing logged
	ClimateCond text = fileCondition(m_dir.write("values.txt", THREE_HOURS));
	// The content would be readable as .tsv, so the extension alone decides.
	EXPECT_FALSE(readClimateData(text));
	EXPECT_TRUE(text.m_data.empty());

	// data already there: the missing file is not touched
	ClimateCond loaded = fileCondition(m_dir.path("gone.tsv"));
	loaded.m_data.setValues({ 0, 10 }, { 1, 1 });
	EXPECT_TRUE(readClimateData(loaded));
	EXPECT_EQ(loaded.m_data.x().size(), 2u);
	// Counts entries of every type, and covers the unsupported extension above as well.
	EXPECT_EQ(messages.m_entries.size(), 0u);

	// other kinds are only prepared
	ClimateCond constant;
	constant.m_kind = ClimateCond::CK_Constant;
	constant.m_para[ClimateCond::CP_ConstantValue].set("ConstantValue", 20, ZEK::Unit("C"));
	EXPECT_TRUE(readClimateData(constant));

	ClimateCond sine;
	sine.m_kind = ClimateCond::CK_Sinus;
	sine.m_para[ClimateCond::CP_MeanValue].set("MeanValue", 10, ZEK::Unit("C"));
	sine.m_para[ClimateCond::CP_Amplitude1].set("Amplitude1", 5, ZEK::Unit("K"));
	sine.m_para[ClimateCond::CP_OscPeriod1].set("OscPeriod1", 31536000, ZEK::Unit("s"));
	sine.m_para[ClimateCond::CP_PhaseShift1].set("PhaseShift1", 0, ZEK::Unit("s"));
	EXPECT_TRUE(readClimateData(sine));
	// Only the period changes from the accepted sine, so the zero alone turns the result to false,
	// again without an error message.
	sine.m_para[ClimateCond::CP_OscPeriod1].set("OscPeriod1", 0, ZEK::Unit("s"));
	EXPECT_FALSE(readClimateData(sine));
	EXPECT_EQ(messages.count(ZEK::MessageType::Error), 0);
}
