/*
 * Keeps a Qwt plot in step with a chart model. setModel connects the model's signals to the slots
 * below and calls resetView, which builds the series for the chart type and then replays axis,
 * series and chart roles through the same slots that later handle single changes. Series and
 * markers share their indices with the model, so insertions and removals have to follow the
 * model's order. Repaints depend on a counter: prohibitUpdate raises it, allowUpdate lowers it,
 * and replot does nothing while it is above zero. For export, pens are thinned, the plot is
 * rendered and the screen look is set again.
 */
#include "GRAFO/Chart.h"

#include <algorithm>

#include "GRAFO/AbstractBarSeriesModel.h"
#include "GRAFO/AbstractColorGridSeriesModel.h"
#include "GRAFO/AbstractLineSeriesModel.h"
#include "GRAFO/BarSeries.h"
#include "GRAFO/ColorGridSeries.h"
#include "GRAFO/ColorMap.h"
#include "GRAFO/EmfPaintDevice.h"
#include "GRAFO/PlotSpectrogram.h"
#include "GRAFO/PlotVectorField.h"
#include "GRAFO/VectorFieldSeries.h"
#include "GRAFO/CurveTracker.h"
#include "GRAFO/Legend.h"
#include "GRAFO/LegendItem.h"
#include "GRAFO/LegendItemMover.h"
#include "GRAFO/LineSeries.h"
#include "GRAFO/PlotCurve.h"
#include "GRAFO/PlotLayout.h"
#include "GRAFO/PlotMarker.h"
#include "GRAFO/PlotPanner.h"
#include "GRAFO/PlotRescaler.h"
#include "GRAFO/PlotScaleItem.h"
#include "GRAFO/PlotZoomer.h"
#include "GRAFO/ScaleDraw.h"

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>

#include <QDebug>
#include <QPainter>

#include <TABLO/GridCoordinates.h>

#include <qwt_color_map.h>
#include <qwt_plot_marker.h>
#include <qwt_plot_renderer.h>

#include <qwt_legend.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_grid.h>
#include <qwt_plot_layout.h>
#include <qwt_scale_widget.h>
#include <qwt_text_label.h>

