#ifndef KorReportInput2DFramesPageWidgetH
#define KorReportInput2DFramesPageWidgetH

#include "KorReportInput1DInputPageWidget.h"

/*! Page "Input data" of the 2D input report preview: the page of the 1D report with its texts
	in its own translation context. */
class KorReportInput2DFramesPageWidget : public KorReportInput1DInputPageWidget {
	Q_OBJECT
public:
	/*! The parent must be the report's Panelo::ReportPreview. */
	explicit KorReportInput2DFramesPageWidget(QWidget * parent);
};

#endif // KorReportInput2DFramesPageWidgetH
