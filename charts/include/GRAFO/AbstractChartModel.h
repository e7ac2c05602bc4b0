#ifndef GRAFO_AbstractChartModelH
#define GRAFO_AbstractChartModelH

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPen>
#include <QSize>
#include <QStack>
#include <QString>
#include <QVariant>

class TiXmlElement;

namespace TABLO {
class GridCoordinates;
}

namespace GRAFO {

/*! The model half of a chart: chart-wide display properties under role numbers, the virtual data
	interface every chart model implements and the change notification of series.
	A chart widget shows one model, reads it through this interface and follows its signals.
	Series-structure changes are bracketed by begin/end pairs that nest like Qt's item models;
	single properties announce themselves by one signal carrying the role.
*/
class AbstractChartModel : public QObject {
	Q_OBJECT
public:
	/*! Role numbers of the chart-wide properties. */
	enum ChartDataRole {
		TitleText = 0,
		TitleFont,
		Title,
		LegendVisible,
		LegendPositionRole,
		LegendAlignmentRole,
		LegendHasFrame,
		LegendIconStyle,
		LegendIconWidth,
		LegendBackgroundColor,
		LegendBackgroundTransparency,
		LegendOffset,
		LegendMaxColumns,
		LegendSpacing,
		LegendFont,
		TrackerEnabled,
		TrackerNumberFormat,
		TrackerPrecision,
		AxisY2TitleInverted,
		AxisScalesInside,
		ConstructionLinesVisible,
		ConstructionLinesPen,
		ReservedFlag,
		ShowCurrentTimePosition,
		CurrentTimePosition,
		NUM_CHART_DATA_ROLES
	};

	/*! Where the legend is placed; the keywords are those of the XML form. */
	enum LegendPosition { Left = 0, Right, Bottom, Top, Inside, NUM_LEGEND_POSITIONS };

	/*! Corner or edge of the canvas for an inside legend, clockwise from the left edge. */
	enum LegendAlignment {
		AlignLeft = 0, AlignTopLeft, AlignTop, AlignTopRight, AlignRight, AlignBottomRight, AlignBottom,
		AlignBottomLeft
	};

	/*! Kinds of charts and series. */
	enum ChartType { LineChart = 1, ColorGridChart = 4, BarChart = 5, VectorFieldChart = 6 };

	/*! The chart-wide display properties. */
	struct ChartProperties {
		ChartProperties();
		QString	m_titleText;
		QFont	m_titleFont;
		bool	m_legendVisible = true;
		int		m_legendPosition = Bottom;
		int		m_legendAlignment = AlignTopRight;
		bool	m_legendHasFrame = true;
		int		m_legendIconStyle = 0;
		int		m_legendIconWidth = 20;
		QColor	m_legendBackgroundColor = QColor(Qt::white);
		double	m_legendBackgroundTransparency = 1.0;
		QSize	m_legendOffset = QSize(10, 10);
		int		m_legendMaxColumns = 0;
		int		m_legendSpacing = 8;
		QFont	m_legendFont;
		bool	m_trackerEnabled = false;
		char	m_trackerNumberFormat = 'f';
		int		m_trackerPrecision = 2;
		bool	m_axisY2TitleInverted = false;
		bool	m_axisScalesInside = false;
		bool	m_constructionLinesVisible = true;
		QPen	m_constructionLinesPen = QPen(Qt::SolidLine);
		bool	m_reservedFlag = true;
		bool	m_showCurrentTimePosition = false;
		double	m_currentTimePosition = 0.0;
	};

	/*! Series range of one open begin/end pair. */
	struct ChangeRecord {
		int m_first = -1;
		int m_last = -1;
	};

	/*! The keyword of a legend position in the XML form ("Left", ..., "Inside"); empty for other numbers. */
	static QString legendPositionKeyword(int position);
	/*! The default chart title, translated in this class's context. */
	static QString defaultTitleText();

	explicit AbstractChartModel(QObject * parent = nullptr);
	~AbstractChartModel() override;

	virtual int chartType() const = 0;
	/*! The property of the role; an invalid variant for roles outside 0..24. */
	virtual QVariant chartData(int role) const;
	/*! Stores a property. False for unconvertible values, the read-only role Title and roles outside
		0..24; true without a signal for an unchanged value; else stores and emits chartChanged(role). */
	virtual bool setChartData(const QVariant & value, int role);
	virtual int seriesCount() const = 0;
	virtual QVariant seriesData(int seriesIndex, int role) const = 0;
	virtual bool setSeriesData(const QVariant & value, int seriesIndex, int role) = 0;
	virtual QVariant axisData(int axisPosition, int role) const = 0;
	virtual bool setAxisData(const QVariant & value, int axisPosition, int role) = 0;
	virtual int markerCount() const = 0;
	virtual QVariant markerData(int markerIndex, int role) const = 0;
	virtual bool setMarkerData(const QVariant & value, int markerIndex, int role) = 0;
	/*! Reads the "ChartProperties" child of the element between modelAboutToBeChanged and modelChanged.
		Throws ZEK::Exception "Error reading chart settings." for unreadable values, after modelChanged:
		the values read before the error stay. */
	virtual void readXML(const TiXmlElement * element);
	/*! Appends "ChartProperties" to the parent element. */
	virtual void writeXML(TiXmlElement * parent) const;
	virtual void beginResetModel();
	virtual void endResetModel();
	/*! Construction-line geometry drawn over the chart, or null (no model of this library has one). */
	virtual const TABLO::GridCoordinates * constructionLines() const;
	virtual void beginInsertSeries(int first, int last);
	virtual void endInsertSeries();
	virtual void beginRemoveSeries(int first, int last);
	virtual void endRemoveSeries();
	virtual void beginChangeSeries(int first, int last);
	virtual void endChangeSeries();
	virtual void beginChangeModel();
	virtual void endChangeModel();
	/*! Resets the chart properties; warns "Unbalanced changes record." when pairs are still open
		and empties the change stack. */
	virtual void clearCachedData();

	/*! When set, writeXML() writes every property, not only those that differ from the defaults. */
	bool					m_writeAllProperties = false;

signals:
	void chartChanged(int chartDataRole);
	void axisChanged(int axisPosition, int role);
	void modelAboutToBeReset();
	void modelReset();
	void modelAboutToBeChanged();
	void modelChanged();
	void seriesViewChanged(int start, int end, int role);
	void seriesAboutToBeInserted(int start, int end);
	void seriesInserted(int start, int end);
	void seriesAboutToBeRemoved(int start, int end);
	void seriesRemoved(int start, int end);
	void seriesAboutToBeChanged(int start, int end);
	void seriesChanged(int start, int end);
	void markerDataChanged(int start, int end, int role);
	void markerInserted(int start, int end);
	void markerAboutToBeRemoved(int start, int end);
	void markerChanged(int start, int end);

protected:
	/*! Number of begin/end pairs still open. */
	int openChanges() const { return m_changes.size(); }

private:
	/*! Pushes the range on the change stack. */
	void pushChange(int first, int last);
	/*! Pops the newest range. */
	ChangeRecord popChange();
	/*! Reads the "Legend" element and the construction-line elements of the chart section. */
	void readLegend(const TiXmlElement * chartSection, const TiXmlElement * legend);

	ChartProperties			m_chartProperties;
	QStack<ChangeRecord>	m_changes;
};

} // namespace GRAFO

#endif // GRAFO_AbstractChartModelH
