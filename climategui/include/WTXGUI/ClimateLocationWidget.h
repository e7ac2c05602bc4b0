#ifndef WTXGUI_ClimateLocationWidgetH
#define WTXGUI_ClimateLocationWidgetH

#include <QWidget>

#include <ZEK/Path.h>

#include "WTXGUI/ClimateGuiSettings.h"
#include "WTXGUI/StationInformation.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTextBrowser;

namespace Panelo {
	class BrowseFilenameWidget;
	class ValidatingLineEdit;
	class ValueInputComboBox;
}

namespace WTXGUI {

class ClimateTreeSelector;
class ClimateViewWidget;

/*! Chooses a project's outdoor climate: a station of the standard or user climate database, a
	climate data file, or no climate data. Shows the description, location, time zone, albedo
	and a preview. Choices are reported as climate file reference texts; the project itself is
	never changed here.
*/
class ClimateLocationWidget : public QWidget {
	Q_OBJECT
public:
	/*! The station selected when the user switches to "Select climate data and location". */
	static const char * const DEFAULT_STATION;

	explicit ClimateLocationWidget(QWidget * parent = nullptr);
	~ClimateLocationWidget() override;

	/*! Takes the settings and passes them to the station tree. */
	void setSettings(ClimateGuiSettings settings);
	/*! Shows the project's current choice without emitting any signal.
		\param projectPath Path of the project file.
		\param climateDataPath Resolved (absolute) climate data file; empty for no climate data.
		\param referenceKind 0 standard database, 1 user database, 2 absolute file, 3 project-relative file.
	*/
	void setClimateFileReference(const ZEK::Path & projectPath, const ZEK::Path & climateDataPath, int referenceKind);
	/*! Shows the project's albedo (and holds it) without emitting a signal, as the shortest text
		that reads back as the same number. */
	void setAlbedo(double albedo);

	/*! The form. */
	struct Ui {
		QRadioButton *					radioButtonSelectClimate = nullptr;
		QRadioButton *					radioButtonNoClimateData = nullptr;
		QPushButton *					pushButtonCopyToLocation = nullptr;
		QPushButton *					pushButtonReport = nullptr;
		QPushButton *					pushButtonHelp = nullptr;
		QPushButton *					pushButtonClimateInformation = nullptr;
		QTabWidget *					tabWidget = nullptr;
		ClimateTreeSelector *			widgetTreeSelector = nullptr;
		Panelo::BrowseFilenameWidget *	lineEditClimateDataFilePath = nullptr;
		QLabel *						labelFileNameReference = nullptr;
		QRadioButton *					radioButtonRelativeFilePathProjectDir = nullptr;
		QRadioButton *					radioButtonAbsoluteFilePath = nullptr;
		QGroupBox *						groupBoxDescription = nullptr;
		QTextBrowser *					textBrowserDescription = nullptr;
		QGroupBox *						groupBoxLocation = nullptr;
		Panelo::ValidatingLineEdit *	lineEditLatitude = nullptr;
		Panelo::ValidatingLineEdit *	lineEditLongitude = nullptr;
		QComboBox *						comboBoxTimeZone = nullptr;
		Panelo::ValueInputComboBox *	comboBoxAlbedo = nullptr;
		QGroupBox *						groupBoxPreview = nullptr;
		ClimateViewWidget *				widgetClimateView = nullptr;
	};
	const Ui & ui() const { return m_ui; }
	/*! The station read from the chosen climate data file. */
	const StationInformation & station() const { return m_station; }

public slots:
	void setProjectPath(ZEK::Path newProjectPath);

signals:
	void climateDataPathChanged(QString climateDataPath);
	void albedoChanged(double albedo);
	void showClimateReport();
	void copyClimateToLocation(WTXGUI::StationInformation station);

private slots:
	void onClimateSelected(WTXGUI::StationInformation climate);
	void on_lineEditClimateDataFilePath_editingFinished();
	void on_radioButtonSelectClimate_toggled(bool checked);
	void on_tabWidget_currentChanged(int index);
	void on_radioButtonRelativeFilePathProjectDir_toggled(bool checked);
	void on_comboBoxAlbedo_editingFinishedSuccessfully();
	void on_pushButtonClimateInformation_clicked();
	void on_pushButtonHelp_clicked();
	void on_pushButtonReport_clicked();
	void on_pushButtonCopyToLocation_clicked();

private:
	void buildForm();
	/*! Shows or hides the choice widgets. */
	void showSelection(bool checked);
	/*! Reads the chosen file into m_station (an empty station when that fails).
		\return The reader's reason when the file cannot be used, else an empty text. */
	QString readChosenFile();
	/*! Reads the chooser's file, reports its reference and shows its description and location. */
	void showChosenFile();
	void updateClimateReference();
	QString databaseReference(const QString & absoluteFilePath, bool userDatabase) const;
	/*! Shows the station's description, or the refusal of the chosen file when it is given and the
		station holds no file. */
	void updateDescription(const StationInformation & station, const QString & refusal = QString());
	void updateLocationFields(const StationInformation & station, double albedo);
	/*! Refreshes description and location fields with the station of the current tab. */
	void refreshForTab(int index);

	Ui					m_ui;
	StationInformation	m_station;
	/*! The station the current climate reference points to: the location fields show it while a
		refused file leaves that reference in place. Empty without a readable reference. */
	StationInformation	m_referenceStation;
	ClimateGuiSettings	m_settings;
	int					m_referenceKind = 0;
	ZEK::Path			m_climateDataFilePath;
	ZEK::Path			m_projectPath;
	/*! The chooser's text as the last project update showed it: leaving it unchanged reports nothing. */
	QString				m_shownFile;
	double				m_albedo = 0.2;
};

} // namespace WTXGUI

#endif // WTXGUI_ClimateLocationWidgetH
