// The interfaces chapter of the 1D input report: both sides' interfaces, the WTA tables and the
// location climate part with its rain and wind table.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

#include <QLocale>
#include <QTextDocumentFragment>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>

#include <KorvinaTest/ScratchDir.h>
#include <Panelo/ReportData.h>

#include "ConstructionReportFixture.h"
#include "KorReportFrameInterfacesAndClimate.h"
#include "test_KorReportFrameClimateFiles.h"

using namespace ConstructionReportTest;
using KORVINA::Assignment;
using KORVINA::Interface;

namespace {

// Builds wall projects, lays out the 1D interfaces and climate chapter and checks its headings,
// tables and chart items. layOut() does the whole path in one call: it stores the project, gives
// it to the report and updates the frame, so it can be repeated after a change to project or
// settings. Settings have to be changed before that call, since they decide whether the WTA and
// outdoor parts appear. climateCells() builds on it for tests that need only the rain and wind
// table, which is computed from climate files written to a scratch directory.
typedef std::vector<std::vector<QString> > Cells;

// The caller picks the indoor model and everything else stays equal. A test can thus swap models,
// including one that gets no WTA table, and relate a different result to the model alone.
Interface wtaIndoor(const std::string & name, Interface::climateTypeIndoor_t model) {
	Interface iface;
	iface.m_name = name;
	iface.m_type = Interface::IT_EngineeringIndoor;
	iface.m_climateTypeIndoor = model;
	iface.m_indoorWTAType = Interface::IWTA_IndoorWTANormalLoad;
	iface.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].set("CustomIndoorHeatTransferCoefficient", 8,
																		 ZEK::Unit("W/m2K"));
	iface.m_para[Interface::IP_CustomIndoorVaporTransferCoefficient].set("CustomIndoorVaporTransferCoefficient",
																		 2.5e-8, ZEK::Unit("s/m"));
	return iface;
}

class InterfacesAndClimateFrame : public ::testing::Test {
protected:
	InterfacesAndClimateFrame() :
		m_report(&m_settings, [](KorReportBase * report, QTextDocument * document) {
			return new KorReportFrameInterfacesAndClimate(report, document);
		})
	{
		QLocale::setDefault(QLocale::c());
	}
	// A test that switches the global locale cannot pass it on to the next one.
	~InterfacesAndClimateFrame() override {
		QLocale::setDefault(QLocale::c());
	}

	KorReportFrameInterfacesAndClimate * frame() {
		return dynamic_cast<KorReportFrameInterfacesAndClimate *>(m_report.frame());
	}

	/*! Lays the frame of the project out and returns its document elements. */
	std::vector<Panelo::ReportDocumentElement> layOut(const KORVINA::Project & project) {
		// Overwrites the project of an earlier call. The report data made next refers to this
		// member, so the argument may be a temporary.
		m_project = project;
		m_data.reset(new Panelo::ReportData1<const KORVINA::Project>(&m_project));
		m_report.setReportData(m_data.get());
		m_report.m_textProperties.update(m_report.m_textDocument, &m_page);
		frame()->update(&m_page, FRAME_WIDTH);
		return frame()->documentElements();
	}

	/*! The cells of the climate table after a layout with the outdoor part on. */
	Cells climateCells(const std::string & climateFile) {
		// Has to be on before the layout, because the climate table belongs to the outdoor part.
		m_settings.m_outdoorClimateCharts = true;
		KORVINA::Project p = twoLayerWall();
		p.m_init.m_climateDataFilePath = ZEK::Path(climateFile);
		// The returned elements are not needed; the table is read from the frame itself.
		layOut(p);
		Cells cells;
		const Panelo::Table & table = frame()->climateTable();
		for (unsigned int row = 0; row < table.rowCount(); ++row) {
			cells.emplace_back();
			for (unsigned int col = 0; col < table.columnCount(); ++col)
				cells.back().push_back(table.constCell(col, row).text);
		}
		return cells;
	}

