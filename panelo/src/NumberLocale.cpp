#include "Panelo/NumberLocale.h"

#include <cmath>

namespace Panelo {

QLocale numberLocale() {
	QLocale loc;
	loc.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
	return loc;
}

double localeToDouble(const QLocale & locale, const QString & text, bool & ok) {
	// both parsers take "nan" and "inf": no input means such a value, so they count as no number
	double val = locale.toDouble(text, &ok);
	if (ok && std::isfinite(val))
		return val;
	val = text.toDouble(&ok);
	if (ok && std::isfinite(val))
		return val;
	ok = false;
	return 0;
}

} // namespace Panelo
