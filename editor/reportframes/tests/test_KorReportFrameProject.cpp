// The project and solver information frames that open every report.

#include <QImage>
#include <QLocale>

#include <gtest/gtest.h>

#include <KORVINA/Project.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/Table.h>

#include "KorReportBase.h"
#include "KorReportFrameProjectInfo.h"
#include "KorReportFrameSolverInfo.h"
#include "KorReportLocationClimate.h"
#include "KorReportSettings.h"

namespace {

/*! A report base on a project that each test fills, and an image to lay frames out on. */
class ProjectFramesFixture : public ::testing::Test {
protected:
	// Text formatted through a default-constructed QLocale then no longer depends on the machine's
	// language, which the exact comparisons of numbers and dates need.
	void SetUp() override {
		QLocale::setDefault(QLocale::c());
	}

	/*! Gives the report its data and lays out a new frame of the type on it. */
	template <typename FrameType, typename ReportType>
	std::unique_ptr<FrameType> layOut(ReportType & report) {
		// The data and the text properties are set before the frame is built and laid out from
		// them. The caller owns the returned frame, which was given pointers to the report and its
		// document, so the tests declare the report first and it is destroyed last.
		report.setReportData(&m_data);
		report.m_textProperties.update(report.m_textDocument, &m_device);
		std::unique_ptr<FrameType> frame(new FrameType(&report, report.m_textDocument));
		frame->update(&m_device, 900);
		return frame;
	}

	// Gives nullptr both for an index past the last item and for an item that is not a table. The
	// table still belongs to the frame, so the pointer must be fetched again once the frame is
	// replaced.
	static Panelo::Table * tableOf(const Panelo::ReportFrameBase & frame, std::size_t index) {
		if (index >= frame.items().size())
			return nullptr;
		const Panelo::ReportFrameItemTable * item = dynamic_cast<const Panelo::ReportFrameItemTable *>(frame.items()[index].get());
		return item != nullptr ? item->table() : nullptr;
	}

	KORVINA::Project							m_project;
	KorReportSettings							m_settings;
	// Built from the address of m_project, so what a test writes to the project later reaches the
	// next layout without new report data.
	Panelo::ReportData1<const KORVINA::Project>	m_data{&m_project};
	QImage										m_device{1000, 1400, QImage::Format_RGB32};
};

} // namespace


// --- Project information ---

class ProjectInfoFrame : public ProjectFramesFixture {};

// Grows the table step by step: two rows for an empty project, three with a name, five once user
// and company are added. Unset texts take no row at all.
TEST_F(ProjectInfoFrame, RowsOfTheSetTextsOnly) {
	KorReportBase report(&m_settings, 10);
	std::unique_ptr<KorReportFrameProjectInfo> frame = layOut<KorReportFrameProjectInfo>(report);
	Panelo::Table * table = tableOf(*frame, 0);
	ASSERT_NE(table, nullptr);
	EXPECT_EQ(table->rowCount(), 2u);
	EXPECT_EQ(table->constCell(0, 0).text, "<h1>Project data</h1>");

	m_project.m_projectName = "Wall";
	frame = layOut<KorReportFrameProjectInfo>(report);
	// The assignment above destroyed the first frame together with its table, so the old pointer
	// must not be used any more.
	table = tableOf(*frame, 0);
	ASSERT_EQ(table->rowCount(), 3u);
	// Cells are addressed by column, then row: (0, 2) is the label and (1, 2) the value in the
	// third row.
	EXPECT_EQ(table->constCell(0, 2).text, "<h1>Project:</h1>");
	EXPECT_EQ(table->constCell(1, 2).text, "<h1>Wall</h1>");
	// Without a description the table is the only item; the next test sets one and gets three.
	EXPECT_EQ(frame->items().size(), 1u);

	m_project.m_company = "ACME";
	m_project.m_userName = "Ann";
	frame = layOut<KorReportFrameProjectInfo>(report);
	table = tableOf(*frame, 0);
	// Two more texts give 3 + 2 = 5 rows. The user stands in row 3 and the company in row 4,
	// although the company was set first, so the order is the frame's own.
	ASSERT_EQ(table->rowCount(), 5u);
	EXPECT_EQ(table->constCell(0, 3).text, "<h2>User:</h2>");
	EXPECT_EQ(table->constCell(1, 4).text, "<h2>ACME</h2>");
}

