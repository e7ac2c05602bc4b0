/*
 * Transfers the fields of a Marker to a Qwt plot marker, casting where Qwt or Qt expects an enum.
 */
#include "GRAFO/PlotMarker.h"

#include "GRAFO/Marker.h"

#include <qwt_text.h>

namespace GRAFO {

PlotMarker::~PlotMarker() = default;


void PlotMarker::applyMarker(const Marker & marker) {
	setLineStyle(static_cast<QwtPlotMarker::LineStyle>(marker.m_markerType));
	setXValue(marker.m_xPos);
	setYValue(marker.m_yPos);
	setXAxis(marker.m_xAxisID);
	setYAxis(marker.m_yAxisID);
	// AutoText lets Qwt detect rich text. The font is set before setLabel because the marker keeps
	// its own copy of the text.
	QwtText label(marker.m_label, QwtText::AutoText);
	label.setFont(marker.m_labelFont);
	setLabel(label);
	setLabelAlignment(static_cast<Qt::Alignment>(marker.m_labelAlignment));
	setLabelOrientation(static_cast<Qt::Orientation>(marker.m_labelOrientation));
	setSpacing(marker.m_spacing);
	setLinePen(marker.m_pen);
	setZ(marker.m_zOrder);
}

} // namespace GRAFO
