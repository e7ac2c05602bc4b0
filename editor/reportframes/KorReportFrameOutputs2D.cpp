#include "KorReportFrameOutputs2D.h"

#include <KORVINA/Assignment.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <Panelo/ReportFrameItemTextFrame.h>
#include <PLANO/ReportFrameItemConstruction2DView.h>

#include "KorReportBase.h"
#include "KorReportFrameOutputsGridTable.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_CENTER = 132;
const int FRAME_ID = 15;

} // namespace


KorReportFrameOutputs2D::KorReportFrameOutputs2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameBase(report, textDocument),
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


KorReportFrameOutputs2D::~KorReportFrameOutputs2D() {
	// the items draw the tables and text frames below: they go first
	m_items.clear();
	deleteSubFrames();
}


void KorReportFrameOutputs2D::updateOutputGroups() {
	m_wholeGroups.clear();
	m_areaGroups.clear();
	m_sketchNumbers.clear();
	const KORVINA::Project * project = m_korReport->project();
	if (project == nullptr)
		return;
	const KorAssignmentLists & assignments = m_korReport->projectHelper().m_assignments;
	m_wholeGroups = groupOutputAssignments(assignments, project->m_disc, true);
	m_areaGroups = groupOutputAssignments(assignments, project->m_disc, false);
	for (std::size_t i = 1; i <= m_areaGroups.size(); ++i)
		m_sketchNumbers.push_back(static_cast<int>(i));
}


void KorReportFrameOutputs2D::clearAreaObjects() {
	m_areaTitles.clear();
	m_areaTables.clear();
	m_areaHelpers.clear();
	m_sketchData.clear();
}


void KorReportFrameOutputs2D::update(QPaintDevice * device, double width) {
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
	const KORVINA::Project * project = m_korReport->project();
	if (project == nullptr || project->m_outputs.m_grids.empty()) {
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

	KorReportSettings * settings = m_korReport->reportSettings();
	const QMap<QString, QColor> & colors = m_korReport->projectHelper().m_outputColors;
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	for (std::size_t i = 0; i < m_areaGroups.size(); ++i) {
		const OutputAssignmentGroup & group = m_areaGroups[i];
		const int sketchNumber = m_sketchNumbers[i];
		m_areaTitles.emplace_back(new Panelo::TextFrame(m_textDocument));
		m_areaTitles.back()->setText(QString("<h3>%1</h3>").arg(tr("Assignment No. %1").arg(i + 1)));
		addItem(new Panelo::ReportFrameItemTextFrame(m_areaTitles.back().get(), device, width, spacing, 2 * spacing,
													 false));

		if (!group.second.empty() && project != nullptr) {
			const QRectF area = areaRectangle2D(group.second.front(), project->m_disc);
			const double tableWidth = 0.45 * width;
			m_areaTables.emplace_back(new Panelo::Table(m_textDocument, true, QSize(), nullptr));
			Panelo::Table & table = *m_areaTables.back();
			table.setFormat(format.adjusted(2, 4, 1, tableWidth));
			table.setColumnWidthsPercent({ 45, 55 });
			const QString labels[4] = { tr("<b>x [m]</b>"), tr("<b>y [m]</b>"), tr("<b>Width [m]</b>"),
										tr("<b>Height [m]</b>") };
			const double values[4] = { area.x(), area.y(), area.width(), area.height() };
			for (unsigned int row = 0; row < 4; ++row) {
				table.setCellText(0, row, labels[row], ALIGN_CENTER);
				table.setCellText(1, row, QString::number(values[row], 'g', 6), ALIGN_CENTER);
			}
			addItem(new Panelo::ReportFrameItemTable(&table, device, tableWidth, spacing, 0, true));
		}

		PLANO::Sketch2DData data = reportSketchData2D(m_korReport, settings, FRAME_ID, sketchNumber);
		if (settings == nullptr || !settings->hasSketch2D(FRAME_ID, sketchNumber)) {
			// only this area's outputs, hatched in their colours
			PLANO::ObjectVisibilities & visibilities = data.m_settings.m_viewProperties.m_objectVisibilities;
			materialsOnlyVisibilities(visibilities);
			visibilities.m_outputs = 0;
			data.m_settings.m_outputStyles.clear();
			for (QMap<QString, QColor>::const_iterator it = colors.begin(); it != colors.end(); ++it) {
				PLANO::AreaStyle style;
				style.m_color = it.value();
				style.m_alpha = 120;
				style.m_brush = 12;
				style.m_visible = group.first.contains(it.key());
				data.m_settings.m_outputStyles[it.key()] = style;
			}
		}
		m_sketchData.push_back(data);
		addItem(new PLANO::ReportFrameItemConstruction2DView(data, device, width, spacing, 0, false));

		m_areaHelpers.emplace_back(new KorReportFrameOutputAssignment2DHelper(m_korReport, m_textDocument));
		m_areaHelpers.back()->addOutputTable(outputDefinitionsByName(m_korReport, group.first), this, device, width,
											 true);
	}

	Panelo::ReportFrameBase::update(device, width);
}
