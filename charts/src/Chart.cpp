#include "GRAFO/Chart.h"

#include "GRAFO/AbstractLineSeriesModel.h"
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

QPen penOf(const QVariant & v) {
	if (v.userType() == qMetaTypeId<QPen>())
		return v.value<QPen>();
	QVariant copy(v);
	if (copy.canConvert<QPen>() && copy.convert(qMetaTypeId<QPen>()))
		return copy.value<QPen>();
	return QPen();
}

QBrush brushOf(const QVariant & v) {
	if (v.userType() == qMetaTypeId<QBrush>())
		return v.value<QBrush>();
	QVariant copy(v);
	if (copy.canConvert<QBrush>() && copy.convert(qMetaTypeId<QBrush>()))
		return copy.value<QBrush>();
	return QBrush();
}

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
	setAutoReplot(false);
	setFrameStyle(0);
	setContentsMargins(0, 0, 0, 0);
	setAutoFillBackground(true);
	setCanvasBackground(QBrush(Qt::white));
	setPlotLayout(new PlotLayout);
	// own scale draws keep a real pen width
	for (int id : { QwtPlot::yLeft, QwtPlot::yRight, QwtPlot::xBottom, QwtPlot::xTop })
		setAxisScaleDraw(id, new ScaleDraw);

	m_grid->setMajorPen(QPen(QBrush(Qt::gray), 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
	m_grid->setMinorPen(QPen(QBrush(Qt::lightGray), 1.0, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
	m_grid->attach(this);
	m_grid->setZ(0);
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
	m_rescaler->setEnabled(false);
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
	qDeleteAll(m_series);
	m_series.clear();
	// markers are plot items: the plot deletes what is still attached
	m_markers.clear();
}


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


ChartAxis & Chart::axis(int axisId) {
	switch (axisId) {
		case QwtPlot::yLeft:	return m_axisYLeft;
		case QwtPlot::yRight:	return m_axisYRight;
		case QwtPlot::xTop:		return m_axisXTop;
		default:				return m_axisXBottom;
	}
}


int Chart::qwtAxis(int axisPosition) {
	switch (axisPosition) {
		case ACM::YAxis:	return QwtPlot::yLeft;
		case ACM::Y2Axis:	return QwtPlot::yRight;
		default:			return QwtPlot::xBottom;
	}
}


void Chart::replot() {
	if (m_noUpdateCounter == 0)
		QwtPlot::replot();
}


void Chart::prohibitUpdate() {
	++m_noUpdateCounter;
}


void Chart::allowUpdate() {
	Q_ASSERT(m_noUpdateCounter > 0);
	if (m_noUpdateCounter > 0)
		--m_noUpdateCounter;
}


void Chart::allowUpdateAndReplot() {
	allowUpdate();
	replot();
}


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
	qDeleteAll(m_markers);
	m_markers.clear();
}


void Chart::setModel(AbstractChartModel * model) {
	if (m_model != nullptr) {
		disconnect(m_model, nullptr, this, nullptr);
	}
	clearItems();
	m_model = model;
	m_zoomer->m_xUnit.clear();
	m_zoomer->m_yUnit.clear();
	m_zoomer->m_y2Unit.clear();
	m_zoomer->m_zUnit.clear();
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
	connect(m_model, &AbstractChartModel::markerDataChanged, this,
			[this](int s, int e, int r) { onMarkerDataChanged(unsigned(s), unsigned(e), r); });
	connect(m_model, &AbstractChartModel::markerInserted, this,
			[this](int s, int e) { onMarkerInserted(unsigned(s), unsigned(e)); });
	connect(m_model, &AbstractChartModel::markerAboutToBeRemoved, this,
			[this](int s, int e) { onMarkerAboutToBeRemoved(unsigned(s), unsigned(e)); });
	connect(m_model, &AbstractChartModel::markerChanged, this,
			[this](int s, int e) { onMarkerChanged(unsigned(s), unsigned(e)); });
	connect(m_model, &QObject::destroyed, this, &Chart::onModelAboutToBeDeleted);
	connect(m_model, &AbstractChartModel::modelAboutToBeReset, this, &Chart::onModelAboutToBeReset);
	connect(m_model, &AbstractChartModel::modelReset, this, &Chart::onSeriesModelReset);
	connect(m_model, &AbstractChartModel::modelAboutToBeChanged, this, &Chart::prohibitUpdate);
	connect(m_model, &AbstractChartModel::modelChanged, this, &Chart::allowUpdateAndReplot);
	resetView();
}


void Chart::resetView() {
	if (m_model == nullptr) {
		replot();
		return;
	}
	prohibitUpdate();
	ZEK::postMessage("Chart view reset.\n", ZEK::MessageType::Progress, RESET_ID, 4);
	axisWidget(QwtPlot::yRight)->setColorBarEnabled(false);

	const int type = m_model->chartType();
	if (type == AbstractChartModel::LineChart) {
		for (int i = 0; i < m_model->seriesCount(); ++i) {
			if (!insertLineSeriesFromModel(i)) {
				ZEK::postMessage("Error creating line series from model, probably incomplete model implementation.",
								 ZEK::MessageType::Error, RESET_ID, -1);
				allowUpdate();
				return;
			}
		}
	}
	for (int pos = 0; pos < ACM::NUM_AXIS_POSITIONS; ++pos)
		for (int role = 0; role < ACM::NUM_AXIS_DATA_ROLES; ++role)
			onAxisChanged(pos, role);
	if (type == AbstractChartModel::LineChart)
		for (int role = ALM::SeriesTitle; role <= ALM::SeriesBrush; ++role)
			onSeriesViewChanged(0, m_model->seriesCount() - 1, role);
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
	applyChartStyle();
	updateScalesInside();
	allowUpdate();
	replot();
	const QwtScaleDiv & xDiv = axisScaleDiv(QwtPlot::xBottom);
	const QwtScaleDiv & yDiv = axisScaleDiv(QwtPlot::yLeft);
	m_zoomer->setZoomBase(QRectF(QPointF(xDiv.lowerBound(), yDiv.lowerBound()),
								 QPointF(xDiv.upperBound(), yDiv.upperBound())));
}


void Chart::removeLegend() {
	insertLegend(nullptr);
	m_legend = nullptr;
	if (m_legendItem != nullptr) {
		m_legendItem->detach();
		delete m_legendItem;
		m_legendItem = nullptr;
	}
}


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
			if (position >= AbstractChartModel::Left && position <= AbstractChartModel::Top)
				m_legend = new Legend(this, static_cast<QwtPlot::LegendPosition>(position));
		}
	}
	for (int role = AbstractChartModel::LegendAlignmentRole; role <= AbstractChartModel::LegendFont; ++role)
		onChartChanged(role);
	allowUpdate();
	replot();
}


