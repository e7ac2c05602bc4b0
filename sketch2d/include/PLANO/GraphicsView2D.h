#ifndef PLANO_GraphicsView2DH
#define PLANO_GraphicsView2DH

#include <QGraphicsView>

class QRubberBand;

namespace PLANO {

/*! The view of the interactive sketch: y axis up, zoom by buttons, wheel and rubber band, panning
	with the right mouse button. Selection with the left button is the scene's business.
*/
class GraphicsView2D : public QGraphicsView {
	Q_OBJECT
public:
	explicit GraphicsView2D(QWidget * parent = nullptr);
	~GraphicsView2D() override;

public slots:
	void zoomIn();
	void zoomOut();
	/*! Fits the sketch scene's rectangle; nothing without a sketch scene. */
	void fitToMaximalSize();
	void scaleView(double scaleFactor);
	/*! Switching off ends an active rubber band. */
	void setRectZoomEnabled(bool enabled);
	bool rectZoomEnabled() const { return m_rectZoomEnabled; }

protected:
	void mousePressEvent(QMouseEvent * event) override;
	void mouseReleaseEvent(QMouseEvent * event) override;
	void mouseMoveEvent(QMouseEvent * event) override;
	void wheelEvent(QWheelEvent * event) override;
	void showEvent(QShowEvent * event) override;

private:
	QPoint			m_lastPos;
	bool			m_panning = false;
	bool			m_moved = false;
	QPoint			m_pressPos;
	bool			m_rectZoomEnabled = false;
	bool			m_rubberBandActive = false;
	QPoint			m_rubberBandOrigin;
	QRubberBand *	m_rubberBand;
};

} // namespace PLANO

#endif // PLANO_GraphicsView2DH
