#ifndef KorReasonDialogH
#define KorReasonDialogH

#include <QDialog>
#include <QMessageBox>
#include <QString>

class QLabel;
class QPlainTextEdit;

/*! A message box for texts of any length, such as a reader's or the solver's reason, which may hold
	names and paths of hundreds of characters without a blank: the text wraps (inside long words too)
	and scrolls in a read-only field, the box keeps to the available area of its screen and its OK
	button stays in view. A short text gives a small box. An optional introduction stands above the
	text; the icon is that of a message box.
*/
class KorReasonDialog : public QDialog {
	Q_OBJECT
public:
	KorReasonDialog(QWidget * parent, const QString & title, const QString & intro, const QString & text,
					QMessageBox::Icon icon = QMessageBox::NoIcon);

	/*! The introduction (empty when there is none). */
	QString intro() const;
	/*! The text shown in the field. */
	QString text() const;

	/*! Shows the box with the critical icon through Panelo::Dialogs::exec (the box's object name
		is given, so that callers and tests can tell the boxes apart). */
	static void critical(QWidget * parent, const QString & objectName, const QString & title, const QString & text);

	/*! True when the text does not fit a standard message box, which cuts a word wider than the
		screen and grows beyond it with many lines: a word (a name, a path) of more than 80
		characters, more than 25 lines or more than 2000 characters. */
	static bool needsFitting(const QString & text);

	/*! Lets every critical and information box of Panelo::Dialogs whose text needsFitting() be
		this box, with the critical or information icon; the other boxes stay as they were (the
		hooks in use before are called for them). Once at the program's start. */
	static void installFittingHooks();

private:
	/*! Sizes the box to its text, within the available area of the screen of parent. */
	void fitToText(QWidget * parent);

	QLabel *			m_intro;
	QPlainTextEdit *	m_text;
};

#endif // KorReasonDialogH
