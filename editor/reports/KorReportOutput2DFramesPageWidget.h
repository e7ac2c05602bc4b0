#ifndef KorReportOutput2DFramesPageWidgetH
#define KorReportOutput2DFramesPageWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

/*! Settings page "Output data" of the 2D assessment report preview. This version shows nothing yet. */
class KorReportOutput2DFramesPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	explicit KorReportOutput2DFramesPageWidget(QWidget * preview);
};

#endif // KorReportOutput2DFramesPageWidgetH
