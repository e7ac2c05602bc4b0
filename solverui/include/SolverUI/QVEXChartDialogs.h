#ifndef QVEXChartDialogsH
#define QVEXChartDialogsH

#include <functional>

#include <QPoint>
#include <QString>

class QAction;
class QMenu;
class QWidget;

/*! The modal parts of the chart widget: its file dialog, its message box and its context menu.
	Every operation calls a replaceable hook; the default hooks show the standard Qt dialogs and
	run the menu. Tests replace the hooks, so that nothing modal is left waiting.
*/
class QVEXChartDialogs {
public:
	struct Hooks {
		/*! QFileDialog::getSaveFileName; an empty text when cancelled. */
		std::function<QString(QWidget * parent, const QString & caption, const QString & dir,
			const QString & filter)> getSaveFileName;
		/*! Warning box with an OK button. */
		std::function<void(QWidget * parent, const QString & title, const QString & text)> warning;
		/*! Runs the menu at the global position (QMenu::exec); returns the chosen action or null. */
		std::function<QAction *(QMenu & menu, const QPoint & globalPos)> execMenu;
	};

	/*! The hooks in use (the defaults until replaced). */
	static Hooks & hooks();
	/*! The hooks that show the standard Qt dialogs. */
	static Hooks defaultHooks();
	/*! Puts the default hooks back in place. */
	static void restoreDefaults() { hooks() = defaultHooks(); }

	static QString getSaveFileName(QWidget * parent, const QString & caption, const QString & dir,
		const QString & filter)
	{
		return hooks().getSaveFileName(parent, caption, dir, filter);
	}
	static void warning(QWidget * parent, const QString & title, const QString & text) {
		hooks().warning(parent, title, text);
	}
	static QAction * execMenu(QMenu & menu, const QPoint & globalPos) {
		return hooks().execMenu(menu, globalPos);
	}
};

#endif // QVEXChartDialogsH