namespace GRAFO {

namespace {

const char * const RESET_ID = "[Chart::resetView]";

typedef AbstractCartesianChartModel ACM;
typedef AbstractLineSeriesModel ALM;

// Takes the pen directly if the variant holds one, otherwise tries Qt's conversion on a copy,
// because convert changes the variant it is called on. A variant that cannot be converted gives a
// default QPen, not an error.
QPen penOf(const QVariant & v) {
	if (v.userType() == qMetaTypeId<QPen>())
		return v.value<QPen>();
	QVariant copy(v);
	if (copy.canConvert<QPen>() && copy.convert(qMetaTypeId<QPen>()))
		return copy.value<QPen>();
	return QPen();
}

// Same steps as penOf. The fallback is a default QBrush, whose style is NoBrush, so it fills
// nothing.
QBrush brushOf(const QVariant & v) {
	if (v.userType() == qMetaTypeId<QBrush>())
		return v.value<QBrush>();
	QVariant copy(v);
	if (copy.canConvert<QBrush>() && copy.convert(qMetaTypeId<QBrush>()))
		return copy.value<QBrush>();
	return QBrush();
}

// A variant without a Marker gives a default-constructed one, so the callers can pass the result
// straight to applyMarker.
Marker markerOf(const QVariant & v) {
	if (v.canConvert<Marker>())
		return v.value<Marker>();
	return Marker();
}

} // namespace


Chart::Chart(QWidget * parent) :
	QwtPlot(parent),
	m_axisYLeft(this, QwtPlot::yLeft),
	m_axisYRight(this, QwtPlot::yRight),
	m_axisXTop(this, QwtPlot::xTop),
	m_axisXBottom(this, QwtPlot::xBottom),
	m_grid(new QwtPlotGrid)
{
	// With auto replot on, each change to an item or an axis would ask for a repaint. The slots
	// call replot themselves once their change is complete.
	setAutoReplot(false);
	setFrameStyle(0);
	setContentsMargins(0, 0, 0, 0);
	setAutoFillBackground(true);
	setCanvasBackground(QBrush(Qt::white));
	// The plot takes ownership and deletes the layout it had, so this has to come before settings
	// that are stored in the layout, such as the canvas margins in applyChartStyle.
	setPlotLayout(new PlotLayout);
	// own scale draws keep a real pen width
	for (int id : { QwtPlot::yLeft, QwtPlot::yRight, QwtPlot::xBottom, QwtPlot::xTop })
		setAxisScaleDraw(id, new ScaleDraw);

	m_grid->setMajorPen(QPen(QBrush(Qt::gray), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
	m_grid->setMinorPen(QPen(QBrush(Qt::lightGray), 1.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
	m_grid->attach(this);
	m_grid->setZ(0);
	// The static_cast relies on the loop above having put a ScaleDraw on these axes. A BarSeries
	// later puts a BarLabelScaleDraw at the bottom, so code that runs after that has to test the
	// type, as the export methods do.
	for (int id : { QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::yRight })
		static_cast<ScaleDraw *>(axisScaleDraw(id))->setPenWidthF(1.0);

	QwtScaleWidget * right = axisWidget(QwtPlot::yRight);
	right->setMargin(2);
	right->setColorBarEnabled(false);
	enableAxis(QwtPlot::yRight, false);

	m_zoomer = new PlotZoomer(QwtPlot::xBottom, QwtPlot::yLeft, canvas(), &m_axisXBottom);
	m_panner = new PlotPanner(canvas());
	m_panner->setMouseButton(Qt::MiddleButton, Qt::NoModifier);
	m_tracker = new CurveTracker(canvas(), &m_axisXBottom);
	new LegendItemMover(this, m_zoomer);
	m_rescaler = new PlotRescaler(this);
	// Stays off until onAxisChanged makes an axis of a colour grid chart proportional.
	m_rescaler->setEnabled(false);
	// This order fixes the meaning of the m_scaleItems indices, and updateScalesInside relies on
	// it. The alignment names the side of the backbone on which ticks and labels lie: index 3 is
	// LeftScale, whose labels point inwards from a right-hand border, and it is the item that can
	// follow the right axis.
	const QwtScaleDraw::Alignment alignments[4] = { QwtScaleDraw::TopScale, QwtScaleDraw::BottomScale,
		QwtScaleDraw::RightScale, QwtScaleDraw::LeftScale };
	for (int i = 0; i < 4; ++i) {
		m_scaleItems[i] = new PlotScaleItem(alignments[i]);
		m_scaleItems[i]->attach(this);
		m_scaleItems[i]->setVisible(false);
	}
	applyChartStyle();
}


Chart::~Chart() {
	// A series wraps its plot item, as the BarSeries constructor shows. The plot knows the item
	// but not the wrapper, so the wrappers have to be deleted here.
	qDeleteAll(m_series);
	m_series.clear();
	// markers are plot items: the plot deletes what is still attached
	m_markers.clear();
}


// Gives null for an index outside the list, so the slots can run over a range reported by the
// model and skip what the chart does not hold.
ChartSeries * Chart::series(int index) const {
	if (index < 0 || index >= m_series.size())
		return nullptr;
	return m_series[index];
}


PlotMarker * Chart::marker(int index) const {
	if (index < 0 || index >= m_markers.size())
		return nullptr;
	return m_markers[index];
}


// An unknown id gives the bottom axis, so the returned reference is valid for whatever number
// comes in.
ChartAxis & Chart::axis(int axisId) {
	switch (axisId) {
		case QwtPlot::yLeft:	return m_axisYLeft;
		case QwtPlot::yRight:	return m_axisYRight;
		case QwtPlot::xTop:		return m_axisXTop;
		default:				return m_axisXBottom;
	}
}


// Translates a model axis position into a Qwt axis id. The two are separate enumerations, so a
// position from a model signal has to pass through here before it reaches axis(). Positions other
// than YAxis and Y2Axis become the bottom axis; the top axis cannot be reached this way.
int Chart::qwtAxis(int axisPosition) {
	switch (axisPosition) {
		case ACM::YAxis:	return QwtPlot::yLeft;
		case ACM::Y2Axis:	return QwtPlot::yRight;
		default:			return QwtPlot::xBottom;
	}
}


// A request that is skipped here is not remembered. Whoever brings the counter back to zero has to
// call replot, as allowUpdateAndReplot does.
void Chart::replot() {
	if (m_noUpdateCounter == 0)
		QwtPlot::replot();
}


// Calls may nest. When updateLegendForm runs inside resetView, the counter goes 0, 1, 2, 1, 0; the
// replot at the end of the inner method finds 1 and does nothing, so the chart is painted once by
// the outer one.
void Chart::prohibitUpdate() {
	++m_noUpdateCounter;
}


// The assertion reports an unbalanced call in debug builds. In release builds the test keeps the
// counter at 0; at -1, replot would stay silent although nothing holds it back.
void Chart::allowUpdate() {
	Q_ASSERT(m_noUpdateCounter > 0);
	if (m_noUpdateCounter > 0)
		--m_noUpdateCounter;
}


// Serves as the slot for the end of a model change. It repaints only if the hold it releases was
// the last one.
void Chart::allowUpdateAndReplot() {
	allowUpdate();
	replot();
}


// May run repeatedly, since it takes the colour bar state as it finds it. resetView therefore
// calls it again after the series have switched the bar on or off.
void Chart::applyChartStyle() {
	if (QFrame * frame = qobject_cast<QFrame *>(canvas())) {
		frame->setLineWidth(1);
		frame->setFrameStyle(QFrame::Box);
	}
	QPalette pal;
	pal.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::black));
	pal.setBrush(QPalette::All, QPalette::Dark, QBrush(Qt::black));
	setPalette(pal);
	plotLayout()->setAlignCanvasToScales(true);
	for (int id : { QwtPlot::xBottom, QwtPlot::xTop, QwtPlot::yLeft, QwtPlot::yRight })
		plotLayout()->setCanvasMargin(0, id);
	for (int id : { QwtPlot::yLeft, QwtPlot::yRight, QwtPlot::xBottom }) {
		QwtScaleWidget * w = axisWidget(id);
		QwtScaleDraw * draw = axisScaleDraw(id);
		// With a colour bar the scale stands 4 pixels off and needs its own backbone line. Without
		// one the margin is 0 and the canvas frame, set to a box above, serves as the axis line.
		const bool colorBar = w->isColorBarEnabled();
		draw->enableComponent(QwtAbstractScaleDraw::Backbone, colorBar);
		w->setMargin(colorBar ? 4 : 0);
		draw->setTickLength(QwtScaleDiv::MinorTick, 2);
		draw->setTickLength(QwtScaleDiv::MediumTick, 4);
		draw->setTickLength(QwtScaleDiv::MajorTick, 6);
	}
}


void Chart::clearItems() {
	qDeleteAll(m_series);
	m_series.clear();
	// A plot item detaches itself in its destructor, so the markers need no separate detach.
	qDeleteAll(m_markers);
	m_markers.clear();
}


// Replaces the model, or leaves an empty chart when given null. The old model is disconnected but
// not deleted: the chart does not own it. The old items go before the first repaint, because the
// series may draw from arrays of the old model.
void Chart::setModel(AbstractChartModel * model) {
	if (m_model != nullptr) {
		disconnect(m_model, nullptr, this, nullptr);
	}
	clearItems();
	m_model = model;
	// No chart type sets all four units again; m_zUnit, for instance, is written for value charts
	// only. Without clearing, a unit of the previous model could remain in the coordinate text.
	m_zoomer->m_xUnit.clear();
	m_zoomer->m_yUnit.clear();
	m_zoomer->m_y2Unit.clear();
	m_zoomer->m_zUnit.clear();
	// A proportional axis belongs to the old model. If the new one has such an axis, onAxisChanged
	// switches the rescaler on again during resetView.
	m_rescaler->setEnabled(false);
	if (m_model == nullptr) {
		replot();
		return;
	}
	connect(m_model, &AbstractChartModel::chartChanged, this, &Chart::onChartChanged);
	connect(m_model, &AbstractChartModel::axisChanged, this, &Chart::onAxisChanged);
	connect(m_model, &AbstractChartModel::seriesViewChanged, this, &Chart::onSeriesViewChanged);
	connect(m_model, &AbstractChartModel::seriesInserted, this, &Chart::onSeriesInserted);
	connect(m_model, &AbstractChartModel::seriesAboutToBeRemoved, this, &Chart::onSeriesAboutToBeRemoved);
	connect(m_model, &AbstractChartModel::seriesAboutToBeChanged, this, &Chart::onSeriesAboutToBeChanged);
	connect(m_model, &AbstractChartModel::seriesChanged, this, &Chart::onSeriesChanged);
	// The marker signals carry int but the slots take unsigned int, so lambdas convert. Passing
	// this as the context object also ties the connection to the chart, which lets the disconnect
	// at the top remove it.
	connect(m_model, &AbstractChartModel::markerDataChanged, this,
			[this](int s, int e, int r) { onMarkerDataChanged(unsigned(s), unsigned(e), r); });
	connect(m_model, &AbstractChartModel::markerInserted, this,
			[this](int s, int e) { onMarkerInserted(unsigned(s), unsigned(e)); });
	connect(m_model, &AbstractChartModel::markerAboutToBeRemoved, this,
			[this](int s, int e) { onMarkerAboutToBeRemoved(unsigned(s), unsigned(e)); });
	connect(m_model, &AbstractChartModel::markerChanged, this,
			[this](int s, int e) { onMarkerChanged(unsigned(s), unsigned(e)); });
	// QObject emits destroyed from its own destructor, when the derived part of the model is
	// already gone. The slot must therefore not call the model.
	connect(m_model, &QObject::destroyed, this, &Chart::onModelAboutToBeDeleted);
	connect(m_model, &AbstractChartModel::modelAboutToBeReset, this, &Chart::onModelAboutToBeReset);
	connect(m_model, &AbstractChartModel::modelReset, this, &Chart::onSeriesModelReset);
	// Changes that the model brackets with these two signals are painted once, at the end. The
	// signals have to come in pairs, or the counter stays above zero and the chart no longer
	// repaints.
	connect(m_model, &AbstractChartModel::modelAboutToBeChanged, this, &Chart::prohibitUpdate);
	connect(m_model, &AbstractChartModel::modelChanged, this, &Chart::allowUpdateAndReplot);
	resetView();
}


// Builds the complete view from the model and expects m_series and m_markers to be empty, as they
// are after clearItems. The order matters: series come first, because onSeriesViewChanged returns
// at once without them, followed by axes, series roles, chart roles, markers and finally the style
// that depends on all of these.
void Chart::resetView() {
	if (m_model == nullptr) {
		replot();
		return;
	}
	prohibitUpdate();
	ZEK::postMessage("Chart view reset.\n", ZEK::MessageType::Progress, RESET_ID, 4);
	// Off unless the chart type needs it; appendValueChartSeries switches it on again for colour
	// grids and vector fields.
	axisWidget(QwtPlot::yRight)->setColorBarEnabled(false);

	const int type = m_model->chartType();
	bool ok = true;
	const char * failure = nullptr;
	switch (type) {
		case AbstractChartModel::LineChart:
			for (int i = 0; ok && i < m_model->seriesCount(); ++i)
				ok = insertLineSeriesFromModel(i);
			failure = "Error creating line series from model, probably incomplete model implementation.";
			break;
		case AbstractChartModel::ColorGridChart:
			// A model without series is not an error: the insert call is skipped and ok stays
			// true.
			ok = m_model->seriesCount() < 1 || insertColorGridSeriesFromModel();
			failure = "Failed to add ColorGridSeries to chart, probably due to missing/inconsistent data in "
					  "ColorGridSeriesModel.";
			break;
		case AbstractChartModel::BarChart:
			ok = m_model->seriesCount() < 1 || insertBarSeriesFromModel();
			failure = "Error creating bar series from model, probably incomplete model implementation.";
			break;
		case AbstractChartModel::VectorFieldChart:
			ok = m_model->seriesCount() < 1 || insertVectorFieldSeriesFromModel();
			failure = "Error creating vector field series from model, probably incomplete model implementation.";
			break;
		default:
			break;
	}
	// Each way out after prohibitUpdate has to lower the counter, or the chart would stay frozen.
	// The failure text is set for successful steps too, but is used only here.
	if (!ok) {
		ZEK::postMessage(failure, ZEK::MessageType::Error, RESET_ID, -1);
		allowUpdate();
		return;
	}
	// Sending the roles through the slot gives the first display and later changes the same code
	// path, so a new role needs handling in onAxisChanged alone.
	for (int pos = 0; pos < ACM::NUM_AXIS_POSITIONS; ++pos)
		for (int role = 0; role < ACM::NUM_AXIS_DATA_ROLES; ++role)
			onAxisChanged(pos, role);
	// The bounds enclose the roles for which onSeriesViewChanged has cases in the given chart
	// type; numbers without a case end in its default branch. With an unknown type lastRole stays
	// -1 and the loop does not run. A new view role above a bound needs that bound raised, or it
	// is missing after a reset.
	int lastRole = -1, firstRole = 0;
	switch (type) {
		case AbstractChartModel::LineChart:			firstRole = 2; lastRole = 15; break;
		case AbstractChartModel::ColorGridChart:	lastRole = 20; break;
		case AbstractChartModel::BarChart:			firstRole = 2; lastRole = 10; break;
		case AbstractChartModel::VectorFieldChart:	lastRole = 21; break;
		default: break;
	}
	// A line chart passes the range of its series, the other types 0 to 0. With no line series the
	// range is 0 to -1, which does no harm because the slot returns when m_series is empty.
	for (int role = firstRole; role <= lastRole; ++role)
		onSeriesViewChanged(0, type == AbstractChartModel::LineChart ? m_model->seriesCount() - 1 : 0, role);
	// Follows the series, since some chart roles act on them: the icon style is set on each line
	// series, and updateConstructionLines draws nothing while there is none.
	for (int role = 0; role < AbstractChartModel::NUM_CHART_DATA_ROLES; ++role)
		onChartChanged(role);
	for (int i = 0; i < m_model->markerCount(); ++i) {
		if (!insertMarkerFromModel(i)) {
			ZEK::postMessage("Error inserting marker from model, probably incomplete model implementation.",
							 ZEK::MessageType::Error, RESET_ID, -1);
			allowUpdate();
			return;
		}
	}
	// Has to come after the series and axes, because margins and backbones follow the colour bar
	// state they leave behind.
	applyChartStyle();
	updateScalesInside();
	allowUpdate();
	replot();
	// The scale divisions now hold the ranges settled by the replot above, autoscaled ones
	// included. Read any earlier, they would give the zoomer the ranges of the previous view as
	// its base.
	const QwtScaleDiv & xDiv = axisScaleDiv(QwtPlot::xBottom);
	const QwtScaleDiv & yDiv = axisScaleDiv(QwtPlot::yLeft);
	m_zoomer->setZoomBase(QRectF(QPointF(xDiv.lowerBound(), yDiv.lowerBound()),
								 QPointF(xDiv.upperBound(), yDiv.upperBound())));
}


QSize Chart::minimumSizeHint() const {
	QSize hint = QwtPlot::minimumSizeHint();
	if (!legendAboveOrBelow())
		return hint;
	// with a legend above or below, the height is that of its rows at the chart's narrowest (it is
	// laid out across the chart's contents, at most as wide as it asks), of the horizontal scales
	// and of the canvas at its own smallest: the vertical scales' labels are thinned where the
	// plot is shorter than they would all need
	const QMargins margins = contentsMargins();
	// minimumWidth() is 0 unless a minimum has been set; the width of Qwt's own hint is used then.
	const int narrowest = (minimumWidth() > 0 ? minimumWidth() : hint.width()) - margins.left() - margins.right();
	const Legend * shown = qobject_cast<const Legend *>(legend());
	// Example with margins of 0 and a minimum width of 300: a legend that asks for 220 is measured
	// at 220, one that asks for 500 is measured at 300 and may need more rows. The lower limit of
	// 1 keeps the width positive. The cast cannot give null here, as legendAboveOrBelow has tested
	// the same one.
	const int legendHeight = shown->leastHeightForWidth(std::max(1, std::min(shown->sizeHint().width(), narrowest)));
	hint.setHeight(margins.top() + margins.bottom() + heightBesideLegend(narrowest) + legendHeight);
	return hint;
}


void Chart::updateLayout() {
	if (legendAboveOrBelow()) {
		// the legend's share of the height: all its rows where the canvas keeps its smallest height
		// beside them, fewer (and a scroll bar) where not
		const QRect contents = contentsRect();
		// Example: with contents 400 high and 300 needed beside the legend, the ratio is (400 -
		// 300 + 0.5) / 400 = 0.25125, and 0.25125 * 400 rounds down to the wanted 100. If more is
		// needed than there is, the ratio turns negative and the lower limit of 0.001 applies.
		const int beside = heightBesideLegend(contents.width());
		// (half a pixel more: Qwt rounds the legend's share down)
		const double ratio = contents.height() > 0 ? (contents.height() - beside + 0.5) / contents.height() : 1.0;
		// (Qwt takes a ratio of 0 or less for its default of a third)
		plotLayout()->setLegendRatio(std::max(0.001, std::min(ratio, 1.0)));
	}
	// Does the actual layout with the ratio stored above, so it has to come last.
	QwtPlot::updateLayout();
}


// True for a legend widget with entries at the top or bottom. The legend inside the canvas is a
// plot item and not the plot's legend(), so it gives false and takes no height of its own.
bool Chart::legendAboveOrBelow() const {
	// (the plot's own: while a legend is replaced, the plot lays out without the one it deleted)
	const Legend * shown = qobject_cast<const Legend *>(legend());
	if (shown == nullptr || shown->isEmpty())
		return false;
	const QwtPlot::LegendPosition position = plotLayout()->legendPosition();
	return position == QwtPlot::TopLegend || position == QwtPlot::BottomLegend;
}


// Adds up what the chart needs besides its legend: the canvas minimum and one spacing, the enabled
// horizontal scales, and title and footer with a spacing each if they have text. Example: a canvas
// minimum of 50, spacing 5, a bottom scale of 30 and a title of 20 give 50 + 5 + 30 + 20 + 5 =
// 110. The width is needed because title and footer may wrap.
int Chart::heightBesideLegend(int width) const {
	const int spacing = plotLayout()->spacing();
	int height = canvas()->minimumHeight() + spacing;
	for (int axis : { QwtPlot::xBottom, QwtPlot::xTop })
		if (axisEnabled(axis))
			height += axisWidget(axis)->minimumSizeHint().height();
	for (const QwtTextLabel * label : { titleLabel(), footerLabel() })
		if (label != nullptr && !label->text().isEmpty())
			height += label->heightForWidth(width) + spacing;
	return height;
}


// Removes both forms of legend, whichever exists. The pointers are cleared because onChartChanged
// tests them before it applies a legend role.
void Chart::removeLegend() {
	insertLegend(nullptr);
	m_legend = nullptr;
	if (m_legendItem != nullptr) {
		m_legendItem->detach();
		delete m_legendItem;
		m_legendItem = nullptr;
	}
}


// The legend has two forms, of which one is in use at a time: m_legend is a widget beside the
// canvas, m_legendItem a plot item inside it. It is rebuilt if the position differs or neither
// form exists; the second test is needed because the layout reports a position even without a
// legend. Needs a model, which onChartChanged has checked.
void Chart::updateLegendForm() {
	const int position = m_model->chartData(AbstractChartModel::LegendPositionRole).toInt();
	const int current = m_legendItem != nullptr ? int(AbstractChartModel::Inside)
												: int(plotLayout()->legendPosition());
	prohibitUpdate();
	if (position != current || (m_legend == nullptr && m_legendItem == nullptr)) {
		if (position == AbstractChartModel::Inside) {
			insertLegend(nullptr);
			m_legend = nullptr;
			if (m_legendItem == nullptr) {
				m_legendItem = new LegendItem;
				m_legendItem->attach(this);
			}
		}
		else {
			if (m_legendItem != nullptr) {
				m_legendItem->detach();
				delete m_legendItem;
				m_legendItem = nullptr;
			}
			// The number is cast to Qwt's own enumeration, so values outside Left to Top must not
			// get through; they leave the chart without a new legend.
			if (position >= AbstractChartModel::Left && position <= AbstractChartModel::Top)
				m_legend = new Legend(this, static_cast<QwtPlot::LegendPosition>(position));
		}
	}
	// A new legend knows nothing of the model's settings, so these roles are applied again.
	// LegendVisible and LegendPositionRole must stay outside this range: onChartChanged answers
	// them by calling this method, and the two would call each other without end.
	for (int role = AbstractChartModel::LegendAlignmentRole; role <= AbstractChartModel::LegendFont; ++role)
		onChartChanged(role);
	allowUpdate();
	replot();
}


// Moves the ticks between the outer scales and the scale items inside the canvas. Just the Ticks
// component of the outer scales is switched, so their labels are not affected. Works without a
// model too and then shows the ticks outside.
void Chart::updateScalesInside() {
	const bool inside = m_model != nullptr && m_model->chartData(AbstractChartModel::AxisScalesInside).toBool();
	for (int i : { 0, 1, 3, 2 })
		m_scaleItems[i]->setVisible(inside);
	for (int id : { QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::yRight })
		axisScaleDraw(id)->enableComponent(QwtAbstractScaleDraw::Ticks, !inside);
	// The right axis carries y coordinates in line charts only; in a colour grid or vector field
	// it is the scale of the colour bar. In those charts, or with the right axis off, the inner
	// scale at index 3 repeats the left axis.
	const bool right = m_model != nullptr && m_model->chartType() == AbstractChartModel::LineChart
		&& m_model->axisData(ACM::Y2Axis, ACM::AxisEnabled).toBool();
	m_scaleItems[3]->setAxes(QwtPlot::xBottom, right ? QwtPlot::yRight : QwtPlot::yLeft);
	// Ticks take up room beside the canvas, so the layout has to be computed again.
	updateLayout();
}


// Inserts the series at its model index and moves later ones up; an index equal to the count
// appends. The result is false for a model of another type, for a unit id of 0 and for an
// exception, and the list is then unchanged.
bool Chart::insertLineSeriesFromModel(int index) {
	Q_ASSERT(index >= 0 && index <= m_series.count());
	AbstractLineSeriesModel * model = qobject_cast<AbstractLineSeriesModel *>(m_model);
	if (model == nullptr)
		return false;
	// This also runs below a slot, and Qt does not support exceptions that leave a slot, so they
	// end here as a false result.
	try {
		const bool left = model->seriesData(index, ALM::SeriesLeftAxis).toBool();
		const QString title = model->seriesData(index, ALM::SeriesTitle).toString();
		const QPen pen = penOf(model->seriesData(index, ALM::SeriesPen));
		const unsigned int xUnitId = model->axisData(ACM::XAxis, ACM::AxisUnit).toUInt();
		const unsigned int yUnitId = model->axisData(left ? ACM::YAxis : ACM::Y2Axis, ACM::AxisUnit).toUInt();
		if (xUnitId == 0 || yUnitId == 0) {
			qDebug() << "Invalid xunit or yunit returned from LineSeriesModel.";
			return false;
		}
		const ZEK::Unit xUnit(xUnitId);
		// Compares base ids and not the units themselves, so x units other than m that share its
		// base count as well.
		const bool split = xUnit.baseId() == ZEK::Unit("m").baseId();
		const int count = model->seriesData(index, ALM::SeriesSize).toInt();
		// The series works on the model's arrays, so it must not outlive them. When the model
		// changes them, onSeriesChanged hands over the new addresses.
		LineSeries * s = new LineSeries(this, count, model->xValues(unsigned(index)), model->yValues(unsigned(index)),
										title, split, pen.color());
		s->setPen(pen);
		s->setBrush(brushOf(model->seriesData(index, ALM::SeriesBrush)));
		const int iconStyle = model->chartData(AbstractChartModel::LegendIconStyle).toInt();
		s->setLegendIconStyle(iconStyle);
		// Icon style 1 takes its width from the model, so 30 gives 30 x 9; the other styles get 9
		// x 9.
		s->setLegendIconSize(iconStyle == 1
			? QSize(model->chartData(AbstractChartModel::LegendIconWidth).toInt(), 9) : QSize(9, 9));
		s->setInLegend(model->seriesData(index, ALM::SeriesInLegend).toBool());
		s->setMarkerStyle(model->seriesData(index, ALM::SeriesMarkerStyle).toInt());
		s->setMarkerFilled(model->seriesData(index, ALM::SeriesMarkerFilled).toBool());
		s->setMarkerColor(model->seriesData(index, ALM::SeriesMarkerColor).value<QColor>());
		s->setMarkerSize(int(model->seriesData(index, ALM::SeriesMarkerSize).toUInt()));
		if (left)
			s->setLeftAxis();
		else
			s->setRightAxis();
		// Zoomer and tracker use the same units. A series on the right axis sets the y2 unit and
		// leaves the y unit alone, and the other way round.
		m_zoomer->m_xUnit = QString::fromStdString(xUnit.name());
		(left ? m_zoomer->m_yUnit : m_zoomer->m_y2Unit) = QString::fromStdString(ZEK::Unit(yUnitId).name());
		m_tracker->m_xUnit = m_zoomer->m_xUnit;
		(left ? m_tracker->m_yUnit : m_tracker->m_y2Unit) = QString::fromStdString(ZEK::Unit(yUnitId).name());
		// Entered last, so m_series never holds a series whose setup was broken off by an
		// exception.
		m_series.insert(index, s);
		return true;
	}
	catch (...) {
		qDebug() << "Exception caught while creating new line series.";
		return false;
	}
}


// Applies the complete Marker object in one go; single properties arrive later through
// onMarkerDataChanged. An index equal to the count appends.
bool Chart::insertMarkerFromModel(int index) {
	Q_ASSERT(index <= m_markers.count());
	AbstractCartesianChartModel * model = qobject_cast<AbstractCartesianChartModel *>(m_model);
	if (model == nullptr)
		return false;
	PlotMarker * m = new PlotMarker;
	m->applyMarker(markerOf(model->markerData(index, Marker::MarkerObject)));
	m->attach(this);
	m_markers.insert(index, m);
	return true;
}


// Common check for colour grids and vector fields, where the Y2 axis carries the unit of the
// displayed values. A unit id of 0 counts as undefined. The three output values are written even
// when the result is false.
bool Chart::valueChartUnits(const char * modelName, const char * funcId, unsigned int & xUnit,
							unsigned int & yUnit, unsigned int & zUnit) const
{
	xUnit = m_model->axisData(ACM::XAxis, ACM::AxisUnit).toUInt();
	yUnit = m_model->axisData(ACM::YAxis, ACM::AxisUnit).toUInt();
	zUnit = m_model->axisData(ACM::Y2Axis, ACM::AxisUnit).toUInt();
	if (xUnit == 0 || yUnit == 0) {
		ZEK::postMessage(std::string("Invalid x-unit or y-unit returned from ") + modelName + ".",
						 ZEK::MessageType::Error, funcId, -1);
		return false;
	}
	if (zUnit == 0) {
		ZEK::postMessage(std::string("Invalid value unit returned from ") + modelName + ".",
						 ZEK::MessageType::Error, funcId, -1);
		return false;
	}
	return true;
}


// Common last step for colour grids and vector fields, called once their checks have passed. The
// axis is enabled in the model and not just in the plot, so that onAxisChanged finds it enabled
// when it replays the axis roles afterwards.
void Chart::appendValueChartSeries(ChartSeries * series, unsigned int xUnit, unsigned int yUnit,
								   unsigned int zUnit)
{
	m_model->setAxisData(true, ACM::Y2Axis, ACM::AxisEnabled);
	axisWidget(QwtPlot::yRight)->setColorBarEnabled(true);
	m_zoomer->m_xUnit = QString::fromStdString(ZEK::Unit(xUnit).name());
	m_zoomer->m_yUnit = QString::fromStdString(ZEK::Unit(yUnit).name());
	m_zoomer->m_zUnit = QString::fromStdString(ZEK::Unit(zUnit).name());
	m_series.append(series);
}


bool Chart::insertColorGridSeriesFromModel() {
	const char * const FUNC_ID = "[Chart::insertColorGridSeriesFromModel]";
	Q_ASSERT(m_series.empty());
	AbstractColorGridSeriesModel * colorModel = qobject_cast<AbstractColorGridSeriesModel *>(m_model);
	Q_ASSERT(colorModel != nullptr);
	if (colorModel == nullptr)
		return false;
	unsigned int xUnit, yUnit, zUnit;
	if (!valueChartUnits("ColorGridSeriesModel", FUNC_ID, xUnit, yUnit, zUnit))
		return false;
	// Colour grids show exactly one series; updateColorMaps and onSeriesViewChanged rely on it
	// being m_series[0].
	if (m_model->seriesCount() != 1)
		return false;
	ColorGridSeries * series = new ColorGridSeries(this, QString());
	try {
		// Arrays travel through the variants as void pointers, which lose their element type, so
		// the model has to supply double arrays for roles 0, 2 and 6. Roles 1 and 3 are passed
		// along with the arrays of 0 and 2, roles 4 and 5 with the array of 6.
		series->setData(int(m_model->seriesData(0, 1).toUInt()), static_cast<const double *>(m_model->seriesData(0, 0).value<void *>()),
						int(m_model->seriesData(0, 3).toUInt()), static_cast<const double *>(m_model->seriesData(0, 2).value<void *>()),
						int(m_model->seriesData(0, 4).toUInt()), int(m_model->seriesData(0, 5).toUInt()),
						static_cast<const double *>(m_model->seriesData(0, 6).value<void *>()));
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, -1);
	}
	// Also reached after a reported exception in setData: the series is then in the list without
	// complete data, and the later role updates still find an object to work on.
	appendValueChartSeries(series, xUnit, yUnit, zUnit);
	return true;
}


// Follows the same steps as the colour grid, but with other role numbers: 0 is the count and 1 to
// 4 are the four arrays.
bool Chart::insertVectorFieldSeriesFromModel() {
	const char * const FUNC_ID = "[Chart::insertVectorFieldSeriesFromModel]";
	Q_ASSERT(m_series.empty());
	AbstractVectorFieldSeriesModel * vectorFieldModel = qobject_cast<AbstractVectorFieldSeriesModel *>(m_model);
	Q_ASSERT(vectorFieldModel != nullptr);
	if (vectorFieldModel == nullptr)
		return false;
	unsigned int xUnit, yUnit, zUnit;
	if (!valueChartUnits("AbstractVectorFieldSeriesModel", FUNC_ID, xUnit, yUnit, zUnit))
		return false;
	if (m_model->seriesCount() != 1)
		return false;
	VectorFieldSeries * series = new VectorFieldSeries(this, QString());
	auto array = [this](int role) { return static_cast<const double *>(m_model->seriesData(0, role).value<void *>()); };
	series->setData(m_model->seriesData(0, 0).toUInt(), array(1), array(2), array(3), array(4));
	appendValueChartSeries(series, xUnit, yUnit, zUnit);
	return true;
}


bool Chart::insertBarSeriesFromModel() {
	const char * const FUNC_ID = "[Chart::insertBarSeriesFromModel]";
	Q_ASSERT(m_series.empty());
	AbstractBarSeriesModel * barModel = qobject_cast<AbstractBarSeriesModel *>(m_model);
	Q_ASSERT(barModel != nullptr);
	if (barModel == nullptr)
		return false;
	const QString title = m_model->seriesData(0, 2).toString();
	const unsigned int xUnit = m_model->axisData(ACM::XAxis, ACM::AxisUnit).toUInt();
	const unsigned int yUnit = m_model->axisData(ACM::YAxis, ACM::AxisUnit).toUInt();
	// Only the y unit is required, unlike in the value charts. Bars are labelled by name, so an x
	// unit of 0 is accepted and simply not passed to the zoomer.
	if (yUnit == 0) {
		ZEK::postMessage("Invalid y-unit returned from BarSeriesModel.", ZEK::MessageType::Error, FUNC_ID, -1);
		return false;
	}
	if (m_model->seriesCount() != 1)
		return false;
	// The constructor also replaces the bottom scale draw, which has to happen before setData
	// passes the bar labels to it.
	BarSeries * series = new BarSeries(this, title);
	try {
		series->setData(barModel);
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, -1);
	}
	series->setLayoutPolicy(m_model->seriesData(0, 3).toInt());
	series->setLayoutHint(m_model->seriesData(0, 4).toDouble());
	series->setSpacing(m_model->seriesData(0, 5).toInt());
	series->setMargin(m_model->seriesData(0, 6).toInt());
	series->setBaseline(m_model->seriesData(0, 7).toDouble());
	series->setChartStyle(m_model->seriesData(0, 8).toInt());
	// Each of these calls replaces the bar's symbol but carries over what the calls before it have
	// set, so their order does not matter.
	for (int i = 0; i < barModel->barCount(); ++i) {
		series->setBarPalette(i, barModel->barPalette(i));
		series->setBarLineWidth(i, barModel->barLineWidth(i));
		series->setBarFrameStyle(i, barModel->barFrameStyle(i));
	}
	m_axisYRight.setVisible(false);
	axisWidget(QwtPlot::yRight)->setColorBarEnabled(false);
	plotLayout()->setAlignCanvasToScales(true);
	if (xUnit != 0)
		m_zoomer->m_xUnit = QString::fromStdString(ZEK::Unit(xUnit).name());
	m_zoomer->m_yUnit = QString::fromStdString(ZEK::Unit(yUnit).name());
	m_series.append(series);
	return true;
}


// Gives the colour bar and the plot item the same colour map and value range. The role numbers
// depend on the chart type: map and range are roles 7 and 13 for a colour grid, 5 and 11 for a
// vector field.
void Chart::updateColorMaps() {
	if (m_model == nullptr || m_series.isEmpty())
		return;
	const bool grid = m_model->chartType() == AbstractChartModel::ColorGridChart;
	const QVariant mapValue = m_model->seriesData(0, grid ? 7 : 5);
	const QVariant rangeValue = m_model->seriesData(0, grid ? 13 : 11);
	Q_ASSERT(mapValue.canConvert<GRAFO::ColorMap>());
	Q_ASSERT(rangeValue.canConvert<AbstractColorGridSeriesModel::Range>());
	const ColorMap map = mapValue.value<ColorMap>();
	const AbstractColorGridSeriesModel::Range range = rangeValue.value<AbstractColorGridSeriesModel::Range>();
	// A step of 0 lets Qwt choose the tick distance. The call also ends autoscaling of the right
	// axis, so its ticks cover just the range that the colours stand for.
	setAxisScale(QwtPlot::yRight, range.first, range.second, 0);
	const bool fixed = grid && m_model->seriesData(0, 14).toInt() == 1;
	QwtScaleWidget * bar = axisWidget(QwtPlot::yRight);
	// The scale widget takes ownership of its map and deletes it when it gets another. The plot
	// item therefore receives a second map, built from the same source, and not this pointer.
	if (QwtColorMap * barMap = ColorMapCreator::createColorMap(map, fixed))
		bar->setColorMap(QwtInterval(range.first, range.second), barMap);
	if (grid) {
		ColorGridSeries * series = qobject_cast<ColorGridSeries *>(m_series[0]);
		if (series == nullptr)
			return;
		if (QwtColorMap * seriesMap = ColorMapCreator::createColorMap(map, fixed))
			series->spectrogram()->setColorMap(seriesMap);
		series->setValueRange(QwtInterval(range.first, range.second));
		series->setContourStep(m_model->seriesData(0, 18).toDouble());
	}
	else {
		VectorFieldSeries * series = qobject_cast<VectorFieldSeries *>(m_series[0]);
		if (series == nullptr)
			return;
		if (QwtColorMap * seriesMap = ColorMapCreator::createColorMap(map, false))
			series->vectorField()->setColorMap(seriesMap);
		series->setMagnitudeRange(QwtInterval(range.first, range.second));
	}
	// New tick labels can reach further beyond the two ends of the bar. The hint tells how much
	// room they need, and without it they could be cut off.
	int start = 0, end = 0;
	bar->getBorderDistHint(start, end);
	bar->setBorderDist(start, end);
}


// Adds one vertical line for a line chart and records it in m_constructionLines, from which
// updateConstructionLines later removes it. Its z of 5 lies above the grid, which the constructor
// puts at 0.
void Chart::addConstructionLine(double x, const QPen & pen) {
	QwtPlotMarker * marker = new QwtPlotMarker;
	marker->setLineStyle(QwtPlotMarker::VLine);
	marker->setZ(5.0);
	marker->setXValue(x);
	// Lets the line count when an autoscaled axis finds its range, so a line outside the curves is
	// still in view.
	marker->setItemAttribute(QwtPlotItem::AutoScale, true);
	marker->setLinePen(pen);
	m_constructionLines.append(marker);
	marker->attach(this);
}


// Construction lines are shown in two ways. Colour grids and vector fields get the coordinates and
// draw the lines themselves, while a line chart gets one marker for each vertical line. The old
// markers are removed first, so repeated calls do not pile up lines.
void Chart::updateConstructionLines() {
	for (QwtPlotMarker * m : m_constructionLines) {
		m->detach();
		delete m;
	}
	m_constructionLines.clear();
	if (m_series.isEmpty() || m_model == nullptr)
		return;
	const bool visible = m_model->chartData(AbstractChartModel::ConstructionLinesVisible).toBool();
	const TABLO::GridCoordinates * data = m_model->constructionLines();
	const QVariant penValue = m_model->chartData(AbstractChartModel::ConstructionLinesPen);
	const int type = m_model->chartType();
	if (type == AbstractChartModel::ColorGridChart || type == AbstractChartModel::VectorFieldChart) {
		// Hiding means handing over empty coordinates and a pen that draws nothing; simply
		// returning would leave the lines of an earlier call in the item.
		const bool show = visible && data != nullptr && !data->isEmpty();
		TABLO::GridCoordinates empty("m");
		const QPen pen = show && penValue.canConvert<QPen>() ? penValue.value<QPen>() : QPen(Qt::NoPen);
		if (ColorGridSeries * grid = qobject_cast<ColorGridSeries *>(m_series[0])) {
			grid->spectrogram()->setConstructionLines(show ? *data : empty);
			grid->spectrogram()->setConstructionLinePen(pen);
		}
		else if (VectorFieldSeries * field = qobject_cast<VectorFieldSeries *>(m_series[0])) {
			field->setConstructionLines(show ? *data : empty);
			field->setConstructionLinePen(pen);
		}
		return;
	}
	if (type != AbstractChartModel::LineChart || !visible || data == nullptr
		|| (data->m_verticalMaterialLines.empty() && data->m_verticalBorderLines.empty()))
		return;
	Q_ASSERT(penValue.canConvert<QPen>());
	QPen pen = penValue.value<QPen>();
	for (const TABLO::GridCoordinates::Segment & s : data->m_verticalMaterialLines)
		addConstructionLine(s.m_position, pen);
	// Border lines are 2 wider than material lines: a model pen of width 1 draws them with width
	// 3. The pen is changed between the loops, so their order matters.
	pen.setWidth(pen.width() + 2);
	for (const TABLO::GridCoordinates::Segment & s : data->m_verticalBorderLines)
		addConstructionLine(s.m_position, pen);
}


// The role decides what happens: ShowCurrentTimePosition creates or deletes the marker, and
// CurrentTimePosition just moves one that exists. The marker is shown only if the x unit has base
// id 14, because the position is converted from unit 14 into the x unit below.
void Chart::updateCurrentTimeMarker(int role) {
	const unsigned int xUnit = m_model->axisData(ACM::XAxis, ACM::AxisUnit).toUInt();
	const bool timeAxis = xUnit != 0 && ZEK::Unit(xUnit).baseId() == 14;
	const bool show = m_model->chartData(AbstractChartModel::ShowCurrentTimePosition).toBool() && timeAxis;
	if (role == AbstractChartModel::ShowCurrentTimePosition) {
		if (!show) {
			if (m_currentTimeMarker != nullptr) {
				m_currentTimeMarker->detach();
				delete m_currentTimeMarker;
				m_currentTimeMarker = nullptr;
			}
			return;
		}
		if (m_currentTimeMarker == nullptr) {
			m_currentTimeMarker = new QwtPlotMarker;
			m_currentTimeMarker->setLineStyle(QwtPlotMarker::VLine);
			m_currentTimeMarker->setLinePen(QPen(QBrush(Qt::black), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
			m_currentTimeMarker->attach(this);
		}
	}
	// A marker created just above goes on from here, so it gets its position in the same call.
	if (!show || m_currentTimeMarker == nullptr)
		return;
	double t = m_model->chartData(AbstractChartModel::CurrentTimePosition).toDouble();
	try {
		ZEK::UnitList::instance().convert(14, xUnit, t);
	}
	catch (...) {
		// If the conversion fails, the marker keeps the position it had.
		return;
	}
	// On a date axis the start time is added in milliseconds since the epoch: a start of 1 January
	// 1970, 00:00:10 UTC adds 10000.
	if (m_model->axisData(ACM::XAxis, ACM::AxisDateTimeEnabled).toBool())
		t += static_cast<double>(m_model->axisData(ACM::XAxis, ACM::AxisDateTimeZero).toDateTime().toMSecsSinceEpoch());
	m_currentTimeMarker->setValue(t, 0);
}


// Switches the plot to its export look with pens of width 0.5 and a white window colour. Nothing
// is saved, so each call has to be followed by restoreAfterExport, which takes the screen look
// from the model and from fixed values.
void Chart::prepareForExport(bool showLegend, bool fitCurves) {
	QPen major = m_grid->majorPen();
	major.setWidthF(0.5);
	m_grid->setMajorPen(major);
	QPen minor = m_grid->minorPen();
	minor.setWidthF(0.5);
	m_grid->setMinorPen(minor);
	if (m_legendItem != nullptr && m_model != nullptr) {
		m_legendItem->setVisible(m_model->chartData(AbstractChartModel::LegendVisible).toBool() && showLegend);
		if (m_model->chartData(AbstractChartModel::LegendHasFrame).toBool()) {
			QPen pen;
			pen.setWidthF(0.5);
			m_legendItem->setBorderPen(pen);
		}
	}
	for (int id : { QwtPlot::yLeft, QwtPlot::yRight, QwtPlot::xBottom })
		if (ScaleDraw * draw = dynamic_cast<ScaleDraw *>(axisScaleDraw(id)))
			draw->setPenWidthF(0.5);
	// The scale item gives out its scale draw as const, but the pen width has to be changed in
	// place, hence the const_cast.
	for (PlotScaleItem * item : m_scaleItems)
		if (ScaleDraw * draw = dynamic_cast<ScaleDraw *>(const_cast<QwtScaleDraw *>(item->scaleDraw())))
			draw->setPenWidthF(0.5);
	// Fitted makes Qwt draw a smoothed curve through the points instead of straight segments. The
	// two callers choose differently: copyToClipboard asks for it, renderChart does not.
	if (qobject_cast<AbstractLineSeriesModel *>(m_model) != nullptr)
		for (ChartSeries * s : m_series)
			if (LineSeries * line = qobject_cast<LineSeries *>(s))
				line->curve()->setCurveAttribute(QwtPlotCurve::Fitted, fitCurves);
	QPalette pal = palette();
	pal.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white));
	setPalette(pal);
}


// Counterpart of prepareForExport. The legend's state is read from the model again, while the
// scales return to the pen width of 1.0 that the constructor gave them.
void Chart::restoreAfterExport() {
	if (m_model != nullptr) {
		QPen major = m_grid->majorPen();
		major.setWidth(static_cast<int>(m_model->axisData(ACM::XAxis, ACM::AxisGridPenWidth).toInt() * 0.5));
		m_grid->setMajorPen(major);
		QPen minor = m_grid->minorPen();
		minor.setWidth(static_cast<int>(m_model->axisData(ACM::XAxis, ACM::AxisMinorGridPenWidth).toInt() * 0.5));
		m_grid->setMinorPen(minor);
		if (m_legendItem != nullptr) {
			m_legendItem->setVisible(m_model->chartData(AbstractChartModel::LegendVisible).toBool());
			if (m_model->chartData(AbstractChartModel::LegendHasFrame).toBool())
				m_legendItem->setBorderPen(QPen(Qt::black));
		}
	}
	for (int id : { QwtPlot::yLeft, QwtPlot::yRight, QwtPlot::xBottom })
		if (ScaleDraw * draw = dynamic_cast<ScaleDraw *>(axisScaleDraw(id)))
			draw->setPenWidthF(1.0);
	for (PlotScaleItem * item : m_scaleItems)
		if (ScaleDraw * draw = dynamic_cast<ScaleDraw *>(const_cast<QwtScaleDraw *>(item->scaleDraw())))
			draw->setPenWidthF(1.0);
	// Switches smoothing off whatever it was before, so a curve that should be fitted on screen
	// would need its own setting kept here.
	if (qobject_cast<AbstractLineSeriesModel *>(m_model) != nullptr)
		for (ChartSeries * s : m_series)
			if (LineSeries * line = qobject_cast<LineSeries *>(s))
				line->curve()->setCurveAttribute(QwtPlotCurve::Fitted, false);
	QPalette pal = palette();
	// A default-constructed QPalette holds the application's colours, so the background returns to
	// the desktop theme and not to a stored colour.
	pal.setBrush(QPalette::All, QPalette::Window, QBrush(QPalette().color(QPalette::Window)));
	setPalette(pal);
}


void Chart::copyToClipboard() {
	QwtPlotRenderer renderer;
	renderer.setDiscardFlags(QwtPlotRenderer::DiscardBackground | QwtPlotRenderer::DiscardCanvasBackground);
	renderer.setLayoutFlag(QwtPlotRenderer::FrameWithScales, true);
	// Scales the device size from logical to physical resolution. At 120 physical and 96 logical
	// dpi the factor is 1.25, so a chart 800 wide gives a device 1000 wide.
	const double sx = double(physicalDpiX()) / logicalDpiX();
	const double sy = double(physicalDpiY()) / logicalDpiY();
	EmfPaintDevice device(QSize(static_cast<int>(width() * sx), static_cast<int>(height() * sy)));
	prepareForExport(true, true);
	renderer.renderTo(this, device);
	restoreAfterExport();
}


void renderChart(Chart * chart, QPainter * painter, const QPointF & pos, bool upright, int layoutFlags,
				 int discardFlags)
{
	// Paints the chart at its widget size into a foreign painter, with the legend and without
	// smoothing. The discard flags replace those of the renderer, whereas layoutFlags are added to
	// them. save and restore around the drawing give the caller its own transformation back.
	chart->prepareForExport(true, false);
	QwtPlotRenderer renderer;
	renderer.setDiscardFlags(static_cast<QwtPlotRenderer::DiscardFlags>(discardFlags));
	renderer.setLayoutFlag(static_cast<QwtPlotRenderer::LayoutFlag>(layoutFlags), true);
	QRectF target(pos, QSizeF(chart->size()));
	painter->save();
	// After the move to pos and the turn by -90 degrees, a point (x, y) lands at (y, -x) from pos.
	// For a chart of 400 x 300 the target runs from -300 to 0 and from 0 to 400; its corner (-300,
	// 400) lands at (400, 300), so the turned chart fills the same page area as an upright one.
	// The move has to come before the turn, or pos would be turned too.
	if (!upright) {
		const double w = chart->width(), h = chart->height();
		painter->translate(pos);
		target = QRectF(-h, 0, h, w);
		painter->rotate(-90);
	}
	renderer.render(chart, painter, target);
	painter->restore();
	chart->restoreAfterExport();
}


// ---- series and marker slots ----

void Chart::onSeriesInserted(int start, int end) {
	if (m_model == nullptr)
		return;
	// A bar chart has a single series that holds all bars, so start and end are not used.
	if (m_model->chartType() == AbstractChartModel::BarChart) {
		const bool ok = insertBarSeriesFromModel();
		// The assertion is empty in release builds; the cast to void then prevents a warning about
		// the unused ok.
		Q_ASSERT_X(ok, "Chart::onSeriesInserted", "Error in SeriesModel. Series cannot be inserted");
		(void)ok;
		replot();
		return;
	}
	// Colour grid and vector field series are built in resetView, so a model of these types has to
	// be reset for its series to appear.
	if (m_model->chartType() != AbstractChartModel::LineChart)
		return;
	// Runs upwards because each insertion needs an index no greater than the current count: with
	// two series present, 2 has to be inserted before 3.
	for (int i = start; i <= end; ++i) {
		const bool ok = insertLineSeriesFromModel(i);
		Q_ASSERT_X(ok, "Chart::onSeriesInserted", "Error in SeriesModel. Series cannot be inserted");
		(void)ok;
	}
	replot();
}


void Chart::onSeriesAboutToBeRemoved(int start, int end) {
	if (m_model == nullptr || (m_model->chartType() != AbstractChartModel::LineChart
							   && m_model->chartType() != AbstractChartModel::BarChart))
		return;
	// Runs backwards so that the indices still to be handled stay valid. Removing 1 to 2 from a,
	// b, c, d deletes c and then b; running forwards would delete b and then d.
	for (int i = end; i >= start; --i) {
		Q_ASSERT(static_cast<int>(i) < m_series.size());
		if (i < 0 || i >= m_series.size())
			continue;
		delete m_series.takeAt(i);
	}
	replot();
}


// Holds the lock while the model rewrites its data. onSeriesChanged releases it, so the model has
// to send both signals for the same range.
void Chart::onSeriesAboutToBeChanged(int start, int end) {
	for (int i = start; i <= end; ++i)
		if (ChartSeries * s = series(i))
			s->lockSeries();
}


void Chart::onSeriesChanged(int start, int end) {
	if (end < m_series.size()) {
		AbstractLineSeriesModel * model = qobject_cast<AbstractLineSeriesModel *>(m_model);
		for (int i = start; i <= end; ++i) {
			ChartSeries * s = series(i);
			if (s == nullptr)
				continue;
			s->unlockSeries();
			LineSeries * line = qobject_cast<LineSeries *>(s);
			// Both the length and the addresses of the arrays may have changed, so they are handed
			// over again; a mere repaint would use the old ones.
			if (line != nullptr && model != nullptr && m_model->chartType() == AbstractChartModel::LineChart)
				line->setData(model->seriesData(i, ALM::SeriesSize).toInt(), model->xValues(unsigned(i)),
							  model->yValues(unsigned(i)));
			AbstractBarSeriesModel * barModel = qobject_cast<AbstractBarSeriesModel *>(m_model);
			if (barModel != nullptr) {
				BarSeries * barSeries = qobject_cast<BarSeries *>(s);
				Q_ASSERT(barSeries != nullptr);
				if (barSeries != nullptr)
					barSeries->setData(barModel);
			}
		}
	}
	replot();
}


void Chart::onModelAboutToBeReset() {
	// These locks need no release, since onSeriesModelReset deletes the series and builds new
	// ones.
	for (ChartSeries * s : m_series)
		s->lockSeries();
}


void Chart::onSeriesModelReset() {
	clearItems();
	resetView();
}


void Chart::onModelAboutToBeDeleted() {
	ZEK::postMessage("Chart model about to be deleted, setting m_model pointer to nullptr.\n",
					 ZEK::MessageType::Progress, "[Chart::onModelAboutToBeDeleted]", 4);
	// the arrays of the series belong to the dying model: nothing may draw from them any more
	m_model = nullptr;
	// With m_model already null, the slots that this may set off return early instead of reaching
	// the dying object.
	clearItems();
	replot();
}


void Chart::onMarkerInserted(unsigned int start, unsigned int end) {
	for (unsigned int i = start; i <= end; ++i) {
		const bool ok = insertMarkerFromModel(int(i));
		Q_ASSERT_X(ok, "Chart::onMarkerInserted", "Error in CartesianModel. Marker cannot be inserted");
		(void)ok;
	}
	replot();
}


void Chart::onMarkerAboutToBeRemoved(unsigned int start, unsigned int end) {
	// The bounds are cast to int so that i can drop to -1 when start is 0. An unsigned i would
	// wrap round to a huge value and the loop would not end.
	for (int i = int(end); i >= int(start); --i) {
		Q_ASSERT(i < m_markers.size());
		if (i < 0 || i >= m_markers.size())
			continue;
		delete m_markers.takeAt(i);
	}
	replot();
}


void Chart::onMarkerChanged(unsigned int start, unsigned int end) {
	if (AbstractCartesianChartModel * model = qobject_cast<AbstractCartesianChartModel *>(m_model)) {
		// Markers that the model reports beyond the chart's own list are skipped, as the second
		// condition ends the loop.
		for (unsigned int i = start; i <= end && int(i) < m_markers.size(); ++i)
			m_markers[int(i)]->applyMarker(markerOf(model->markerData(int(i), Marker::MarkerObject)));
	}
	replot();
}


void Chart::onMarkerDataChanged(unsigned int start, unsigned int end, int role) {
	if (m_markers.isEmpty() || m_model == nullptr)
		return;
	for (unsigned int i = start; i <= end && int(i) < m_markers.size(); ++i) {
		PlotMarker * m = m_markers[int(i)];
		// The role number picks both the value to read and the setter below, so one signal updates
		// one property and leaves the others as they are.
		const QVariant value = m_model->markerData(int(i), role);
		switch (role) {
			case Marker::MarkerType:				m->setLineStyle(static_cast<QwtPlotMarker::LineStyle>(value.toInt())); break;
			case Marker::MarkerXPos:
			case Marker::MarkerXPosReadOnly:		m->setXValue(value.toDouble()); break;
			case Marker::MarkerYPos:				m->setYValue(value.toDouble()); break;
			// The value is used directly as a Qwt axis id; it does not pass through qwtAxis as the
			// axis positions do.
			case Marker::MarkerXAxisID:				m->setXAxis(value.toInt()); break;
			case Marker::MarkerYAxisID:				m->setYAxis(value.toInt()); break;
			case Marker::MarkerLabel:				m->setLabel(QwtText(value.toString())); break;
			case Marker::MarkerLabelFont: {
				// label() returns a copy, so the font is set on that copy, which then goes back to
				// the marker. The text and its other attributes are kept this way.
				QwtText label = m->label();
				label.setFont(value.value<QFont>());
				m->setLabel(label);
				break;
			}
			case Marker::MarkerLabelAlignment:
			case Marker::MarkerLabelAlignmentReadOnly:
				m->setLabelAlignment(static_cast<Qt::Alignment>(value.toInt()));
				break;
			case Marker::MarkerLabelOrientation:	m->setLabelOrientation(static_cast<Qt::Orientation>(value.toInt())); break;
			case Marker::MarkerSpacing:				m->setSpacing(value.toInt()); break;
			case Marker::MarkerPen:					m->setLinePen(penOf(value)); break;
			case Marker::MarkerPenWidth: {
				// Changes the width in a copy of the current pen, so colour and line style
				// survive. The colour case below works the same way.
				QPen pen = m->linePen();
				pen.setWidth(value.toInt());
				m->setLinePen(pen);
				break;
			}
			case Marker::MarkerPenColor: {
				QPen pen = m->linePen();
				pen.setColor(value.value<QColor>());
				m->setLinePen(pen);
				break;
			}
			case Marker::MarkerZOrder:				m->setZ(value.toInt()); break;
			default:								break;
		}
	}
	replot();
}


// ---- property application ----

void Chart::onChartChanged(int role) {
	if (m_model == nullptr)
		return;
	// Holds the role that was reported. Cases that depend on several roles read the others from
	// the model, so it does not matter which of them changed.
	const QVariant value = m_model->chartData(role);
	switch (role) {
		case AbstractChartModel::TitleText:
			setTitle(m_model->chartData(AbstractChartModel::Title).toString());
			break;
		case AbstractChartModel::TitleFont:
			titleLabel()->setFont(value.value<QFont>());
			break;
		case AbstractChartModel::LegendVisible:
			if (!value.toBool()) {
				removeLegend();
				break;
			}
			// updateLegendForm calls this method again for the roles of the legend and repaints at
			// its end, so the replot below is left out.
			updateLegendForm();
			return;
		case AbstractChartModel::LegendPositionRole:
			if (!m_model->chartData(AbstractChartModel::LegendVisible).toBool())
				return;
			updateLegendForm();
			return;
		case AbstractChartModel::LegendAlignmentRole: {
			// An alignment applies only to the legend inside the canvas; beside it, the position
			// alone decides.
			if (!m_model->chartData(AbstractChartModel::LegendVisible).toBool()
				|| m_model->chartData(AbstractChartModel::LegendPositionRole).toInt() != AbstractChartModel::Inside)
				return;
			Q_ASSERT(m_legendItem != nullptr);
			if (m_legendItem == nullptr)
				return;
			// The index 0 to 7 selects a sum of Qt::Alignment flags, going clockwise round the
			// canvas from the middle of the left edge. Index 1 gives 33, which is AlignLeft (1)
			// plus AlignTop (32), the upper left corner. An index outside the table gives no flag
			// at all.
			static const int FLAGS[8] = { 129, 33, 36, 34, 130, 66, 68, 65 };
			const int a = value.toInt();
			m_legendItem->setAlignmentInCanvas(static_cast<Qt::Alignment>(a >= 0 && a < 8 ? FLAGS[a] : 0));
			break;
		}
		case AbstractChartModel::LegendHasFrame:
			if (m_legendItem != nullptr)
				m_legendItem->setBorderPen(value.toBool() ? QPen(Qt::black) : QPen(Qt::NoPen));
			break;
		case AbstractChartModel::LegendBackgroundColor:
		case AbstractChartModel::LegendBackgroundTransparency:
			if (m_legendItem != nullptr) {
				QColor color = m_model->chartData(AbstractChartModel::LegendBackgroundColor).value<QColor>();
				// The value acts as opacity: 1.0 gives alpha 255 and an opaque background, 0.5
				// gives 127, and 0 makes it invisible.
				color.setAlpha(static_cast<int>(
					m_model->chartData(AbstractChartModel::LegendBackgroundTransparency).toDouble() * 255));
				m_legendItem->setBackgroundBrush(QBrush(color, Qt::SolidPattern));
			}
			break;
		case AbstractChartModel::LegendOffset:
			if (m_legendItem != nullptr) {
				const QSize offset = value.toSize();
				m_legendItem->setOffsetInCanvas(Qt::Horizontal, offset.width());
				m_legendItem->setOffsetInCanvas(Qt::Vertical, offset.height());
			}
			break;
		case AbstractChartModel::LegendMaxColumns:
			if (m_legend != nullptr)
				m_legend->setMaxColumnCount(value.toInt());
			// The setter takes an unsigned number, so -1 would turn into 4294967295 columns
			// without the lower limit.
			if (m_legendItem != nullptr)
				m_legendItem->setMaxColumns(static_cast<uint>(qMax(0, value.toInt())));
			break;
		case AbstractChartModel::LegendSpacing:
			if (m_legend != nullptr)
				m_legend->setLabelSpacing(value.toInt());
			if (m_legendItem != nullptr)
				m_legendItem->setItemSpacing(value.toInt());
			break;
		case AbstractChartModel::LegendFont: {
			const QFont font = value.value<QFont>();
			if (m_legend != nullptr) {
				m_legend->setFont(font);
				// The legend entries show the titles of the plot items along with the fonts stored
				// in them, so the font has to be set on the titles as well as on the widget.
				// updateLegend then passes the new titles on.
				for (QwtPlotItem * item : itemList()) {
					QwtText title = item->title();
					title.setFont(font);
					item->setTitle(title);
				}
				updateLegend();
			}
			if (m_legendItem != nullptr)
				m_legendItem->setFont(font);
			break;
		}
		case AbstractChartModel::LegendIconStyle:
		case AbstractChartModel::LegendIconWidth: {
			if (m_model->chartType() != AbstractChartModel::LineChart)
				break;
			const int style = m_model->chartData(AbstractChartModel::LegendIconStyle).toInt();
			// The width counts for icon style 1 only; with another style a change of width leaves
			// the icons alone.
			if (role == AbstractChartModel::LegendIconWidth && style != 1)
				break;
			const QSize size = style == 1
				? QSize(m_model->chartData(AbstractChartModel::LegendIconWidth).toInt(), 0) : QSize(9, 9);
			for (ChartSeries * s : m_series)
				if (LineSeries * line = qobject_cast<LineSeries *>(s)) {
					if (role == AbstractChartModel::LegendIconStyle)
						line->setLegendIconStyle(style);
					line->setLegendIconSize(size);
				}
			break;
		}
		case AbstractChartModel::AxisY2TitleInverted:
			m_axisYRight.setTitleInverted(value.toBool());
			break;
		case AbstractChartModel::AxisScalesInside:
			updateScalesInside();
			break;
		case AbstractChartModel::ConstructionLinesVisible:
		case AbstractChartModel::ConstructionLinesPen:
			updateConstructionLines();
			break;
		case AbstractChartModel::ShowCurrentTimePosition:
		case AbstractChartModel::CurrentTimePosition:
			updateCurrentTimeMarker(role);
			break;
		case AbstractChartModel::TrackerEnabled:
			m_tracker->setTrackerEnabled(value.toBool());
			// Tracker and zoomer take turns: the zoomer's own text is on only while the curve
			// tracker is off, so the two do not overlap.
			m_zoomer->m_textEnabled = !value.toBool();
			break;
		case AbstractChartModel::TrackerNumberFormat:
			// The format travels as a character code: 102 becomes 'f'.
			m_tracker->setNumberFormat(QChar(value.toInt()).toLatin1());
			break;
		case AbstractChartModel::TrackerPrecision:
			m_tracker->setPrecision(value.toInt());
			break;
		default:
			break;
	}
	replot();
}


void Chart::onAxisChanged(int axisPosition, int role) {
	// Positions out of range have to be dropped here, because qwtAxis would turn them into the
	// bottom axis and change that instead.
	if (m_model == nullptr || axisPosition < 0 || axisPosition >= ACM::NUM_AXIS_POSITIONS)
		return;
	ChartAxis & a = axis(qwtAxis(axisPosition));
	const QVariant value = m_model->axisData(axisPosition, role);
	switch (role) {
		case ACM::AxisEnabled:
			a.setVisible(value.toBool());
			break;
		case ACM::AxisUnit: {
			// an undefined unit leaves the coordinate text without unit
			const QString unit = value.toUInt() == 0 ? QString()
													 : QString::fromStdString(ZEK::Unit(value.toUInt()).name());
			// the curve tracker shows the same units as the zoomer
			if (axisPosition == ACM::XAxis)
				m_zoomer->m_xUnit = m_tracker->m_xUnit = unit;
			else if (axisPosition == ACM::YAxis)
				m_zoomer->m_yUnit = m_tracker->m_yUnit = unit;
			else {
				// The right axis has a y unit only in a line chart that shows it. Otherwise the
				// unit is cleared; value charts keep theirs in m_zUnit.
				const bool shown = m_model->axisData(ACM::Y2Axis, ACM::AxisEnabled).toBool()
					&& m_model->chartType() == AbstractChartModel::LineChart;
				m_zoomer->m_y2Unit = m_tracker->m_y2Unit = shown ? unit : QString();
				if (m_rescaler->isEnabled()) {
					updateAxes();
					m_rescaler->rescale();
				}
			}
		}
			// A title may contain the unit, so a change of unit goes on to fetch the title again.
			// The text is read from AxisTitle for all three roles.
			[[fallthrough]];
		case ACM::AxisTitle:
		case ACM::AxisTitleText:
			a.setTitle(m_model->axisData(axisPosition, ACM::AxisTitle).toString());
			a.setTitleSpacing(m_model->axisData(axisPosition, ACM::AxisTitleSpacing).toInt());
			break;
		case ACM::AxisMaximum:
		case ACM::AxisMinimum:
		case ACM::AxisAutoscale:
			// Minimum and maximum count only while autoscaling is off, so the three roles are
			// handled together and the current state of all of them is read.
			if (m_model->axisData(axisPosition, ACM::AxisAutoscale).toBool())
				a.setAutoScale(true);
			else
				a.setRange(m_model->axisData(axisPosition, ACM::AxisMinimum).toDouble(),
						   m_model->axisData(axisPosition, ACM::AxisMaximum).toDouble());
			// A new range reaches the scale in updateAxes. The next replot would call it as well,
			// but the rescaler below runs before that and may be needed while replots are on hold.
			updateAxes();
			if (m_rescaler->isEnabled()) {
				if (m_model->axisData(axisPosition, ACM::AxisProportional).toBool())
					m_rescaler->m_offset = m_model->axisData(axisPosition, ACM::AxisMinimum).toDouble();
				m_rescaler->rescale();
			}
			break;
		case ACM::AxisLogarithmic:
			// On a date axis the logarithmic role is ignored, so it cannot replace the date scale.
			if (m_model->axisData(axisPosition, ACM::AxisDateTimeEnabled).toBool())
				break;
			if (m_model->chartType() == AbstractChartModel::LineChart) {
				if (value.toBool())
					a.setLogarithmicScale();
				else
					a.setLinearScale();
			}
			else if (value.toBool())
				ZEK::postMessage("Cannot set logarithmic axis for colormap plot.", ZEK::MessageType::Error,
								 "[Chart::onAxisChanged]", -1);
			break;
		// At most one of x and y can be proportional. If both are set, the axis that has just
		// changed wins and the other is switched off in the model: with x on, turning on y leaves
		// x off and yProp true. setProportionalAxis then gets true for y and false for x. If
		// neither is set, the rescaler is switched off.
		case ACM::AxisProportional: {
			if (axisPosition == ACM::Y2Axis || qobject_cast<AbstractColorGridSeriesModel *>(m_model) == nullptr)
				break;
			const bool xProp = m_model->axisData(ACM::XAxis, ACM::AxisProportional).toBool();
			bool yProp = m_model->axisData(ACM::YAxis, ACM::AxisProportional).toBool();
			if (xProp && yProp) {
				if (axisPosition == ACM::YAxis)
					m_model->setAxisData(false, ACM::XAxis, ACM::AxisProportional);
				else {
					m_model->setAxisData(false, ACM::YAxis, ACM::AxisProportional);
					yProp = false;
				}
			}
			else if (!xProp && !yProp) {
				if (m_rescaler->isEnabled()) {
					m_rescaler->setEnabled(false);
					// The rescaler has left its own range on the axis, so the range role is
					// replayed to bring back that of the model. That call also repaints, which is
					// why this branch returns.
					onAxisChanged(axisPosition, ACM::AxisAutoscale);
				}
				return;
			}
			m_rescaler->setProportionalAxis(yProp);
			m_rescaler->m_offset = m_model->axisData(axisPosition, ACM::AxisMinimum).toDouble();
			m_rescaler->setEnabled(true);
			m_rescaler->rescale();
			break;
		}
		case ACM::AxisTitleFont:
			a.setTitleFont(value.value<QFont>());
			a.setTitleSpacing(m_model->axisData(axisPosition, ACM::AxisTitleSpacing).toInt());
			break;
		case ACM::AxisLabelFont:
			a.setLabelFont(value.value<QFont>());
			break;
		case ACM::AxisLabelHAlignment:
		case ACM::AxisLabelVAlignment:
			a.setLabelAlignment(m_model->axisData(axisPosition, ACM::AxisLabelHAlignment).toInt(),
								m_model->axisData(axisPosition, ACM::AxisLabelVAlignment).toInt());
			break;
		case ACM::AxisLabelRotation:
			a.setLabelRotation(value.toDouble());
			break;
		case ACM::AxisMaxMinorScale:
			a.setMaxMinor(value.toInt());
			break;
		case ACM::AxisMaxMajorScale:
			a.setMaxMajor(value.toInt());
			break;
		case ACM::AxisGridVisible:
		case ACM::AxisMinorGridVisible: {
			const bool major = m_model->axisData(axisPosition, ACM::AxisGridVisible).toBool();
			const bool minor = m_model->axisData(axisPosition, ACM::AxisMinorGridVisible).toBool();
			// Grid lines belong to the x and y positions; for Y2Axis this case changes nothing.
			if (axisPosition == ACM::XAxis) {
				m_grid->enableX(major);
				m_grid->enableXMin(minor);
			}
			else if (axisPosition == ACM::YAxis) {
				m_grid->enableY(major);
				m_grid->enableYMin(minor);
			}
			break;
		}
		case ACM::AxisGridPen:
		case ACM::AxisGridPenWidth:
		case ACM::AxisGridPenColor:
			// A QwtPlotGrid has one major pen for both directions, so the pen of the x axis is
			// used whichever axis reported the change. The minor pen is handled the same way.
			m_grid->setMajorPen(penOf(m_model->axisData(ACM::XAxis, ACM::AxisGridPen)));
			break;
		case ACM::AxisMinorGridPen:
		case ACM::AxisMinorGridPenWidth:
		case ACM::AxisMinorGridPenColor:
			m_grid->setMinorPen(penOf(m_model->axisData(ACM::XAxis, ACM::AxisMinorGridPen)));
			break;
		case ACM::AxisTitleSpacing:
			a.setTitleSpacing(value.toInt());
			break;
		case ACM::AxisLabelSpacing:
			a.setLabelSpacing(value.toInt());
			break;
		case ACM::AxisDateTimeEnabled:
			// Only the x axis can show dates; the role is ignored for the y axes.
			if (axisPosition == ACM::XAxis)
				m_axisXBottom.setDateTime(value.toBool());
			break;
		case ACM::AxisDateTimeFormats:
			if (m_model->axisData(axisPosition, ACM::AxisDateTimeEnabled).toBool())
				m_axisXBottom.setDateTimeFormats(value.toStringList());
			break;
		default:
			break;
	}
	replot();
}


// Applies one view role to the plot items. Role numbers mean different things for each chart type,
// hence the separate switches: 7 is the colour map of a colour grid but the baseline of a bar
// chart. Types with a single series expect the range 0 to 0.
void Chart::onSeriesViewChanged(int start, int end, int role) {
	if (m_series.isEmpty() || m_model == nullptr)
		return;
	const int type = m_model->chartType();
	if (type == AbstractChartModel::ColorGridChart) {
		Q_ASSERT(start == 0 && end == 0);
		ColorGridSeries * colorGridSeries = qobject_cast<ColorGridSeries *>(m_series[0]);
		Q_ASSERT(colorGridSeries);
		if (colorGridSeries == nullptr)
			return;
		const QVariant value = m_model->seriesData(0, role);
		switch (role) {
			// These roles share one refresh, because updateColorMaps reads the complete map and
			// range from the model whichever of them changed.
			case 7: case 8: case 9: case 10: case 13: updateColorMaps(); break;
			// Role 14 also decides in updateColorMaps whether the map is a fixed one, so the maps
			// have to be built again after the switch.
			case 14: colorGridSeries->setInterpolated(value.toInt() != 0); updateColorMaps(); break;
			case 15:
				colorGridSeries->setDisplayMode(value.toInt());
				onAxisChanged(ACM::YAxis, ACM::AxisGridVisible);
				onAxisChanged(ACM::Y2Axis, ACM::AxisGridVisible);
				break;
			case 16: enableAxis(QwtPlot::yRight, value.toBool()); break;
			case 17: colorGridSeries->setColoredContourLines(value.toBool()); break;
			case 18: colorGridSeries->setContourStep(value.toDouble()); break;
			case 19: if (value.canConvert<QPen>()) colorGridSeries->setContourPen(value.value<QPen>()); break;
			case 20: colorGridSeries->setContourLabelFlags(value.toUInt()); break;
			default: break;
		}
		replot();
		return;
	}
	if (type == AbstractChartModel::BarChart) {
		Q_ASSERT(start == 0 && end == 0);
		BarSeries * barSeries = qobject_cast<BarSeries *>(m_series[0]);
		AbstractBarSeriesModel * barSeriesModel = qobject_cast<AbstractBarSeriesModel *>(m_model);
		Q_ASSERT(barSeries);
		Q_ASSERT(barSeriesModel);
		if (barSeries == nullptr || barSeriesModel == nullptr)
			return;
		const QVariant value = m_model->seriesData(0, role);
		switch (role) {
			case 2: barSeries->setTitle(value.toString()); break;
			case 3: barSeries->setLayoutPolicy(value.toInt()); break;
			case 4: barSeries->setLayoutHint(value.toDouble()); break;
			case 5: barSeries->setSpacing(value.toInt()); break;
			case 6: barSeries->setMargin(value.toInt()); break;
			case 7: barSeries->setBaseline(value.toDouble()); break;
			case 8: barSeries->setChartStyle(value.toInt()); break;
			case 9: barSeries->setOrientation(value.toInt()); break;
			case 10:
				for (int i = 0; i < barSeriesModel->barCount(); ++i) {
					barSeries->setBarPalette(i, barSeriesModel->barPalette(i));
					barSeries->setBarFrameStyle(i, barSeriesModel->barFrameStyle(i));
					barSeries->setBarLineWidth(i, barSeriesModel->barLineWidth(i));
				}
				break;
			default: break;
		}
		replot();
		return;
	}
	if (type == AbstractChartModel::VectorFieldChart) {
		Q_ASSERT(start == 0 && end == 0);
		VectorFieldSeries * vectorSeries = qobject_cast<VectorFieldSeries *>(m_series[0]);
		Q_ASSERT(vectorSeries);
		if (vectorSeries == nullptr)
			return;
		const QVariant value = m_model->seriesData(0, role);
		PlotVectorField * field = vectorSeries->vectorField();
		switch (role) {
			case 5: case 6: case 7: case 8: case 11: case 15: {
				// Role 15 colours the arrows by magnitude and role 12 asks for the colour bar,
				// which appears only if both are true. Without colouring by magnitude the maps are
				// not needed, so they are left alone.
				const bool byMagnitude = m_model->seriesData(0, 15).toBool();
				field->setMagnitudeMode(VectorFieldItem::MagnitudeAsColor, byMagnitude);
				enableAxis(QwtPlot::yRight, byMagnitude && m_model->seriesData(0, 12).toBool());
				if (byMagnitude)
					updateColorMaps();
				break;
			}
			case 12:
				enableAxis(QwtPlot::yRight, value.toBool() && m_model->seriesData(0, 15).toBool());
				break;
			case 13: vectorSeries->setFilterVectors(value.toBool()); break;
			// One number serves both directions, so the raster cells are square: 20 gives 20 x 20.
			case 14: field->setRasterSize(QSizeF(value.toUInt(), value.toUInt())); break;
			case 16: vectorSeries->setColor(value.value<QColor>()); break;
			case 17: field->setIndicatorOrigin(static_cast<VectorFieldItem::IndicatorOrigin>(value.toInt())); break;
			case 18: case 19: case 20: case 21:
				// The shape is set as a whole, so a change to one of the four roles reads the
				// other three from the model as well.
				vectorSeries->setArrowShape(m_model->seriesData(0, 18).toBool(), m_model->seriesData(0, 19).toDouble(),
											m_model->seriesData(0, 20).toDouble(), m_model->seriesData(0, 21).toDouble());
				break;
			default: break;
		}
		replot();
		return;
	}
	if (type != AbstractChartModel::LineChart)
		return;
	if (role > ALM::SeriesBrush)
		return;
	for (int i = start; i <= end; ++i) {
		// Null for an index beyond the list as well as for a series of another type; both are
		// skipped.
		LineSeries * s = qobject_cast<LineSeries *>(series(i));
		if (s == nullptr)
			continue;
		const QVariant value = m_model->seriesData(i, role);
		switch (role) {
			case ALM::SeriesTitleText:
			case ALM::SeriesTitle:
				// Both title roles end here, and the text is read from SeriesTitle even if
				// SeriesTitleText was reported.
				s->setTitle(m_model->seriesData(i, ALM::SeriesTitle).toString());
				break;
			case ALM::SeriesPen:			s->setPen(penOf(value)); break;
			case ALM::SeriesPenWidth:		s->setLineWidth(value.toInt()); break;
			case ALM::SeriesPenColor:		s->setLineColor(value.value<QColor>()); break;
			case ALM::SeriesLeftAxis:
				if (value.toBool())
					s->setLeftAxis();
				else
					s->setRightAxis();
				break;
			case ALM::SeriesLineStyle:		s->setLineStyle(value.toInt()); break;
			case ALM::SeriesMarkerStyle:	s->setMarkerStyle(value.toInt()); break;
			case ALM::SeriesInverted:		s->setInverted(value.toBool()); break;
			case ALM::SeriesInLegend:		s->setInLegend(value.toBool()); break;
			case ALM::SeriesMarkerSize:		s->setMarkerSize(int(value.toUInt())); break;
			case ALM::SeriesMarkerFilled:	s->setMarkerFilled(value.toBool()); break;
			case ALM::SeriesMarkerColor:	s->setMarkerColor(value.value<QColor>()); break;
			case ALM::SeriesBrush:			s->setBrush(brushOf(value)); break;
			default:						break;
		}
	}
	replot();
}

} // namespace GRAFO
