/*
 * A line edit for numbers that colours itself by validity and reports successful edits. Text set
 * by the program and typed text both end in onTextChanged, whose call to isValid also stores the
 * last valid value. Typed text additionally goes through onTextEdited, which registers a refusal
 * with LanguageHandler and, if delayed signals are on, starts the timer. Values from parameters
 * are converted to the target unit and go through setValue to setText.
 */
#include "Panelo/ValidatingLineEdit.h"

#include <QEvent>
#include <QTimer>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Parameter.h>
#include <ZEK/Unit.h>

#include "Panelo/LanguageHandler.h"
#include "Panelo/NumberLocale.h"
#include "Panelo/Style.h"

namespace Panelo {

ValidatingLineEdit::ValidatingLineEdit(QWidget * parent) :
	QLineEdit(parent),
	m_delayTimer(new QTimer(this))
{
	QPalette pal = palette();
	pal.setColor(QPalette::Active, QPalette::Base, QColor(Style::EditFieldBackground));
	pal.setColor(QPalette::Inactive, QPalette::Base, QColor(Style::EditFieldBackground));
	pal.setColor(QPalette::Disabled, QPalette::Base, QColor(Style::EditFieldBackground));
	setPalette(pal);
	setAlignment(Qt::AlignRight | Qt::AlignVCenter);
	m_delayTimer->setSingleShot(true);
	connect(this, &QLineEdit::textChanged, this, &ValidatingLineEdit::onTextChanged);
	// textEdited comes only from the user's typing, unlike textChanged, so text set by the program
	// starts no delay.
	connect(this, &QLineEdit::textEdited, this, &ValidatingLineEdit::onTextEdited);
	connect(this, &QLineEdit::editingFinished, this, &ValidatingLineEdit::onEditingFinished);
	connect(m_delayTimer, &QTimer::timeout, this, &ValidatingLineEdit::onDelayedUpdateTimeout);
}

bool ValidatingLineEdit::parse(double & val) const {
	bool ok = false;
	if (m_acceptOnlyInteger)
		val = QLocale().toInt(text(), &ok);
	else
		val = localeToDouble(numberLocale(), text(), ok);
	return ok;
}

// Stores the number as last valid value through isValidNumber when it is accepted. An allowed
// empty text is valid too but leaves the stored value as it was.
bool ValidatingLineEdit::isValid() {
	if (m_emptyAllowed && text().trimmed().isEmpty())
		return true;
	double val;
	if (!parse(val))
		return false;
	return isValidNumber(val);
}

bool ValidatingLineEdit::parseValue(double & val) const {
	return parse(val);
}

// Switching off also drops a pending delay, so no late signal follows.
void ValidatingLineEdit::setDelayedSignalsEnabled(bool enabled) {
	m_delayedSignals = enabled;
	if (!enabled)
		m_delayTimer->stop();
}

void ValidatingLineEdit::setDelayInterval(int milliseconds) {
	m_delayInterval = std::max(0, milliseconds);
}

void ValidatingLineEdit::setEmptyAllowed(bool allowed, const QString & placeholderText) {
	m_emptyAllowed = allowed;
	setPlaceholderText(placeholderText);
}

void ValidatingLineEdit::setEnabled(bool enabled) {
	QLineEdit::setEnabled(enabled);
	onTextChanged(text());
	update();
}

void ValidatingLineEdit::setReadOnly(bool readOnly) {
	QLineEdit::setReadOnly(readOnly);
	onTextChanged(text());
}

void ValidatingLineEdit::setText(const QString & str) {
	// a text shown by the program is no refused input
	LanguageHandler::setRefusedText(this, QString());
	// With signals blocked, listeners do not take the program's text for a change. This also
	// silences the own textChanged connection, which is why onTextChanged is called directly
	// below.
	blockSignals(true);
	QLineEdit::setText(str.trimmed());
	blockSignals(false);
	onTextChanged(str);
}

void ValidatingLineEdit::setValue(double value) {
	QString str;
	if (m_format == 'a')
		str = numberLocale().toString(value, 'g', 15);
	else
		str = numberLocale().toString(value, m_format, m_precision);
	setText(str);
	// In these states onTextChanged does not reach isValid, so the value is stored here,
	// unrounded. With format 'f' and precision 2, 1.23456 is shown as 1.23 but kept as 1.23456; an
	// editable field keeps what it reads back from the text.
	if (isReadOnly() || !isEnabled())
		m_lastValidValue = value;
}

// A parameter without a name clears the field. Units with different base units throw before the
// field is touched; setFromParameterOrClear clears the field in that case instead.
void ValidatingLineEdit::setFromParameter(const ZEK::Parameter & p, const ZEK::Unit & targetUnit) {
	if (p.name.empty()) {
		setText(QString());
		return;
	}
	if (p.IO_unit.baseId() != targetUnit.baseId())
		throw ZEK::Exception(ZEK::MessageFormatter("Mismatching units, cannot relate unit of parameter '%1' to "
			"requested target unit '%2'.").arg(p.IO_unit.name()).arg(targetUnit.name()),
			"[ValidatingLineEdit::setFromParameter]");
	setValue(p.get_value(targetUnit));
}

void ValidatingLineEdit::setFromParameterOrClear(const ZEK::Parameter & p, const ZEK::Unit & targetUnit) {
	if (!p.name.empty() && p.IO_unit.baseId() == targetUnit.baseId())
		setValue(p.get_value(targetUnit));
	else
		setText(QString());
}

void ValidatingLineEdit::setFromParameterOrDefault(const ZEK::Parameter & p, const ZEK::Parameter & defaultParameter) {
	// a parameter whose unit does not fit the default's is shown as the default
	if (!p.name.empty() && p.IO_unit.baseId() == defaultParameter.IO_unit.baseId())
		setValue(p.get_value(defaultParameter.IO_unit));
	else
		setValue(defaultParameter.get_value(defaultParameter.IO_unit));
}

void ValidatingLineEdit::onEditingFinished() {
	if (m_delayedSignals && m_delayTimer->isActive()) {
		// Leaving the field ends the delay early. The timer is stopped so that the same edit is
		// not reported a second time; the delayed signal goes out before the normal one.
		m_delayTimer->stop();
		if (isValid())
			emit delayedEditingFinishedSuccessfully();
	}
	if (isValid())
		emit editingFinishedSuccessfully();
}

// Works on the current text and state, not on the argument, so callers may pass anything. The
// order matters: disabled and read-only fields are never marked as errors and are not validated
// here.
void ValidatingLineEdit::onTextChanged(const QString & /*str*/) {
	if (!isEnabled()) {
		setStyleSheet(QString());
		setToolTip(QString());
	}
	else if (isReadOnly()) {
		setStyleSheet(QString("QLineEdit:enabled { background-color: %1; color: 'black'}")
			.arg(Style::ReadOnlyEditFieldBackground));
		setToolTip(QString());
	}
	else if (isValid()) {
		setStyleSheet(QString());
		setToolTip(QString());
	}
	else {
		setStyleSheet(QString("QLineEdit { background-color: %1;}").arg(Style::ErrorEditFieldBackground));
		setToolTip(m_toolTip);
	}
}

// Returns the message for a text that is not taken, or an empty string if there is nothing to
// refuse. As isValid has already failed, a text that still parses as a number must be out of
// range.
QString ValidatingLineEdit::refusal() {
	if (!isEnabled() || isReadOnly() || isValid())
		return QString();
	const QString number = text().trimmed();
	double val = 0;
	QString reason = parse(val)
		? tr("Not taken: \"%1\" is out of this field's range.").arg(number)
		: noNumberText(tr("Not taken: \"%1\" is no number.").arg(number), number);
	if (!m_toolTip.isEmpty())
		reason += QLatin1Char(' ') + m_toolTip;
	return reason;
}

void ValidatingLineEdit::onTextEdited(const QString & /*str*/) {
	// a typed text the field does not take holds back the actions that would read the field
	LanguageHandler::setRefusedText(this, refusal());
	if (m_delayedSignals)
		m_delayTimer->start(m_delayInterval);
}

void ValidatingLineEdit::onDelayedUpdateTimeout() {
	if (m_delayedSignals && isValid())
		emit delayedEditingFinishedSuccessfully();
}

void ValidatingLineEdit::changeEvent(QEvent * event) {
	// the line edit's own handling (fonts, style, layout direction) is kept
	QLineEdit::changeEvent(event);
	// This event also arrives when a parent widget is enabled or disabled, which does not pass
	// through setEnabled.
	if (event->type() == QEvent::EnabledChange)
		onTextChanged(QString());
}

} // namespace Panelo
