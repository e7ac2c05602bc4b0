/*
 * Shortens a title to a given width but keeps a unit at its end, so "Temperature [K]" can become
 * "Temp… [K]". If the unit leaves no room for the name, the whole title is elided.
 */
#include "GRAFO/ElidedTitle.h"

namespace GRAFO {

QString elidedTitle(const QString & title, const QFontMetricsF & metrics, double length) {
	if (metrics.horizontalAdvance(title) <= length)
		return title;
	const int unitStart = title.endsWith(QLatin1Char(']')) ? title.lastIndexOf(QLatin1String(" [")) : -1;
	if (unitStart > 0) {
		const QString unit = title.mid(unitStart);
		const double room = length - metrics.horizontalAdvance(unit);
		const QString name = room > 0 ? metrics.elidedText(title.left(unitStart), Qt::ElideRight, room) : QString();
		if (!name.isEmpty())
			return name + unit;
	}
	return metrics.elidedText(title, Qt::ElideRight, length);
}

} // namespace GRAFO
