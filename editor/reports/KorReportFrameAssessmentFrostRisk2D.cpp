/*
 * Builds the report section that judges a 2D construction for frost damage and marks the
 * endangered places in a sketch. A call to update() walks through a chain of exits (pure thermal
 * run, check not selected, not two-dimensional, evaluation failed, no area) and builds the area
 * table and sketch only when it passes them all. The evaluation spreads the last row of the frost
 * result over the grid, one value per cell, and a flood fill joins marked neighbours into areas.
 * Cell values, material numbers and the fill share the index ix*ny + iy. Reading and judging the
 * result row is left to static methods of the 1D frame.
 */
#include "KorReportFrameAssessmentFrostRisk2D.h"

#include <cmath>
#include <deque>
#include <limits>

#include <KORVINA/Project.h>
#include <PLANO/ReportFrameItemConstruction2DView.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/Table.h>
#include <Panelo/TextFrame.h>
#include <TABLO/GeoFile.h>
#include <TABLO/Tablo.h>

#include "KorOutputReportData.h"
#include "KorReportBase.h"
#include "KorReportFrameAssessmentFrostRisk.h"
#include "KorReportFrameFunctions.h"
#include "KorReportOutput2D.h"

namespace {

/*! A length in m as the tables show it, in mm with one decimal; a length that rounds to none reads
	0.0, never -0.0. */
QString millimetres(double metres) {
	// A length of -0.00003 m gives -0.03 mm, which one decimal would print as -0.0; the limit of
	// 0.05 mm catches it.
	const double mm = 1000*metres;
	return QString("%L1").arg(std::fabs(mm) < 0.05 ? 0.0 : mm, 0, 'f', 1);
}

/*! Frame id of the frost-risk frames; the sketch options are stored under it. */
const int FROST_FRAME_ID = 10;
// The constructor registers this number and update() asks for the sketch settings with it, so both
// must stay the same.
const int SKETCH_NUMBER = 1;

} // namespace


std::string KorReportFrameAssessmentFrostRisk2D::materialName(const TABLO::GeoFile & geometry, int number) {
	const std::vector<TABLO::GeoFile::MaterialData> & table = geometry.m_materialsVector;
	// text geometry files give names with a blank behind every word
	auto trimmed = [](std::string name) {
		// For a name of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0: the
		// whole name is erased, as wanted.
		name.erase(name.find_last_not_of(' ') + 1);
		return name;
	};
	// the solver writes the position of the element's material in the table, counted from 0
	if (number < 0 || static_cast<std::size_t>(number) >= table.size())
		return std::string();
	return trimmed(table[static_cast<std::size_t>(number)].m_name);
}