void Chart::updateScalesInside() {
	const bool inside = m_model != nullptr && m_model->chartData(AbstractChartModel::AxisScalesInside).toBool();
	for (int i : { 0, 1, 3, 2 })
		m_scaleItems[i]->setVisible(inside);
	for (int id : { QwtPlot::xBottom, QwtPlot::yLeft, QwtPlot::yRight })
		axisScaleDraw(id)->enableComponent(QwtAbstractScaleDraw::Ticks, !inside);
	const bool right = m_model != nullptr && m_model->chartType() == AbstractChartModel::LineChart
		&& m_model->axisData(ACM::Y2Axis, ACM::AxisEnabled).toBool();
	m_scaleItems[3]->setAxes(QwtPlot::xBottom, right ? QwtPlot::yRight : QwtPlot::yLeft);
	updateLayout();
}


bool Chart::insertLineSeriesFromModel(int index) {
	Q_ASSERT(index >= 0 && index <= m_series.count());
	AbstractLineSeriesModel * model = qobject_cast<AbstractLineSeriesModel *>(m_model);
	if (model == nullptr)
		return false;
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
		const bool split = xUnit.baseId() == ZEK::Unit("m").baseId();
		const int count = model->seriesData(index, ALM::SeriesSize).toInt();
		LineSeries * s = new LineSeries(this, count, model->xValues(unsigned(index)), model->yValues(unsigned(index)),
										title, split, pen.color());
		s->setPen(pen);
		s->setBrush(brushOf(model->seriesData(index, ALM::SeriesBrush)));
		const int iconStyle = model->chartData(AbstractChartModel::LegendIconStyle).toInt();
		s->setLegendIconStyle(iconStyle);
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
		m_zoomer->m_xUnit = QString::fromStdString(xUnit.name());
		(left ? m_zoomer->m_yUnit : m_zoomer->m_y2Unit) = QString::fromStdString(ZEK::Unit(yUnitId).name());
		m_tracker->m_xUnit = m_zoomer->m_xUnit;
		(left ? m_tracker->m_yUnit : m_tracker->m_y2Unit) = QString::fromStdString(ZEK::Unit(yUnitId).name());
		m_series.insert(index, s);
		return true;
	}
	catch (...) {
		qDebug() << "Exception caught while creating new line series.";
		return false;
	}
}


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


// ---- series and marker slots ----

void Chart::onSeriesInserted(int start, int end) {
	if (m_model == nullptr || m_model->chartType() != AbstractChartModel::LineChart)
		return;
	for (int i = start; i <= end; ++i) {
		const bool ok = insertLineSeriesFromModel(i);
		Q_ASSERT_X(ok, "Chart::onSeriesInserted", "Error in SeriesModel. Series cannot be inserted");
		(void)ok;
	}
	replot();
}


