/*
 * Keeps the x and y axes of a chart at a fixed scale ratio. One axis serves as reference and the
 * other follows it, with the ratio taken from the units in the chart model, so that equal physical
 * lengths can appear equally long.
 */
#include "GRAFO/PlotRescaler.h"

#include "GRAFO/AbstractCartesianChartModel.h"
#include "GRAFO/Chart.h"

#include <ZEK/Unit.h>

#include <qwt_plot_canvas.h>

namespace GRAFO {

PlotRescaler::PlotRescaler(Chart * chart) :
	QwtPlotRescaler(chart->canvas(), QwtPlot::xBottom, QwtPlotRescaler::Expanding),
	m_chart(chart)
{
	setRescalePolicy(QwtPlotRescaler::Fitting);
	for (int axis = 0; axis < QwtPlot::axisCnt; ++axis) {
		setExpandingDirection(axis, QwtPlotRescaler::ExpandUp);
		// A ratio of 0 leaves an axis out of the rescaling, so nothing is coupled until
		// setProportionalAxis is called.
		setAspectRatio(axis, 0.0);
	}
}


void PlotRescaler::setProportionalAxis(bool yFollowsX) {
	// Clears all ratios first; otherwise the axis that followed before would stay coupled after a
	// change of direction.
	setAspectRatio(0.0);
	const int reference = yFollowsX ? QwtPlot::xBottom : QwtPlot::yLeft;
	const int dependent = yFollowsX ? QwtPlot::yLeft : QwtPlot::xBottom;
	setReferenceAxis(reference);
	// This 1:1 ratio remains in force if the chart has no model.
	setAspectRatio(dependent, 1.0);
	typedef AbstractCartesianChartModel ACM;
	if (m_chart->model() == nullptr)
		return;
	const unsigned int xUnit = m_chart->model()->axisData(ACM::XAxis, ACM::AxisUnit).toUInt();
	const unsigned int yUnit = m_chart->model()->axisData(ACM::YAxis, ACM::AxisUnit).toUInt();
	double ratio = 1.0;
	try {
		double factor = 1;
		unsigned int operation = 0;
		// The relation runs from the dependent unit to the reference unit. Only operation 3
		// supplies a ratio; other results and exceptions keep 1.
		const ZEK::Unit from(yFollowsX ? yUnit : xUnit);
		const ZEK::Unit to(yFollowsX ? xUnit : yUnit);
		from.relate_to(to, factor, operation);
		if (operation == 3)
			ratio = factor;
	}
	catch (...) {
		ratio = 1.0;
	}
	setAspectRatio(dependent, ratio);
}


QwtInterval PlotRescaler::syncScale(int axis, const QwtInterval & reference, const QSize & size) const {
	const QwtInterval interval = QwtPlotRescaler::syncScale(axis, reference, size);
	// Shifts both ends equally, so the interval's width and with it the ratio are preserved.
	return QwtInterval(interval.minValue() + m_offset, interval.maxValue() + m_offset);
}

} // namespace GRAFO
