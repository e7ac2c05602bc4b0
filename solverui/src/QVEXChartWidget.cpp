/*
 * Draws a chart with two x and two y axes and lets the mouse zoom, pan and export it. Changes of
 * axes, margins or size lead to layoutAndRender(): layoutChart() finds the plot rectangle and
 * title positions, then renderChart() draws ticks, grid and series into m_pixmap. Painting the
 * widget only copies that pixmap and adds titles and rubber band. Four ID lists tell which series
 * scale which axis and must stay in step with m_series. While m_updatesEnabled is false, layout
 * and rendering are skipped, so that several changes cost one pass.
 */
#include <GRAFO/ElidedTitle.h>

#include "SolverUI/QVEXChartWidget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QAction>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>

#include <ZEK/Exception.h>
#include <ZEK/Path.h>
#include <ZEK/SafeFileReplacement.h>

#include "SolverUI/QVEXAbstractChartSeries.h"
#include "SolverUI/QVEXChartAxis.h"
#include "SolverUI/QVEXChartDialogs.h"
#include "SolverUI/QVEXDefaultChartSeries.h"

namespace {

/*! The top of a data range with room above it: a curve at its largest value is not drawn on the
	plot's top frame, where the frame hides it (the range is widened to the next tick then). */
double withHeadroom(double lo, double hi) {
	// A range of 0 to 10 gets the top 10.5. An empty, reversed or non-finite range keeps its top,
	// as there is no usable span to take 5 % of.
	const double r = hi - lo;
	return std::isfinite(r) && r > 0 ? hi + 0.05 * r : hi;
}

/*! Layout values truncated to whole pixels; absurd values (margins far outside the widget) are
	held in a range that stays clear of int overflow. */
int toPixel(double v) {
	// NaN is the one value that differs from itself; it must be caught before the cast, whose
	// result would be undefined for it.
	if (!(v == v))
		return 0;
	return static_cast<int>(std::max(-1.0e9, std::min(1.0e9, v)));
}

/*! Tick text as the layout measures it (without the zero rule of the drawn labels). */
QString tickText(double value, char format, int precision) {
	return QString("%1").arg(value, 0, format, precision);
}

} // namespace


QVEXChartWidget::QVEXChartWidget(QWidget * parent, Qt::WindowFlags f) :
	QWidget(parent, f)
{
	// Held until the end of the constructor, so that a layout asked for in between returns at once
	// instead of working with half-set members.
	m_updatesEnabled = false;

	m_x1Axis = new QVEXChartAxis(this);
	m_x2Axis = new QVEXChartAxis(this);
	m_y1Axis = new QVEXChartAxis(this);
	m_y2Axis = new QVEXChartAxis(this);
	m_x1Axis->setLabel(tr("Primary X-Axis"));
	m_x2Axis->setLabel(tr("Secondary X-Axis"));
	m_y1Axis->setLabel(tr("Primary Y-Axis"));
	m_y2Axis->setLabel(tr("Secondary Y-Axis"));
	m_x2AxisVisible = false;
	m_y2AxisVisible = false;
	// The axis setters announce changes and thereby start a new layout. The scale computation in
	// adjustScale() and copyScale() emits nothing, so a layout does not start itself again through
	// this connection.
	for (QVEXChartAxis * a : { m_x1Axis, m_x2Axis, m_y1Axis, m_y2Axis })
		connect(a, &QVEXChartAxis::axisChanged, this, &QVEXChartWidget::updateChart);

	m_marginTop = 30;
	m_marginBottom = 50;
	m_marginLeft = 50;
	m_marginRight = 50;

	setAutoFillBackground(true);
	setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
	setFocusPolicy(Qt::StrongFocus);

	QPalette pal = palette();
	pal.setBrush(QPalette::All, QPalette::Window, QBrush(Qt::white, Qt::SolidPattern));
	setPalette(pal);

	// titles in at least 10 points, tick labels at 80 % of the titles
	m_tickLabelFont = font();
	QFont widgetFont = font();
	// A font sized in pixels reports -1 here and is set to 10 points as well, which gives the
	// factor below a real point size to work on.
	if (widgetFont.pointSize() < 10) {
		widgetFont.setPointSize(10);
		setFont(widgetFont);
	}
	// Reads the widget font again after the possible change above: a 9 point font gives titles in
	// 10 points and tick labels in 8.
	m_tickLabelFont.setPointSizeF(0.8 * font().pointSizeF());

	m_zoomOption = BidirectionalZoom;
	setMinimumSize(250, 150);
	// Qt draws a pen of width 0 as a line one pixel wide, whatever the painter's scale.
	m_penWidth = 0;
	m_updatesEnabled = true;
}


// Returns the ID under which the series is kept, which may differ from the one it came with, or -1
// for a null pointer. A series that is already in the chart is left alone and its present key
// returned. Nothing is laid out here, so the series shows up with the next layout.
int QVEXChartWidget::addSeries(QVEXAbstractChartSeries * series) {
	if (series == nullptr)
		return -1;
	// Clears out entries of deleted series first, so that their IDs count as free in the search
	// below.
	dropDeletedSeries();
	for (auto it = m_series.constBegin(); it != m_series.constEnd(); ++it)
		if (it.value() == series)
			return it.key();

	int id = series->ID();
	// With the keys 0, 1 and 5 taken, a second series with ID 1 becomes 6. The map is sorted, so
	// its last key is the largest; if that is negative, the new ID is 1.
	if (!m_series.isEmpty() && m_series.contains(id)) {
		const int largest = m_series.lastKey();
		if (largest < std::numeric_limits<int>::max()) {
			id = std::max(0, largest) + 1;
		}
		else {
			// no ID above the largest: take the lowest free one
			id = 0;
			while (m_series.contains(id))
				++id;
		}
		// The series must carry the same ID as its map key, because seriesAxisChanged() sorts it
		// by its own ID.
		series->setID(id);
	}
	m_series.insert(id, series);
	// As a child of the widget the series is deleted along with it.
	series->setParent(this);
	(series->xAxis() != 0 ? m_x2List : m_x1List).append(id);
	(series->yAxis() != 0 ? m_y2List : m_y1List).append(id);
	connect(series, &QVEXAbstractChartSeries::axisChanged, this, &QVEXChartWidget::seriesAxisChanged);
	return id;
}