void Chart::onSeriesAboutToBeRemoved(int start, int end) {
	if (m_model == nullptr || m_model->chartType() != AbstractChartModel::LineChart)
		return;
	for (int i = end; i >= start; --i) {
		Q_ASSERT(static_cast<int>(i) < m_series.size());
		if (i < 0 || i >= m_series.size())
			continue;
		delete m_series.takeAt(i);
	}
	replot();
}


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
			if (line != nullptr && model != nullptr && m_model->chartType() == AbstractChartModel::LineChart)
				line->setData(model->seriesData(i, ALM::SeriesSize).toInt(), model->xValues(unsigned(i)),
							  model->yValues(unsigned(i)));
		}
	}
	replot();
}


void Chart::onModelAboutToBeReset() {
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
		for (unsigned int i = start; i <= end && int(i) < m_markers.size(); ++i)
			m_markers[int(i)]->applyMarker(markerOf(model->markerData(int(i), Marker::MarkerObject)));
	}
	replot();
}


void Chart::onMarkerDataChanged(unsigned int start, unsigned int end, int role) {
	if (AbstractCartesianChartModel * model = qobject_cast<AbstractCartesianChartModel *>(m_model)) {
		// a marker's fields depend on each other little; applying the whole record keeps the plot
		// marker equal to the model's
		(void)role;
		for (unsigned int i = start; i <= end && int(i) < m_markers.size(); ++i)
			m_markers[int(i)]->applyMarker(markerOf(model->markerData(int(i), Marker::MarkerObject)));
	}
	replot();
}


// ---- property application ----

void Chart::onChartChanged(int role) {
	if (m_model == nullptr)
		return;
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
			updateLegendForm();
			return;
		case AbstractChartModel::LegendPositionRole:
			if (!m_model->chartData(AbstractChartModel::LegendVisible).toBool())
				return;
			updateLegendForm();
			return;
		case AbstractChartModel::LegendAlignmentRole: {
			if (!m_model->chartData(AbstractChartModel::LegendVisible).toBool()
				|| m_model->chartData(AbstractChartModel::LegendPositionRole).toInt() != AbstractChartModel::Inside)
				return;
			Q_ASSERT(m_legendItem != nullptr);
			if (m_legendItem == nullptr)
				return;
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
		case AbstractChartModel::TrackerEnabled:
			m_tracker->setTrackerEnabled(value.toBool());
			m_zoomer->m_textEnabled = !value.toBool();
			break;
		case AbstractChartModel::TrackerNumberFormat:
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
	if (m_model == nullptr || axisPosition < 0 || axisPosition >= ACM::NUM_AXIS_POSITIONS)
		return;
	ChartAxis & a = axis(qwtAxis(axisPosition));
	const QVariant value = m_model->axisData(axisPosition, role);
	switch (role) {
		case ACM::AxisEnabled:
			a.setVisible(value.toBool());
			break;
		case ACM::AxisUnit: {
			const QString unit = QString::fromStdString(ZEK::Unit(value.toUInt()).name());
			if (axisPosition == ACM::XAxis)
				m_zoomer->m_xUnit = unit;
			else if (axisPosition == ACM::YAxis)
				m_zoomer->m_yUnit = unit;
			else {
				const bool shown = m_model->axisData(ACM::Y2Axis, ACM::AxisEnabled).toBool()
					&& m_model->chartType() == AbstractChartModel::LineChart;
				m_zoomer->m_y2Unit = shown ? unit : QString();
				if (m_rescaler->isEnabled()) {
					updateAxes();
					m_rescaler->rescale();
				}
			}
		}
			[[fallthrough]];
		case ACM::AxisTitle:
		case ACM::AxisTitleText:
			a.setTitle(m_model->axisData(axisPosition, ACM::AxisTitle).toString());
			a.setTitleSpacing(m_model->axisData(axisPosition, ACM::AxisTitleSpacing).toInt());
			break;
		case ACM::AxisMaximum:
		case ACM::AxisMinimum:
		case ACM::AxisAutoscale:
			if (m_model->axisData(axisPosition, ACM::AxisAutoscale).toBool())
				a.setAutoScale(true);
			else
				a.setRange(m_model->axisData(axisPosition, ACM::AxisMinimum).toDouble(),
						   m_model->axisData(axisPosition, ACM::AxisMaximum).toDouble());
			updateAxes();
			if (m_rescaler->isEnabled()) {
				if (m_model->axisData(axisPosition, ACM::AxisProportional).toBool())
					m_rescaler->m_offset = m_model->axisData(axisPosition, ACM::AxisMinimum).toDouble();
				m_rescaler->rescale();
			}
			break;
		case ACM::AxisLogarithmic:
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


void Chart::onSeriesViewChanged(int start, int end, int role) {
	if (m_series.isEmpty() || m_model == nullptr)
		return;
	if (m_model->chartType() != AbstractChartModel::LineChart)
		return;
	if (role > ALM::SeriesBrush)
		return;
	for (int i = start; i <= end; ++i) {
		LineSeries * s = qobject_cast<LineSeries *>(series(i));
		if (s == nullptr)
			continue;
		const QVariant value = m_model->seriesData(i, role);
		switch (role) {
			case ALM::SeriesTitleText:
			case ALM::SeriesTitle:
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
