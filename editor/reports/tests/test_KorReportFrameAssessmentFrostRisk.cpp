// The frost-risk checks of 1D and 2D constructions on frost results written by the tests.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <QFile>
#include <QImage>
#include <QLocale>

#include <Panelo/ReportData.h>
#include <Panelo/ReportDocumentElement.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/Table.h>

#include "KorReportFrameAssessmentFrostRisk.h"
#include "KorReportFrameAssessmentFrostRisk2D.h"
#include "KorReportFrameConstructionView1DHelper.h"
#include "KorReportOutput1D.h"
#include "KorReportOutput2D.h"
#include "AssessmentFrameFixture.h"
#include "OutputReportFixture.h"

using namespace OutputReportTest;
using Frost1D = KorReportFrameAssessmentFrostRisk;
using Frost2D = KorReportFrameAssessmentFrostRisk2D;

namespace {

const double NaN = std::numeric_limits<double>::quiet_NaN();

class FrostFrame : public AssessmentFrameFixture {
protected:
	/*! 3 x 3 cells of 10 mm, material A everywhere but B in the cells listed (x, y). */
	void make2DProject(const std::vector<std::pair<unsigned int, unsigned int> > & cellsOfB = {}) {
		using namespace ConstructionReportTest;
		using A = KORVINA::Assignment;
		const QString file = QString::fromStdString(m_project.m_projectFile);
		m_project = gridProject({ 0.01, 0.01, 0.01 }, { 0.01, 0.01, 0.01 });
		addMaterial(m_project, "A", dataFile("Plaster_101.m6"));
		addMaterial(m_project, "B", dataFile("Insulation_102.m6"));
		m_project.m_assignments.m_assignments.push_back(assignment(A::AT_Material, "A", 0, 2, 0, 2));
		for (const auto & c : cellsOfB)
			m_project.m_assignments.m_assignments.push_back(assignment(A::AT_Material, "B", c.first, c.first, c.second, c.second));
		m_project.m_init.m_balanceEquationModule = "BEHeatMoisture";
		m_project.m_assessment.m_selectedTypes.insert(KORVINA::Assessment::AT_IceCriteriaDIN4108);
		// a run of a year: the frost rows of the tests lie at its end
		m_project.m_init.m_interval.setStartAndDuration(0, 1, ZEK::Unit("a"));
		m_project.m_projectFile = file.toStdString();
	}

	/*! Cells of the result table, (column, row). */
	static QString cell(const Panelo::ReportFrameBase & frame, unsigned int col, unsigned int row) {
		for (const auto & item : frame.items())
			if (auto * t = dynamic_cast<const Panelo::ReportFrameItemTable *>(item.get()))
				return t->table()->constCell(col, row).text;
		return QString("(no table)");
	}
	static std::vector<QString> row(const Panelo::ReportFrameBase & frame, unsigned int r, unsigned int columns) {
		std::vector<QString> cells;
		for (unsigned int c = 0; c < columns; ++c)
			cells.push_back(cell(frame, c, r));
		return cells;
	}
	static QString lastText(const Panelo::ReportFrameBase & frame) {
		std::vector<Panelo::ReportDocumentElement> elements;
		frame.items().back()->appendDocumentElements(elements);
		return elements.empty() ? QString() : elements.front().plainText;
	}

	KorReportOutput1D							m_report1D{&m_settings, 10};
	KorReportOutput2D							m_report2D{&m_settings, 10};
};

} // namespace


TEST(KorReportFrameAssessmentFrostRiskAreas, runsOfPositiveValues) {
	using Areas = std::vector<Frost1D::Area>;
	struct Case { std::vector<double> values; Areas areas; };
	const Case cases[] = {
		{ { 0, 3, 5, 0, 2 }, { {1, 2}, {4, 4} } },
		{ { 4, NaN, 6 }, { {0, 2} } },
		{ { 4, 0, 6 }, { {0, 0}, {2, 2} } },
		{ { 0, NaN, -1 }, {} },
		{ {}, {} },
	};
	for (const Case & c : cases)
		EXPECT_EQ(Frost1D::frostAreas(c.values), c.areas) << c.values.size();
}


