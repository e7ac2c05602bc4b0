#ifndef Panelo_ValidatingInputBaseH
#define Panelo_ValidatingInputBaseH

#include <limits>

#include <QString>

namespace Panelo {

/*! Validation state shared by the validating inputs: number range, flags, number format and
	the last valid value. */
class ValidatingInputBase {
public:
	virtual ~ValidatingInputBase();

	/*! Stores the range, the tool tip shown for invalid input and the inclusive flags. */
	void setup(double minVal, double maxVal, const QString & toolTip, bool minInclusive = false,
		bool maxInclusive = false);

	/*! Stores the precision and the format char ('e', 'f', 'g', 'E', 'G'; anything else means
		automatic, 'a'). */
	void setFormat(char format, int precision);

	/*! True when the value is finite and lies in the range; a valid value becomes the last valid value. */
	bool isValidNumber(double value);

	double	m_minVal = std::numeric_limits<double>::lowest();
	double	m_maxVal = std::numeric_limits<double>::max();
	QString	m_toolTip;
	bool	m_minValueAllowed = false;
	bool	m_maxValueAllowed = false;
	bool	m_emptyAllowed = false;
	bool	m_acceptOnlyInteger = false;
	char	m_format = 'a';
	int		m_precision = 0;
	double	m_lastValidValue = 0;
};

} // namespace Panelo

#endif // Panelo_ValidatingInputBaseH
