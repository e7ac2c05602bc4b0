/*
 * Runs the Qwt layout with IgnoreFrames added to the caller's options.
 */
#include "GRAFO/PlotLayout.h"

namespace GRAFO {

void PlotLayout::activate(const QwtPlot * plot, const QRectF & plotRect, Options options) {
	QwtPlotLayout::activate(plot, plotRect, options | QwtPlotLayout::IgnoreFrames);
}

} // namespace GRAFO
