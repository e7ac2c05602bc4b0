/*
 * Builds and manages the items of a 2D sketch: material rectangles, edges, area assignments and
 * measurement chains. createItems adds them in dependent steps, because the edges between
 * materials are found by searching the material items already in the scene. Cell indices of the
 * DataCollection2D become positions through its grid in millimetres, multiplied by m_scale. The
 * collection is held by pointer and not deleted here, so it has to outlive its use. Chains exist
 * twice, as data in m_measurementChains and as items, and both have to be kept in step.
 */
#include <PLANO/GraphicsScene2D.h>

#include <algorithm>
#include <cmath>
#include <set>

#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QPainter>

#include <PLANO/AreaAssignment.h>
#include <PLANO/AreaAssignmentGraphicsItem.h>
#include <PLANO/DataCollection2D.h>
#include <PLANO/EdgeGraphicsItem.h>
#include <PLANO/MaterialAssignmentGraphicsItem.h>
#include <PLANO/MeasurementChainGraphicsItem.h>
#include <PLANO/Sketch2DData.h>

namespace PLANO {

// The collection may be null; the scene then stays empty until prepareForDevice supplies one.
GraphicsScene2D::GraphicsScene2D(QPaintDevice * device, DataCollection2D * collection, bool interactive,
								 QObject * parent) :
	QGraphicsScene(parent),
	m_collection(collection),
	m_device(device),
	m_interactive(interactive)
{
	clear();
	if (m_collection != nullptr) {
		// The colours have to be copied before createItems, which uses them for areas without a
		// configured style.
		m_outputColors = m_collection->outputColors();
		m_sourceColors = m_collection->sourceColors();
		m_initialConditionColors = m_collection->initialConditionColors();
		createItems();
	}
}


GraphicsScene2D::~GraphicsScene2D() {
	// items must not report to a scene that is going away
	blockSignals(true);
	clear();
}


// Removes no old items except the chains, so the scene has to be cleared before a rebuild. The
// materials come first, since their neighbour search adds edges to the collection that
// createEdgeItems then draws.
void GraphicsScene2D::createItems() {
	if (m_collection == nullptr)
		return;
	// State 2 leaves items out and state 1 greys them. With hidden materials no neighbour edges
	// are derived, and just the edges already in the collection are drawn.
	if (m_objectVisibilities.m_materials != 2) {
		for (const MaterialAssignment & m : m_collection->materialAssignments()) {
			MaterialAssignmentGraphicsItem * item = new MaterialAssignmentGraphicsItem(m);
			placeRectItem(item, m.m_xStart, m.m_yStart, m.m_xEnd, m.m_yEnd);
			item->setGreyed(m_objectVisibilities.m_materials == 1);
			addItem(item);
		}
		// A second pass is needed: an item can find its neighbours only when all material items
		// are in the scene.
		const QList<QGraphicsItem *> all = items(Qt::DescendingOrder);
		for (QGraphicsItem * it : all) {
			if (it->type() != MaterialAssignmentGraphicsItem::Type)
				continue;
			MaterialAssignmentGraphicsItem * item = static_cast<MaterialAssignmentGraphicsItem *>(it);
			for (int direction : { TopEdge, BottomEdge, LeftEdge, RightEdge })
				createNeighbourEdges(item, direction);
		}
	}
	createEdgeItems();
	createAreaAssignmentItemsFromConstruction();
	createMeasurementChainItems();
	// Comes after the chain items, because fitSceneRect measures them. Without the interactive
	// mode the scene shows exactly the target rectangle.
	if (m_interactive && m_targetRect.isValid())
		fitSceneRect();
	else
		setSceneRect(m_targetRect);
	update();
}


// The offset goes into the position and the rectangle itself starts at 0, 0. neighbourSearchRect
// depends on that when it adds pos() to the corners of the bounding rectangle.
void GraphicsScene2D::placeRectItem(QGraphicsRectItem * item, int xStart, int yStart, int xEnd, int yEnd) const {
	const QRectF r = m_collection->grid().rangeRect(xStart, yStart, xEnd, yEnd);
	item->setPos(r.topLeft() * m_scale);
	item->setRect(0, 0, r.width() * m_scale, r.height() * m_scale);
}


// Gives a strip that lies outside the item along one side, half the smallest cell width deep.
// Without a valid collection or with an unknown direction the rectangle is empty.
QRectF GraphicsScene2D::neighbourSearchRect(const MaterialAssignmentGraphicsItem * item, int direction) const {
	if (m_collection == nullptr || !m_collection->isValid() || item == nullptr)
		return QRectF();
	const double d = m_collection->grid().minimumWidth() / 2;
	const QPointF p = item->pos();
	const QRectF r = item->boundingRect();
	QPointF corner;
	QSizeF size;
	switch (direction) {
		case TopEdge:
			// In an interactive scene the top side is the one with the larger y, otherwise the one
			// with the smaller y. createEdgeItems takes this from m_fromTop of the grid, so both
			// have to agree for edges to be drawn where the neighbour was found.
			if (m_interactive) {
				corner = p + r.bottomRight();
				size = QSizeF(-r.width(), d);
			}
			else {
				corner = p + r.topLeft();
				size = QSizeF(r.width(), -d);
			}
			break;
		case BottomEdge:
			if (m_interactive) {
				corner = p + r.topLeft();
				size = QSizeF(r.width(), -d);
			}
			else {
				corner = p + r.bottomRight();
				size = QSizeF(-r.width(), d);
			}
			break;
		case LeftEdge:
			corner = p + r.topLeft();
			size = QSizeF(-d, r.height());
			break;
		case RightEdge:
			corner = p + r.bottomRight();
			size = QSizeF(d, -r.height());
			break;
		default:
			return QRectF();
	}
	// The strips start at a corner of the item and may extend in negative direction; a corner at x
	// = 10 with width -5 becomes 5 to 10. normalized() gives the search a rectangle with positive
	// size.
	return QRectF(corner, size).normalized();
}


// Splits one side of a material: each neighbour found gives an AssignmentInterface over the
// indices that both share, and what remains gives OpenInterface edges. A side from 0 to 5 with
// neighbours at 1 to 2 and at 4 yields interfaces 1-2 and 4-4 and open edges 0-0, 3-3 and 5-5.
void GraphicsScene2D::createNeighbourEdges(MaterialAssignmentGraphicsItem * item, int direction) {
	if (m_collection == nullptr || !m_collection->isValid())
		return;
	const MaterialAssignment & own = item->assignment();
	const MaterialAssignment::SideIndices side = own.sideIndices(direction);
	std::set<int> uncovered;
	for (int i = side.m_from; i <= side.m_to; ++i)
		uncovered.insert(i);

	const bool horizontalSide = (direction == TopEdge || direction == BottomEdge);
	auto makeEdge = [&](int kind, int from, int to) {
		Edge e;
		e.m_direction = direction;
		e.m_kind = kind;
		e.m_color = QColor(Qt::black);
		// Along top and bottom the index counts columns and the row is fixed; at the left and
		// right sides it is the reverse.
		if (horizontalSide) {
			e.m_xStart = from;
			e.m_xEnd = to;
			e.m_yStart = e.m_yEnd = side.m_fixed;
		}
		else {
			e.m_yStart = from;
			e.m_yEnd = to;
			e.m_xStart = e.m_xEnd = side.m_fixed;
		}
		const std::vector<Edge> & edges = m_collection->edges();
		// The edges stay in the collection when the scene is cleared, so a rebuild arrives here
		// with the same edges again. The neighbour's edge on the opposite side has another
		// direction and is kept as a separate one.
		if (std::find(edges.begin(), edges.end(), e) == edges.end())
			m_collection->addEdge(e);
	};

	const QRectF strip = neighbourSearchRect(item, direction);
	const QList<QGraphicsItem *> found = items(strip, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
	for (QGraphicsItem * it : found) {
		if (it == item || it->type() != MaterialAssignmentGraphicsItem::Type)
			continue;
		const MaterialAssignment & other = static_cast<MaterialAssignmentGraphicsItem *>(it)->assignment();
		// Asking the neighbour for the same direction gives a range along the same axis, which
		// makes the two ranges comparable; its m_fixed is not used.
		const MaterialAssignment::SideIndices n = other.sideIndices(direction);
		makeEdge(AssignmentInterface, std::max(side.m_from, n.m_from), std::min(side.m_to, n.m_to));
		for (int i = n.m_from; i <= n.m_to; ++i)
			uncovered.erase(i);
	}

	// one open edge per run of consecutive uncovered indices
	auto it = uncovered.begin();
	while (it != uncovered.end()) {
		const int first = *it;
		int last = first;
		++it;
		while (it != uncovered.end() && *it == last + 1) {
			last = *it;
			++it;
		}
		makeEdge(OpenInterface, first, last);
	}
}


// Draws the edges from the project and those found by createNeighbourEdges. Just boundaries and
// contacts have a visibility state; the two interface kinds are drawn whatever these states are.
void GraphicsScene2D::createEdgeItems() {
	if (m_collection == nullptr || !m_collection->isValid())
		return;
	const bool fromTop = m_collection->grid().m_fromTop;
	for (const Edge & e : m_collection->edges()) {
		bool greyed = false;
		if (e.m_kind == Boundary) {
			if (m_objectVisibilities.m_interfaces == 2)
				continue;
			greyed = m_objectVisibilities.m_interfaces == 1;
		}
		else if (e.m_kind == Contact) {
			if (m_objectVisibilities.m_contactConditions == 2)
				continue;
			greyed = m_objectVisibilities.m_contactConditions == 1;
		}
		EdgeGraphicsItem * item = new EdgeGraphicsItem(e);
		item->setGreyed(greyed);
		const QRectF r = m_collection->grid().rangeRect(e.m_xStart, e.m_yStart, e.m_xEnd, e.m_yEnd);
		item->setPos(r.topLeft() * m_scale);
		const double w = r.width() * m_scale;
		const double h = r.height() * m_scale;
		// The item sits at the top left corner of the cell range, and the line follows one side of
		// the w by h rectangle. Whether the top side is at y = 0 or y = h depends on the direction
		// in which the rows are counted.
		switch (e.m_direction) {
			case TopEdge:
				item->setLine(fromTop ? QLineF(0, 0, w, 0) : QLineF(0, h, w, h));
				break;
			case BottomEdge:
				item->setLine(fromTop ? QLineF(0, h, w, h) : QLineF(0, 0, w, 0));
				break;
			case LeftEdge:
				item->setLine(0, 0, 0, h);
				break;
			case RightEdge:
				item->setLine(w, 0, w, h);
				break;
			default:
				break;
		}
		addItem(item);
	}
}


// A configured style wins as a whole, including its colour. Failing that, the default style takes
// its colour from the map, and with neither entry it stays the plain default.
AreaStyle GraphicsScene2D::areaStyleFor(const QString & name, const std::map<QString, AreaStyle> & styles,
										const std::map<QString, QColor> & colors)
{
	AreaStyle style;
	const auto s = styles.find(name);
	if (s != styles.end())
		return s->second;
	const auto c = colors.find(name);
	if (c != colors.end())
		style.m_color = c->second;
	return style;
}


void GraphicsScene2D::createAreaAssignmentItemsFromConstruction() {
	if (m_collection == nullptr || !m_collection->isValid())
		return;
	struct Kind {
		const std::vector<AreaAssignment> &		records;
		const std::map<QString, AreaStyle> &	styles;
		const std::map<QString, QColor> &		colors;
		int										visibility;
	};
	// The order matters for overlaps: with equal z values Qt draws later items on top, so outputs
	// cover initial conditions, and these cover sources.
	const Kind kinds[3] = {
		{ m_collection->sources(), m_sourceStyles, m_sourceColors, m_objectVisibilities.m_fieldConditions },
		{ m_collection->initialConditions(), m_initialStyles, m_initialConditionColors, m_objectVisibilities.m_initialConditions },
		{ m_collection->outputs(), m_outputStyles, m_outputColors, m_objectVisibilities.m_outputs }
	};
	for (const Kind & kind : kinds) {
		if (kind.visibility == 2)
			continue;
		// Sorts a copy, as the records belong to the collection. The stable sort keeps the given
		// order among records that compare equal, so overlapping areas stack the same way after
		// each rebuild.
		std::vector<AreaAssignment> sorted = kind.records;
		std::stable_sort(sorted.begin(), sorted.end());
		for (const AreaAssignment & a : sorted) {
			if (!a.m_valid)
				continue;
			AreaAssignmentGraphicsItem * item = new AreaAssignmentGraphicsItem(a.m_name, a.m_type);
			item->setGreyed(kind.visibility == 1);
			item->applyAreaStyle(areaStyleFor(a.m_name, kind.styles, kind.colors));
			placeRectItem(item, a.m_xStart, a.m_yStart, a.m_xEnd, a.m_yEnd);
			addItem(item);
		}
	}
	for (const MarkedArea & m : m_collection->markedAreas()) {
		// Negative or reversed ranges are skipped, while equal start and end mean a single cell.
		// Marked areas depend on none of the visibility states.
		if (!(0 <= m.m_xStart && m.m_xStart <= m.m_xEnd && 0 <= m.m_yStart && m.m_yStart <= m.m_yEnd))
			continue;
		AreaAssignmentGraphicsItem * item = new AreaAssignmentGraphicsItem(m.m_name, 6);
		item->applyAreaStyle(m.m_style);
		placeRectItem(item, m.m_xStart, m.m_yStart, m.m_xEnd, m.m_yEnd);
		addItem(item);
	}
}


// Recreates the chain items from the stored data. The old ones are removed first, so a repeated
// call does not duplicate them.
void GraphicsScene2D::createMeasurementChainItems() {
	// items() returns a list of its own, so deleting items in the loop does not disturb the
	// iteration.
	const QList<QGraphicsItem *> all = items();
	for (QGraphicsItem * it : all) {
		if (it->type() == MeasurementChainGraphicsItem::Type) {
			removeItem(it);
			delete it;
		}
	}
	// Orientation 2 has its own count. Three chains of orientation 1, 2 and 1 get the numbers 1, 1
	// and 2.
	int horizontal = 0;
	int vertical = 0;
	for (const MeasurementChainData & chain : m_measurementChains)
		addMeasurementChainItem(chain, chain.m_orientation == 2 ? ++vertical : ++horizontal);
}


// Creates just the item. The data has to be in m_measurementChains already, or the chain would
// vanish with the next rebuild. The number is its position among the chains of the same
// orientation, starting at 1.
void GraphicsScene2D::addMeasurementChainItem(const MeasurementChainData & chain, int number) {
	if (m_collection == nullptr || !m_collection->isValid())
		return;
	// the layout depends on the shared font size: set it before the item lays itself out
	applySharedChainSettings();
	MeasurementChainGraphicsItem * item = new MeasurementChainGraphicsItem(chain, m_collection->grid(), m_scale,
		m_interactive, number, m_labelScale);
	item->setChainSpace(m_chainProperties.m_space);
	item->update();
	addItem(item);
}


// These values are static in the item class and so apply to the chains of every scene. Another
// scene may have changed them, hence they are set again before a new item is created.
void GraphicsScene2D::applySharedChainSettings() {
	MeasurementChainGraphicsItem::setChainLineWidth(m_chainProperties.m_lineWidth);
	MeasurementChainGraphicsItem::setChainFontSize(m_chainProperties.m_fontSize);
	MeasurementChainGraphicsItem::setChainUnit(m_chainProperties.m_unit);
}


// The spacing is a value of the single item, unlike the shared settings, and has to be passed to
// each chain.
void GraphicsScene2D::setChainSpaceOnItems() {
	const QList<QGraphicsItem *> all = items();
	for (QGraphicsItem * it : all) {
		if (it->type() == MeasurementChainGraphicsItem::Type)
			static_cast<MeasurementChainGraphicsItem *>(it)->setChainSpace(m_chainProperties.m_space);
	}
}


// Materials and edges may be mixed in one chain; the materials are added first. With nothing
// selected a status message is sent, and no empty chain is stored.
void GraphicsScene2D::newMeasurementChain(int orientation) {
	const std::vector<MaterialAssignment> materials = selectedMaterialAssignments();
	const std::vector<Edge> edges = selectedEdges();
	if (materials.empty() && edges.empty()) {
		emit statusMessageChanged(tr("No material assignment or edge selected. Please select before creating measurement chain!"));
		return;
	}
	MeasurementChainData chain(orientation);
	for (const MaterialAssignment & m : materials)
		chain.addMaterial(m);
	for (const Edge & e : edges)
		chain.addEdge(e);
	addMeasurementChain(chain);
	update();
}


void GraphicsScene2D::addMeasurementChain(const MeasurementChainData & chain) {
	m_measurementChains.push_back(chain);
	// Counted after the push_back, so the new chain is included: with two chains of the same
	// orientation present it gets number 3.
	const int number = static_cast<int>(std::count_if(m_measurementChains.begin(), m_measurementChains.end(),
		[&chain](const MeasurementChainData & c) { return c.m_orientation == chain.m_orientation; }));
	addMeasurementChainItem(chain, number);
	applySharedChainSettings();
	// The new item may reach beyond the present scene rectangle, so the fitting comes after it was
	// added.
	fitSceneRect();
}


// Adds to the chains already present and creates their items at once, in contrast to
// setMeasurementChains.
void GraphicsScene2D::importMeasurementChains(const std::vector<MeasurementChainInfo> & chains) {
	for (const MeasurementChainInfo & info : chains) {
		if (m_collection != nullptr)
			addMeasurementChain(MeasurementChainData::fromInfo(info, *m_collection));
	}
	update();
}


// Replaces the data only. Items already in the scene stay until createItems or
// createMeasurementChainItems runs. Without a collection the infos cannot be resolved, and the
// list stays empty.
void GraphicsScene2D::setMeasurementChains(const std::vector<MeasurementChainInfo> & chains) {
	m_measurementChains.clear();
	if (m_collection == nullptr)
		return;
	for (const MeasurementChainInfo & info : chains)
		m_measurementChains.push_back(MeasurementChainData::fromInfo(info, *m_collection));
}


std::vector<MeasurementChainInfo> GraphicsScene2D::measurementChains() const {
	std::vector<MeasurementChainInfo> res;
	for (const MeasurementChainData & chain : m_measurementChains)
		res.push_back(chain.toInfo());
	return res;
}


// Extends the present selection. An element with a valid material is matched as a material,
// otherwise by its edge, and the comparison is by value because the elements hold records, not
// items.
void GraphicsScene2D::selectMeasurementChainElements(const MeasurementChainData & chain) {
	const QList<QGraphicsItem *> all = items();
	for (QGraphicsItem * it : all) {
		for (const MeasurementChainElementData & e : chain.m_elements) {
			if (e.m_material.isValid()) {
				if (it->type() == MaterialAssignmentGraphicsItem::Type
					&& static_cast<MaterialAssignmentGraphicsItem *>(it)->assignment() == e.m_material)
					it->setSelected(true);
			}
			else if (e.m_edge.isValid()) {
				if (it->type() == EdgeGraphicsItem::Type && static_cast<EdgeGraphicsItem *>(it)->edge() == e.m_edge)
					it->setSelected(true);
			}
		}
	}
}


std::vector<MaterialAssignment> GraphicsScene2D::selectedMaterialAssignments() const {
	std::vector<MaterialAssignment> res;
	const QList<QGraphicsItem *> selected = selectedItems();
	for (QGraphicsItem * it : selected) {
		if (it->type() == MaterialAssignmentGraphicsItem::Type)
			res.push_back(static_cast<MaterialAssignmentGraphicsItem *>(it)->assignment());
	}
	return res;
}


std::vector<Edge> GraphicsScene2D::selectedEdges() const {
	std::vector<Edge> res;
	const QList<QGraphicsItem *> selected = selectedItems();
	for (QGraphicsItem * it : selected) {
		if (it->type() == EdgeGraphicsItem::Type)
			res.push_back(static_cast<EdgeGraphicsItem *>(it)->edge());
	}
	return res;
}


// Starts from the construction, so the result covers it even without chains, and then unites it
// with each chain item in scene coordinates.
QRectF GraphicsScene2D::chainsBoundingRect() const {
	QRectF r;
	if (m_collection != nullptr) {
		const QRectF c = m_collection->grid().constructionRect();
		r = QRectF(c.topLeft() * m_scale, c.size() * m_scale);
	}
	const QList<QGraphicsItem *> all = items();
	for (QGraphicsItem * it : all) {
		if (it->type() == MeasurementChainGraphicsItem::Type)
			r = r.united(it->sceneBoundingRect());
	}
	return r;
}


// Fits the scene rectangle around construction and chains, keeping the aspect ratio of the current
// one. With current 400 x 200 and whole 500 x 100, c is min(0.8, 2) = 0.8 and the result is 500 x
// 250. In an interactive scene it is then moved up by 75, which centres the content vertically.
void GraphicsScene2D::fitSceneRect() {
	const QRectF current = sceneRect();
	const QRectF whole = chainsBoundingRect();
	// A width or height of zero would lead to a division by zero here or below, so the rectangle
	// is left as it is.
	if (m_collection == nullptr || current.width() == 0.0 || current.height() == 0.0
		|| whole.width() == 0.0 || whole.height() == 0.0)
		return;
	const double c = std::min(current.width() / whole.width(), current.height() / whole.height());
	QRectF fitted(whole.topLeft(), current.size() / c);
	// construction and chains right-aligned and vertically centred; measured against the old
	// rectangle they would be cut off as soon as the chains made them larger than it
	if (m_interactive)
		fitted.translate(whole.width() - fitted.width(), (whole.height() - fitted.height()) / 2);
	setSceneRect(fitted);
	// The target follows the fitted rectangle, so a later createItems starts from this one and no
	// longer from the one given to prepareForDevice.
	m_targetRect = fitted;
}


// Without the interactive mode one scene unit stays one millimetre. Otherwise the scale is the
// largest at which the whole construction fits the target: 200 x 100 mm in 800 x 600 gives min(6,
// 4) = 4.
void GraphicsScene2D::updateScale() {
	m_scale = 1;
	if (!m_interactive || !m_targetRect.isValid() || m_collection == nullptr)
		return;
	const QRectF c = m_collection->grid().constructionRect();
	if (c.width() <= 0 || c.height() <= 0)
		return;
	m_scale = std::min(m_targetRect.height() / c.height(), m_targetRect.width() / c.width());
}


// Stores the visibilities without rebuilding the items; setObjectVisibilities does the rebuild.
void GraphicsScene2D::setViewSettings(const SketchViewProperties & properties) {
	m_gridVisible = properties.m_gridVisible;
	m_backgroundColor = properties.m_backgroundColor;
	m_gridColor = properties.m_gridColor;
	m_objectVisibilities = properties.m_objectVisibilities;
	update();
	if (m_interactive)
		fitSceneRect();
	else
		setSceneRect(m_targetRect);
	// Emits the scene's own signal by hand, so that connected views learn that the whole rectangle
	// has to be drawn again.
	emit changed(QList<QRectF>() << sceneRect());
}


// Switches the scene to a new target, collection and set of settings. These are all stored before
// the old items are cleared, because createItems reads them when it builds the new ones.
void GraphicsScene2D::prepareForDevice(const QRect & target, QPaintDevice * device, DataCollection2D * collection,
									   const Sketch2DData & data)
{
	m_device = device;
	// The comparison also turns NaN into 0.1, which std::max(value, 0.1) would let through.
	m_labelScale = std::min(data.m_settings.m_reportLabelScaleFactor > 0.1 ? data.m_settings.m_reportLabelScaleFactor : 0.1,
		ConstructionViewSettings::MAX_REPORT_SCALE_FACTOR);
	m_targetRect = target;
	updateScale();

	const SketchViewProperties & view = data.m_settings.m_viewProperties;
	m_gridVisible = view.m_gridVisible;
	m_gridColor = view.m_gridColor;
	m_backgroundColor = view.m_backgroundColor;
	m_objectVisibilities = view.m_objectVisibilities;
	update();

	if (m_interactive)
		fitSceneRect();
	else
		setSceneRect(m_targetRect);
	emit changed(QList<QRectF>() << sceneRect());

	m_chainProperties = data.m_settings.m_chainProperties;
	applySharedChainSettings();
	setChainSpaceOnItems();
	update();

	setAreaStyles(data.m_settings.m_outputStyles, data.m_settings.m_sourceStyles, data.m_settings.m_initialStyles);

	// the chains refer to the collection that the items are built from
	m_measurementChains.clear();
	// With a null collection the chains are still resolved against the present one, although the
	// scene ends up without items.
	const DataCollection2D * lookup = collection != nullptr ? collection : m_collection;
	if (lookup != nullptr) {
		for (const MeasurementChainInfo & info : data.m_settings.m_measurementChains)
			m_measurementChains.push_back(MeasurementChainData::fromInfo(info, *lookup));
	}

	// Deletes the items but not the chain data filled above, from which createItems makes the new
	// chain items.
	clear();
	m_collection = collection;
	if (m_collection != nullptr) {
		m_outputColors = m_collection->outputColors();
		m_sourceColors = m_collection->sourceColors();
		m_initialConditionColors = m_collection->initialConditionColors();
	}
	createItems();
}


// Switches the background colour as well, because drawBackground paints neither when the grid is
// hidden.
void GraphicsScene2D::setGridVisible(bool visible) {
	m_gridVisible = visible;
	update();
}


// The member has to change together with the shared value, since applySharedChainSettings writes
// the members back whenever a chain is added.
void GraphicsScene2D::setFontSize(int fontSize) {
	m_chainProperties.m_fontSize = fontSize;
	MeasurementChainGraphicsItem::setChainFontSize(fontSize);
	update();
}


void GraphicsScene2D::setLineWidth(int lineWidth) {
	m_chainProperties.m_lineWidth = lineWidth;
	MeasurementChainGraphicsItem::setChainLineWidth(lineWidth);
	update();
}


void GraphicsScene2D::setUnit(QString unit) {
	m_chainProperties.m_unit = unit;
	MeasurementChainGraphicsItem::setChainUnit(unit);
	update();
}


void GraphicsScene2D::setSpace(int space) {
	m_chainProperties.m_space = space;
	setChainSpaceOnItems();
	update();
}


void GraphicsScene2D::setMCProperties(PLANO::MeasurementChainProperties properties) {
	m_chainProperties = properties;
	applySharedChainSettings();
	setChainSpaceOnItems();
	update();
}


// Keeps the styles for later rebuilds and applies them to the area items already present.
void GraphicsScene2D::setAreaStyles(std::map<QString, AreaStyle> outputStyles, std::map<QString, AreaStyle> sourceStyles,
									std::map<QString, AreaStyle> initialStyles)
{
	m_outputStyles = outputStyles;
	m_sourceStyles = sourceStyles;
	m_initialStyles = initialStyles;
	const QList<QGraphicsItem *> all = items();
	for (QGraphicsItem * it : all) {
		if (it->type() != AreaAssignmentGraphicsItem::Type)
			continue;
		AreaAssignmentGraphicsItem * area = static_cast<AreaAssignmentGraphicsItem *>(it);
		const std::map<QString, AreaStyle> * styles = &m_initialStyles;
		const std::map<QString, QColor> * colors = &m_initialConditionColors;
		int visibility = m_objectVisibilities.m_initialConditions;
		// Kind 5 takes the tables of the outputs and kind 3 those of the sources; other kinds stay
		// with the tables of the initial conditions.
		if (area->kind() == 5) {
			styles = &m_outputStyles;
			colors = &m_outputColors;
			visibility = m_objectVisibilities.m_outputs;
		}
		else if (area->kind() == 3) {
			styles = &m_sourceStyles;
			colors = &m_sourceColors;
			visibility = m_objectVisibilities.m_fieldConditions;
		}
		area->applyAreaStyle(areaStyleFor(area->name(), *styles, *colors));
		area->setGreyed(visibility == 1);
		// Done after the style was applied, so that the hidden state has the last word.
		if (visibility == 2)
			area->setVisible(false);
	}
	update();
}


// Hidden materials, edges and areas have no items at all, so a flag on existing items could not
// bring them back and the scene is rebuilt. This also drops the selection.
void GraphicsScene2D::setObjectVisibilities(PLANO::ObjectVisibilities newObjectVisibilities) {
	m_objectVisibilities = newObjectVisibilities;
	clear();
	createItems();
}


void GraphicsScene2D::receiveStatusMessage(QString message) {
	emit statusMessageChanged(message);
}


// The Delete key removes the selected chains and leaves other selected items in place. Other keys
// are ignored here, so that they can be handled elsewhere.
void GraphicsScene2D::keyReleaseEvent(QKeyEvent * event) {
	if (event->key() != Qt::Key_Delete) {
		event->ignore();
		return;
	}
	const QList<QGraphicsItem *> selected = selectedItems();
	for (QGraphicsItem * it : selected) {
		if (it->type() != MeasurementChainGraphicsItem::Type)
			continue;
		const MeasurementChainData & chain = static_cast<MeasurementChainGraphicsItem *>(it)->chain();
		// The stored data has to go too, or the chain would return with the next rebuild. This
		// happens before the item is deleted, because the chain is read through it.
		const auto pos = std::find(m_measurementChains.begin(), m_measurementChains.end(), chain);
		if (pos != m_measurementChains.end())
			m_measurementChains.erase(pos);
		removeItem(it);
		delete it;
	}
	clearSelection();
	int horizontal = 0;
	int vertical = 0;
	const QList<QGraphicsItem *> all = items(Qt::DescendingOrder);
	for (QGraphicsItem * it : all) {
		if (it->type() != MeasurementChainGraphicsItem::Type)
			continue;
		MeasurementChainGraphicsItem * item = static_cast<MeasurementChainGraphicsItem *>(it);
		// Deleting leaves gaps in the numbers, so the remaining chains are numbered again from 1,
		// separately for orientation 2 and the others.
		item->setChainIndex(item->chain().m_orientation == 2 ? ++vertical : ++horizontal);
	}
	update();
}


// Decides the selection itself: a plain click selects just the item under the cursor, and on an
// empty spot it clears the selection. Shift adds the item, and Shift with Ctrl removes it.
void GraphicsScene2D::mousePressEvent(QGraphicsSceneMouseEvent * event) {
	if (event->button() == Qt::RightButton) {
		event->ignore();	// the view pans with the right button
		return;
	}
	QGraphicsItem * item = itemAt(event->scenePos(), QTransform());
	if (m_objectVisibilities.m_materials == 1) {
		// greyed materials are picked through the items above them
		const QList<QGraphicsItem *> under = items(event->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder);
		// The list runs from the topmost item downwards, so the first material found is the
		// uppermost. Without one the item from itemAt stays.
		for (QGraphicsItem * it : under) {
			if (it->type() == MaterialAssignmentGraphicsItem::Type) {
				item = it;
				break;
			}
		}
	}
	const Qt::KeyboardModifiers mods = event->modifiers();
	if (!(mods & Qt::ShiftModifier)) {
		clearSelection();
		if (item != nullptr && (item->flags() & QGraphicsItem::ItemIsSelectable))
			item->setSelected(true);
	}
	else if (item != nullptr && (item->flags() & QGraphicsItem::ItemIsSelectable)) {
		item->setSelected(!(mods & Qt::ControlModifier));
	}
	// Forwarded after the selection is settled, so that the item under the cursor still receives
	// the press.
	QGraphicsScene::mousePressEvent(event);
	// The base class leaves a press on an empty spot ignored; accepting it keeps the view from
	// handling it as well.
	event->accept();
}


void GraphicsScene2D::mouseReleaseOrDoubleClick(QGraphicsSceneMouseEvent * event) {
	// the items get no release or double click; the implicit grab of the press ends here, so
	// that the next press reaches the item under the cursor
	if (event->buttons() == Qt::NoButton && mouseGrabberItem() != nullptr)
		mouseGrabberItem()->ungrabMouse();
	// Right button events stay unaccepted, as in mousePressEvent, so that the view gets the end of
	// its panning too.
	event->setAccepted(event->button() != Qt::RightButton);
}


void GraphicsScene2D::mouseReleaseEvent(QGraphicsSceneMouseEvent * event) {
	mouseReleaseOrDoubleClick(event);
}


void GraphicsScene2D::mouseDoubleClickEvent(QGraphicsSceneMouseEvent * event) {
	mouseReleaseOrDoubleClick(event);
}


// Paints the exposed rectangle. The grid lines cross all of it and so continue beyond the
// construction. With a hidden grid nothing is painted, not even the background colour.
void GraphicsScene2D::drawBackground(QPainter * painter, const QRectF & rect) {
	if (!m_gridVisible)
		return;
	painter->fillRect(rect, m_backgroundColor);
	if (m_collection == nullptr)
		return;
	painter->setRenderHint(QPainter::Antialiasing, true);
	QPen pen(m_gridColor);
	// Width 0 makes the pen cosmetic, one pixel wide at any zoom.
	pen.setWidth(0);
	painter->setPen(pen);
	const Grid2D & grid = m_collection->grid();

	double x = 0;
	painter->drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
	// Each line stands at the sum of the widths before it: widths 10 and 20 at scale 2 give lines
	// at 0, 20 and 60.
	for (std::size_t i = 0; i < grid.m_xWidths.size(); ++i) {
		x += grid.m_xWidths[i];
		// Only the closing line is cut to a whole unit, for example 299.7 to 299.
		const double px = (i + 1 == grid.m_xWidths.size()) ? std::trunc(x * m_scale) : x * m_scale;
		painter->drawLine(QPointF(px, rect.top()), QPointF(px, rect.bottom()));
	}
	double y = 0;
	auto rowLine = [&](double sum, bool last) {
		// Mirrors the rows at the total height when m_fromTop is set: heights 10 and 20 at scale 1
		// then give lines at 30, 20 and 0 instead of 0, 10 and 30.
		double py = (grid.m_fromTop ? grid.m_totalHeight - sum : sum) * m_scale;
		if (last)
			py = std::trunc(py);
		painter->drawLine(QPointF(rect.left(), py), QPointF(rect.right(), py));
	};
	rowLine(0, false);
	for (std::size_t i = 0; i < grid.m_yWidths.size(); ++i) {
		y += grid.m_yWidths[i];
		rowLine(y, i + 1 == grid.m_yWidths.size());
	}
}

} // namespace PLANO
