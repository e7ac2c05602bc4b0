#ifndef KorNewProjectWPCalculationTypeH
#define KorNewProjectWPCalculationTypeH

#include <QWizardPage>

class QComboBox;

namespace KORVINA {
	class Init;
}

namespace Panelo {
	class ParameterEdit;
}

/*! The duration of a simulation as its edits take it: the range of
	KORVINA::PhysicalRange::SimulationDuration (1 s to 1000 a), checked in the unit the edit's
	unit combo box shows. Used by this page and by the simulation settings. */
namespace KorDurationRule {

/*! Sets the edit up with its unit combo box (units of s) and keeps its range in the chosen unit. */
void setup(Panelo::ParameterEdit * edit, QComboBox * units);
/*! Takes the range into the unit the combo box shows; needed after a unit was selected without
	signals, as ParameterEdit::setFromParameter() does. */
void followUnit(Panelo::ParameterEdit * edit, const QComboBox * units);

} // namespace KorDurationRule

namespace Ui {
	class KorNewProjectWPCalculationType;
}

/*! Page "Calculation setup" of the new-project wizard: pure thermal or hygrothermal simulation,
	start date and duration; the end date follows from both and is only shown.
	Publishes the fields "thermalCalculation" and "hygrothermalCalculation".
*/
class KorNewProjectWPCalculationType : public QWizardPage {
	Q_OBJECT
public:
	explicit KorNewProjectWPCalculationType(QWidget * parent = nullptr);
	~KorNewProjectWPCalculationType() override;

	/*! Start at 1 January 2020 0:00, duration 5 a, end 1 January 2025. */
	void setDefaults();
	/*! Import pre-fill: checks the hygrothermal or the pure thermal radio button. */
	void setFromSeed(bool hygrothermal);

	/*! Writes balance-equation module, start year, interval start and duration. */
	void storeInit(KORVINA::Init & init) const;

	/*! Incomplete while the start date cannot be read or the duration is not one of the
		simulation duration's range (KorDurationRule). */
	bool isComplete() const override;
	/*! Inputs survive going back. */
	void cleanupPage() override {}

private slots:
	void on_lineEditStartDate_editingFinished();
	void on_lineEditDuration_editingFinishedSuccessfully();
	/*! Start date or duration typed: the page may have become (in)complete. */
	void onTimeFrameEdited();

private:
	void updateEndDate();

	Ui::KorNewProjectWPCalculationType *	m_ui;
};

#endif // KorNewProjectWPCalculationTypeH
