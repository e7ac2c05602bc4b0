#ifndef KorReportOutput1DFramesPageWidgetH
#define KorReportOutput1DFramesPageWidgetH

#include "KorReportFrameSwitchesPageWidget.h"

/*! Page "Output data" of the 1D assessment report preview: switches the report's frames. */
class KorReportOutput1DFramesPageWidget : public KorReportFrameSwitchesPageWidget {
	Q_OBJECT
public:
	/*! The parent is the report preview. */
	explicit KorReportOutput1DFramesPageWidget(QWidget * preview);
};

#endif // KorReportOutput1DFramesPageWidgetH
