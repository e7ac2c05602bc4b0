#ifndef KorReportInput1DInputPageWidgetH
#define KorReportInput1DInputPageWidgetH

#include <Panelo/ReportPreviewPageWidget.h>

class QCheckBox;
class QFrame;

/*! Page "Input data" of the input report previews: switches the report frames on and off and
	chooses the climate charts of the interface and source frames. The chart options are report
	settings shared by the 1D and 2D input reports; the frame switches are the preview's.
*/
class KorReportInput1DInputPageWidget : public Panelo::ReportPreviewPageWidget {
	Q_OBJECT
public:
	/*! The parent must be the report's Panelo::ReportPreview. */
	explicit KorReportInput1DInputPageWidget(QWidget * parent);

	QCheckBox * interfacesCheckBox() const { return m_interfaces; }
	QCheckBox * sourcesCheckBox() const { return m_sources; }
	QFrame * interfaceOptions() const { return m_interfaceOptions; }
	QFrame * sourceOptions() const { return m_sourceOptions; }
	QCheckBox * outdoorClimateChartsCheckBox() const { return m_outdoorClimateCharts; }
	QCheckBox * wtaIndoorChartsCheckBox() const { return m_wtaIndoorCharts; }
	QCheckBox * sourceClimateChartsCheckBox() const { return m_sourceClimateCharts; }

public slots:
	/*! Shows the chart options of the handed-over settings without writing them back. */
	void onSettingsChanged();
	/*! Shows each option panel exactly while its frame is switched on. */
	void onFrameToggled(bool checked);
	void onOutdoorClimateChartsToggled(bool checked);
	void onWTAIndoorChartsToggled(bool checked);
	void onSourceClimateChartsToggled(bool checked);

protected:
	/*! The texts are translated in the context given. */
	KorReportInput1DInputPageWidget(QWidget * parent, const char * translationContext);

private:
	void setUp(const char * translationContext);

	QCheckBox *	m_projectInfo = nullptr;
	QCheckBox *	m_construction = nullptr;
	QCheckBox *	m_interfaces = nullptr;
	QCheckBox *	m_contactConditions = nullptr;
	QCheckBox *	m_initialConditions = nullptr;
	QCheckBox *	m_solverSettings = nullptr;
	QCheckBox *	m_sources = nullptr;
	QCheckBox *	m_outputs = nullptr;
	QFrame *	m_interfaceOptions = nullptr;
	QFrame *	m_sourceOptions = nullptr;
	QCheckBox *	m_outdoorClimateCharts = nullptr;
	QCheckBox *	m_wtaIndoorCharts = nullptr;
	QCheckBox *	m_sourceClimateCharts = nullptr;
};

#endif // KorReportInput1DInputPageWidgetH