TEST_F(FrostFrame, areasOfTheWall) {
	// F1: element widths 10 mm, A in 0-2, B in 3-4; an earlier year without frost does not count
	writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 }, { { 0, 0, 0, 0, 0 }, { 0, 3, 5, 0, 2 } });
	std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
	EXPECT_EQ(cell(*frame, 0, 0), "Two areas with frost risk found.");
	EXPECT_EQ(cell(*frame, 0, 1), "Construction is sensitive for frost damages.");
	EXPECT_EQ(row(*frame, 2, 4), (std::vector<QString>{ "No.", "Left pos [mm]", "thickness [mm]", "Materials" }));
	EXPECT_EQ(row(*frame, 3, 4), (std::vector<QString>{ "1", "10.0", "20.0", "A" }));
	EXPECT_EQ(row(*frame, 4, 4), (std::vector<QString>{ "2", "40.0", "10.0", "B" }));
	// one sketch per area, marked from the near face over the area's elements
	ASSERT_EQ(frame->viewHelpers().size(), 2u);
	const Panelo::ConstructionMarkedArea & first = frame->viewHelpers()[0]->viewData().markedArea;
	const Panelo::ConstructionMarkedArea & second = frame->viewHelpers()[1]->viewData().markedArea;
	EXPECT_NEAR(first.m_from, 0.010, 1e-12);
	EXPECT_NEAR(first.m_to, 0.030, 1e-12);
	EXPECT_NEAR(second.m_from, 0.040, 1e-12);
	EXPECT_NEAR(second.m_to, 0.050, 1e-12);
	EXPECT_EQ(first.m_pen.color(), QColor("aqua"));
	EXPECT_EQ(first.m_brush.style(), Qt::NoBrush);
	EXPECT_TRUE(lastText(*frame).startsWith("In the construction drawings above"));

	// laid out twice: the items once, and the helpers of the first layout are gone
	const std::size_t items = frame->items().size();
	frame->update(&m_device, 900);
	EXPECT_EQ(frame->items().size(), items);
	EXPECT_EQ(frame->viewHelpers().size(), 2u);

	// F2: the second element has no column: the hours there are unknown, no verdict (see columnsNotWhole)
	writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 }, { { 4, 6, 0, 0 } }, {}, true, { 0, 2, 3, 4 });
	frame = layOut<Frost1D>(m_report1D);
	EXPECT_EQ(cell(*frame, 0, 0), "Error in freezing assessment.");
	EXPECT_TRUE(frame->viewHelpers().empty());
}


TEST_F(FrostFrame, columnsNotWhole) {
	// every element of the results' geometry needs its one column, else the hours there are unknown
	struct Case { const char * name; std::vector<double> row; std::vector<std::uint32_t> columns; QString reason; };
	const std::vector<double> w = { 0.01, 0.01, 0.01, 0.01, 0.01 };
	const Case cases[] = {
		{ "element 3 without column", { 0, 0, 0, 0 }, { 0, 1, 2, 4 },
		  "No frost data: 1 element(s) of the results' geometry have no column in the frost result (element 3)." },
		{ "element 3 twice, 7 h then 0 h", { 0, 0, 0, 7, 0, 0 }, { 0, 1, 2, 3, 3, 4 },
		  "No frost data: element 3 has more than one column in the frost result." },
		{ "a column for element 7 of 5", { 0, 0, 0, 0, 9 }, { 0, 1, 2, 3, 7 },
		  "No frost data: column 5 of the frost result is for element 7, which the results' geometry does not hold "
		  "(5 elements)." },
	};
	for (const Case & c : cases) {
		QDir(m_dir.path() + "/wall").removeRecursively();
		writeFrostResult(m_dir.path(), w, { 1 }, { c.row }, {}, true, c.columns);
		const std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
		EXPECT_EQ(cell(*frame, 0, 0), "Error in freezing assessment.") << c.name;
		EXPECT_EQ(cell(*frame, 0, 1), c.reason) << c.name;
	}

	// a file whose header lists no element and whose rows hold the time only
	QDir(m_dir.path() + "/wall").removeRecursively();
	writeFrostResult(m_dir.path(), w, { 1 }, { { 0, 0, 0, 0, 0 } });
	writeResultFile(resultsDir(m_dir.path()) + "/Internal_IceCheckIntegral.k6o", "IceCriteriaDIN4108_3", "h", { YEAR },
					{ {} }, TABLO::Tablo::T_FIELD, {}, "wall_1.g6a");
	std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
	EXPECT_EQ(cell(*frame, 0, 1), "No frost data: the frost result holds no column.");

	// 2D: the centre cell (element 4) holds material but no column
	make2DProject();
	QDir(m_dir.path() + "/wall").removeRecursively();
	writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01 }, { 0.01, 0.01, 0.01 }, { std::vector<double>(8, 0.0) }, {}, true,
					 { 0, 1, 2, 3, 5, 6, 7, 8 });
	std::unique_ptr<Frost2D> frame2D = layOut<Frost2D>(m_report2D);
	EXPECT_EQ(cell(*frame2D, 0, 0), "Error in freezing assessment.");
	EXPECT_EQ(cell(*frame2D, 0, 1),
			  "No frost data: 1 element(s) of the results' geometry have no column in the frost result (element 4).");
}


