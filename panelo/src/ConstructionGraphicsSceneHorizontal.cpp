/*
 * Draws the construction with its layers side by side, the caller's first layer at the left.
 * m_boundaries holds the x positions of the faces, one more than there are layers, while
 * m_nearEdge and m_farEdge are the top and bottom of the layers. calculatePositions() sets all of
 * these afresh for each rebuild, drawDimensions() then raises the bottom edge, and the remaining
 * steps draw between the edges that result.
 */
#include <Panelo/ConstructionGraphicsSceneHorizontal.h>

#include <Panelo/GraphicsRectItemWithHatch.h>
#include <Panelo/GraphicsTextItemInRect.h>

#include <QAbstractTextDocumentLayout>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace Panelo {

ConstructionGraphicsSceneHorizontal::ConstructionGraphicsSceneHorizontal(bool onScreen, QPaintDevice * device,
																		 QObject * parent) :
	ConstructionGraphicsSceneBase(onScreen, device, parent)
{
}

void ConstructionGraphicsSceneHorizontal::calculatePositions() {
	if (m_onScreen) {
		m_nearEdge = static_cast<int>(m_frame.top() + 5);
		m_farEdge = static_cast<int>(m_frame.height() - 15);
	}
	else {
		m_nearEdge = static_cast<int>(m_frame.top() + 5 * m_scale);
		m_farEdge = static_cast<int>(m_frame.bottom() - 5 * m_scale);
	}
	const int left = static_cast<int>(m_frame.left());
	const int width = static_cast<int>(m_frame.width());
	const int startOffset = m_onScreen ? 40 : static_cast<int>(5 * m_scale);
	const int endOffset = m_onScreen ? 50 : static_cast<int>(5 * m_scale);
	// The margin is applied at both ends. With left 0, width 490 and offsets 40 and 50 on screen,
	// words of 120 and 90 pixels need 80 and 40 beyond the offsets; the larger value, 80, stays
	// below the limit of 133.3 and replaces the minimum of 14. The first face then lies at 120,
	// just the width of the first word.
	if (m_showSideTexts) {
		m_sideMargin = static_cast<int>(std::max(m_onScreen ? 10.0 : 10 * m_scale, 0.03 * (width - left)));
		// the side texts get the space of their widest word: the first text the width up to the
		// first face, the second one the width beyond the last face
		const double firstNeeds = sideTextWidth(m_firstText) - left - startOffset;
		const double secondNeeds = sideTextWidth(m_secondText) - endOffset;
		// but the layers keep at least a third of the drawing
		const double limit = (width - left - startOffset - endOffset) / 3.0;
		const double needs = std::min(std::max(firstNeeds, secondNeeds), limit);
		m_sideMargin = std::max(m_sideMargin, static_cast<int>(std::ceil(needs)));
	}
	else
		m_sideMargin = 0;
	m_boundaries.assign(1, left + startOffset + m_sideMargin);
	// The scale fits the total width into what offsets and margins leave. On screen with left 0,
	// width 490 and no side texts, 400 pixels remain; layers of 0.25 and 0.75 m then give 400
	// pixels per metre and boundaries at 40, 140 and 440. Each layer is cut to whole pixels, so
	// the last face can end slightly before the available space does.
	m_pixelsPerMeter = (width - endOffset - 2 * m_sideMargin - startOffset - left) / m_totalWidth;
	for (const ConstructionLayer & layer : m_layers)
		m_boundaries.push_back(m_boundaries.back() + static_cast<int>(layer.m_width * m_pixelsPerMeter));
}

// Side texts wrap between words, so the widest single word decides how narrow their column may be.
// A text without words needs no room and gives 0.
double ConstructionGraphicsSceneHorizontal::sideTextWidth(const QString & text) const {
	// laid out as the text items are: on the device, with its document margins
	QTextDocument document;
	document.documentLayout()->setPaintDevice(m_device);
	document.setDefaultFont(m_textFont);
	double widest = 0;
	static const QRegularExpression blanks("\\s+");
	for (const QString & word : text.split(blanks, Qt::SkipEmptyParts)) {
		document.setPlainText(word);
		widest = std::max(widest, document.idealWidth());
	}
	// one pixel for the whole-pixel positions of the faces
	return widest > 0 ? widest + 1 : 0.0;
}

