/*
 * Carries a pan of the canvas over to the chart model, storing the visible axis intervals as fixed
 * ranges so that the model agrees with the plot.
 */
#include "GRAFO/PlotPanner.h"

#include "GRAFO/AbstractCartesianChartModel.h"
#include "GRAFO/Chart.h"

namespace GRAFO {

PlotPanner::PlotPanner(QWidget * canvas) :
	QwtPlotPanner(canvas)
{
}


void PlotPanner::moveCanvas(int dx, int dy) {
	// Must come first, since it moves the scales that are read back below.
	QwtPlotPanner::moveCanvas(dx, dy);
	Chart * chart = dynamic_cast<Chart *>(plot());
	Q_ASSERT(chart != NULL);
	if (chart == nullptr)
		return;
	typedef AbstractCartesianChartModel ACM;
	ACM * model = qobject_cast<ACM *>(chart->model());
	if (model == nullptr)
		return;
	const struct { int position; int axisId; } axes[] = {
		{ ACM::XAxis, QwtPlot::xBottom }, { ACM::YAxis, QwtPlot::yLeft }, { ACM::Y2Axis, QwtPlot::yRight } };
	for (const auto & a : axes) {
		// The x axis is stored unconditionally, the y axes only if enabled.
		if (a.position != ACM::XAxis && !model->axisData(a.position, ACM::AxisEnabled).toBool())
			continue;
		const QwtInterval interval = chart->axisInterval(a.axisId);
		// A panned range is a fixed one, so autoscaling is turned off before the limits are
		// stored.
		model->setAxisData(false, a.position, ACM::AxisAutoscale);
		model->setAxisData(interval.minValue(), a.position, ACM::AxisMinimum);
		model->setAxisData(interval.maxValue(), a.position, ACM::AxisMaximum);
	}
}

} // namespace GRAFO
