#ifndef KorvinaTest_CellTypingH
#define KorvinaTest_CellTypingH

#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QTableWidget>
#include <QTest>

#include <Panelo/ValidatingLineEdit.h>

namespace KorvinaTest {

/*! Runs the pending events and the deferred deletes a few times over, so that an editor a key or a
	click opens or closes is open or gone afterwards. */
inline void settle() {
	for (int i = 0; i < 3; ++i) {
		QCoreApplication::processEvents();
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
	}
}

/*! The open editor of a cell of the table; nullptr when none is open. */
inline Panelo::ValidatingLineEdit * openCellEditor(const QTableWidget * table) {
	for (Panelo::ValidatingLineEdit * edit : table->findChildren<Panelo::ValidatingLineEdit *>())
		if (edit->isVisible())
			return edit;
	return nullptr;
}

/*! Opens the editor of the cell as a user does (the table focused, the cell made current and
	edited) and types the text over the editor's own; an empty text deletes it. Returns the editor,
	nullptr when none opened. Include only from test programs that link Qt Test and Panelo. */
inline Panelo::ValidatingLineEdit * typeIntoCell(QTableWidget * table, int row, int column, const QString & text) {
	table->setFocus();
	table->setCurrentCell(row, column);
	table->editItem(table->item(row, column));
	settle();
	Panelo::ValidatingLineEdit * edit = openCellEditor(table);
	if (edit == nullptr)
		return nullptr;
	edit->selectAll();
	QTest::keyClicks(edit, text);
	if (text.isEmpty())
		QTest::keyClick(edit, Qt::Key_Delete);
	return edit;
}

} // namespace KorvinaTest

#endif // KorvinaTest_CellTypingH
