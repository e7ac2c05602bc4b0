/*
 * Reuses the 1D input page, passing its own translation context.
 */
#include "KorReportInput2DFramesPageWidget.h"

KorReportInput2DFramesPageWidget::KorReportInput2DFramesPageWidget(QWidget * parent) :
	KorReportInput1DInputPageWidget(parent, "KorReportInput2DFramesPageWidget")
{
}
