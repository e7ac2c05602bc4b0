#ifndef ZEK_NumberTextH
#define ZEK_NumberTextH

#include <cmath>
#include <ostream>

#include <ZEK/Conversion.h>

namespace ZEK {

/*! Writes a number. In the general layout (neither fixed nor scientific) the number is written
	with the stream's precision when that reads back as the same value, else with the digits needed
	for that (see roundTripText()); not-a-number without field width is written as "1.#QNAN", the
	text all readers understand. Other layouts write what the stream writes.
*/
inline void writeNumber(std::ostream & out, double value) {
	if ((out.flags() & std::ios_base::floatfield) != 0 || (std::isnan(value) && out.width() != 0))
		out << value;
	else
		out << roundTripText(value, static_cast<int>(out.precision()));
}

} // namespace ZEK

#endif // ZEK_NumberTextH