TEST_F(FrostFrame, theWholeRunIsJudged) {
	// the solver sums the frost hours from the start and never resets them: 50 h in the first
	// year stay in the rows of the later years, and the span said is the whole run
	m_project = wallProject(m_dir.path(), 3);
	writeRestartFile(m_dir.path(), { 3*YEAR });
	writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 },
					 { { 0, 50, 0, 0, 0 }, { 0, 50, 0, 0, 0 }, { 0, 50, 0, 0, 0 } });
	const std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
	EXPECT_EQ(cell(*frame, 0, 0), "One area with frost risk found.");
	QStringList texts;
	for (const auto & item : frame->items()) {
		std::vector<Panelo::ReportDocumentElement> elements;
		item->appendDocumentElements(elements);
		for (const Panelo::ReportDocumentElement & e : elements)
			texts << e.plainText;
	}
	EXPECT_TRUE(texts.contains("The frost check judges the run from 0 a 0 d to 3 a 0 d of the run (the frost result sums "
							   "the frost hours from its start).")) << texts.join("\n").toStdString();
}


TEST_F(FrostFrame, tablesWithoutAreas) {
	struct Case { const char * name; std::function<void(const QString &)> write; QString first; QString second; };
	const std::vector<double> w = { 0.01, 0.01, 0.01, 0.01, 0.01 };
	const Case cases[] = {
		{ "F3", [&](const QString & d) { writeFrostResult(d, w, { 1 }, { { 0, 0, 0, 0, 0 }, { 0, 0, 0, 0, 0 } }); },
		  "No area with frost risk found.", "Construction fulfils the frost criterion." },
		{ "no file", [](const QString &) {},
		  "Error in freezing assessment.", "Freezing output data doesn't exist: the result file '" },
		{ "no geometry", [&](const QString & d) { writeFrostResult(d, w, { 1 }, { { 1, 1, 1, 1, 1 } }, {}, false); },
		  "Error in freezing assessment.", "The geometry file '" },
		{ "no time point", [&](const QString & d) { writeFrostResult(d, w, { 1 }, {}); },
		  "Error in freezing assessment.", "Freezing output data not valid (no time points in '" },
		{ "values in kg", [&](const QString & d) {
			  writeFrostResult(d, w, { 1 }, { { 0, 0, 0, 0, 0 } });
			  writeResultFile(resultsDir(d) + "/Internal_IceCheckIntegral.k6o", "IceCriteriaDIN4108_3", "kg", { YEAR },
							  { { 0, 0, 0, 0, 0 } }, TABLO::Tablo::T_FIELD, {}, "wall_1.g6a"); },
		  "Error in freezing assessment.", "Freezing output data not valid: the values of the result file '" },
		{ "grid across", [&](const QString & d) { writeFrostResult(d, { 0.05 }, w, { { 1, 1, 1, 1, 1 } }); },
		  "Error in freezing assessment.", "The results were computed for another construction than the project's present one "
		  "(the grid widths differ)" },
	};
	for (const Case & c : cases) {
		QDir(m_dir.path() + "/wall").removeRecursively();
		c.write(m_dir.path());
		const std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
		EXPECT_EQ(cell(*frame, 0, 0), c.first) << c.name;
		// the messages about a file name it after this start
		EXPECT_TRUE(cell(*frame, 0, 1).startsWith(c.second)) << c.name << ": " << cell(*frame, 0, 1).toStdString();
		EXPECT_TRUE(frame->viewHelpers().empty()) << c.name;
	}

	// switched off: the not-activated table even with an old result file
	writeFrostResult(m_dir.path(), w, { 1 }, { { 1, 1, 1, 1, 1 } });
	m_project.m_assessment.m_selectedTypes.erase(KORVINA::Assessment::AT_IceCriteriaDIN4108);
	const std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
	EXPECT_EQ(cell(*frame, 0, 0), "Assessment for freezing is not activated.");
	EXPECT_EQ(cell(*frame, 0, 1), "Please activate it (menu: Reports - Assessment settings) and start simulation (again).");
	EXPECT_EQ(frame->items().size(), 2u);
}


