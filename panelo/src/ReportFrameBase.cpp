/*
 * Stacks report items from top to bottom and splits the stack where it does not fit on a page.
 * update() adds up the heights, print() draws the items with a point that moves down from one to
 * the next, and numberOfSubFrames() and subFrames() both rely on itemCutPoints(), so they agree
 * for the same heights. Pieces are frames of their own that share the items with this frame
 * through shared pointers.
 */
#include <Panelo/ReportFrameBase.h>

#include <QPainter>

#include <numeric>

namespace Panelo {

ReportFrameBase::ReportFrameBase(Report * report, QTextDocument * textDocument) :
	m_report(report),
	m_textDocument(textDocument)
{
}

ReportFrameBase::~ReportFrameBase() {
	deleteSubFrames();
}

// Deletes the piece frames, while their items live on as long as this frame holds them.
void ReportFrameBase::deleteSubFrames() {
	for (ReportFrameBase * frame : m_subFrames)
		delete frame;
	m_subFrames.clear();
}

void ReportFrameBase::update(QPaintDevice * /*device*/, double width) {
	double height = 0;
	for (const auto & item : m_items)
		if (item->isVisible())
			height += item->wholeRect().height();
	m_wholeFrameRect = QRectF(0, 0, width, height);
}

void ReportFrameBase::print(QPainter * painter, const QRectF & rect) {
	// Only the corner of rect is used; drawAt() advances the point for the next item.
	QPointF point = rect.topLeft();
	for (const auto & item : m_items)
		if (item->isVisible())
			item->drawAt(painter, point);
}

// Takes ownership of the raw pointer, so the same item must not be added twice: two separate
// shared pointers would both delete it.
int ReportFrameBase::addItem(ReportFrameItemBase * item) {
	m_items.push_back(std::shared_ptr<ReportFrameItemBase>(item));
	return static_cast<int>(m_items.size()) - 1;
}

int ReportFrameBase::addItemsSideBySide(ReportFrameItemBase * left, int gap, ReportFrameItemBase * right) {
	// This also forbids a break after the left item, so the pair stays on one page.
	left->setOnSameLine(true);
	addItem(left);
	right->setXPos(left->wholeRect().width() + gap);
	return addItem(right);
}

std::vector<ReportDocumentElement> ReportFrameBase::documentElements() {
	std::vector<ReportDocumentElement> elements;
	for (const auto & item : m_items)
		if (item->isVisible())
			item->appendDocumentElements(elements);
	return elements;
}

// Returns the index of the last item of each piece; splitAfter needs an entry for each height.
// Example: heights 40, 40, 40 with breaks allowed everywhere, restHeight 100 and wholeHeight 200
// give {1, 2}: the third item would bring the sum to 120, so it starts a new piece.
std::vector<std::size_t> ReportFrameBase::cutPoints(const std::vector<double> & heights,
	const std::vector<bool> & splitAfter, double restHeight, double wholeHeight)
{
	std::vector<std::size_t> pieces;
	if (heights.empty())
		return pieces;
	const std::size_t lastItem = heights.size() - 1;
	// blocks of items between allowed breaks: (height, index of the last item)
	std::vector<std::pair<double, std::size_t> > blocks;
	double sum = 0;
	for (std::size_t i = 0; i < heights.size(); ++i) {
		sum += heights[i];
		if (splitAfter[i]) {
			blocks.emplace_back(sum, i);
			sum = 0;
		}
	}
	// Items after the last allowed break form a closing block; without any break the whole frame
	// is one block.
	if (blocks.empty())
		blocks.emplace_back(sum, lastItem);
	else if (blocks.back().second < lastItem)
		blocks.emplace_back(sum, lastItem);

	const double total = std::accumulate(heights.begin(), heights.end(), 0.0);
	if (blocks.size() == 1 || total <= restHeight)
		return std::vector<std::size_t>(1, lastItem);

	double running = 0;
	bool firstPage = true;
	for (std::size_t j = 0; j < blocks.size(); ++j) {
		running += blocks[j].first;
		if (j == 0 && blocks[0].first >= restHeight)
			firstPage = false;		// the first piece starts on a new page
		if (firstPage) {
			// Not reached with j == 0, because a first block of this height has cleared firstPage
			// above; the index j - 1 is therefore valid.
			if (running >= restHeight) {
				pieces.push_back(blocks[j - 1].second);
				running = blocks[j].first;
				firstPage = false;
			}
		}
		else if (running >= wholeHeight) {
			if (j == 0) {
				pieces.push_back(blocks[0].second);
				running = 0;
			}
			else {
				pieces.push_back(blocks[j - 1].second);
				running = blocks[j].first;
			}
		}
	}
	// The loop records a piece only when a later block overflows, so the remaining items are added
	// here.
	if (pieces.empty() || pieces.back() < blocks.back().second)
		pieces.push_back(blocks.back().second);
	return pieces;
}

std::vector<std::size_t> ReportFrameBase::itemCutPoints(double restHeight, double wholeHeight) {
	std::vector<double> heights;
	std::vector<bool> splitAfter;
	for (const auto & item : m_items) {
		heights.push_back(item->wholeRect().height());
		splitAfter.push_back(item->splitAfter());
	}
	// An empty frame counts as one piece, which makes paginate() place it whole.
	if (heights.empty())
		return std::vector<std::size_t>(1, 0);
	return cutPoints(heights, splitAfter, restHeight, wholeHeight);
}

int ReportFrameBase::numberOfSubFrames(QPaintDevice * /*device*/, double restHeight, double wholeHeight) {
	return static_cast<int>(itemCutPoints(restHeight, wholeHeight).size());
}

// The pieces belong to this frame: callers must not delete them, and the next call or the
// destructor ends their life. The result is empty if no cut is needed.
std::vector<ReportFrameBase *> ReportFrameBase::subFrames(QPaintDevice * /*device*/, double restHeight,
														  double wholeHeight)
{
	deleteSubFrames();
	const std::vector<std::size_t> pieces = itemCutPoints(restHeight, wholeHeight);
	if (pieces.size() <= 1)
		return m_subFrames;
	std::size_t first = 0;
	for (std::size_t last : pieces) {
		ReportFrameBase * piece = new ReportFrameBase(m_report, m_textDocument);
		for (std::size_t i = first; i <= last && i < m_items.size(); ++i)
			piece->m_items.push_back(m_items[i]);
		m_subFrames.push_back(piece);
		first = last + 1;
	}
	return m_subFrames;
}

} // namespace Panelo