// Gives null for an unknown ID and for a series that has been deleted meanwhile.
QVEXAbstractChartSeries * QVEXChartWidget::series(int id) const {
	return m_series.value(id);
}


QRectF QVEXChartWidget::plotArea() const {
	return QRectF(m_plotLeft, m_plotTop, m_plotRight - m_plotLeft, m_plotBottom - m_plotTop);
}


void QVEXChartWidget::setTickLabelFont(const QFont & font) {
	m_tickLabelFont = font;
	layoutAndRender();
}


void QVEXChartWidget::setX2AxisVisible(bool visible) {
	m_x2AxisVisible = visible;
	// The upper axis needs as much room for labels and title as the lower one: the default top
	// margin of 30 grows to 50. Hiding the axis again does not give the room back.
	if (visible && m_marginTop < m_marginBottom) {
		m_marginTop = m_marginBottom;
		layoutAndRender();
	}
	layoutAndRender();
}


void QVEXChartWidget::setY2AxisVisible(bool visible) {
	m_y2AxisVisible = visible;
	// Same rule for the right side. The default margins are equal, so this takes effect only after
	// the left margin was made larger than the right one.
	if (visible && m_marginRight < m_marginLeft) {
		m_marginRight = m_marginLeft;
		layoutAndRender();
	}
	layoutAndRender();
}


void QVEXChartWidget::setMarginTop(int margin) {
	m_marginTop = margin;
	layoutAndRender();
}


void QVEXChartWidget::setMarginBottom(int margin) {
	m_marginBottom = margin;
	layoutAndRender();
}


void QVEXChartWidget::setMarginLeft(int margin) {
	m_marginLeft = margin;
	layoutAndRender();
}


void QVEXChartWidget::setMarginRight(int margin) {
	m_marginRight = margin;
	layoutAndRender();
}


void QVEXChartWidget::setHeadroomAbove(bool headroom) {
	m_headroomAbove = headroom;
	layoutAndRender();
}


QString QVEXChartWidget::elidedTitle(const QString & title, const QFontMetricsF & metrics, double length) {
	return GRAFO::elidedTitle(title, metrics, length);
}


void QVEXChartWidget::setLegendVisible(bool visible) {
	m_legendVisible = visible;
	layoutAndRender();
}


void QVEXChartWidget::updateChart() {
	layoutAndRender();
}


void QVEXChartWidget::seriesAxisChanged() {
	// The series is known only through sender(), so this works as a slot called by a series'
	// signal; a direct call ends in the message below.
	QVEXAbstractChartSeries * s = qobject_cast<QVEXAbstractChartSeries *>(sender());
	if (s == nullptr) {
		qDebug().noquote() << "Invalid sender in slot 'QVEXChartWidget::seriesAxisChanged'";
		return;
	}
	const int id = s->ID();
	// Removing the ID from all four lists first keeps it in exactly one x list and one y list,
	// without knowing where it was before. Its place within a list does not matter, as dataRange()
	// only takes minimum and maximum.
	m_x1List.removeAll(id);
	m_x2List.removeAll(id);
	m_y1List.removeAll(id);
	m_y2List.removeAll(id);
	(s->xAxis() != 0 ? m_x2List : m_x1List).append(id);
	(s->yAxis() != 0 ? m_y2List : m_y1List).append(id);
	layoutAndRender();
}


void QVEXChartWidget::paintEvent(QPaintEvent *) {
	QPainter p(this);
	QStyleOptionComboBox frameOption;
	frameOption.initFrom(this);
	style()->drawPrimitive(QStyle::PE_FrameLineEdit, &frameOption, &p, this);

	// Uses the finished pixmap, so a repaint for a focus change or a moving rubber band does not
	// rescale or redraw the series.
	drawOverlay(p);

	if (hasFocus()) {
		QStyleOptionFocusRect focusOption;
		focusOption.initFrom(this);
		focusOption.backgroundColor = palette().color(QPalette::Window);
		style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focusOption, &p, this);
	}
}


void QVEXChartWidget::resizeEvent(QResizeEvent *) {
	updateChart();
}


void QVEXChartWidget::showEvent(QShowEvent *) {
	// renderChart() does nothing while the widget is hidden; changes made in that time become
	// visible through this call.
	updateChart();
}


void QVEXChartWidget::layoutAndRender() {
	if (!m_updatesEnabled)
		return;
	layoutChart();
	renderChart();
}


