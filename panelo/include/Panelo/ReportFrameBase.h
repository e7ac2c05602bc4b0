#ifndef Panelo_ReportFrameBaseH
#define Panelo_ReportFrameBaseH

#include <QRectF>

#include <memory>
#include <vector>

#include <Panelo/ReportDocumentElement.h>
#include <Panelo/ReportFrameItemBase.h>

class QPaintDevice;
class QPainter;
class QTextDocument;

namespace Panelo {

class Report;

/*! A vertical stack of report items that belong together. It measures itself for a device and a
	width, draws its items and, when it does not fit on the rest of a page, tells how it can be cut
	into sub-frames at the items that allow a break after them. */
class ReportFrameBase {
public:
	ReportFrameBase(Report * report, QTextDocument * textDocument);
	virtual ~ReportFrameBase();

	ReportFrameBase(const ReportFrameBase &) = delete;
	ReportFrameBase & operator=(const ReportFrameBase &) = delete;

	/*! Measures the frame: the sum of the whole heights of its visible items. */
	virtual void update(QPaintDevice * device, double width);
	/*! Draws the visible items from the top left corner of rect. */
	virtual void print(QPainter * painter, const QRectF & rect);
	/*! Into how many pieces the frame would be cut for the rest of the page and an empty page body. */
	virtual int numberOfSubFrames(QPaintDevice * device, double restHeight, double wholeHeight);
	/*! Makes the pieces; with a single piece the list is empty. The frame owns the pieces. */
	virtual std::vector<ReportFrameBase *> subFrames(QPaintDevice * device, double restHeight, double wholeHeight);

	/*! Takes the item over (shared with sub-frames) and returns its index. */
	int addItem(ReportFrameItemBase * item);
	/*! Puts two items on one line, the right one gap pixels after the left one; returns the right one's index. */
	int addItemsSideBySide(ReportFrameItemBase * left, int gap, ReportFrameItemBase * right);
	/*! Document elements of the visible items, in item order. */
	std::vector<ReportDocumentElement> documentElements();

	/*! Indices of the last item of every piece, for item heights, break flags, the rest of the
		page and an empty page body. */
	static std::vector<std::size_t> cutPoints(const std::vector<double> & heights, const std::vector<bool> & splitAfter,
											  double restHeight, double wholeHeight);

	bool isHidden() const { return m_hidden; }
	void setHidden(bool hidden) { m_hidden = hidden; }
	const QRectF & wholeFrameRect() const { return m_wholeFrameRect; }
	const std::vector<std::shared_ptr<ReportFrameItemBase> > & items() const { return m_items; }

protected:
	/*! Cut points of this frame's items. */
	std::vector<std::size_t> itemCutPoints(double restHeight, double wholeHeight);
	void deleteSubFrames();

	bool										m_hidden = false;
	Report *									m_report;
	QTextDocument *								m_textDocument;
	QRectF										m_wholeFrameRect;
	std::vector<std::shared_ptr<ReportFrameItemBase> >	m_items;
	std::vector<ReportFrameBase *>				m_subFrames;
};

} // namespace Panelo

#endif // Panelo_ReportFrameBaseH
