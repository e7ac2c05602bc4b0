#ifndef test_KorReportFrameConditionFramesFixtureH
#define test_KorReportFrameConditionFramesFixtureH

// A report that makes one frame of a given class from its project, and readers for the items the
// frame lays out: the chapter frames of conditions and outputs are checked with it.

#include <memory>
#include <vector>

#include <QImage>
#include <QPixmap>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include <KORVINA/Project.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportDocumentElement.h>
#include <Panelo/Table.h>

#include "ConstructionReportFixture.h"
#include "ReportScreenshotFixture.h"
#include "KorReportSettings.h"

// readable failure messages
inline void PrintTo(const QString & text, std::ostream * os) {
	*os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList & list, std::ostream * os) {
	*os << '[' << list.join("; ").toStdString() << ']';
}

namespace ChapterFrameTest {

typedef std::vector<std::vector<QString> > Cells;

/*! The cell texts of a table, row first. */
inline Cells cells(const Panelo::Table & table) {
	Cells result;
	for (unsigned int r = 0; r < table.rowCount(); ++r) {
		result.emplace_back();
		for (unsigned int c = 0; c < table.columnCount(); ++c)
			result.back().push_back(table.constCell(c, r).text);
	}
	return result;
}

/*! Item class names of the elements, in order, shortened to the part after "ReportFrameItem". */
inline QStringList kinds(const std::vector<Panelo::ReportDocumentElement> & elements) {
	QStringList list;
	for (const Panelo::ReportDocumentElement & e : elements)
		list << QString(e.itemType).remove("ReportFrameItem");
	return list;
}

/*! The texts of the text elements without their markup. */
inline QStringList texts(const std::vector<Panelo::ReportDocumentElement> & elements) {
	QStringList list;
	for (const Panelo::ReportDocumentElement & e : elements)
		if (e.kind == Panelo::ReportDocumentElement::Text)
			list << QTextDocumentFragment::fromHtml(e.htmlText).toPlainText().trimmed();
	return list;
}

/*! How many elements of one kind there are. */
inline int countOf(const std::vector<Panelo::ReportDocumentElement> & elements, int kind) {
	int n = 0;
	for (const Panelo::ReportDocumentElement & e : elements)
		n += e.kind == kind ? 1 : 0;
	return n;
}

template <class Frame>
class ChapterFrameFixture : public ::testing::Test {
protected:
	ChapterFrameFixture() :
		m_previousLocale(QLocale()),
		m_report(&m_settings, [](KorReportBase * report, QTextDocument * document) {
			return new Frame(report, document);
		})
	{
		QLocale::setDefault(QLocale::c());
	}
	~ChapterFrameFixture() override { QLocale::setDefault(m_previousLocale); }

	/*! Hands the project to the report, which makes the frame anew. */
	void setProject(const KORVINA::Project & project) {
		m_project = project;
		m_data.reset(new Panelo::ReportData1<const KORVINA::Project>(&m_project));
		m_report.setReportData(m_data.get());
	}

	Frame * frame() { return static_cast<Frame *>(m_report.frame()); }

	/*! Lays the frame out on the page and returns its document elements. */
	std::vector<Panelo::ReportDocumentElement> layout() {
		frame()->update(&m_page, ConstructionReportTest::FRAME_WIDTH);
		return frame()->documentElements();
	}

	/*! Lays the frame out twice: the second layout must show the items of the first, once. */
	void expectSecondLayoutLikeFirst() {
		const auto first = layout();
		const auto second = layout();
		EXPECT_EQ(kinds(second), kinds(first));
		EXPECT_EQ(texts(second), texts(first));
	}

	QLocale							m_previousLocale;
	KorReportSettings				m_settings;
	ConstructionReportTest::TestReport	m_report;
	KORVINA::Project				m_project;
	std::unique_ptr<Panelo::ReportData1<const KORVINA::Project> >	m_data;
	QImage							m_page = ConstructionReportTest::page();
};

/*! A 1D project along x (vertical: along y) with one material over all elements. */
inline KORVINA::Project wall1D(const std::vector<double> & steps, bool horizontal = true) {
	KORVINA::Project p = horizontal ? ConstructionReportTest::gridProject(steps, { 1 })
									: ConstructionReportTest::gridProject({ 1 }, steps);
	ConstructionReportTest::addMaterial(p, "Brick", ConstructionReportTest::dataFile("Plaster_101.m6"));
	const unsigned int last = static_cast<unsigned int>(steps.size()) - 1;
	p.m_assignments.m_assignments.push_back(horizontal
		? ConstructionReportTest::assignment(KORVINA::Assignment::AT_Material, "Brick", 0, last)
		: ConstructionReportTest::assignment(KORVINA::Assignment::AT_Material, "Brick", 0, 0, 0, last));
	return p;
}

/*! A 2D project of 3 x 2 elements of 0.1 m with one material. */
inline KORVINA::Project wall2D() {
	KORVINA::Project p = ConstructionReportTest::gridProject({ 0.1, 0.1, 0.1 }, { 0.1, 0.1 });
	ConstructionReportTest::addMaterial(p, "Brick", ConstructionReportTest::dataFile("Plaster_101.m6"));
	p.m_assignments.m_assignments.push_back(
		ConstructionReportTest::assignment(KORVINA::Assignment::AT_Material, "Brick", 0, 2, 0, 1));
	return p;
}

/*! An assignment of one element range (x1..x2, y1..y2) at a location. */
inline KORVINA::Assignment assign(KORVINA::Assignment::type_t type, const std::string & name, unsigned int x1,
								  unsigned int x2, unsigned int y1 = 0, unsigned int y2 = 0,
								  KORVINA::Assignment::location_t location = KORVINA::Assignment::AL_Element)
{
	return ConstructionReportTest::assignment(type, name, x1, x2, y1, y2, location);
}

/*! Lays the report out for the project, paints its first page on an A4 image at 150 dpi and saves
	it into the screenshot directory; false when nothing could be painted. */
inline bool saveFirstPage(ConstructionReportTest::TestReport & report, const KORVINA::Project & project,
						  const QString & fileName)
{
	const Panelo::ReportData1<const KORVINA::Project> data(&project);
	report.setHeaderFooterData("Korvina", "Input data", "", QPixmap());
	report.setReportData(&data);
	report.applyFrameActivation();
	QImage image;
	return ConstructionReportTest::paintA4Page(report, 1, image) && ConstructionReportTest::saveScreenshot(image, fileName);
}

} // namespace ChapterFrameTest

#endif // test_KorReportFrameConditionFramesFixtureH