// Solves a circular dependency by repetition: the width of the y tick labels sets the side
// margins, the margins set the plot rectangle, and the scales computed for it decide the labels.
// It stops once the labels need no more width, at the latest after ten passes.
void QVEXChartWidget::layoutChart() {
	const QFontMetricsF t(m_tickLabelFont);
	const double W = width();
	const double H = height();
	const double h = t.height();
	// Only a first guess of the label width; the passes below replace it by the widest real label
	// if that is wider.
	double w = t.boundingRect("125.00").width();
	m_tickLabelHeight = h;
	m_tickLabelGap = h / 2;

	// Working copies: the margins the user set stay as they are, even if long labels need more
	// room. With a label height of 16 and a label width of 40, a left margin of 50 is widened to
	// 72.
	double left = m_marginLeft;
	double right = m_marginRight;
	for (int pass = 0; pass < 10; ++pass) {
		// the working margins only grow, also across passes
		left = std::max(left, 2 * h + w);
		if (m_y2AxisVisible)
			right = std::max(right, 2 * h + w);

		m_plotTop = m_marginTop;
		// Titles end or start where the tick labels stop. With the default margins, a label height
		// of 16 and no upper axis, the top title area ends at 30 - 8 = 22 and the bottom title
		// starts 50 - 8 - 16 = 26 pixels above the widget's lower edge.
		m_topTitleBottom = m_marginTop - m_tickLabelGap - (m_x2AxisVisible ? h : 0);
		m_plotBottom = H - m_marginBottom;
		m_bottomTitleTop = m_plotBottom + m_tickLabelGap + h;
		m_plotLeft = left;
		// What remains to the left of the labels belongs to the rotated title, at least two label
		// heights.
		m_leftTitleRight = left - w;
		m_plotRight = W - right;
		m_rightTitleLeft = m_y2AxisVisible ? m_plotRight + w : m_plotRight;

		adjustYScales(t);
		if (!m_y2AxisVisible) {
			// the last bottom tick label, centred on its tick, may reach into the right margin
			adjustXScales(t);
			// The pixmap ends at this position, so the last label would be cut off without the
			// overhang. The x scales must be set before, since their ticks are measured here.
			m_rightTitleLeft = m_plotRight + xLabelOverhang(t);
		}

		double newW = w;
		// The labels of both y axes count, also those of a hidden secondary axis, so the two sides
		// are measured with one common width.
		for (const QVEXChartAxis * a : { m_y1Axis, m_y2Axis }) {
			for (int j = 0; j <= a->intervalCount(); ++j) {
				const QString text = tickText(a->firstTick() + j * a->tickStep(), a->numberFormat(), a->precision());
				newW = std::max(newW, t.boundingRect(text).width() + h);
			}
		}
		// An exact comparison works here, because the new width starts from the old one and
		// changes only if a label is wider.
		const bool converged = (newW == w);
		w = newW;
		m_tickLabelWidth = w;
		if (converged)
			break;
	}

	if (m_rightTitleLeft >= W)
		qDebug().noquote() << "Right chart margin is too small!";
}


void QVEXChartWidget::adjustYScales(const QFontMetricsF & metrics) {
	const double length = m_plotBottom - m_plotTop;
	// The headroom is added to the data range only. It has no effect on an axis with a fixed
	// range, because adjustScale() uses the data range under automatic scaling alone.
	const auto top = [this](double lo, double hi) { return m_headroomAbove ? withHeadroom(lo, hi) : hi; };
	double lo, hi;
	if (m_y2AxisVisible) {
		dataRange(m_y1List, false, lo, hi);
		m_y1Axis->adjustScale(lo, top(lo, hi), length, metrics, false);
		dataRange(m_y2List, false, lo, hi);
		m_y2Axis->adjustScale(lo, top(lo, hi), length, metrics, false);
	}
	else {
		// the primary axis covers every series and the hidden secondary one repeats it
		dataRange(m_y1List + m_y2List, false, lo, hi);
		m_y1Axis->adjustScale(lo, top(lo, hi), length, metrics, false);
		// The ticks are always copied, the range only if the secondary axis scales automatically.
		m_y2Axis->copyScale(*m_y1Axis);
	}
}


void QVEXChartWidget::adjustXScales(const QFontMetricsF & metrics) {
	const double length = m_plotRight - m_plotLeft;
	double lo, hi;
	if (m_x2AxisVisible) {
		dataRange(m_x1List, true, lo, hi);
		m_x1Axis->adjustScale(lo, hi, length, metrics, true);
		dataRange(m_x2List, true, lo, hi);
		m_x2Axis->adjustScale(lo, hi, length, metrics, true);
	}
	else {
		// As with the y axes, one axis serves all series while the secondary one is hidden. The
		// last argument tells the axis to reduce its intervals until the labels fit side by side;
		// no headroom is added in this direction.
		dataRange(m_x1List + m_x2List, true, lo, hi);
		m_x1Axis->adjustScale(lo, hi, length, metrics, true);
		m_x2Axis->copyScale(*m_x1Axis);
	}
}


// Joins the ranges of the listed series: 2 to 5 and -1 to 3 give -1 to 5. Without any living
// series the result is 0 to 1.
void QVEXChartWidget::dataRange(const QList<int> & ids, bool x, double & minimum, double & maximum) const {
	bool found = false;
	minimum = 0;
	maximum = 1;
	for (int id : ids) {
		const QVEXAbstractChartSeries * s = m_series.value(id);
		if (s == nullptr)
			continue;
		const double lo = x ? s->xMin() : s->yMin();
		const double hi = x ? s->xMax() : s->yMax();
		// The first series found replaces the default range instead of being joined with it;
		// otherwise data from 20 to 25 would be shown on an axis from 0 to 25.
		if (!found) {
			minimum = lo;
			maximum = hi;
			found = true;
		}
		else {
			minimum = std::min(minimum, lo);
			maximum = std::max(maximum, hi);
		}
	}
}


