/*
 * Checks what the report frame of a one-dimensional construction shows: the thermal, interface,
 * material and location tables, the notes and the layer drawing. Most tests change a copy of
 * twoLayerWall() and pass it to layOut, which gives the project to the report, lays out its frame
 * and returns the document elements; tableAfter then picks a table by its section title. Cells are
 * compared as formatted text, so the fixture sets the C locale and restores the previous one at
 * the end. The view helper tests also call layOut first, because the helper works on a report that
 * has its project.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>

#include <QLocale>
#include <QTextDocumentFragment>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <Panelo/ReportData.h>

#include "ConstructionReportFixture.h"
#include "KorInterfaceData.h"
#include "KorProjectHandler.h"
#include "KorReportFrameConstruction1D.h"
#include "KorReportFrameConstructionView1DHelper.h"
#include "KorSettings.h"

using namespace ConstructionReportTest;
using KORVINA::Assignment;
using KORVINA::Interface;

namespace {

// Row first: cells[3][1] is the second column of the fourth row. The table's constCell takes the
// column first.
typedef std::vector<std::vector<QString> > Cells;

/*! An annual hourly WAC file of a town. */
std::string wacFile(const std::string & city, const std::string & comment) {
	// The header lines come in a fixed order, with the city and the comment in lines three and
	// four; these two are what the location table is checked for. The counts 8760 and 9 must match
	// the rows and columns written below.
	std::ostringstream out;
	out << "WAC\t1.0\n10\n" << city << "\n" << comment << "\n10\tLongitude [Deg]\n50\tLatitude [Deg]\n"
		<< "100\tElevation [m]\n1\tTime zone [h]\n1\tTime step [h]\n8760\tNumber of values\n9\tNumber of columns\n"
		<< "TA\tHREL\tISGH\tISD\tWD\tWS\tILAH\tPSTA\tRN\n";
	// The temperature repeats 0 to 23 each day; the other columns are constant.
	for (int i = 0; i < 8760; ++i)
		out << (i % 24) << "\t0.8\t0\t0\t180\t2\t300\t1013\t0\n";
	return out.str();
}

/*! Restores the default locale at the end of a test. */
struct LocaleGuard {
	// A default-constructed QLocale is a copy of the current default, so the guard has to be
	// created before a test changes it.
	LocaleGuard() : m_previous(QLocale()) {}
	~LocaleGuard() { QLocale::setDefault(m_previous); }
	QLocale m_previous;
};


class KorReportFrameConstruction1DTest : public ::testing::Test {
protected:
	// The report gets a factory instead of a frame, so that it can make the frame itself for the
	// project it is given.
	KorReportFrameConstruction1DTest() :
		m_report(&m_settings, [](KorReportBase * report, QTextDocument * document) {
			return new KorReportFrameConstruction1D(report, document);
		})
	{
		// Runs after the members are initialised, so m_locale has already kept the earlier locale.
		QLocale::setDefault(QLocale::c());
	}

	/*! Lays the frame of the project out and returns its document elements. */
	std::vector<Panelo::ReportDocumentElement> layOut(const KORVINA::Project & project) {
		// The project is copied because m_data keeps a pointer to it and callers pass temporaries
		// such as twoLayerWall(). The data must be set before the frame is updated, as the frame
		// reads the project through the report.
		m_project = project;
		m_data.reset(new Panelo::ReportData1<const KORVINA::Project>(&m_project));
		m_report.setReportData(m_data.get());
		m_report.frame()->update(&m_page, FRAME_WIDTH);
		return m_report.frame()->documentElements();
	}

	// The rows are the resistance of the layers, the surface resistances of the left (or bottom)
	// and right (or top) side, and the U-value.
	Cells thermal(const KORVINA::Project & project) {
		return tableAfter(layOut(project), "Thermal properties of the construction");
	}

	// The first member is destroyed last, so the locale comes back only after the report is gone.
	const LocaleGuard			m_locale;
	KorReportSettings			m_settings;
	TestReport					m_report;
	KORVINA::Project			m_project;
	// Points to m_project, which is therefore declared before it and outlives it.
	std::unique_ptr<Panelo::ReportData1<const KORVINA::Project> >	m_data;
	QImage						m_page = page();
	KorvinaTest::ScratchDir		m_dir;
	// the readers may comment on the test files
	KorvinaTest::MessageRecorder	m_messages;
};

} // namespace


