#ifndef KorProjectPropertiesViewH
#define KorProjectPropertiesViewH

#include <string>

#include <QWidget>

#include <WTXGUI/ClimateGuiSettings.h>
#include <WTXGUI/StationInformation.h>

namespace Ui {
	class KorProjectPropertiesView;
}

/*! The project view (view 0 of the main window): the climate location form and the project
	description side by side. Choices in the form become undo commands; the form follows the
	project after every relevant modification. Opens the location climate report and copies a
	station's climate file into the project's directory.
*/
class KorProjectPropertiesView : public QWidget {
	Q_OBJECT
public:
	explicit KorProjectPropertiesView(QWidget * parent);
	~KorProjectPropertiesView() override;

	/*! How the form shows a climate data file reference: 0 standard climate database, 1 user
		climate database, 3 relative to the project directory, 2 anything else (also no file). */
	static int referenceKind(const std::string & climateDataFilePath);

	/*! The record that configures the climate form (filled at construction). */
	const WTXGUI::ClimateGuiSettings & climateGuiSettings() const { return m_climateGuiSettings; }

public slots:
	void onProjectModified(int modificationType, void * data);
	void onClimateDataPathChanged(QString climateDataPath);
	void onProjectPathChanged(QString projectFileName);
	void onAlbedoChanged(double albedo);
	void onShowClimateReport();
	void onCopyClimateToLocation(WTXGUI::StationInformation station);

protected:
	/*! The first time the view shows, the climate and location side gets three quarters of its width. */
	void showEvent(QShowEvent * event) override;

private:
	/*! Hands the project's climate file reference to the form. */
	void updateClimateFileReference();
	/*! Shows the project's albedo in the form. */
	void updateAlbedo();

	Ui::KorProjectPropertiesView *	m_ui;
	WTXGUI::ClimateGuiSettings		m_climateGuiSettings;
	/*! Whether the splitter got its first division. */
	bool	m_splitterDivided = false;
};

#endif // KorProjectPropertiesViewH
