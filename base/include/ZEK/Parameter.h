#ifndef ZEK_ParameterH
#define ZEK_ParameterH

#include <iosfwd>
#include <string>

#include <ZEK/Unit.h>

namespace ZEK {

/*! A named value with a unit.
	The value is always kept in the base unit of the IO unit (the unit in which it
	was given and is shown), so calculations can use it without conversion.
	A parameter with an empty name counts as not set. With IO unit "undefined"
	(id 0) the value is stored unchanged.
*/
class Parameter {
public:
	/*! Comparison types of test(): the checked value must be <, <=, >= or > the bound. */
	enum compare_t {
		LESS			= 0,
		LESS_EQUAL		= 1,
		GREATER_EQUAL	= 2,
		GREATER			= 3
	};

	/*! Empty name, value 0, IO unit "undefined". */
	Parameter() = default;

	/*! Value given in the unit with this name (throws "Unit '%1' not found." for an unknown name);
		stored in the base unit.
	*/
	Parameter(const std::string & name, double value, const std::string & unitName);

	/*! Value given in this unit; stored in the base unit. */
	Parameter(const std::string & name, double value, const Unit & unit);

	/*! Name and value, IO unit "undefined" (no conversion). */
	void set(const std::string & name, double value);

	/*! Sets the name, then the value given in the unit (see set(double, const Unit&, std::string*)). */
	bool set(const std::string & name, double value, const Unit & unit, std::string * errmsg = nullptr);

	/*! Stores value and unit and converts the value into the base unit.
		When the conversion fails, the value stays as given, the failure's text is
		copied into errmsg (when given) and false is returned.
	*/
	bool set(double value, const Unit & unit, std::string * errmsg = nullptr);

	/*! Reads "value unit" from the text (anything after the unit word is ignored).
		Returns false and leaves the parameter unchanged when no number followed by a word
		can be read; throws when the word is no unit name.
	*/
	bool set(const std::string & name, const std::string & str, std::string * errmsg = nullptr);

	/*! The value converted into the target unit; throws on a conversion failure. */
	double get_value(const Unit & targetUnit) const;

	/*! The value in the IO unit. */
	double get_value() const;

	/*! The default when the parameter is not set (empty name), else get_value(targetUnit). */
	double get_value_or(const Unit & targetUnit, double defaultValue) const;

	/*! The base unit of the IO unit (the unit the stored value is in). */
	Unit unit() const;

	/*! Empty name, value 0, IO unit "undefined". */
	void clear();

	/*! The value in the IO unit as the text to store: read back in the IO unit it gives exactly the
		stored (base unit) value. The fewest digits of at least minPrecision that do so (see
		roundTripText()); when no text does (a conversion that cannot be inverted exactly), the
		IO-unit value with all its digits. The undefined unit and failing conversions give the stored value. */
	std::string valueText(int minPrecision = 10) const;

	/*! "name = value unit", or "value unit" with valueOnly; the value in the IO unit. */
	std::string toString(bool valueOnly = false) const;

	/*! Compares the stored (base unit) values of this parameter and the bound by the
		comparison type (compare_t); throws when the comparison fails. Other types pass.
	*/
	void test(const Parameter & bound, int comparisonType) const;

	/*! Checks that this value does not exceed the bound (<= when inclusive, else <).
		Throws when this parameter is not set, has another name than the bound, or its
		unit cannot be converted into the bound's unit.
	*/
	void checkIfValueIsLowerBound(const Parameter & bound, bool inclusive) const;

	/*! Checks that this value is at least the bound (>= when inclusive, else >).
		Same errors as checkIfValueIsLowerBound().
	*/
	void checkIfValueIsUpperBound(const Parameter & bound, bool inclusive) const;

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! Writes one keyword line: indent blanks, with writeName (and a name) the name padded to
		nameWidth and " = ", then the value in the IO unit (stream's number format), a blank, the
		unit name and a line end. */
	void writeKeywordLine(std::ostream & out, unsigned int indent, unsigned int nameWidth, bool writeName) const;

	/*! Keyword name; empty means "not set". */
	std::string		name;
	/*! The value in the base unit of IO_unit. */
	double			value = 0;
	/*! Unit in which the value was given and is shown. */
	Unit			IO_unit;
};

/*! The text of a value held in the base unit of ioUnit, shown in ioUnit, that read back in ioUnit
	and converted into the base unit gives exactly baseValue: the fewest digits of at least
	minPrecision that do so (see roundTripText()); when no text does, the ioUnit value with all its
	digits. A conversion that fails writes the base value.
*/
std::string valueTextInUnit(double baseValue, const Unit & ioUnit, int minPrecision);

} // namespace ZEK

#endif // ZEK_ParameterH
