/*
 * Captures what is painted without producing an image. The engine notes the point count of each
 * polyline and adds up the other primitives it handles, and the device presents a fixed-size
 * surface that hands out this engine. A test paints on the device with a QPainter and then reads
 * the results through engine(). Starting a new painter does not clear them, so counts add up over
 * the device's life.
 */
#ifndef GRAFO_TESTS_RecordingPaintDeviceH
#define GRAFO_TESTS_RecordingPaintDeviceH

#include <QPaintDevice>
#include <QPaintEngine>

#include <memory>
#include <vector>

/*! A paint device that records the polylines drawn on it (point counts per call) and counts
	all other primitives. */
class RecordingPaintEngine : public QPaintEngine {
public:
	// Claiming all features makes QPainter pass primitives on as they are instead of breaking them
	// down into simpler ones first.
	RecordingPaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
	bool begin(QPaintDevice *) override { return true; }
	bool end() override { return true; }
	void updateState(const QPaintEngineState &) override {}
	void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { ++m_others; }
	// Qt sends polylines through drawPolygon too; the mode is what tells them from closed shapes.
	void drawPolygon(const QPointF *, int pointCount, PolygonDrawMode mode) override { record(pointCount, mode); }
	void drawPolygon(const QPoint *, int pointCount, PolygonDrawMode mode) override { record(pointCount, mode); }
	void drawLines(const QLineF *, int lineCount) override { m_others += lineCount; }
	void drawLines(const QLine *, int lineCount) override { m_others += lineCount; }
	void drawRects(const QRectF *, int rectCount) override { m_others += rectCount; }
	void drawRects(const QRect *, int rectCount) override { m_others += rectCount; }
	void drawEllipse(const QRectF &) override { ++m_others; }
	void drawPoints(const QPointF *, int pointCount) override { m_others += pointCount; }
	void drawTextItem(const QPointF &, const QTextItem &) override { ++m_others; }
	Type type() const override { return QPaintEngine::User; }

	/*! Point counts of the polylines drawn, in order. */
	std::vector<int>	m_polylines;
	// Lines, rectangles and points count one by one, while a closed polygon, pixmap, ellipse or
	// text item counts once per call.
	int					m_others = 0;

private:
	void record(int pointCount, PolygonDrawMode mode) {
		if (mode == PolylineMode)
			m_polylines.push_back(pointCount);
		else
			++m_others;
	}
};


class RecordingPaintDevice : public QPaintDevice {
public:
	QPaintEngine * paintEngine() const override { return &m_engine; }
	RecordingPaintEngine & engine() const { return m_engine; }

protected:
	// The sizes agree with each other: 400 pixels at 96 dpi are 400 / 96 * 25.4 = 106 mm, and 300
	// pixels are 79 mm.
	int metric(PaintDeviceMetric metric) const override {
		switch (metric) {
			case PdmWidth: return 400;
			case PdmHeight: return 300;
			case PdmWidthMM: return 106;
			case PdmHeightMM: return 79;
			case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return 96;
			case PdmDepth: return 32;
			case PdmNumColors: return 0x7fffffff;
			case PdmDevicePixelRatio: return 1;
			// This metric carries the ratio as an integer multiplied by Qt's fixed scale factor.
			case PdmDevicePixelRatioScaled: return 1 * int(QPaintDevice::devicePixelRatioFScale());
			default: return 0;
		}
	}

private:
	// Mutable because paintEngine() is const yet must return an engine that can be changed.
	mutable RecordingPaintEngine m_engine;
};

#endif // GRAFO_TESTS_RecordingPaintDeviceH
