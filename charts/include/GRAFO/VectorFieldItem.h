#ifndef GRAFO_VectorFieldItemH
#define GRAFO_VectorFieldItemH

#include <QBrush>
#include <QPen>
#include <QSizeF>
#include <QVector>

#include <memory>

#include <qwt_interval.h>
#include <qwt_plot_seriesitem.h>

class QwtColorMap;

namespace GRAFO {

/*! One arrow of a vector field: position and components. */
struct VectorSample {
	VectorSample(double x_ = 0, double y_ = 0, double vx_ = 0, double vy_ = 0) : x(x_), y(y_), vx(vx_), vy(vy_) {}
	double x, y, vx, vy;
};


/*! A plot item of arrows at sample points: length from the magnitude times a scale factor,
	optionally coloured by magnitude, optionally thinned to one mean arrow per raster cell.
*/
class VectorFieldItem : public QwtPlotSeriesItem {
public:
	enum ArrowSymbol { ThinArrow, Arrow };
	enum IndicatorOrigin { OriginHead, OriginTail, OriginCenter };
	enum PaintAttribute { FilterVectors = 0x01, LimitLength = 0x02 };
	enum MagnitudeMode { MagnitudeAsColor = 0x01 };

	explicit VectorFieldItem(const QString & title = QString());
	~VectorFieldItem() override;

	/*! The samples are copied. */
	void setSamples(const QVector<VectorSample> & samples);
	const QVector<VectorSample> & samples() const { return m_samples; }

	void setArrowSymbol(ArrowSymbol symbol, double headWidth, double tailWidth);
	ArrowSymbol arrowSymbol() const { return m_arrowSymbol; }
	void setPen(const QPen & pen) { m_pen = pen; itemChanged(); }
	const QPen & pen() const { return m_pen; }
	void setBrush(const QBrush & brush) { m_brush = brush; itemChanged(); }
	const QBrush & brush() const { return m_brush; }
	void setMagnitudeScaleFactor(double factor) { m_scaleFactor = factor; itemChanged(); }
	double magnitudeScaleFactor() const { return m_scaleFactor; }
	void setMagnitudeRange(const QwtInterval & range) { m_magnitudeRange = range; itemChanged(); }
	const QwtInterval & magnitudeRange() const { return m_magnitudeRange; }
	void setMagnitudeMode(MagnitudeMode mode, bool on);
	bool testMagnitudeMode(MagnitudeMode mode) const { return (m_magnitudeModes & mode) != 0; }
	/*! Takes the colour map. */
	void setColorMap(QwtColorMap * map);
	const QwtColorMap * colorMap() const { return m_colorMap.get(); }
	void setRasterSize(const QSizeF & size) { m_rasterSize = size; itemChanged(); }
	void setIndicatorOrigin(IndicatorOrigin origin) { m_origin = origin; itemChanged(); }
	IndicatorOrigin indicatorOrigin() const { return m_origin; }
	void setPaintAttribute(PaintAttribute attribute, bool on);
	bool testPaintAttribute(PaintAttribute attribute) const { return (m_paintAttributes & attribute) != 0; }

	/*! Arrow length in pixels for a magnitude: magnitude times the scale factor. */
	virtual double arrowLength(double magnitude) const;
	/*! The arrows drawn for the current maps: all samples, or one mean per raster cell. */
	QVector<VectorSample> drawnSamples(const QwtScaleMap & xMap, const QwtScaleMap & yMap) const;

	QRectF boundingRect() const override;
	size_t dataSize() const override { return static_cast<size_t>(m_samples.size()); }
	QRectF dataRect() const override { return boundingRect(); }
	void setRectOfInterest(const QRectF &) override {}
	void dataChanged() override {}

protected:
	void drawSeries(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
					const QRectF & canvasRect, int from, int to) const override;

private:
	void drawArrow(QPainter * painter, const QPointF & pos, double vx, double vy, double length) const;

	QVector<VectorSample>			m_samples;
	ArrowSymbol						m_arrowSymbol = Arrow;
	double							m_headWidth = 6;
	double							m_tailWidth = 1;
	QPen							m_pen;
	QBrush							m_brush = QBrush(Qt::black);
	double							m_scaleFactor = 1.0;
	QwtInterval						m_magnitudeRange;
	int								m_magnitudeModes = 0;
	std::unique_ptr<QwtColorMap>	m_colorMap;
	QSizeF							m_rasterSize = QSizeF(20, 20);
	IndicatorOrigin					m_origin = OriginCenter;
	int								m_paintAttributes = FilterVectors;
};

} // namespace GRAFO

#endif // GRAFO_VectorFieldItemH
