#ifndef KorReportOutput2DSketchPageWidgetH
#define KorReportOutput2DSketchPageWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

namespace KORVINA {
	class Project;
}

class KorReportBase;

/*! Settings page "Sketch settings" of the 2D assessment report preview. This version shows nothing yet. */
class KorReportOutput2DSketchPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	KorReportOutput2DSketchPageWidget(QWidget * preview, KorReportBase * report, const KORVINA::Project * project);
};

#endif // KorReportOutput2DSketchPageWidgetH
