/*
 * Holds the limits, tool tip and number format shared by the input widgets, and remembers the last
 * number that passed the check.
 */
#include "Panelo/ValidatingInputBase.h"

#include <cmath>

namespace Panelo {

ValidatingInputBase::~ValidatingInputBase() {
}

void ValidatingInputBase::setup(double minVal, double maxVal, const QString & toolTip, bool minInclusive,
	bool maxInclusive)
{
	m_minVal = minVal;
	m_maxVal = maxVal;
	m_toolTip = toolTip;
	m_minValueAllowed = minInclusive;
	m_maxValueAllowed = maxInclusive;
}

// Formats not listed here become 'a', which the widgets treat as their general format without
// using the precision.
void ValidatingInputBase::setFormat(char format, int precision) {
	m_precision = precision;
	switch (format) {
		case 'e': case 'f': case 'g': case 'E': case 'G':
			m_format = format;
			break;
		default:
			m_format = 'a';
	}
}

// Has a side effect: an accepted value becomes m_lastValidValue, while a refused one leaves it
// alone. With an excluded minimum of 0, 0 is refused and 0.001 taken.
bool ValidatingInputBase::isValidNumber(double value) {
	// NaN fails every comparison and so would pass any limits; infinities are no input either
	if (!std::isfinite(value))
		return false;
	if (value < m_minVal || (value == m_minVal && !m_minValueAllowed))
		return false;
	if (value > m_maxVal || (value == m_maxVal && !m_maxValueAllowed))
		return false;
	m_lastValidValue = value;
	return true;
}

} // namespace Panelo
