#ifndef ZEK_NumberTextH
#define ZEK_NumberTextH

#include <cmath>
#include <ostream>

#include <ZEK/Conversion.h>

namespace ZEK {

/*! Writes a number with the stream's current settings. Not-a-number in the general layout (neither
	fixed nor scientific, no field width) is written as "1.#QNAN", the text all readers understand;
	other layouts write what the stream writes.
*/
inline void writeNumber(std::ostream & out, double value) {
	if (std::isnan(value) && (out.flags() & std::ios_base::floatfield) == 0 && out.width() == 0)
		out << QUIET_NAN_TEXT;
	else
		out << value;
}

} // namespace ZEK

#endif // ZEK_NumberTextH