void QVEXChartWidget::renderChart() {
	if (!m_updatesEnabled || !isVisible())
		return;

	// The pixmap holds the plot and its tick labels, but no titles, plus 5 spare pixels. For a
	// widget of 600 by 400 with the plot from 72 to 550, a label width of 40 and the vertical
	// example in layoutChart(), it is 550 - 32 + 5 = 523 wide and 374 - 22 + 5 = 357 high.
	const int pixmapWidth = toPixel(m_rightTitleLeft - m_leftTitleRight) + 5;
	const int pixmapHeight = toPixel(m_bottomTitleTop - m_topTitleBottom) + 5;
	// margins far outside the widget would ask for a huge image that shows nothing
	const int limitWidth = 4 * (width() + height()) + 1000;
	// A widget of 600 by 400 allows up to 5000 pixels each way. Beyond that, or with no area left,
	// the pixmap stays empty and only the titles are painted.
	if (pixmapWidth <= 0 || pixmapHeight <= 0 || pixmapWidth > limitWidth || pixmapHeight > limitWidth) {
		m_pixmap = QPixmap();
		update();
		return;
	}
	m_pixmap = QPixmap(pixmapWidth, pixmapHeight);
	m_pixmap.fill(palette().color(QPalette::Window));

	const QFontMetricsF t(m_tickLabelFont);
	// Needed again after the layout: with a visible secondary y axis layoutChart() does not touch
	// the x scales at all, so they are first fitted to the final plot width here.
	adjustYScales(t);
	adjustXScales(t);

	QPainter p(&m_pixmap);
	QPen pen(palette().color(QPalette::Dark).darker(200));
	pen.setWidthF(m_penWidth);
	p.setPen(pen);

	// From here on the origin is the upper left corner of the plot; labels to the left of it or
	// above it have negative coordinates.
	p.translate(m_plotLeft - m_leftTitleRight, m_plotTop - m_topTitleBottom);
	const QSizeF plotSize(m_plotRight - m_plotLeft, m_plotBottom - m_plotTop);

	p.setFont(m_tickLabelFont);
	drawTicks(p, *m_x1Axis, Bottom, plotSize);
	drawTicks(p, *m_x2Axis, Top, plotSize);
	drawTicks(p, *m_y1Axis, Left, plotSize);
	drawTicks(p, *m_y2Axis, Right, plotSize);

	// The order decides what covers what: the grid lies below the curves, the frame drawn at the
	// end lies above them.
	drawGrid(p, plotSize);

	// After zooming or panning, curves run beyond the axis range; the clipping keeps them off the
	// tick labels.
	p.setClipRect(QRect(0, 0, toPixel(plotSize.width()), toPixel(plotSize.height())));
	for (auto it = m_series.constBegin(); it != m_series.constEnd(); ++it) {
		QVEXAbstractChartSeries * s = it.value();
		if (s == nullptr)
			continue;
		const QVEXChartAxis * xa = s->xAxis() != 0 ? m_x2Axis : m_x1Axis;
		const QVEXChartAxis * ya = s->yAxis() != 0 ? m_y2Axis : m_y1Axis;
		// The rectangle starts at the axis minima, so its top() is the smallest y value and not
		// the largest.
		const QRectF valueRect(xa->minimum(), ya->minimum(), xa->maximum() - xa->minimum(),
			ya->maximum() - ya->minimum());
		// Pen, brush or transformation set by one series must not reach the next one.
		p.save();
		s->paint(p, plotSize, valueRect);
		p.restore();
	}
	p.setClipping(false);
	if (m_legendVisible)
		drawLegend(p);

	QPen framePen(palette().color(QPalette::Dark).darker(200));
	framePen.setWidthF(m_penWidth);
	framePen.setStyle(Qt::SolidLine);
	p.setPen(framePen);
	p.setBrush(Qt::NoBrush);
	p.drawRect(QRectF(0, 0, plotSize.width(), plotSize.height()));
	p.end();

	update();
}


void QVEXChartWidget::drawTicks(QPainter & painter, const QVEXChartAxis & axis, Side side,
	const QSizeF & plotSize) const
{
	const double span = axis.maximum() - axis.minimum();
	// Written as a negation so that NaN is turned away too; the span is a divisor below.
	if (!(span > 0) || !std::isfinite(span))
		return;
	// The largest magnitude on the axis lets formatTickLabel() print rounding remains as zero in
	// format 'g': on an axis from -1 to 1 a tick at 1e-17 is labelled 0.
	const double m = std::max(std::fabs(axis.minimum()), std::fabs(axis.maximum()));
	const double h = m_tickLabelHeight;
	const double gap = m_tickLabelGap;
	const double pw = plotSize.width();
	const double ph = plotSize.height();
	// A hidden secondary axis still gets its tick marks, just without labels.
	const bool labelled = (side == Bottom) || (side == Left) || (side == Top && m_x2AxisVisible)
						  || (side == Right && m_y2AxisVisible);
	const QFontMetricsF t(m_tickLabelFont);

	QPen pen = painter.pen();
	pen.setWidthF(m_penWidth);
	painter.setPen(pen);

	for (int j = 0; j <= axis.intervalCount(); ++j) {
		// This is the distance from the axis minimum, not the tick value. On a fixed axis from 3
		// to 17 with ticks at 5, 10 and 15 the distances are 2, 7 and 12, which a plot 280 pixels
		// wide puts at 40, 140 and 240.
		const double o = axis.firstTick() - axis.minimum() + j * axis.tickStep();
		QString label;
		double boxWidth = 0;
		if (labelled) {
			label = QVEXChartAxis::formatTickLabel(o + axis.minimum(), m, axis.numberFormat(), axis.precision());
			boxWidth = t.boundingRect(label).width() + h / 2;
		}
		switch (side) {
			case Bottom :
			case Top : {
				const double x = pw / span * o;
				if (side == Bottom) {
					painter.drawLine(QPointF(x, ph - 5), QPointF(x, ph));
					if (labelled)
						painter.drawText(QRectF(x - boxWidth / 2, ph + gap, boxWidth, h),
							Qt::AlignHCenter | Qt::AlignTop, label);
				}
				else {
					painter.drawLine(QPointF(x, 0), QPointF(x, 5));
					if (labelled)
						painter.drawText(QRectF(x - boxWidth / 2, -gap - h, boxWidth, h),
							Qt::AlignHCenter | Qt::AlignBottom, label);
				}
			} break;
			case Left :
			case Right : {
				// Pixels count downwards and values upwards, so distance 0 lies at the plot's
				// lower edge.
				const double y = ph - ph / span * o;
				if (side == Left) {
					painter.drawLine(QPointF(0, y), QPointF(5, y));
					if (labelled)
						painter.drawText(QRectF(-gap - boxWidth, y - h / 2, boxWidth, h),
							Qt::AlignRight | Qt::AlignVCenter, label);
				}
				else {
					painter.drawLine(QPointF(pw - 5, y), QPointF(pw, y));
					if (labelled)
						painter.drawText(QRectF(pw + gap, y - h / 2, boxWidth, h),
							Qt::AlignLeft | Qt::AlignVCenter, label);
				}
			} break;
		}
	}
}


