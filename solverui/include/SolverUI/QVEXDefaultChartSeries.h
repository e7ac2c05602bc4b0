#ifndef QVEXDefaultChartSeriesH
#define QVEXDefaultChartSeriesH

#include <QColor>
#include <QPen>

#include "SolverUI/QVEXAbstractChartSeries.h"

/*! The chart series that draws its points as lines and/or markers in one colour.

	Every new default series takes its ID, its colour and the number of its name from one
	process-wide series counter shared by all charts: the series with ID n is named
	"Data series n+1" and coloured with entry n mod 20 of the default colour table.

	The ID-change notification is the inherited changed() signal.
*/
class QVEXDefaultChartSeries : public QVEXAbstractChartSeries {
	Q_OBJECT
public:
	/*! How the points are drawn. */
	enum SeriesType {
		Lines = 0,
		Markers = 1,
		LinesAndMarkers = 2
	};

	explicit QVEXDefaultChartSeries(QObject * parent = nullptr);

	/*! Draws a segment from each point to the next and/or a marker at every point; nothing when
		fewer than 2 points are attached. Points with a non-finite pixel position are left out. */
	void paint(QPainter & painter, const QSizeF & plotSize, const QRectF & valueRect) override;

	/*! A line of the series' colour and style through the middle of the rectangle, with a marker in
		its centre when the series draws markers. */
	void paintLegendSample(QPainter & painter, const QRectF & rect) const override;

	/*! Draws one marker of the current marker style and size centred on the pixel (x, y) with the
		painter's current pen. */
	void drawMarker(QPainter & painter, double x, double y) const;

	/*! Reads an element 'QVEXDefaultChartSeries'; changes only what the element holds. Returns true. */
	bool readXML(const QDomElement & element) override;
	/*! Appends the series as element 'QVEXDefaultChartSeries' to parent. */
	void writeXML(QDomDocument & doc, QDomNode & parent) const override;

	/*! 0 lines only, 1 markers only, 2 lines and markers. */
	int seriesType() const { return m_seriesType; }
	/*! 0 solid, 1 dashed, 2 dotted, 3 dash-dot; other values draw solid lines. */
	int lineStyle() const { return m_lineStyle; }
	/*! 0 circle, 1 square, 2 diamond, 3 triangle; other values draw no marker. */
	int markerStyle() const { return m_markerStyle; }
	/*! Edge length of a marker in pixels; below 2 markers are drawn with size 1. */
	int markerSize() const { return m_markerSize; }
	QColor color() const { return m_color; }

	/*! Entry index mod 20 of the default colour table. */
	static QColor defaultColor(int index);

private:
	/*! Pen of the series' colour and line style. */
	QPen linePen() const;

	int		m_seriesType = Lines;
	int		m_lineStyle = 0;
	int		m_markerStyle = 0;
	int		m_markerSize = 5;
	QColor	m_color;
};

#endif // QVEXDefaultChartSeriesH
