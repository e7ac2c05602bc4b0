/*
 * Finds how many digits a number needs by trial: digits() writes it with 15, 16 and 17 digits,
 * reads each text back in the same locale and returns the first count the rule accepts, which
 * text() then uses.
 */
#include "KorExactValueText.h"

#include <QLocale>

#include <Panelo/NumberLocale.h>

// The comparison is exact: 0.1 + 0.2 needs 17 digits, since 15 read back as 0.3.
KorExactValueText::ReadBackRule KorExactValueText::givesBack(double value) {
	return [value](double read) { return read == value; };
}


KorExactValueText::ReadBackRule KorExactValueText::anyNumber() {
	return [](double) { return true; };
}


int KorExactValueText::digits(double value, const ReadBackRule & rule) {
	const QLocale locale = Panelo::numberLocale();
	for (int digits = 15; digits <= 17; ++digits) {
		bool ok = false;
		// no number, "inf" and "nan" read as no number
		const double read = Panelo::localeToDouble(locale, locale.toString(value, 'g', digits), ok);
		if (ok && rule(read))
			return digits;
	}
	return 0;
}


QString KorExactValueText::text(double value, int digits) {
	return Panelo::numberLocale().toString(value, 'g', digits);
}
