#ifndef KorBasicEditDialogH
#define KorBasicEditDialogH

#include <QDialog>

namespace Panelo {
	class ValidatingLineEdit;
}

/*! The base of the condition editors: checks of numeric fields that name the fault in a message
	box and put the cursor into the faulty field. */
class KorBasicEditDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorBasicEditDialog(QWidget * parent);

	/*! True when the edit holds a valid value. Otherwise shows the edit's tool tip in a critical
		message box, selects the edit's text, focuses it and returns false. The enabled state
		of the edit does not matter. */
	bool checkInput(Panelo::ValidatingLineEdit * edit);
	/*! As checkInput(), with the text "A number is expected here." in place of the tool tip. */
	bool checkNumberInput(Panelo::ValidatingLineEdit * edit);

private:
	/*! The common part of both checks. */
	bool checkEdit(Panelo::ValidatingLineEdit * edit, const QString & message);
};

#endif // KorBasicEditDialogH
