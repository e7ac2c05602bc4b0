#include "Panelo/NumberLocale.h"

#include <cmath>

#include <QCoreApplication>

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

QString noNumberText(const QString & refusal, const QString & text) {
	if (!text.contains(QLatin1Char(',')))
		return refusal;
	QString pointed = text.trimmed();
	pointed.replace(QLatin1Char(','), QLatin1Char('.'));
	bool ok = false;
	localeToDouble(QLocale::c(), pointed, ok);
	if (!ok)
		return refusal;
	return refusal + " " + QCoreApplication::translate("Panelo::NumberLocale",
		"Numbers are typed with a decimal point: '%1', not '%2'.").arg(pointed, text.trimmed());
}

} // namespace Panelo