TEST_F(FrostFrame, wrongDimensionAndPureThermal) {
	m_project.m_init.m_balanceEquationModule = "BEHeat";
	std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
	ASSERT_EQ(frame->items().size(), 1u);
	EXPECT_EQ(lastText(*frame), "This is a pure thermal simulation. No moisture related assessments are possible.");

	m_project.m_init.m_balanceEquationModule = "BEHeatMoisture";
	std::unique_ptr<Frost2D> frame2D = layOut<Frost2D>(m_report2D);
	EXPECT_EQ(lastText(*frame2D), "Construction is not two-dimensional. This is the wrong position for a freeze risk check.");

	make2DProject();
	frame = layOut<Frost1D>(m_report1D);
	EXPECT_EQ(frame->items().size(), 2u);
	EXPECT_EQ(lastText(*frame), "Construction is not one-dimensional. A freeze risk assessment is currently not possible.");
}


TEST_F(FrostFrame, areasOfTheGrid) {
	// F5: cells (0,0), (1,0), (0,1) form an L; element e = ix*3 + iy; material positions 0 (A) and 1 (B)
	make2DProject({ {0, 0}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2} });
	std::vector<double> values(9, 0);
	values[0] = 2; values[3] = 1; values[1] = 4;
	writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01 }, { 0.01, 0.01, 0.01 }, { values }, { 1, 0, 1, 1, 1, 1, 1, 1, 1 });
	std::unique_ptr<Frost2D> frame = layOut<Frost2D>(m_report2D);
	EXPECT_EQ(cell(*frame, 0, 0), "One area with frost risk found.");
	EXPECT_EQ(row(*frame, 2, 7), (std::vector<QString>{ "No.", "x [mm]", "y [mm]", "w [mm]", "h [mm]", "A [m²]", "Materials" }));
	// the area of three cells, not of the bounding rectangle
	EXPECT_EQ(row(*frame, 3, 7), (std::vector<QString>{ "1", "0.0", "0.0", "20.0", "20.0", "0.0003", "A,<br>B" }));
	ASSERT_EQ(frame->sketchData().m_markedAreas.size(), 1u);
	const PLANO::MarkedArea & marked = frame->sketchData().m_markedAreas[0];
	EXPECT_EQ(marked.m_name, "Frost area 1");
	EXPECT_EQ(marked.m_style.m_color, QColor(142, 229, 238));
	EXPECT_EQ(marked.m_style.m_alpha, 255);
	EXPECT_EQ(marked.m_style.m_brush, 1);
	EXPECT_EQ(std::vector<int>({ marked.m_xStart, marked.m_yStart, marked.m_xEnd, marked.m_yEnd }), std::vector<int>({ 0, 0, 1, 1 }));
	const PLANO::ObjectVisibilities & v = frame->sketchData().m_settings.m_viewProperties.m_objectVisibilities;
	EXPECT_EQ(v.m_materials, 1);
	EXPECT_EQ(v.m_outputs, 2);
	EXPECT_EQ(frame->sketchNumbers(), std::vector<int>{ 1 });

	// F6: cells touching only at a corner are two areas, numbered in scan order (x outer, y inner)
	make2DProject();
	values.assign(9, 0);
	values[0] = 1; values[4] = 1;
	writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01 }, { 0.01, 0.01, 0.01 }, { values });
	frame = layOut<Frost2D>(m_report2D);
	EXPECT_EQ(cell(*frame, 0, 0), "2 areas with frost risk found.");
	EXPECT_EQ(row(*frame, 4, 3), (std::vector<QString>{ "2", "10.0", "10.0" }));
	EXPECT_EQ(frame->sketchData().m_markedAreas.size(), 2u);
}


