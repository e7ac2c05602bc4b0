/*
 * Builds the page with the moisture and mould panels and passes data between them, the report and
 * the preview. When the base class signals settingsChanged, onSettingsChanged hands both panels
 * the settings and the report's result data. A panel's own settingsChanged goes the other way and
 * leaves the page as reportSettingsChanged.
 */
#include "KorReportOutput1DAssessmentPageWidget.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

#include "KorReportOutput1D.h"
#include "KorReportPreviewMoistAccumulationSettingsWidget.h"
#include "KorReportPreviewMouldCheckSettingsWidget.h"

namespace {

/*! A styled panel with its heading label; returns the panel's layout. */
QVBoxLayout * addPanel(QWidget * page, QVBoxLayout * pageLayout, const QString & heading) {
	QFrame * panel = new QFrame(page);
	panel->setFrameShape(QFrame::StyledPanel);
	QVBoxLayout * layout = new QVBoxLayout(panel);
	layout->setContentsMargins(8, 8, 8, 8);
	layout->setSpacing(6);
	layout->addWidget(new QLabel(heading, panel));
	pageLayout->addWidget(panel);
	return layout;
}

} // namespace


// The cast yields null for a report of another type; onSettingsChanged then returns early and the
// panels stay unbound.
KorReportOutput1DAssessmentPageWidget::KorReportOutput1DAssessmentPageWidget(QWidget * preview, KorReportBase * report) :
	Panelo::ReportPreviewPageWidget(preview),
	m_report(dynamic_cast<KorReportOutput1D *>(report))
{
	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->setContentsMargins(8, 8, 8, 8);
	layout->setSpacing(8);
	QVBoxLayout * moisture = addPanel(this, layout, tr("Moisture accumulation"));
	// The layout was constructed on its frame, so parentWidget() returns that frame, which thereby
	// owns the settings widget.
	m_moistAccumulation = new KorReportPreviewMoistAccumulationSettingsWidget(moisture->parentWidget());
	moisture->addWidget(m_moistAccumulation);
	QVBoxLayout * mould = addPanel(this, layout, tr("Mould check"));
	m_mouldCheck = new KorReportPreviewMouldCheckSettingsWidget(mould->parentWidget());
	mould->addWidget(m_mouldCheck);
	layout->addStretch(1);

	connect(this, &Panelo::ReportPreviewPageWidget::settingsChanged,
			this, &KorReportOutput1DAssessmentPageWidget::onSettingsChanged);
	connect(m_moistAccumulation, &KorReportPreviewMoistAccumulationSettingsWidget::settingsChanged,
			this, &KorReportOutput1DAssessmentPageWidget::onInnerSettingsChanged);
	connect(m_mouldCheck, &KorReportPreviewMouldCheckSettingsWidget::settingsChanged,
			this, &KorReportOutput1DAssessmentPageWidget::onInnerSettingsChanged);
}


void KorReportOutput1DAssessmentPageWidget::onSettingsChanged() {
	KorReportSettings * settings = dynamic_cast<KorReportSettings *>(m_reportSettings);
	if (settings == nullptr || m_report == nullptr)
		return;
	// The panel gets a writable pointer to the report's own result data, because layer selections
	// are stored there and not in the settings.
	m_moistAccumulation->setup(settings, &m_report->outputReportData(), &m_report->projectHelper());
	m_mouldCheck->setup(settings, &m_report->outputReportData(), m_report->project());
}


void KorReportOutput1DAssessmentPageWidget::onInnerSettingsChanged() {
	emit reportSettingsChanged();
}
