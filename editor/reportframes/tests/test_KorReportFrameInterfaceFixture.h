/*
 * Lets a test describe an interface and read back what the helper appended. describe() builds a
 * new report, frame and helper around the shared project and settings, while describeAgain() keeps
 * report and helper and changes only the frame. The readers then look at the items of the current
 * frame by index, so one of the two calls has to come first. Tests fill m_project before
 * describing, because the report reads it through m_data.
 */
#ifndef test_KorReportFrameInterfaceFixtureH
#define test_KorReportFrameInterfaceFixtureH

// A test report with one frame into which an interface helper writes its description, and
// readers for the items it appended.

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QLocale>
#include <QStringList>

#include <gtest/gtest.h>

#include <GRAFO/ReportFrameItemTimeLineDataChart.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Project.h>
#include <KorvinaTest/ScratchDir.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportFrameBase.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <ZEK/Parameter.h>

#include "KorReportBase.h"
#include "KorReportFrameInterfaceHelper.h"
#include "KorReportSettings.h"

namespace InterfaceReportTest {

typedef KORVINA::Interface I;

/*! An interface of the type with the given climate selector set (indoor, outdoor or ground). */
inline KORVINA::Interface makeInterface(I::type_t type, int selector, const std::string & name = "Surface") {
	KORVINA::Interface iface;
	iface.m_name = name;
	iface.m_type = type;
	// Each of these types reads its own selector, and the other side is set to match. For other
	// types the selector is ignored and the side keeps its default, so callers set it themselves
	// if it matters. The cast does not check the range.
	switch (type) {
		case I::IT_EngineeringIndoor:
			iface.m_climateTypeIndoor = static_cast<I::climateTypeIndoor_t>(selector);
			iface.m_otherSideType = I::OST_SideIndoor;
			break;
		case I::IT_EngineeringOutdoor:
			iface.m_climateTypeOutdoor = static_cast<I::climateTypeOutdoor_t>(selector);
			iface.m_otherSideType = I::OST_SideOutdoor;
			break;
		case I::IT_GroundContact:
			iface.m_climateTypeGround = static_cast<I::climateTypeGround_t>(selector);
			iface.m_otherSideType = I::OST_SideGround;
			break;
		default:
			break;
	}
	return iface;
}

// Replaces the complete parameter, including keyword and unit, and not just its value.
inline void setPara(KORVINA::Interface & iface, I::para_t p, const char * keyword, double value, const char * unit) {
	iface.m_para[p] = ZEK::Parameter(keyword, value, unit);
}

class InterfaceDescription : public ::testing::Test {
protected:
	void SetUp() override {
		// Expected texts such as "12.5" need a decimal point whatever the system's locale is.
		QLocale::setDefault(QLocale::c());
	}

	/*! A new report, frame and helper; the interface's description in the frame. */
	void describe(const KORVINA::Interface & iface, bool splitAfter = true) {
		// The old objects go in reverse order of their creation: the frame with its items, then
		// the helper, and the report only when it is replaced, since both were created with its
		// text document.
		m_frame.reset();
		m_helper.reset();
		m_report.reset(new KorReportBase(&m_settings, 10));
		m_report->setReportData(&m_data);
		m_report->m_textProperties.update(m_report->m_textDocument, &m_device);
		m_frame.reset(new Panelo::ReportFrameBase(m_report.get(), m_report->m_textDocument));
		m_helper.reset(new KorReportFrameInterfaceHelper(m_report.get(), m_report->m_textDocument));
		m_helper->addInterface(iface, m_frame.get(), &m_device, WIDTH, splitAfter);
	}

	/*! The same helper describes one more interface into a fresh frame. */
	void describeAgain(const KORVINA::Interface & iface, bool splitAfter = true) {
		// The new frame is created before reset() deletes the old one, and the helper still holds
		// the previous description at that moment. Requires an earlier describe(), which creates
		// the report and the helper.
		m_frame.reset(new Panelo::ReportFrameBase(m_report.get(), m_report->m_textDocument));
		m_helper->addInterface(iface, m_frame.get(), &m_device, WIDTH, splitAfter);
	}

	std::size_t itemCount() const { return m_frame->items().size(); }

	// Returns null for an index past the end and for items that are not tables, so loops can ask
	// for any item. The table belongs to the item and is gone after the next description.
	Panelo::Table * table(std::size_t item) const {
		if (item >= m_frame->items().size())
			return nullptr;
		const auto * t = dynamic_cast<const Panelo::ReportFrameItemTable *>(m_frame->items()[item].get());
		return t != nullptr ? t->table() : nullptr;
	}

	GRAFO::ReportFrameItemTimeLineDataChart * chart(std::size_t item) const {
		if (item >= m_frame->items().size())
			return nullptr;
		return dynamic_cast<GRAFO::ReportFrameItemTimeLineDataChart *>(m_frame->items()[item].get());
	}

	/*! Cell texts of a table item, row by row. */
	std::vector<QStringList> cells(std::size_t item) const {
		std::vector<QStringList> rows;
		const Panelo::Table * t = table(item);
		if (t == nullptr)
			return rows;
		for (unsigned int r = 0; r < t->rowCount(); ++r) {
			QStringList row;
			// Columns are the inner loop, but constCell wants the column as its first argument.
			for (unsigned int c = 0; c < t->columnCount(); ++c)
				row << t->constCell(c, r).text;
			rows.push_back(row);
		}
		return rows;
	}

	/*! Column 1 of rows 1 ... n-1. */
	QStringList values(std::size_t item) const {
		QStringList result;
		const std::vector<QStringList> rows = cells(item);
		// Row 0 is the heading and is skipped. A row with one column gives an empty string, so
		// entry i always belongs to row i + 1.
		for (std::size_t r = 1; r < rows.size(); ++r)
			result << (rows[r].size() > 1 ? rows[r][1] : QString());
		return result;
	}

	// Unlike table(), this has no range check; the item must be below itemCount().
	bool splitAfter(std::size_t item) const { return m_frame->items()[item]->splitAfter(); }

	static constexpr double WIDTH = 900;

	KorvinaTest::ScratchDir							m_scratch;
	KORVINA::Project								m_project;
	KorReportSettings								m_settings;
	// Built from the address of m_project, so it is declared after it, and changes a test makes to
	// the project are visible to the next description.
	Panelo::ReportData1<const KORVINA::Project>		m_data{&m_project};
	QImage											m_device{1000, 1400, QImage::Format_RGB32};
	std::unique_ptr<KorReportBase>					m_report;
	/*! Declared before the frame: the frame's items go first. */
	std::unique_ptr<KorReportFrameInterfaceHelper>	m_helper;
	std::unique_ptr<Panelo::ReportFrameBase>		m_frame;
};

} // namespace InterfaceReportTest

#endif // test_KorReportFrameInterfaceFixtureH
