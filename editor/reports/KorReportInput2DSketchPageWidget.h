#ifndef KorReportInput2DSketchPageWidgetH
#define KorReportInput2DSketchPageWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

namespace KORVINA {
	class Project;
}

class KorReportBase;

/*! Settings page "Sketch settings" of the 2D input-data report preview. This version shows nothing yet. */
class KorReportInput2DSketchPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	KorReportInput2DSketchPageWidget(QWidget * preview, KorReportBase * report, const KORVINA::Project * project);
};

#endif // KorReportInput2DSketchPageWidgetH
