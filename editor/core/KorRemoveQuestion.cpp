/*
 * Joins the users' names into one comma-separated text, in the unspecified order of the set, and
 * asks over the main window when the application interface exists.
 */
#include "KorRemoveQuestion.h"

#include <Panelo/Dialogs.h>

#include "KorAppInterface.h"

bool KorRemoveQuestion::confirm(const QSet<QString> & users, const QString & title, const QString & question) {
	if (users.isEmpty())
		return true;
	QString names;
	for (const QString & name : users)
		names += name + ", ";
	names.chop(2);
	QWidget * parent = KorAppInterface::instance() != nullptr ? KorAppInterface::instance()->mainWindow() : nullptr;
	return Panelo::Dialogs::question(parent, title, question.arg(names));
}
