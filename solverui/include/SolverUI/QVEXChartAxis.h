#ifndef QVEXChartAxisH
#define QVEXChartAxisH

#include <QObject>
#include <QString>

class QDomDocument;
class QDomElement;
class QDomNode;
class QFontMetricsF;

/*! One of the four axes of a chart widget: title, value range, tick step and tick-label format.

	It computes the tick marks for an axis length in pixels: a step of 1, 2 or 5 times a power of
	ten, first and last tick and the number of intervals, so that horizontal tick labels do not
	overlap. With automatic scaling the range follows the data and is widened to whole tick steps;
	without it the range stays and the ticks are placed inside it.

	Tick j (j = 0 .. intervalCount()) has the value firstTick() + j * tickStep().
*/
class QVEXChartAxis : public QObject {
	Q_OBJECT
public:
	explicit QVEXChartAxis(QObject * parent = nullptr);

	/*! The axis title. */
	virtual QString label() const;
	/*! Stores the title and always emits axisChanged(). */
	virtual void setLabel(const QString & label);
	/*! Takes the data range as range when scaling automatically, replaces an empty or non-finite
		range by a sensible one and computes the ticks. Returns the interval count. */
	virtual int adjustScale(double dataMin, double dataMax, double length, const QFontMetricsF & metrics,
		bool horizontal);
	/*! Computes the ticks for an axis of length pixels; the metrics are those of the tick labels.
		Returns the interval count. */
	virtual int computeTicks(double length, const QFontMetricsF & metrics, bool horizontal);

	/*! Emits axisChanged() when the flag changes. */
	void setAutomaticScaling(bool automatic);
	/*! Stores the range; emits axisChanged() once when automatic scaling is off (with automatic
		scaling the next scale adjustment overwrites the range). */
	void setRange(double minimum, double maximum);
	/*! Format character of the tick labels, as QString::arg takes it for doubles; emits
		axisChanged() when it changes. */
	void setNumberFormat(char format);
	/*! Precision of the tick labels, as QString::arg takes it for doubles; emits axisChanged()
		when it changes. */
	void setPrecision(int precision);

	/*! Fixes the range to a..b (switching automatic scaling off); a >= b switches automatic scaling
		back on and leaves the range until the next scale adjustment. Emits zoomed(a, b) at the end. */
	void zoom(double a, double b);
	/*! Zooms to the fractions f1..f2 of the current range. */
	void zoomToFractions(double f1, double f2);

	/*! Repeats the other axis's ticks (and its range when this axis scales automatically).
		Emits nothing. */
	void copyScale(const QVEXChartAxis & other);

	/*! Text of one tick label. In format 'g', a non-zero value more than four decades below the
		reference magnitude (a rounding residue of a zero tick) prints as 0. */
	static QString formatTickLabel(double value, double referenceMagnitude, char format, int precision);
	/*! 1, 2 or 5 times a power of ten, the largest strictly below v (or the power of ten itself). */
	static double nice(double v);

	/*! Reads one 'QVEXChartAxis' element without emitting signals; changes only what it holds,
		except that a missing 'TickStep' switches the automatic tick step on. */
	bool readXML(const QDomElement & element);
	/*! Appends the axis as element 'QVEXChartAxis' with the attribute Name = name to parent. */
	void writeXML(const QString & name, QDomDocument & doc, QDomNode & parent) const;

	bool automaticScaling() const { return m_automaticScaling; }
	bool automaticTickStep() const { return m_automaticTickStep; }
	double minimum() const { return m_minimum; }
	double maximum() const { return m_maximum; }
	char numberFormat() const { return m_numberFormat; }
	int precision() const { return m_precision; }
	double firstTick() const { return m_firstTick; }
	double lastTick() const { return m_lastTick; }
	/*! The tick step in use (from the last tick computation). */
	double tickStep() const { return m_tickStep; }
	/*! The tick step given by a chart document; used only when automatic tick step is off. */
	double givenTickStep() const { return m_givenTickStep; }
	int intervalCount() const { return m_intervalCount; }

signals:
	void axisChanged();
	void zoomed(double newMin, double newMax);
	void panned(double dist);

private:
	/*! Start count of tick intervals for the axis length (at least 1). */
	static int startCount(double length, const QFontMetricsF & metrics, bool horizontal);
	/*! The given tick step, or the power of ten below the raw step when the given one is not
		positive or would give more than 1000 intervals. */
	double checkedGivenStep(double range, double raw, bool horizontal) const;
	/*! The automatic tick step for the raw step: nice(raw), but never finer than the last digit of
		fixed-point labels (whole numbers at precision 0), so that no two ticks read the same. */
	double automaticStep(double raw) const;
	/*! Ticks of step s: widens the range to them when scaling automatically, otherwise trims them
		into the range. */
	void placeTicks(double s);
	/*! Replaces an empty, reversed or non-finite range by 0..1. */
	void ensureValidRange();

	QString	m_label;
	bool	m_automaticScaling = true;
	bool	m_automaticTickStep = true;
	double	m_minimum = 0;
	double	m_maximum = 1;
	char	m_numberFormat = 'g';
	int		m_precision = 2;
	double	m_firstTick = 0;
	double	m_lastTick = 1;
	double	m_tickStep = 1;
	double	m_givenTickStep = 1;
	int		m_intervalCount = 1;
};

#endif // QVEXChartAxisH