TEST(KorReportFrameAssessmentFrostRisk2DMaterials, nameOfAMaterialPosition) {
	// the solver writes the position of the material in the table, whatever the material ids are
	TABLO::GeoFile geo;
	TABLO::GeoFile::MaterialData a, b;
	a.m_ID = 1; a.m_name = "A  ";
	b.m_ID = 0; b.m_name = "B";
	geo.m_materialsVector = { a, b };
	EXPECT_EQ(Frost2D::materialName(geo, 0), "A");
	EXPECT_EQ(Frost2D::materialName(geo, 1), "B");
	EXPECT_EQ(Frost2D::materialName(geo, 2), "");
	EXPECT_EQ(Frost2D::materialName(geo, -1), "");
}


namespace {

/*! Writes a frost result of the given rows (times in s from 1 January of the start year) with a
	geometry of xWidths x yWidths whose elements lie in the cells listed, one column each; elements
	from x index bFrom on are of material B, the others of A. */
void writePlacedFrostResult(const QString & dir, const std::vector<double> & xWidths, const std::vector<double> & yWidths,
							const std::vector<std::pair<unsigned int, unsigned int> > & cells, unsigned int bFrom,
							const std::vector<double> & times, const std::vector<std::vector<double> > & rows)
{
	const std::string results = resultsDir(dir);
	TABLO::GeoFile geo;
	TABLO::GeoFile::MaterialData a, b;
	a.m_ID = 101; a.m_name = "A";
	b.m_ID = 102; b.m_name = "B";
	geo.m_materialsVector = { a, b };
	geo.m_grid.m_xWidths = xWidths;
	geo.m_grid.m_yWidths = yWidths;
	geo.m_grid.m_zWidths = { 1 };
	geo.m_grid.updateGridType();
	std::vector<std::uint32_t> columns;
	for (const auto & c : cells) {
		TABLO::GeoFile::ElementGeometry e;
		e.m_number = static_cast<std::uint32_t>(geo.m_elementsVector.size());
		e.m_i = c.first;
		e.m_j = c.second;
		e.m_matIdx = c.first >= bFrom ? 1 : 0;
		columns.push_back(e.m_number);
		geo.m_elementsVector.push_back(e);
	}
	geo.m_filename = ZEK::Path(results + "/wall_1.g6a");
	geo.write();
	writeResultFile(results + "/Internal_IceCheckIntegral.k6o", "IceCriteriaDIN4108_3", "h", times, rows,
					TABLO::Tablo::T_FIELD, columns, "wall_1.g6a");
}

} // namespace


TEST_F(FrostFrame, sumsThatAreNoCounts) {
	// the frost hours are summed from the run's start: rows after the run's end, negative counts
	// and falling sums are no data, whatever the last row would give
	struct Case { const char * name; double years; std::vector<std::vector<double> > rows; QString reason; };
	const Case cases[] = {
		{ "a row at 2 a of a 1 a run, 40 h then 0 h", 1, { { 0, 40, 0, 0, 0 }, { 0, 0, 0, 0, 0 } },
		  "No frost data: the frost result holds a row at 2 a 0 d of the run, after the run's end at 1 a 0 d (the rows "
		  "belong to another run). Please start simulation (again)." },
		{ "40 h, then 0 h a year later", 2, { { 0, 40, 0, 0, 0 }, { 0, 0, 0, 0, 0 } },
		  "No frost data: the frost sum of element 1 falls from 40 h at 1 a 0 d to 0 h at 2 a 0 d of the run; a sum "
		  "from the run's start can only grow." },
		// a stored -0 is no negative count, and it reads 0
		{ "40 h, then -0 h a year later", 2, { { 0, 40, 0, 0, 0 }, { 0, -0.0, 0, 0, 0 } },
		  "No frost data: the frost sum of element 1 falls from 40 h at 1 a 0 d to 0 h at 2 a 0 d of the run; a sum "
		  "from the run's start can only grow." },
		{ "-5 h in element 2", 1, { { 0, 0, -5, 0, 0 } },
		  "No frost data: element 2 holds a negative number of frost hours (-5 h at 1 a 0 d of the run), which is no "
		  "count." },
		{ "-5 h in an earlier row only", 2, { { 0, 0, -5, 0, 0 }, { 0, 0, 0, 0, 0 } },
		  "No frost data: element 2 holds a negative number of frost hours (-5 h at 1 a 0 d of the run), which is no "
		  "count." },
	};
	for (const Case & c : cases) {
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project = wallProject(m_dir.path(), c.years);
		writeRestartFile(m_dir.path(), { c.years*YEAR });
		writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 }, c.rows);
		const std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
		EXPECT_EQ(cell(*frame, 0, 0), "Error in freezing assessment.") << c.name;
		EXPECT_EQ(cell(*frame, 0, 1), c.reason) << c.name;
	}

	// a sum that stays or grows is judged
	QDir(m_dir.path() + "/wall").removeRecursively();
	m_project = wallProject(m_dir.path(), 2);
	writeRestartFile(m_dir.path(), { 2*YEAR });
	writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 }, { { 0, 40, 0, 0, 0 }, { 0, 40, 3, 0, 0 } });
	const std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
	EXPECT_EQ(cell(*frame, 0, 0), "One area with frost risk found.");
}


