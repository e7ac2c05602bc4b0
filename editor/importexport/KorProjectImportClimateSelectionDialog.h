#ifndef KorProjectImportClimateSelectionDialogH
#define KorProjectImportClimateSelectionDialogH

#include <vector>

#include <QDialog>
#include <QString>

#include <KORVINA/ClimateCond.h>

/*! After a version-5 conversion: the weather-station file that replaces tabulated climate
	conditions, and the climate conditions whose data shall come from it.

	Stand-in until the selection form exists: it shows nothing and gives what the form gives when
	it is accepted at once, i.e. no weather file, and only the direct and diffuse short-wave
	radiation conditions ticked (these always come from the weather file).
*/
class KorProjectImportClimateSelectionDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorProjectImportClimateSelectionDialog(QWidget * parent);

	/*! Chooses the weather file and the substituted climate conditions for these conditions. */
	void selectClimateData(const std::vector<KORVINA::ClimateCond> & climateConditions);

	/*! The chosen weather file (with its database placeholder); empty when none was chosen. */
	const QString & climateDataFilePath() const { return m_climateDataFilePath; }
	/*! One flag per climate condition, in the order given: true when it is substituted. */
	const std::vector<bool> & selectedClimateConditions() const { return m_selected; }

private:
	QString				m_climateDataFilePath;
	std::vector<bool>	m_selected;
};

#endif // KorProjectImportClimateSelectionDialogH
