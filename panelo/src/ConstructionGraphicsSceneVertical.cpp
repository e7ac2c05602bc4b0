/*
 * Draws the construction with its layers stacked, the caller's first layer at the bottom.
 * calculatePositions() reverses m_layers and swaps the side texts, so from then on index 0 is the
 * topmost layer and m_firstText the upper text. Marks and marked area are still measured from the
 * caller's first layer and are therefore flipped against m_totalWidth. m_boundaries holds y
 * positions here, and m_nearEdge and m_farEdge are the left and right of the layers, the right one
 * pulled in by drawDimensions().
 */
#include <Panelo/ConstructionGraphicsSceneVertical.h>

#include <Panelo/GraphicsRectItemWithHatch.h>
#include <Panelo/GraphicsTextItemInRect.h>

#include <QGraphicsTextItem>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace Panelo {

ConstructionGraphicsSceneVertical::ConstructionGraphicsSceneVertical(bool onScreen, QPaintDevice * device,
																	 QObject * parent) :
	ConstructionGraphicsSceneBase(onScreen, device, parent)
{
}

void ConstructionGraphicsSceneVertical::calculatePositions() {
	// the caller's first layer is drawn at the bottom, with the caller's first text below it
	std::reverse(m_layers.begin(), m_layers.end());
	// Swaps the members in place, which works because setup() assigns both texts anew before each
	// call; a second call without that would turn texts and layers back.
	std::swap(m_firstText, m_secondText);
	double a;
	double z;
	if (m_onScreen) {
		m_nearEdge = static_cast<int>(m_frame.left() + 5);
		m_farEdge = static_cast<int>(m_frame.width() - 5);
		a = m_frame.top() + 5;
		z = m_frame.height() - 5;
	}
	else {
		m_nearEdge = static_cast<int>(m_frame.left() + 5 * m_scale);
		m_farEdge = static_cast<int>(m_frame.width() - 5 * m_scale);
		a = m_frame.top() + 5 * m_scale;
		z = m_frame.bottom() - 5 * m_scale;
	}
	const int c = m_onScreen ? 50 : static_cast<int>(5 * m_scale);
	// The side texts stand above and below the stack, so room is needed for their height rather
	// than their width: two lines on screen, using the height measured in setup().
	if (m_showSideTexts)
		m_sideMargin = m_onScreen ? static_cast<int>(2 * m_lineHeight) : static_cast<int>(10 * m_scale);
	else
		m_sideMargin = 0;
	m_boundaries.assign(1, static_cast<int>(a) + c + m_sideMargin);
	// On screen with top 0, height 510 and no side texts, the stack starts at 55 and has 505 - 50
	// - 5 - 50 = 400 pixels. Caller's layers of 0.25 and 0.75 m are reversed and give boundaries
	// at 55, 355 and 455.
	m_pixelsPerMeter = (static_cast<int>(z) - c - 2 * m_sideMargin - static_cast<int>(a) - c) / m_totalWidth;
	for (const ConstructionLayer & layer : m_layers)
		m_boundaries.push_back(m_boundaries.back() + static_cast<int>(layer.m_width * m_pixelsPerMeter));
}

void ConstructionGraphicsSceneVertical::drawDimensions() {
	setFont(m_textFont);
	const int n = m_layers.size();
	const DimensionTexts dim = addDimensionTexts(-90);
	const double h = dim.height;
	const double right = m_farEdge;
	const double xTotal = right - h;
	// Columns take the place of the horizontal drawing's rows: a crowded set of texts gets an
	// extra column to the right of the layer line.
	const double xLayer = right - (dim.crowded ? 3.1 : 2.1) * h;
	// Narrows the layers to leave a column for the fitting texts; drawLayers() and the later steps
	// read the reduced edge.
	m_farEdge = static_cast<int>(xLayer - h);

	double previousEnd = -1e30;
	for (int i = 0; i < n; ++i) {
		QGraphicsTextItem * item = dim.items[i];
		const QRectF box = item->boundingRect();
		const double mid = (m_boundaries[i] + m_boundaries[i + 1]) / 2;
		if (dim.fits[i]) {
			// Turned by -90 degrees, a text covers its height to the right of its position and its
			// width upwards. Centring it therefore means adding half the width: at a centre of 100
			// and a width of 30, y is 115 and the text covers 85 to 115.
			item->setPos(xLayer - box.height(), mid + box.width() / 2);
		}
		else {
			const double y = std::max(mid + box.width() / 2, previousEnd);
			item->setPos(xLayer, y);
			previousEnd = y + box.width();
			// Leads from the middle of the layer to the middle of the displaced text, which lies
			// half a width above its position.
			addLine(QLineF(xLayer, mid, xLayer + 2 * m_tick, y - box.width() / 2), m_pens.dimension);
		}
	}
	const double first = m_boundaries.front();
	const double last = m_boundaries.back();
	const double M = (first + last) / 2;
	QGraphicsTextItem * total = addTextItem(formatWidth(m_totalWidth), m_textFont);
	total->setRotation(-90);
	const QRectF totalBox = total->boundingRect();
	total->setPos(xTotal - totalBox.height(), static_cast<int>(M + totalBox.width() / 2));
	// Needed on every rebuild, since setup() replaces the label with an unrotated one.
	m_unitLabel->setRotation(-90);
	m_unitLabel->setVisible(true);
	m_unitLabel->setPos(xTotal + m_tick, static_cast<int>(M + m_unitLabel->boundingRect().width() / 2));

	addLine(QLineF(xTotal, first - m_tick, xTotal, last + m_tick), m_pens.dimension);
	addLine(QLineF(xLayer, first - m_tick, xLayer, last + m_tick), m_pens.dimension);
	const int k = static_cast<int>(std::floor(0.7 * m_tick));
	for (std::size_t i = 0; i < m_boundaries.size(); ++i) {
		const double y = m_boundaries[i];
		const bool outer = i == 0 || i + 1 == m_boundaries.size();
		const double start = static_cast<int>(m_tick + xLayer - h);
		// The outer faces bound the total as well, so their lines reach both dimension lines and
		// get a stroke on each; inner ones stop just past the layer line.
		if (outer) {
			addLine(QLineF(start, y, m_tick + xTotal, y), m_pens.dimension);
			addLine(QLineF(xTotal + k, y - k, xTotal - k, y + k), m_pens.dimension);
		}
		else {
			addLine(QLineF(start, y, m_tick + xLayer, y), m_pens.dimension);
		}
		addLine(QLineF(xLayer + k, y - k, xLayer - k, y + k), m_pens.dimension);
	}
}

