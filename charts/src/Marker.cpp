/*
 * Registers the marker type with Qt and compares markers field by field, with positions matched
 * exactly.
 */
#include "GRAFO/Marker.h"

namespace GRAFO {

int Marker::registerMetaType() {
	// The static local makes the registration run once; later calls return the same id.
	static const int id = qRegisterMetaType<GRAFO::Marker>("GRAFO::Marker");
	return id;
}


bool Marker::operator==(const Marker & other) const {
	return m_markerType == other.m_markerType && m_xPos == other.m_xPos && m_yPos == other.m_yPos
		&& m_xAxisID == other.m_xAxisID && m_yAxisID == other.m_yAxisID && m_label == other.m_label
		&& m_labelFont == other.m_labelFont && m_labelAlignment == other.m_labelAlignment
		&& m_labelOrientation == other.m_labelOrientation && m_spacing == other.m_spacing
		&& m_pen == other.m_pen && m_zOrder == other.m_zOrder;
}

} // namespace GRAFO
