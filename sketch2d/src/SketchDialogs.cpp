/*
 * Routes file dialogs, message boxes and the execution of dialogs through replaceable functions,
 * with the usual Qt dialogs as defaults. Callers can thus run without real windows once other
 * functions are set in hooks().
 */
#include <PLANO/SketchDialogs.h>

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace PLANO {

// Returns a reference to the single set of functions, filled with the defaults on the first call,
// so a replacement stays in force for later calls.
SketchDialogs::Hooks & SketchDialogs::hooks() {
	static Hooks h = defaultHooks();
	return h;
}


SketchDialogs::Hooks SketchDialogs::defaultHooks() {
	Hooks h;
	h.getSaveFileName = [](QWidget * parent, const QString & caption, const QString & dir, const QString & filter,
						   QString * selectedFilter) {
		// Qt returns an empty string when the user cancels.
		return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
	};
	h.getOpenFileName = [](QWidget * parent, const QString & caption, const QString & dir, const QString & filter) {
		return QFileDialog::getOpenFileName(parent, caption, dir, filter);
	};
	h.warning = [](QWidget * parent, const QString & title, const QString & text) {
		QMessageBox::warning(parent, title, text, QMessageBox::Ok);
	};
	h.message = [](QWidget * parent, const QString & text) {
		QMessageBox box(parent);
		box.setText(text);
		box.exec();
	};
	h.exec = [](QDialog & dialog) { return dialog.exec(); };
	return h;
}

} // namespace PLANO
