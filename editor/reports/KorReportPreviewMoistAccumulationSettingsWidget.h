#ifndef KorReportPreviewMoistAccumulationSettingsWidgetH
#define KorReportPreviewMoistAccumulationSettingsWidgetH

#include <QWidget>

namespace Ui {
	class KorReportPreviewMoistAccumulationSettingsWidget;
}

class QListWidgetItem;
class KorOutputReportData;
class KorReportProjectHelper;
class KorReportSettings;

/*! Panel of the moisture-accumulation check on the assessment page of the 1D output report: the
	stability threshold, total construction or selected layers, and per-layer charts. Writes into
	the report settings and the selected flags of the loaded series and announces every change. */
class KorReportPreviewMoistAccumulationSettingsWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorReportPreviewMoistAccumulationSettingsWidget(QWidget * parent);
	~KorReportPreviewMoistAccumulationSettingsWidget() override;

	/*! Binds the widget (borrowed pointers) and fills it; without moisture results the whole
		widget is disabled. */
	void setup(KorReportSettings * settings, KorOutputReportData * data, const KorReportProjectHelper * helper);

signals:
	/*! The user changed a report setting or the layer selection. */
	void settingsChanged();

private slots:
	void on_radioButtonTotalConstruction_clicked();
	void on_radioButtonLayerSelection_clicked();
	void on_checkBoxShowLayers_clicked(bool checked);
	void on_doubleSpinBoxStabilityPercentage_valueChanged(double value);
	void on_listWidgetLayerSelection_itemChanged(QListWidgetItem * item);

private:
	Ui::KorReportPreviewMoistAccumulationSettingsWidget *	m_ui;
	KorReportSettings *				m_settings = nullptr;
	KorOutputReportData *			m_data = nullptr;
	const KorReportProjectHelper *	m_helper = nullptr;
};

#endif // KorReportPreviewMoistAccumulationSettingsWidgetH
