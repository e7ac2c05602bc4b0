#ifndef ZEK_UnitVectorH
#define ZEK_UnitVectorH

#include <iosfwd>
#include <string>
#include <vector>

#include <ZEK/Unit.h>

namespace ZEK {

/*! A named series of values that share one unit. */
class UnitVector {
public:
	UnitVector() = default;

	/*! Converts all values to the target unit and makes it the vector's unit.
		Throws a ZEK::Exception for units of different groups; when a special conversion fails
		part-way, the values converted so far stay converted and the unit stays the old one.
	*/
	void convert(const Unit & target);

	/*! Converts one value from the vector's unit to the target unit when a special
		(logarithmic or square-root) unit is involved. Very small concentrations are clipped to
		the logarithmic value -50 instead of being rejected.
	*/
	void convert_special(const Unit & target, double & value) const;

	/*! Reads numbers followed by an optional unit name from text, for example "10 20 20 mm".
		Without unit name the unit stays as it was. With a unit name and convertToBaseUnit set the
		unit is looked up and all values are converted to its base unit; without convertToBaseUnit
		the unit becomes "undefined" and the values stay as read.
	*/
	void read(const std::string & text, bool convertToBaseUnit);

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! Writes indent blanks and the values converted from the base unit into the vector's unit,
		each followed by a blank, and with writeUnit the unit name. No line end.
		Throws "Error writing unit vector!" when a conversion fails. */
	void write(std::ostream & out, unsigned int indent, bool writeUnit) const;
	/*! The text write() produces with indent 0 on a fresh stream (six significant digits). */
	std::string toString(bool writeUnit) const;
	/*! True when units, value counts or any pair of values differ (a NaN differs from everything).
		Names are not compared. */
	bool operator!=(const UnitVector & other) const;
	/*! Empties the values and sets the undefined unit; the name stays. */
	void clear();
	/*! count copies of value in the unit with this name (throws for an unknown name). */
	void assign(unsigned int count, double value, const std::string & unitName);

	/*! Name of the series. */
	std::string			m_name;
	/*! Unit of all values. */
	Unit				m_unit;
	/*! The values, in m_unit. */
	std::vector<double>	m_data;
};

} // namespace ZEK

#endif // ZEK_UnitVectorH
