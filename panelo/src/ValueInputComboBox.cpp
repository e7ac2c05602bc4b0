#include "Panelo/ValueInputComboBox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

#include <ZEK/Exception.h>
#include <ZEK/Parameter.h>
#include <ZEK/Unit.h>

#include "Panelo/Dialogs.h"
#include "Panelo/LanguageHandler.h"
#include "Panelo/NumberLocale.h"
#include "Panelo/Style.h"

namespace Panelo {

namespace {

void setBaseColor(QWidget * w, const char * color) {
	QPalette pal = w->palette();
	pal.setColor(QPalette::Active, QPalette::Base, QColor(color));
	pal.setColor(QPalette::Inactive, QPalette::Base, QColor(color));
	pal.setColor(QPalette::Disabled, QPalette::Base, QColor(color));
	w->setPalette(pal);
}

} // namespace

ValueInputComboBox::ValueInputComboBox(QWidget * parent) :
	QComboBox(parent)
{
	setBaseColor(this, Style::EditFieldBackground);
	setEditable(true);
	lineEdit()->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
	connect(lineEdit(), &QLineEdit::editingFinished, this, &ValueInputComboBox::onEditingFinished);
	connect(this, QOverload<int>::of(&QComboBox::activated), this, &ValueInputComboBox::onActivated);
	connect(this, &QComboBox::currentTextChanged, this, &ValueInputComboBox::onCurrentTextChanged);
	// every road that changes the shown text passes the line edit (setEditText, an entry added or
	// picked, typing): the colour follows each
	connect(lineEdit(), &QLineEdit::textChanged, this, &ValueInputComboBox::onCurrentTextChanged);
	// a typed text the box does not take holds back the actions that would read it; a text set
	// by the program or picked from the list is no refused input
	connect(lineEdit(), &QLineEdit::textEdited, this, [this]() { LanguageHandler::setRefusedText(this, refusal()); });
	connect(lineEdit(), &QLineEdit::textChanged, this, [this]() {
		if (!lineEdit()->isModified() || refusal().isEmpty())
			LanguageHandler::setRefusedText(this, QString());
	});
	installEventFilter(this);
}

bool ValueInputComboBox::isValid() {
	const QString text = currentText();
	if (m_emptyAllowed && text.trimmed().isEmpty())
		return true;
	bool ok = false;
	double val;
	if (m_acceptOnlyInteger)
		val = QLocale().toInt(text, &ok);
	else
		val = localeToDouble(numberLocale(), text, ok);
	if (!ok)
		return false;
	return isValidNumber(val);
}

double ValueInputComboBox::value() const {
	bool ok;
	return localeToDouble(numberLocale(), currentText(), ok);
}

void ValueInputComboBox::setValue(double val) {
	// written as the box reads it back: no group separators (10001, not 10,001)
	const QLocale locale = numberLocale();
	QString text;
	if (m_format == 'a')
		text = locale.toString(val, 'g', 6);
	else
		text = locale.toString(val, m_format, m_precision);
	setCurrentText(text);
	if (lineEdit()->isReadOnly() || !isEnabled())
		m_lastValidValue = val;
}

void ValueInputComboBox::setFromParameter(const ZEK::Parameter & p, const QString & unitName, double defaultValue) {
	const QLocale locale = numberLocale();
	if (p.name.empty()) {
		setEditText(locale.toString(defaultValue, 'g', 6));
		return;
	}
	try {
		const double v = p.get_value(ZEK::Unit(unitName.toStdString()));
		setEditText(locale.toString(v, 'g', 6));
	}
	catch (ZEK::Exception &) {
		setEditText(locale.toString(p.value, 'g', 6));
	}
}

bool ValueInputComboBox::checkValue(double minVal, double maxVal, bool minInclusive, bool maxInclusive,
	const QString & errorMsg)
{
	if (!isEnabled())
		return true;
	bool ok;
	const double val = localeToDouble(numberLocale(), currentText(), ok);
	if (!ok) {
		Dialogs::critical(this, tr("Input error"), noNumberText(tr("A valid numeric number is needed."), currentText()));
		setFocus();
		return false;
	}
	const bool belowMin = val < minVal || (val == minVal && !minInclusive);
	const bool aboveMax = val > maxVal || (val == maxVal && !maxInclusive);
	if (belowMin || aboveMax) {
		Dialogs::critical(this, tr("Input error"), errorMsg);
		setFocus();
		return false;
	}
	return true;
}

void ValueInputComboBox::setEnabled(bool enabled) {
	QComboBox::setEnabled(enabled);
	onCurrentTextChanged(currentText());
}

void ValueInputComboBox::changeEvent(QEvent * event) {
	QComboBox::changeEvent(event);
	// enabled or disabled through QWidget or a parent, or the palette put back by a style (a style
	// sheet set above restores the palette the box had when it was first polished): the colour
	// of the text as it is now
	const QEvent::Type t = event->type();
	if ((t == QEvent::EnabledChange || t == QEvent::PaletteChange || t == QEvent::StyleChange) && !m_updatingColour)
		onCurrentTextChanged(currentText());
}

bool ValueInputComboBox::eventFilter(QObject * watched, QEvent * event) {
	if (event->type() == QEvent::KeyPress) {
		const QKeyEvent * ke = static_cast<const QKeyEvent *>(event);
		if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)
			m_keyActivation = true;
	}
	return QComboBox::eventFilter(watched, event);
}

QString ValueInputComboBox::refusal() {
	if (!isEnabled() || lineEdit() == nullptr || lineEdit()->isReadOnly() || isValid())
		return QString();
	const QString number = currentText().trimmed();
	bool ok = false;
	localeToDouble(numberLocale(), number, ok);
	QString reason = ok ? tr("Not taken: \"%1\" is out of this field's range.").arg(number)
		: noNumberText(tr("Not taken: \"%1\" is no number.").arg(number), number);
	if (!m_toolTip.isEmpty())
		reason += QLatin1Char(' ') + m_toolTip;
	return reason;
}

void ValueInputComboBox::setCurrentText(const QString & text) {
	LanguageHandler::setRefusedText(this, QString());
	blockSignals(true);
	QComboBox::setEditText(text);
	blockSignals(false);
	onCurrentTextChanged(text);
}

void ValueInputComboBox::onEditingFinished() {
	// leaving the field is no edit: only a typed or picked text is reported, once
	if (!lineEdit()->isModified() || !isValid())
		return;
	lineEdit()->setModified(false);
	emit editingFinishedSuccessfully();
}

void ValueInputComboBox::onCurrentTextChanged(const QString & /*text*/) {
	// setting the colour is a palette change itself
	const bool wasUpdating = m_updatingColour;
	m_updatingColour = true;
	updateColour();
	m_updatingColour = wasUpdating;
}

void ValueInputComboBox::updateColour() {
	if (!isEnabled()) {
		setBaseColor(this, Style::EditFieldBackground);	// shown greyed; never the error colour
		setToolTip(QString());
	}
	else if (isValid()) {
		setBaseColor(this, Style::EditFieldBackground);
		setToolTip(QString());
	}
	else {
		setBaseColor(this, Style::ErrorEditFieldBackground);
		setToolTip(m_toolTip);
	}
}

void ValueInputComboBox::onActivated(int index) {
	if (m_keyActivation) {
		m_keyActivation = false;
		return;
	}
	if (index >= 0 && index < count()) {
		setEditText(numberLocale().toString(itemData(index, Qt::UserRole).toDouble(), 'g', 6));
		// the user's choice, reported when editing of the field finishes
		lineEdit()->setModified(true);
	}
}

} // namespace Panelo
