/*
 * Opens a web address with the desktop's handler and shows a warning box when that fails. Both
 * steps go through one process-wide set of functions, handed out by reference, so replacing a
 * member changes every later openPage() call.
 */
#include "WTXGUI/WebPageOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QMessageBox>

namespace WTXGUI {

WebPageOpener::Hooks WebPageOpener::defaultHooks() {
	Hooks h;
	h.openUrl = [](const QUrl & url) { return QDesktopServices::openUrl(url); };
	h.warning = [](QWidget * parent, const QString & title, const QString & text) {
		QMessageBox::warning(parent, title, text, QMessageBox::Ok);
	};
	return h;
}

WebPageOpener::Hooks & WebPageOpener::hooks() {
	static Hooks h = defaultHooks();
	return h;
}

void WebPageOpener::openPage(QWidget * parent, const QUrl & url) {
	if (!hooks().openUrl(url))
		hooks().warning(parent, QCoreApplication::translate("WTXGUI::WebPageOpener", "Website error!"),
			QCoreApplication::translate("WTXGUI::WebPageOpener", "Cannot open website '%1'").arg(url.toString()));
}

} // namespace WTXGUI
