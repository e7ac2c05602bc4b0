/*
 * Feeds gridded values to a spectrogram item and keeps its contour levels in step with them.
 * setData checks the sizes, hands over a new data object and rebuilds the levels; a new step, a
 * new value range or a display mode with contours rebuilds them too. The step starts as NaN, and
 * until setContourStep gets a number no levels are computed.
 */
#include "GRAFO/ColorGridSeries.h"

#include "GRAFO/Chart.h"
#include "GRAFO/ColorGrid3DData.h"
#include "GRAFO/PlotSpectrogram.h"

#include <ZEK/Exception.h>

#include <cmath>
#include <limits>

namespace GRAFO {

ColorGridSeries::ColorGridSeries(Chart * chart, const QString & title) :
	ChartSeries(new PlotSpectrogram(title), chart),
	m_contourStep(std::numeric_limits<double>::quiet_NaN())
{
}


PlotSpectrogram * ColorGridSeries::spectrogram() const {
	// The cast holds because the constructor creates the item as a PlotSpectrogram.
	return static_cast<PlotSpectrogram *>(m_ser);
}


void ColorGridSeries::setData(int xGridSize, const double * xGrid, int yGridSize, const double * yGrid,
	int xValueCount, int yValueCount, const double * values)
{
	const char * const FUNC_ID = "[ColorGridSeries::setData]";
	// The x grid may have as many points as there are values, or one more: 5 values go with 5 or 6
	// points. The y grid needs exactly one more.
	if (xGridSize <= 0 || (xGridSize != xValueCount && xGridSize != xValueCount + 1) || xGrid == nullptr)
		throw ZEK::Exception("Invalid x-grid and x-value sizes.", FUNC_ID);
	if (yGridSize <= 1 || yGridSize != yValueCount + 1 || yGrid == nullptr)
		throw ZEK::Exception("Invalid y-grid and y-value sizes.", FUNC_ID);
	if (values == nullptr)
		throw ZEK::Exception("Invalid x-grid and x-value sizes.", FUNC_ID);
	try {
		ColorGrid3DData * data = new ColorGrid3DData(xGridSize, xGrid, yGridSize, yGrid, xValueCount, yValueCount,
													 values);
		spectrogram()->setGridData(data, false);
		spectrogram()->setDisplayMode(QwtPlotSpectrogram::ImageMode, true);
		rebuildContourLevels();
		m_dataValid = true;
	}
	catch (ZEK::Exception &) {
		m_dataValid = false;
		throw;
	}
}


void ColorGridSeries::rebuildContourLevels() {
	if (std::isnan(m_contourStep) || spectrogram()->data() == nullptr)
		return;
	const QwtInterval range = spectrogram()->data()->interval(Qt::ZAxis);
	QList<double> levels;
	// A range of 0 to 1 with step 0.25 gives 0, 0.25, 0.5 and 0.75; the maximum itself is left
	// out. A step of 0 or less, or an empty range, clears the levels and also keeps the loop from
	// running forever.
	if (m_contourStep > 0 && range.minValue() <= range.maxValue()) {
		for (double level = range.minValue(); level < range.maxValue(); level += m_contourStep)
			levels.append(level);
	}
	spectrogram()->setContourLevels(levels);
}


void ColorGridSeries::applyContourPens() {
	// With a default pen of Qt::NoPen, Qwt asks the item for a pen per level, which lets the
	// colour differ between levels.
	spectrogram()->setDefaultContourPen(m_coloredContourLines ? QPen(Qt::NoPen) : m_contourPen);
	spectrogram()->setContourPenTemplate(m_contourPen);
}


void ColorGridSeries::setContourStep(double step) {
	if (std::isnan(step))
		return;
	m_contourStep = step;
	rebuildContourLevels();
}


void ColorGridSeries::setColoredContourLines(bool colored) {
	if (colored == m_coloredContourLines)
		return;
	m_coloredContourLines = colored;
	applyContourPens();
}


void ColorGridSeries::setContourPen(const QPen & pen) {
	m_contourPen = pen;
	applyContourPens();
}


void ColorGridSeries::setDisplayMode(int mode) {
	if (mode <= 0)
		return;
	// Mode 1 shows the image, 2 the contours, 3 and above both.
	spectrogram()->setDisplayMode(QwtPlotSpectrogram::ImageMode, mode != 2);
	spectrogram()->setDisplayMode(QwtPlotSpectrogram::ContourMode, mode >= 2);
	if (mode >= 2)
		rebuildContourLevels();
}


void ColorGridSeries::setInterpolated(bool interpolated) {
	spectrogram()->setInterpolated(interpolated);
	if (m_chart != nullptr)
		m_chart->replot();
}


void ColorGridSeries::setContourLabelFlags(unsigned int flags) {
	spectrogram()->setLabelFlags(static_cast<int>(flags));
}


void ColorGridSeries::setValueRange(const QwtInterval & range) {
	if (spectrogram()->data() != nullptr)
		spectrogram()->data()->setInterval(Qt::ZAxis, range);
	rebuildContourLevels();
}

} // namespace GRAFO
