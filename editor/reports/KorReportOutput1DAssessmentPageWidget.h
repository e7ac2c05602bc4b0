#ifndef KorReportOutput1DAssessmentPageWidgetH
#define KorReportOutput1DAssessmentPageWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

class KorReportBase;
class KorReportOutput1D;
class KorReportPreviewMoistAccumulationSettingsWidget;
class KorReportPreviewMouldCheckSettingsWidget;

/*! Page "Assessment settings" of the 1D assessment report preview: the panels of the
	moisture-accumulation check and of the mould check; their changes lay the report out again. */
class KorReportOutput1DAssessmentPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	/*! The parent is the report preview; the report a KorReportOutput1D. */
	KorReportOutput1DAssessmentPageWidget(QWidget * preview, KorReportBase * report);

	KorReportPreviewMoistAccumulationSettingsWidget * moistAccumulationSettings() const { return m_moistAccumulation; }
	KorReportPreviewMouldCheckSettingsWidget * mouldCheckSettings() const { return m_mouldCheck; }

private slots:
	/*! Binds both panels to the settings and the report's result data. */
	void onSettingsChanged();
	/*! Relays a panel's change to the preview. */
	void onInnerSettingsChanged();

private:
	KorReportOutput1D *									m_report;
	KorReportPreviewMoistAccumulationSettingsWidget *	m_moistAccumulation;
	KorReportPreviewMouldCheckSettingsWidget *			m_mouldCheck;
};

#endif // KorReportOutput1DAssessmentPageWidgetH