void ConstructionGraphicsSceneVertical::drawLayers() {
	const int left = m_nearEdge;
	const int right = m_farEdge;
	for (int i = 0; i < m_layers.size(); ++i) {
		const int y = static_cast<int>(m_boundaries[i]);
		const int height = static_cast<int>(m_boundaries[i + 1] - y);
		// the list is drawn reversed; the item keeps the index of the layer in the caller's list
		addLayerRect(QRectF(left, y, right - left, height), i, m_layers.size() - 1 - i,
					 layerHatchDistance(10));
		if (m_showNames) {
			QGraphicsTextItem * name = addTextItem(m_layers[i].m_name, m_textFont);
			name->setZValue(2);
			name->setTextWidth(right - left);
			name->setDefaultTextColor(contrastColor(m_layers[i].m_color, Qt::black));
			const double itemHeight = name->boundingRect().height();
			const double ideal = name->document()->idealWidth();
			// Centres the text by its real length, not by the wrapping width: with left 5, right
			// 205 and a length of 80, x is 65 and the name covers 65 to 145.
			name->setPos(static_cast<int>(right - ((right - left) + ideal) / 2),
						 static_cast<int>((height - itemHeight) / 2 + y));
			// Checked after wrapping, so a thin layer hides a name that needs too many lines.
			name->setVisible(itemHeight < height - 2);
		}
	}
	const double first = m_boundaries.front();
	const double last = m_boundaries.back();
	addLine(QLineF(left, first, right, first), m_pens.frame);
	addLine(QLineF(left, last, right, last), m_pens.frame);
	const int p = static_cast<int>(m_pens.dashed.widthF());
	addLine(QLineF(left + p, first, left + p, last), m_pens.dashed);
	addLine(QLineF(right, first, right, last), m_pens.dashed);

	if (m_showSideTexts) {
		QGraphicsTextItem * above = addTextItem(m_firstText, m_textFont);
		const QRectF aboveBox = above->boundingRect();
		// Placed by its own height, with a tenth of it as gap, so the text grows away from the
		// stack; the lower text below mirrors this.
		above->setPos((left + right - aboveBox.width()) / 2, first - aboveBox.height() - 0.1 * aboveBox.height());
		QGraphicsTextItem * below = addTextItem(m_secondText, m_textFont);
		const QRectF belowBox = below->boundingRect();
		below->setPos((left + right - belowBox.width()) / 2, last + 0.1 * belowBox.height());
	}
}

void ConstructionGraphicsSceneVertical::drawMarks() {
	const int left = m_nearEdge;
	const int right = m_farEdge;
	const int first = static_cast<int>(m_boundaries.front());
	double g = 0;
	for (int j = 0; j < m_marks.size(); ++j) {
		const ConstructionMark & mark = m_marks[j];
		// Positions count upwards from the bottom face while y grows downwards. With a total of 1
		// m, 400 pixels per metre and the first boundary at 55, a mark at 0.25 m lands at 55 + 300
		// = 355, the upper face of a bottom layer 0.25 m thick.
		const int y = first + static_cast<int>((m_totalWidth - mark.m_position) * m_pixelsPerMeter);
		QPen pen = mark.m_pen;
		pen.setWidthF(pen.widthF() * m_scale);
		addLine(QLineF(left, y, right, y), pen);
		if (mark.m_text.isEmpty())
			continue;
		GraphicsTextItemInRect * label = addBoxedTextItem(mark.m_text, m_smallFont);
		label->setDefaultTextColor(contrastColor(m_backgroundColor, Qt::black));
		// Labels start a quarter of the way across; odd ones move right by the width of the last
		// label drawn plus 2, which keeps close marks readable.
		const double x = (right - left) / 4 + (g + 2) * (j % 2);
		label->setPos(x, y - static_cast<int>(label->boundingRect().height()) / 2);
		g = label->boundingRect().width();
	}
}

void ConstructionGraphicsSceneVertical::drawMarkedArea() {
	if (!m_markedArea.isDrawn())
		return;
	const int first = static_cast<int>(m_boundaries.front());
	// The flip makes m_to the upper edge. For 0 to 0.25 m in a total of 1 m, at 400 pixels per
	// metre from 55, y1 is 355 and the extent 455 - 355 = 100. With m_from and m_to exchanged the
	// extent would be negative.
	const int y1 = first + static_cast<int>(m_pixelsPerMeter * (m_totalWidth - m_markedArea.m_to));
	const int extent = first + static_cast<int>(m_pixelsPerMeter * (m_totalWidth - m_markedArea.m_from)) - y1;
	addMarkedAreaRect(QRectF(m_nearEdge, y1, m_farEdge - m_nearEdge, extent), extent);
}

} // namespace Panelo
