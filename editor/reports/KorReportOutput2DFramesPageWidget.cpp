/*
 * Hands the base class five pairs of title and frame id for the 2D report; there is no mould
 * entry, as KorReportOutput2D::FrameId has no such id.
 */
#include "KorReportOutput2DFramesPageWidget.h"

#include "KorReportOutput2D.h"

KorReportOutput2DFramesPageWidget::KorReportOutput2DFramesPageWidget(QWidget * preview) :
	KorReportFrameSwitchesPageWidget(preview, {
		{ tr("Project information"), KorReportOutput2D::FrameProjectInfo },
		{ tr("Solver data"), KorReportOutput2D::FrameSolverInfo },
		{ tr("Construction sketch"), KorReportOutput2D::FrameConstruction },
		{ tr("Moisture accumulation"), KorReportOutput2D::FrameMoistureAccumulation },
		{ tr("Frost assessment"), KorReportOutput2D::FrameFrostRisk } })
{
}
