#ifndef Panelo_LanguageStringEditWidget3H
#define Panelo_LanguageStringEditWidget3H

#include <string>

#include <QWidget>

#include <ZEK/MultiLanguageString.h>

namespace Panelo {

/*! Edits the English text, the current language's text and the text of a third, selectable
	language of a multi-language value side by side. */
class LanguageStringEditWidget3 : public QWidget {
	Q_OBJECT
public:
	LanguageStringEditWidget3(const std::string & currentLanguage, bool showLanguageSelection,
		QWidget * parent = nullptr);
	~LanguageStringEditWidget3() override;

	/*! Shows the third language and its text (without fallback). */
	void set3rdLanguage(const std::string & languageId);
	/*! Stores a copy and fills the three rows; filling never changes the value. */
	void setMultiLanguageString(const ZEK::MultiLanguageString & str);
	const ZEK::MultiLanguageString & multiLanguageString() const { return m_string; }
	void setReadOnly(bool readOnly);

	const std::string & thirdLanguage() const { return m_thirdLanguage; }

signals:
	void editingFinished();
	void textChanged(const ZEK::MultiLanguageString & str);

private slots:
	void on_lineEditEnglish_textChanged(const QString & arg1);
	void on_lineEditCurrent_textChanged(const QString & arg1);
	void on_lineEdit3rdLanguage_textChanged(const QString & arg1);
	void on_comboBoxThirdLanguage_currentTextChanged(const QString & arg1);

private:
	struct Form;

	/*! Stores a typed text for the language and signals the change. */
	void store(const QString & text, const std::string & languageId);

	Form *						m_ui;
	ZEK::MultiLanguageString	m_string;
	std::string					m_currentLanguage;
	std::string					m_thirdLanguage = "it";
	bool						m_filling = false;
};

} // namespace Panelo

#endif // Panelo_LanguageStringEditWidget3H
