#ifndef EmfPaintDeviceH
#define EmfPaintDeviceH

#include <QPaintDevice>
#include <QSize>
#include <QString>

class EmfPaintEngine;

/*! A paint device that records a painting as an enhanced metafile (EMF) at 96 dpi. At the end of
	painting the metafile is written to the file (a Windows metafile, WMF, when the name ends in
	".wmf" in any letter case) or, for a device without file name, put on the clipboard as
	"image/x-emf" together with a PNG image of the same painting.
*/
class EmfPaintDevice : public QPaintDevice {
public:
	/*! A device for the clipboard. */
	explicit EmfPaintDevice(const QSize & size);
	/*! A device for a file. */
	EmfPaintDevice(const QSize & size, const QString & fileName);
	~EmfPaintDevice() override;

	QPaintEngine * paintEngine() const override;
	QSize size() const { return m_size; }

protected:
	int metric(PaintDeviceMetric metric) const override;

private:
	QSize				m_size;
	EmfPaintEngine *	m_engine;
};

#endif // EmfPaintDeviceH
