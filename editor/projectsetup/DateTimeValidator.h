#ifndef DateTimeValidatorH
#define DateTimeValidatorH

#include <QValidator>

class QLineEdit;

/*! Colours a date field ("dd.mm.yyyy hh:mm:ss") while the user types: a readable date is
	Acceptable and shown with the default palette, any other text is Intermediate and shown on a
	red background. A readable text of a day or a time that does not exist (31.02., 24:00:01) is
	refused with its reason (Panelo::LanguageHandler::setRefusedText()). Typing is never blocked. */
class DateTimeValidator : public QValidator {
public:
	/*! The validator of the line edit, which becomes its parent. */
	explicit DateTimeValidator(QLineEdit * lineEdit);

	State validate(QString & input, int & pos) const override;

private:
	QLineEdit *	m_lineEdit;
};

#endif // DateTimeValidatorH
