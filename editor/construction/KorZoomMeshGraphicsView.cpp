/*
 * Zooms a graphics view in whole levels and paints a mesh behind the scene. Zooming in or out,
 * setting a level and turning the wheel clamp the level and end in applyZoom(), which derives the
 * transform from it and calls the hook; resetZoom() bypasses both. Painting takes the line spacing
 * from the current transform and rebuilds the two line caches only when spacing, origin or size
 * differ from the last build.
 */
#include "KorZoomMeshGraphicsView.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QWheelEvent>

namespace {

const int MAX_ZOOM_LEVEL = 3000;
const int PREALLOCATED_LINES = 100;

/*! Equal within a relative tolerance of 1e-12, or an absolute one where one side is zero. */
bool nearlyEqual(double a, double b) {
	// With one side zero the relative test below could not succeed for a nonzero other side,
	// however tiny, so an absolute limit is used.
	if (a == 0 || b == 0)
		return std::fabs(a - b) < 1e-12;
	return std::fabs(a - b) <= 1e-12 * std::max(std::fabs(a), std::fabs(b));
}

} // namespace


KorZoomMeshGraphicsView::KorZoomMeshGraphicsView(QWidget * parent) :
	QGraphicsView(parent)
{
	m_majorLines.reserve(PREALLOCATED_LINES);
	m_minorLines.reserve(PREALLOCATED_LINES);
	setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
	setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
}


void KorZoomMeshGraphicsView::setGridColor(QColor color) {
	m_gridColor = color;
	viewport()->update();
}


void KorZoomMeshGraphicsView::setGridEnabled(bool gridEnabled) {
	m_gridEnabled = gridEnabled;
	viewport()->update();
}


void KorZoomMeshGraphicsView::zoomIn() {
	m_zoomLevel = std::min(m_zoomLevel + 1, MAX_ZOOM_LEVEL);
	applyZoom();
}


void KorZoomMeshGraphicsView::zoomOut() {
	m_zoomLevel = std::max(m_zoomLevel - 1, -MAX_ZOOM_LEVEL);
	applyZoom();
}


void KorZoomMeshGraphicsView::setZoomLevel(int zoomLevel) {
	m_zoomLevel = std::max(-MAX_ZOOM_LEVEL, std::min(zoomLevel, MAX_ZOOM_LEVEL));
	applyZoom();
}


double KorZoomMeshGraphicsView::scaleFactor() const {
	// Level 20 gives 10, level 0 gives 1 and level -20 gives 0.1.
	return std::pow(10.0, m_zoomLevel / 20.0);
}


void KorZoomMeshGraphicsView::resetZoom() {
	m_zoomLevel = 0;
	resetTransform();
}


void KorZoomMeshGraphicsView::setGridStep(double gridStep) {
	// Written as a negated comparison so that NaN is rejected too.
	if (!(gridStep > 0))
		return;
	m_gridStep = gridStep;
	viewport()->update();
}


void KorZoomMeshGraphicsView::setResolution(double resolution) {
	if (!(resolution > 0))
		return;
	m_resolution = resolution;
	viewport()->update();
}


void KorZoomMeshGraphicsView::mouseMoveEvent(QMouseEvent * event) {
	QGraphicsView::mouseMoveEvent(event);
	viewport()->update();
}


void KorZoomMeshGraphicsView::wheelEvent(QWheelEvent * event) {
	// one step per event, whatever the wheel distance; the anchor keeps the point under the mouse
	if (event->angleDelta().y() < 0)
		m_zoomLevel = std::max(m_zoomLevel - 1, -MAX_ZOOM_LEVEL);
	else
		m_zoomLevel = std::min(m_zoomLevel + 1, MAX_ZOOM_LEVEL);
	applyZoom();
	event->accept();
}


void KorZoomMeshGraphicsView::paintEvent(QPaintEvent * event) {
	if (m_gridEnabled) {
		// The mesh is painted before the base class draws the scene, so items cover it. This
		// painter has to end with the block, because the base class opens its own on the same
		// viewport.
		QPainter painter(viewport());
		const QPointF origin = mapFromScene(QPointF(0, 0));
		// Pixels between major lines: resolution 100, step 0.1 and scale 1 give 10. Minor lines
		// stand at a tenth of that, so they first appear when the major spacing reaches 20.
		const double spacing = m_resolution * m_gridStep * transform().m11();
		const QSize size = this->size();
		if (!nearlyEqual(spacing, m_cachedSpacing) || !nearlyEqual(origin.x(), m_cachedOrigin.x())
			|| !nearlyEqual(origin.y(), m_cachedOrigin.y()) || size != m_cachedSize)
		{
			m_cachedOrigin = origin;
			m_cachedSpacing = spacing;
			m_cachedSize = size;
			buildLines(m_majorLines, spacing, origin, size.width(), size.height());
			buildLines(m_minorLines, m_resolution * m_gridStep * 0.1 * transform().m11(), origin,
				size.width(), size.height());
		}
		if (!m_minorLines.empty()) {
			painter.setPen(QColor(220, 220, 255));
			painter.drawLines(m_minorLines.data(), static_cast<int>(m_minorLines.size()));
		}
		if (!m_majorLines.empty()) {
			painter.setPen(m_gridColor);
			painter.drawLines(m_majorLines.data(), static_cast<int>(m_majorLines.size()));
		}
	}
	QGraphicsView::paintEvent(event);
}


void KorZoomMeshGraphicsView::applyZoom() {
	const double s = scaleFactor();
	// The negative vertical scale makes the scene's y axis point upwards.
	setTransform(QTransform(s, 0, 0, -s, 0, 0));
	onZoomChanged();
}


void KorZoomMeshGraphicsView::buildLines(std::vector<QLineF> & lines, double spacing, const QPointF & origin,
	int w, int h) const
{
	lines.clear();
	// Besides hiding a mesh that is too dense, this keeps zero, negative and NaN spacings out of
	// the loops below, which advance by the spacing.
	if (!(spacing >= 2))
		return;
	// the first line lies in (0, spacing]: a line exactly on the border is not drawn
	for (double x = origin.x() + spacing * std::floor(1 - origin.x() / spacing); x < w; x += spacing)
		lines.emplace_back(x, 0, x, h);
	// Origin 25 with spacing 10 gives floor(1 - 2.5) = -2 and a first line at 5; origin 20 gives
	// -1 and a first line at 10, not 0.
	for (double y = origin.y() + spacing * std::floor(1 - origin.y() / spacing); y < h; y += spacing)
		lines.emplace_back(0, y, w, y);
}
