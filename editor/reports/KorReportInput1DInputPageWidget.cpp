#include "KorReportInput1DInputPageWidget.h"

KorReportInput1DInputPageWidget::KorReportInput1DInputPageWidget(QWidget * preview) :
	Panelo::ReportPreviewPageWidget(preview)
{
}