// Tells how far the x labels reach beyond the right end of the plot, 0 if none does. A label box
// 40 wide, centred on a tick at the very end, gives 20. Text and box width must be computed as in
// drawTicks(), or the room reserved does not fit what is drawn.
double QVEXChartWidget::xLabelOverhang(const QFontMetricsF & metrics) const {
	const double pw = m_plotRight - m_plotLeft;
	const double h = metrics.height();
	double overhang = 0;
	for (const QVEXChartAxis * a : { m_x1Axis, m_x2Axis }) {
		if (a == m_x2Axis && !m_x2AxisVisible)
			continue;
		const double span = a->maximum() - a->minimum();
		if (!(span > 0) || !std::isfinite(span))
			continue;
		const double m = std::max(std::fabs(a->minimum()), std::fabs(a->maximum()));
		for (int j = 0; j <= a->intervalCount(); ++j) {
			const double o = a->firstTick() - a->minimum() + j * a->tickStep();
			const QString label = QVEXChartAxis::formatTickLabel(o + a->minimum(), m, a->numberFormat(), a->precision());
			const double halfBox = (metrics.boundingRect(label).width() + h / 2) / 2;
			overhang = std::max(overhang, pw / span * o + halfBox - pw);
		}
	}
	return overhang;
}


// Grid lines follow the primary axes only.
void QVEXChartWidget::drawGrid(QPainter & painter, const QSizeF & plotSize) const {
	QPen pen(palette().color(QPalette::Dark).darker(200));
	pen.setStyle(Qt::DotLine);
	pen.setWidthF(m_penWidth);
	painter.setPen(pen);
	const double pw = plotSize.width();
	const double ph = plotSize.height();

	const double xSpan = m_x1Axis->maximum() - m_x1Axis->minimum();
	if (xSpan > 0 && std::isfinite(xSpan)) {
		for (int j = 0; j <= m_x1Axis->intervalCount(); ++j) {
			const double o = m_x1Axis->firstTick() - m_x1Axis->minimum() + j * m_x1Axis->tickStep();
			const double x = pw / xSpan * o;
			// Ticks on or next to the frame get no line, as the dots would run along the solid
			// frame.
			if (1 < x && x < pw - 1)
				painter.drawLine(QPointF(x, 0), QPointF(x, ph));
		}
	}
	const double ySpan = m_y1Axis->maximum() - m_y1Axis->minimum();
	if (ySpan > 0 && std::isfinite(ySpan)) {
		for (int j = 0; j <= m_y1Axis->intervalCount(); ++j) {
			const double o = m_y1Axis->firstTick() - m_y1Axis->minimum() + j * m_y1Axis->tickStep();
			const double v = ph / ySpan * o;
			if (1 < v && v < ph - 1)
				painter.drawLine(QPointF(0, ph - v), QPointF(pw, ph - v));
		}
	}
}


void QVEXChartWidget::drawLegend(QPainter & painter) const {
	QList<const QVEXAbstractChartSeries *> entries;
	for (auto it = m_series.constBegin(); it != m_series.constEnd(); ++it)
		if (it.value() != nullptr)
			entries.append(it.value());
	if (entries.isEmpty())
		return;
	const QFontMetricsF t(m_tickLabelFont);
	const double h = t.height();
	// With a label height of 15 the padding is 5 and the sample 30 wide; two entries with names up
	// to 60 wide give a box of 105 by 40.
	const double pad = h / 3;
	const double sampleWidth = 2 * h;
	double textWidth = 0;
	for (const QVEXAbstractChartSeries * s : entries)
		textWidth = std::max(textWidth, t.horizontalAdvance(s->name()));
	const QRectF box(pad, pad, sampleWidth + textWidth + 3 * pad, entries.size() * h + 2 * pad);

	painter.save();
	painter.setFont(m_tickLabelFont);
	QPen framePen(palette().color(QPalette::Dark).darker(200));
	framePen.setWidthF(m_penWidth);
	painter.setPen(framePen);
	painter.setBrush(palette().color(QPalette::Window));
	painter.drawRect(box);
	for (int i = 0; i < entries.size(); ++i) {
		const double top = box.top() + pad + i * h;
		// Each sample may change the painter freely; the inner restore brings back the legend's
		// font for the name beside it.
		painter.save();
		entries[i]->paintLegendSample(painter, QRectF(box.left() + pad, top, sampleWidth, h));
		painter.restore();
		painter.setPen(palette().color(QPalette::Text));
		painter.drawText(QRectF(box.left() + 2 * pad + sampleWidth, top, textWidth + pad, h),
			Qt::AlignLeft | Qt::AlignVCenter, entries[i]->name());
	}
	painter.restore();
}


// Shared by paintEvent() and the image export, so that the exported picture shows the same chart
// without the widget's frame and focus mark.
void QVEXChartWidget::drawOverlay(QPainter & painter) const {
	painter.drawPixmap(toPixel(m_leftTitleRight), toPixel(m_topTitleBottom), m_pixmap);

	const double W = width();
	const double H = height();
	painter.setPen(palette().color(QPalette::Text));
	painter.drawText(QRectF(0, m_bottomTitleTop, W, H - m_bottomTitleTop), Qt::AlignHCenter | Qt::AlignTop,
		m_x1Axis->label());
	if (m_x2AxisVisible)
		painter.drawText(QRectF(0, 0, W, m_topTitleBottom), Qt::AlignHCenter | Qt::AlignBottom, m_x2Axis->label());

	// a vertical title stands beside the plot; one longer than the plot is high takes the chart's
	// whole height (less a few pixels), in a smaller font (down to the tick labels' size) where it needs, and one longer
	// still ends in an ellipsis: never cut at the chart's edges
	const auto drawVerticalTitle = [&](double left, double width, Qt::Alignment alignment, const QString & title) {
		double bottom = m_bottomTitleTop;
		double length = m_bottomTitleTop - m_topTitleBottom;
		QFont font = painter.font();
		QString text = title;
		if (QFontMetricsF(font, this).horizontalAdvance(title) > length) {
			// (a few pixels off the chart's edges)
			const double pad = 4;
			bottom = H - pad;
			length = H - 2 * pad;
			// A title in 10 points with tick labels in 8 is tried in 9.5, 9, 8.5 and 8 points,
			// stopping at the first size that fits.
			const double smallest = m_tickLabelFont.pointSizeF();
			while (QFontMetricsF(font, this).horizontalAdvance(title) > length && font.pointSizeF() - 0.5 >= smallest)
				font.setPointSizeF(font.pointSizeF() - 0.5);
			text = elidedTitle(title, QFontMetricsF(font, this), length);
		}
		painter.save();
		painter.setFont(font);
		// After moving to the lower end and turning by 270 degrees, the text runs up the screen
		// and the rectangle's height extends to the right. Its length is therefore measured along
		// the chart's height.
		painter.translate(left, bottom);
		painter.rotate(270);
		painter.drawText(QRectF(0, 0, length, width), Qt::AlignHCenter | alignment, text);
		painter.restore();
	};
	// In the turned rectangle the bottom is the right-hand side, so this alignment places the left
	// title next to the labels; the right title uses the top for the same reason.
	drawVerticalTitle(0, m_leftTitleRight, Qt::AlignBottom, m_y1Axis->label());
	if (m_y2AxisVisible)
		drawVerticalTitle(m_rightTitleLeft, W - m_rightTitleLeft, Qt::AlignTop, m_y2Axis->label());

	if (m_zooming)
		drawRubberBand(painter);
}


