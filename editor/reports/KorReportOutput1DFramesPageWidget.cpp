/*
 * Hands the base class six pairs of a translated title and a frame id; the ids come from
 * KorReportOutput1D::FrameId, so they follow that enum.
 */
#include "KorReportOutput1DFramesPageWidget.h"

#include "KorReportOutput1D.h"

KorReportOutput1DFramesPageWidget::KorReportOutput1DFramesPageWidget(QWidget * preview) :
	KorReportFrameSwitchesPageWidget(preview, {
		{ tr("Project information"), KorReportOutput1D::FrameProjectInfo },
		{ tr("Solver data"), KorReportOutput1D::FrameSolverInfo },
		{ tr("Construction sketch"), KorReportOutput1D::FrameConstruction },
		{ tr("Moisture accumulation"), KorReportOutput1D::FrameMoistureAccumulation },
		{ tr("Frost assessment"), KorReportOutput1D::FrameFrostRisk },
		{ tr("Mould growth"), KorReportOutput1D::FrameMouldRisk } })
{
}
