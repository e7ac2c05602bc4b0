/*
 * Wraps one Qwt plot item and ties its life and axis choice to a chart. The constructor attaches
 * the item, setters forward to it, and the destructor detaches and deletes it, so the item belongs
 * to the series.
 */
#include "GRAFO/ChartSeries.h"

#include "GRAFO/Chart.h"

#include <qwt_plot_item.h>

namespace GRAFO {

ChartSeries::ChartSeries(QwtPlotItem * item, Chart * chart) :
	m_ser(item)
{
	if (chart != nullptr && item != nullptr) {
		item->attach(chart);
		m_chart = chart;
	}
}


ChartSeries::~ChartSeries() {
	if (m_chart != nullptr && m_ser != nullptr)
		m_ser->detach();
	delete m_ser;
}


void ChartSeries::setTitle(const QString & title) {
	Q_ASSERT(m_ser);
	Q_ASSERT(m_chart);
	if (m_ser != nullptr)
		m_ser->setTitle(title);
}


void ChartSeries::setLeftAxis() {
	if (m_ser == nullptr || m_ser->yAxis() == QwtPlot::yLeft)
		return;
	m_ser->setYAxis(QwtPlot::yLeft);
	if (m_chart != nullptr)
		m_chart->enableAxis(QwtPlot::yLeft, true);
}


void ChartSeries::setRightAxis() {
	// Compares with yLeft, so an item already on the right axis leaves here without touching the
	// chart.
	if (m_ser == nullptr || m_ser->yAxis() != QwtPlot::yLeft)
		return;
	m_ser->setYAxis(QwtPlot::yRight);
	if (m_chart != nullptr)
		m_chart->enableAxis(QwtPlot::yRight, true);
}

} // namespace GRAFO
