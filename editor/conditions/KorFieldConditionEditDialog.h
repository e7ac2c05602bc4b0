#ifndef KorFieldConditionEditDialogH
#define KorFieldConditionEditDialogH

#include <vector>

#include <QString>

#include <KORVINA/FieldCond.h>

#include "KorBasicEditDialog.h"

class QAbstractButton;
class KorCCSelectorWidget;
class KorScheduleEditDialog;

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
			record not in the project (used to check that the name is unique).
		\param copyOfStored True for a record not in the project that copies a stored one (a
			duplicate): it is judged as the stored record, not as a new one.
	*/
	bool edit(KORVINA::FieldCond & fc, int index, bool copyOfStored);
	/*! Shows and runs the dialog for a record that is no duplicate (the editing call of every
		record dialog). */
	bool edit(KORVINA::FieldCond & fc, int index) { return edit(fc, index, false); }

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
	/*! Fills the parameter fields of the page type from the record (an empty field for a value a
		stored record of that type lacks, else the value a new record starts with). */
	void fillParameterFields(int type);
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
	/*! The checks every parameter field of the page index shares: a field typed into holds a
		value its rule takes, a field left as it was holds a needed value, and the record OK
		would store passes the solver's own check of its parameters. */
	bool checkParameterFields(int index);
	/*! The record OK stores: the stored record (or a new one) with what the form shows. */
	KORVINA::FieldCond resultRecord() const;
	/*! True when the edited record is a stored one of the type: one of the project's, or a copy
		of one (a duplicate, not in the list yet). */
	bool storedAs(int type) const;
	/*! True when the field of row was typed into since it was filled. */
	bool typedInto(std::size_t row) const;
	/*! True when the parameter of row is kept as stored: a stored record of the row's type whose
		field was not typed into. */
	bool keptAsStored(std::size_t row) const;
	/*! True when the temperature sensor combo names an output of the project that holds temperatures. */
	bool sensorListed() const;
	/*! False, after a message box that names the flow direction and focus on the field, unless a
		direction is chosen. */
	bool checkFlowDirection(bool chosen, QWidget * field);
	/*! Stores the fields of the page index into fc. */
	void storePage(int index, KORVINA::FieldCond & fc) const;
	/*! Refills the schedule combo box and selects the given name (else the first entry). */
	void refillSchedules(const QString & selectName);

	/*! One number field of a page and the parameter it shows. */
	struct ParameterField {
		KORVINA::FieldCond::condition_t	type;		///< page
		KORVINA::FieldCond::para_t		para;
		Panelo::ValidatingLineEdit *	edit;
		const char *					unit;		///< unit the field shows
		QString							message;	///< first line of the box naming the field
		double							newValue;	///< shown for a new record; NaN: empty
		bool							optional;	///< may stay empty (then stays unset)
	};
	/*! The parameter fields of every page, in the order of their checks. */
	std::vector<ParameterField>	m_fields;
	/*! The text each field of m_fields showed when it was filled. */
	std::vector<QString>		m_shownTexts;
	/*! True for a field of m_fields the user typed into since it was filled (also when the text is
		the shown one again: a value typed anew is taken as typed). */
	std::vector<bool>			m_edited;

	/*! The form with every page; owned. */
	Ui::KorFieldConditionEditDialog *	m_ui;
	/*! Record being edited (not owned); valid during edit(). */
	KORVINA::FieldCond *		m_fc = nullptr;
	/*! Position of the record in the project list, -1 when not in the project. */
	int							m_index = -1;
	/*! True while the record edited is a stored one (in the project, or a copy of one). */
	bool						m_stored = false;
	/*! Schedule editor, created on first use. */
	KorScheduleEditDialog *		m_scheduleEditDialog = nullptr;
};

#endif // KorFieldConditionEditDialogH
