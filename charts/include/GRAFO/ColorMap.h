#ifndef GRAFO_ColorMapH
#define GRAFO_ColorMapH

#include <QColor>
#include <QMetaType>
#include <QPair>
#include <QVector>

class QwtColorMap;

namespace GRAFO {

/*! The colour map a model hands to the chart: a linear map of colour stops or an alpha map of one
	colour. Registered as the meta type "GRAFO::ColorMap".
*/
class ColorMap {
public:
	typedef QPair<double, QColor> ColorStop;

	/*! A linear map from red to blue in 10 steps. */
	ColorMap();

	/*! Registers the meta type under the name "GRAFO::ColorMap". */
	static int registerMetaType();

	/*! Stops from start to end colour, interpolated in HSV: n + 1 stops at i / n.
		Throws ZEK::Exception for n = 0. */
	void setLinearMap(const QColor & start, const QColor & end, unsigned int n);

	bool operator==(const ColorMap & other) const;

	/*! 0 linear map, 1 alpha map; other values give no colour map. */
	int					m_type = 0;
	/*! The colour of an alpha map. */
	QColor				m_color = QColor(Qt::black);
	/*! Further stops kept with the map; the chart does not read them. */
	QVector<ColorStop>	m_otherStops;
	/*! Ascending positions, first 0 and last 1. */
	QVector<ColorStop>	m_colorStops;
};


/*! Turns a ColorMap into a Qwt colour map. */
class ColorMapCreator {
public:
	/*! A new Qwt colour map (owned by the caller), or null for an unknown type. Unusable stops are
		reported and give Qwt's default colour interval. */
	static QwtColorMap * createColorMap(const ColorMap & map, bool fixedColors);
};

} // namespace GRAFO

Q_DECLARE_METATYPE(GRAFO::ColorMap)

#endif // GRAFO_ColorMapH
