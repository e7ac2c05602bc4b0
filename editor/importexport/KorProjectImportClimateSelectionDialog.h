#ifndef KorProjectImportClimateSelectionDialogH
#define KorProjectImportClimateSelectionDialogH

#include <memory>
#include <vector>

#include <QDialog>
#include <QString>

#include <KORVINA/ClimateCond.h>

namespace Ui {
	class KorProjectImportClimateSelectionDialog;
}

/*! After a version-5 conversion: the weather-station file that replaces tabulated climate
	conditions, and the climate conditions whose data shall come from it. Accepting and closing
	the dialog give the same results; the short-wave radiation conditions are always taken from
	the weather file.
*/
class KorProjectImportClimateSelectionDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorProjectImportClimateSelectionDialog(QWidget * parent);
	~KorProjectImportClimateSelectionDialog() override;

	/*! Lists the stations of the climate databases and the climate conditions, runs the dialog
		and keeps the choice. */
	void selectClimateData(const std::vector<KORVINA::ClimateCond> & climateConditions);

	/*! The chosen weather file (with its database placeholder); empty when none was chosen. */
	const QString & climateDataFilePath() const { return m_climateDataFilePath; }
	/*! One flag per climate condition, in the order given: true when it is substituted. */
	const std::vector<bool> & selectedClimateConditions() const { return m_selected; }

private slots:
	/*! Shows the description of the chosen station. */
	void on_comboBoxClimate_currentIndexChanged(int index);

private:
	/*! Fills the combo box: the entry without weather data, then the stations of the settings. */
	void updateClimateDataList();
	/*! One row with a check box per climate condition. */
	void updateClimateConditionTable(const std::vector<KORVINA::ClimateCond> & climateConditions);

	std::unique_ptr<Ui::KorProjectImportClimateSelectionDialog>	m_ui;
	QString				m_climateDataFilePath;
	std::vector<bool>	m_selected;
};

#endif // KorProjectImportClimateSelectionDialogH
