#ifndef KorRangeRuleH
#define KorRangeRuleH

#include <QString>

#include <KORVINA/PhysicalRange.h>

namespace Panelo {
	class ValidatingInputBase;
	class ValueInputComboBox;
}

/*! The physical range of a quantity as the number fields of the condition and interface pages
	use it: one range and one text per quantity, in the unit the field shows. */
namespace KorRangeRule {

/*! Lowest and highest value of the quantity in unit (the base unit when unit is empty). */
void limits(KORVINA::PhysicalRange::Quantity q, const QString & unit, double & low, double & high);

/*! "A value from 0 to 10000 W/m2K is required.", in unit (the base unit when unit is empty);
	with lowIncluded false "A value above 0 and up to 473.15 K is required.". */
QString text(KORVINA::PhysicalRange::Quantity q, const QString & unit = QString(), bool lowIncluded = true);

/*! Sets the input's range and tool tip to the quantity's range in unit; zeroIncluded false keeps
	the lowest value out (a coefficient that must stay above 0). */
void setup(Panelo::ValidatingInputBase & input, KORVINA::PhysicalRange::Quantity q, const QString & unit = QString(),
	bool lowIncluded = true);

/*! Checks an enabled combo box's value (in unit) against the quantity's range; a value outside
	shows the rule's text and returns false. */
bool check(Panelo::ValueInputComboBox * combo, KORVINA::PhysicalRange::Quantity q, const QString & unit = QString());

} // namespace KorRangeRule

#endif // KorRangeRuleH
