#include "Panelo/NumberLocale.h"

namespace Panelo {

QLocale numberLocale() {
	QLocale loc;
	loc.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
	return loc;
}

double localeToDouble(const QLocale & locale, const QString & text, bool & ok) {
	double val = locale.toDouble(text, &ok);
	if (ok)
		return val;
	val = text.toDouble(&ok);
	if (ok)
		return val;
	return 0;
}

} // namespace Panelo
