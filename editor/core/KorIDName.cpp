/*
 * Judges the name typed into a dialog's field, stopping at the first check that fails. Neither the
 * field nor any record is changed: after true the field may still hold outer white space, so the
 * caller takes the name through fromTyped().
 */
#include "KorIDName.h"

#include <QCoreApplication>
#include <QLineEdit>

#include <Panelo/Dialogs.h>

namespace KorIDName {

namespace {

void pointAt(QLineEdit * field, bool select) {
	if (select)
		field->selectAll();
	field->setFocus();
}

} // namespace


bool accept(QWidget * dialog, QLineEdit * field, const std::function<bool(const QString & name)> & isTaken,
	Highlight highlight, const QString & takenText)
{
	const QString name = fromTyped(field->text());
	if (name.isEmpty()) {
		Panelo::Dialogs::critical(dialog, QCoreApplication::translate("KorIDName", "Input error"),
			QCoreApplication::translate("KorIDName", "Please enter an ID name!"));
		if (highlight != Highlight::None)
			pointAt(field, highlight == Highlight::SelectAll);
		return false;
	}
	if (isTaken(name)) {
		const QString text = !takenText.isEmpty() ? takenText
			: QCoreApplication::translate("KorIDName", "The ID name '%1' exists already. Please select a different ID name!");
		Panelo::Dialogs::critical(dialog, QCoreApplication::translate("KorIDName", "Input error"), text.arg(name));
		// A taken name is selected even for Highlight::Focus, so that typing replaces it; an empty
		// one is selected only for SelectAll.
		if (highlight != Highlight::None)
			pointAt(field, true);
		return false;
	}
	return true;
}

} // namespace KorIDName