TEST_F(ProjectInfoFrame, TextsAreShownLiterallyAndDescriptionIsFiltered) {
	m_project.m_projectName = "<b>A&B</b>";
	m_project.m_description = "<p>Wall <b>east</b></p><img src=\"/etc/hostname\"><script>x()</script>";
	KorReportBase report(&m_settings, 10);
	std::unique_ptr<KorReportFrameProjectInfo> frame = layOut<KorReportFrameProjectInfo>(report);
	// The name is plain text: its angle brackets and ampersand are escaped before the heading is
	// put around it, so its own tags show as characters and not as bold type.
	EXPECT_EQ(tableOf(*frame, 0)->constCell(1, 2).text, "<h1>&lt;b&gt;A&amp;B&lt;/b&gt;</h1>");
	const std::vector<Panelo::ReportDocumentElement> elements = frame->documentElements();
	// Element 0 is the table, followed by the heading and the text of the description.
	ASSERT_EQ(elements.size(), 3u);
	EXPECT_EQ(elements[1].htmlText, "<h2>Description</h2>");
	// The description keeps its formatting, unlike the name: paragraph and bold stay, while the
	// image and the script, including the script's content, are dropped.
	EXPECT_EQ(elements[2].htmlText, "<p>Wall <b>east</b></p>");

	// laid out again: the same three items
	frame->update(&m_device, 900);
	// A layout that appended its items without clearing the earlier ones would give more than
	// three here.
	EXPECT_EQ(frame->documentElements().size(), 3u);
}

// Lays the same frame type out on two report classes with the same data and compares the tables
// cell by cell.
TEST_F(ProjectInfoFrame, LocationClimateReportShowsTheSameTable) {
	m_project.m_projectName = "Wall";
	m_project.m_constructionID = "V2";
	KorReportBase base(&m_settings, 10);
	KorReportLocationClimate location(&m_settings, 10);
	std::unique_ptr<KorReportFrameProjectInfo> fromBase = layOut<KorReportFrameProjectInfo>(base);
	std::unique_ptr<KorReportFrameProjectInfo> fromLocation = layOut<KorReportFrameProjectInfo>(location);
	const Panelo::Table * a = tableOf(*fromBase, 0);
	const Panelo::Table * b = tableOf(*fromLocation, 0);
	// The two rows of an empty project plus one each for name and construction ID. Both counts are
	// asserted before the loop, which reads rows 0 to 3 of either table.
	ASSERT_EQ(a->rowCount(), 4u);
	ASSERT_EQ(b->rowCount(), 4u);
	for (unsigned int row = 0; row < 4; ++row)
		for (unsigned int col = 0; col < 2; ++col)
			EXPECT_EQ(a->constCell(col, row).text, b->constCell(col, row).text) << col << "," << row;
}


// --- Solver information ---

class SolverInfoFrame : public ProjectFramesFixture {};