	static QStringList texts(const std::vector<Panelo::ReportDocumentElement> & elements) {
		QStringList result;
		for (const Panelo::ReportDocumentElement & e : elements)
			result << QTextDocumentFragment::fromHtml(e.plainText).toPlainText();
		return result;
	}

	// Members are destroyed in reverse order, so the report goes first, while the data, the
	// project and the settings it was given still exist.
	KorvinaTest::ScratchDir								m_dir;
	KorReportSettings									m_settings;
	KORVINA::Project									m_project;
	std::unique_ptr<Panelo::ReportData1<const KORVINA::Project> >	m_data;
	TestReport											m_report;
	QImage												m_page = page();
};

} // namespace


TEST_F(InterfacesAndClimateFrame, SideHeadingsFollowTheConstructionDirection) {
	struct Case { bool alongX; const char * first; const char * second; };
	// A wall along x has its sides left and right, and one along y has them bottom and top, the
	// lower coordinate first in both cases.
	for (const Case & c : { Case{ true, "Interface on left side", "Interface on right side" },
							Case{ false, "Interface on bottom side", "Interface on top side" } })
	{
		SCOPED_TRACE(c.first);
		const QStringList t = texts(layOut(twoLayerWall(c.alongX)));
		ASSERT_GE(t.size(), 3);
		EXPECT_EQ(t[0], "Interfaces and Climate");
		EXPECT_EQ(t[1], c.first);
		// Gives -1 when the heading is missing, so the check for more than 2 covers this case too.
		// Indices 0 and 1 are the chapter title and the first side's heading.
		const int second = t.indexOf(c.second);
		// both sides carry a description
		EXPECT_GT(second, 2);
		EXPECT_GT(t.size(), second + 1);
	}
}


TEST_F(InterfacesAndClimateFrame, OneInterfaceOnBothSidesIsDescribedTwice) {
	KORVINA::Project p = twoLayerWall();
	// Both sides now refer to the same definition, so their descriptions have to come out equal.
	for (Assignment & a : p.m_assignments.m_assignments) {
		if (a.m_type == Assignment::AT_Interface)
			a.m_reference = "Inside";
	}
	const std::vector<Panelo::ReportDocumentElement> elements = layOut(p);
	const QStringList t = texts(elements);
	const int second = t.indexOf("Interface on right side");
	// Stops the test if the heading is missing, since mid() with a negative length would return
	// the whole rest of the list.
	ASSERT_GT(second, 2);
	// Takes what lies between the two side headings. With the second heading at index 4 this is
	// mid(2, 2), the elements 2 and 3.
	const QStringList firstPart = t.mid(2, second - 2);
	// Runs to the end of the chapter, so the equality below also shows that nothing follows the
	// second description.
	const QStringList secondPart = t.mid(second + 1);
	EXPECT_FALSE(firstPart.isEmpty());
	EXPECT_EQ(firstPart, secondPart);

	// an unknown name is described from an empty interface and does not stop the frame
	p.m_assignments.m_assignments.back().m_reference = "Nowhere";
	const QStringList unknown = texts(layOut(p));
	EXPECT_TRUE(unknown.contains("Interface on right side"));
}


TEST_F(InterfacesAndClimateFrame, WTATablesFollowTheSettingAndTheModel) {
	KORVINA::Project p = twoLayerWall();
	p.m_conditions.m_interfaces[0] = wtaIndoor("Inside", Interface::CTI_IndoorWTA2025);
	// Captures the project by reference and lays it out anew on each call, so changes made to the
	// project or the settings between calls take effect.
	auto wtaTitles = [&]() {
		QStringList titles;
		for (const Panelo::ReportDocumentElement & e : layOut(p)) {
			// The two checks for emptiness come before the access to the first cell, since a table
			// element may have no rows or a row without cells. Tables with another title are
			// passed over.
			if (e.kind == Panelo::ReportDocumentElement::TableKind && !e.table.cells.empty()
				&& !e.table.cells[0].empty() && e.table.cells[0][0].htmlText.contains("adaptive indoor climate model"))
				titles << e.table.cells[0][0].htmlText;
		}
		return titles;
	};

	// The project already has a WTA model here, so only the setting can suppress the table.
	m_settings.m_wtaClimateCharts = false;
	EXPECT_TRUE(wtaTitles().isEmpty());

	m_settings.m_wtaClimateCharts = true;
	EXPECT_EQ(wtaTitles(), QStringList{ "<b>WTA 6.2-2025 adaptive indoor climate model</b>" });

	p.m_conditions.m_interfaces[0] = wtaIndoor("Inside", Interface::CTI_IndoorWTA);
	EXPECT_EQ(wtaTitles(), QStringList{ "<b>ISO 15026 / WTA adaptive indoor climate model</b>" });

	// other indoor models and outdoor interfaces get no table
	p.m_conditions.m_interfaces[0] = wtaIndoor("Inside", Interface::CTI_IndoorDIN4108_2014);
	EXPECT_TRUE(wtaTitles().isEmpty());
}


