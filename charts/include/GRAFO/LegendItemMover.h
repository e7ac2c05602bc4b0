#ifndef GRAFO_LegendItemMoverH
#define GRAFO_LegendItemMoverH

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRegion>

#include <qwt_widget_overlay.h>

class QwtPlot;

namespace GRAFO {

class LegendItem;
class LegendItemMover;
class PlotZoomer;

/*! Paints the dragged legend over the canvas. */
class Overlay : public QwtWidgetOverlay {
public:
	Overlay(QWidget * canvas, LegendItemMover * mover);

protected:
	QRegion maskHint() const override;
	void drawOverlay(QPainter * painter) const override;

private:
	LegendItemMover * m_mover;
};


/*! Drags the inside legend with the left mouse button and writes the nearest canvas corner and
	the offset from it into the chart model on release. */
class LegendItemMover : public QObject {
	Q_OBJECT
public:
	LegendItemMover(QwtPlot * plot, PlotZoomer * zoomer);
	~LegendItemMover() override;

	bool eventFilter(QObject * object, QEvent * event) override;

	LegendItem * item() const { return m_item; }
	QwtPlot * plot() const;
	/*! The dragged legend's area, one pixel larger; empty without item. */
	QRegion itemRegion() const;
	/*! The visible inside legend under a canvas point, the last attached first; null for none. */
	LegendItem * itemAt(const QPointF & pos) const;

private:
	bool startDrag(const QPointF & pos);
	void finishDrag();
	void setItemVisible(bool on);
	QRectF canvasRect() const;

	QPointer<Overlay>	m_overlay;
	QPointF				m_lastPos;
	LegendItem *		m_item = nullptr;
	PlotZoomer *		m_zoomer;
};

} // namespace GRAFO

#endif // GRAFO_LegendItemMoverH
