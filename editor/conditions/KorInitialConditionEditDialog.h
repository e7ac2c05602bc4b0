#ifndef KorInitialConditionEditDialogH
#define KorInitialConditionEditDialogH

#include "KorBasicEditDialog.h"

namespace KORVINA {
	class InitialCond;
}

namespace Ui {
	class KorInitialConditionEditDialog;
}

/*! Edits one initial condition: name, quantity, value in the quantity's unit and, for solution
	and salt quantities, the molality or the salt name. The dialog only changes the record handed
	in; the caller pushes the undo command.
*/
class KorInitialConditionEditDialog : public KorBasicEditDialog {
	Q_OBJECT
public:
	explicit KorInitialConditionEditDialog(QWidget * parent);
	~KorInitialConditionEditDialog() override;

	/*! Fills the dialog from the condition and runs it. On acceptance the condition is rebuilt from
		the input and true is returned; otherwise it stays untouched. index is the position of the
		condition in the project's initial-condition list (-1 when it is not in the project); that
		entry is skipped in the duplicate-name check. */
	bool edit(KORVINA::InitialCond & initialCond, int index);

public slots:
	/*! Checks name, value and reference; closes the dialog only when all pass. */
	void accept() override;

private slots:
	void on_comboBoxType_currentIndexChanged(int index);

private:
	/*! The condition as OK stores it: what the user left as it was keeps its value, unit and
		text, a value or reference typed into is taken as typed. */
	KORVINA::InitialCond resultRecord() const;
	/*! True when the value field shows the stored value as edit() filled it in. */
	bool valueKeptAsStored() const;

	Ui::KorInitialConditionEditDialog *	m_ui;
	/*! The condition being edited (not owned, valid only during edit()). */
	KORVINA::InitialCond *				m_initialCond = nullptr;
	/*! Position of the edited condition in the project list; -1 when it is not in the project. */
	int									m_index = -1;
	/*! The value text edit() showed for the stored condition. */
	QString								m_shownValue;
	/*! The reference text edit() showed for the stored condition. */
	QString								m_shownReference;
	/*! True once the reference was typed into after the dialog filled it. */
	bool								m_referenceTyped = false;
};

#endif // KorInitialConditionEditDialogH