TEST_F(InterfacesAndClimateFrame, OutdoorPartOnlyWhenAskedFor) {
	m_settings.m_outdoorClimateCharts = false;
	const std::vector<Panelo::ReportDocumentElement> off = layOut(twoLayerWall());
	EXPECT_FALSE(texts(off).contains("Location (outdoor) climate"));
	// Kept as a number to compare with the second layout, which differs from the first only in the
	// outdoor setting.
	const std::size_t offCount = off.size();

	m_settings.m_outdoorClimateCharts = true;
	const std::vector<Panelo::ReportDocumentElement> on = layOut(twoLayerWall());
	const QStringList t = texts(on);
	// The outdoor part adds a heading and a table with the note. The heading must directly follow
	// the elements that were there before.
	ASSERT_EQ(on.size(), offCount + 2);
	EXPECT_EQ(t[static_cast<int>(offCount)], "Location (outdoor) climate");
	// at() throws on a missing row or cell, which ends in a failed test and not in undefined
	// behaviour.
	EXPECT_EQ(on.back().table.cells.at(0).at(0).htmlText, "<h3>No location set.</h3>");
}


TEST_F(InterfacesAndClimateFrame, UnreadableClimateFileNamesThePath) {
	// The name holds the characters that HTML treats specially, which makes missing escaping
	// visible in the message cell.
	const std::string path = m_dir.path("a<b>&c.wac");
	{
		// The inner block closes the stream, so the content is on disk before the frame reads the
		// file.
		std::ofstream out(path);
		out << "not a climate file\n";
	}
	const Cells cells = climateCells(path);
	// A heading row and a message row take the place of the six rows of a readable file.
	ASSERT_EQ(cells.size(), 2u);
	EXPECT_EQ(cells[0][0], "<h3>Cannot read climate data:</h3>");
	// the path, then the loader's whole message
	EXPECT_TRUE(cells[1][0].contains("a&lt;b&gt;&amp;c.wac: Error reading climate data file.<br>")) << cells[1][0].toStdString();
	EXPECT_TRUE(cells[1][0].contains("&lt;b&gt;&amp;c.wac'.")) << cells[1][0].toStdString();
	// no chart follows the message
	EXPECT_EQ(frame()->items().size(), texts(frame()->documentElements()).size());
}