TEST_F(KorReportFrameConstruction1DTest, TwoLayerWallGivesResistancesAndUValue) {
	// The layers of 0.1 m with 0.5 W/mK and 0.2 m with 0.04 W/mK give 0.2 + 5.0 = 5.200. With both
	// surfaces the sum is 5.365, and 1 / 5.365 = 0.186.
	const Cells cells = thermal(twoLayerWall());
	ASSERT_EQ(4u, cells.size());
	EXPECT_EQ("Thermal resistance", cells[0][0]);
	EXPECT_EQ("5.200 m2K/W", cells[0][1]);
	EXPECT_EQ("Surface resistance left", cells[1][0]);
	EXPECT_EQ("0.125 m2K/W", cells[1][1]);
	EXPECT_EQ("Surface resistance right", cells[2][0]);
	EXPECT_EQ("0.040 m2K/W", cells[2][1]);
	EXPECT_EQ("U-value", cells[3][0]);
	EXPECT_EQ("0.186 W/m2K", cells[3][1]);

	// The same wall along y: only the names of the sides change, the values do not.
	const Cells vertical = thermal(twoLayerWall(false));
	EXPECT_EQ("Surface resistance bottom", vertical[1][0]);
	EXPECT_EQ("Surface resistance top", vertical[2][0]);
	EXPECT_EQ("0.186 W/m2K", vertical[3][1]);

	// Numbers follow the default locale at layout time, so the wall is laid out again to get
	// decimal commas. The fixture restores the locale.
	QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
	const Cells german = thermal(twoLayerWall());
	EXPECT_EQ("5,200 m2K/W", german[0][1]);
	EXPECT_EQ("0,186 W/m2K", german[3][1]);
}


TEST_F(KorReportFrameConstruction1DTest, UValueNeedsBothSurfaceResistancesBelowTen) {
	const double nan = std::numeric_limits<double>::quiet_NaN();
	struct Case { double m_r; double m_rs1; double m_rs2; const char * m_rs1Text; const char * m_uValue; };
	// A surface resistance counts from 0 up to, but not including, 10. So 0.13 gives 1 / (2 + 0.13
	// + 0.04) = 0.461 and 9.99 gives 1 / 12.03 = 0.083, while exactly 10 is undefined. Zero is a
	// valid resistance: 1 / 2.04 = 0.490.
	const Case cases[] = {
		{ 2.0, 0.13, 0.04, "0.130 m2K/W", "0.461 W/m2K" },
		{ 2.0, 9.99, 0.04, "9.990 m2K/W", "0.083 W/m2K" },
		{ 2.0, 10, 0.04, "Not defined", "Not defined" },
		{ 2.0, 0.13, 1e25, "0.130 m2K/W", "Not defined" },
		{ 2.0, nan, 0.04, "Not defined", "Not defined" },
		// a negative exchange coefficient gives a negative resistance: no surface has one
		{ 2.0, -0.125, 0.04, "Not defined", "Not defined" },
		{ 2.0, -5.0, 0.04, "Not defined", "Not defined" },
		{ 2.0, -std::numeric_limits<double>::infinity(), 0.04, "Not defined", "Not defined" },
		{ 2.0, 0.0, 0.04, "0.000 m2K/W", "0.490 W/m2K" },
		{ 2.0, 0.13, -0.04, "0.130 m2K/W", "Not defined" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_rs1);
		// Each surface is judged by itself, so 0.130 is still shown where the other side leaves
		// the U-value undefined.
		EXPECT_EQ(c.m_rs1Text, KorReportFrameConstruction1D::surfaceResistanceText(c.m_rs1));
		EXPECT_EQ(c.m_uValue, KorReportFrameConstruction1D::uValueText(c.m_r, c.m_rs1, c.m_rs2));
	}

	// an external interface on the outer side has no surface resistance: no U-value
	KORVINA::Project p = twoLayerWall();
	// Interface 1 is the outer one, on the right. The left resistance keeps its value; the U-value
	// goes with the right one.
	p.m_conditions.m_interfaces[1].m_type = Interface::IT_External;
	const Cells cells = thermal(p);
	EXPECT_EQ("0.125 m2K/W", cells[1][1]);
	EXPECT_EQ("Not defined", cells[2][1]);
	EXPECT_EQ("Not defined", cells[3][1]);
}


