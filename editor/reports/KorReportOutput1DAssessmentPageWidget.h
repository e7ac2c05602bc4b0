#ifndef KorReportOutput1DAssessmentPageWidgetH
#define KorReportOutput1DAssessmentPageWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

class KorReportBase;

/*! Settings page "Assessment settings" of the 1D assessment report preview. This version shows nothing yet. */
class KorReportOutput1DAssessmentPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	KorReportOutput1DAssessmentPageWidget(QWidget * preview, KorReportBase * report);
};

#endif // KorReportOutput1DAssessmentPageWidgetH
