#ifndef Panelo_LanguageStringEditWidget1H
#define Panelo_LanguageStringEditWidget1H

#include <string>

#include <QWidget>

#include <ZEK/MultiLanguageString.h>

class QLineEdit;
class QToolButton;

namespace Panelo {

/*! One-line field for the text of a multi-language value in the user's current language, with
	a "..." button that opens the three-language dialog. */
class LanguageStringEditWidget1 : public QWidget {
	Q_OBJECT
public:
	explicit LanguageStringEditWidget1(QWidget * parent = nullptr);
	~LanguageStringEditWidget1() override;

	/*! Stores the languages; the field shows them at the next fill. */
	void setLanguages(const std::string & currentLanguage, const std::string & thirdLanguage,
		bool showLanguageSelection);
	/*! Stores a copy and shows the current language's text (else English, else the encoded
		form). Showing never changes the value. */
	void setMultiLanguageString(const ZEK::MultiLanguageString & str);
	const ZEK::MultiLanguageString & multiLanguageString() const { return m_string; }
	void setReadOnly(bool readOnly);
	/*! Window title of the dialog. */
	void setDialogTitle(const QString & title) { m_dialogTitle = title; }

	QLineEdit * lineEdit() const;
	QToolButton * toolButton() const;

signals:
	void editingFinished();
	void textChanged(const ZEK::MultiLanguageString & str);

public slots:
	/*! Stores the text for the current language without showing or signalling it. */
	void setText(const QString & text);

private slots:
	void on_lineEdit_textChanged(const QString & arg1);
	void on_toolButton_clicked();

private:
	struct Form;

	Form *						m_ui;
	ZEK::MultiLanguageString	m_string;
	QString						m_dialogTitle;
	std::string					m_currentLanguage = "en";
	std::string					m_thirdLanguage = "it";
	bool						m_showLanguageSelection = false;
	bool						m_readOnly = false;
	/*! True while the field is filled by the program, not typed into. */
	bool						m_filling = false;
};

} // namespace Panelo

#endif // Panelo_LanguageStringEditWidget1H