// Besides the texts per module, the cases show that the ice flag alone is not enough: BEHeat with
// the flag set still reports the model as off. An unknown module leaves the front part of the
// method text empty.
TEST_F(SolverInfoFrame, CalculationMethodAndIceModel) {
	const struct {
		const char *	module;
		bool			useIce;
		const char *	method;
		const char *	ice;
	} cases[] = {
		{ "BEHeatMoisture", true, "heat and moisture calculation.", "Ice model switched on" },
		{ "BEHeatMoisture", false, "heat and moisture calculation.", "Ice model switched off" },
		{ "BEHeat", true, "Pure thermal calculation", "Ice model switched off" },
		{ "BEHeatMoistureSalt", false, "heat, moisture and salt calculation.", "Ice model switched off" },
		{ "BEHeatMoistureAir", false, "heat, moisture and air calculation.", "Ice model switched off" },
		{ "BEAir", false, "Pure air calculation", "Ice model switched off" },
		{ "X", false, " calculation.", "Ice model switched off" }
	};
	KorReportBase report(&m_settings, 10);
	for (const auto & c : cases) {
		// Each case overwrites both settings in the one shared project, so no case depends on the
		// one before it.
		m_project.m_init.m_balanceEquationModule = c.module;
		m_project.m_init.m_flags[KORVINA::Init::F_UseIce].set("UseIce", c.useIce);
		std::unique_ptr<KorReportFrameSolverInfo> frame = layOut<KorReportFrameSolverInfo>(report);
		// The table is item 1 in this frame, whereas the project information frame has it at item
		// 0.
		const Panelo::Table * table = tableOf(*frame, 1);
		ASSERT_NE(table, nullptr);
		EXPECT_EQ(table->constCell(1, 0).text, c.method) << c.module;
		EXPECT_EQ(table->constCell(1, 1).text, c.ice) << c.module << " " << c.useIce;
	}
}

// The unit follows the size of the duration: 94608000 s is 3 times 365 days of 86400 s and shows
// as years, 600 s as 10 minutes and 1 s as 1000 ms. Zero gives a dash instead of a number.
TEST_F(SolverInfoFrame, DurationsStartAndDimension) {
	const struct {
		double			seconds;
		const char *	text;
	} cases[] = {
		{ 94608000, "3.00 a" }, { 600, "10.00 min" }, { 1, "1000.00 ms" }, { 0, "-" }
	};
	// Set once for all cases; only the duration changes in the loop, so start and dimension must
	// read the same each time.
	m_project.m_init.m_intpara[KORVINA::Init::IP_StartYear].set("StartYear", 2020);
	KorReportBase report(&m_settings, 10);
	for (const auto & c : cases) {
		m_project.m_init.m_interval.m_para[KORVINA::Interval::IP_DURATION].set("Duration", c.seconds);
		std::unique_ptr<KorReportFrameSolverInfo> frame = layOut<KorReportFrameSolverInfo>(report);
		const Panelo::Table * table = tableOf(*frame, 1);
		ASSERT_NE(table, nullptr);
		EXPECT_EQ(table->constCell(1, 3).text, c.text) << c.seconds;
		// no Start: the beginning of the start year
		EXPECT_EQ(table->constCell(1, 2).text, "01.01.2020  0:00:00");
		// a project without grid is no 1D or 2D construction
		EXPECT_EQ(table->constCell(0, 4).text, "");
		EXPECT_EQ(table->constCell(1, 4).text, "Dimension not valid");
	}
}

TEST_F(SolverInfoFrame, LaidOutTwiceShowsItemsOnce) {
	m_project.m_init.m_balanceEquationModule = "BEHeat";
	KorReportBase report(&m_settings, 10);
	std::unique_ptr<KorReportFrameSolverInfo> frame = layOut<KorReportFrameSolverInfo>(report);
	// Held as a copy, so the second update cannot change what it is compared with.
	const std::vector<Panelo::ReportDocumentElement> first = frame->documentElements();
	frame->update(&m_device, 900);
	const std::vector<Panelo::ReportDocumentElement> second = frame->documentElements();
	ASSERT_EQ(first.size(), 2u);
	ASSERT_EQ(second.size(), 2u);
	EXPECT_EQ(first[0].htmlText, second[0].htmlText);
	// Checks the frame's stored items too, not just the elements it hands out.
	EXPECT_EQ(frame->items().size(), 2u);
}
