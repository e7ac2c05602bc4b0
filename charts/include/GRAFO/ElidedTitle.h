#ifndef GRAFO_ElidedTitleH
#define GRAFO_ElidedTitleH

#include <QFontMetricsF>
#include <QString>

namespace GRAFO {

/*! The title as it fits into length pixels: whole where it fits, else elided at the right with its
	unit in brackets kept ("Min. rel… [%]"), or, where not even the unit fits, elided as a whole. */
QString elidedTitle(const QString & title, const QFontMetricsF & metrics, double length);

} // namespace GRAFO

#endif // GRAFO_ElidedTitleH