void ConstructionGraphicsSceneHorizontal::drawDimensions() {
	setFont(m_textFont);
	const int n = m_layers.size();
	const DimensionTexts dim = addDimensionTexts(0);
	const double h = dim.height;
	const double bottom = m_farEdge;
	const double yTotal = bottom - h;
	// A crowded row needs one more text height, below the layer line, for the texts that do not
	// fit above it. With a bottom of 300 and texts 20 high, the total line is at 280 and the layer
	// line at about 258, or 238 when crowded.
	const double yLayer = bottom - (dim.crowded ? 3.1 : 2.1) * h;
	// The layers end one text height above the layer line, which leaves room for the fitting
	// texts. calculatePositions() resets the edge, so this does not add up over rebuilds.
	m_farEdge = static_cast<int>(yLayer - h);

	// Far to the left of everything, so the first displaced text is held back by nothing.
	double previousEnd = -1e30;
	for (int i = 0; i < n; ++i) {
		QGraphicsTextItem * item = dim.items[i];
		const QRectF box = item->boundingRect();
		const double mid = (m_boundaries[i] + m_boundaries[i + 1]) / 2;
		if (dim.fits[i]) {
			item->setPos(mid - box.width() / 2, yLayer - box.height());
		}
		else {
			// Displaced texts share one row and are pushed right until they clear their
			// predecessor: with widths of 30 and layer centres at 100 and 110, the first covers 85
			// to 115 and the second starts at 115 instead of 95. The short line added below ties
			// the text to its layer.
			const double x = std::max(mid - box.width() / 2, previousEnd);
			item->setPos(x, yLayer);
			previousEnd = x + box.width();
			addLine(QLineF(mid, yLayer, x + box.width() / 2, yLayer + 2 * m_tick), m_pens.dimension);
		}
	}
	const double first = m_boundaries.front();
	const double last = m_boundaries.back();
	const double M = (first + last) / 2;
	QGraphicsTextItem * total = addTextItem(formatWidth(m_totalWidth), m_textFont);
	const QRectF totalBox = total->boundingRect();
	total->setPos(static_cast<int>(M - totalBox.width() / 2), yTotal - totalBox.height());
	m_unitLabel->setVisible(true);
	m_unitLabel->setPos(static_cast<int>(M - m_unitLabel->boundingRect().width() / 2), yTotal + m_tick);

	addLine(QLineF(first - m_tick, yTotal, last + m_tick, yTotal), m_pens.dimension);
	addLine(QLineF(first - m_tick, yLayer, last + m_tick, yLayer), m_pens.dimension);
	// Half the extent of the slanted strokes at the crossings, slightly smaller than the overhang
	// of the lines: a tick of 3 gives 2.
	const int k = static_cast<int>(std::floor(0.7 * m_tick));
	for (std::size_t i = 0; i < m_boundaries.size(); ++i) {
		const int x = static_cast<int>(m_boundaries[i]);
		const bool outer = i == 0 || i + 1 == m_boundaries.size();
		// Begins one tick below the layers, leaving a gap between drawing and extension line. Just
		// the two outermost lines run on to the total line.
		const double start = static_cast<int>(m_tick + yLayer - h);
		if (outer) {
			addLine(QLineF(x, start, x, m_tick + yTotal), m_pens.dimension);
			addLine(QLineF(x - k, yTotal + k, x + k, yTotal - k), m_pens.dimension);
		}
		else {
			addLine(QLineF(x, start, x, m_tick + yLayer), m_pens.dimension);
		}
		addLine(QLineF(x - k, yLayer + k, x + k, yLayer - k), m_pens.dimension);
	}
}

