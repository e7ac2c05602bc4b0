/*
 * Looks up how a bar is drawn, its frame style, line width and palette, by bar index in one shared
 * list.
 */
#include "GRAFO/AbstractBarSeriesModel.h"

namespace GRAFO {

int AbstractBarSeriesModel::barFrameStyle(int index) const {
	Q_ASSERT(index < m_barChartInformation.m_barSymbolInformations.size());
	// An index outside the list yields the fields of a default-constructed entry when asserts are
	// off.
	return m_barChartInformation.m_barSymbolInformations.value(index).m_frameStyle;
}


int AbstractBarSeriesModel::barLineWidth(int index) const {
	Q_ASSERT(index < m_barChartInformation.m_barSymbolInformations.size());
	return m_barChartInformation.m_barSymbolInformations.value(index).m_lineWidth;
}


QPalette AbstractBarSeriesModel::barPalette(int index) const {
	Q_ASSERT(index < m_barChartInformation.m_barSymbolInformations.size());
	return m_barChartInformation.m_barSymbolInformations.value(index).m_palette;
}

} // namespace GRAFO
