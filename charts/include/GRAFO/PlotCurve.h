#ifndef GRAFO_PlotCurveH
#define GRAFO_PlotCurveH

#include <qwt_plot_curve.h>
#include <qwt_text.h>

namespace GRAFO {

/*! The curve of a line series: reads the model's x and y arrays in place, behaves as empty while
	locked (the model is changing the arrays), can split its polyline at samples whose coordinates
	are not numbers and answers the curve tracker.
*/
class PlotCurve : public QwtPlotCurve {
public:
	explicit PlotCurve(const QString & title = QString());
	~PlotCurve() override;

	/*! Hands the arrays to the curve (not copied) unless it is locked; else errmsg becomes
		"curve is locked" and the result is false. */
	bool setRawSamplesIfUnlocked(const double * x, const double * y, int count, QString & errmsg);

	/*! Bounding rectangle over all coordinates that are numbers, x and y separately; an axis
		without any gets 1..-1; invalid while locked. */
	QRectF boundingRect() const override;
	/*! 0 while locked. */
	size_t dataSize() const override;

	/*! The value of the curve at x (binary search, linear interpolation); false outside the
		x range of the samples, for a locked curve and when a neighbouring value is no number. */
	bool valueAt(double x, double & y) const;
	/*! Tracker text at a position in plot coordinates: the value text of the curve's value at the
		position's x, aligned left and vertically centred; empty without a value. */
	QwtText trackerTextAt(const QPointF & pos) const;
	/*! "%L1: %2": the value with 2 decimals in a field of six, then the curve's title. */
	QwtText trackerValueText(double value) const;

	void setSplitAtNaN(bool split) { m_splitAtNaN = split; }
	bool splitAtNaN() const { return m_splitAtNaN; }
	int lockCount() const { return m_lockCount; }

	virtual void lock();
	/*! Lowers the lock count when above 0; returns the count as it was. */
	virtual int unlock();

protected:
	void drawSeries(QPainter * painter, const QwtScaleMap & xMap, const QwtScaleMap & yMap,
					const QRectF & canvasRect, int from, int to) const override;

private:
	int		m_lockCount = 0;
	bool	m_splitAtNaN = false;
};

} // namespace GRAFO

#endif // GRAFO_PlotCurveH
