/*
 * Lets a QPainter draw into a metafile: it owns the paint engine that writes the records and
 * reports the size and resolution Qt asks for. The constructor without a file name leads the
 * engine to the clipboard.
 */
#include "GRAFO/EmfPaintDevice.h"

#include "GRAFO/EmfPaintEngine.h"

#include <QGuiApplication>
#include <QtGlobal>

namespace {

/*! Metafiles are written at 96 dpi whatever the screen. */
const int DPI = 96;

} // namespace


EmfPaintDevice::EmfPaintDevice(const QSize & size) :
	m_size(size),
	m_engine(new EmfPaintEngine(QString()))
{
}


EmfPaintDevice::EmfPaintDevice(const QSize & size, const QString & fileName) :
	m_size(size),
	m_engine(new EmfPaintEngine(fileName))
{
}


EmfPaintDevice::~EmfPaintDevice() {
	delete m_engine;
}


QPaintEngine * EmfPaintDevice::paintEngine() const {
	return m_engine;
}


int EmfPaintDevice::metric(PaintDeviceMetric metric) const {
	switch (metric) {
		case PdmWidth:					return m_size.width();
		case PdmHeight:					return m_size.height();
		// At 96 dpi a width of 960 pixels is reported as 254 mm.
		case PdmWidthMM:				return static_cast<int>(m_size.width() * 25.4 / DPI);
		case PdmHeightMM:				return static_cast<int>(m_size.height() * 25.4 / DPI);
		case PdmNumColors:				return 65536;
		case PdmDepth:					return 32;
		case PdmDpiX:
		case PdmPhysicalDpiX:
		case PdmDpiY:
		case PdmPhysicalDpiY:			return DPI;
		case PdmDevicePixelRatio:		return static_cast<int>(qApp != nullptr ? qApp->devicePixelRatio() : 1.0);
		// Metrics are integers, so Qt takes this one multiplied by a fixed factor; a ratio of 1.5
		// keeps its fraction.
		case PdmDevicePixelRatioScaled:
			return static_cast<int>((qApp != nullptr ? qApp->devicePixelRatio() : 1.0) * devicePixelRatioFScale());
		default:
			qWarning("EmfPaintDevice::Unknown metric asked");
			return 0;
	}
}
