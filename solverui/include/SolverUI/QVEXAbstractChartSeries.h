#ifndef QVEXAbstractChartSeriesH
#define QVEXAbstractChartSeriesH

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QDomDocument;
class QDomElement;
class QDomNode;
class QPainter;

/*! One curve of a chart widget: a view of x/y arrays that the owner keeps alive, the pair of axes
	it is plotted against and the extent of its data. The series never copies the values.

	Invariant: either the point count is 0 (both pointers null), or both pointers address at least
	point-count doubles, none of which is NaN. The extent always belongs to the attached values
	(0..1 on both axes when nothing is attached).
*/
class QVEXAbstractChartSeries : public QObject {
	Q_OBJECT
public:
	explicit QVEXAbstractChartSeries(QObject * parent = nullptr);

	/*! Draws the series into the plot area. The painter's origin is the plot area's top-left corner,
		plotSize its size in pixels; valueRect is the window of values shown: left = X axis minimum,
		top = Y axis minimum, width and height = the axes' spans (its bottom is the Y axis maximum). */
	virtual void paint(QPainter & painter, const QSizeF & plotSize, const QRectF & valueRect) = 0;

	/*! Reads the base part of a series element (element 'QVEXAbstractChartSeries'); changes only what
		the element holds. A changed axis assignment emits axisChanged(), so that a chart holding the
		series files it under its new axes. Returns true. */
	virtual bool readXML(const QDomElement & element);
	/*! Appends the base part as element 'QVEXAbstractChartSeries' to parent. */
	virtual void writeXML(QDomDocument & doc, QDomNode & parent) const;

	/*! Attaches count points of the caller's arrays (not copied). The caller keeps them alive and
		unchanged until it attaches other arrays or destroys the series. A NaN value (reported on
		Qt's debug output), a negative count or a missing array leaves the series empty. */
	void setData(int count, const double * x, const double * y);

	/*! Stores the ID; emits changed() when it differs from the stored one. */
	void setID(int id);

	/*! The display name, which a chart with a legend shows. */
	void setName(const QString & name) { m_name = name; }

	/*! Draws the sample of a legend entry (line and marker as in the chart) into the rectangle;
		the base draws nothing. */
	virtual void paintLegendSample(QPainter & painter, const QRectF & rect) const;

	int ID() const { return m_ID; }
	QString name() const { return m_name; }
	/*! 0 = primary (bottom) X axis, any other value = secondary (top) X axis. */
	int xAxis() const { return m_xAxis; }
	/*! 0 = primary (left) Y axis, any other value = secondary (right) Y axis. */
	int yAxis() const { return m_yAxis; }

	int pointCount() const { return m_count; }
	const double * xValues() const { return m_x; }
	const double * yValues() const { return m_y; }

	double xMin() const { return m_xMin; }
	double xMax() const { return m_xMax; }
	double yMin() const { return m_yMin; }
	double yMax() const { return m_yMax; }

signals:
	/*! The ID changed. */
	void changed();
	/*! The axis assignment changed. */
	void axisChanged();

protected:
	/*! Key of the series within its chart. */
	int				m_ID = 0;
	/*! Display name, kept and written to the chart document, shown in a chart's legend. */
	QString			m_name;
	int				m_xAxis = 0;
	int				m_yAxis = 0;

	int				m_count = 0;
	const double *	m_x = nullptr;
	const double *	m_y = nullptr;

	double			m_xMin = 0;
	double			m_xMax = 1;
	double			m_yMin = 0;
	double			m_yMax = 1;
};

#endif // QVEXAbstractChartSeriesH
