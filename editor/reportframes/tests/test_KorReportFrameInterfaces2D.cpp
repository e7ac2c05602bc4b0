// The interfaces chapter of the 2D input report: the table of assigned interfaces and one
// highlighted sketch and description per interface.

#include <gtest/gtest.h>

#include <memory>

#include <QLocale>
#include <QTextDocumentFragment>

#include <KorvinaTest/MessageRecorder.h>
#include <Panelo/ReportData.h>

#include "ConstructionReportFixture.h"
#include "KorReportFrameInterfaces2D.h"

using namespace ConstructionReportTest;
using KORVINA::Assignment;
using KORVINA::Interface;

namespace {

// Lays out the 2D interfaces chapter for small grid projects and compares its texts, table cells
// and sketch data with expected values. Each test builds a project and passes it to setProject(),
// which copies it into the fixture and hands it to the report. Sketch numbers can be read right
// after that, while the table, the document elements and the sketch data are read after layOut().
// Assignments decide which interfaces appear, and the interface definitions only add type and
// description.
typedef std::vector<std::vector<QString> > Cells;

QColor gray(const QColor & c) {
	// The weights 11, 16 and 5 add up to 32, so the result stays within 0 to 255. For (160, 80,
	// 40) the sum is 1760 + 1280 + 200 = 3240, and the integer division gives 101. The sketch
	// colours are compared for equality, so rounding matters here.
	const int g = (11 * c.red() + 16 * c.green() + 5 * c.blue()) / 32;
	return QColor(g, g, g);
}

/*! Plaster on a 2 x 3 grid; interfaces assigned as the test asks. */
KORVINA::Project plane() {
	// Two columns and three rows, so valid x indices are 0 and 1 and valid y indices are 0 to 2.
	// The material assignment covers them all.
	KORVINA::Project p = gridProject({ 0.1, 0.2 }, { 0.5, 0.5, 0.5 });
	addMaterial(p, "Plaster", dataFile("Plaster_101.m6"), ZEK::Color(160, 80, 40));
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Plaster", 0, 1, 0, 2));
	return p;
}

void assignInterface(KORVINA::Project & p, const std::string & name, Assignment::location_t location,
					 unsigned int x, unsigned int y1, unsigned int y2)
{
	// The same x goes in as first and last column, so an interface lies on one column and spans
	// the rows y1 to y2, both included.
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, name, x, x, y1, y2, location));
}

class Interfaces2DFrame : public ::testing::Test {
protected:
	Interfaces2DFrame() :
		m_report(&m_settings, [](KorReportBase * report, QTextDocument * document) {
			return new KorReportFrameInterfaces2D(report, document);
		})
	{
		// The default locale is global to the process. Setting it here keeps number texts
		// independent of the machine's language.
		QLocale::setDefault(QLocale::c());
	}

	void setProject(const KORVINA::Project & project) {
		m_project = project;
		// The report data keeps the address it is given, so it points at the fixture's copy and
		// not at the project of the test body. The copy must be made before this line.
		m_data.reset(new Panelo::ReportData1<const KORVINA::Project>(&m_project));
		m_report.setReportData(m_data.get());
		m_report.m_textProperties.update(m_report.m_textDocument, &m_page);
	}

	KorReportFrameInterfaces2D * frame() const {
		// Gives null when the report holds a frame of another type.
		return dynamic_cast<KorReportFrameInterfaces2D *>(m_report.frame());
	}

	std::vector<Panelo::ReportDocumentElement> layOut() {
		frame()->update(&m_page, FRAME_WIDTH);
		return frame()->documentElements();
	}

	static QStringList texts(const std::vector<Panelo::ReportDocumentElement> & elements) {
		QStringList result;
		for (const Panelo::ReportDocumentElement & e : elements) {
			// Tables and sketch images are skipped. Converting the HTML to plain text lets tests
			// compare names as a reader sees them, with "&lt;" turned back into "<".
			if (e.kind == Panelo::ReportDocumentElement::Text)
				result << QTextDocumentFragment::fromHtml(e.plainText).toPlainText();
		}
		return result;
	}

	static int sketchCount(const std::vector<Panelo::ReportDocumentElement> & elements) {
		int n = 0;
		for (const Panelo::ReportDocumentElement & e : elements)
			n += e.kind == Panelo::ReportDocumentElement::ConstructionSketchImage ? 1 : 0;
		return n;
	}

