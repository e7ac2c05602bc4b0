#ifndef KorClimateConditionEditDialogH
#define KorClimateConditionEditDialogH

#include <ZEK/Unit.h>

#include "KorBasicEditDialog.h"

class QAbstractButton;
class QListWidgetItem;

namespace KORVINA {
	class ClimateCond;
}

namespace Ui {
	class KorClimateConditionEditDialog;
}

/*! The modal editor of one climate condition: name, type, kind and the parameters of the kind
	(constant, one or two sine waves, a data file, an input of the exported co-simulation model),
	with chart previews of the curve. It changes only the condition handed to edit(); the caller
	pushes the undo command. */
class KorClimateConditionEditDialog : public KorBasicEditDialog {
	Q_OBJECT
public:
	explicit KorClimateConditionEditDialog(QWidget * parent);
	~KorClimateConditionEditDialog() override;

	/*! Shows the condition and runs the dialog. On acceptance the condition is replaced by the
		edited one and true is returned; otherwise it stays unchanged.
		\param index Position of the condition in the project's list, -1 for a condition not in
			the list (only used to check that the name is unique).
	*/
	bool edit(KORVINA::ClimateCond & cc, int index);

	/*! Recomputes the stored file reference from the chosen file and the reference mode. */
	void updateFileNameReference();

public slots:
	/*! Checks the input; closes the dialog only when everything is valid. */
	void accept() override;
	/*! Redraws both previews from the current content of the form. */
	void onParameterEditingFinished();

private slots:
	void on_comboBoxType_currentIndexChanged(int index);
	void on_comboBoxKind_currentIndexChanged(int index);
	void on_lineEditName_textChanged(const QString & arg1);
	void on_pushButtonPresetDailyCycle_clicked();
	void on_pushButtonPresetAnnualCycle_clicked();
	void on_checkBoxLinearInterpolation_toggled(bool checked);
	void on_checkBoxClipMin_toggled(bool checked);
	void on_checkBoxClipMax_toggled(bool checked);
	void on_checkBoxUseCyclicData_toggled(bool checked);
	void on_filepathClimateDataFile_editingFinished();
	void on_radioButtonRelativeFilePath_toggled(bool checked);
	void on_radioButtonRelToUserClimateDB_toggled(bool checked);
	void on_radioButtonAbsoluteFilePath_toggled(bool checked);
	void on_pushButtonImportDataFile_clicked();
	void on_pushButtonEditTexteditor_clicked();
	void on_listWidgetColumnSelection_currentItemChanged(QListWidgetItem * current);
	void on_buttonBox_clicked(QAbstractButton * button);

private:
	/*! Loads the controls of the data-file page from the condition. */
	void loadFilePage(const KORVINA::ClimateCond & cc);
	/*! Writes the sine parameters of the form (kind 1 or 2) into cc. */
	void storeSineParameters(KORVINA::ClimateCond & cc, int kind) const;
	/*! Writes file reference, flags, shift and clipping of the data-file page into cc. */
	void storeFilePage(KORVINA::ClimateCond & cc) const;
	/*! Writes shift and (checked) clipping values into cc. */
	void storeShiftAndClipping(KORVINA::ClimateCond & cc) const;
	/*! Clears the inputs of the other kinds' pages (after a change of kind or quantity): the
		values, and for any kind but the data file its file reference, flags and shift; clipping
		stays while its unit fits the quantity shown. */
	void clearOtherKindParameters(KORVINA::ClimateCond & cc) const;
	/*! The preview refresh of a data-file condition, with the column list of CSV/TSV files. */
	void refreshFilePreview(KORVINA::ClimateCond & cc);
	/*! Shows the stacked page of the kind (and the second sine wave for kind 2). */
	void showKindPage(int kind);

	/*! The form. */
	Ui::KorClimateConditionEditDialog *	m_ui;
	/*! The condition of the running edit(), not owned; null before the first edit(). */
	KORVINA::ClimateCond *				m_cc = nullptr;
	/*! Position of the edited condition in the project list, -1 for a new one. */
	int									m_index = -1;
	/*! Unit of the chosen condition type. */
	ZEK::Unit							m_valueUnit;
};

#endif // KorClimateConditionEditDialogH
