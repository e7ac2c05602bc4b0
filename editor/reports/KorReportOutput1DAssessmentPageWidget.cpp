#include "KorReportOutput1DAssessmentPageWidget.h"

KorReportOutput1DAssessmentPageWidget::KorReportOutput1DAssessmentPageWidget(QWidget * preview, KorReportBase * /*report*/) :
	Panelo::ReportPreviewPageWidget(preview)
{
}
