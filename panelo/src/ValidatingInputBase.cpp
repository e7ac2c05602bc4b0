#include "Panelo/ValidatingInputBase.h"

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

bool ValidatingInputBase::isValidNumber(double value) {
	if (value < m_minVal || (value == m_minVal && !m_minValueAllowed))
		return false;
	if (value > m_maxVal || (value == m_maxVal && !m_maxValueAllowed))
		return false;
	m_lastValidValue = value;
	return true;
}

} // namespace Panelo
