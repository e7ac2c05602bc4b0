/*
 * Labels date scales in UTC with one format per interval type, from milliseconds to years.
 * setDateFormats expects eight formats in the order of QwtDate::IntervalType.
 */
#include "GRAFO/DateScaleDraw.h"

#include <qwt_date.h>
#include <qwt_text.h>

namespace GRAFO {

QStringList DateScaleDraw::defaultDateFormats() {
	return QStringList()
		<< "hh:mm:ss:zzz"
		<< "dd hh:mm:ss"
		<< "dd.MM. hh:mm"
		<< "hh:mm;;dd.MM."
		<< "dd.MM.yyyy"
		<< "dd.MM.yyyy"
		<< "MMM yyyy"
		<< "yyyy";
}


DateScaleDraw::DateScaleDraw() :
	ScaleDrawPenWidth<ThinnedTickLabels<QwtDateScaleDraw>>(Qt::UTC)
{
	setDateFormats(defaultDateFormats());
	setTimeSpec(Qt::UTC);
}


void DateScaleDraw::setDateFormats(const QStringList & formats) {
	Q_ASSERT_X(formats.size() == 8, "DateScaleDraw::setDateFormats", "formats.size() == 8");
	for (int i = 0; i < formats.size() && i <= QwtDate::Year; ++i) {
		QString format = formats[i];
		// ";;" stands for a line break: "hh:mm;;dd.MM." puts the date below the time.
		format.replace(";;", "\n");
		setDateFormat(static_cast<QwtDate::IntervalType>(i), format);
	}
	// Cached labels were made with the old formats.
	invalidateCache();
}


QwtText DateScaleDraw::finerLabel(double value, int n) const {
	// Each n goes one interval type finer, down to milliseconds at most: days with n = 2 use the
	// minute format.
	int type = intervalType(scaleDiv());
	if (n > 0)
		type = qMax(static_cast<int>(QwtDate::Millisecond), type - n);
	const QDateTime dt = toDateTime(value);
	const QString format = dateFormat(static_cast<QwtDate::IntervalType>(type));
	return QwtText(QwtDate::toString(dt, format, week0Type()));
}

} // namespace GRAFO
