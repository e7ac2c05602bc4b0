/*
 * Supplies the part of a 1D outputs section that describes the assigned area: a small position
 * table, then a construction view with the area marked in red. The base class calls addAreaDetails
 * for each area group during its update, between the section title and the output table. Positions
 * come from summing grid steps along the one axis the construction uses. Tables and views are kept
 * in member lists because the frame's items draw them, so items have to be dropped before these
 * lists are cleared.
 */
#include "KorReportFrameOutputs1D.h"

#include <QPen>

#include <KORVINA/Assignment.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>

#include "KorReportBase.h"
#include "KorReportFrameFunctions.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_CENTER = 132;

QPen markPen() {
	return QPen(QBrush(Qt::red), 0.8, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace


KorReportFrameOutputs1D::KorReportFrameOutputs1D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameOutputsBase(report, textDocument, false)
{
}


// Clearing in the base destructor alone would come too late: m_areaTables and m_areaViews are
// destroyed before its body runs.
KorReportFrameOutputs1D::~KorReportFrameOutputs1D() {
	// the items draw the area tables and views below: they go first
	m_items.clear();
	deleteSubFrames();
}


// The base update calls this after it has emptied m_items, so no item refers to these objects any
// more.
void KorReportFrameOutputs1D::clearAreaDetails() {
	m_areaTables.clear();
	m_areaViews.clear();
}


void KorReportFrameOutputs1D::addAreaDetails(std::size_t /*index*/, const OutputAssignmentGroup & group,
											 QPaintDevice * device, double width)
{
	// Without an assignment there is no location to show; the section then consists of its title
	// and output table.
	if (group.second.empty())
		return;
	using A = KORVINA::Assignment;
	// The first assignment supplies the location for the whole group.
	const A & a = group.second.front();
	const KorReportProjectHelper & helper = m_korReport->projectHelper();
	const int type = helper.m_constructionType;
	const bool horizontal = type == KorReportProjectHelper::Construction1DX;
	const std::vector<double> steps = helper.gridSteps1D().m_data;
	const long long n = static_cast<long long>(steps.size());
	// Any type other than Construction1DX is read along y, from bottom to top.
	const long long first = horizontal ? a.m_range.m_left : a.m_range.m_bottom;
	const long long last = horizontal ? a.m_range.m_right : a.m_range.m_top;

	double start = 0;
	double size = 0;
	// With steps 0.1, 0.2, 0.1 and the range 1 to 1, start is 0.1 and size 0.2. Coordinate
	// assignments keep zeros here, as their position comes from m_x or m_y.
	if (a.m_location != A::AL_Coordinate && !steps.empty()) {
		start = sumOfSteps(steps, 0, first - 1);
		size = sumOfSteps(steps, first, last);
	}

	// position table
	const double spacing = m_korReport->m_textProperties.m_h1.descent;
	const KorReportSettings * settings = m_korReport->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	const double tableWidth = 0.35 * width;
	m_areaTables.emplace_back(new Panelo::Table(m_textDocument, true, QSize(), nullptr));
	// The item keeps this address. The table is held by a unique_ptr, so it stays in place when
	// the vector grows for later areas.
	Panelo::Table & table = *m_areaTables.back();
	table.setFormat(format.adjusted(2, 2, 1, tableWidth));
	table.setColumnWidthsPercent({ 45, 55 });
	const bool point = a.m_location == A::AL_Coordinate;
	if (point) {
		// a coordinate output is a point: its position, no extent
		table.setCellText(0, 0, horizontal ? tr("<b>x [m]</b>") : tr("<b>y [m]</b>"), ALIGN_CENTER);
		table.setCellText(1, 0, QString::number(horizontal ? a.m_x : a.m_y, 'g', 6), ALIGN_CENTER);
		table.setCellText(0, 1, tr("<b>Extent</b>"), ALIGN_CENTER);
		table.setCellText(1, 1, tr("point"), ALIGN_CENTER);
	}
	else {
		table.setCellText(0, 0, tr("<b>Start [m]</b>"), ALIGN_CENTER);
		table.setCellText(1, 0, QString::number(start, 'g', 6), ALIGN_CENTER);
		table.setCellText(0, 1, horizontal ? tr("<b>Thickness [m]</b>") : tr("<b>Height [m]</b>"), ALIGN_CENTER);
		table.setCellText(1, 1, QString::number(size, 'g', 6), ALIGN_CENTER);
	}
	addItem(new Panelo::ReportFrameItemTable(&table, device, tableWidth, spacing, 0, true));

	// construction with the area marked
	m_areaViews.emplace_back(new KorReportFrameConstructionView1DHelper(m_korReport, m_textDocument));
	KorReportFrameConstructionView1DHelper & view = *m_areaViews.back();
	// Without grid steps no position can be computed, and the view is added unmarked.
	if (!steps.empty()) {
		bool line = true;
		double position = 0;
		const bool alongConstruction = type == KorReportProjectHelper::Construction1DX
									   || type == KorReportProjectHelper::Construction1DY;
		// Points, sides and outermost elements become a line, everything else a marked range. Left
		// and bottom use the near face of the range (steps before it), right and top the far face
		// (steps up to and including it). With steps 0.1, 0.2, 0.1, element 0 gives a line at 0,
		// element 2 a line at 0.4, and element 1 the range 0.1 to 0.3.
		if (point)
			position = horizontal ? a.m_x : a.m_y;
		else if (horizontal && a.m_location == A::AL_Left)
			position = sumOfSteps(steps, 0, a.m_range.m_left - 1LL);
		else if (horizontal && a.m_location == A::AL_Right)
			position = sumOfSteps(steps, 0, a.m_range.m_left);
		else if (type == KorReportProjectHelper::Construction1DY && a.m_location == A::AL_Bottom)
			position = sumOfSteps(steps, 0, a.m_range.m_bottom - 1LL);
		else if (type == KorReportProjectHelper::Construction1DY && a.m_location == A::AL_Top)
			position = sumOfSteps(steps, 0, a.m_range.m_top);
		else if (alongConstruction && a.m_location == A::AL_Element && first == 0)
			position = 0;
		else if (alongConstruction && a.m_location == A::AL_Element && last >= n - 1)
			position = sumOfSteps(steps, 0, n - 1);
		else
			line = false;

		if (line) {
			Panelo::ConstructionMark mark;
			mark.m_position = position;
			mark.m_pen = markPen();
			view.setLineMarkers(QVector<Panelo::ConstructionMark>() << mark);
		}
		else {
			Panelo::ConstructionMarkedArea range;
			range.m_from = start;
			range.m_to = start + size;
			range.m_pen = markPen();
			// Alpha 0 makes the fill fully transparent, so the layers remain visible inside the
			// red outline.
			range.m_brush = QBrush(QColor(255, 0, 0, 0), Qt::SolidPattern);
			view.setMarkedRange(range);
		}
	}
	view.setViewFlags(2);
	view.addConstructionView(this, device, width, false);
}