TEST_F(KorReportFrameConstruction1DTest, UnknownConductivityLeavesResistanceAndUValueUndefined) {
	// the insulated wall of U = 0.186 W/m2K, its insulation's material unusable in three ways
	struct Case { const char * name; std::function<void(KORVINA::Project &)> spoil; QString note; };
	// This file exists but cannot be parsed, unlike the missing one below; both must end in the
	// same note.
	const std::string unreadable = m_dir.write("Broken_102.m6", "not a material file\n");
	const Case cases[] = {
		{ "unreadable file", [&](KORVINA::Project & p) { p.m_materials.m_materials[1].m_filename = ZEK::Path(unreadable); },
		  QString("Layer 2 (Insulation): the material file '%1' could not be read, its thermal conductivity is unknown.")
			  .arg(QString::fromStdString(unreadable)) },
		{ "missing file", [&](KORVINA::Project & p) {
			  p.m_materials.m_materials[1].m_filename = ZEK::Path(m_dir.path("Missing_102.m6")); },
		  QString("Layer 2 (Insulation): the material file '%1' could not be read, its thermal conductivity is unknown.")
			  .arg(QString::fromStdString(m_dir.path("Missing_102.m6"))) },
		{ "no reference", [](KORVINA::Project & p) { p.m_materials.m_materials.erase(p.m_materials.m_materials.begin() + 1); },
		  "Layer 2 (Insulation): the project holds no material of this name, its thermal conductivity is unknown." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		KORVINA::Project p = twoLayerWall();
		// The cases change the material by its index, so this makes sure that index 1 is the
		// insulation before it is spoiled.
		ASSERT_EQ("Insulation", p.m_materials.m_materials[1].m_displayName);
		c.spoil(p);
		const std::vector<Panelo::ReportDocumentElement> elements = layOut(p);
		const Cells cells = tableAfter(elements, "Thermal properties of the construction");
		ASSERT_EQ(4u, cells.size());
		// One unknown layer makes the whole sum undefined. Showing the plaster's 0.2 alone would
		// look like a complete result. The surface resistances do not depend on the materials and
		// stay.
		EXPECT_EQ("Not defined", cells[0][1]);
		EXPECT_EQ("0.125 m2K/W", cells[1][1]);
		EXPECT_EQ("0.040 m2K/W", cells[2][1]);
		EXPECT_EQ("Not defined", cells[3][1]);
		// the note follows the table
		ASSERT_FALSE(elements.empty());
		// The note is the last element of the frame and names the layer by position and material.
		// It is compared without its markup.
		EXPECT_EQ(c.note, QTextDocumentFragment::fromHtml(elements.back().htmlText).toPlainText().trimmed());
	}
}


TEST_F(KorReportFrameConstruction1DTest, InterfacesTableDescribesBothSides) {
	// The type names come from the same functions that the expected cells stand for, so rewording
	// them does not break this test.
	const QString indoor = KorInterfaceData::indoorTypeName(Interface::CTI_IndoorDIN4108_2014);
	const QString outdoor = KorInterfaceData::outdoorTypeName(Interface::CTO_OutdoorDIN4108);
	ASSERT_FALSE(indoor.isEmpty());

	// The expected rows hold side, position, name and type. The change is applied to a new wall
	// for each case, so the cases do not affect each other.
	struct Case {
		const char *	m_name;
		bool			m_alongX;
		std::function<void (KORVINA::Project &)>	m_change;
		std::vector<QString>	m_left;
		std::vector<QString>	m_right;
	};
	const Case cases[] = {
		{ "engineering sides", true, [](KORVINA::Project &) {},
		  { "left", "inside", "Inside", indoor }, { "right", "outside", "Outside", outdoor } },
		{ "vertical", false, [](KORVINA::Project &) {},
		  { "bottom", "inside", "Inside", indoor }, { "top", "outside", "Outside", outdoor } },
		{ "external", true, [](KORVINA::Project & p) { p.m_conditions.m_interfaces[1].m_type = Interface::IT_External; },
		  { "left", "inside", "Inside", indoor }, { "right", "", "Outside", "external FMU" } },
		{ "detailed bordering water", true, [](KORVINA::Project & p) {
			  p.m_conditions.m_interfaces[1].m_type = Interface::IT_Detailed;
			  // Water has no position text, so that cell stays empty, whereas the ground in the
			  // next case has one. The type reads "detailed" in both.
			  p.m_conditions.m_interfaces[1].m_otherSideType = Interface::OST_SideWater; },
		  { "left", "inside", "Inside", indoor }, { "right", "", "Outside", "detailed" } },
		{ "detailed bordering the ground", true, [](KORVINA::Project & p) {
			  p.m_conditions.m_interfaces[1].m_type = Interface::IT_Detailed;
			  p.m_conditions.m_interfaces[1].m_otherSideType = Interface::OST_SideGround; },
		  { "left", "inside", "Inside", indoor }, { "right", "ground", "Outside", "detailed" } },
		{ "no interface assignments", true, [](KORVINA::Project & p) {
			  // Assignments 0 and 1 are the materials, 2 and 3 the interfaces. Cutting to two
			  // leaves the interfaces defined but used nowhere, and then only the side names are
			  // shown.
			  p.m_assignments.m_assignments.resize(2); },
		  { "left", "", "", "" }, { "right", "", "", "" } },
		{ "name with markup", true, [](KORVINA::Project & p) {
			  p.m_conditions.m_interfaces[0].m_name = "<i>In</i>";
			  // The assignment finds its interface by name, so both must change together or the
			  // row would be empty. The markup has to arrive escaped, as the cells are rich text.
			  p.m_assignments.m_assignments[2].m_reference = "<i>In</i>"; },
		  { "left", "inside", "&lt;i&gt;In&lt;/i&gt;", indoor }, { "right", "outside", "Outside", outdoor } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_name);
		KORVINA::Project p = twoLayerWall(c.m_alongX);
		c.m_change(p);
		const Cells cells = tableAfter(layOut(p), "Interfaces (boundary conditions)");
		ASSERT_EQ(3u, cells.size());
		EXPECT_EQ((std::vector<QString>{ "<b>Side</b>", "<b>Position</b>", "<b>Name</b>", "<b>Type</b>" }), cells[0]);
		EXPECT_EQ(c.m_left, cells[1]);
		EXPECT_EQ(c.m_right, cells[2]);
	}
}


TEST_F(KorReportFrameConstruction1DTest, MaterialsTableListsParametersOfTheFiles) {
	const Cells cells = tableAfter(layOut(twoLayerWall()), "Materials");
	// Two heading rows, symbols and units, come before the two materials.
	ASSERT_EQ(4u, cells.size());
	EXPECT_EQ((std::vector<QString>{ "", "<b>Name</b>", "<b>&lambda;</b>", "<b>&rho;</b>", "<b>&mu;</b>", "<b>Aw</b>",
									 "<b>w80</b>", "<b>wsat</b>" }), cells[0]);
	EXPECT_EQ("kg/m<sup>2</sup>s<sup>0.5</sup>", cells[1][5]);
	// byte order of the names; the insulation has neither Aw nor THETA_80
	EXPECT_EQ((std::vector<QString>{ "", "Insulation", "0.0400", "30.0", "1.5", "", "", "900.0" }), cells[2]);
	// The plaster is the first layer but the last row: rows follow the names, not the order in the
	// wall.
	EXPECT_EQ((std::vector<QString>{ "", "Plaster", "0.5000", "1200.0", "12.0", "0.02000", "12.3", "300.0" }), cells[3]);

	const auto & table = static_cast<KorReportFrameConstruction1D *>(m_report.frame())->materialsTable();
	// Column 0 has no text and shows the material's colour as its background. Row 2 is the
	// insulation, row 3 the plaster.
	EXPECT_EQ(QColor(240, 224, 0), table.constCell(0, 2).backgroundColor);
	EXPECT_EQ(QColor(160, 80, 40), table.constCell(0, 3).backgroundColor);
}


TEST_F(KorReportFrameConstruction1DTest, MaterialsWithoutFileOrReferenceKeepWhatIsKnown) {
	KORVINA::Project p = twoLayerWall();
	// The name and colour of the plaster come from the project's reference, so they survive the
	// missing file; only the parameters go blank.
	p.m_materials.m_materials[0].m_filename = ZEK::Path(m_dir.path("Missing_103.m6"));
	// a third layer whose material is not in the project
	setSteps(p.m_disc.XSteps, { 0.05, 0.05, 0.1, 0.05, 0.05, 0.1 });
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "Ghost", 5, 5));
	// Assignment 3 is the interface on the right. It moves to element 5, which is now the outer
	// edge; the first five steps still add up to the 0.3 m of the two original layers.
	p.m_assignments.m_assignments[3].m_range.set(5, 0, 0, 5, 0, 0);

	const Cells cells = tableAfter(layOut(p), "Materials");
	ASSERT_EQ(5u, cells.size());
	EXPECT_EQ((std::vector<QString>{ "", "Insulation", "0.0400", "30.0", "1.5", "", "", "900.0" }), cells[2]);
	EXPECT_EQ((std::vector<QString>{ "", "Plaster", "", "", "", "", "", "" }), cells[3]);
	// A layer without a material reference keeps its row, but all eight cells are empty, the name
	// included.
	EXPECT_EQ(std::vector<QString>(8, QString()), cells[4]);
	const auto & table = static_cast<KorReportFrameConstruction1D *>(m_report.frame())->materialsTable();
	EXPECT_EQ(QColor(160, 80, 40), table.constCell(0, 3).backgroundColor);
}


