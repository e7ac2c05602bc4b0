#include "KorReportOutput2DFramesPageWidget.h"

KorReportOutput2DFramesPageWidget::KorReportOutput2DFramesPageWidget(QWidget * preview) :
	Panelo::ReportPreviewPageWidget(preview)
{
}
