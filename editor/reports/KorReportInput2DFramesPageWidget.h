#ifndef KorReportInput2DFramesPageWidgetH
#define KorReportInput2DFramesPageWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

/*! Settings page "Input data" of the 2D input-data report preview. This version shows nothing yet. */
class KorReportInput2DFramesPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	explicit KorReportInput2DFramesPageWidget(QWidget * preview);
};

#endif // KorReportInput2DFramesPageWidgetH