TEST_F(KorReportFrameConstruction1DTest, LocationTableShowsTheClimateFile) {
	KORVINA::Project p = twoLayerWall();
	// Without a climate file the table shrinks to one cell with this sentence.
	EXPECT_EQ(std::vector<std::vector<QString> >{ { "No location data are set." } },
			  tableAfter(layOut(p), "Location settings"));

	p.m_init.m_climateDataFilePath = ZEK::Path(m_dir.write("Town.wac", wacFile("Test Town", "<b>x</b>")));
	const Cells cells = tableAfter(layOut(p), "Location settings");
	ASSERT_EQ(3u, cells.size());
	EXPECT_EQ((std::vector<QString>{ "Country:", "" }), cells[0]);
	EXPECT_EQ((std::vector<QString>{ "Town:", "Test Town" }), cells[1]);
	// The comment was written as <b>x</b> and must show as text, not as bold type. The country
	// above is empty, as wacFile writes none.
	EXPECT_EQ((std::vector<QString>{ "Remarks:", "&lt;b&gt;x&lt;/b&gt;" }), cells[2]);
}


TEST_F(KorReportFrameConstruction1DTest, SecondLayoutShowsEveryItemOnce) {
	const std::vector<Panelo::ReportDocumentElement> first = layOut(twoLayerWall());
	const std::size_t itemCount = m_report.frame()->items().size();
	const QRectF firstRect = m_report.frame()->wholeFrameRect();
	// Updates the same frame again. Calling layOut instead would set the data anew and have the
	// report make a new frame, which could not show items piling up.
	m_report.frame()->update(&m_page, FRAME_WIDTH);
	const std::vector<Panelo::ReportDocumentElement> second = m_report.frame()->documentElements();

	// Items added again without clearing the old ones would raise this count and enlarge the
	// frame's rectangle.
	EXPECT_EQ(itemCount, m_report.frame()->items().size());
	EXPECT_EQ(firstRect, m_report.frame()->wholeFrameRect());
	ASSERT_EQ(first.size(), second.size());
	for (std::size_t i = 0; i < first.size(); ++i) {
		SCOPED_TRACE(i);
		EXPECT_EQ(first[i].kind, second[i].kind);
		EXPECT_EQ(first[i].plainText, second[i].plainText);
		EXPECT_EQ(first[i].table.rows, second[i].table.rows);
		// The drawing is compared by the size of its image data only, not by its pixels.
		EXPECT_EQ(first[i].pngData.size(), second[i].pngData.size());
	}
	// heading, drawing and the four sections with title and table
	EXPECT_EQ(10u, second.size());
}


