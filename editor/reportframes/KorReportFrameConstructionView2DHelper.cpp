/*
 * Adds a two-dimensional sketch and its caption to a frame. The frame's type and the sketch number
 * together select the options from which the sketch data are built. The data and caption stay in
 * the helper, whose caption text frame is handed to the item by pointer, so the helper must
 * outlive the frame's items.
 */
#include "KorReportFrameConstructionView2DHelper.h"

#include <Panelo/ReportFrameItemTextFrame.h>
#include <PLANO/ReportFrameItemConstruction2DView.h>

#include "KorReportBase.h"
#include "KorReportFrameBase.h"
#include "KorReportFrameFunctions.h"

KorReportFrameConstructionView2DHelper::KorReportFrameConstructionView2DHelper(KorReportBase * report,
																			   QTextDocument * textDocument,
																			   int sketchNumber) :
	m_report(report),
	m_textDocument(textDocument),
	m_sketchNumber(sketchNumber),
	m_caption(textDocument)
{
}


void KorReportFrameConstructionView2DHelper::addConstructionView(Panelo::ReportFrameBase * frame, QPaintDevice * device,
																 double width, bool splitAfter)
{
	const auto * sketchFrame = dynamic_cast<const KorReportFrameBase *>(frame);
	const int frameType = sketchFrame != nullptr ? sketchFrame->frameType() : -1;

	// marked areas and the sketch height are not taken from the report
	PLANO::Sketch2DData data = reportSketchData2D(m_report, m_report->reportSettings(), frameType, m_sketchNumber);
	data.m_markedAreas = m_sketchData.m_markedAreas;
	data.m_sketchHeight = m_sketchData.m_sketchHeight;
	m_sketchData = data;

	const double spacing = m_report->m_textProperties.m_h1.descent;
	// The sketch passes false and leaves splitAfter to the caption, so the caller's choice takes
	// effect after the pair and not between them.
	frame->addItem(new PLANO::ReportFrameItemConstruction2DView(m_sketchData, device, width, spacing, 0, false));

	QString unit = m_sketchData.m_settings.m_chainProperties.m_unit.trimmed();
	// A unit of blanks only is empty after trimming, so the caption then reads "Distances in m."
	if (unit.isEmpty())
		unit = "m";
	m_caption.setText(tr("Construction sketch. Distances in %1.").arg(unit.toHtmlEscaped()));
	frame->addItem(new Panelo::ReportFrameItemTextFrame(&m_caption, device, width, spacing, 0, splitAfter));
}
