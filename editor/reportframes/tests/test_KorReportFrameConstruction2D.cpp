/*
 * Checks how the 2D construction frame turns a project into a report chapter: a heading, one
 * sketch with its caption, and tables of interfaces, materials and location data. The fixture
 * wires a small project into a report whose factory creates the frame. A test sets the project,
 * changes stored settings or colours if it needs to, runs the layout and then inspects the
 * document elements or the frame's own table and helper. Changes have to precede the layout call,
 * as that is where they take effect.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QLocale>

#include <KorvinaTest/MessageRecorder.h>
#include <Panelo/ReportData.h>

#include "ConstructionReportFixture.h"
#include "KorReportFrameConstruction2D.h"

using namespace ConstructionReportTest;
using KORVINA::Assignment;
using KORVINA::Interface;

namespace {

typedef std::vector<std::vector<QString> > Cells;

// For a detailed interface the Position column of the report follows m_otherSideType, which
// makeInterface is not told about, so it is set here.
Interface detailed(const std::string & name, Interface::otherSideType_t otherSide) {
	Interface iface = makeInterface(name, Interface::IT_Detailed);
	iface.m_otherSideType = otherSide;
	return iface;
}

/*! Plaster and insulation side by side on a 2 x 3 grid, an indoor interface on the left. */
KORVINA::Project plane() {
	KORVINA::Project p = gridProject({ 0.1, 0.2 }, { 0.5, 0.5, 0.5 });
	addMaterial(p, "Plaster", dataFile("Plaster_101.m6"), ZEK::Color(160, 80, 40));
	addMaterial(p, "Insulation", dataFile("Insulation_102.m6"), ZEK::Color(240, 224, 0));
	std::vector<Assignment> & a = p.m_assignments.m_assignments;
	// The four numbers are a column range and a row range, both ends included: 0, 0, 0, 2 is
	// column 0 over all three rows.
	a.push_back(assignment(Assignment::AT_Material, "Plaster", 0, 0, 0, 2));
	a.push_back(assignment(Assignment::AT_Material, "Insulation", 1, 1, 0, 2));
	// Keep this the last assignment: EveryInterfaceOfTheProjectIsListed removes it with pop_back()
	// to get a project without interfaces.
	a.push_back(assignment(Assignment::AT_Interface, "Inside", 0, 0, 0, 2, Assignment::AL_Left));
	p.m_conditions.m_interfaces.push_back(makeInterface("Inside", Interface::IT_EngineeringIndoor, 8));
	return p;
}


class KorReportFrameConstruction2DTest : public ::testing::Test {
protected:
	KorReportFrameConstruction2DTest() :
		m_report(&m_settings, [](KorReportBase * report, QTextDocument * document) {
			return new KorReportFrameConstruction2D(report, document);
		})
	{
		// Expected cells such as "0.0400" need a decimal point, so number formatting must not
		// depend on the locale of the machine.
		QLocale::setDefault(QLocale::c());
	}

	// The project is copied because the report data get a pointer to m_project, not to the
	// caller's object, which may be a temporary. A test may call this again to switch projects.
	void setProject(const KORVINA::Project & project) {
		m_project = project;
		m_data.reset(new Panelo::ReportData1<const KORVINA::Project>(&m_project));
		m_report.setReportData(m_data.get());
	}

	// The cast rests on the factory given to m_report, which creates this frame type and no other.
	// Tests ask for the frame anew instead of keeping a pointer across setProject.
	KorReportFrameConstruction2D * frame() const {
		return static_cast<KorReportFrameConstruction2D *>(m_report.frame());
	}

	// The update has to run first, so that the returned elements reflect the current project,
	// settings and colours.
	std::vector<Panelo::ReportDocumentElement> layOut() {
		frame()->update(&m_page, FRAME_WIDTH);
		return frame()->documentElements();
	}

	// Declared before m_report, which takes its address, so that it is also destroyed after the
	// report.
	KorReportSettings			m_settings;
	TestReport					m_report;
	KORVINA::Project			m_project;
	std::unique_ptr<Panelo::ReportData1<const KORVINA::Project> >	m_data;
	QImage						m_page = page();
	// the readers may comment on the test files
	KorvinaTest::MessageRecorder	m_messages;
};

} // namespace


TEST_F(KorReportFrameConstruction2DTest, OneSketchWithTheOptionsStoredForItAndItsCaption) {
	setProject(plane());
	EXPECT_EQ(1, frame()->numberOfSketches());
	EXPECT_EQ(std::vector<int>{ 1 }, frame()->sketchNumbers());

	struct Case { const char * m_unit; const char * m_caption; };
	const Case cases[] = {
		{ "cm", "Construction sketch. Distances in cm." },
		{ "  ", "Construction sketch. Distances in m." },
		{ "", "Construction sketch. Distances in m." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_unit);
		PLANO::ConstructionViewSettings stored;
		stored.m_chainProperties.m_unit = c.m_unit;
		// Each round overwrites the same entry for sketch 1, so a case passes only if the layout
		// reads the stored settings again.
		m_settings.m_sketchSettings2D[KorReportSettings::SketchKey(TestReport::FRAME_ID, 1)] = stored;
		const std::vector<Panelo::ReportDocumentElement> elements = layOut();
		int sketches = 0;
		for (const Panelo::ReportDocumentElement & e : elements)
			sketches += e.kind == Panelo::ReportDocumentElement::ConstructionSketchImage ? 1 : 0;
		EXPECT_EQ(1, sketches);
		// A blank unit stays as stored in the sketch data; only the caption replaces it, so "  "
		// is kept here while the caption says m.
		EXPECT_EQ(c.m_unit, frame()->sketchHelper().sketchData().m_settings.m_chainProperties.m_unit);
		EXPECT_EQ(c.m_caption, frame()->sketchHelper().caption().text());
		// The caption is element 2, after heading and sketch; the assertion guards that index.
		ASSERT_GT(elements.size(), 2u);
		EXPECT_EQ(c.m_caption, elements[2].plainText.trimmed());
	}
}


