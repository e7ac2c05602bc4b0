#include "KorReportFrameOutputs1D.h"

#include <algorithm>

#include <QPen>

#include <KORVINA/Assignment.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>

#include "KorReportBase.h"
#include "KorReportFrameOutputsGridTable.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_CENTER = 132;

/*! Sum of the steps first .. last, both clipped to the step list; 0 for an empty range. */
double sumOfSteps(const std::vector<double> & steps, long long first, long long last) {
	double sum = 0;
	first = std::max(first, 0LL);
	last = std::min(last, static_cast<long long>(steps.size()) - 1);
	for (long long i = first; i <= last; ++i)
		sum += steps[static_cast<std::size_t>(i)];
	return sum;
}

QPen markPen() {
	return QPen(QBrush(Qt::red), 0.8, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

} // namespace


KorReportFrameOutputs1D::KorReportFrameOutputs1D(KorReportBase * report, QTextDocument * textDocument) :
	Panelo::ReportFrameBase(report, textDocument),
	m_korReport(report),
	m_title(textDocument),
	m_gridsTitle(textDocument),
	m_wholeTitle(textDocument),
	m_areasTitle(textDocument),
	m_noGridsText(textDocument),
	m_noWholeText(textDocument),
	m_noAreasText(textDocument),
	m_gridTable(textDocument, true, QSize(), nullptr)
{
	updateOutputGroups();
}


KorReportFrameOutputs1D::~KorReportFrameOutputs1D() {
	// the items draw the tables and text frames below: they go first
	m_items.clear();
	deleteSubFrames();
}


void KorReportFrameOutputs1D::updateOutputGroups() {
	m_wholeGroups.clear();
	m_areaGroups.clear();
	const KORVINA::Project * project = m_korReport->project();
	if (project == nullptr)
		return;
	const KorAssignmentLists & assignments = m_korReport->projectHelper().m_assignments;
	m_wholeGroups = groupOutputAssignments(assignments, project->m_disc, true);
	m_areaGroups = groupOutputAssignments(assignments, project->m_disc, false);
}


void KorReportFrameOutputs1D::clearAreaObjects() {
	m_areaTitles.clear();
	m_areaTables.clear();
	m_areaViews.clear();
	m_areaHelpers.clear();
}


void KorReportFrameOutputs1D::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: no item may keep drawing an object deleted below
	m_items.clear();
	deleteSubFrames();
	clearAreaObjects();
	updateOutputGroups();

	const double spacing = m_korReport->m_textProperties.m_h1.descent;
	m_title.setText(QString("<h2>%1</h2>").arg(tr("Outputs")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_title, device, width, spacing, 3 * spacing, false));

	m_gridsTitle.setText(QString("<h3>%1</h3>").arg(tr("Output grids")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_gridsTitle, device, width, spacing, 2 * spacing, false));
	if (m_korReport->project() == nullptr || m_korReport->project()->m_outputs.m_grids.empty()) {
		m_noGridsText.setText(tr("No output grids defined."));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_noGridsText, device, width, spacing, 0, false));
	}
	else {
		KorReportFrameOutputsGridTable::fill(m_gridTable, m_korReport, width);
		addItem(new Panelo::ReportFrameItemTable(&m_gridTable, device, width, 2 * spacing, 0, true));
	}

	m_wholeTitle.setText(QString("<h3>%1</h3>").arg(tr("Outputs for whole construction")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_wholeTitle, device, width, spacing, 2 * spacing, false));
	if (m_wholeGroups.empty()) {
		m_noWholeText.setText(tr("No outputs assigned to the whole construction."));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_noWholeText, device, width, spacing, 0, false));
	}
	else {
		if (!m_wholeHelper)
			m_wholeHelper.reset(new KorReportFrameOutputAssignment2DHelper(m_korReport, m_textDocument));
		m_wholeHelper->addOutputTable(outputDefinitionsByName(m_korReport, m_wholeGroups.front().first), this, device,
									  width, true);
	}

	m_areasTitle.setText(QString("<h3>%1</h3>").arg(tr("Outputs for assigned areas")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_areasTitle, device, width, spacing, 2 * spacing, false));
	if (m_areaGroups.empty()) {
		m_noAreasText.setText(tr("No additional area-based output assignments."));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_noAreasText, device, width, spacing, 0, false));
	}
	for (std::size_t i = 0; i < m_areaGroups.size(); ++i) {
		const OutputAssignmentGroup & group = m_areaGroups[i];
		m_areaTitles.emplace_back(new Panelo::TextFrame(m_textDocument));
		m_areaTitles.back()->setText(QString("<h3>%1</h3>").arg(tr("Assignment No. %1").arg(i + 1)));
		addItem(new Panelo::ReportFrameItemTextFrame(m_areaTitles.back().get(), device, width, spacing, 2 * spacing,
													 false));
		addAreaPicture(group, device, width);
		m_areaHelpers.emplace_back(new KorReportFrameOutputAssignment2DHelper(m_korReport, m_textDocument));
		m_areaHelpers.back()->addOutputTable(outputDefinitionsByName(m_korReport, group.first), this, device, width,
											 true);
	}

	Panelo::ReportFrameBase::update(device, width);
}


void KorReportFrameOutputs1D::addAreaPicture(const OutputAssignmentGroup & group, QPaintDevice * device, double width) {
	if (group.second.empty())
		return;
	using A = KORVINA::Assignment;
	const A & a = group.second.front();
	const KorReportProjectHelper & helper = m_korReport->projectHelper();
	const int type = helper.m_constructionType;
	const bool horizontal = type == KorReportProjectHelper::Construction1DX;
	const std::vector<double> steps = helper.gridSteps1D().m_data;
	const long long n = static_cast<long long>(steps.size());
	const long long first = horizontal ? a.m_range.m_left : a.m_range.m_bottom;
	const long long last = horizontal ? a.m_range.m_right : a.m_range.m_top;

	double start = 0;
	double size = 0;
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
	Panelo::Table & table = *m_areaTables.back();
	table.setFormat(format.adjusted(2, 2, 1, tableWidth));
	table.setColumnWidthsPercent({ 45, 55 });
	table.setCellText(0, 0, tr("<b>Start [m]</b>"), ALIGN_CENTER);
	table.setCellText(1, 0, QString::number(start, 'g', 6), ALIGN_CENTER);
	table.setCellText(0, 1, horizontal ? tr("<b>Thickness [m]</b>") : tr("<b>Height [m]</b>"), ALIGN_CENTER);
	table.setCellText(1, 1, QString::number(size, 'g', 6), ALIGN_CENTER);
	addItem(new Panelo::ReportFrameItemTable(&table, device, tableWidth, spacing, 0, true));

	// construction with the area marked
	m_areaViews.emplace_back(new KorReportFrameConstructionView1DHelper(m_korReport, m_textDocument));
	KorReportFrameConstructionView1DHelper & view = *m_areaViews.back();
	if (!steps.empty()) {
		bool line = true;
		double position = 0;
		const bool alongConstruction = type == KorReportProjectHelper::Construction1DX
									   || type == KorReportProjectHelper::Construction1DY;
		if (horizontal && a.m_location == A::AL_Left)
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
			range.m_brush = QBrush(QColor(255, 0, 0, 0), Qt::SolidPattern);
			view.setMarkedRange(range);
		}
	}
	view.setViewFlags(2);
	view.addConstructionView(this, device, width, false);
}
