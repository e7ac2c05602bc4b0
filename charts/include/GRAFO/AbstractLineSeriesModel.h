#ifndef GRAFO_AbstractLineSeriesModelH
#define GRAFO_AbstractLineSeriesModelH

#include <QBrush>
#include <QList>

#include "GRAFO/AbstractCartesianChartModel.h"

namespace GRAFO {

/*! A Cartesian chart model of line series: one LineInformation record per series says how the
	series is drawn; the data arrays come from the concrete model (xValues(), yValues()).
*/
class AbstractLineSeriesModel : public AbstractCartesianChartModel {
	Q_OBJECT
public:
	/*! Role numbers of the series properties. */
	enum SeriesDataRole {
		SeriesSize = 0,
		SeriesTitleText,
		SeriesTitle,
		SeriesPen,
		SeriesPenWidth,
		SeriesPenColor,
		SeriesLeftAxis,
		SeriesLineStyle,
		SeriesMarkerStyle,
		SeriesInverted,
		SeriesFitted,
		SeriesInLegend,
		SeriesMarkerSize,
		SeriesMarkerFilled,
		SeriesMarkerColor,
		SeriesBrush,
		NUM_SERIES_DATA_ROLES
	};

	/*! How one series is drawn. */
	struct LineInformation {
		LineInformation();
		QString	m_title;
		QPen	m_pen;
		/*! Drawn against the left y axis (else the right one). */
		bool	m_leftAxis = true;
		/*! A QwtPlotCurve::CurveStyle value; -1 no line. */
		int		m_lineStyle = 0;
		/*! A QwtSymbol::Style value; -1 no marker. */
		int		m_markerStyle = -1;
		bool	m_inverted = false;
		bool	m_fitted = false;
		bool	m_inLegend = true;
		int		m_markerSize = 4;
		bool	m_markerFilled = true;
		QColor	m_markerColor = QColor(Qt::blue);
		QBrush	m_brush = QBrush(Qt::blue, Qt::NoBrush);
	};

	explicit AbstractLineSeriesModel(QObject * parent = nullptr);
	~AbstractLineSeriesModel() override;

	int chartType() const override { return LineChart; }
	int seriesCount() const override;
	/*! Roles 1..15 of the series; an invalid variant for other roles. */
	QVariant seriesData(int seriesIndex, int role) const override;
	/*! Stores a series property; false for read-only roles, unknown roles and unconvertible values;
		a change emits seriesViewChanged(index, index, role) (the title always). */
	bool setSeriesData(const QVariant & value, int seriesIndex, int role) override;
	/*! Reads "SeriesProperties" (appending one record per "Series"), then the Cartesian sections. */
	void readXML(const TiXmlElement * element) override;
	/*! Appends "SeriesProperties", then the Cartesian sections. */
	void writeXML(TiXmlElement * parent) const override;
	void beginInsertSeries(int first, int last) override;
	void beginRemoveSeries(int first, int last) override;
	void clearCachedData() override;

	/*! Replaces the record of a series and emits seriesChanged(index, index). */
	virtual void setLineInformation(int seriesIndex, const LineInformation & info);
	/*! Exchanges the records of two series; no signal. */
	virtual void swapSeries(int first, int second);
	/*! The x values of a series as displayed. */
	virtual const double * xValues(unsigned int index) const = 0;
	/*! The y values of a series as displayed. */
	virtual const double * yValues(unsigned int index) const = 0;

protected:
	/*! Number of series records. */
	int lineInformationCount() const { return m_lineInformation.size(); }

	QList<LineInformation>	m_lineInformation;
};

} // namespace GRAFO

#endif // GRAFO_AbstractLineSeriesModelH
