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
	/*! True unless the stored value, left as it was, lies outside the range of the quantity;
		then shows why and focuses the value. */
	bool checkStoredValue(KORVINA::PhysicalRange::Quantity q);

	Ui::KorInitialConditionEditDialog *	m_ui;
	/*! The condition being edited (not owned, valid only during edit()). */
	KORVINA::InitialCond *				m_initialCond = nullptr;
	/*! Position of the edited condition in the project list; -1 when it is not in the project. */
	int									m_index = -1;
	/*! The reference text edit() showed for the stored condition. */
	QString								m_shownReference;
	/*! True once the reference was typed into after the dialog filled it. */
	bool								m_referenceTyped = false;
};

#endif // KorInitialConditionEditDialogH
