#ifndef Panelo_DialogsH
#define Panelo_DialogsH

#include <functional>

#include <QColor>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>

class QDialog;
class QWidget;

namespace Panelo {

/*! The one place where the widget library shows modal message boxes, file and colour dialogs
	and runs its own dialogs. Every operation calls a replaceable hook; the default hooks show
	the standard Qt dialogs. Tests replace hooks, so that no modal dialog is left waiting.
*/
class Dialogs {
public:
	/*! The replaceable operations. */
	struct Hooks {
		/*! Critical message box with an OK button. */
		std::function<void(QWidget * parent, const QString & title, const QString & text)> critical;
		/*! Information message box with an OK button. */
		std::function<void(QWidget * parent, const QString & title, const QString & text)> information;
		/*! Information message box of fixed size with an OK button and a check box with
			checkBoxText; returns whether the box was ticked when it closed. */
		std::function<bool(QWidget * parent, const QString & title, const QString & text,
			const QString & checkBoxText)> informationWithCheckBox;
		/*! Information message box with the buttons OK (labelled okText) and Close; returns
			true when OK was chosen. */
		std::function<bool(QWidget * parent, const QString & title, const QString & text,
			const QString & okText)> informationOkClose;
		/*! Question box with the buttons Yes and No and no default button; returns true for Yes. */
		std::function<bool(QWidget * parent, const QString & title, const QString & text)> question;
		/*! Question box with the given buttons and default button (NoButton: none); returns the
			button chosen (the escape button when the box is closed otherwise). */
		std::function<QMessageBox::StandardButton(QWidget * parent, const QString & title, const QString & text,
			QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)> questionWithButtons;
		/*! QFileDialog::getOpenFileName. */
		std::function<QString(QWidget * parent, const QString & caption, const QString & dir,
			const QString & filter, QFileDialog::Options options)> getOpenFileName;
		/*! QFileDialog::getSaveFileName. */
		std::function<QString(QWidget * parent, const QString & caption, const QString & dir,
			const QString & filter, QFileDialog::Options options)> getSaveFileName;
		/*! QFileDialog::getExistingDirectory. */
		std::function<QString(QWidget * parent, const QString & caption, const QString & dir,
			QFileDialog::Options options)> getExistingDirectory;
		/*! A colour dialog starting at the initial colour; an invalid colour when cancelled. */
		std::function<QColor(const QColor & initial, QWidget * parent, const QString & title,
			QColorDialog::ColorDialogOptions options)> getColor;
		/*! Runs a dialog modally and returns its result (QDialog::exec). */
		std::function<int(QDialog & dialog)> exec;
	};

	/*! The hooks in use (the defaults until replaced). */
	static Hooks & hooks();
	/*! The hooks that show the standard Qt dialogs. */
	static Hooks defaultHooks();
	/*! Puts the default hooks back in place. */
	static void restoreDefaults() { hooks() = defaultHooks(); }

	static void critical(QWidget * parent, const QString & title, const QString & text) {
		hooks().critical(parent, title, text);
	}
	static void information(QWidget * parent, const QString & title, const QString & text) {
		hooks().information(parent, title, text);
	}
	static bool informationWithCheckBox(QWidget * parent, const QString & title, const QString & text,
		const QString & checkBoxText)
	{
		return hooks().informationWithCheckBox(parent, title, text, checkBoxText);
	}
	static bool informationOkClose(QWidget * parent, const QString & title, const QString & text,
		const QString & okText)
	{
		return hooks().informationOkClose(parent, title, text, okText);
	}
	static bool question(QWidget * parent, const QString & title, const QString & text) {
		return hooks().question(parent, title, text);
	}
	static QMessageBox::StandardButton questionWithButtons(QWidget * parent, const QString & title,
		const QString & text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
	{
		return hooks().questionWithButtons(parent, title, text, buttons, defaultButton);
	}
	static QString getOpenFileName(QWidget * parent, const QString & caption, const QString & dir,
		const QString & filter, QFileDialog::Options options)
	{
		return hooks().getOpenFileName(parent, caption, dir, filter, options);
	}
	static QString getSaveFileName(QWidget * parent, const QString & caption, const QString & dir,
		const QString & filter, QFileDialog::Options options)
	{
		return hooks().getSaveFileName(parent, caption, dir, filter, options);
	}
	static QString getExistingDirectory(QWidget * parent, const QString & caption, const QString & dir,
		QFileDialog::Options options)
	{
		return hooks().getExistingDirectory(parent, caption, dir, options);
	}
	static QColor getColor(const QColor & initial, QWidget * parent, const QString & title,
		QColorDialog::ColorDialogOptions options)
	{
		return hooks().getColor(initial, parent, title, options);
	}
	static int exec(QDialog & dialog) { return hooks().exec(dialog); }
};

} // namespace Panelo

#endif // Panelo_DialogsH
