#ifndef Panelo_LanguageHandlerH
#define Panelo_LanguageHandlerH

#include <QLocale>
#include <QString>

class QObject;
class QTranslator;
class QWidget;

namespace Panelo {

/*! Chooses the user interface language and installs the program's and Qt's translations from
	the resources directory. The chosen language is kept in the QSettings store under "LangID".
*/
class LanguageHandler {
public:
	/*! The single instance (created on first use). */
	static LanguageHandler & instance();

	/*! Stores the names of the settings store and the language file name; call it first. */
	static void setup(const QString & organization, const QString & program, const QString & languageFileName);

	/*! The language to use: the stored one, else that of the system locale, else "en". */
	static QString langId();

	/*! Removes the current translations and installs those of the language; sets the number
		convention (setNumberConvention()). The language is stored as the choice when its
		translation is installed ("en" always); when the store cannot be written, writeProblem()
		names the file and why (also logged as an error). */
	void installTranslator(QString langId);

	/*! Stores the language as the choice and checks that the store was written: writeProblem()
		names the file and why when not (a store refused at start, a link to another file, a
		write-protected file, a failed write). */
	void storeLanguage(const QString & langId);

	/*! The settings file and the reason when the last choice of a language could not be stored,
		else empty. */
	const QString & writeProblem() const { return m_writeProblem; }

	/*! Sets the one number convention of the program, whatever the language: the default QLocale
		writes and reads numbers with a decimal point and without group separators (a text with a
		comma is refused), a comma typed or pasted into a number spin box is refused with the
		reason naming the decimal point, as in every line edit, and the C library's numeric locale
		is "C". A number box's text is taken
		whole or refused with the reason when the box is left, at Enter and before every action
		set off while it has the focus (a shortcut, a click on a tool bar, a menu bar or a button
		that takes no focus); a refused text keeps the box's value and holds the action back. */
	static void setNumberConvention();

	/*! Marks a number field other than a spin box (a line edit, an editable combo box) as showing
		a typed text it does not take, with the reason; an empty reason clears the mark. While the
		marked field has the focus, the actions that would read it (a shortcut, a click elsewhere)
		are held back and the reason is shown, as for a number spin box. */
	static void setRefusedText(QObject * field, const QString & reason);
	/*! The reason set by setRefusedText(); empty for a field that takes its text. */
	static QString refusedText(const QObject * field);
	/*! The visible field of the window (its docks, floating or not, and its other widgets, also
		one on a tab page not in front) that shows a refused text (setRefusedText()); nullptr when
		there is none. */
	static QWidget * refusedFieldIn(const QWidget * window);
	/*! True when a field of the window shows a refused text, whichever widget has had the focus
		since it was typed: the field gets the focus back and shows its reason. A save, a close or
		a quit that asks it is held back, so that it never takes the value from before the text. */
	static bool holdRefusedText(QWidget * window);

	/*! True while a translator of the program / of Qt is installed. */
	bool hasAppTranslator() const { return m_appTranslator != nullptr; }
	bool hasQtTranslator() const { return m_qtTranslator != nullptr; }

private:
	LanguageHandler() = default;
	~LanguageHandler();
	LanguageHandler(const LanguageHandler &) = delete;
	LanguageHandler & operator=(const LanguageHandler &) = delete;

	/*! Loads a translation file into a new translator; null when it cannot be loaded. */
	static QTranslator * loadTranslator(const QString & filePath);

	static QString		m_organization;
	static QString		m_program;
	static QString		m_languageFileName;

	QTranslator *		m_appTranslator = nullptr;
	QTranslator *		m_qtTranslator = nullptr;
	/*! The file and the reason of the last choice that could not be stored. */
	QString				m_writeProblem;
};

} // namespace Panelo

#endif // Panelo_LanguageHandlerH
