/*
 * Describes each assigned area of a 2D construction with a table of position and size, followed by
 * a sketch that highlights the outputs of that area. The base class triggers this once per area
 * group while it lays out the chapter, after it has renumbered the sketches. A sketch stored in
 * the report settings takes precedence; otherwise the view is derived from the project's output
 * colours. The sketch data is also kept in group order for callers of the frame.
 */
#include "KorReportFrameOutputs2D.h"

#include <KORVINA/Assignment.h>
#include <KORVINA/Project.h>
#include <Panelo/ReportFrameItemTable.h>
#include <PLANO/ReportFrameItemConstruction2DView.h>

#include "KorReportBase.h"
#include "KorReportSettings.h"

namespace {

const int ALIGN_CENTER = 132;
const int FRAME_ID = 15;

} // namespace


// The true argument makes the base number one sketch per area group; addAreaDetails relies on
// those numbers.
KorReportFrameOutputs2D::KorReportFrameOutputs2D(KorReportBase * report, QTextDocument * textDocument) :
	KorReportFrameOutputsBase(report, textDocument, true)
{
}


// This has to happen here, since the area tables are destroyed before the base destructor's body
// runs.
KorReportFrameOutputs2D::~KorReportFrameOutputs2D() {
	// the items draw the area tables below: they go first
	m_items.clear();
	deleteSubFrames();
}


void KorReportFrameOutputs2D::clearAreaDetails() {
	m_areaTables.clear();
	m_sketchData.clear();
}


void KorReportFrameOutputs2D::addAreaDetails(std::size_t index, const OutputAssignmentGroup & group,
											 QPaintDevice * device, double width)
{
	const double spacing = m_korReport->m_textProperties.m_h1.descent;
	const KORVINA::Project * project = m_korReport->project();
	KorReportSettings * settings = m_korReport->reportSettings();
	const QMap<QString, QColor> & colors = m_korReport->projectHelper().m_outputColors;
	const Panelo::TableFormat format = settings != nullptr ? settings->m_tableFormat : Panelo::TableFormat();
	// Sketch numbers start at 1 while index starts at 0, so index 0 reads sketch 1.
	// updateOutputGroups fills both lists together, which keeps the index in range.
	const int sketchNumber = m_sketchNumbers[index];

	// Without an assignment or project the table is left out but the sketch still follows, so
	// m_areaTables can be shorter than m_sketchData.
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
		// Styles that came with the sketch data are discarded, so the loop below alone decides
		// which outputs have one.
		data.m_settings.m_outputStyles.clear();
		for (QMap<QString, QColor>::const_iterator it = colors.begin(); it != colors.end(); ++it) {
			PLANO::AreaStyle style;
			style.m_color = it.value();
			style.m_alpha = 120;
			style.m_brush = 12;
			// Outputs of other areas get a style too, but an invisible one. With colours for A, B
			// and C and a group naming B, just B is shown.
			style.m_visible = group.first.contains(it.key());
			data.m_settings.m_outputStyles[it.key()] = style;
		}
	}
	// Stored on every call, which keeps sketch i matched to area group i.
	m_sketchData.push_back(data);
	addItem(new PLANO::ReportFrameItemConstruction2DView(data, device, width, spacing, 0, false));
}