// Scans the grid for a marked cell not yet visited and grows an area from it breadth first, so
// areas come out in the order of their first cell in the scan. That order gives the numbers in the
// table and the sketch.
std::vector<KorReportFrameAssessmentFrostRisk2D::Area> KorReportFrameAssessmentFrostRisk2D::frostAreas(int nx, int ny,
	const std::vector<double> & values, const std::vector<int> & materialNumbers, const std::vector<double> & x,
	const std::vector<double> & y, const TABLO::GeoFile & geometry)
{
	// With ny = 4, cell (2, 1) lies at 2*4 + 1 = 9. evaluateResult() fills its vectors by the same
	// formula; changing one alone would mix up the cells.
	auto at = [ny](int ix, int iy) { return static_cast<std::size_t>(ix)*static_cast<std::size_t>(ny) + static_cast<std::size_t>(iy); };
	// cells without value hold NaN, which is never above 0
	auto marked = [&](int ix, int iy) { return values[at(ix, iy)] > 0; };
	std::vector<char> visited(values.size(), 0);
	std::vector<Area> areas;
	std::deque<std::pair<int, int> > queue;
	for (int ix = 0; ix < nx; ++ix) {
		for (int iy = 0; iy < ny; ++iy) {
			if (visited[at(ix, iy)] || !marked(ix, iy))
				continue;
			Area area;
			area.m_xMin = area.m_xMax = ix;
			area.m_yMin = area.m_yMax = iy;
			// A cell is flagged when it enters the queue, not when it leaves it. Otherwise a cell
			// reached from two neighbours would be queued twice and its area counted twice.
			visited[at(ix, iy)] = 1;
			queue.emplace_back(ix, iy);
			while (!queue.empty()) {
				const std::pair<int, int> cell = queue.front();
				queue.pop_front();
				const int cx = cell.first;
				const int cy = cell.second;
				area.m_cells.push_back(cell);
				area.m_xMin = std::min(area.m_xMin, cx);
				area.m_xMax = std::max(area.m_xMax, cx);
				area.m_yMin = std::min(area.m_yMin, cy);
				area.m_yMax = std::max(area.m_yMax, cy);
				// Cell i spans grid lines i and i + 1. The limit at 0 keeps grid lines in falling
				// order from taking area away from the sum.
				area.m_area += std::max(x[static_cast<std::size_t>(cx) + 1] - x[static_cast<std::size_t>(cx)], 0.0)
							 * std::max(y[static_cast<std::size_t>(cy) + 1] - y[static_cast<std::size_t>(cy)], 0.0);
				const int material = materialNumbers[at(cx, cy)];
				// A number outside the materials table still adds an entry, the empty name; only
				// -1 adds none.
				if (material != -1)
					area.m_materials.insert(materialName(geometry, material));
				// Only cells sharing an edge are joined: marked cells (0, 0) and (1, 1) that touch
				// at a corner alone form two areas.
				const std::pair<int, int> neighbours[4] = { {cx - 1, cy}, {cx + 1, cy}, {cx, cy - 1}, {cx, cy + 1} };
				for (const std::pair<int, int> & nb : neighbours) {
					// This test has to come before at(), which would turn an index of -1 into a
					// huge unsigned one.
					if (nb.first < 0 || nb.first >= nx || nb.second < 0 || nb.second >= ny)
						continue;
					if (visited[at(nb.first, nb.second)] || !marked(nb.first, nb.second))
						continue;
					visited[at(nb.first, nb.second)] = 1;
					queue.push_back(nb);
				}
			}
			// The queue is empty again here, so the next start cell can use it without a reset.
			areas.push_back(area);
		}
	}
	return areas;
}


KorReportFrameAssessmentFrostRisk2D::KorReportFrameAssessmentFrostRisk2D(KorReportBase * report,
	QTextDocument * textDocument) :
	KorReportFrameBase(report, textDocument),
	m_baseReport(report),
	m_heading(new Panelo::TextFrame(textDocument)),
	m_body(new Panelo::TextFrame(textDocument)),
	m_table(new Panelo::Table(textDocument, true, QSize())),	// cells wrap within the page width
	m_sketchNote(new Panelo::TextFrame(textDocument)),
	m_spanNote(new Panelo::TextFrame(textDocument)),
	m_resultsNotice(new Panelo::TextFrame(textDocument))
{
	m_sketchNumbers.push_back(SKETCH_NUMBER);
}


// The items go first because they were built with the text frames and the table deleted below.
// m_spanNote and m_resultsNotice are owned by unique_ptr and are released after this body.
KorReportFrameAssessmentFrostRisk2D::~KorReportFrameAssessmentFrostRisk2D() {
	m_items.clear();
	deleteSubFrames();
	delete m_sketchNote;
	delete m_table;
	delete m_body;
	delete m_heading;
}


bool KorReportFrameAssessmentFrostRisk2D::evaluate(std::vector<Area> & areas, std::vector<double> & x,
	std::vector<double> & y, QString & span, QString & error) const
{
	QString cutNote;
	const bool judged = evaluateResult(areas, x, y, span, error, cutNote);
	// the row the reader left out is named whether or not the rest gives a verdict
	if (!cutNote.isEmpty())
		(judged ? span : error) += " " + cutNote;
	return judged;
}


