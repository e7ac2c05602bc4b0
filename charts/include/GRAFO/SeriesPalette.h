#ifndef GRAFO_SeriesPaletteH
#define GRAFO_SeriesPaletteH

#include <QColor>
#include <QVector>

namespace GRAFO {

/*! The fourteen default series colours, built once on first use. */
const QVector<QColor> & seriesPalette();

/*! The colour of series number n (entry n modulo 14). */
QColor seriesColor(int n);

} // namespace GRAFO

#endif // GRAFO_SeriesPaletteH
