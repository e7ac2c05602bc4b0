#ifndef GRAFO_ChartAxisH
#define GRAFO_ChartAxisH

#include <QObject>
#include <QStringList>

#include <qwt_text.h>

namespace GRAFO {

class Chart;

/*! One Qwt axis of a chart: translates the axis properties of the model into QwtPlot axis calls
	(scale engine, scale draw, range, title, labels, ticks).
*/
class ChartAxis : public QObject {
	Q_OBJECT
public:
	ChartAxis(Chart * chart, int axisId);

	bool isDateTime() const { return m_dateTime; }
	int axisId() const { return m_axisId; }
	/*! Label text of a value on this axis; date-time axes show it n intervals finer than the ticks. */
	QwtText valueLabel(double value, int n) const;
	double minimum() const;
	double maximum() const;
	void setVisible(bool visible);
	/*! On: autoscaling; off: the present range becomes a fixed range. */
	void setAutoScale(bool autoScale);
	/*! Fixed range; missing (NaN) or equal limits are widened (ascending), a range equal to the
		current one (within 1e-10) changes nothing. Two distinct limits stand as given: a minimum above
		the maximum shows the axis reversed. */
	void setRange(double minimum, double maximum);
	void setLinearScale();
	void setLogarithmicScale();
	void setDateTime(bool on);
	void setDateTimeFormats(const QStringList & formats);
	void setTitle(const QString & title);
	void setTitleFont(const QFont & font);
	void setTitleInverted(bool inverted);
	void setTitleSpacing(int distance);
	void setLabelFont(const QFont & font);
	/*! h: 0 left, 1 right, 2 centred; v: 0 top, 1 bottom, 2 centred; other values: no flag. */
	void setLabelAlignment(int horizontal, int vertical);
	void setLabelRotation(double degrees);
	void setLabelSpacing(int spacing);
	void setMaxMajor(int count);
	void setMaxMinor(int count);

private:
	/*! Installs the plain scale draw and a linear engine and clears the date-time flag. */
	void setPlainScale();

	Chart *	m_chart;
	int		m_axisId;
	bool	m_verticalAxis;
	bool	m_dateTime = false;
};

} // namespace GRAFO

#endif // GRAFO_ChartAxisH