// The checks run from coarse to fine: right project, readable files, a real 2D grid, a usable row,
// complete columns, one element per cell. The areas are set only when all of them pass, while x
// and y may already be filled on failure. Though const, the method also stores m_judgedSeconds,
// which update() needs for the table without areas.
bool KorReportFrameAssessmentFrostRisk2D::evaluateResult(std::vector<Area> & areas, std::vector<double> & x,
	std::vector<double> & y, QString & span, QString & error, QString & cutNote) const
{
	const auto * report = dynamic_cast<const KorReportOutput2D *>(m_baseReport);
	TABLO::Tablo result;
	TABLO::GeoFile geometry;
	if (report != nullptr && report->outputReportData().m_resultsOfAnotherProject) {
		error = report->outputReportData().m_resultsMismatch;
		return false;
	}
	if (!KorReportFrameAssessmentFrostRisk::readFrostResult(
			report != nullptr ? report->outputReportData().m_resultsDirectory : ZEK::Path(), result, geometry, error,
			cutNote))
		return false;

	const int nx = static_cast<int>(geometry.m_grid.m_xWidths.size());
	const int ny = static_cast<int>(geometry.m_grid.m_yWidths.size());
	x = geometry.m_grid.m_xBoundaries;
	y = geometry.m_grid.m_yBoundaries;
	// Later code reads x[ix + 1] and y[iy + 1] up to the last cell, so nx cells need at least nx +
	// 1 grid lines.
	if (nx < 2 || ny < 2 || x.size() < static_cast<std::size_t>(nx) + 1 || y.size() < static_cast<std::size_t>(ny) + 1) {
		error = tr("Freezing output data not valid (wrong geometry for 2D calculation).");
		return false;
	}
	const double * row = nullptr;
	try {
		if (!KorReportFrameAssessmentFrostRisk::judgedRow(result, report != nullptr ? &report->outputReportData()
																					 : nullptr, row, span, error))
			return false;
		m_judgedSeconds = KorReportFrameAssessmentFrostRisk::judgedSeconds(result,
			report != nullptr ? &report->outputReportData() : nullptr);
	}
	catch (std::exception &) {
		// An exception leaves no usable row; clearing the pointer leads to the common error text
		// below.
		row = nullptr;
	}
	if (row == nullptr) {
		error = tr("Freezing output data not valid (missing values at final time point).");
		return false;
	}
	// every element has its column (voids hold no element and need none)
	if (!KorReportFrameAssessmentFrostRisk::columnsWhole(result, geometry, error))
		return false;

	const std::size_t cells = static_cast<std::size_t>(nx)*static_cast<std::size_t>(ny);
	// A cell no element claims keeps NaN and so never counts as marked.
	std::vector<double> values(cells, std::numeric_limits<double>::quiet_NaN());
	std::vector<int> materials(cells, -1);
	// Holds the element number that claimed each cell, with -1 for a free one. The wide signed
	// type fits every 32-bit element number beside -1.
	std::vector<long long> owners(cells, -1);
	// Column c of the row belongs to element m_indices[c], so the columns may come in any order.
	for (std::size_t c = 0; c < result.m_indices.size() && c < result.m_nValues; ++c) {
		const std::uint32_t element = result.m_indices[c];
		if (element >= geometry.m_elementsVector.size())
			continue;
		const TABLO::GeoFile::ElementGeometry & e = geometry.m_elementsVector[element];
		// The cell is tested before the index is formed: with ny = 4, an m_j of 5 in column 0
		// would land silently at index 5, which is cell (1, 1).
		if (e.m_i >= static_cast<std::uint32_t>(nx) || e.m_j >= static_cast<std::uint32_t>(ny)) {
			error = tr("No frost data: element %1 of the results' geometry lies in cell (%2, %3), outside its "
					   "%4 x %5 cells.").arg(element).arg(e.m_i).arg(e.m_j).arg(nx).arg(ny);
			return false;
		}
		const std::size_t index = static_cast<std::size_t>(e.m_i)*static_cast<std::size_t>(ny) + e.m_j;
		// a second element in the same cell would hide the hours of the first
		if (owners[index] != -1) {
			error = tr("No frost data: elements %1 and %2 of the results' geometry lie in the same cell (%3, %4); "
					   "the frost hours there are not one value.")
				.arg(owners[index]).arg(element).arg(e.m_i).arg(e.m_j);
			return false;
		}
		owners[index] = element;
		values[index] = row[c];
		materials[index] = static_cast<int>(e.m_matIdx);
	}
	areas = frostAreas(nx, ny, values, materials, x, y, geometry);
	return true;
}


