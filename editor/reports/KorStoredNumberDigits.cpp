#include "KorStoredNumberDigits.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>


KorStoredNumberDigits::Number KorStoredNumberDigits::firstNumber(const std::string & text) {
	Number result;
	std::size_t i = text.find_first_not_of(" \t");
	if (i == std::string::npos)
		return result;
	if (text[i] == '+' || text[i] == '-')
		++i;
	int digits = 0;
	int decimals = 0;
	bool point = false;
	bool leading = true;
	char lastDigit = 0;
	bool any = false;
	for (; i < text.size(); ++i) {
		const char c = text[i];
		if (c == '.' && !point) {
			point = true;
			continue;
		}
		if (!std::isdigit(static_cast<unsigned char>(c)))
			break;
		any = true;
		if (point)
			++decimals;
		// zeros before the first other digit are no significant digits
		if (c != '0')
			leading = false;
		if (!leading)
			++digits;
		lastDigit = c;
	}
	if (!any)
		return result;
	long exponent = 0;
	if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
		const char * begin = text.c_str() + i + 1;
		char * end = nullptr;
		exponent = std::strtol(begin, &end, 10);
		if (end == begin)
			exponent = 0;
		else
			result.m_scientific = true;
	}
	result.m_significantDigits = std::max(1, digits);
	result.m_lastDigitUnit = std::pow(10.0, static_cast<double>(exponent - decimals));
	result.m_trailingZero = point && decimals > 0 && lastDigit == '0';
	result.m_showsFraction = decimals > exponent;
	return result;
}


void KorStoredNumberDigits::add(const Number & number) {
	m_mostDigits = std::max(m_mostDigits, number.m_significantDigits);
	if (number.m_lastDigitUnit > 0)
		++m_numbers;
	m_keepsTrailingZeros = m_keepsTrailingZeros || number.m_trailingZero;
	m_showsFraction = m_showsFraction || number.m_showsFraction;
	m_scientific = m_scientific || number.m_scientific;
}


double KorStoredNumberDigits::lastDigitUnit(const Number & number, double value) const {
	const double own = number.m_lastDigitUnit;
	// a writer that keeps trailing zeros wrote every digit it had
	if (m_keepsTrailingZeros || !(own > 0) || !std::isfinite(value))
		return own;
	// "0" of a writer of significant digits is no rounded number: anything else shows its digits
	if (value == 0)
		return 0;
	// among many numbers a writer of more digits shows them in nearly every one
	const int digits = m_numbers >= 20 ? m_mostDigits : std::max(m_mostDigits, m_writerDigits);
	if (digits <= number.m_significantDigits)
		return own;
	const double leadingDigit = std::floor(std::log10(std::fabs(value)));
	return std::min(own, std::pow(10.0, leadingDigit - (digits - 1)));
}