TEST_F(FrostFrame, elementsInTheSamePlace) {
	// a second element in a cell would hide the hours of the first: 50 h and 0 h in one place
	m_project = wallProject(m_dir.path(), 1);
	writeRestartFile(m_dir.path(), { YEAR });
	writePlacedFrostResult(m_dir.path(), { 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 },
						   { {0, 0}, {1, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0} }, 3, { 0, YEAR },
						   { std::vector<double>(6, 0.0), { 0, 50, 0, 0, 0, 0 } });
	const std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
	EXPECT_EQ(cell(*frame, 0, 0), "Error in freezing assessment.");
	EXPECT_EQ(cell(*frame, 0, 1).toStdString(), "No frost data: elements 1 and 2 of the results' geometry lie at the same position 1; "
								  "the frost hours there are not one value.");

	make2DProject({ {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2} });
	QDir(m_dir.path() + "/wall").removeRecursively();
	writeRestartFile(m_dir.path(), { YEAR });
	writePlacedFrostResult(m_dir.path(), { 0.01, 0.01, 0.01 }, { 0.01, 0.01, 0.01 },
						   { {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2} }, 0, { 0, YEAR },
						   { std::vector<double>(10, 0.0), { 0, 0, 0, 0, 50, 0, 0, 0, 0, 0 } });
	const std::unique_ptr<Frost2D> frame2D = layOut<Frost2D>(m_report2D);
	EXPECT_EQ(cell(*frame2D, 0, 0), "Error in freezing assessment.");
	EXPECT_EQ(cell(*frame2D, 0, 1).toStdString(), "No frost data: elements 4 and 5 of the results' geometry lie in the same cell "
									"(1, 1); the frost hours there are not one value.");
}