TEST_F(InterfacesAndClimateFrame, RainAndWindPerSector) {
	ClimateReportTest::WacContent east;
	// One millimetre in each hour adds up to 8760 over a year of 8760 hours, which is the total
	// expected below.
	east.m_rain = [](unsigned int) { return 1.0; };
	east.m_windDirection = [](unsigned int) { return 90.0; };
	const Cells cells = climateCells(ClimateReportTest::writeWacFile(m_dir.path("east.wac"), east));
	ASSERT_EQ(cells.size(), 6u);
	EXPECT_EQ(cells[0], (std::vector<QString>{ "", "Total rain in mm/a", "Mean wind speed in m/s" }));
	EXPECT_EQ(cells[1], (std::vector<QString>{ "Total (horizontal rain)", "8760.0", "3.0" }));
	// A sector without any hour of wind has a rain sum of 0.0 but no mean speed, which is shown as
	// "-".
	EXPECT_EQ(cells[2], (std::vector<QString>{ "North wall", "0.0", "-" }));
	EXPECT_EQ(cells[3], (std::vector<QString>{ "East wall", "8760.0", "3.0" }));
	EXPECT_EQ(cells[4], (std::vector<QString>{ "South wall", "0.0", "-" }));
	EXPECT_EQ(cells[5], (std::vector<QString>{ "West wall", "0.0", "-" }));
	// three charts before the table
	ASSERT_GE(frame()->items().size(), 4u);
	const auto & items = frame()->items();
	// The last item is the table and the three before it are the charts: with 10 items, i runs
	// over 6, 7 and 8. The size check above keeps the unsigned subtraction from wrapping around.
	for (std::size_t i = items.size() - 4; i + 1 < items.size(); ++i)
		EXPECT_NE(dynamic_cast<GRAFO::ReportFrameItemTimeLineDataChart *>(items[i].get()), nullptr) << i;

	// sector boundaries and a mean direction across north
	struct Case { std::function<double(unsigned int)> direction; int row; };
	// The row is the table row expected to collect all the rain: 2 north, 3 east, 4 south, 5 west.
	// A direction of exactly 45 counts as east and 135 as south. The plain average of 350 and 10
	// is 180, which would point to row 4, yet row 2 is expected.
	const std::vector<Case> cases = {
		{ [](unsigned int) { return 45.0; }, 3 },
		{ [](unsigned int) { return 135.0; }, 4 },
		{ [](unsigned int) { return 325.0; }, 5 },
		{ [](unsigned int) { return 325.5; }, 2 },
		{ [](unsigned int h) { return h % 2 == 0 ? 350.0 : 10.0; }, 2 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.row);
		ClimateReportTest::WacContent content;
		content.m_rain = [](unsigned int) { return 1.0; };
		content.m_windDirection = c.direction;
		// Each case overwrites the same file, and climateCells() lays the frame out again, so the
		// table has to come from the new content.
		const Cells sector = climateCells(ClimateReportTest::writeWacFile(m_dir.path("sector.wac"), content));
		ASSERT_EQ(sector.size(), 6u);
		EXPECT_EQ(sector[static_cast<std::size_t>(c.row)][1], "8760.0");
	}
}


TEST_F(InterfacesAndClimateFrame, RainOfLongerDataIsPerYear) {
	ClimateReportTest::WacContent twoYears;
	// 17520 hourly values of 1 mm add up to 17520 mm. Divided by the two years this gives the
	// 8760.0 expected for the horizontal sum and also for the south wall.
	twoYears.m_rows = 2 * 8760;
	twoYears.m_rain = [](unsigned int) { return 1.0; };
	const Cells cells = climateCells(ClimateReportTest::writeWacFile(m_dir.path("long.wac"), twoYears));
	ASSERT_EQ(cells.size(), 6u);
	EXPECT_EQ(cells[1][1], "8760.0");
	EXPECT_EQ(cells[4][1], "8760.0");
}


TEST_F(InterfacesAndClimateFrame, RepeatedLayoutShowsItemsOnce) {
	m_settings.m_outdoorClimateCharts = true;
	// Both optional parts are on and have data, so the repeated layout passes through every part
	// of the chapter.
	m_settings.m_wtaClimateCharts = true;
	KORVINA::Project p = twoLayerWall();
	p.m_conditions.m_interfaces[0] = wtaIndoor("Inside", Interface::CTI_IndoorWTA2025);
	ClimateReportTest::WacContent content;
	p.m_init.m_climateDataFilePath = ZEK::Path(ClimateReportTest::writeWacFile(m_dir.path("c.wac"), content));
	const std::size_t once = layOut(p).size();
	// Updates the same frame without setting report data again, so the frame itself has to drop
	// the items of the first pass.
	frame()->update(&m_page, FRAME_WIDTH);
	EXPECT_EQ(frame()->documentElements().size(), once);
	// Guards against an equality that holds only because the optional parts were missing in both
	// passes.
	EXPECT_GT(once, 8u);
}
