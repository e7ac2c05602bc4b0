#include "KorBasicEditDialog.h"

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

KorBasicEditDialog::KorBasicEditDialog(QWidget * parent) :
	QDialog(parent)
{
}


bool KorBasicEditDialog::checkInput(Panelo::ValidatingLineEdit * edit) {
	// a disabled edit shows no tool tip; its error text is then the one set up with its limits
	const QString message = edit->toolTip().isEmpty() ? edit->m_toolTip : edit->toolTip();
	return checkEdit(edit, message);
}


bool KorBasicEditDialog::checkNumberInput(Panelo::ValidatingLineEdit * edit) {
	return checkEdit(edit, tr("A number is expected here."));
}


bool KorBasicEditDialog::checkEdit(Panelo::ValidatingLineEdit * edit, const QString & message) {
	if (edit->isValid())
		return true;
	Panelo::Dialogs::critical(this, QString(), message);
	edit->selectAll();
	edit->setFocus();
	return false;
}
