/*
 * Provides the message boxes, file choosers and colour chooser of the program as a table of
 * replaceable functions. hooks() hands out a reference to the one shared table, so assigning to an
 * entry changes the dialog for all later callers; defaultHooks() builds a fresh table from which
 * an entry can be restored. The plain message boxes go through runBox(), while the two with a
 * check box or a renamed button build their own, and all of them are widened to fit their title.
 */
#include "Panelo/Dialogs.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>

namespace Panelo {

namespace {

/*! Room in a title bar besides the title (the window's icon and its buttons), in font heights. */
const int TITLE_BAR_ROOM = 10;

/*! Makes the box wide enough for its whole title in the window's title bar: a short text would
	give a narrow box whose title the window system cuts. */
void keepTitleWhole(QMessageBox & box) {
	// Relies on QMessageBox laying itself out in a grid; with another layout the box just keeps
	// its width.
	QGridLayout * grid = qobject_cast<QGridLayout *>(box.layout());
	if (grid == nullptr || box.windowTitle().isEmpty())
		return;
	QFont bold = box.font();
	bold.setBold(true);
	const QFontMetrics metrics(bold);
	const int width = metrics.horizontalAdvance(box.windowTitle()) + TITLE_BAR_ROOM * metrics.height();
	// An item of no height in a new last row, spanning all columns, forces the minimum width. A
	// title 200 pixels wide in a font 16 pixels high gives 200 + 10 * 16 = 360.
	grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0,
		1, grid->columnCount());
}

/*! A message box of the icon, title, text and buttons with its whole title, run. */
QMessageBox::StandardButton runBox(QMessageBox::Icon icon, QWidget * parent, const QString & title,
	const QString & text, QMessageBox::StandardButtons buttons,
	QMessageBox::StandardButton defaultButton = QMessageBox::NoButton)
{
	QMessageBox box(icon, title, text, buttons, parent);
	if (defaultButton != QMessageBox::NoButton)
		box.setDefaultButton(defaultButton);
	keepTitleWhole(box);
	// -1 means that no button accounts for the closing, so there is none to look up below; callers
	// get Cancel even if the box had no such button.
	if (box.exec() == -1)
		return QMessageBox::Cancel;
	return box.standardButton(box.clickedButton());
}

} // namespace

Dialogs::Hooks & Dialogs::hooks() {
	// Filled on the first call only; later changes to the entries are not synchronised between
	// threads.
	static Hooks current = defaultHooks();
	return current;
}

Dialogs::Hooks Dialogs::defaultHooks() {
	Hooks h;
	h.critical = [](QWidget * parent, const QString & title, const QString & text) {
		runBox(QMessageBox::Critical, parent, title, text, QMessageBox::Ok);
	};
	h.information = [](QWidget * parent, const QString & title, const QString & text) {
		runBox(QMessageBox::Information, parent, title, text, QMessageBox::Ok);
	};
	h.informationWithCheckBox = [](QWidget * parent, const QString & title, const QString & text,
		const QString & checkBoxText)
	{
		QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent,
			Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
		QCheckBox * check = new QCheckBox(checkBoxText, &box);
		box.setCheckBox(check);
		// Runs after the check box is in place, so that the spacer lands below the rows already
		// taken.
		keepTitleWhole(box);
		box.exec();
		// The box owns the check box, so its state is read before the box goes out of scope. It
		// counts however the box was closed.
		return check->isChecked();
	};
	h.informationOkClose = [](QWidget * parent, const QString & title, const QString & text,
		const QString & okText)
	{
		QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok | QMessageBox::Close, parent);
		// Only the label changes: the button is still Ok for the comparison below.
		box.button(QMessageBox::Ok)->setText(okText);
		keepTitleWhole(box);
		return box.exec() == QMessageBox::Ok;
	};
	h.question = [](QWidget * parent, const QString & title, const QString & text) {
		// Everything but Yes counts as a no, including a box closed without an answer.
		return runBox(QMessageBox::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No)
			== QMessageBox::Yes;
	};
	h.questionWithButtons = [](QWidget * parent, const QString & title, const QString & text,
		QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
	{
		return runBox(QMessageBox::Question, parent, title, text, buttons, defaultButton);
	};
	// The file and directory choosers return an empty string when the user cancels, and getColor
	// an invalid colour.
	h.getOpenFileName = [](QWidget * parent, const QString & caption, const QString & dir,
		const QString & filter, QFileDialog::Options options)
	{
		return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr, options);
	};
	h.getSaveFileName = [](QWidget * parent, const QString & caption, const QString & dir,
		const QString & filter, QFileDialog::Options options)
	{
		return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, options);
	};
	h.getExistingDirectory = [](QWidget * parent, const QString & caption, const QString & dir,
		QFileDialog::Options options)
	{
		return QFileDialog::getExistingDirectory(parent, caption, dir, options);
	};
	h.getColor = [](const QColor & initial, QWidget * parent, const QString & title,
		QColorDialog::ColorDialogOptions options)
	{
		return QColorDialog::getColor(initial, parent, title, options);
	};
	h.exec = [](QDialog & dialog) { return dialog.exec(); };
	return h;
}

} // namespace Panelo
