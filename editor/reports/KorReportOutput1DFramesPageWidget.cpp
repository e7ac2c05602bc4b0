#include "KorReportOutput1DFramesPageWidget.h"

KorReportOutput1DFramesPageWidget::KorReportOutput1DFramesPageWidget(QWidget * preview) :
	Panelo::ReportPreviewPageWidget(preview)
{
}
