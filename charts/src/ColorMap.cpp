/*
 * Describes a colour map as plain data and builds the matching Qwt object from it. setLinearMap
 * fills the stops by interpolating between two colours in HSV; createColorMap reads type, colour
 * and stops and returns a newly allocated map, or null for a type other than 0 and 1.
 */
#include "GRAFO/ColorMap.h"

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include <qwt_color_map.h>

namespace GRAFO {

ColorMap::ColorMap() {
	setLinearMap(Qt::red, Qt::blue, 10);
}


int ColorMap::registerMetaType() {
	static const int id = qRegisterMetaType<GRAFO::ColorMap>("GRAFO::ColorMap");
	return id;
}


void ColorMap::setLinearMap(const QColor & start, const QColor & end, unsigned int n) {
	if (n == 0)
		throw ZEK::Exception("Invalid number of steps, must be > 1.", "[\"ColorMap::setLinearMap\"]");
	m_type = 0;
	double h1 = start.hsvHueF();
	double h2 = end.hsvHueF();
	// Greys have no hue and report -1. Borrowing the other colour's hue avoids a sweep through
	// unrelated hues; if both are grey, qMax below turns -1 into 0.
	if (h1 < 0)
		h1 = h2;
	if (h2 < 0)
		h2 = h1;
	const double s1 = start.hsvSaturationF(), s2 = end.hsvSaturationF();
	const double v1 = start.valueF(), v2 = end.valueF();
	m_colorStops.clear();
	m_colorStops.append(ColorStop(0.0, start));
	for (unsigned int i = 1; i < n; ++i) {
		// n steps give n + 1 stops: for n = 10 they lie at 0, 0.1 and so on up to 1, with the
		// given colours unchanged at both ends.
		const double w = double(i) / n;
		m_colorStops.append(ColorStop(w, QColor::fromHsvF(qMax(0.0, h1 + w * (h2 - h1)), s1 + w * (s2 - s1),
															v1 + w * (v2 - v1), 1.0)));
	}
	m_colorStops.append(ColorStop(1.0, end));
	m_otherStops.clear();
}


bool ColorMap::operator==(const ColorMap & other) const {
	return m_type == other.m_type && m_color == other.m_color && m_otherStops == other.m_otherStops
		&& m_colorStops == other.m_colorStops;
}


QwtColorMap * ColorMapCreator::createColorMap(const ColorMap & map, bool fixedColors) {
	const char * const FUNC_ID = "[ColorMapCreator::createColorMap]";
	if (map.m_type == 1)
		return new QwtAlphaColorMap(map.m_color);
	if (map.m_type != 0)
		return nullptr;
	QwtLinearColorMap * cmap = new QwtLinearColorMap(QwtColorMap::RGB);
	cmap->setMode(fixedColors ? QwtLinearColorMap::FixedColors : QwtLinearColorMap::ScaledColors);
	const QVector<ColorMap::ColorStop> & stops = map.m_colorStops;
	// Unusable stops are reported, and the map is returned with Qwt's default colours instead of
	// null.
	if (stops.size() < 2) {
		ZEK::postMessage("Not enough color stops in color map.", ZEK::MessageType::Error, FUNC_ID, -1);
		return cmap;
	}
	if (stops.first().first != 0.0 || stops.last().first != 1.0) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Invalid color map, first position must be 0 (got %1), "
			"last position must be 1 (got %2).").arg(stops.first().first).arg(stops.last().first),
			ZEK::MessageType::Error, FUNC_ID, -1);
		return cmap;
	}
	cmap->setColorInterval(stops.first().second, stops.last().second);
	// The first and last stops are already set by setColorInterval, so only the inner ones are
	// added.
	for (int i = 1; i < stops.size() - 1; ++i)
		cmap->addColorStop(stops[i].first, stops[i].second);
	return cmap;
}

} // namespace GRAFO