TEST_F(FrostFrame, calendarYearEnds) {
	// the frost sum is written at calendar year ends: a run needs a whole year between its start
	// and a later year end, and the frame names how far the run would have to go
	const double day = 24*3600.0;
	struct Case { const char * name; double startDays; double days; std::vector<double> times; QString first;
				  QString second; };
	const Case cases[] = {
		{ "1 July, 1 a", 181, 365, { YEAR },
		  "No frost verdict: the judged results cover 0 a 184 d, not a whole year.",
		  "No area reaches the frost criterion within these hours, but the missing ones may. The frost result is "
		  "written at calendar year ends; a verdict needs a whole year between the run's start and a later year end: "
		  "the run would have to reach 1 a 184 d." },
		{ "1 July, 2 a", 181, 730, { YEAR, 2*YEAR },
		  "No area with frost risk found.", "Construction fulfils the frost criterion." },
		{ "1 January, 1 a", 0, 365, { 0, YEAR },
		  "No area with frost risk found.", "Construction fulfils the frost criterion." },
		{ "1 October, 400 d", 273, 400, { YEAR },
		  "No frost verdict: the judged results cover 0 a 92 d, not a whole year.",
		  "No area reaches the frost criterion within these hours, but the missing ones may. The frost result is "
		  "written at calendar year ends; a verdict needs a whole year between the run's start and a later year end: "
		  "the run would have to reach 1 a 92 d." },
		{ "1 January, 60 d", 0, 60, { 0 }, "Error in freezing assessment.",
		  "No frost data: the run ends before the first year end. The frost result is written at calendar year ends; "
		  "a verdict needs a whole year between the run's start and a later year end: the run would have to reach "
		  "1 a 0 d." },
		// a second short of the year end has not passed it
		{ "1 January, 1 a less 1 s", 0, 365 - 1/day, { 0 }, "Error in freezing assessment.",
		  "No frost data: the run ends before the first year end. The frost result is written at calendar year ends; "
		  "a verdict needs a whole year between the run's start and a later year end: the run would have to reach "
		  "1 a 0 d." },
		{ "1 July, 100 d", 181, 100, { 181*day }, "Error in freezing assessment.",
		  "No frost data: the run ends before the first year end. The frost result is written at calendar year ends; "
		  "a verdict needs a whole year between the run's start and a later year end: the run would have to reach "
		  "1 a 184 d." },
	};
	for (const Case & c : cases) {
		QDir(m_dir.path() + "/wall").removeRecursively();
		m_project = wallProject(m_dir.path(), 1);
		m_project.m_init.m_interval.setStartAndDuration(c.startDays, c.days, ZEK::Unit("d"));
		writeRestartFile(m_dir.path(), { c.days*day });
		writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 }, { { 0, 0, 0, 0, 0 } });
		writeResultFile(resultsDir(m_dir.path()) + "/Internal_IceCheckIntegral.k6o", "IceCriteriaDIN4108_3", "h", c.times,
						std::vector<std::vector<double> >(c.times.size(), { 0, 0, 0, 0, 0 }), TABLO::Tablo::T_FIELD,
						{ 0, 1, 2, 3, 4 }, "wall_1.g6a");
		const std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
		EXPECT_EQ(cell(*frame, 0, 0), c.first) << c.name;
		EXPECT_EQ(cell(*frame, 0, 1), c.second) << c.name;
		EXPECT_FALSE(cell(*frame, 0, 1).contains("Extend simulation time")) << c.name;
	}
}


TEST_F(FrostFrame, everyRowOfTheSumIsJudged) {
	// a sum of four year ends in one element (the middle one of the wall, the centre of the grid):
	// a cell without a number anywhere, or a fall between any two rows, gives no verdict, however
	// the last row reads. Generated: each bad value in each row, with and without a fall at each place.
	const double inf = std::numeric_limits<double>::infinity();
	const double badValues[] = { NaN, inf, -inf };
	for (bool twoD : { false, true }) {
		const std::uint32_t element = twoD ? 4 : 2;
		const std::size_t columns = twoD ? 9 : 5;
		for (int fallAt = 0; fallAt < 4; ++fallAt) {			// 0: no fall
			for (int badAt = -1; badAt < 4; ++badAt) {			// -1: every cell has its number
				for (double bad : badValues) {
					if (badAt == -1 && !std::isnan(bad))
						continue;	// one pass without a bad value is enough
					std::vector<double> sums = { 10, 40, 40, 40 };
					for (int r = fallAt; fallAt > 0 && r < 4; ++r)
						sums[static_cast<std::size_t>(r)] = 5;
					if (badAt >= 0)
						sums[static_cast<std::size_t>(badAt)] = bad;
					std::vector<std::vector<double> > rows;
					for (double v : sums) {
						rows.emplace_back(columns, 0.0);
						rows.back()[element] = v;
					}
					const std::string name = std::string(twoD ? "2D" : "1D") + ", fall at row "
						+ std::to_string(fallAt) + ", " + std::to_string(bad) + " at row " + std::to_string(badAt);
					SCOPED_TRACE(name);
					QString reason;
					if (badAt >= 0)
						reason = QString("No frost data: element %1 holds no number of frost hours at %2 a 0 d of the run.")
									 .arg(element).arg(badAt + 1);
					else if (fallAt > 0)
						reason = QString("No frost data: the frost sum of element %1 falls from %2 h at %3 a 0 d to 5 h "
										 "at %4 a 0 d of the run; a sum from the run's start can only grow.")
									 .arg(element).arg(fallAt == 1 ? 10 : 40).arg(fallAt).arg(fallAt + 1);
					QDir(m_dir.path() + "/wall").removeRecursively();
					if (twoD) {
						make2DProject();
						m_project.m_init.m_interval.setStartAndDuration(0, 4, ZEK::Unit("a"));
					}
					else
						m_project = wallProject(m_dir.path(), 4);
					writeRestartFile(m_dir.path(), { 4*YEAR });
					if (twoD)
						writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01 }, { 0.01, 0.01, 0.01 }, rows);
					else
						writeFrostResult(m_dir.path(), { 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 }, rows);
					std::unique_ptr<Panelo::ReportFrameBase> frame;
					if (twoD)
						frame = layOut<Frost2D>(m_report2D);
					else
						frame = layOut<Frost1D>(m_report1D);
					if (reason.isEmpty()) {
						EXPECT_EQ(cell(*frame, 0, 0), "One area with frost risk found.");
					}
					else {
						EXPECT_EQ(cell(*frame, 0, 0), "Error in freezing assessment.");
						EXPECT_EQ(cell(*frame, 0, 1).toStdString(), reason.toStdString());
					}
				}
			}
		}
	}
}


