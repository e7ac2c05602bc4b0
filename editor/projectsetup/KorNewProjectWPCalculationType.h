#ifndef KorNewProjectWPCalculationTypeH
#define KorNewProjectWPCalculationTypeH

#include <QWizardPage>

namespace KORVINA {
	class Init;
}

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

	/*! Incomplete while the start date or the duration cannot be read. */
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
