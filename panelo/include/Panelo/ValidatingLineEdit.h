#ifndef Panelo_ValidatingLineEditH
#define Panelo_ValidatingLineEditH

#include <QLineEdit>

#include "Panelo/ValidatingInputBase.h"

class QTimer;

namespace ZEK {
	class Parameter;
	class Unit;
}

namespace Panelo {

/*! A line edit for a number that checks its text on every change against a range, shows
	invalid text in the error colour with an explanatory tool tip, and emits its "finished"
	signals only for valid text. */
class ValidatingLineEdit : public QLineEdit, public ValidatingInputBase {
	Q_OBJECT
public:
	explicit ValidatingLineEdit(QWidget * parent = nullptr);

	/*! True when the text holds an acceptable value (remembered as last valid value). */
	bool isValid();
	/*! Why the text is not taken (no number, out of range), with the field's tool tip; empty for
		an acceptable text and for a field that is disabled or read-only. */
	QString refusal();
	/*! The number in the text without checking the range; false when it is no number. */
	bool parseValue(double & val) const;

	void setDelayedSignalsEnabled(bool enabled);
	/*! Pause after typing before the delayed signal; negative values mean 0. */
	void setDelayInterval(int milliseconds);
	/*! Allows an empty text and shows the placeholder text in it. */
	void setEmptyAllowed(bool allowed, const QString & placeholderText = QString());

	void setEnabled(bool enabled);
	void setReadOnly(bool readOnly);
	/*! Shows the trimmed text without emitting any signal. */
	void setText(const QString & str);
	/*! Shows the number in the number format without emitting any signal. */
	void setValue(double value);

	/*! Shows the parameter's value in the target unit; an empty parameter clears the text.
		Throws ZEK::Exception when the units cannot be related. */
	void setFromParameter(const ZEK::Parameter & p, const ZEK::Unit & targetUnit);
	/*! As setFromParameter(), but clears the text instead of throwing. */
	void setFromParameterOrClear(const ZEK::Parameter & p, const ZEK::Unit & targetUnit);
	/*! Shows the parameter if set, else the default, both in the default's unit. */
	void setFromParameterOrDefault(const ZEK::Parameter & p, const ZEK::Parameter & defaultParameter);

signals:
	void editingFinishedSuccessfully();
	void delayedEditingFinishedSuccessfully();

protected slots:
	void onEditingFinished();
	/*! Updates colours and tool tip (the argument is not used). */
	void onTextChanged(const QString & str);
	void onTextEdited(const QString & str);
	void onDelayedUpdateTimeout();

protected:
	void changeEvent(QEvent * event) override;

private:
	/*! Parses the text, as integer when only integers are accepted. */
	bool parse(double & val) const;

	QTimer *	m_delayTimer;
	bool		m_delayedSignals = false;
	int			m_delayInterval = 250;
};

} // namespace Panelo

#endif // Panelo_ValidatingLineEditH