TEST_F(KorReportFrameConstruction2DTest, EveryInterfaceOfTheProjectIsListed) {
	KORVINA::Project p = plane();
	std::vector<Interface> & interfaces = p.m_conditions.m_interfaces;
	interfaces.push_back(makeInterface("Outside", Interface::IT_EngineeringOutdoor, 25));
	interfaces.push_back(makeInterface("Soil", Interface::IT_GroundContact));
	interfaces.push_back(detailed("Cellar", Interface::OST_SideIndoor));
	interfaces.push_back(detailed("Facade", Interface::OST_SideOutdoor));
	interfaces.push_back(detailed("Footing", Interface::OST_SideGround));
	interfaces.push_back(detailed("Pool", Interface::OST_SideWater));
	interfaces.push_back(makeInterface("<b>Co</b>", Interface::IT_External));
	setProject(p);

	// Rows follow the order of m_interfaces, and an interface needs no assignment to be listed:
	// only "Inside" has one. Detailed interfaces take their position from the other side, so
	// "Cellar" is inside and "Footing" ground, while water and external interfaces leave the cell
	// empty.
	const Cells cells = tableAfter(layOut(), "Interfaces (boundary conditions)");
	const Cells expected = {
		{ "", "<b>Position</b>", "<b>Name</b>", "<b>Type</b>" },
		{ "", "inside", "Inside", "engineering indoor" },
		{ "", "outside", "Outside", "engineering outdoor" },
		{ "", "ground", "Soil", "engineering ground" },
		{ "", "inside", "Cellar", "detailed" },
		{ "", "outside", "Facade", "detailed" },
		{ "", "ground", "Footing", "detailed" },
		{ "", "", "Pool", "detailed" },
		{ "", "", "&lt;b&gt;Co&lt;/b&gt;", "external FMU" },
	};
	EXPECT_EQ(expected, cells);

	// without interfaces only the heading row is left
	KORVINA::Project bare = plane();
	// Definition and assignment are removed together, so that no assignment names an interface
	// that is gone.
	bare.m_conditions.m_interfaces.clear();
	bare.m_assignments.m_assignments.pop_back();
	setProject(bare);
	EXPECT_EQ(Cells{ expected[0] }, tableAfter(layOut(), "Interfaces (boundary conditions)"));
}


TEST_F(KorReportFrameConstruction2DTest, InterfaceColourComesFromTheColourMap) {
	KORVINA::Project p = plane();
	p.m_conditions.m_interfaces.push_back(makeInterface("Outside", Interface::IT_EngineeringOutdoor, 25));
	setProject(p);
	QMap<QString, QColor> & colors = m_report.projectHelper().m_interfaceColors;
	colors["Inside"] = QColor(10, 20, 30);
	colors.remove("Outside");
	layOut();

	const Panelo::Table & table = frame()->interfacesTable();
	// The arguments are column, then row. Column 0 carries the colour and row 0 the headings, so
	// "Inside" is row 1 and "Outside" row 2.
	EXPECT_EQ(QColor(10, 20, 30), table.constCell(0, 1).backgroundColor);
	EXPECT_FALSE(table.constCell(0, 2).backgroundColor.isValid());
}


TEST_F(KorReportFrameConstruction2DTest, MaterialsAndLocationAsInTheLayeredFrame) {
	setProject(plane());
	const std::vector<Panelo::ReportDocumentElement> elements = layOut();
	const Cells materials = tableAfter(elements, "Materials");
	ASSERT_EQ(4u, materials.size());
	// Two rows precede the materials, and Insulation comes before Plaster although plane() adds
	// Plaster first. The extra parentheses keep the macro from splitting its arguments at the
	// commas inside the braces.
	EXPECT_EQ((std::vector<QString>{ "", "Insulation", "0.0400", "30.0", "1.5", "", "", "900.0" }), materials[2]);
	EXPECT_EQ((std::vector<QString>{ "", "Plaster", "0.5000", "1200.0", "12.0", "0.02000", "12.3", "300.0" }), materials[3]);
	EXPECT_EQ(Cells{ { "No location data are set." } }, tableAfter(elements, "Location settings"));
	// there is no thermal section
	EXPECT_TRUE(tableAfter(elements, "Thermal properties").empty());
}


TEST_F(KorReportFrameConstruction2DTest, SecondLayoutShowsEveryItemOnce) {
	setProject(plane());
	const std::vector<Panelo::ReportDocumentElement> first = layOut();
	const std::size_t itemCount = frame()->items().size();
	const std::vector<Panelo::ReportDocumentElement> second = layOut();
	// Items left over from the first layout would raise this count.
	EXPECT_EQ(itemCount, frame()->items().size());
	ASSERT_EQ(first.size(), second.size());
	for (std::size_t i = 0; i < first.size(); ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(first[i].kind, second[i].kind);
		EXPECT_EQ(first[i].plainText, second[i].plainText);
		EXPECT_EQ(first[i].table.rows, second[i].table.rows);
	}
	// heading, sketch, caption and three sections with title and table
	EXPECT_EQ(9u, second.size());
}
