#ifndef ZEK_UnitVectorH
#define ZEK_UnitVectorH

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

	/*! Name of the series. */
	std::string			m_name;
	/*! Unit of all values. */
	Unit				m_unit;
	/*! The values, in m_unit. */
	std::vector<double>	m_data;
};

} // namespace ZEK

#endif // ZEK_UnitVectorH