TEST_F(FrostFrame, rowsAfterTheEndTellTheirTime) {
	// a row 61 s after the run's end reads as the same day: the refusal shows both times to the second
	m_project = wallProject(m_dir.path(), 1);
	writeRestartFile(m_dir.path(), { YEAR });
	writePlacedFrostResult(m_dir.path(), { 0.01, 0.01, 0.01, 0.01, 0.01 }, { 1 },
						   { {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0} }, 3, { 0, YEAR + 61 },
						   { std::vector<double>(5, 0.0), std::vector<double>(5, 0.0) });
	const std::unique_ptr<Frost1D> frame = layOut<Frost1D>(m_report1D);
	EXPECT_EQ(cell(*frame, 0, 1).toStdString(),
			  "No frost data: the frost result holds a row at 1 a 0 d 1 min 1 s of the run, after the run's end at "
			  "1 a 0 d (the rows belong to another run). Please start simulation (again).");
}


TEST_F(FrostFrame, aCutRowIsNamedWhenNoVerdictFollows) {
	// a run of a year whose year-end row is cut in its number: the start row alone is left, the frame
	// refuses and names the row it left out, in 1D and 2D
	for (bool twoD : { false, true }) {
		SCOPED_TRACE(twoD ? "2D" : "1D");
		QDir(m_dir.path() + "/wall").removeRecursively();
		if (twoD)
			make2DProject();
		else
			m_project = wallProject(m_dir.path(), 1);
		writeRestartFile(m_dir.path(), { YEAR });
		const std::size_t columns = twoD ? 9 : 5;
		std::vector<double> frost(columns, 0.0);
		frost[1] = 40;
		writePlacedFrostResult(m_dir.path(), twoD ? std::vector<double>{ 0.01, 0.01, 0.01 }
												  : std::vector<double>{ 0.01, 0.01, 0.01, 0.01, 0.01 },
							   twoD ? std::vector<double>{ 0.01, 0.01, 0.01 } : std::vector<double>{ 1 },
							   twoD ? std::vector<std::pair<unsigned int, unsigned int> >{ {0, 0}, {0, 1}, {0, 2}, {1, 0},
									  {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2} }
									: std::vector<std::pair<unsigned int, unsigned int> >{ {0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0} },
							   twoD ? 9 : 3, { 0, YEAR }, { std::vector<double>(columns, 0.0), frost });
		const QString file = QString::fromStdString(resultsDir(m_dir.path())) + "/Internal_IceCheckIntegral.k6o";
		QFile f(file);
		ASSERT_TRUE(f.open(QIODevice::ReadOnly));
		QByteArray text = f.readAll().trimmed();
		f.close();
		// "31536000 <tab> 0 <tab> 40 ..." cut after the first digit of 40
		text.truncate(text.indexOf("40", text.lastIndexOf('\n')) + 1);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
		f.write(text);
		f.close();
		std::unique_ptr<Panelo::ReportFrameBase> frame;
		if (twoD)
			frame = layOut<Frost2D>(m_report2D);
		else
			frame = layOut<Frost1D>(m_report1D);
		EXPECT_EQ(cell(*frame, 0, 0), "Error in freezing assessment.");
		EXPECT_EQ(cell(*frame, 0, 1).toStdString(),
				  ("No frost data: the frost result holds only the row of the run's start, although the run passed a "
				   "year end. The last row of the result file '" + file.toHtmlEscaped()
				   + "' is cut (it has no line end): it was left out.").toStdString());
	}
}
