#include "KorReportFrameFieldCondition2D.h"

#include <algorithm>

#include <KORVINA/FieldCond.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <Panelo/TableCell.h>
#include <PLANO/ReportFrameItemConstruction2DView.h>

#include "KorReportBase.h"
#include "KorReportFrameFunctions.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_LEFT = 1;
const int ALIGN_CENTER = 132;
const int FRAME_ID = 8;

} // namespace


KorReportFrameFieldCondition2D::KorReportFrameFieldCondition2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameBase(report, textDocument),
	m_korReport(report),
	m_names(assignmentReferenceNames(report->projectHelper().m_assignments, KORVINA::Assignment::AT_FieldCondition)),
	m_title(textDocument),
	m_note(textDocument),
	m_overviewTable(textDocument, true, QSize(), nullptr)
{
	for (int i = 1; i <= m_names.size(); ++i)
		m_sketchNumbers.push_back(i);
}


KorReportFrameFieldCondition2D::~KorReportFrameFieldCondition2D() {
	// the items draw the helpers' text frames and tables: they go first
	m_items.clear();
	deleteSubFrames();
	m_helpers.clear();
}


void KorReportFrameFieldCondition2D::update(QPaintDevice * device, double width) {
	// a second layout starts afresh: no item may keep drawing a helper deleted below
	m_items.clear();
	deleteSubFrames();
	m_helpers.clear();
	m_sketchData.clear();

	const double spacing = m_korReport->m_textProperties.m_h1.descent;
	m_title.setText(QString("<h2>%1</h2>").arg(tr("Field conditions (sources)")));
	addItem(new Panelo::ReportFrameItemTextFrame(&m_title, device, width, spacing, 3 * spacing, false));

	if (m_names.isEmpty()) {
		m_note.setText(tr("No field conditions assigned."));
		addItem(new Panelo::ReportFrameItemTextFrame(&m_note, device, width, spacing, 0, false));
		Panelo::ReportFrameBase::update(device, width);
		return;
	}

	fillOverviewTable(width);
	addItem(new Panelo::ReportFrameItemTable(&m_overviewTable, device, width, 2 * spacing, 0, true));

	KorReportSettings * settings = m_korReport->reportSettings();
	const KorReportProjectHelper & helper = m_korReport->projectHelper();
	const KorColorMap colors = helper.m_fieldConditionColors.toStdMap();
	const KORVINA::Project * project = m_korReport->project();
	for (int k = 0; k < m_names.size(); ++k) {
		const QString & name = m_names[k];
		const int sketchNumber = m_sketchNumbers[static_cast<std::size_t>(k)];
		PLANO::Sketch2DData data = reportSketchData2D(m_korReport, settings, FRAME_ID, sketchNumber);
		// stored options are used unchanged
		if (settings == nullptr || !settings->hasSketch2D(FRAME_ID, sketchNumber))
			highlightFieldCondition(data, colors, name);
		m_sketchData.push_back(data);
		addItem(new PLANO::ReportFrameItemConstruction2DView(data, device, width, spacing, 0, false));

		const std::vector<KORVINA::Assignment> assignments =
			assignmentsWithReference(helper.m_assignments, KORVINA::Assignment::AT_FieldCondition, name);
		if (assignments.empty() || project == nullptr)
			continue;
		const std::vector<KORVINA::FieldCond> & sources = project->m_conditions.m_fieldConditions;
		const auto source = std::find_if(sources.begin(), sources.end(), [&](const KORVINA::FieldCond & f) {
			return QString::fromStdString(f.m_name) == name;
		});
		if (source == sources.end())
			continue;
		m_helpers.emplace_back(new KorReportFrameFieldConditionHelper(m_korReport, m_textDocument));
		m_helpers.back()->addFieldCondition(*source, assignments.front(), this, device, width, true,
											QString::number(k + 1));
	}

	Panelo::ReportFrameBase::update(device, width);
}


void KorReportFrameFieldCondition2D::fillOverviewTable(double width) {
	const KorReportSettings * settings = m_korReport->reportSettings();
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	m_overviewTable.setFormat(format.adjusted(3, m_names.size() + 1, 1, width));
	m_overviewTable.setColumnWidthsPercent({ 8, 6, 86 });
	m_overviewTable.setCellText(0, 0, tr("<b>Nr.</b>"), ALIGN_CENTER);
	m_overviewTable.setCellText(2, 0, tr("<b>Name</b>"), ALIGN_CENTER);
	const QMap<QString, QColor> & colors = m_korReport->projectHelper().m_fieldConditionColors;
	for (int k = 0; k < m_names.size(); ++k) {
		const unsigned int row = static_cast<unsigned int>(k) + 1;
		m_overviewTable.setCellText(0, row, QString::number(row), ALIGN_CENTER);
		// a source without colour gets no background
		m_overviewTable.cell(1, row).setBackgroundColor(colors.value(m_names[k], QColor()));
		m_overviewTable.setCellText(2, row, m_names[k].toHtmlEscaped(), ALIGN_LEFT);
	}
}
