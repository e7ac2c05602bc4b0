/*
 * Combines a number field with a label for its unit and converts the value when the unit changes.
 * The line edit does the validation and keeps the last valid value, which is understood in
 * m_currentUnit. value and changeUnit start from that stored number, while toParameter reads the
 * text as shown. setup gives the field its unit and limits.
 */
#include "Panelo/ValidatingLineEditUnit.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Parameter.h>
#include <ZEK/UnitList.h>

#include "Panelo/ValidatingLineEdit.h"

namespace Panelo {

namespace {

ZEK::Exception mismatch(const ZEK::Unit & first, const ZEK::Unit & second) {
	return ZEK::Exception(ZEK::MessageFormatter("Mismatching units, cannot relate unit of parameter '%1' to "
		"requested target unit '%2'.").arg(first.name()).arg(second.name()),
		"[ValidatingLineEdit::setFromParameter]");
}

} // namespace

ValidatingLineEditUnit::ValidatingLineEditUnit(QWidget * parent) :
	QWidget(parent)
{
	// The static makes the registration run once, with the first widget created.
	static const int registered = qRegisterMetaType<Panelo::ValidatingLineEditUnit *>();
	(void)registered;
	if (objectName().isEmpty())
		setObjectName("Panelo__ValidatingLineEditUnit");
	resize(171, 25);
	QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
	setSizePolicy(policy);
	setWindowTitle(QCoreApplication::translate("Panelo::ValidatingLineEditUnit", "Form"));
	m_horizontalLayout = new QHBoxLayout(this);
	m_horizontalLayout->setObjectName("horizontalLayout");
	m_horizontalLayout->setContentsMargins(0, 0, 0, 0);
	m_lineEdit = new ValidatingLineEdit(this);
	m_lineEdit->setObjectName("lineEdit");
	m_horizontalLayout->addWidget(m_lineEdit, 1);
	m_labelUnit = new QLabel(QCoreApplication::translate("Panelo::ValidatingLineEditUnit", "TextLabel"), this);
	m_labelUnit->setObjectName("labelUnit");
	m_horizontalLayout->addWidget(m_labelUnit, 0);

	connect(m_lineEdit, &ValidatingLineEdit::editingFinishedSuccessfully,
		this, &ValidatingLineEditUnit::editingFinishedSuccessfully);
	m_labelUnit->setText(tr("unknown"));
}

// Sent while the object is still a complete ValidatingLineEditUnit, so a directly connected
// receiver can drop its pointer before the members and child widgets go.
ValidatingLineEditUnit::~ValidatingLineEditUnit() {
	emit unregister(this);
}

bool ValidatingLineEditUnit::isValid() {
	return m_lineEdit->isValid();
}

void ValidatingLineEditUnit::setReadOnly(bool readOnly) {
	m_lineEdit->setReadOnly(readOnly);
}

void ValidatingLineEditUnit::setText(const QString & text) {
	m_lineEdit->setText(text);
}

void ValidatingLineEditUnit::setFromParameter(const ZEK::Parameter & p) {
	m_lineEdit->setFromParameter(p, m_currentUnit);
}

void ValidatingLineEditUnit::setup(const ZEK::Unit & unit, double minVal, double maxVal, const QString & toolTip,
	bool minInclusive, bool maxInclusive)
{
	// Comes first because it may throw for a unit that does not fit; the limits and tool tip are
	// then still the old ones.
	changeUnit(unit);
	m_lineEdit->ValidatingInputBase::setup(minVal, maxVal, toolTip, minInclusive, maxInclusive);
}

// An unnamed default parameter is returned for an empty field with a placeholder and for text that
// is no number. parseValue does not test the range and leaves the last valid value alone.
ZEK::Parameter ValidatingLineEditUnit::toParameter(const std::string & parameterName) const {
	if (m_lineEdit->text().trimmed().isEmpty() && !m_lineEdit->placeholderText().isEmpty())
		return ZEK::Parameter();
	double val;
	if (!m_lineEdit->parseValue(val))
		return ZEK::Parameter();
	return ZEK::Parameter(parameterName, val, m_currentUnit);
}

double ValidatingLineEditUnit::value(const ZEK::Unit & targetUnit) const {
	double val = m_lineEdit->m_lastValidValue;
	// A target unit with id 0 means no conversion: the number is returned in the current unit.
	if (targetUnit.id() == 0)
		return val;
	if (targetUnit.baseId() != m_currentUnit.baseId())
		throw mismatch(targetUnit, m_currentUnit);
	ZEK::UnitList::instance().convert(m_currentUnit.id(), targetUnit.id(), val);
	return val;
}

// Throws before anything is changed if the base units differ. The first unit, set while the
// current id is still 0, only updates the unit and label, because there is nothing to convert
// from.
void ValidatingLineEditUnit::changeUnit(const ZEK::Unit & unit) {
	if (m_currentUnit.id() != 0) {
		if (unit.baseId() != m_currentUnit.baseId())
			throw mismatch(unit, m_currentUnit);
		// A field that shows just its placeholder text, or is empty without one, has no number to
		// convert.
		if (m_lineEdit->text() != m_lineEdit->placeholderText()) {
			// Conversion starts from the stored number, not from the text, so a refused entry is
			// replaced here. A last valid value of 2.5 m becomes 250 when changing to cm.
			double val = m_lineEdit->m_lastValidValue;
			ZEK::UnitList::instance().convert(m_currentUnit.id(), unit.id(), val);
			m_lineEdit->setValue(val);
			// the shown number is the converted valid value, also where the range says otherwise
			m_lineEdit->m_lastValidValue = val;
		}
	}
	// Assigned only now, since the conversion above still needs the old unit's id.
	m_currentUnit = unit;
	m_labelUnit->setText(QString::fromStdString(unit.name()));
}

} // namespace Panelo
