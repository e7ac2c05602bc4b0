#ifndef GRAFO_ChartSeriesH
#define GRAFO_ChartSeriesH

#include <QObject>

class QwtPlotItem;

namespace GRAFO {

class Chart;

/*! Base of the series objects of a chart: owns one Qwt plot item, attached to the chart for the
	series' whole life, and the hooks through which the chart locks the series while the model
	changes its data.
*/
class ChartSeries : public QObject {
	Q_OBJECT
public:
	/*! Takes the item; attaches it when chart and item are given. */
	ChartSeries(QwtPlotItem * item, Chart * chart);
	/*! Detaches and deletes the item. */
	~ChartSeries() override;

	/*! The series kind (ChartType numbers); 0 for the base. */
	virtual int seriesType() const { return 0; }

	void setTitle(const QString & title);
	/*! Draws the series against the left y axis and shows that axis. */
	void setLeftAxis();
	/*! Draws the series against the right y axis and shows that axis. */
	void setRightAxis();

	QwtPlotItem * item() const { return m_ser; }
	Chart * chart() const { return m_chart; }
	/*! True when the series accepted its data. */
	bool dataValid() const { return m_dataValid; }

public slots:
	virtual void lockSeries() {}
	virtual void unlockSeries() {}

protected:
	QwtPlotItem *	m_ser = nullptr;
	bool			m_dataValid = false;
	Chart *			m_chart = nullptr;
};

} // namespace GRAFO

#endif // GRAFO_ChartSeriesH
