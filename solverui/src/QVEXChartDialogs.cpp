/*
 * Keeps the functions behind the chart's file, warning and menu dialogs in one shared set, filled
 * with the Qt dialogs on first use. A function assigned through the hooks() reference stays in
 * place from then on.
 */
#include "SolverUI/QVEXChartDialogs.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

QVEXChartDialogs::Hooks & QVEXChartDialogs::hooks() {
	static Hooks h = defaultHooks();
	return h;
}


QVEXChartDialogs::Hooks QVEXChartDialogs::defaultHooks() {
	Hooks h;
	h.getSaveFileName = [](QWidget * parent, const QString & caption, const QString & dir, const QString & filter) {
		return QFileDialog::getSaveFileName(parent, caption, dir, filter);
	};
	h.warning = [](QWidget * parent, const QString & title, const QString & text) {
		QMessageBox::warning(parent, title, text, QMessageBox::Ok);
	};
	h.execMenu = [](QMenu & menu, const QPoint & globalPos) { return menu.exec(globalPos); };
	return h;
}
