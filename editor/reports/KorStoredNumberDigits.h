#ifndef KorStoredNumberDigitsH
#define KorStoredNumberDigitsH

#include <string>

/*! The digits of numbers as a text result file holds them: how fine a stored value is. A text row
	keeps only the digits its writer chose; in general notation it drops the zeros at the end too,
	so "10" of a file whose other values show six digits is 10.0000. */
class KorStoredNumberDigits {
public:
	/*! What the text of one number shows. */
	struct Number {
		/*! One unit in the last digit written ("12.3456": 1e-4, "1.5e+03": 100, "10": 1); 0 when the
			text is no number. */
		double	m_lastDigitUnit = 0;
		/*! Significant digits written ("0.00120": 3, "10": 2). */
		int		m_significantDigits = 0;
		/*! The number ends in a zero after its decimal point: the writer keeps trailing zeros. */
		bool	m_trailingZero = false;
		/*! The number shows a digit after the units ("10.5", "1.25e-01"; not "10" or "1.5e+03"). */
		bool	m_showsFraction = false;
		/*! The number is written with an exponent ("1.2e+01"): its mantissa shows the digits written. */
		bool	m_scientific = false;
	};

	/*! Reads the first number of the text (leading blanks and tabs skipped). */
	static Number firstNumber(const std::string & text);

	/*! Adds a number of the files one writer wrote with the same digits. */
	void add(const Number & number);

	/*! The significant digits the writer was set to, as its files record them; numbers of fewer
		digits than that, in general notation, dropped their trailing zeros. Taken for a few numbers
		only: where 20 or more numbers show fewer digits, the files were written with those. */
	void setWriterDigits(int digits) { m_writerDigits = digits; }

	/*! One unit in the last stored digit of the value, whose text showed the number given: the digits
		its own text shows, or, where the writer drops trailing zeros, as many significant digits as the
		longest number added shows or the writer was set to. */
	double lastDigitUnit(const Number & number, double value) const;

	/*! The numbers tell how many digits their writer kept: one shows a digit after the units, a
		trailing zero or an exponent, or the writer's digits were set. Numbers that are all whole ("10",
		"12") may have been written with any precision. */
	bool writerDigitsKnown() const {
		return m_writerDigits > 0 || m_keepsTrailingZeros || m_showsFraction || m_scientific;
	}

private:
	int		m_mostDigits = 0;
	int		m_writerDigits = 0;
	/*! Numbers added. */
	int		m_numbers = 0;
	bool	m_keepsTrailingZeros = false;
	bool	m_showsFraction = false;
	bool	m_scientific = false;
};

#endif // KorStoredNumberDigitsH
