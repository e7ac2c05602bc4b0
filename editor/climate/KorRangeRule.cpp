/*
 * Turns the physical range of a quantity into limits, a message and a field check. limits()
 * fetches the range and converts it to the shown unit; text(), setup() and check() start from it,
 * so the accepted values and the message shown for them agree.
 */
#include "KorRangeRule.h"

#include <QCoreApplication>

#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <Panelo/NumberLocale.h>
#include <Panelo/ValidatingInputBase.h>
#include <Panelo/ValueInputComboBox.h>

namespace KorRangeRule {

void limits(KORVINA::PhysicalRange::Quantity q, const QString & unit, double & low, double & high) {
	low = KORVINA::PhysicalRange::minimum(q);
	high = KORVINA::PhysicalRange::maximum(q);
	if (unit.isEmpty())
		return;
	// The conversion starts from the base unit of the given unit, so that unit must belong to the
	// same family as the quantity.
	const ZEK::Unit u(unit.toStdString());
	ZEK::UnitList::instance().convert(u.baseId(), u.id(), low);
	ZEK::UnitList::instance().convert(u.baseId(), u.id(), high);
}


QString text(KORVINA::PhysicalRange::Quantity q, const QString & unit, bool lowIncluded) {
	double low = 0;
	double high = 0;
	limits(q, unit, low, high);
	const QString shownUnit = unit.isEmpty() ? QString::fromLatin1(KORVINA::PhysicalRange::baseUnit(q)) : unit;
	// the limits in the number format the field takes typed numbers in
	const QLocale locale = Panelo::numberLocale();
	const char * const rule = lowIncluded ? "A value from %1 to %2 %3 is required."
		: "A value above %1 and up to %2 %3 is required.";
	// Ten significant digits hide rounding residue of the conversion: 200.00000000000003 is shown
	// as 200.
	return QCoreApplication::translate("KorRangeRule", rule)
		.arg(locale.toString(low, 'g', 10), locale.toString(high, 'g', 10), shownUnit);
}


void setup(Panelo::ValidatingInputBase & input, KORVINA::PhysicalRange::Quantity q, const QString & unit,
	bool lowIncluded)
{
	double low = 0;
	double high = 0;
	limits(q, unit, low, high);
	input.setup(low, high, text(q, unit, lowIncluded), lowIncluded, true);
}


bool check(Panelo::ValueInputComboBox * combo, KORVINA::PhysicalRange::Quantity q, const QString & unit) {
	double low = 0;
	double high = 0;
	limits(q, unit, low, high);
	// Both ends count as inside here, whereas setup() can shut out the lowest value.
	return combo->checkValue(low, high, true, true, text(q, unit));
}

} // namespace KorRangeRule
