#ifndef WTXGUI_WebPageOpenerH
#define WTXGUI_WebPageOpenerH

#include <functional>

#include <QString>
#include <QUrl>

class QWidget;

namespace WTXGUI {

/*! Opens web pages with the desktop's browser and shows warning boxes, through replaceable hooks
	(tests replace them, so that no browser starts and no box waits). */
class WebPageOpener {
public:
	struct Hooks {
		/*! Opens the address in the desktop's web browser; false when that fails. */
		std::function<bool(const QUrl & url)> openUrl;
		/*! Warning message box with an OK button. */
		std::function<void(QWidget * parent, const QString & title, const QString & text)> warning;
	};

	/*! The hooks in use (the defaults until replaced). */
	static Hooks & hooks();
	/*! The hooks that use QDesktopServices and QMessageBox. */
	static Hooks defaultHooks();
	static void restoreDefaults() { hooks() = defaultHooks(); }

	/*! Opens the page; when it cannot be opened, a warning "Website error!" names the address. */
	static void openPage(QWidget * parent, const QUrl & url);
};

} // namespace WTXGUI

#endif // WTXGUI_WebPageOpenerH
