/*
 * Lets the user zoom a chart with the mouse and stores the chosen range in the chart's model
 * instead of setting it on the plot's axes directly. accept() checks and widens the dragged
 * rectangle, minZoomSize() limits how far the zoom may go, and rescale() carries the current zoom
 * rectangle into the model. Index 0 of the zoom stack means unzoomed and gives the axes back to
 * autoscaling.
 */
#include "GRAFO/PlotZoomer.h"

#include "GRAFO/AbstractLineSeriesModel.h"
#include "GRAFO/Chart.h"

#include <qwt_scale_map.h>

namespace GRAFO {

namespace {

typedef AbstractCartesianChartModel ACM;

} // namespace


PlotZoomer::PlotZoomer(int xAxisId, int yAxisId, QWidget * canvas, const ChartAxis * xAxis) :
	QwtPlotZoomer(xAxisId, yAxisId, canvas, false),
	PlotPickerText(xAxis)
{
	setTrackerMode(QwtPicker::AlwaysOn);
	setTrackerPen(QPen(QBrush(Qt::black), 1));
	setRubberBand(QwtPicker::RectRubberBand);
	setRubberBandPen(QPen(QColor(181, 207, 255, 255)));
	// The base class steps back one zoom level on MouseSelect3 and returns to the zoom base on
	// MouseSelect2.
	setMousePattern(QwtEventPattern::MouseSelect3, Qt::RightButton);
	setMousePattern(QwtEventPattern::MouseSelect2, Qt::LeftButton, Qt::ControlModifier);
}


QwtText PlotZoomer::trackerText(const QPoint & pos) const {
	return coordinateText(plot(), rubberBand(), pos);
}


void PlotZoomer::begin() {
	QwtPlotZoomer::begin();
}


bool PlotZoomer::end(bool ok) {
	return QwtPlotZoomer::end(ok);
}


bool PlotZoomer::accept(QPolygon & points) const {
	if (rubberBand() == QwtPicker::CrossRubberBand)
		return true;
	if (points.size() < 2)
		return false;
	QRect r = QRect(points.first(), points.last()).normalized();
	// Only a drag that is small in both directions is dropped as a click. One of 200 x 3 pixels
	// passes and is widened to 200 x 51 around the same centre.
	if (r.width() < 10 && r.height() < 10)
		return false;
	const QPoint center = r.center();
	r.setSize(r.size().expandedTo(QSize(51, 51)));
	r.moveCenter(center);
	points.resize(2);
	points[0] = r.topLeft();
	points[1] = r.bottomRight();
	return true;
}


QSizeF PlotZoomer::minZoomSize() const {
	QSizeF size = QwtPlotZoomer::minZoomSize();
	const Chart * chart = dynamic_cast<const Chart *>(plot());
	Q_ASSERT(chart != NULL);
	if (chart != nullptr && chart->model() != nullptr
		&& chart->model()->axisData(ACM::YAxis, ACM::AxisLogarithmic).toBool())
		size.setHeight(1e-50);
	return size;
}


void PlotZoomer::rescale() {
	QwtPlot * p = plot();
	if (p == nullptr)
		return;
	Chart * chart = dynamic_cast<Chart *>(p);
	Q_ASSERT(chart != NULL);
	if (chart == nullptr)
		return;
	AbstractCartesianChartModel * model = qobject_cast<AbstractCartesianChartModel *>(chart->model());
	const QRectF r = zoomRect();
	const QRectF current = scaleRect();
	if (qFuzzyCompare(r.left(), current.left()) && qFuzzyCompare(r.right(), current.right())
		&& qFuzzyCompare(r.top(), current.top()) && qFuzzyCompare(r.bottom(), current.bottom()))
		return;
	if (model == nullptr) {
		QwtPlotZoomer::rescale();
		return;
	}
	const bool lineModel = qobject_cast<AbstractLineSeriesModel *>(model) != nullptr;
	// Each prohibitUpdate() is paired with an allow call, and the autoReplot state is put back, so
	// the model changes in between do not redraw the chart one by one.
	chart->prohibitUpdate();
	const bool autoReplot = chart->autoReplot();
	chart->setAutoReplot(false);
	if (zoomRectIndex() != 0) {
		model->setAxisData(qMin(r.left(), r.right()), ACM::XAxis, ACM::AxisMinimum);
		model->setAxisData(qMax(r.left(), r.right()), ACM::XAxis, ACM::AxisMaximum);
		if (lineModel) {
			// The second y axis has no zoom rectangle, so its range is found through the pixels.
			// With 0 to 10 on the left and 0 to 100 on the right over 400 pixels, zooming to 2 to
			// 4 hits pixels 320 and 240, which are 20 and 40 on the right. Both maps must still
			// show the old ranges here.
			const QwtScaleMap left = chart->canvasMap(QwtPlot::yLeft);
			const QwtScaleMap right = chart->canvasMap(QwtPlot::yRight);
			const double a = right.invTransform(static_cast<int>(left.transform(r.top())));
			const double b = right.invTransform(static_cast<int>(left.transform(r.bottom())));
			model->setAxisData(qMin(a, b), ACM::Y2Axis, ACM::AxisMinimum);
			model->setAxisData(qMax(a, b), ACM::Y2Axis, ACM::AxisMaximum);
		}
		model->setAxisData(qMin(r.top(), r.bottom()), ACM::YAxis, ACM::AxisMinimum);
		model->setAxisData(qMax(r.top(), r.bottom()), ACM::YAxis, ACM::AxisMaximum);
		model->setAxisData(false, ACM::XAxis, ACM::AxisAutoscale);
		model->setAxisData(false, ACM::YAxis, ACM::AxisAutoscale);
		if (lineModel)
			model->setAxisData(false, ACM::Y2Axis, ACM::AxisAutoscale);
	}
	chart->setAutoReplot(autoReplot);
	chart->allowUpdateAndReplot();
	if (zoomRectIndex() == 0) {
		chart->prohibitUpdate();
		chart->setAutoReplot(false);
		// Going through false first makes the switch to true a real change of value even where
		// autoscaling was already on.
		for (bool on : { false, true }) {
			model->setAxisData(on, ACM::XAxis, ACM::AxisAutoscale);
			model->setAxisData(on, ACM::YAxis, ACM::AxisAutoscale);
			if (lineModel)
				model->setAxisData(on, ACM::Y2Axis, ACM::AxisAutoscale);
		}
		chart->setAutoReplot(autoReplot);
		chart->allowUpdate();
	}
}

} // namespace GRAFO
