#ifndef Panelo_NumberLocaleH
#define Panelo_NumberLocaleH

#include <QLocale>
#include <QString>

namespace Panelo {

/*! The application's default locale with group separators omitted when writing and rejected
	when reading. */
QLocale numberLocale();

/*! Parses the text with the locale, else as a C-locale number; 0 with ok == false when both fail
	or give no finite number ("nan", "inf"). */
double localeToDouble(const QLocale & locale, const QString & text, bool & ok);

/*! The refusal of a text that is no number: with a note on the decimal point when the text is
	a number written with a decimal comma ("20,5"). */
QString noNumberText(const QString & refusal, const QString & text);

} // namespace Panelo

#endif // Panelo_NumberLocaleH
