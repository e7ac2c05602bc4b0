/*
 * Draws one dimension chain of a sketch: a line with a tick at each boundary position and the
 * distance between neighbouring ticks as text. updateLayout() turns the chain's materials and
 * edges into sorted positions and places the item beside the construction; boundingRect() and
 * paint() then work from these stored positions. Line width, font size and unit are held once for
 * all items, while index, spacing and scale belong to the single item. A change to the shared font
 * size reaches an item's placement only when updateLayout() runs on it again.
 */
#include <PLANO/MeasurementChainGraphicsItem.h>

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QStyleOptionGraphicsItem>

#include <PLANO/GraphicsScene2D.h>

#include "SketchItemSupport.h"

namespace PLANO {

namespace {

/*! The drawing settings shared by every chain item of the program. */
struct SharedChainSettings {
	int		m_lineWidth = 1;
	int		m_fontSize = 10;
	QString	m_unit;
	// Millimetres per displayed unit: 1000 for metres, 10 for cm, 1 for mm.
	double	m_unitFactor = 1000;
};

// The function-local static is created on the first call, and the returned reference lets the
// setters change the one instance.
SharedChainSettings & shared() {
	static SharedChainSettings settings;
	return settings;
}

} // namespace


MeasurementChainGraphicsItem::MeasurementChainGraphicsItem(const MeasurementChainData & chain, const Grid2D & grid,
		double scale, bool interactive, int index, double labelScale) :
	m_grid(grid),
	m_chain(chain),
	m_scale(scale),
	m_interactive(interactive),
	m_labelScale(labelScale > 0.1 ? labelScale : 0.1)
{
	// Only the index of the item's own orientation is set; updateLayout() reads the vertical index
	// for x and the horizontal one for y.
	if (isVertical())
		m_verticalIndex = index;
	else
		m_horizontalIndex = index;
	m_offset = (isVertical() || m_interactive) ? -15 : 15;
	m_tickHalfLength = 5 * m_scale;
	// Needs grid, chain, scale and index in place, because it computes positions and item
	// placement from them.
	updateLayout();
	setFlag(QGraphicsItem::ItemIsSelectable);
	setFlag(QGraphicsItem::ItemIsFocusable);
	setAcceptHoverEvents(true);
	setZValue(999);
}


void MeasurementChainGraphicsItem::setChainIndex(int index) {
	if (isVertical())
		m_verticalIndex = index;
	else
		m_horizontalIndex = index;
	// The index decides how far out the chain lies, so the placement has to be computed again.
	updateLayout();
}


// Keeps the requested distance in m_space, from which updateLayout() derives the final offset
// including room for the label. The sign of the space is dropped in the offset set here; the side
// depends on orientation and mode.
void MeasurementChainGraphicsItem::setChainSpace(int space) {
	m_space = space;
	m_offset = (isVertical() || m_interactive) ? -std::abs(space) : std::abs(space);
	updateLayout();
}


void MeasurementChainGraphicsItem::setChainLineWidth(int width) {
	shared().m_lineWidth = width;
}


// Items that exist already keep their placement until updateLayout() runs on them, for example
// through setChainIndex() or setChainSpace().
void MeasurementChainGraphicsItem::setChainFontSize(int fontSize) {
	shared().m_fontSize = fontSize;
}


// Any text other than "mm" and "cm" is kept as the unit name but converts like metres.
void MeasurementChainGraphicsItem::setChainUnit(const QString & unit) {
	shared().m_unit = unit;
	if (unit == "mm")
		shared().m_unitFactor = 1;
	else if (unit == "cm")
		shared().m_unitFactor = 10;
	else
		shared().m_unitFactor = 1000;
}


int MeasurementChainGraphicsItem::chainLineWidth() {
	return shared().m_lineWidth;
}


int MeasurementChainGraphicsItem::chainFontSize() {
	return shared().m_fontSize;
}


QString MeasurementChainGraphicsItem::chainUnit() {
	return shared().m_unit;
}


// Converts to the shared unit, rounds to 0.01 for mm and cm or 0.001 otherwise, and strips
// trailing zeros. In metres, 1234.5678 mm becomes 1.2345678, then "1.235"; 240 mm becomes "0.240",
// then "0.24".
QString MeasurementChainGraphicsItem::formatChainLength(double lengthMM) {
	const bool fine = shared().m_unit == "mm" || shared().m_unit == "cm";
	double v = lengthMM / shared().m_unitFactor;
	if (std::fabs(v) < 1e-12)
		v = 0;
	const double q = fine ? 0.01 : 0.001;
	v = q * std::round(v / q);
	// Rounding a small negative value gives negative zero, for example -0.4 mm in metres; it is
	// replaced by plain zero so that no minus sign is printed.
	if (std::fabs(v) < 1e-12)
		v = 0;
	QString text = QString::number(v, 'f', fine ? 2 : 3);
	// The test for the decimal point protects whole numbers: "10.00" shrinks to "10." and stops
	// there, so the zero of "10" survives.
	while (text.contains('.') && text.endsWith('0'))
		text.chop(1);
	if (text.endsWith('.'))
		text.chop(1);
	if (text == "-0")
		text = "0";
	return text;
}


// Fills both lists together, as paint() takes the place of a label from the scene list and its
// number from the millimetre list at the same index.
void MeasurementChainGraphicsItem::addPosition(double mm) {
	m_mmPositions.push_back(mm);
	m_scenePositions.push_back(mm * m_scale);
}


// Rebuilds positions, offset, line and item placement from the chain, the grid and the current
// settings. Must run after each change to one of these inputs.
void MeasurementChainGraphicsItem::updateLayout() {
	// Qt requires this call before the bounding rectangle changes, and boundingRect() depends on
	// the positions cleared next.
	prepareGeometryChange();
	m_scenePositions.clear();
	m_mmPositions.clear();
	setLine(QLineF());

	const double s = m_scale > 0.001 ? m_scale : 0.001;
	const double F = shared().m_fontSize;
	const double k = m_interactive ? 2.8 * F : 2.0 * F * m_labelScale;
	// Room for the label plus 9 units of margin, divided by the scale because the offset is
	// multiplied by it later. With font size 10, label scale 1 and scale 1, a non-interactive item
	// gets k = 20 and D = 29; at scale 0.5, D is 58.
	const int D = static_cast<int>(std::ceil((k + 5 + 4) / s));
	const int m = m_interactive ? std::max(m_space, 20) : std::max(m_space, 0);
	const int absOffset = m + D;
	m_offset = (isVertical() || m_interactive) ? -absOffset : absOffset;

	const QRectF R = m_grid.constructionRect();
	// Horizontal chains start from the smaller y of the construction in interactive mode and from
	// the larger y otherwise; the sign of m_offset leads away from the construction in both cases.
	const double E = m_interactive ? R.top() : R.bottom();
	// the upper side of a range is the larger y when y points up, the smaller one when measured
	// from the top
	const bool fromTop = m_grid.m_fromTop;

	// Material and edge are tested independently, so an element that carries both contributes the
	// positions of both.
	for (const MeasurementChainElementData & e : m_chain.m_elements) {
		const bool material = e.isMaterial();
		const bool edge = e.isEdge();
		if (material) {
			const MaterialAssignment & a = e.m_material;
			const QRectF r = m_grid.rangeRect(a.m_xStart, a.m_yStart, a.m_xEnd, a.m_yEnd);
			if (isVertical()) {
				addPosition(r.top());
				addPosition(r.bottom());
			}
			else {
				addPosition(r.left());
				addPosition(r.right());
			}
		}
		if (edge) {
			const Edge & ed = e.m_edge;
			const QRectF r = m_grid.rangeRect(ed.m_xStart, ed.m_yStart, ed.m_xEnd, ed.m_yEnd);
			const double upper = fromTop ? r.top() : r.bottom();
			const double lower = fromTop ? r.bottom() : r.top();
			// An edge adds its two ends to a chain running along it, but a single position to a
			// chain across it. A left edge at x = 0 from y = 0 to 300 gives 0 and 300 to a
			// vertical chain and just 0 to a horizontal one.
			if (ed.m_direction == LeftEdge || ed.m_direction == RightEdge) {
				if (isVertical()) {
					addPosition(r.top());
					addPosition(r.bottom());
				}
				else {
					addPosition(ed.m_direction == LeftEdge ? r.left() : r.right());
				}
			}
			else if (ed.m_direction == TopEdge || ed.m_direction == BottomEdge) {
				if (isVertical()) {
					addPosition(ed.m_direction == TopEdge ? upper : lower);
				}
				else {
					addPosition(r.left());
					addPosition(r.right());
				}
			}
		}
	}

	// Neighbouring elements share boundaries, so equal positions are merged; std::unique removes
	// only adjacent duplicates and therefore needs the sorting first.
	for (std::vector<double> * list : { &m_scenePositions, &m_mmPositions }) {
		std::sort(list->begin(), list->end());
		list->erase(std::unique(list->begin(), list->end()), list->end());
	}
	// Fewer than two positions or a span of almost zero leaves the empty line set above, and the
	// item stays where it was. paint() makes the same test.
	if (m_scenePositions.size() < 2 || m_mmPositions.size() < 2
		|| std::fabs(m_scenePositions.back() - m_scenePositions.front()) <= 0.001)
		return;

	const double first = m_scenePositions.front();
	const double last = m_scenePositions.back();
	if (isVertical()) {
		setLine(0, first, 0, last);
		if (m_interactive) {
			const int u = static_cast<int>(std::ceil((2.4 * F + 5 + 4) / s));
			const double sign = m_offset < 0 ? -1 : 1;
			// The first chain lies absOffset away, each further one absOffset + u more. With font
			// size 10, scale 1 and a space up to 20, absOffset is 57 and u is 33, so index 1 gives
			// x = -57 and index 2 gives -147. Index 0 is treated like 1.
			m_xPos = static_cast<int>(sign * (absOffset + (std::max(m_verticalIndex, 1) - 1) * (absOffset + u)) * m_scale);
		}
		else {
			m_xPos = static_cast<int>(m_offset * m_verticalIndex * m_scale);
		}
		setX(m_xPos);
	}
	else {
		setLine(first, 0, last, 0);
		m_yPos = static_cast<int>((m_horizontalIndex * m_offset + E) * m_scale);
		setY(m_yPos);
	}
}


// A band around the chain line, reaching h to both sides. The half width follows font size and
// tick length; outside interactive mode it is capped at 45.
QRectF MeasurementChainGraphicsItem::boundingRect() const {
	if (m_scenePositions.size() < 2)
		return QRectF();
	const double F = shared().m_fontSize;
	const double t = m_tickHalfLength;
	const double h = m_interactive ? std::max(2.5 * F, t) : std::min(45.0, std::max(1.2 * F * m_labelScale, t));
	const double first = m_scenePositions.front();
	const double last = m_scenePositions.back();
	if (isVertical())
		return QRectF(QPointF(-h, first), QPointF(h, last));
	return QRectF(QPointF(first, -h), QPointF(last, h));
}


// Uses the whole band, so the mouse can hit the chain beside its thin line too.
QPainterPath MeasurementChainGraphicsItem::shape() const {
	QPainterPath path;
	path.addRect(boundingRect());
	return path;
}


void MeasurementChainGraphicsItem::paint(QPainter * painter, const QStyleOptionGraphicsItem *, QWidget *) {
	if (m_scenePositions.size() < 2 || m_mmPositions.size() < 2
		|| std::fabs(m_scenePositions.back() - m_scenePositions.front()) <= 0.001)
		return;

	QPen pen(QColor("black"));
	pen.setStyle(isSelected() ? Qt::DashLine : Qt::SolidLine);
	pen.setWidth(shared().m_lineWidth);
	// A cosmetic pen keeps its width in device pixels whatever the zoom.
	pen.setCosmetic(true);
	painter->setPen(pen);
	painter->drawLine(line());

	const double F = shared().m_fontSize;
	const QTransform & tr = painter->worldTransform();
	// Current zoom of the painter. The lower limit prevents a division by zero when both diagonal
	// terms vanish, as under a rotation by 90 degrees.
	const double g = std::max(std::max(std::fabs(tr.m11()), std::fabs(tr.m22())), 0.001);
	const double h = m_interactive ? F : std::max(2.2 * F * m_labelScale, 12.0);
	// Dividing by the zoom keeps labels at about the same size on the device: h = 10 at zoom 0.5
	// gives a font of 20 item units. At least 1, because Qt demands a pixel size above zero.
	const int P = std::max(static_cast<int>(h / g), 1);
	QFont font = painter->font();
	font.setPixelSize(P);
	painter->setFont(font);
	const QFontMetricsF metrics(font);

	const double t = m_tickHalfLength;
	for (double p : m_scenePositions) {
		if (isVertical())
			painter->drawLine(QPointF(-t, p), QPointF(t, p));
		else
			painter->drawLine(QPointF(p, -t), QPointF(p, t));
	}

	std::vector<QRectF> drawn;
	for (std::size_t i = 1; i < m_scenePositions.size(); ++i) {
		const double a = m_scenePositions[i - 1];
		const double b = m_scenePositions[i];
		if (!(b > a))
			continue;
		const QString text = formatChainLength(m_mmPositions[i] - m_mmPositions[i - 1]);
		// The transformations below hold for one label; without save and restore they would add up
		// from segment to segment.
		painter->save();
		double d;
		double shift = 0;
		if (isVertical()) {
			if (m_interactive) {
				// Both vertical branches map local x to the item's y, so a and b serve as x
				// coordinates of the row. The sign d differs because the branches map local y to
				// opposite x directions; in both, the first row covers item x from -P to 0.
				painter->scale(1, -1);
				painter->rotate(270);
				d = -1;
			}
			else {
				painter->rotate(90);
				d = 1;
			}
		}
		else {
			d = m_offset < 0 ? -1 : 1;
			if (m_interactive) {
				painter->scale(1, -1);
				// The y axis was just mirrored, so the direction is turned as well to keep the
				// label on the side given by m_offset.
				d = -d;
			}
			shift = P / 4.0;
		}
		const QRectF textRect = metrics.boundingRect(text);
		QRectF rowRect;
		QRectF labelRect;
		// Tries up to four rows, each one font size further from the line, until the label meets
		// none drawn before. With P = 20, shift = 5 and d = 1 the rows are 5 to 25, 25 to 45 and
		// so on. If all are taken, the fourth is used.
		for (int j = 0; j < 4; ++j) {
			const double c0 = (j * P + shift) * d;
			const double c1 = ((j + 1) * P + shift) * d;
			rowRect = QRectF(QPointF(a, std::min(c0, c1)), QPointF(b, std::max(c0, c1)));
			labelRect = textRect;
			labelRect.moveCenter(rowRect.center());
			const bool free = std::none_of(drawn.begin(), drawn.end(),
				[&labelRect](const QRectF & r) { return r.intersects(labelRect); });
			if (free)
				break;
		}
		QRectF covered;
		// The union with the label rectangle gives text wider than its segment enough room while
		// keeping it centred.
		painter->drawText(rowRect.united(labelRect), Qt::AlignCenter, text, &covered);
		drawn.push_back(covered);
		painter->restore();
	}
}


void MeasurementChainGraphicsItem::hoverEnterEvent(QGraphicsSceneHoverEvent *) {
	sendItemStatus(this, "MeasurementChain");
}


void MeasurementChainGraphicsItem::hoverLeaveEvent(QGraphicsSceneHoverEvent *) {
	sendItemStatus(this, QString());
}


// A press on an already selected chain also selects the elements it measures. The base handler is
// not called, so the press does not select the chain itself here.
void MeasurementChainGraphicsItem::mousePressEvent(QGraphicsSceneMouseEvent * event) {
	GraphicsScene2D * s = qobject_cast<GraphicsScene2D *>(scene());
	if (isSelected() && s != nullptr)
		s->selectMeasurementChainElements(m_chain);
	event->accept();
}


// With Ctrl held, the chain follows the mouse across its own direction. The new place is not
// stored in m_xPos or m_yPos, so the next complete updateLayout() puts the item back.
void MeasurementChainGraphicsItem::mouseMoveEvent(QGraphicsSceneMouseEvent * event) {
	if (event->modifiers() & Qt::ControlModifier) {
		if (isVertical())
			setX(event->scenePos().x());
		else
			setY(event->scenePos().y());
		event->accept();
	}
	if (scene() != nullptr)
		scene()->update();
}

} // namespace PLANO