// A deleted series leaves a null pointer in the map while its ID remains in the axis lists; both
// are removed together, so that a new series can take the ID without inheriting an old axis entry.
void QVEXChartWidget::dropDeletedSeries() {
	for (auto it = m_series.begin(); it != m_series.end();) {
		if (it.value().isNull()) {
			const int id = it.key();
			m_x1List.removeAll(id);
			m_x2List.removeAll(id);
			m_y1List.removeAll(id);
			m_y2List.removeAll(id);
			it = m_series.erase(it);
		}
		else {
			++it;
		}
	}
}


// --- mouse: rubber-band zoom and panning, context menu, image export ---

void QVEXChartWidget::mousePressEvent(QMouseEvent * event) {
	if (event->button() == Qt::MiddleButton) {
		// panning works anywhere in the widget and with every zoom option
		m_panStart = event->pos();
		m_panning = true;
		setCursor(Qt::SizeAllCursor);
		return;
	}
	// A left press during panning is ignored, so that the two kinds of dragging do not mix.
	if (m_zoomOption == NoZoom || m_panning)
		return;
	if (event->button() == Qt::LeftButton && plotArea().contains(QPointF(event->pos()))) {
		m_zooming = true;
		m_zoomStart = event->pos();
		// Start and end coincide at first; a click without movement thus leaves a band of no size,
		// which the release does not zoom to.
		m_zoomEnd = event->pos();
		setCursor(Qt::CrossCursor);
		updateRubberBand();
	}
}


void QVEXChartWidget::mouseMoveEvent(QMouseEvent * event) {
	if (m_panning) {
		// The movement since the last event, not since the press, because the ranges are shifted
		// step by step.
		const QPoint delta = event->pos() - m_panStart;
		// The setters below signal each change, and updateChart() returns at once while this flag
		// is off. The former value is put back afterwards, so a hold set elsewhere survives.
		const bool updatesWereEnabled = m_updatesEnabled;
		// one layout and rendering for the four axes together
		m_updatesEnabled = false;
		// An automatically scaled axis would take its range from the data again in the next layout
		// and undo the shift.
		for (QVEXChartAxis * a : { m_x1Axis, m_x2Axis, m_y1Axis, m_y2Axis })
			a->setAutomaticScaling(false);
		const double pw = toPixel(m_plotRight) - toPixel(m_plotLeft);
		if (pw > 0) {
			for (QVEXChartAxis * a : { m_x1Axis, m_x2Axis }) {
				// On an axis from 0 to 100 over 500 pixels, dragging 50 pixels to the right shifts
				// the range to -10 to 90, so the curve follows the pointer.
				const double shift = (a->maximum() - a->minimum()) / pw * delta.x();
				a->setRange(a->minimum() - shift, a->maximum() - shift);
			}
		}
		const double ph = toPixel(m_plotBottom) - toPixel(m_plotTop);
		if (ph > 0) {
			for (QVEXChartAxis * a : { m_y1Axis, m_y2Axis }) {
				// The sign is opposite to the x direction because pixels count downwards: dragging
				// down raises the range.
				const double shift = (a->maximum() - a->minimum()) / ph * delta.y();
				a->setRange(a->minimum() + shift, a->maximum() + shift);
			}
		}
		m_updatesEnabled = updatesWereEnabled;
		layoutAndRender();
		m_panStart = event->pos();
	}
	else if (m_zooming) {
		// Called before and after the end point changes: first the old lines are marked for
		// repainting, which removes them, then the new ones.
		updateRubberBand();
		// The band is held inside the plot, so dragging past the frame selects up to its edge.
		const int x = std::max(toPixel(m_plotLeft), std::min(toPixel(m_plotRight), event->pos().x()));
		const int y = std::max(toPixel(m_plotTop), std::min(toPixel(m_plotBottom), event->pos().y()));
		m_zoomEnd = QPoint(x, y);
		updateRubberBand();
	}
}


