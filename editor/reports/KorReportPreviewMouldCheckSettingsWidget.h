#ifndef KorReportPreviewMouldCheckSettingsWidgetH
#define KorReportPreviewMouldCheckSettingsWidgetH

#include <QWidget>

namespace Ui {
	class KorReportPreviewMouldCheckSettingsWidget;
}
namespace KORVINA {
	class Project;
}

class KorOutputReportData;
class KorReportSettings;

/*! Panel "Mould check" on the assessment page of the 1D output report: sketch switch, the two model
	switches and the three VTT classes, written into the report settings at once. */
class KorReportPreviewMouldCheckSettingsWidget : public QWidget {
	Q_OBJECT
public:
	explicit KorReportPreviewMouldCheckSettingsWidget(QWidget * parent);
	~KorReportPreviewMouldCheckSettingsWidget() override;

	/*! Binds the widget (borrowed pointers) and shows the settings; without moisture results the
		whole widget is disabled. */
	void setup(KorReportSettings * settings, const KorOutputReportData * data, const KORVINA::Project * project);

signals:
	void settingsChanged();

private slots:
	void on_checkBoxConstruction_clicked(bool checked);
	void on_checkBoxMouldIsopleth_clicked(bool checked);
	void on_checkBoxMouldVTT_clicked(bool checked);
	void on_comboBoxVTTMaterial_currentIndexChanged(int index);
	void on_comboBoxVTTSurface_currentIndexChanged(int index);
	void on_comboBoxVTTDecline_currentIndexChanged(int index);

private:
	/*! The class boxes are enabled with the VTT model; their labels grey out without it. */
	void updateVTTControls(bool vtt);

	Ui::KorReportPreviewMouldCheckSettingsWidget *	m_ui;
	KorReportSettings *			m_settings = nullptr;
	const KorOutputReportData *	m_data = nullptr;
	const KORVINA::Project *	m_project = nullptr;
};

#endif // KorReportPreviewMouldCheckSettingsWidgetH
