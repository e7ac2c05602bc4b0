/*
 * Lets the user drag a legend item over the plot's canvas with the left mouse button. A press on
 * an item hides it in the plot and opens an overlay that draws it instead. Moves change the item's
 * offsets and refresh the overlay, which reads the item through the mover. The release ties the
 * item to its nearest corner, hands the result to the chart's model if there is one, and shows the
 * item in the plot again.
 */
#include "GRAFO/LegendItemMover.h"

#include "GRAFO/AbstractChartModel.h"
#include "GRAFO/Chart.h"
#include "GRAFO/LegendItem.h"
#include "GRAFO/PlotZoomer.h"

#include <QMouseEvent>
#include <QPainter>

#include <qwt_plot_canvas.h>

namespace GRAFO {

Overlay::Overlay(QWidget * canvas, LegendItemMover * mover) :
	QwtWidgetOverlay(canvas),
	m_mover(mover)
{
	// The mask is taken from maskHint(), which limits the overlay to the item's region.
	setMaskMode(QwtWidgetOverlay::MaskHint);
}


QRegion Overlay::maskHint() const {
	return m_mover->itemRegion();
}


void Overlay::drawOverlay(QPainter * painter) const {
	QwtPlot * plot = m_mover->plot();
	LegendItem * item = m_mover->item();
	if (plot == nullptr || item == nullptr)
		return;
	const QwtScaleMap xMap = plot->canvasMap(item->xAxis());
	const QwtScaleMap yMap = plot->canvasMap(item->yAxis());
	// The item is drawn outside the plot's own painting, so its antialiasing setting has to be put
	// on the painter here.
	painter->setRenderHint(QPainter::Antialiasing, item->testRenderHint(QwtPlotItem::RenderAntialiased));
	item->draw(painter, xMap, yMap, QRectF(plot->canvas()->contentsRect()));
}


LegendItemMover::LegendItemMover(QwtPlot * plot, PlotZoomer * zoomer) :
	QObject(plot),
	m_zoomer(zoomer)
{
	if (plot != nullptr)
		plot->canvas()->installEventFilter(this);
}


LegendItemMover::~LegendItemMover() {
	// The overlay is a child of the canvas and reads its item through this mover, so it must not
	// outlive it.
	delete m_overlay.data();
}


QwtPlot * LegendItemMover::plot() const {
	return qobject_cast<QwtPlot *>(parent());
}


QRectF LegendItemMover::canvasRect() const {
	return QRectF(plot()->canvas()->contentsRect());
}


QRegion LegendItemMover::itemRegion() const {
	if (m_item == nullptr || plot() == nullptr)
		return QRegion();
	QRect r = m_item->geometry(canvasRect());
	r.setWidth(r.width() + 1);
	r.setHeight(r.height() + 1);
	return QRegion(r);
}


LegendItem * LegendItemMover::itemAt(const QPointF & pos) const {
	QwtPlot * p = plot();
	if (p == nullptr)
		return nullptr;
	const QwtPlotItemList items = p->itemList();
	// Qwt lists items by rising z, so going backwards finds the topmost legend where several
	// overlap.
	for (int i = items.size() - 1; i >= 0; --i) {
		QwtPlotItem * item = items[i];
		if (item->isVisible() && item->rtti() == QwtPlotItem::Rtti_PlotLegend) {
			LegendItem * legend = dynamic_cast<LegendItem *>(item);
			if (legend != nullptr && QRectF(legend->geometry(canvasRect())).contains(pos))
				return legend;
		}
	}
	return nullptr;
}


bool LegendItemMover::eventFilter(QObject * object, QEvent * event) {
	QwtPlot * p = plot();
	if (p == nullptr || object != p->canvas())
		return QObject::eventFilter(object, event);
	switch (event->type()) {
		case QEvent::MouseButtonPress: {
			const QMouseEvent * me = static_cast<QMouseEvent *>(event);
			if (m_overlay || me->button() != Qt::LeftButton)
				return false;
			if (!startDrag(me->localPos()))
				return false;
			m_overlay = new Overlay(p->canvas(), this);
			m_overlay->updateOverlay();
			m_overlay->show();
			// Taking the press keeps it from the canvas and from filters installed earlier; moves
			// and releases are passed on.
			return true;
		}
		case QEvent::MouseMove: {
			if (!m_overlay || m_item == nullptr)
				return false;
			const QMouseEvent * me = static_cast<QMouseEvent *>(event);
			double x = m_item->offsetInCanvas(Qt::Horizontal) + (me->localPos().x() - m_lastPos.x());
			double y = m_item->offsetInCanvas(Qt::Vertical) + (me->localPos().y() - m_lastPos.y());
			x = qMax(-1.0, x);
			y = qMax(-1.0, y);
			const QRectF canvas = canvasRect();
			const QRect g = m_item->geometry(canvas);
			// The upper limit comes last and wins, so a legend wider than the canvas gets a
			// negative offset. In a canvas from 0 to 400, a legend 100 wide at 290 that is moved
			// by 20 stops at 300.
			x = qMin(canvas.left() + canvas.width() - g.width(), x);
			y = qMin(canvas.top() + canvas.height() - g.height(), y);
			m_item->setOffsetInCanvas(Qt::Horizontal, static_cast<int>(x));
			m_item->setOffsetInCanvas(Qt::Vertical, static_cast<int>(y));
			m_lastPos = me->localPos();
			m_overlay->updateOverlay();
			return false;
		}
		case QEvent::MouseButtonRelease: {
			const QMouseEvent * me = static_cast<QMouseEvent *>(event);
			if (!m_overlay || me->button() != Qt::LeftButton)
				return false;
			finishDrag();
			delete m_overlay.data();
			m_overlay.clear();
			return false;
		}
		default:
			return false;
	}
}


bool LegendItemMover::startDrag(const QPointF & pos) {
	m_item = itemAt(pos);
	if (m_item == nullptr)
		return false;
	m_lastPos = pos;
	const QRectF canvas = canvasRect();
	// Read before the alignment changes, so that the item stays in place. An item 100 wide,
	// right-aligned with offset 10 in a canvas from 0 to 400, has its left at 291, and that
	// becomes its offset.
	const QRect g = m_item->geometry(canvas);
	m_item->setAlignmentInCanvas(Qt::AlignLeft | Qt::AlignTop);
	m_item->setOffsetInCanvas(Qt::Horizontal, static_cast<int>(g.left() - canvas.left()));
	m_item->setOffsetInCanvas(Qt::Vertical, static_cast<int>(g.top() - canvas.top()));
	setItemVisible(false);
	if (m_zoomer != nullptr) {
		m_zoomer->m_textEnabled = false;
		plot()->replot();
	}
	return true;
}


void LegendItemMover::finishDrag() {
	if (m_item != nullptr) {
		const QRectF canvas = canvasRect();
		const int W = static_cast<int>(canvas.width());
		const int H = static_cast<int>(canvas.height());
		const int ox = m_item->offsetInCanvas(Qt::Horizontal);
		const int oy = m_item->offsetInCanvas(Qt::Vertical);
		QRect r = m_item->geometry(canvas);
		r.setLeft(ox);
		r.setTop(oy);
		const int left = qMin(ox, W - r.width());
		const int top = qMin(oy, H - r.height());
		const int right = qMax(0, W - r.right() + 1);
		const int bottom = qMax(0, H - r.bottom() + 1);
		struct Corner { int value; Qt::Alignment flags; int dx; int dy; };
		const Corner corners[4] = {
			{ 1, Qt::AlignLeft | Qt::AlignTop, left, top },
			{ 3, Qt::AlignRight | Qt::AlignTop, right, top },
			{ 5, Qt::AlignRight | Qt::AlignBottom, right, bottom },
			{ 7, Qt::AlignLeft | Qt::AlignBottom, left, bottom },
		};
		// The smallest squared distance wins, and a tie keeps the earlier corner. In a canvas of
		// 400 by 300, an item of 100 by 50 at (250, 20) has left 250, top 20, right 52 and bottom
		// 232, so the top right corner is taken with offsets 52 and 20.
		int best = 0;
		for (int i = 1; i < 4; ++i)
			if (corners[i].dx * corners[i].dx + corners[i].dy * corners[i].dy
				< corners[best].dx * corners[best].dx + corners[best].dy * corners[best].dy)
				best = i;
		const Corner & c = corners[best];
		if (Chart * chart = dynamic_cast<Chart *>(plot()))
			if (AbstractChartModel * model = chart->model()) {
				model->setChartData(c.value, AbstractChartModel::LegendAlignmentRole);
				model->setChartData(QSize(c.dx, c.dy), AbstractChartModel::LegendOffset);
			}
		// The item is set directly as well, so it is placed even when the plot is no Chart or has
		// no model.
		m_item->setAlignmentInCanvas(c.flags);
		m_item->setOffsetInCanvas(Qt::Horizontal, c.dx);
		m_item->setOffsetInCanvas(Qt::Vertical, c.dy);
	}
	// Must come before m_item is cleared, as setItemVisible() does nothing without an item.
	setItemVisible(true);
	m_item = nullptr;
	if (m_zoomer != nullptr)
		m_zoomer->m_textEnabled = true;
}


void LegendItemMover::setItemVisible(bool on) {
	if (m_item == nullptr || m_item->isVisible() == on)
		return;
	QwtPlot * p = plot();
	const bool autoReplot = p->autoReplot();
	// With auto replot on, the change of visibility would replot the whole plot. Instead the
	// canvas drops its cached picture, which still shows the old state, and just the item's region
	// is repainted.
	p->setAutoReplot(false);
	m_item->setVisible(on);
	p->setAutoReplot(autoReplot);
	if (QwtPlotCanvas * canvas = qobject_cast<QwtPlotCanvas *>(p->canvas()))
		canvas->invalidateBackingStore();
	p->canvas()->update(itemRegion());
}

} // namespace GRAFO
