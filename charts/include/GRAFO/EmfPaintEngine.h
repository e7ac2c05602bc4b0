#ifndef EmfPaintEngineH
#define EmfPaintEngineH

#include <QByteArray>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QString>
#include <QTransform>

#include <functional>
#include <memory>

class QPainter;

/*! Paint engine of EmfPaintDevice: turns every drawing call into plain EMF records (or WMF records
	for ".wmf" files) written with libUEMF. GDI records carry no alpha: fully transparent colours
	draw nothing, others draw opaque; images keep their alpha (times the painter's opacity) in
	alpha-blended bitmap records. Gradient and texture fills are rendered by Qt and placed as
	images clipped to the filled path.
*/
class EmfPaintEngine : public QPaintEngine {
public:
	/*! Tells whether a font family is installed; tests replace it to see the fallback. */
	static std::function<bool(const QString &)> & familyAvailable();
	/*! The family used when the font's own is not installed; empty when none is. */
	static std::function<QString()> & fallbackFamily();

	/*! An empty file name records for the clipboard. */
	explicit EmfPaintEngine(const QString & fileName);
	~EmfPaintEngine() override;

	bool begin(QPaintDevice * device) override;
	/*! Writes the file or fills the clipboard; false when the file cannot be written. */
	bool end() override;
	void updateState(const QPaintEngineState &) override {}
	void drawRects(const QRectF * rects, int rectCount) override;
	void drawLines(const QLineF * lines, int lineCount) override;
	void drawEllipse(const QRectF & rect) override;
	void drawPath(const QPainterPath & path) override;
	void drawPoints(const QPointF * points, int pointCount) override;
	void drawPolygon(const QPointF * points, int pointCount, PolygonDrawMode mode) override;
	void drawPixmap(const QRectF & r, const QPixmap & pm, const QRectF & sr) override;
	void drawTextItem(const QPointF & p, const QTextItem & textItem) override;
	void drawTiledPixmap(const QRectF & rect, const QPixmap & pixmap, const QPointF & p) override;
	void drawImage(const QRectF & r, const QImage & pm, const QRectF & sr, Qt::ImageConversionFlags flags) override;
	Type type() const override { return QPaintEngine::User; }

	/*! Bytes of the finished metafile (after end()). */
	const QByteArray & data() const { return m_data; }

private:
	class Writer;

	/*! The transform of the current drawing call (device transform applied). */
	QTransform transform() const;
	/*! Starts a primitive: pen, brush, clip; false when nothing would be visible. */
	void beginPrimitive(bool usesBrush);
	void endPrimitive();
	/*! Fills a path with a brush GDI cannot express (gradients, textures) as a clipped image. */
	void fillWithImage(const QPainterPath & devicePath, const QBrush & brush);
	/*! Draws an image into a device parallelogram (top-left, top-right, bottom-left). */
	void drawImageAt(const QImage & image, const QPolygonF & target);
	/*! Mirrors the painter state on the clipboard image painter. */
	QPainter * mirror();

	QString						m_fileName;
	bool						m_wmf = false;
	std::unique_ptr<Writer>		m_writer;
	QByteArray					m_data;
	QImage						m_image;
	std::unique_ptr<QPainter>	m_mirror;
	bool						m_clipped = false;
};

#endif // EmfPaintEngineH
