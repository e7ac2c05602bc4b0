#ifndef KorSimulationModelOptionsH
#define KorSimulationModelOptionsH

#include <QWidget>

namespace Ui {
	class KorSimulationModelOptions;
}

namespace Panelo {
	class ValidatingLineEdit;
}

class QAbstractButton;
class KorSaltModelOptionsDialog;
class KorVOCModelOptionsDialog;

/*! The model options page of the simulation view: balance equations, model switches, default
	initial state, thermal conductivity choice, simulation time frame and four output settings of
	the open project. Every change is one undo command (Init or output settings); the page
	refreshes from the project after such changes and after a whole new project.
*/
class KorSimulationModelOptions : public QWidget {
	Q_OBJECT
public:
	explicit KorSimulationModelOptions(QWidget * parent = nullptr);
	~KorSimulationModelOptions() override;

	/*! The form (tests look into it). */
	Ui::KorSimulationModelOptions * ui() const { return m_ui; }
	/*! The salt model dialog, nullptr until its button was pressed. */
	KorSaltModelOptionsDialog * saltDialog() const { return m_saltDialog; }
	/*! The VOC model dialog, nullptr until its button was pressed. */
	KorVOCModelOptionsDialog * vocDialog() const { return m_vocDialog; }

public slots:
	void onProjectModified(int modificationType, void * data);

private slots:
	void on_groupBoxBalanceEnergy_clicked(bool);
	void on_groupBoxBalanceMoisture_clicked(bool);
	void on_groupBoxBalanceAir_clicked(bool);
	void on_groupBoxBalanceSalt_clicked(bool);
	void on_groupBoxBalanceVOC_clicked(bool);
	void on_checkBoxUseAnisotropy_clicked(bool);
	void on_checkBoxUseKirchoffPotential_clicked(bool checked);
	void on_checkBoxMoistureFlowUseGravity_clicked(bool);
	void on_checkBoxAirFlowUseGravity_clicked(bool);
	void on_checkBoxPreventOverfilling_clicked(bool);
	void on_checkBoxMoistureFlowUseIce_clicked(bool);
	void on_checkBoxMoistureUseStrictMaterialChecks_clicked(bool);
	void on_checkBoxUpperTemperatureRange_clicked(bool);
	void on_lineEditInitialTemperature_editingFinishedSuccessfully();
	void on_lineEditInitialRelativeHumidityT_editingFinishedSuccessfully();
	void on_lineEditInitialRelativeHumidity_editingFinishedSuccessfully();
	void onRadioButtonLambdaSwitched();
	void on_pushButtonSaltOptions_clicked();
	void on_pushButtonVOCOptions_clicked();
	void on_lineEditStartDate_editingFinished();
	void on_lineEditEndDate_editingFinished();
	void on_lineEditDuration_editingFinishedSuccessfully();
	void on_checkBoxBinaryOutputs_toggled(bool checked);
	void on_comboBoxOutputTimeUnit_currentIndexChanged(int index);
	void on_lineEditOverHygRH_editingFinishedSuccessfully();
	void on_spinBoxOutputASCIIPrecision_valueChanged(int);
	void on_spinBoxOutputASCIIPrecision_editingFinished();

private:
	/*! Composes and stores the balance-equation module identifier from the groups. */
	void updateBalanceEquationModule();
	/*! Stores model flag index from the box (keyword and true when checked, else cleared). */
	void storeFlag(int index, const QAbstractButton * checkBox);
	/*! Stores the default relative humidity from the edit. */
	void storeRelativeHumidity(const Panelo::ValidatingLineEdit * edit);
	/*! Shows the Init block. */
	void updateUi();
	/*! Shows the four output settings. */
	void updateOutputs();
	/*! Shows start, end and duration. */
	void updateTimeFrame();
	/*! Stores the duration edit's value when it is positive and differs from the stored one. */
	void storeDuration();
	/*! Stores the precision of the spin box when it differs from the stored one. */
	void storeAsciiPrecision();
	/*! Enables the thermal conductivity choice when energy is on and moisture off. */
	void updateLambdaOptionsEnabled();

	Ui::KorSimulationModelOptions *	m_ui;
	KorSaltModelOptionsDialog *		m_saltDialog = nullptr;
	KorVOCModelOptionsDialog *		m_vocDialog = nullptr;
};

#endif // KorSimulationModelOptionsH