void ConstructionGraphicsSceneHorizontal::drawLayers() {
	const int top = m_nearEdge;
	const int bottom = m_farEdge;
	for (int i = 0; i < m_layers.size(); ++i) {
		const int x = static_cast<int>(m_boundaries[i]);
		// Taken from the rounded boundaries rather than from the layer width, so that neighbouring
		// rectangles meet without gaps.
		const int w = static_cast<int>(m_boundaries[i + 1] - x);
		const double distance = std::max(w / 20, static_cast<int>(3 * m_pens.hatch.widthF()));
		addLayerRect(QRectF(x, top, w, bottom - top), i, i, layerHatchDistance(distance));
		if (m_showNames) {
			QGraphicsTextItem * name = addTextItem(m_layers[i].m_name, m_textFont);
			name->setZValue(2);
			// The name is turned to read upwards, so its line length is the height of the layer
			// and longer names wrap.
			name->setTextWidth(bottom - top);
			name->setDefaultTextColor(contrastColor(m_layers[i].m_color, Qt::black));
			name->setRotation(-90);
			const double itemHeight = name->boundingRect().height();
			const double ideal = name->document()->idealWidth();
			// A text turned by -90 degrees extends upwards from its position. With top 5, bottom
			// 205 and a text length of 80, y becomes 145 and the name covers 145 up to 65, centred
			// on 105.
			name->setPos(static_cast<int>((w - itemHeight) / 2 + x),
						 static_cast<int>(bottom - ((bottom - top) - ideal) / 2));
			// A name whose wrapped lines take more than the layer's width is hidden instead of
			// spilling into the neighbours.
			name->setVisible(itemHeight < w - 2);
		}
	}
	const int first = static_cast<int>(m_boundaries.front());
	const int last = static_cast<int>(m_boundaries.back());
	addLine(QLineF(first, top, first, bottom), m_pens.frame);
	addLine(QLineF(last, top, last, bottom), m_pens.frame);
	const int p = static_cast<int>(m_pens.dashed.widthF());
	addLine(QLineF(first, top + p, last, top + p), m_pens.dashed);
	addLine(QLineF(first, bottom, last, bottom), m_pens.dashed);

	if (m_showSideTexts) {
		QGraphicsTextItem * firstText = addTextItem(m_firstText, m_textFont);
		// Wraps the text in the space before the first face; calculatePositions() made it wide
		// enough for the longest word unless its limit applied.
		firstText->setTextWidth(m_boundaries.front());
		firstText->setPos((m_boundaries.front() - firstText->document()->idealWidth()) / 2, top - 2);
		QGraphicsTextItem * secondText = addTextItem(m_secondText, m_textFont);
		const int W = static_cast<int>(m_frame.width() - m_boundaries.back());
		secondText->setTextWidth(W);
		secondText->setPos((W - secondText->document()->idealWidth()) / 2 + m_boundaries.back(), top - 2);
	}
}

void ConstructionGraphicsSceneHorizontal::drawMarks() {
	const int top = m_nearEdge;
	const int bottom = m_farEdge;
	const int first = static_cast<int>(m_boundaries.front());
	const int last = static_cast<int>(m_boundaries.back());
	double g = 0;
	for (int j = 0; j < m_marks.size(); ++j) {
		const ConstructionMark & mark = m_marks[j];
		const int x = static_cast<int>(mark.m_position * m_pixelsPerMeter) + first;
		QPen pen = mark.m_pen;
		pen.setWidthF(pen.widthF() * m_scale);
		addLine(QLineF(x, bottom, x, top), pen);
		if (mark.m_text.isEmpty())
			continue;
		GraphicsTextItemInRect * label = addBoxedTextItem(mark.m_text, m_smallFont);
		label->setDefaultTextColor(contrastColor(m_backgroundColor, Qt::black));
		const int w = static_cast<int>(label->document()->idealWidth());
		int lx = x - w / 2;
		// A label starting past last - m_sideMargin goes to the left of its mark, further by as
		// much as it was over. With last 440, margin 20, x 440 and w 30, lx is 425, 5 too far, and
		// becomes 410 - 5 = 405.
		if (lx > last - m_sideMargin)
			lx = (x - w) - (m_sideMargin + lx - last);
		// Odd marks sit lower by the height of the last label drawn plus 2, so labels of close
		// neighbours do not share a row: after one 20 high, the offset is 22.
		const double y = top + 0.75 * (bottom - top) + (g + 2) * (j % 2);
		label->setPos(lx, y);
		g = label->boundingRect().height();
	}
}

void ConstructionGraphicsSceneHorizontal::drawMarkedArea() {
	if (!m_markedArea.isDrawn())
		return;
	const int first = static_cast<int>(m_boundaries.front());
	const int x1 = first + static_cast<int>(m_pixelsPerMeter * m_markedArea.m_from);
	// The difference of two rounded positions, so the area ends on the same pixel as a mark at
	// m_to would.
	const int extent = first + static_cast<int>(m_pixelsPerMeter * m_markedArea.m_to) - x1;
	addMarkedAreaRect(QRectF(x1, m_nearEdge, extent, m_farEdge - m_nearEdge), extent);
}

} // namespace Panelo