	Cells tableCells() const {
		Cells cells;
		// Holds the rows of the latest layout. constCell() takes the column first, whereas the
		// returned cells are indexed by row first.
		const Panelo::Table & table = frame()->interfaceTable();
		for (unsigned int row = 0; row < table.rowCount(); ++row) {
			cells.emplace_back();
			for (unsigned int col = 0; col < table.columnCount(); ++col)
				cells.back().push_back(table.constCell(col, row).text);
		}
		return cells;
	}

	// Declared before m_report, which receives its address, so the settings are built first and
	// outlive the report.
	KorReportSettings			m_settings;
	TestReport					m_report;
	KORVINA::Project			m_project;
	std::unique_ptr<Panelo::ReportData1<const KORVINA::Project> >	m_data;
	QImage						m_page = page();
	KorvinaTest::MessageRecorder	m_messages;
};

} // namespace


TEST_F(Interfaces2DFrame, NoAssignedInterfaces) {
	KORVINA::Project p = plane();
	// an assignment without name counts as none
	assignInterface(p, "", Assignment::AL_Left, 0, 0, 2);
	// Defined but not assigned to any element, so it must not bring a row or a sketch into the
	// chapter.
	p.m_conditions.m_interfaces.push_back(makeInterface("Unused", Interface::IT_EngineeringIndoor, 8));
	setProject(p);
	EXPECT_EQ(frame()->numberOfSketches(), 0);
	const std::vector<Panelo::ReportDocumentElement> elements = layOut();
	EXPECT_EQ(texts(elements), (QStringList{ "Interfaces", "No interfaces assigned." }));
	EXPECT_EQ(sketchCount(elements), 0);
}


TEST_F(Interfaces2DFrame, TableRowsAndSectionsPerAssignedName) {
	KORVINA::Project p = plane();
	// "Inside" twice, a ground interface, an external one, and a name that no interface has
	assignInterface(p, "Inside", Assignment::AL_Left, 0, 0, 1);
	assignInterface(p, "Inside", Assignment::AL_Left, 0, 2, 2);
	assignInterface(p, "Soil", Assignment::AL_Right, 1, 0, 0);
	assignInterface(p, "FMU", Assignment::AL_Right, 1, 1, 1);
	assignInterface(p, "Gh<o>st", Assignment::AL_Right, 1, 2, 2);
	p.m_conditions.m_interfaces.push_back(makeInterface("Inside", Interface::IT_EngineeringIndoor, 8));
	p.m_conditions.m_interfaces.push_back(makeInterface("Soil", Interface::IT_GroundContact));
	p.m_conditions.m_interfaces.push_back(makeInterface("FMU", Interface::IT_External));
	setProject(p);
	// Five assignments carry four different names, and the two for "Inside" share one number. The
	// numbers are already known before the first layout.
	EXPECT_EQ(frame()->sketchNumbers(), (std::vector<int>{ 1, 2, 3, 4 }));

	const std::vector<Panelo::ReportDocumentElement> elements = layOut();
	const Cells cells = tableCells();
	// One header row and four names. The indexed checks below need this size, so the test stops
	// here if it differs.
	ASSERT_EQ(cells.size(), 5u);
	EXPECT_EQ(cells[0], (std::vector<QString>{ "<b>Nr.</b>", "", "<b>Name</b>", "<b>Type</b>" }));
	// Rows are sorted by name and not by order of assignment: "FMU" was assigned fourth and comes
	// first.
	EXPECT_EQ(cells[1], (std::vector<QString>{ "1", "", "FMU", "External FMU" }));
	// Cell texts are HTML, so the name appears escaped. Its type stays empty because no definition
	// supplies one.
	EXPECT_EQ(cells[2], (std::vector<QString>{ "2", "", "Gh&lt;o&gt;st", "" }));
	EXPECT_EQ(cells[3], (std::vector<QString>{ "3", "", "Inside", "Engineering indoor" }));
	EXPECT_EQ(cells[4], (std::vector<QString>{ "4", "", "Soil", "Engineering ground" }));
	const QColor insideColor = m_report.projectHelper().m_interfaceColors.value("Inside");
	EXPECT_TRUE(insideColor.isValid());
	// Column 1, row 3 is the cell without text in the row of "Inside"; it shows the interface's
	// colour as its background.
	EXPECT_EQ(frame()->interfaceTable().constCell(1, 3).backgroundColor, insideColor);

	const QStringList t = texts(elements);
	// texts() leaves out table cells, so the four matches are section headings and not the header
	// cell "Nr.".
	EXPECT_EQ(t.filter("Nr. ").size(), 4);
	EXPECT_TRUE(t.contains("Nr. 2 - Gh<o>st"));
	EXPECT_EQ(sketchCount(elements), 4);
	// the name without interface gets its sketch and no description: the next heading follows
	const int ghost = t.indexOf("Nr. 2 - Gh<o>st");
	// value() returns an empty string for an index past the end, so a missing heading fails the
	// comparison without an out-of-range access.
	EXPECT_EQ(t.value(ghost + 1), "Nr. 3 - Inside");

	// a second layout shows every item once
	EXPECT_EQ(layOut().size(), elements.size());
}


