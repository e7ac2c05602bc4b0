/*
 * Connects four check boxes of the form with the frame ids of the location climate report, through
 * the preview that is passed as parent.
 */
#include "KorReportLocationInputWidget.h"
#include "ui_KorReportLocationInputWidget.h"

#include <Panelo/ReportPreview.h>

#include "KorReportLocationClimate.h"

KorReportLocationInputWidget::KorReportLocationInputWidget(QWidget * parent) :
	Panelo::ReportPreviewPageWidget(parent),
	m_ui(new Ui::KorReportLocationInputWidget)
{
	m_ui->setupUi(this);
	Panelo::ReportPreview * preview = qobject_cast<Panelo::ReportPreview *>(parent);
	Q_ASSERT(preview != nullptr);
	// Q_ASSERT vanishes in release builds, so this test still keeps a null or foreign parent from
	// being dereferenced; the boxes then stay unconnected.
	if (preview == nullptr)
		return;
	preview->addFrameCheckBox(m_ui->checkBoxProjectInformation, KorReportLocationClimate::FrameProjectInfo);
	preview->addFrameCheckBox(m_ui->checkBoxClimateCharts, KorReportLocationClimate::FrameClimateCharts);
	preview->addFrameCheckBox(m_ui->checkBoxClimateDescription, KorReportLocationClimate::FrameClimateDescription);
	preview->addFrameCheckBox(m_ui->checkBoxClimateAdditional, KorReportLocationClimate::FrameClimateAdditional);
}


KorReportLocationInputWidget::~KorReportLocationInputWidget() {
	delete m_ui;
}
