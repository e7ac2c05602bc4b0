#ifndef KorReportOutput1DFramesPageWidgetH
#define KorReportOutput1DFramesPageWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

/*! Settings page "Output data" of the 1D assessment report preview. This version shows nothing yet. */
class KorReportOutput1DFramesPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	explicit KorReportOutput1DFramesPageWidget(QWidget * preview);
};

#endif // KorReportOutput1DFramesPageWidgetH