TEST_F(Interfaces2DFrame, SketchesHighlightTheirInterface) {
	KORVINA::Project p = plane();
	assignInterface(p, "Inside", Assignment::AL_Left, 0, 0, 2);
	assignInterface(p, "Outside", Assignment::AL_Right, 1, 0, 2);
	p.m_conditions.m_interfaces.push_back(makeInterface("Inside", Interface::IT_EngineeringIndoor, 8));
	p.m_conditions.m_interfaces.push_back(makeInterface("Outside", Interface::IT_EngineeringOutdoor, 25));

	// the user's settings for the second sketch
	PLANO::ConstructionViewSettings stored;
	// These values differ from the ones expected of sketch 1 below, for example materials 0
	// instead of 1, which shows which settings each sketch took.
	stored.m_reportScaleFactor = 1.7;
	stored.m_viewProperties.m_objectVisibilities.m_materials = 0;
	stored.m_viewProperties.m_objectVisibilities.m_contactConditions = 0;
	// The key is the frame's id and the sketch number counted from 1. Number 2 belongs to
	// "Outside", the second name in sorted order, and is found at index 1 of sketchData().
	m_settings.setSketch2D(KorReportFrameInterfaces2D::FRAME_ID, 2, stored);

	setProject(p);
	layOut();
	const QMap<QString, QColor> & colors = m_report.projectHelper().m_interfaceColors;
	const std::vector<PLANO::Sketch2DData> & sketches = frame()->sketchData();
	ASSERT_EQ(sketches.size(), 2u);

	// sketch 1: defaults, "Inside" in its colour
	const PLANO::ObjectVisibilities & v1 = sketches[0].m_settings.m_viewProperties.m_objectVisibilities;
	EXPECT_EQ(v1.m_materials, 1);
	EXPECT_EQ(v1.m_interfaces, 0);
	EXPECT_EQ(v1.m_contactConditions, 2);
	EXPECT_EQ(v1.m_initialConditions, 2);
	EXPECT_EQ(v1.m_fieldConditions, 2);
	EXPECT_EQ(v1.m_outputs, 2);
	// The colours sit in the setup and the visibilities in the settings, which is why stored
	// settings cannot undo the greying.
	EXPECT_EQ(sketches[0].m_setup.m_interfaceColors.at("Inside"), colors.value("Inside"));
	EXPECT_EQ(sketches[0].m_setup.m_interfaceColors.at("Outside"), gray(colors.value("Outside")));

	// sketch 2: as stored, but the other interface still greyed
	const PLANO::ObjectVisibilities & v2 = sketches[1].m_settings.m_viewProperties.m_objectVisibilities;
	// Exact comparison of the double works because the stored number is passed on without
	// arithmetic.
	EXPECT_EQ(sketches[1].m_settings.m_reportScaleFactor, 1.7);
	EXPECT_EQ(v2.m_materials, 0);
	EXPECT_EQ(v2.m_contactConditions, 0);
	EXPECT_EQ(sketches[1].m_setup.m_interfaceColors.at("Outside"), colors.value("Outside"));
	EXPECT_EQ(sketches[1].m_setup.m_interfaceColors.at("Inside"), gray(colors.value("Inside")));
}
