#ifndef PLANO_SketchDialogsH
#define PLANO_SketchDialogsH

#include <functional>

#include <QString>

class QDialog;
class QWidget;

namespace PLANO {

/*! The modal dialogs of the sketch widget: file dialogs, message boxes and running its own
	dialogs. Every operation calls a replaceable hook; the default hooks show the standard Qt
	dialogs. Tests replace the hooks, so that no modal dialog is left waiting.
*/
class SketchDialogs {
public:
	struct Hooks {
		/*! QFileDialog::getSaveFileName; selectedFilter (may be null) receives the chosen filter. */
		std::function<QString(QWidget * parent, const QString & caption, const QString & dir,
			const QString & filter, QString * selectedFilter)> getSaveFileName;
		/*! QFileDialog::getOpenFileName. */
		std::function<QString(QWidget * parent, const QString & caption, const QString & dir,
			const QString & filter)> getOpenFileName;
		/*! Warning box with an OK button. */
		std::function<void(QWidget * parent, const QString & title, const QString & text)> warning;
		/*! Plain message box with an OK button, without title. */
		std::function<void(QWidget * parent, const QString & text)> message;
		/*! Runs a dialog modally and returns its result (QDialog::exec). */
		std::function<int(QDialog & dialog)> exec;
	};

	/*! The hooks in use (the defaults until replaced). */
	static Hooks & hooks();
	/*! The hooks that show the standard Qt dialogs. */
	static Hooks defaultHooks();
	/*! Puts the default hooks back in place. */
	static void restoreDefaults() { hooks() = defaultHooks(); }

	static QString getSaveFileName(QWidget * parent, const QString & caption, const QString & dir,
		const QString & filter, QString * selectedFilter = nullptr)
	{
		return hooks().getSaveFileName(parent, caption, dir, filter, selectedFilter);
	}
	static QString getOpenFileName(QWidget * parent, const QString & caption, const QString & dir,
		const QString & filter)
	{
		return hooks().getOpenFileName(parent, caption, dir, filter);
	}
	static void warning(QWidget * parent, const QString & title, const QString & text) {
		hooks().warning(parent, title, text);
	}
	static void message(QWidget * parent, const QString & text) { hooks().message(parent, text); }
	static int exec(QDialog & dialog) { return hooks().exec(dialog); }
};

} // namespace PLANO

#endif // PLANO_SketchDialogsH
