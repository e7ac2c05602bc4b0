#ifndef KorZoomMeshGraphicsViewH
#define KorZoomMeshGraphicsViewH

#include <vector>

#include <QColor>
#include <QGraphicsView>
#include <QLineF>
#include <QPointF>
#include <QSize>

/*! A graphics view that zooms in logarithmic steps (20 steps per factor of ten, the scene's y axis
	pointing upwards) and paints a background mesh of major and minor lines aligned with the scene
	origin. The mesh is drawn in viewport pixels, so its lines stay one pixel wide at every zoom.
*/
class KorZoomMeshGraphicsView : public QGraphicsView {
	Q_OBJECT
public:
	explicit KorZoomMeshGraphicsView(QWidget * parent = nullptr);

	/*! The lines of the last mesh paint, in viewport coordinates. */
	const std::vector<QLineF> & majorLines() const { return m_majorLines; }
	const std::vector<QLineF> & minorLines() const { return m_minorLines; }

public slots:
	void setGridColor(QColor color);
	void setGridEnabled(bool gridEnabled);
	bool gridEnabled() const { return m_gridEnabled; }
	void zoomIn();
	void zoomOut();
	/*! Clamps the level to -3000..3000, sets the flipped transform and calls onZoomChanged(). */
	void setZoomLevel(int zoomLevel);
	/*! 10^(zoomLevel/20). */
	double scaleFactor() const;
	int zoomLevel() const { return m_zoomLevel; }
	/*! Level 0 with the identity transform (the y axis is not flipped); onZoomChanged() is not called. */
	void resetZoom();
	/*! Spacing of the major lines in model units; values not above 0 are ignored. */
	void setGridStep(double gridStep);
	double resolution() const { return m_resolution; }
	/*! Scene units per model unit; values not above 0 are ignored. */
	void setResolution(double resolution);

protected:
	/*! Called after every change of the zoom level (except resetZoom()). */
	virtual void onZoomChanged() {}

	void mouseMoveEvent(QMouseEvent * event) override;
	void wheelEvent(QWheelEvent * event) override;
	void paintEvent(QPaintEvent * event) override;

private:
	/*! Sets the transform of the current level and calls the hook. */
	void applyZoom();
	/*! Fills the cache with the lines of the spacing, if that is at least 2 pixels. */
	void buildLines(std::vector<QLineF> & lines, double spacing, const QPointF & origin, int w, int h) const;

	double					m_resolution = 100.0;
	double					m_gridStep = 0.1;
	bool					m_gridEnabled = true;
	int						m_zoomLevel = -2;
	std::vector<QLineF>		m_majorLines;
	std::vector<QLineF>		m_minorLines;
	QColor					m_gridColor = QColor(175, 175, 255);
	QPointF					m_cachedOrigin;
	double					m_cachedSpacing = 0;
	QSize					m_cachedSize;
};

#endif // KorZoomMeshGraphicsViewH
