/*
 * A line edit for a number with a unit, optionally paired with a combo box of units the number can
 * be converted to. m_currentUnit is the unit toParameter() reads the number in, and m_buddyIndex
 * is the selection to go back to. unitChanged() needs both, since the combo box already shows the
 * new choice when it is called: it converts the number or, where that fails, restores the
 * selection.
 */
#include "Panelo/ParameterEdit.h"

#include <vector>

#include <QComboBox>

#include <ZEK/Exception.h>
#include <ZEK/Parameter.h>
#include <ZEK/UnitList.h>

namespace Panelo {

// Appends without clearing. The name is the text unitChanged() receives; the id is the data
// setUnit() searches by.
void populateUnitComboBox(QComboBox * combo, const ZEK::Unit & unit) {
	std::vector<ZEK::Unit> units;
	ZEK::UnitList::instance().convertibleUnits(units, unit, false);
	for (const ZEK::Unit & u : units)
		combo->addItem(QString::fromStdString(u.name()), u.id());
}

ParameterEdit::ParameterEdit(QWidget * parent) :
	ValidatingLineEdit(parent)
{
}

void ParameterEdit::setup(QComboBox * unitComboBuddy, const ZEK::Unit & unit, double minVal, double maxVal,
	const QString & toolTip, bool minInclusive, bool maxInclusive)
{
	ValidatingInputBase::setup(minVal, maxVal, toolTip, minInclusive, maxInclusive);
	setUnitComboBuddy(unitComboBuddy, unit);
}

void ParameterEdit::setUnitComboBuddy(QComboBox * unitComboBuddy, const ZEK::Unit & unit) {
	// Comes before clear(), also when the same combo box is given again: emptying and filling it
	// change its index and would call unitChanged().
	if (m_unitComboBuddy != nullptr)
		disconnect(m_unitComboBuddy, SIGNAL(currentIndexChanged(QString)), this, SLOT(unitChanged(QString)));
	m_unitComboBuddy = unitComboBuddy;
	if (m_unitComboBuddy == nullptr)
		return;
	m_unitComboBuddy->clear();
	populateUnitComboBox(m_unitComboBuddy, unit);
	m_buddyIndex = m_unitComboBuddy->currentIndex();
	connect(m_unitComboBuddy, SIGNAL(currentIndexChanged(QString)), this, SLOT(unitChanged(QString)));
}

void ParameterEdit::setUnit(const ZEK::Unit & unit) {
	const char * const FUNC_ID = "[ParameterEdit::setUnit]";
	if (m_unitComboBuddy == nullptr)
		throw ZEK::Exception("UnitCombo buddy not set.", FUNC_ID);
	const int index = m_unitComboBuddy->findData(unit.id());
	if (index == -1)
		throw ZEK::Exception("Invalid unit, does not match list of possible units.", FUNC_ID);
	// Blocked because unitChanged() would convert the number still in the field, while
	// showParameter() is about to set a new one. m_currentUnit is left to the caller.
	m_unitComboBuddy->blockSignals(true);
	m_unitComboBuddy->setCurrentIndex(index);
	m_unitComboBuddy->blockSignals(false);
	m_buddyIndex = index;
}

// Puts back the last accepted selection; with signals on, this would start another conversion.
void ParameterEdit::restoreBuddySelection() {
	if (m_unitComboBuddy == nullptr)
		return;
	m_unitComboBuddy->blockSignals(true);
	m_unitComboBuddy->setCurrentIndex(m_buddyIndex);
	m_unitComboBuddy->blockSignals(false);
}

void ParameterEdit::showParameter(const ZEK::Parameter & p) {
	if (p.name.empty()) {
		setText(QString());
		return;
	}
	// setUnit() throws for a unit not in the list before m_currentUnit changes, so the unit and
	// the selection stay as they were and only the text is emptied.
	try {
		const double v = p.get_value(p.IO_unit);
		if (m_unitComboBuddy != nullptr) {
			setUnit(p.IO_unit);
			m_currentUnit = p.IO_unit;
		}
		setValue(v);
	}
	catch (ZEK::Exception &) {
		setText(QString());
	}
}

void ParameterEdit::setFromParameter(const ZEK::Parameter & p) {
	if (m_unitComboBuddy != nullptr)
		m_currentUnit = ZEK::Unit(m_unitComboBuddy->currentText().toStdString());
	else
		m_currentUnit = ZEK::Unit();
	showParameter(p);
}

void ParameterEdit::setFromParameterInUnit(const ZEK::Parameter & p, const ZEK::Unit & unit) {
	m_currentUnit = unit;
	showParameter(p);
}

ZEK::Parameter ParameterEdit::toParameter(const std::string & parameterName) {
	if (text().trimmed().isEmpty() && !placeholderText().isEmpty())
		return ZEK::Parameter();
	double val;
	if (!parseValue(val))
		return ZEK::Parameter();
	try {
		return ZEK::Parameter(parameterName, val, m_currentUnit);
	}
	catch (ZEK::Exception &) {
		return ZEK::Parameter();	// no value of the quantity, e.g. a negative number in a root unit
	}
}

void ParameterEdit::setEnabled(bool enabled) {
	if (m_unitComboBuddy != nullptr)
		m_unitComboBuddy->setEnabled(enabled);
	ValidatingLineEdit::setEnabled(enabled);
}

void ParameterEdit::unitChanged(const QString & unitName) {
	ZEK::Unit newUnit;
	try {
		newUnit = ZEK::Unit(unitName.toStdString());
	}
	catch (ZEK::Exception &) {
		restoreBuddySelection();	// no such unit: back to the unit of the shown number
		return;
	}
	double val;
	if (!parseValue(val)) {
		// nothing to convert: the chosen unit is the unit of what is typed next
		m_currentUnit = newUnit;
		m_buddyIndex = m_unitComboBuddy != nullptr ? m_unitComboBuddy->currentIndex() : -1;
		return;
	}
	try {
		// m_currentUnit is still the old unit here. With 1.5 shown in metres and centimetres
		// chosen, val becomes 150.
		ZEK::UnitList::instance().convert(m_currentUnit.id(), newUnit.id(), val);
	}
	catch (ZEK::Exception &) {
		// the number cannot be taken into that unit: value, unit and selection stay
		restoreBuddySelection();
		return;
	}
	// Holds back the signals of the text change; the conversion is announced once, after
	// unblocking, and only when the value is valid.
	blockSignals(true);
	setValue(val);
	blockSignals(false);
	m_currentUnit = newUnit;
	m_buddyIndex = m_unitComboBuddy != nullptr ? m_unitComboBuddy->currentIndex() : -1;
	if (isValid())
		emit editingFinishedSuccessfully();
}

} // namespace Panelo