TEST_F(KorReportFrameConstruction1DTest, ViewHelperSideTextsFollowTheInterfaces) {
	struct Case {
		const char *		m_name;
		bool				m_alongX;
		Interface::type_t	m_type;
		Interface::otherSideType_t	m_otherSide;
		const char *		m_text1;
	};
	// Engineering and external interfaces are named by their type alone, so the other side is left
	// at NUM_OST. A detailed one gives "inside" or "outside" only for indoor and outdoor and
	// "detailed" for the rest. Ground contact has no text of its own and falls back to the side,
	// left or bottom.
	const Case cases[] = {
		{ "engineering indoor", true, Interface::IT_EngineeringIndoor, Interface::NUM_OST, "inside" },
		{ "engineering outdoor", true, Interface::IT_EngineeringOutdoor, Interface::NUM_OST, "outside" },
		{ "detailed indoor", true, Interface::IT_Detailed, Interface::OST_SideIndoor, "inside" },
		{ "detailed outdoor", true, Interface::IT_Detailed, Interface::OST_SideOutdoor, "outside" },
		{ "detailed water", true, Interface::IT_Detailed, Interface::OST_SideWater, "detailed" },
		{ "detailed other", true, Interface::IT_Detailed, Interface::OST_SideOther, "detailed" },
		{ "external", true, Interface::IT_External, Interface::NUM_OST, "external" },
		{ "ground contact", true, Interface::IT_GroundContact, Interface::NUM_OST, "left" },
		{ "vertical ground contact", false, Interface::IT_GroundContact, Interface::NUM_OST, "bottom" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_name);
		KORVINA::Project p = twoLayerWall(c.m_alongX);
		p.m_conditions.m_interfaces[0].m_type = c.m_type;
		p.m_conditions.m_interfaces[0].m_otherSideType = c.m_otherSide;
		// the outer interface is assigned nowhere
		p.m_assignments.m_assignments.pop_back();
		// Gives the changed project to the report before the helper is created on it. The helper
		// then draws into a separate frame, so the item count below is its own.
		layOut(p);
		KorReportFrameConstructionView1DHelper helper(&m_report, m_report.m_textDocument);
		Panelo::ReportFrameBase frame(&m_report, m_report.m_textDocument);
		helper.addConstructionView(&frame, &m_page, FRAME_WIDTH, false);
		EXPECT_EQ(c.m_text1, helper.viewData().text1);
		// The side without an assigned interface is named by its direction.
		EXPECT_EQ(c.m_alongX ? "right" : "top", helper.viewData().text2);
		EXPECT_EQ(1u, frame.items().size());
	}
}