void QVEXChartWidget::mouseReleaseEvent(QMouseEvent * event) {
	if (event->button() == Qt::MiddleButton && m_panning) {
		m_panning = false;
		unsetCursor();
		return;
	}
	if (event->button() != Qt::LeftButton || !m_zooming)
		return;

	// Cleared before the repaint is asked for, so that the band is gone from the next picture.
	m_zooming = false;
	updateRubberBand();
	unsetCursor();
	if (m_zoomOption == NoZoom)
		return;

	const bool horizontal = (m_zoomOption == HorizontalZoom || m_zoomOption == BidirectionalZoom);
	const bool vertical = (m_zoomOption == VerticalZoom || m_zoomOption == BidirectionalZoom);
	// Both directions count whatever the zoom option: with horizontal zoom, too, an upward drag
	// resets the scaling.
	if (m_zoomEnd.x() >= m_zoomStart.x() && m_zoomEnd.y() >= m_zoomStart.y()) {
		// dragged right and down: zoom into the band (all fractions before the first zoom re-lays out)
		const double pw = m_plotRight - m_plotLeft;
		const double ph = m_plotBottom - m_plotTop;
		if (!(pw > 0) || !(ph > 0))
			return;
		// With the plot starting at 50 and 500 wide, a band from 150 to 300 gives the fractions
		// 0.2 and 0.5; an axis from 0 to 100 then shows 20 to 50.
		const double fx1 = (m_zoomStart.x() - m_plotLeft) / pw;
		const double fx2 = (m_zoomEnd.x() - m_plotLeft) / pw;
		// Measured from the lower edge, where the axis minimum lies; the end point is the lower
		// one and so gives the smaller fraction.
		const double fy1 = (m_plotBottom - m_zoomEnd.y()) / ph;
		const double fy2 = (m_plotBottom - m_zoomStart.y()) / ph;
		// Filters out clicks and bands without width: on 500 pixels the threshold is half a pixel.
		if (horizontal && std::fabs(fx1 - fx2) > 0.001) {
			m_x1Axis->zoomToFractions(fx1, fx2);
			if (m_x2AxisVisible)
				m_x2Axis->zoomToFractions(fx1, fx2);
		}
		if (vertical && std::fabs(fy1 - fy2) > 0.001) {
			m_y1Axis->zoomToFractions(fy1, fy2);
			if (m_y2AxisVisible)
				m_y2Axis->zoomToFractions(fy1, fy2);
		}
	}
	else {
		// dragged left or up: back to automatic scaling
		if (horizontal) {
			// A lower end above the upper one is how zoom() is told to return to automatic
			// scaling; the numbers themselves are not stored.
			m_x1Axis->zoom(0, -1);
			m_x2Axis->zoom(0, -1);
		}
		if (vertical) {
			m_y1Axis->zoom(0, -1);
			m_y2Axis->zoom(0, -1);
		}
	}
}


void QVEXChartWidget::drawRubberBand(QPainter & painter) const {
	QPen pen(palette().color(QPalette::Dark));
	pen.setStyle(Qt::DashDotLine);
	painter.setPen(pen);
	painter.setBrush(Qt::NoBrush);
	switch (m_zoomOption) {
		case HorizontalZoom : {
			const int top = toPixel(m_plotTop);
			const int bottom = toPixel(m_plotBottom);
			for (int x : { std::min(m_zoomStart.x(), m_zoomEnd.x()), std::max(m_zoomStart.x(), m_zoomEnd.x()) })
				painter.drawLine(x, top, x, bottom);
		} break;
		case VerticalZoom : {
			const int left = toPixel(m_plotLeft);
			const int right = toPixel(m_plotRight);
			for (int y : { std::min(m_zoomStart.y(), m_zoomEnd.y()), std::max(m_zoomStart.y(), m_zoomEnd.y()) })
				painter.drawLine(left, y, right, y);
		} break;
		case BidirectionalZoom :
			// Qt draws a rectangle's outline one pixel beyond its width and height. The reduction
			// by one keeps it on the lines that updateRubberBand() marks.
			painter.drawRect(QRect(m_zoomStart, m_zoomEnd).normalized().adjusted(0, 0, -1, -1));
			break;
		case NoZoom :
			break;
	}
}


// Marks just the thin lines of the band for repainting instead of the whole widget. The lines must
// match those of drawRubberBand(), or remains of the old band stay on the screen.
void QVEXChartWidget::updateRubberBand() {
	switch (m_zoomOption) {
		case HorizontalZoom : {
			const int top = toPixel(m_plotTop);
			const int height = toPixel(m_plotBottom - m_plotTop);
			update(std::min(m_zoomStart.x(), m_zoomEnd.x()), top, 1, height);
			update(std::max(m_zoomStart.x(), m_zoomEnd.x()), top, 1, height);
		} break;
		case VerticalZoom : {
			const int left = toPixel(m_plotLeft);
			const int width = toPixel(m_plotRight - m_plotLeft);
			update(left, std::min(m_zoomStart.y(), m_zoomEnd.y()), width, 1);
			update(left, std::max(m_zoomStart.y(), m_zoomEnd.y()), width, 1);
		} break;
		case BidirectionalZoom : {
			const QRect r = QRect(m_zoomStart, m_zoomEnd).normalized();
			update(r.left(), r.top(), r.width(), 1);
			update(r.left(), r.top(), 1, r.height());
			update(r.left(), r.bottom(), r.width(), 1);
			update(r.right(), r.top(), 1, r.height());
		} break;
		case NoZoom :
			break;
	}
}


void QVEXChartWidget::contextMenuEvent(QContextMenuEvent * event) {
	QMenu menu(this);
	// The actions belong to the widget and are created together when the menu is first opened, so
	// testing one of them is enough. The menu is rebuilt each time and does not own them.
	if (m_exportAction == nullptr) {
		// no chart or series editor exists: their entries are shown disabled
		m_editChartAction = new QAction(tr("Edit &chart..."), this);
		m_editChartAction->setEnabled(false);
		m_editSeriesAction = new QAction(tr("Edit &series..."), this);
		m_editSeriesAction->setEnabled(false);
		m_exportAction = new QAction(tr("Export chart to image file..."), this);
		connect(m_exportAction, &QAction::triggered, this, &QVEXChartWidget::exportChartAsPicture);
	}
	menu.addAction(m_editChartAction);
	menu.addAction(m_editSeriesAction);
	menu.addAction(m_exportAction);
	QVEXChartDialogs::execMenu(menu, event->globalPos());
}


