#ifndef KorReportInput1DInputPageWidgetH
#define KorReportInput1DInputPageWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

/*! Settings page "Input data" of the 1D input-data report preview. This version shows nothing yet. */
class KorReportInput1DInputPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	explicit KorReportInput1DInputPageWidget(QWidget * preview);
};

#endif // KorReportInput1DInputPageWidgetH
