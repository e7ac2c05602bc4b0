/*
 * Feeds a Qwt multi-bar plot item from a bar model and maps the model's integer settings onto it.
 * The constructor creates the item and gives the chart's bottom axis a scale draw for names, which
 * setData later fills with the model's bar labels. Bar looks take one path, replaceSymbol, which
 * builds a new symbol from the old one's properties and the one that changes.
 */
#include "GRAFO/BarSeries.h"

#include "GRAFO/AbstractBarSeriesModel.h"
#include "GRAFO/BarLabelScaleDraw.h"
#include "GRAFO/Chart.h"

#include <qwt_column_symbol.h>
#include <qwt_plot_multi_barchart.h>

namespace GRAFO {

BarSeries::BarSeries(Chart * chart, const QString & title) :
	ChartSeries(new QwtPlotMultiBarChart(title), chart)
{
	if (chart != nullptr)
		chart->setAxisScaleDraw(QwtPlot::xBottom, new BarLabelScaleDraw);
}


QwtPlotMultiBarChart * BarSeries::barChart() const {
	return static_cast<QwtPlotMultiBarChart *>(m_ser);
}


bool BarSeries::setData(const AbstractBarSeriesModel * model) {
	if (model == nullptr)
		return false;
	const int count = model->seriesData(0, 0).toInt();
	if (count <= 0)
		return false;
	m_sampleCount = count;
	m_barsPerSample = model->barCount();
	const double * positions = model->samplePositions();
	if (positions == nullptr || m_barsPerSample <= 0)
		return false;
	QVector<QwtSetSample> samples;
	for (int i = 0; i < count; ++i) {
		const double * values = model->sampleValues(i);
		if (values == nullptr)
			return false;
		// The iterator pair copies the values, so the samples hold no pointer into the model's
		// arrays.
		samples.append(QwtSetSample(positions[i], QVector<double>(values, values + m_barsPerSample)));
	}
	barChart()->setSamples(samples);
	if (m_chart != nullptr)
		if (BarLabelScaleDraw * draw = dynamic_cast<BarLabelScaleDraw *>(m_chart->axisScaleDraw(QwtPlot::xBottom)))
			draw->setLabels(model->barLabels());
	m_dataValid = true;
	return true;
}


void BarSeries::setLayoutPolicy(int policy) {
	barChart()->setLayoutPolicy(static_cast<QwtPlotAbstractBarChart::LayoutPolicy>(policy));
}


void BarSeries::setLayoutHint(double hint) {
	barChart()->setLayoutHint(qMax(0.0, hint));
}


void BarSeries::setSpacing(int spacing) {
	barChart()->setSpacing(qMax(0, spacing));
}


void BarSeries::setMargin(int margin) {
	barChart()->setMargin(qMax(0, margin));
}


void BarSeries::setBaseline(double baseline) {
	barChart()->setBaseline(baseline);
}


void BarSeries::setChartStyle(int style) {
	barChart()->setStyle(static_cast<QwtPlotMultiBarChart::ChartStyle>(style));
}


void BarSeries::setOrientation(int orientation) {
	barChart()->setOrientation(static_cast<Qt::Orientation>(orientation));
}


// A negative frameStyle or lineWidth and a null palette mean "keep the current one"; with no
// symbol at this index yet, Plain and width 1 are used. For example, (2, -1, 3, nullptr) changes
// just the line width of bar 2.
void BarSeries::replaceSymbol(int index, int frameStyle, int lineWidth, const QPalette * palette) {
	const QwtColumnSymbol * current = static_cast<const QwtPlotMultiBarChart *>(barChart())->symbol(index);
	QwtColumnSymbol * symbol = new QwtColumnSymbol(QwtColumnSymbol::Box);
	symbol->setFrameStyle(static_cast<QwtColumnSymbol::FrameStyle>(
		frameStyle >= 0 ? frameStyle : (current ? current->frameStyle() : QwtColumnSymbol::Plain)));
	symbol->setLineWidth(lineWidth >= 0 ? lineWidth : (current ? current->lineWidth() : 1));
	if (palette != nullptr)
		symbol->setPalette(*palette);
	else if (current != nullptr)
		symbol->setPalette(current->palette());
	// The plot item takes ownership and deletes the symbol it replaces, so current must not be
	// used after this call.
	barChart()->setSymbol(index, symbol);
}


void BarSeries::setBarFrameStyle(int index, int style) {
	replaceSymbol(index, style, -1, nullptr);
}


void BarSeries::setBarLineWidth(int index, int width) {
	replaceSymbol(index, -1, width, nullptr);
}


void BarSeries::setBarPalette(int index, const QPalette & palette) {
	replaceSymbol(index, -1, -1, &palette);
}

} // namespace GRAFO
