#ifndef KorReportOutput2DFramesPageWidgetH
#define KorReportOutput2DFramesPageWidgetH

#include "KorReportFrameSwitchesPageWidget.h"

/*! Page "Output data" of the 2D assessment report preview: switches the report's frames. */
class KorReportOutput2DFramesPageWidget : public KorReportFrameSwitchesPageWidget {
	Q_OBJECT
public:
	/*! The parent is the report preview. */
	explicit KorReportOutput2DFramesPageWidget(QWidget * preview);
};

#endif // KorReportOutput2DFramesPageWidgetH
