#ifndef test_KorReportFrameClimateConditionFixtureH
#define test_KorReportFrameClimateConditionFixtureH

// A test report with one empty frame to which the condition descriptions add their items, and
// readers for the tables and charts they add.

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <GRAFO/LineSeriesContentModel.h>
#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <KORVINA/Project.h>
#include <KorvinaTest/ScratchDir.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/Table.h>

#include "ConstructionReportFixture.h"
#include "KorReportSettings.h"

namespace ConditionReportTest {

typedef std::vector<std::vector<QString> > Cells;

/*! Restores the default locale at the end of a test. */
struct LocaleGuard {
	LocaleGuard() : m_previous(QLocale()) { QLocale::setDefault(QLocale::c()); }
	~LocaleGuard() { QLocale::setDefault(m_previous); }
	QLocale m_previous;
};

class ConditionReportFixture : public ::testing::Test {
protected:
	ConditionReportFixture() :
		m_report(&m_settings, [](KorReportBase * report, QTextDocument * document) {
			return new Panelo::ReportFrameBase(report, document);
		})
	{
		setProject(KORVINA::Project());
	}

	/*! Gives the report the project; the frame is made anew and empty. */
	void setProject(const KORVINA::Project & project) {
		m_project = project;
		m_data.reset(new Panelo::ReportData1<const KORVINA::Project>(&m_project));
		m_report.setReportData(m_data.get());
	}

	Panelo::ReportFrameBase * frame() { return m_report.frame(); }
	QPaintDevice * device() { return &m_page; }
	std::size_t itemCount() { return frame()->items().size(); }

	/*! The cell texts of the table of an item, row first; empty when the item is no table. */
	Cells tableCells(std::size_t item) {
		Cells cells;
		if (item >= itemCount())
			return cells;
		const auto * tableItem = dynamic_cast<const Panelo::ReportFrameItemTable *>(frame()->items()[item].get());
		if (tableItem == nullptr)
			return cells;
		const Panelo::Table * table = tableItem->table();
		for (unsigned int r = 0; r < table->rowCount(); ++r) {
			cells.emplace_back();
			for (unsigned int c = 0; c < table->columnCount(); ++c)
				cells.back().push_back(table->constCell(c, r).text);
		}
		return cells;
	}

	/*! The chart of an item, or null. */
	const GRAFO::ReportFrameItemTimeLineDataChart * chart(std::size_t item) {
		if (item >= itemCount())
			return nullptr;
		return dynamic_cast<const GRAFO::ReportFrameItemTimeLineDataChart *>(frame()->items()[item].get());
	}

	/*! The document elements after laying the frame out. */
	std::vector<Panelo::ReportDocumentElement> elements() {
		frame()->update(&m_page, ConstructionReportTest::FRAME_WIDTH);
		return frame()->documentElements();
	}

	const LocaleGuard							m_locale;
	KorReportSettings							m_settings;
	ConstructionReportTest::TestReport			m_report;
	KORVINA::Project							m_project;
	std::unique_ptr<Panelo::ReportData1<const KORVINA::Project> >	m_data;
	QImage										m_page = ConstructionReportTest::page();
	KorvinaTest::ScratchDir						m_dir;
};

} // namespace ConditionReportTest

#endif // test_KorReportFrameClimateConditionFixtureH
