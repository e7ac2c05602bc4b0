/*
 * Shows a 2D scene with y pointing up and turns mouse input into navigation. The press handler
 * starts either a rectangle zoom or a pan and records it in a flag; the move and release handlers
 * act on that flag until the button goes up. Zooming and fitting change the view transformation,
 * while panning shifts the scroll bars.
 */
#include <PLANO/GraphicsView2D.h>

#include <cmath>

#include <QDebug>
#include <QMouseEvent>
#include <QRubberBand>
#include <QScrollBar>
#include <QWheelEvent>

#include <PLANO/GraphicsScene2D.h>

namespace PLANO {

GraphicsView2D::GraphicsView2D(QWidget * parent) :
	QGraphicsView(parent)
{
	scale(1, -1);	// scene y grows upwards on the screen
	setAttribute(Qt::WA_MouseTracking);
	setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
	// Child of the viewport, because mouse event positions are in viewport coordinates and go
	// straight into its geometry.
	m_rubberBand = new QRubberBand(QRubberBand::Rectangle, viewport());
	m_rubberBand->hide();
}


GraphicsView2D::~GraphicsView2D() = default;


void GraphicsView2D::zoomIn() {
	scale(1.2, 1.2);
}


void GraphicsView2D::zoomOut() {
	scale(1 / 1.2, 1 / 1.2);
}


void GraphicsView2D::fitToMaximalSize() {
	GraphicsScene2D * s = qobject_cast<GraphicsScene2D *>(scene());
	if (s == nullptr)
		return;
	// fitInView undoes the current scale by its magnitude, so the mirrored y axis set in the
	// constructor survives.
	fitInView(s->sceneRect(), Qt::KeepAspectRatio);
}


void GraphicsView2D::scaleView(double scaleFactor) {
	scale(scaleFactor, scaleFactor);
}


void GraphicsView2D::setRectZoomEnabled(bool enabled) {
	m_rectZoomEnabled = enabled;
	// Switching off during a drag cancels it; the later release then goes to the base class and
	// does not zoom.
	if (!enabled && m_rubberBandActive) {
		m_rubberBandActive = false;
		m_rubberBand->hide();
	}
}


void GraphicsView2D::mousePressEvent(QMouseEvent * event) {
	if (m_rectZoomEnabled && event->button() == Qt::LeftButton) {
		m_rubberBandActive = true;
		m_rubberBandOrigin = event->pos();
		m_rubberBand->setGeometry(QRect(m_rubberBandOrigin, QSize()));
		m_rubberBand->show();
		event->accept();
		return;
	}
	QGraphicsView::mousePressEvent(event);
	if (event->button() == Qt::RightButton) {
		m_panning = true;
		m_moved = false;
		m_pressPos = event->pos();
		m_lastPos = event->pos();
	}
}


void GraphicsView2D::mouseMoveEvent(QMouseEvent * event) {
	if (m_rubberBandActive) {
		m_rubberBand->setGeometry(QRect(m_rubberBandOrigin, event->pos()).normalized());
		event->accept();
		return;
	}
	QGraphicsView::mouseMoveEvent(event);
	if (!m_panning || (event->modifiers() & Qt::ControlModifier))
		return;
	// The distance counts from the press, so a jittery click stays a click: an offset of (2, 1)
	// gives 3 and is no move, (2, 2) gives 4 and is one.
	if ((event->pos() - m_pressPos).manhattanLength() > 3)
		m_moved = true;
	if (horizontalScrollBar()->isVisible() || verticalScrollBar()->isVisible())
		viewport()->setCursor(Qt::ClosedHandCursor);
	// Last minus current makes the content follow the cursor: 10 pixels to the right give -10 and
	// lower the scroll value by 10.
	const QPoint delta = m_lastPos - event->pos();
	qDebug() << "panning delta " << delta;
	horizontalScrollBar()->setValue(horizontalScrollBar()->value() + delta.x());
	verticalScrollBar()->setValue(verticalScrollBar()->value() + delta.y());
	m_lastPos = event->pos();
}


void GraphicsView2D::mouseReleaseEvent(QMouseEvent * event) {
	if (m_rubberBandActive && event->button() == Qt::LeftButton) {
		m_rubberBandActive = false;
		const QRect r = m_rubberBand->geometry().normalized();
		m_rubberBand->hide();
		// Tiny drags do not zoom. QRect counts both corner pixels, so dragging from x = 10 to x =
		// 16 is 7 wide and just enough.
		if (r.width() > 6 && r.height() > 6) {
			const QRectF target = mapToScene(r).boundingRect().normalized();
			if (!target.isEmpty())
				fitInView(target, Qt::KeepAspectRatio);
		}
		event->accept();
		return;
	}
	QGraphicsView::mouseReleaseEvent(event);
	if (event->button() == Qt::RightButton && m_panning) {
		// A right click without movement fits the whole scene.
		if (!m_moved)
			fitToMaximalSize();
		m_panning = false;
		viewport()->setCursor(Qt::ArrowCursor);
	}
}


void GraphicsView2D::wheelEvent(QWheelEvent * event) {
	const ViewportAnchor anchor = transformationAnchor();
	// scale() uses the anchor in force when it is called, so this has to come first; the former
	// anchor is restored afterwards.
	setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
	// A usual wheel notch is 120, giving 1.2^0.5, about 1.095; two notches equal one zoomIn().
	const double factor = std::pow(1.2, event->angleDelta().y() / 240.0);
	scale(factor, factor);
	setTransformationAnchor(anchor);
	event->accept();
}


void GraphicsView2D::showEvent(QShowEvent *) {
	fitToMaximalSize();
}

} // namespace PLANO
