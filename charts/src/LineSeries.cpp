/*
 * Presents a Qwt curve as a chart series. Pen, style and legend setters write straight to the
 * curve, and setData hands it the sample arrays. Marker settings are different: they are kept in
 * fields, and each change rebuilds the whole symbol through updateSymbol before the chart is
 * replotted. While the curve is locked it refuses new samples, which setData reports through its
 * result and m_dataValid.
 */
#include "GRAFO/LineSeries.h"

#include "GRAFO/Chart.h"
#include "GRAFO/DataReductionCurveFitter.h"
#include "GRAFO/PlotCurve.h"

#include <qwt_symbol.h>

namespace GRAFO {

namespace {

/*! The one sample shown by a series without points. */
const double EMPTY_SAMPLE[1] = { 0.0 };

} // namespace


LineSeries::LineSeries(Chart * chart, int count, const double * x, const double * y, const QString & title,
	bool splitAtNaN, const QColor & lineColor) :
	ChartSeries(new PlotCurve(title), chart)
{
	setData(count, x, y);
	setLineColor(lineColor);
	curve()->setBrush(QBrush(Qt::NoBrush));
	curve()->setSplitAtNaN(splitAtNaN);
	curve()->setCurveFitter(new DataReductionCurveFitter);
}


PlotCurve * LineSeries::curve() const {
	// The cast holds because the constructor passes a PlotCurve to the base class. The pointer can
	// be null, which setData tests for.
	return static_cast<PlotCurve *>(m_ser);
}


void LineSeries::replotChart() {
	if (m_chart != nullptr)
		m_chart->replot();
}


bool LineSeries::setData(int count, const double * x, const double * y) {
	// Unusable input becomes a single point at (0, 0). The replacement array has static storage,
	// so the pointer kept by the curve does not dangle.
	if (count <= 0 || x == nullptr || y == nullptr) {
		count = 1;
		x = EMPTY_SAMPLE;
		y = EMPTY_SAMPLE;
	}
	// Stored even if the curve then refuses the samples, so these fields may differ from what the
	// curve holds while m_dataValid is false.
	m_count = count;
	m_x = x;
	m_y = y;
	if (curve() == nullptr) {
		m_dataValid = false;
		return false;
	}
	QString errmsg;
	// Raw samples are not copied by Qwt: the caller's arrays must outlive their use by the curve.
	m_dataValid = curve()->setRawSamplesIfUnlocked(x, y, count, errmsg);
	return m_dataValid;
}


void LineSeries::setPen(const QPen & pen) {
	curve()->setPen(pen);
	replotChart();
}


void LineSeries::setLineWidth(int width) {
	QPen pen = curve()->pen();
	pen.setWidth(width);
	setPen(pen);
}


void LineSeries::setLineColor(const QColor & color) {
	QPen pen = curve()->pen();
	pen.setColor(color);
	setPen(pen);
}


void LineSeries::setLineStyle(int style) {
	if (style == static_cast<int>(curve()->style()))
		return;
	curve()->setBrush(QBrush(Qt::NoBrush));
	curve()->setStyle(static_cast<QwtPlotCurve::CurveStyle>(style));
	replotChart();
}


void LineSeries::setBrush(const QBrush & brush) {
	curve()->setBrush(brush);
}


void LineSeries::setInverted(bool inverted) {
	curve()->setCurveAttribute(QwtPlotCurve::Inverted, inverted);
	replotChart();
}


void LineSeries::setInLegend(bool inLegend) {
	curve()->setItemAttribute(QwtPlotItem::Legend, inLegend);
}


void LineSeries::setMarkerStyle(int style) {
	if (style == m_markerStyle)
		return;
	m_markerStyle = style;
	updateSymbol();
	replotChart();
}


void LineSeries::setMarkerSize(int size) {
	if (size == m_markerSize)
		return;
	m_markerSize = size;
	updateSymbol();
	replotChart();
}


void LineSeries::setMarkerColor(const QColor & color) {
	if (color == m_markerColor)
		return;
	m_markerColor = color;
	updateSymbol();
	replotChart();
}


void LineSeries::setMarkerFilled(bool filled) {
	if (filled == m_markerFilled)
		return;
	m_markerFilled = filled;
	updateSymbol();
	replotChart();
}


void LineSeries::updateSymbol() {
	// Style -1 means no marker, so the symbol is removed instead of being built from the other
	// marker fields.
	if (m_markerStyle == -1) {
		if (curve()->symbol() != nullptr)
			curve()->setSymbol(nullptr);
		return;
	}
	const QBrush brush = m_markerFilled ? QBrush(m_markerColor, Qt::SolidPattern) : QBrush(Qt::NoBrush);
	// The curve owns its symbol and deletes the old one, so every change needs a newly allocated
	// object.
	curve()->setSymbol(new QwtSymbol(static_cast<QwtSymbol::Style>(m_markerStyle), brush, QPen(m_markerColor),
									 QSize(m_markerSize, m_markerSize)));
}


void LineSeries::setLegendIconStyle(int style) {
	curve()->setLegendAttribute(QwtPlotCurve::LegendShowLine, style != 0);
	curve()->setLegendAttribute(QwtPlotCurve::LegendShowSymbol, style != 0);
	curve()->setLegendAttribute(QwtPlotCurve::LegendNoAttribute, style == 0);
}


void LineSeries::setLegendIconSize(const QSize & size) {
	QSize icon = curve()->legendIconSize();
	// A width or height that is not positive keeps the current one: (0, 12) applied to a 20 x 8
	// icon gives 20 x 12.
	if (size.width() > 0)
		icon.setWidth(size.width());
	if (size.height() > 0)
		icon.setHeight(size.height());
	curve()->setLegendIconSize(icon);
}


void LineSeries::lockSeries() {
	curve()->lock();
}


void LineSeries::unlockSeries() {
	curve()->unlock();
}

} // namespace GRAFO
