#include "KorReportInput2DSketchPageWidget.h"

KorReportInput2DSketchPageWidget::KorReportInput2DSketchPageWidget(QWidget * preview, KorReportBase * /*report*/,
	const KORVINA::Project * /*project*/) :
	Panelo::ReportPreviewPageWidget(preview)
{
}