void QVEXChartWidget::exportChartAsPicture() {
	const QString fileName = QVEXChartDialogs::getSaveFileName(this, tr("Export chart as image"), QString(),
		tr("Images (*.png *.xpm *.bmp *.jpg )"));
	// An empty name means that the dialog was cancelled, which is no failure and gives no warning.
	if (fileName.isEmpty())
		return;

	QImage image(width(), height(), QImage::Format_RGB32);
	image.fill(palette().color(QPalette::Window));
	QPainter p(&image);
	drawOverlay(p);
	p.end();

	// encoded in memory in the format of the file's suffix; the old file is replaced only by the
	// complete picture (QImage::save reports a cut file on a full disk as success)
	QBuffer buffer;
	const QByteArray format = QFileInfo(fileName).suffix().toLatin1();
	// A buffer has no file name to tell the format from, so the suffix is passed explicitly. A
	// name without suffix, or a format that Qt cannot write, leads to the warning and leaves an
	// existing file untouched.
	bool written = !format.isEmpty() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, format.constData());
	if (written) {
		try {
			const QByteArray & bytes = buffer.data();
			ZEK::SafeFileReplacement::replace(ZEK::Path(fileName.toStdString()),
				std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), "[QVEXChartWidget::exportChartAsPicture]");
		}
		catch (ZEK::Exception & ex) {
			// The exception ends here; the user learns of the failure through the same warning as
			// for a failed encoding.
			ex.writeMessageStack();
			written = false;
		}
	}
	if (!written)
		QVEXChartDialogs::warning(this, tr("Export chart as image"),
			tr("The chart could not be exported to '%1'.").arg(fileName));
}


// --- chart document ---

QString QVEXChartWidget::chartSettings() const {
	QDomDocument doc;
	QDomElement root = doc.createElement("QVEXChartDocument");
	doc.appendChild(root);
	writeXML(doc, root);
	return doc.toString(1);
}


void QVEXChartWidget::setChartSettings(const QString & settings) {
	QDomDocument doc;
	// a text that is not well-formed may still leave a partial tree behind: apply none of it
	if (!doc.setContent(settings))
		return;
	readXML(doc.documentElement());
}


void QVEXChartWidget::writeXML(QDomDocument & doc, QDomNode & parent) const {
	QDomElement chart = doc.createElement("QVEXChart");
	chart.setAttribute("X2AxisVisible", m_x2AxisVisible ? "1" : "0");
	chart.setAttribute("Y2AxisVisible", m_y2AxisVisible ? "1" : "0");

	// readXML() finds the axes by exactly these names, so both places must change together.
	m_x1Axis->writeXML("X1 Axis", doc, chart);
	m_y1Axis->writeXML("Y1 Axis", doc, chart);
	m_x2Axis->writeXML("X2 Axis", doc, chart);
	m_y2Axis->writeXML("Y2 Axis", doc, chart);

	QDomElement seriesList = doc.createElement("ChartSeriesList");
	for (auto it = m_series.constBegin(); it != m_series.constEnd(); ++it)
		if (it.value() != nullptr)
			it.value()->writeXML(doc, seriesList);
	chart.appendChild(seriesList);

	QDomElement axisLabelFont = doc.createElement("AxisLabelFont");
	axisLabelFont.appendChild(doc.createTextNode(font().toString()));
	chart.appendChild(axisLabelFont);
	QDomElement tickLabelFont = doc.createElement("TickLabelFont");
	tickLabelFont.appendChild(doc.createTextNode(m_tickLabelFont.toString()));
	chart.appendChild(tickLabelFont);

	QDomElement margins = doc.createElement("Margins");
	// The margins as set, not the wider ones that layoutChart() may have worked with.
	margins.setAttribute("Left", QString::number(m_marginLeft));
	margins.setAttribute("Right", QString::number(m_marginRight));
	margins.setAttribute("Top", QString::number(m_marginTop));
	margins.setAttribute("Bottom", QString::number(m_marginBottom));
	chart.appendChild(margins);

	parent.appendChild(chart);
}


// Attributes and elements that are absent leave the present setting as it is. A document with
// another root element is ignored.
void QVEXChartWidget::readXML(const QDomElement & root) {
	if (root.isNull() || root.tagName() != "QVEXChartDocument")
		return;
	const QDomElement chart = root.firstChildElement("QVEXChart");
	if (chart.isNull())
		return;

	// Visibility comes before the margins: showing a secondary axis may raise a margin, and the
	// stored value read later must have the last word.
	if (chart.hasAttribute("X2AxisVisible"))
		setX2AxisVisible(chart.attribute("X2AxisVisible").toInt() != 0);
	if (chart.hasAttribute("Y2AxisVisible"))
		setY2AxisVisible(chart.attribute("Y2AxisVisible").toInt() != 0);

	// The axes are recognised by name, so their order is free; an unknown name is skipped.
	for (QDomElement e = chart.firstChildElement("QVEXChartAxis"); !e.isNull();
		 e = e.nextSiblingElement("QVEXChartAxis"))
	{
		if (!e.hasAttribute("Name"))
			continue;
		const QString name = e.attribute("Name");
		if (name == "X1 Axis")
			m_x1Axis->readXML(e);
		else if (name == "Y1 Axis")
			m_y1Axis->readXML(e);
		else if (name == "X2 Axis")
			m_x2Axis->readXML(e);
		else if (name == "Y2 Axis")
			m_y2Axis->readXML(e);
	}

	const QDomElement seriesList = chart.firstChildElement("ChartSeriesList");
	for (QDomElement e = seriesList.firstChildElement("QVEXDefaultChartSeries"); !e.isNull();
		 e = e.nextSiblingElement("QVEXDefaultChartSeries"))
	{
		// Series from the document are added to those already in the chart, and an ID that is
		// taken is replaced by addSeries(). Reading comes first, so that the series is sorted in
		// with its stored ID and axes.
		QVEXDefaultChartSeries * s = new QVEXDefaultChartSeries(this);
		s->readXML(e);
		addSeries(s);
	}

	const QDomElement margins = chart.firstChildElement("Margins");
	if (!margins.isNull()) {
		if (margins.hasAttribute("Left"))
			setMarginLeft(margins.attribute("Left").toInt());
		if (margins.hasAttribute("Right"))
			setMarginRight(margins.attribute("Right").toInt());
		if (margins.hasAttribute("Top"))
			setMarginTop(margins.attribute("Top").toInt());
		if (margins.hasAttribute("Bottom"))
			setMarginBottom(margins.attribute("Bottom").toInt());
	}
	// the axes read their elements silently: show what was read
	updateChart();
}
