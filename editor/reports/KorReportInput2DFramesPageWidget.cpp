#include "KorReportInput2DFramesPageWidget.h"

KorReportInput2DFramesPageWidget::KorReportInput2DFramesPageWidget(QWidget * preview) :
	Panelo::ReportPreviewPageWidget(preview)
{
}
