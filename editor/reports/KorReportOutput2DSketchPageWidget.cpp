#include "KorReportOutput2DSketchPageWidget.h"

KorReportOutput2DSketchPageWidget::KorReportOutput2DSketchPageWidget(QWidget * preview, KorReportBase * /*report*/,
	const KORVINA::Project * /*project*/) :
	Panelo::ReportPreviewPageWidget(preview)
{
}
