#ifndef Panelo_ReportFrameItemBaseH
#define Panelo_ReportFrameItemBaseH

#include <QByteArray>
#include <QRectF>

#include <string>
#include <vector>

#include <Panelo/ReportDocumentElement.h>

class QPaintDevice;
class QPainter;
class QPointF;

namespace Panelo {

/*! One block of a report frame: it knows its paint device, width, the space above and below it,
	whether a page break may follow it and whether the next item is drawn beside it. It computes its
	rectangle, draws itself, renders itself into a PNG image and describes itself for the document export.
*/
class ReportFrameItemBase {
public:
	ReportFrameItemBase(QPaintDevice * paintDevice, double width, double spaceAfter, double spaceBefore,
						bool splitAfter);
	virtual ~ReportFrameItemBase();

	/*! Space before, current height and space after, for debug logs. */
	virtual std::string debugText() const;
	/*! Appends the item's document elements; the base appends one unspecified element with its class name. */
	virtual void appendDocumentElements(std::vector<ReportDocumentElement> & elements);
	/*! Draws the item with its top left corner at position. */
	virtual void draw(QPainter * painter, const QPointF & position) = 0;
	/*! Recomputes the item's rectangle for the paint device and width. */
	virtual void setCurrentRect() = 0;

	/*! The item's rectangle with the spaces before and after added to its height. */
	QRectF wholeRect();
	/*! Draws the item at a running point and moves the point below it (unless the next item is beside it). */
	void drawAt(QPainter * painter, QPointF & point);
	/*! Draws the item into a white PNG image with the device's resolution; false when it cannot be written. */
	bool renderToPng(QByteArray & png);

	/*! Drawing this item does not move the point down; it also forbids a page break after it. */
	void setOnSameLine(bool onSameLine);
	bool onSameLine() const { return m_onSameLine; }
	bool splitAfter() const { return m_splitAfter; }
	bool isVisible() const { return m_visible; }
	void setVisible(bool visible) { m_visible = visible; }
	double xPos() const { return m_xPos; }
	void setXPos(double x) { m_xPos = x; }
	double width() const { return m_width; }
	double spaceBefore() const { return m_spaceBefore; }
	double spaceAfter() const { return m_spaceAfter; }
	const QRectF & currentRect() const { return m_currentRect; }
	QPaintDevice * paintDevice() const { return m_paintDevice; }

protected:
	/*! Class name of the item without namespace, for the document elements. */
	QString itemTypeName() const;

	QPaintDevice *	m_paintDevice;
	QRectF			m_currentRect;
	double			m_width;
	bool			m_visible = true;
	double			m_spaceBefore;
	double			m_spaceAfter;
	double			m_xPos = 0;
	bool			m_splitAfter;
	bool			m_onSameLine = false;
	double			m_savedX = 0;
};

} // namespace Panelo

#endif // Panelo_ReportFrameItemBaseH