// Whichever exit is taken, the base class update() comes last, once the items are added. The exits
// share m_table and m_body, so each run must reach only one use of the table.
void KorReportFrameAssessmentFrostRisk2D::update(QPaintDevice * device, double width) {
	m_items.clear();
	deleteSubFrames();
	// Reset before the first exit, so that sketchData() does not return the sketch of an earlier
	// run.
	m_sketchData = PLANO::Sketch2DData();
	const unsigned int s = static_cast<unsigned int>(std::max(0, m_report->m_textProperties.m_h2.descent));
	const KORVINA::Project * project = m_baseReport->project();
	KorReportSettings * settings = m_baseReport->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();

	const auto * outputReport = dynamic_cast<const KorReportOutput2D *>(m_baseReport);
	if (outputReport != nullptr && outputReport->outputReportData().pureThermal()) {
		m_body->setText(tr("This is a pure thermal simulation. No moisture related assessments are possible."));
		addItem(new Panelo::ReportFrameItemTextFrame(m_body, device, width, 2*s, 3*s, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	m_heading->setText(QString("<h2>%1</h2>").arg(tr("Check for frost risk")));
	addItem(new Panelo::ReportFrameItemTextFrame(m_heading, device, width, s, 3*s, false));
	const KorOutputReportData * resultData = outputReport != nullptr ? &outputReport->outputReportData() : nullptr;
	// A mismatch text alone only adds this notice; the evaluation stops only when
	// m_resultsOfAnotherProject is set too.
	if (resultData != nullptr && !resultData->m_resultsMismatch.isEmpty()) {
		m_resultsNotice->setText(QString("<font color=\"red\">%1</font>").arg(resultData->m_resultsMismatch));
		addItem(new Panelo::ReportFrameItemTextFrame(m_resultsNotice.get(), device, width, 2*s, 3*s, false));
	}

	if (project == nullptr || project->m_assessment.m_selectedTypes.count(KORVINA::Assessment::AT_IceCriteriaDIN4108) == 0) {
		KorReportFrameAssessmentFrostRisk::setNotActivatedTable(*m_table, format, width);
		addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3*s, 0, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	if (m_baseReport->projectHelper().m_constructionType != KorReportProjectHelper::Construction2D) {
		m_body->setText(tr("Construction is not two-dimensional. This is the wrong position for a freeze risk check."));
		addItem(new Panelo::ReportFrameItemTextFrame(m_body, device, width, 2*s, 3*s, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	m_body->setText(tr("According to DIN 4108-3 D a construction has a risk of frost damage if the saturation degree "
					   "in one place is higher than 30% and the temperature is lower than -5°C.")
					+ tr(" A damage can occur if the material in such an area is not frost resistant."));
	addItem(new Panelo::ReportFrameItemTextFrame(m_body, device, width, 2*s, 3*s, false));

	std::vector<Area> areas;
	std::vector<double> x, y;
	QString error, span;
	if (!evaluate(areas, x, y, span, error)) {
		KorReportFrameAssessmentFrostRisk::setErrorTable(*m_table, format, width, error);
		addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3*s, 0, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}
	m_spanNote->setText(span);
	addItem(new Panelo::ReportFrameItemTextFrame(m_spanNote.get(), device, width, 2*s, 3*s, false));
	if (areas.empty()) {
		// The judged span comes from the evaluate() call just above and decides whether the table
		// may give a verdict.
		KorReportFrameAssessmentFrostRisk::setNoAreaTable(*m_table, format, width, m_judgedSeconds,
			outputReport != nullptr ? outputReport->outputReportData().m_runStart : 0);
		addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3*s, 0, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	const unsigned int N = static_cast<unsigned int>(areas.size());
	// Two merged message rows and one title row precede the areas: two areas make 5 rows.
	m_table->setFormat(format.adjusted(7, static_cast<int>(N) + 3, 0, width));
	m_table->setColumnWidthsPercent({6, 12, 12, 12, 12, 12, 34});
	m_table->setOuterBorderWidth(2);
	m_table->setInnerBorderWidth(1);
	m_table->mergeCells(0, 0, 7, 1);
	m_table->mergeCells(0, 1, 7, 1);
	const QString count = N == 1 ? tr("One area") : tr("%1 areas").arg(N);
	m_table->setCellText(0, 0, tr("%1 with frost risk found.").arg(count));
	m_table->setCellText(0, 1, tr("Construction is sensitive for frost damages."));
	const QString titles[7] = { tr("No."), tr("x [mm]"), tr("y [mm]"), tr("w [mm]"), tr("h [mm]"), tr("A [m²]"),
								tr("Materials") };
	for (unsigned int c = 0; c < 7; ++c)
		m_table->setCellText(c, 2, titles[c]);
	for (unsigned int k = 0; k < N; ++k) {
		const Area & a = areas[k];
		const double x0 = x[static_cast<std::size_t>(a.m_xMin)];
		const double y0 = y[static_cast<std::size_t>(a.m_yMin)];
		// m_xMax is inclusive, so the right edge is the grid line after it. For lines at 0, 0.01,
		// 0.03 and 0.06 m, an area over cells 1 to 2 has w = 0.06 - 0.01 = 0.05 m, shown as 50.0.
		const double w = x[static_cast<std::size_t>(a.m_xMax) + 1] - x0;
		const double h = y[static_cast<std::size_t>(a.m_yMax) + 1] - y0;
		QStringList names;
		// The cell text is joined with HTML line breaks, so special characters in a name must be
		// escaped.
		for (const std::string & m : a.m_materials)
			names << QString::fromStdString(m).toHtmlEscaped();
		const unsigned int row = k + 3;
		m_table->setCellText(0, row, QString::number(k + 1));
		m_table->setCellText(1, row, millimetres(x0));
		m_table->setCellText(2, row, millimetres(y0));
		m_table->setCellText(3, row, millimetres(w));
		m_table->setCellText(4, row, millimetres(h));
		// This is the sum of the cells, not w times h: an L of three cells of 0.01 m by 0.01 m
		// shows 0.0003, while its bounding rectangle measures 0.0004.
		m_table->setCellText(5, row, QString("%L1").arg(a.m_area, 0, 'f', 4));
		m_table->setCellText(6, row, names.join(",<br>"));
	}
	addItem(new Panelo::ReportFrameItemTable(m_table, device, width, 3*s, 0, false));

	m_sketchData = reportSketchData2D(m_baseReport, settings, FROST_FRAME_ID, SKETCH_NUMBER);
	PLANO::Sketch2DData & data = m_sketchData;
	materialsOnlyVisibilities(data.m_settings.m_viewProperties.m_objectVisibilities);
	data.m_markedAreas.clear();
	for (unsigned int k = 0; k < N; ++k) {
		PLANO::MarkedArea marked;
		marked.m_name = QString("Frost area %1").arg(k + 1);
		// These are inclusive cell indices, not lengths. The mark is the bounding rectangle, so
		// for an L-shaped area it also covers cells without frost risk.
		marked.m_xStart = areas[k].m_xMin;
		marked.m_yStart = areas[k].m_yMin;
		marked.m_xEnd = areas[k].m_xMax;
		marked.m_yEnd = areas[k].m_yMax;
		marked.m_style.m_color = QColor(142, 229, 238);
		marked.m_style.m_alpha = 255;
		marked.m_style.m_brush = 1;
		marked.m_style.m_visible = true;
		data.m_markedAreas.push_back(marked);
	}
	addItem(new PLANO::ReportFrameItemConstruction2DView(data, device, width, s, 0, false));
	m_sketchNote->setText(tr("Construction sketch with marked frost areas (blue rectangles)."));
	addItem(new Panelo::ReportFrameItemTextFrame(m_sketchNote, device, width, s, 0, false));
	Panelo::ReportFrameBase::update(device, width);
}
