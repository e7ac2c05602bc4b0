#ifndef KorFieldConditionEditDialogH
#define KorFieldConditionEditDialogH

#include <vector>

#include <QString>

#include "KorBasicEditDialog.h"

class QAbstractButton;
class KorCCSelectorWidget;
class KorScheduleEditDialog;

namespace KORVINA {
	class FieldCond;
}

namespace Panelo {
	class ValidatingLineEdit;
}

namespace Ui {
	class KorFieldConditionEditDialog;
}

/*! The modal editor of one field condition (a source or sink inside the construction): name,
	type, schedule and one page of parameters and climate data per type. It changes only the
	record handed to edit(); the caller pushes the undo command. Schedules and climate conditions
	created or changed from inside the dialog are pushed at once as undo steps of their own.
*/
class KorFieldConditionEditDialog : public KorBasicEditDialog {
	Q_OBJECT
public:
	explicit KorFieldConditionEditDialog(QWidget * parent);
	~KorFieldConditionEditDialog() override;

	/*! Shows the record and runs the dialog. On acceptance the record is rebuilt from the
		controls and true is returned; otherwise the record stays unchanged.
		\param index Position of the record in the project's field-condition list, -1 for a
			record not in the project (only used to check that the name is unique).
	*/
	bool edit(KORVINA::FieldCond & fc, int index);

public slots:
	/*! Checks name, schedule and the page of the current type; closes the dialog only when
		every check passes. */
	void accept() override;

private slots:
	void on_comboBoxType_currentIndexChanged(int index);
	void on_comboBoxSchedule_editTextChanged(const QString & arg1);
	void on_pushButtonEditSchedule_clicked();
	void onClimateConditionEdited(int ccType, const QString & newName);
	void onAdditionalClimateConditionEdited(int accType, const QString & newName);
	void on_buttonBox_clicked(QAbstractButton * button);

	void on_radioButtonEnergySourceDensity_clicked(bool checked);
	void on_radioButtonEnergySourcePower_clicked(bool checked);
	void on_comboBoxEneSourceSensorTemperature_currentIndexChanged(int index);
	void on_radioButtonMoistureSourceDensity_clicked(bool checked);
	void on_radioButtonMoistureMassFlow_clicked(bool checked);
	void on_checkBoxMoistureSourceDefaultMinimum_clicked(bool checked);
	void on_checkBoxMoistureSourceDefaultMaximum_clicked(bool checked);
	void on_checkBox_XDirection_clicked(bool checked);
	void on_checkBox_YDirection_clicked(bool checked);
	void on_checkBox_ZDirection_clicked(bool checked);
	void on_radioButtonAirChangeRate_clicked(bool checked);
	void on_radioButtonAirVolumeFlow_clicked(bool checked);

private:
	/*! The eight climate-data selectors of the pages. */
	std::vector<KorCCSelectorWidget *> selectors() const;
	/*! The condition types of the rows of a selector, in row order. */
	std::vector<int> rowsOf(const KorCCSelectorWidget * selector) const;
	/*! True when the stored name of the edited record names a field condition of the project. */
	/*! True when the rain source's interface box names an interface of the project that carries rain. */
	bool rainInterfaceListed() const;
	bool recordIsInProject() const;

	/*! Fills the controls of page index from the stored record (run on every type change). */
	void fillPageOnSelection(int index);
	/*! Fills every page from the record when the dialog opens. */
	void fillPagesOnOpening();
	/*! Radio pair and limits of the moisture page (on opening and on selection alike). */
	void fillMoisturePage();
	void fillWaterConvectionPage();
	void fillVolumeAbsorptionEdits();
	/*! Checks one of the buttons of a radio pair and shows the matching row. */
	void setEnergyPair(bool power);
	void setMoisturePair(bool massFlow);
	void setAirChangePair(bool flowRate);
	/*! Enables the captions and edits of both sides of an axis (0 X, 1 Y, 2 Z). */
	void setAxisEnabled(int axis, bool enabled);

	/*! The checks of the page of the current type; false at the first fault. */
	bool checkPage(int index);
	/*! How checkRow() checks a row. */
	enum RowKind {
		NeededRow,		///< a row of a ClimateCond::condition_t that must hold a choice
		AdditionalRow,	///< a row of a FieldCond::additionalClimate_t that must hold a choice
		OptionalRow		///< a row of a ClimateCond::condition_t that may stay empty
	};
	/*! Runs a row check of a selector; on a fault adds the box naming the quantity. */
	bool checkRow(KorCCSelectorWidget * selector, int ccType, const QString & quantity,
				  RowKind kind = NeededRow);
	/*! True when the edit is valid; otherwise shows the message, selects the text and focuses it. */
	bool checkValue(Panelo::ValidatingLineEdit * edit, const QString & message);
	/*! True unless the stored parameter, left as it was in the edit, lies outside the range of
		the quantity (p a FieldCond::para_t); then shows the message, selects the text and focuses it. */
	bool checkStoredValue(Panelo::ValidatingLineEdit * edit, int p, const char * unit,
						  KORVINA::PhysicalRange::Quantity q, const QString & message);
	/*! False, after a message box that names the flow direction and focus on the field, unless a
		direction is chosen. */
	bool checkFlowDirection(bool chosen, QWidget * field);
	/*! Stores the fields of the page of the current type into the record. */
	void storePage(int index);
	/*! Refills the schedule combo box and selects the given name (else the first entry). */
	void refillSchedules(const QString & selectName);

	/*! The form with every page; owned. */
	Ui::KorFieldConditionEditDialog *	m_ui;
	/*! Record being edited (not owned); valid during edit(). */
	KORVINA::FieldCond *		m_fc = nullptr;
	/*! Position of the record in the project list, -1 when not in the project. */
	int							m_index = -1;
	/*! Schedule editor, created on first use. */
	KorScheduleEditDialog *		m_scheduleEditDialog = nullptr;
};

#endif // KorFieldConditionEditDialogH