TEST_F(KorReportFrameConstruction1DTest, ViewHelperLayersTakeTheFirstReferenceOfTheirName) {
	KORVINA::Project p = twoLayerWall();
	// a second reference named like the insulation and a layer without reference
	addMaterial(p, "Insulation", dataFile("Plaster_101.m6"), ZEK::Color(1, 2, 3));
	// The assignment still says "Plaster", so after the renaming no reference fits that layer.
	p.m_materials.m_materials[0].m_displayName = "Plaster renamed";
	layOut(p);
	KorReportFrameConstructionView1DHelper helper(&m_report, m_report.m_textDocument);
	Panelo::ReportFrameBase frame(&m_report, m_report.m_textDocument);
	helper.addConstructionView(&frame, &m_page, FRAME_WIDTH, false);
	const QVector<Panelo::ConstructionLayer> & layers = helper.viewData().layers;
	ASSERT_EQ(2, layers.size());
	EXPECT_EQ("Plaster", layers[0].m_name);
	EXPECT_EQ(0, layers[0].m_materialIndex);
	// The layer keeps the name from its assignment, and white stands in for the colour that the
	// reference would have given.
	EXPECT_EQ(QColor(Qt::white), layers[0].m_color);
	EXPECT_NEAR(0.1, layers[0].m_width, 1e-12);
	EXPECT_EQ("Insulation", layers[1].m_name);
	EXPECT_EQ(1, layers[1].m_materialIndex);
	// The first reference of the name gives the colour; the one added above would give (1, 2, 3).
	EXPECT_EQ(QColor(240, 224, 0), layers[1].m_color);
	EXPECT_NEAR(0.2, layers[1].m_width, 1e-12);
}


TEST_F(KorReportFrameConstruction1DTest, ProjectWithItsOwnMaterialFolderReadsItsMaterials) {
	// the example keeps its materials beside it ("Material Database" = ${Project Directory}/materials);
	// the settings' database holds none of them
	KorSettings settings("KorvinaTest", "EditorReportFramesOwnMaterials");
	settings.setDefaults();
	// Nothing is written to this directory, so the materials can only come from the project's own
	// folder.
	settings.m_directories[KorSettings::MaterialDatabase] = QString::fromStdString(m_dir.path("db"));
	// The copy must be recursive, because the materials lie in a folder below the example. The
	// test works on the copy and leaves the source tree alone.
	std::filesystem::copy(KORVINA_SOURCE_DIR "/examples/WallHM", m_dir.path("WallHM"),
		std::filesystem::copy_options::recursive);
	KorProjectHandler handler;
	handler.loadProject(nullptr, QString::fromStdString(m_dir.path("WallHM/WallHM.k6p")), true);
	// Ends the test when loading failed, before the project is used.
	ASSERT_TRUE(handler.isValid());
	const Cells cells = thermal(handler.project());
	ASSERT_FALSE(cells.empty());
	EXPECT_EQ("Thermal resistance", cells[0][0]);
	// The exact value belongs to the example and is not fixed here. 0.000 would mean that no layer
	// contributed, and "Not defined" fails the search for the unit below.
	EXPECT_NE("0.000 m2K/W", cells[0][1]);
	EXPECT_NE(std::string::npos, cells[0][1].toStdString().find(" m2K/W"));
}
