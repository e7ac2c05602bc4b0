/*
 * Holds the fixed list of series colours and maps a series number onto it by wrapping around.
 */
#include "GRAFO/SeriesPalette.h"

namespace GRAFO {

const QVector<QColor> & seriesPalette() {
	static const QVector<QColor> palette = {
		QColor("#000000"), QColor("#e41a1c"), QColor("#377eb8"), QColor("#4daf4a"), QColor("#984ea3"),
		QColor("#ff7f00"), QColor("#e3e333"), QColor("#a65628"), QColor("#f781bf"), QColor("#4b1f6f"),
		QColor("#ff950e"), QColor("#c5000b"), QColor("#0084d1"), QColor("#004586")
	};
	return palette;
}


QColor seriesColor(int n) {
	const QVector<QColor> & palette = seriesPalette();
	const int size = palette.size();
	// The second modulo brings negative numbers into range: with 14 colours, 14 gives 0 and -1
	// gives 13.
	return palette[((n % size) + size) % size];
}

} // namespace GRAFO
