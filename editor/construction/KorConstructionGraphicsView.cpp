/*
 * Shows one z plane of a construction as coloured cells with grid, boundary and marker items, and
 * reports cell selections as index rectangles. A project change reaches onModified, which rebuilds
 * the scene; rebuildScene first computes counts, boundaries and the assignment grid, because the
 * coordinate mapping, the boundary lines and the selection sides all read them. Scene coordinates
 * are metres times SCENE_UNITS, with row 0 at the bottom. Bulk changes to items run with the
 * scene's signals blocked; the methods then set m_selectionRect and m_selectionSides themselves
 * and emit a single signal of their own.
 */
#include "KorConstructionGraphicsView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsTextItem>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

#include <KORVINA/Assignment.h>
#include <KORVINA/Disc.h>
#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <Panelo/FileReplacement.h>

#include "KorConstructionGraphicsScene.h"
#include "KorGraphicsItemCoordinateElement.h"
#include "KorGraphicsItemDiscElement.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace {

/*! Scene units per metre. */
const double SCENE_UNITS = 10000;

/*! Kinds of boundary lines between two elements or along the outside. */
enum BoundaryKind {
	// No line: the same material on both sides, or no material on either.
	BK_None,
	BK_SurfaceWithoutInterface,
	BK_SurfaceWithInterface,
	BK_MaterialChange,
	BK_ContactCondition
};

/*! The steps of one direction; one step of 1 m when there are none. */
std::vector<double> stepsOrDefault(const ZEK::UnitVector & steps) {
	if (steps.m_data.empty())
		return std::vector<double>(1, 1.0);
	return steps.m_data;
}

// Turns n widths into n + 1 boundaries that start at 0: steps 0.5 and 0.25 give 0, 0.5, 0.75. Cell
// i lies between entries i and i + 1, and the last entry is the total size.
std::vector<double> runningSums(const std::vector<double> & steps) {
	std::vector<double> sums(1, 0.0);
	for (double s : steps)
		sums.push_back(sums.back() + s);
	return sums;
}

QPen cosmeticPen(const QColor & color, int width, Qt::PenStyle style) {
	QPen p(color);
	p.setWidth(width);
	p.setStyle(style);
	// Cosmetic pens keep their width in pixels at every zoom level. Without this, width 3 would
	// mean 3 scene units, or 0.3 mm of construction.
	p.setCosmetic(true);
	return p;
}

bool hasContactCondition(const KORVINA::Discretization::IndexSet & indices,
	const std::vector<KORVINA::Assignment> & assignments)
{
	// The grid may have been built from a shortened copy of the assignments. That copy is a prefix
	// of the list, so an index found in the grid names the same assignment in the full list.
	for (unsigned int i : indices)
		if (i < assignments.size() && assignments[i].m_type == KORVINA::Assignment::AT_ContactCondition)
			return true;
	return false;
}

/*! Side class bits of a cell and its neighbour across a side of the selection. */
unsigned int sideBits(bool inside, bool outside) {
	// One bit per combination of material here and across the side, so the results of several
	// cells can be ORed without losing one: 4 both, 2 inside only, 8 outside only, 1 neither.
	if (inside && outside)
		return 4;
	if (inside)
		return 2;
	if (outside)
		return 8;
	return 1;
}

} // namespace


KorConstructionGraphicsView::KorConstructionGraphicsView(QWidget * parent) :
	KorZoomMeshGraphicsView(parent),
	m_scene(new KorConstructionGraphicsScene(this))
{
	setScene(m_scene);
	setGridStep(1);
	setResolution(SCENE_UNITS);
	zoomOut();
	// Cells the rubber band merely touches are selected too, not just those it encloses.
	setRubberBandSelectionMode(Qt::IntersectsItemBoundingRect);
	setDragMode(QGraphicsView::RubberBandDrag);
	// Without a project handler the view can still be constructed; it then receives no
	// modification signals.
	if (KorProjectHandler::instance() != nullptr)
		connect(KorProjectHandler::instance(), &KorProjectHandler::modified,
			this, &KorConstructionGraphicsView::onModified);
	QAction * selectAll = new QAction(tr("Select all"), this);
	selectAll->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_A));
	connect(selectAll, &QAction::triggered, this, &KorConstructionGraphicsView::onSelectAll);
	// The shortcut only works once the action belongs to a widget.
	addAction(selectAll);
	connect(m_scene, &QGraphicsScene::selectionChanged, this, &KorConstructionGraphicsView::onSelectionChanged);
	clearSelectionRect();
	updateSelectionSides();
	// The view filters its own events, so eventFilter sees key presses before the inherited key
	// handling can use them for scrolling.
	installEventFilter(this);
}


KorConstructionGraphicsView::~KorConstructionGraphicsView() {
	// the scene deletes its items; nothing may react to their removal any more
	m_scene->blockSignals(true);
}


// The plane number is not checked here; rebuildScene lowers it to the last plane. Without a valid
// project the number is kept and takes effect with the next rebuild.
void KorConstructionGraphicsView::setZPlane(unsigned int z) {
	m_zPlane = z;
	rebuildScene();
}


void KorConstructionGraphicsView::onModified(int modificationType, void * /*data*/) {
	switch (modificationType) {
		// Only these modifications change what is drawn; all others return early and leave scene
		// and selection untouched.
		case KorProjectHandler::AssignmentsModified:
		case KorProjectHandler::MaterialModified:
		case KorProjectHandler::MaterialRemoved:
		case KorProjectHandler::DefinitionRemoved:
		case KorProjectHandler::CellDimensionModified:
		case KorProjectHandler::GridModified:
		case KorProjectHandler::AllModified:
			break;
		default:
			return;
	}
	if (KorProjectHandler::instance() == nullptr || !KorProjectHandler::instance()->isValid())
		return;
	// The axis has to exist before the rebuild: its lines are created with zero length and get
	// their extent from onZoomChanged, which rebuildScene calls.
	updateRotationAxis(KorProjectHandler::instance()->project().m_disc.geometry() == KORVINA::Disc::GT_RSym);
	rebuildScene();
	// Zoom is reset only when the whole project changed, so ordinary edits keep the user's zoom.
	// The zero timer defers it until control returns to the event loop; with the view as context,
	// it is dropped if the view is deleted first.
	if (modificationType == KorProjectHandler::AllModified)
		QTimer::singleShot(0, this, [this]() { resetZoom(); });
}


// Fits the construction into 95 % of the widget. For 1 m by 1 m in 1000 by 500 pixels, s is
// min(0.095, 0.0475) = 0.0475, 20 * log10(s) is about -26.5, and after subtracting 1 the cast
// gives -27. The cast rounds negative values up; the subtracted 1 keeps the result from exceeding
// the fitting level.
void KorConstructionGraphicsView::resetZoom() {
	if (m_columnBoundaries.size() < 2 || m_rowBoundaries.size() < 2)
		return;
	const double W = m_columnBoundaries.back();
	const double H = m_rowBoundaries.back();
	const double s = std::min(0.95 * width() / (SCENE_UNITS * W), 0.95 * height() / (SCENE_UNITS * H));
	// Written as a negation so that NaN is rejected as well; the logarithm below needs a positive,
	// finite factor.
	if (!(s > 0) || !std::isfinite(s))
		return;
	setZoomLevel(static_cast<int>(20 * std::log10(s) - 1));
}


// This grid is separate from m_gridLines, the lines between cells, which
// setDiscretizationGridVisible controls.
void KorConstructionGraphicsView::setGridLinesVisible(bool visible) {
	if (gridEnabled() != visible)
		setGridEnabled(visible);
}


void KorConstructionGraphicsView::setEquidistantModeEnabled(bool enabled) {
	if (enabled == m_equidistantMode)
		return;
	m_equidistantMode = enabled;
	// Highlight items hold scene positions of the previous mapping, and a rebuild does not
	// recreate them, so they are dropped.
	highlightAssignments(std::vector<KORVINA::Assignment>());
	if (KorProjectHandler::instance() != nullptr && KorProjectHandler::instance()->isValid()) {
		updateRotationAxis(KorProjectHandler::instance()->project().m_disc.geometry() == KORVINA::Disc::GT_RSym);
		rebuildScene();
	}
}


void KorConstructionGraphicsView::setDiscretizationGridVisible(bool visible) {
	if (visible == m_discretizationGridVisible)
		return;
	m_discretizationGridVisible = visible;
	// rebuildScene creates the lines even when they are hidden, so switching them needs no
	// rebuild.
	for (QGraphicsItem * line : m_gridLines)
		line->setVisible(visible);
}


// Scene x of column boundary i, with i from 0 to m_columnCount; the boundaries must be filled.
// Equidistant mode shares the total width evenly: for columns of 0.01 m and 0.03 m, boundary 1
// moves from 100 to 200, while the last stays at 400.
double KorConstructionGraphicsView::sceneX(unsigned int i) const {
	if (m_equidistantMode)
		return SCENE_UNITS * m_columnBoundaries.back() / m_columnCount * i;
	return SCENE_UNITS * m_columnBoundaries[i];
}


// The same mapping for row boundary j, from 0 to m_rowCount.
double KorConstructionGraphicsView::sceneY(unsigned int j) const {
	if (m_equidistantMode)
		return SCENE_UNITS * m_rowBoundaries.back() / m_rowCount * j;
	return SCENE_UNITS * m_rowBoundaries[j];
}


// The first boundary above the coordinate closes its cell, so a value on an inner boundary belongs
// to the following cell: boundaries 0, 1, 3 put 1.0 into cell 1. Values at or beyond the last
// boundary give 2 here, the number of cells and thus no valid index, which callers must check
// before using it for a cell. Values below 0 give cell 0. The boundaries must not be empty.
unsigned int KorConstructionGraphicsView::cellIndex(const std::vector<double> & boundaries, double coordinate) {
	for (unsigned int i = 1; i < boundaries.size(); ++i)
		if (boundaries[i] > coordinate)
			return i - 1;
	return static_cast<unsigned int>(boundaries.size() - 1);
}


// Indices are signed so that callers can ask for neighbours at -1 or one past the end; anything
// outside the grid counts as having no material. The plane check also covers the time before the
// first rebuild.
const KORVINA::MaterialReference * KorConstructionGraphicsView::materialAt(int i, int j) const {
	if (i < 0 || j < 0 || static_cast<unsigned int>(i) >= m_columnCount || static_cast<unsigned int>(j) >= m_rowCount
		|| m_zPlane >= m_assignmentGrid.zSize())
	{
		return nullptr;
	}
	return m_assignmentGrid[m_zPlane][j][i].m_material;
}


// Deleting a QGraphicsItem also takes it out of its scene. Clearing the list afterwards leaves no
// dangling pointers behind.
void KorConstructionGraphicsView::deleteItems(QList<QGraphicsItem *> & items) {
	qDeleteAll(items);
	items.clear();
}


void KorConstructionGraphicsView::clearSelectionRect() {
	// NONE in every edge stands for no selection; updateSelectionSides and navigate test only the
	// left edge.
	m_selectionRect.set(NONE, NONE, NONE, NONE);
}


// Returns the length of a prefix, not a count of all fitting entries: if the third of five
// assignments reaches beyond the grid, the result is 2, whatever follows. Coordinate assignments
// are passed over because their range is not used.
size_t KorConstructionGraphicsView::fittingAssignmentCount(const std::vector<KORVINA::Assignment> & assignments) const {
	for (size_t k = 0; k < assignments.size(); ++k) {
		const KORVINA::Range & r = assignments[k].m_range;
		if (assignments[k].m_location == KORVINA::Assignment::AL_Coordinate)
			continue;
		// reversed ranges are left to the grid builder, which reports them
		if (r.m_left > r.m_right || r.m_bottom > r.m_top || r.m_back > r.m_front)
			continue;
		// Range ends are inclusive, so with 3 columns an m_right of 3 is already outside.
		if (r.m_right >= m_columnCount || r.m_top >= m_rowCount || r.m_front >= m_stackCount)
			return k;
	}
	return assignments.size();
}


// Replaces every item except the rotation axis and drops selection and highlights. Pointers
// obtained from cellItem or m_cellTable are invalid afterwards.
void KorConstructionGraphicsView::rebuildScene() {
	if (KorProjectHandler::instance() == nullptr || !KorProjectHandler::instance()->isValid())
		return;
	const KORVINA::Project & project = KorProjectHandler::instance()->project();

	const std::vector<double> xSteps = stepsOrDefault(project.m_disc.XSteps);
	const std::vector<double> ySteps = stepsOrDefault(project.m_disc.YSteps);
	const std::vector<double> zSteps = stepsOrDefault(project.m_disc.ZSteps);
	m_columnCount = static_cast<unsigned int>(xSteps.size());
	m_rowCount = static_cast<unsigned int>(ySteps.size());
	m_stackCount = static_cast<unsigned int>(zSteps.size());
	// a grid with fewer planes than before shows its last plane
	if (m_zPlane >= m_stackCount)
		m_zPlane = m_stackCount - 1;
	m_columnBoundaries = runningSums(xSteps);
	m_rowBoundaries = runningSums(ySteps);

	const std::vector<KORVINA::Assignment> & assignments = project.m_assignments.m_assignments;
	// the grid holds the assignments up to the first one that lies beyond it (an unset range, or
	// one left behind by an older grid); the indices of those before it stay valid
	const size_t fitting = fittingAssignmentCount(assignments);
	// The list is copied only when it has to be shortened.
	if (fitting == assignments.size())
		KORVINA::Discretization::updateDiscAssignmentGrid(m_columnCount, m_rowCount, m_stackCount, assignments,
			project.m_materials.m_materials, m_assignmentGrid);
	else
		KORVINA::Discretization::updateDiscAssignmentGrid(m_columnCount, m_rowCount, m_stackCount,
			std::vector<KORVINA::Assignment>(assignments.begin(), assignments.begin() + fitting),
			project.m_materials.m_materials, m_assignmentGrid);

	// Deleting selected cells would otherwise trigger onSelectionChanged while the lists still
	// hold deleted items. The block lasts until the new cells and the empty selection are in
	// place.
	m_scene->blockSignals(true);
	// Boundary lines are missing from this group because updateBoundaryLines deletes and replaces
	// them itself.
	deleteItems(m_highlightItems);
	deleteItems(m_cellItems);
	deleteItems(m_coordinateMarkers);
	deleteItems(m_gridLines);

	const double W = m_columnBoundaries.back();
	const double H = m_rowBoundaries.back();

	// Indexed by row first and then column, like a plane of the assignment grid. It gives direct
	// access to the same cells that m_cellItems lists.
	m_cellTable.assign(m_rowCount, std::vector<KorGraphicsItemDiscElement *>(m_columnCount, nullptr));
	m_assignedElementCount = 0;
	for (unsigned int i = 0; i < m_columnCount; ++i) {
		for (unsigned int j = 0; j < m_rowCount; ++j) {
			const QRectF r(QPointF(sceneX(i), sceneY(j)), QPointF(sceneX(i + 1), sceneY(j + 1)));
			KorGraphicsItemDiscElement * cell = new KorGraphicsItemDiscElement(static_cast<int>(i), static_cast<int>(j), r);
			const KORVINA::MaterialReference * material = m_assignmentGrid[m_zPlane][j][i].m_material;
			if (material != nullptr) {
				const ZEK::Color & c = material->m_color;
				cell->setColor(QColor(c.m_red, c.m_green, c.m_blue, c.m_alpha));
				++m_assignedElementCount;
			}
			else {
				// Cells without material are transparent but still present, so they can be
				// selected and reached with the keyboard.
				cell->setColor(QColor(255, 255, 255, 0));
			}
			m_scene->addItem(cell);
			m_cellItems.append(cell);
			m_cellTable[j][i] = cell;
		}
	}

	QPen gridPen(QColor(0, 0, 0, 64));
	// Qt draws a pen of width 0 one pixel wide at any zoom.
	gridPen.setWidth(0);
	for (unsigned int i = 0; i <= m_columnCount; ++i) {
		QGraphicsLineItem * line = m_scene->addLine(sceneX(i), 0, sceneX(i), SCENE_UNITS * H, gridPen);
		line->setZValue(3);
		line->setVisible(m_discretizationGridVisible);
		m_gridLines.append(line);
	}
	for (unsigned int j = 0; j <= m_rowCount; ++j) {
		QGraphicsLineItem * line = m_scene->addLine(0, sceneY(j), SCENE_UNITS * W, sceneY(j), gridPen);
		line->setZValue(3);
		line->setVisible(m_discretizationGridVisible);
		m_gridLines.append(line);
	}

	const double cw = SCENE_UNITS * W / m_columnCount;
	const double rh = SCENE_UNITS * H / m_rowCount;
	for (const KORVINA::Assignment & a : assignments) {
		if (a.m_location != KORVINA::Assignment::AL_Coordinate)
			continue;
		QPointF centre(SCENE_UNITS * a.m_x, SCENE_UNITS * a.m_y);
		// Cells are stretched or squeezed in this mode, so the true position could fall into
		// another cell; the marker goes to the centre of its own cell instead. A coordinate at or
		// beyond the last boundary ends up half a cell outside the grid.
		if (m_equidistantMode)
			centre = QPointF((cellIndex(m_columnBoundaries, a.m_x) + 0.5) * cw,
				(cellIndex(m_rowBoundaries, a.m_y) + 0.5) * rh);
		KorGraphicsItemCoordinateElement * marker = new KorGraphicsItemCoordinateElement(centre.x(), centre.y(), false);
		m_scene->addItem(marker);
		m_coordinateMarkers.append(marker);
	}

	// Needs the counts, m_zPlane and m_assignmentGrid computed above.
	updateBoundaryLines();
	// Gives the new markers their size and fits the axis to the new height.
	onZoomChanged();
	clearSelectionRect();
	updateSelectionSides();
	m_scene->blockSignals(false);
	// The scene was blocked while the selected cells disappeared, so listeners have to be told
	// here.
	emit selectionCleared();

	const int sceneW = static_cast<int>(SCENE_UNITS * W);
	const int sceneH = static_cast<int>(SCENE_UNITS * H);
	// Starting at -0.1 with a size of 1.2 leaves a 10 % margin on each side. This comes after
	// unblocking because QGraphicsView follows the scene's sceneRectChanged signal.
	m_scene->setSceneRect(-0.1 * sceneW, -0.1 * sceneH, 1.2 * sceneW, 1.2 * sceneH);
}


// Does not check the project handler; callers must have made sure of a valid project and an
// up-to-date assignment grid.
void KorConstructionGraphicsView::updateBoundaryLines() {
	const std::vector<KORVINA::Assignment> & assignments =
		KorProjectHandler::instance()->project().m_assignments.m_assignments;
	KORVINA::Discretization::updateBoundaryIDGrid(m_columnCount, m_rowCount, m_stackCount, assignments, m_boundaryIDGrid);
	deleteItems(m_boundaryLines);

	using Element = KORVINA::Discretization::AssignmentGridElement;
	const std::vector<std::vector<Element> > & plane = m_assignmentGrid[m_zPlane];
	const std::vector<std::vector<std::uint32_t> > & ids = m_boundaryIDGrid[m_zPlane];

	// kind of the face between an element and its neighbour below (left); face sets and
	// interface bits are read from the element above (right) and the one below (left)
	auto faceKind = [&](const Element * high, const Element * low, std::uint32_t highBits, std::uint32_t lowBits,
		int faceSet, std::uint32_t highBit, std::uint32_t lowBit)
	{
		// A null element lies outside the grid and is treated like a cell without material.
		const bool highMat = high != nullptr && high->m_material != nullptr;
		const bool lowMat = low != nullptr && low->m_material != nullptr;
		if (highMat && lowMat) {
			// A contact condition takes precedence over a material change.
			if (hasContactCondition(high->m_faceAssignments[faceSet], assignments))
				return BK_ContactCondition;
			// Compares the material references by address, so two separate entries count as
			// different even with equal contents.
			return high->m_material != low->m_material ? BK_MaterialChange : BK_None;
		}
		// On a surface, the interface bit comes from the one element that has material.
		if (highMat)
			return (highBits & highBit) ? BK_SurfaceWithInterface : BK_SurfaceWithoutInterface;
		if (lowMat)
			return (lowBits & lowBit) ? BK_SurfaceWithInterface : BK_SurfaceWithoutInterface;
		return BK_None;
	};

	auto addLine = [&](const QLineF & line, int kind) {
		if (kind == BK_SurfaceWithoutInterface) {
			// Fills the gaps of the dash-dot pattern drawn above it, so the line stays visible on
			// dark cells.
			QPen under = cosmeticPen(Qt::white, 1, Qt::SolidLine);
			under.setCapStyle(Qt::SquareCap);
			under.setJoinStyle(Qt::BevelJoin);
			QGraphicsLineItem * white = m_scene->addLine(line, under);
			white->setZValue(4);
			m_boundaryLines.append(white);
		}
		QPen pen = cosmeticPen(Qt::black, 1, Qt::SolidLine);
		switch (kind) {
			case BK_SurfaceWithoutInterface: pen.setStyle(Qt::DashDotDotLine); break;
			case BK_SurfaceWithInterface: pen.setWidth(3); break;
			case BK_ContactCondition: pen.setWidth(3); pen.setStyle(Qt::DashLine); break;
			// A material change keeps the thin solid pen.
			default: break;
		}
		QGraphicsLineItem * item = m_scene->addLine(line, pen);
		item->setZValue(5);
		m_boundaryLines.append(item);
	};

	// joins runs of equal kind along one boundary: kinds[k] is the face from position k to k + 1
	auto addRuns = [&](const std::vector<int> & kinds, const std::function<QLineF(unsigned int, unsigned int)> & line) {
		unsigned int start = 0;
		// Runs one step past the end so that the last run is closed too. Kinds 3, 3, 0, 2 give a
		// line from 0 to 2 and one from 3 to 4. One line per run also keeps its dash pattern from
		// restarting at each cell.
		for (unsigned int k = 1; k <= kinds.size(); ++k) {
			if (k < kinds.size() && kinds[k] == kinds[start])
				continue;
			if (kinds[start] != BK_None)
				addLine(line(start, k), kinds[start]);
			start = k;
		}
	};

	std::vector<int> kinds(m_columnCount);
	// There is one more boundary than there are rows; at the first and last one, one neighbour is
	// null and the face is an outer one.
	for (unsigned int j = 0; j <= m_rowCount; ++j) {
		for (unsigned int k = 0; k < m_columnCount; ++k) {
			const Element * upper = j < m_rowCount ? &plane[j][k] : nullptr;
			const Element * lower = j > 0 ? &plane[j - 1][k] : nullptr;
			// For horizontal faces, bit 4 is read from the element above and bit 8 from the one
			// below; the vertical faces further down use 1 from the right and 2 from the left.
			kinds[k] = faceKind(upper, lower, upper != nullptr ? ids[j][k] : 0, lower != nullptr ? ids[j - 1][k] : 0,
				Element::F_Bottom, 4, 8);
		}
		const double y = sceneY(j);
		addRuns(kinds, [&](unsigned int from, unsigned int to) { return QLineF(sceneX(from), y, sceneX(to), y); });
	}
	// The buffer is reused for the vertical boundaries; every entry is overwritten before addRuns
	// reads it.
	kinds.resize(m_rowCount);
	for (unsigned int i = 0; i <= m_columnCount; ++i) {
		for (unsigned int k = 0; k < m_rowCount; ++k) {
			const Element * right = i < m_columnCount ? &plane[k][i] : nullptr;
			const Element * left = i > 0 ? &plane[k][i - 1] : nullptr;
			kinds[k] = faceKind(right, left, right != nullptr ? ids[k][i] : 0, left != nullptr ? ids[k][i - 1] : 0,
				Element::F_Left, 1, 2);
		}
		const double x = sceneX(i);
		addRuns(kinds, [&](unsigned int from, unsigned int to) { return QLineF(x, sceneY(from), x, sceneY(to)); });
	}
}


void KorConstructionGraphicsView::updateRotationAxis(bool rotationSymmetric) {
	delete m_axisLine1;
	delete m_axisLine2;
	delete m_axisText;
	// onZoomChanged tests only m_axisText before using both lines, so the three pointers must be
	// set and cleared together.
	m_axisLine1 = nullptr;
	m_axisLine2 = nullptr;
	m_axisText = nullptr;
	if (!rotationSymmetric)
		return;
	QPen pen = cosmeticPen(Qt::black, 2, Qt::DashDotLine);
	pen.setCapStyle(Qt::SquareCap);
	pen.setJoinStyle(Qt::BevelJoin);
	m_axisLine1 = m_scene->addLine(0, 0, 0, 0, pen);
	m_axisLine1->setZValue(200);
	// A solid white line just below the dash-dot one makes the axis readable on dark material.
	pen.setStyle(Qt::SolidLine);
	pen.setColor(Qt::white);
	m_axisLine2 = m_scene->addLine(0, 0, 0, 0, pen);
	m_axisLine2->setZValue(199);
	m_axisText = m_scene->addText(tr("Rotation Axis"));
	m_axisText->setRotation(-90);
	// the view flips y; mirrored, the text reads upwards
	m_axisText->setTransform(QTransform(1, 0, 0, 0, -1, 0, 0, 0, 1));
	m_axisText->setZValue(200);
}


// Sizes are given in scene units, so they are divided by the scale to look the same at any zoom: a
// scale of 0.05 gives markers of size 120.
void KorConstructionGraphicsView::onZoomChanged() {
	const double s = scaleFactor();
	// The highlights mix markers with rectangles and lines, hence the checked cast;
	// m_coordinateMarkers holds nothing but markers.
	for (QGraphicsItem * item : m_highlightItems)
		if (KorGraphicsItemCoordinateElement * marker = dynamic_cast<KorGraphicsItemCoordinateElement *>(item))
			marker->setSize(6 / s);
	for (QGraphicsItem * item : m_coordinateMarkers)
		static_cast<KorGraphicsItemCoordinateElement *>(item)->setSize(6 / s);

	if (m_axisText != nullptr) {
		QFont font;
		const double pointSize = 12 / s;
		// Point sizes below 1 or beyond the int range are not passed on; the default font size
		// then remains.
		if (pointSize >= 1 && pointSize < std::numeric_limits<int>::max())
			font.setPointSize(static_cast<int>(pointSize));
		m_axisText->setFont(font);
		// Measured after setting the font. The text is rotated, so its width runs along the axis:
		// it starts 0.1 t above the construction, and the lines end 1.1 t above it.
		const double t = m_axisText->boundingRect().width();
		const double H = m_rowBoundaries.empty() ? 0 : m_rowBoundaries.back();
		m_axisLine1->setLine(0, 0, 0, SCENE_UNITS * H + 1.1 * t);
		m_axisLine2->setLine(0, 0, 0, SCENE_UNITS * H + 1.1 * t);
		m_axisText->setPos(0, SCENE_UNITS * H + 0.1 * t);
	}
}


// Fits the construction into the viewport and centres it. Returns 0 for a single row of 1 m, 1 for
// a single column of 1 m and 2 for everything else, including a view without a grid yet.
int KorConstructionGraphicsView::setNiceScale() {
	if (m_columnBoundaries.size() < 2 || m_rowBoundaries.size() < 2)
		return 2;
	const double w = 0.95 * (width() - verticalScrollBar()->width());
	const double h = 0.95 * (height() - horizontalScrollBar()->height());
	const double W = m_columnBoundaries.back();
	const double H = m_rowBoundaries.back();
	int kind = 2;
	double s = 0;
	// A direction without steps gets exactly one step of 1.0, which makes the exact comparison
	// reliable; a single step entered as 1 m is treated alike. That direction is then ignored, so
	// a thin wall fills the width instead of being shrunk to fit 1 m of height.
	if (m_rowCount == 1 && H == 1.0) {
		kind = 0;
		s = w / (SCENE_UNITS * W);
	}
	else if (m_columnCount == 1 && W == 1.0) {
		kind = 1;
		s = h / (SCENE_UNITS * H);
	}
	else {
		s = std::min(w / (SCENE_UNITS * W), h / (SCENE_UNITS * H));
	}
	// Rounding down keeps the result within the available space: a factor of 0.05 gives about
	// -26.02 and thus level -27.
	if (s > 0 && std::isfinite(s))
		setZoomLevel(static_cast<int>(std::floor(20 * std::log10(s))));
	for (QScrollBar * bar : { horizontalScrollBar(), verticalScrollBar() })
		bar->setValue(static_cast<int>(bar->minimum() + (bar->maximum() - bar->minimum()) * 0.5));
	return kind;
}


// Switches the view to true proportions, renders it and restores mode, grids, zoom and scroll
// position. The selection is cleared and not restored.
void KorConstructionGraphicsView::createThumbnail(const QString & filePath) {
	QDir().mkpath(QFileInfo(filePath).absolutePath());
	const int edge = KorSettings::instance() != nullptr ? KorSettings::instance()->m_thumbnailSize : 150;
	QPixmap picture(edge, edge);
	picture.fill(Qt::white);

	const bool meshEnabled = gridEnabled();
	const bool gridLinesVisible = m_discretizationGridVisible;
	const bool equidistant = m_equidistantMode;
	const int vScroll = verticalScrollBar()->value();
	const int hScroll = horizontalScrollBar()->value();
	const int level = zoomLevel();

	const int kind = setNiceScale();
	setEquidistantModeEnabled(false);
	setGridEnabled(false);
	// Cell lines appear only in pictures of 1D constructions.
	setDiscretizationGridVisible(kind != 2);
	onDeselectAll();

	{
		// Pixmap rows count downwards, construction rows upwards. The two transformations together
		// map y to edge - y, so with an edge of 150, y = 10 lands at 140. The enclosing block ends
		// the painter before the picture is encoded.
		QPainter painter(&picture);
		painter.scale(1, -1);
		painter.translate(0, -edge);
		const QRectF sr = m_scene->sceneRect();
		// a 1D construction shows its full thickness and a piece of its height
		const double d = kind == 2 ? std::max(sr.width(), sr.height()) : std::min(sr.width(), sr.height());
		// For a wall 0.2 m thick and 1 m high, the scene rectangle is 2400 by 12000; d is 2400 and
		// the source a centred square of 2424 units.
		const double side = 1.01 * d;
		const QRectF source(sr.center().x() - side / 2, sr.center().y() - side / 2, side, side);
		m_scene->render(&painter, QRectF(10, 10, edge - 20, edge - 20), source, Qt::KeepAspectRatio);
	}
	// encoded in memory, in the format of the suffix; the file is replaced only by the complete
	// picture. A picture that could not be renewed no longer shows the construction: it goes, so
	// that it is neither shown nor taken as up to date.
	QBuffer buffer;
	const QByteArray format = QFileInfo(filePath).suffix().toLatin1();
	// The steps stop at the first failure, so the existing file is touched only after encoding
	// succeeded. A path without a suffix has no format and counts as not written.
	const bool written = !format.isEmpty() && buffer.open(QIODevice::WriteOnly)
		&& picture.save(&buffer, format.constData()) && Panelo::replaceFile(filePath, buffer.data()).isEmpty();
	if (!written)
		QFile::remove(filePath);

	setEquidistantModeEnabled(equidistant);
	if (gridEnabled() != meshEnabled)
		setGridEnabled(meshEnabled);
	setDiscretizationGridVisible(gridLinesVisible);
	// Zoom comes before the scroll bars, because it changes their ranges and the saved values only
	// fit the old level.
	setZoomLevel(level);
	verticalScrollBar()->setValue(vScroll);
	horizontalScrollBar()->setValue(hScroll);
}


void KorConstructionGraphicsView::mousePressEvent(QMouseEvent * event) {
	if (event->button() == Qt::MiddleButton) {
		// The middle button is kept from the base class; the other buttons go on to selection and
		// rubber band.
		m_panning = true;
		m_lastPanPosition = event->pos();
		viewport()->setCursor(Qt::ClosedHandCursor);
		event->accept();
		return;
	}
	KorZoomMeshGraphicsView::mousePressEvent(event);
}


void KorConstructionGraphicsView::mouseReleaseEvent(QMouseEvent * event) {
	if (event->button() == Qt::MiddleButton && m_panning) {
		m_panning = false;
		viewport()->unsetCursor();
		event->accept();
		return;
	}
	KorZoomMeshGraphicsView::mouseReleaseEvent(event);
}


void KorConstructionGraphicsView::mouseMoveEvent(QMouseEvent * event) {
	// The button state is checked as well, so a missed release does not leave the view panning.
	if (m_panning && (event->buttons() & Qt::MiddleButton)) {
		// Old minus new position: moving the mouse 10 pixels to the right lowers the scroll value
		// by 10, and the picture follows the cursor.
		const QPoint delta = m_lastPanPosition - event->pos();
		horizontalScrollBar()->setValue(horizontalScrollBar()->value() + delta.x());
		verticalScrollBar()->setValue(verticalScrollBar()->value() + delta.y());
		m_lastPanPosition = event->pos();
		event->accept();
		return;
	}
	KorZoomMeshGraphicsView::mouseMoveEvent(event);
}


// Returns null outside the grid and before the first rebuild, when the table is still empty.
KorGraphicsItemDiscElement * KorConstructionGraphicsView::cellItem(unsigned int i, unsigned int j) const {
	if (j >= m_cellTable.size() || i >= m_cellTable[j].size())
		return nullptr;
	return m_cellTable[j][i];
}


// ---- selection and highlighting ----

void KorConstructionGraphicsView::onSelectionChanged() {
	// The minima start at NONE, which must exceed any index. The result is the bounding rectangle:
	// selected cells (1, 0) and (3, 2) give columns 1 to 3 and rows 0 to 2, with unselected cells
	// in between included.
	unsigned int left = NONE, right = 0, bottom = NONE, top = 0;
	for (QGraphicsItem * item : m_scene->selectedItems()) {
		const KorGraphicsItemDiscElement * cell = dynamic_cast<KorGraphicsItemDiscElement *>(item);
		if (cell == nullptr)
			continue;
		const unsigned int i = static_cast<unsigned int>(cell->column());
		const unsigned int j = static_cast<unsigned int>(cell->row());
		left = std::min(left, i);
		right = std::max(right, i);
		bottom = std::min(bottom, j);
		top = std::max(top, j);
	}
	if (left == NONE) {
		clearSelectionRect();
		updateSelectionSides();
		emit selectionCleared();
		return;
	}
	m_selectionRect.set(left, top, right, bottom);
	updateSelectionSides();
	// The rectangle's top is the larger row, contrary to Qt's convention. For rows 0 to 2,
	// QRect::height() would be -1, so receivers must read the edges.
	emit selectionChanged(QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom))));
}


void KorConstructionGraphicsView::onSelectAll() {
	if (m_cellItems.isEmpty())
		return;
	// Unblocked, each setSelected call would run onSelectionChanged over all selected items again.
	m_scene->blockSignals(true);
	for (QGraphicsItem * item : m_cellItems)
		item->setSelected(true);
	m_scene->blockSignals(false);
	m_selectionRect.set(0, m_rowCount - 1, m_columnCount - 1, 0);
	updateSelectionSides();
	emit selectionChanged(QRect(QPoint(0, int(m_rowCount) - 1), QPoint(int(m_columnCount) - 1, 0)));
}


void KorConstructionGraphicsView::onDeselectAll() {
	m_scene->blockSignals(true);
	for (QGraphicsItem * item : m_cellItems)
		item->setSelected(false);
	m_scene->blockSignals(false);
	clearSelectionRect();
	updateSelectionSides();
	// Emitted even if nothing was selected before.
	emit selectionCleared();
}


void KorConstructionGraphicsView::selectCells(const ZEK::rectangle<unsigned int> & rect) {
	const unsigned int left = std::min(rect.left, rect.right);
	const unsigned int right = std::max(rect.left, rect.right);
	const unsigned int bottom = std::min(rect.bottom, rect.top);
	const unsigned int top = std::max(rect.bottom, rect.top);
	// a rectangle beyond the grid (or none at all) selects nothing
	if (right >= m_columnCount || top >= m_rowCount) {
		onDeselectAll();
		return;
	}
	m_scene->blockSignals(true);
	for (QGraphicsItem * item : m_cellItems) {
		KorGraphicsItemDiscElement * cell = static_cast<KorGraphicsItemDiscElement *>(item);
		const unsigned int i = static_cast<unsigned int>(cell->column());
		const unsigned int j = static_cast<unsigned int>(cell->row());
		cell->setSelected(i >= left && i <= right && j >= bottom && j <= top);
	}
	m_scene->blockSignals(false);
	// Keeps the corner order the caller passed in, which is why readers of m_selectionRect such as
	// updateSelectionSides take minimum and maximum.
	m_selectionRect = rect;
	updateSelectionSides();
	emit selectionChanged(QRect(QPoint(int(rect.left), int(rect.top)), QPoint(int(rect.right), int(rect.bottom))));
}


void KorConstructionGraphicsView::updateSelectionSides() {
	m_selectionSides.clear();
	if (m_selectionRect.left == NONE)
		return;
	const int left = int(std::min(m_selectionRect.left, m_selectionRect.right));
	const int right = int(std::max(m_selectionRect.left, m_selectionRect.right));
	const int bottom = int(std::min(m_selectionRect.bottom, m_selectionRect.top));
	const int top = int(std::max(m_selectionRect.bottom, m_selectionRect.top));
	// Order: left, right, bottom, top. Each entry collects the bits of all cells along that side:
	// if every selected cell there has material but only some of the neighbours do, the entry is 4
	// | 2 = 6. Without a selection the list stays empty.
	m_selectionSides.assign(4, 0);
	auto has = [this](int i, int j) { return materialAt(i, j) != nullptr; };
	for (int j = bottom; j <= top; ++j) {
		m_selectionSides[0] |= sideBits(has(left, j), has(left - 1, j));
		m_selectionSides[1] |= sideBits(has(right, j), has(right + 1, j));
	}
	for (int i = left; i <= right; ++i) {
		m_selectionSides[2] |= sideBits(has(i, bottom), has(i, bottom - 1));
		m_selectionSides[3] |= sideBits(has(i, top), has(i, top + 1));
	}
}


// Replaces earlier highlights; an empty list just removes them.
void KorConstructionGraphicsView::highlightAssignments(const std::vector<KORVINA::Assignment> & assignments) {
	deleteItems(m_highlightItems);
	if (assignments.empty() || m_columnCount == 0 || m_rowCount == 0)
		return;
	const QColor highlight = KorSettings::instance() != nullptr
		? KorSettings::instance()->m_colorHighlightedElements : QColor(64, 64, 64, 196);
	const double cw = SCENE_UNITS * m_columnBoundaries.back() / m_columnCount;
	const double rh = SCENE_UNITS * m_rowBoundaries.back() / m_rowCount;

	for (const KORVINA::Assignment & a : assignments) {
		unsigned int left, right, bottom, top;
		if (a.m_location == KORVINA::Assignment::AL_Coordinate) {
			const unsigned int i = cellIndex(m_columnBoundaries, a.m_x);
			const unsigned int j = cellIndex(m_rowBoundaries, a.m_y);
			QPointF centre(SCENE_UNITS * a.m_x, SCENE_UNITS * a.m_y);
			if (m_equidistantMode)
				centre = QPointF((i + 0.5) * cw, (j + 0.5) * rh);
			KorGraphicsItemCoordinateElement * marker = new KorGraphicsItemCoordinateElement(centre.x(), centre.y(), true);
			m_scene->addItem(marker);
			m_highlightItems.append(marker);
			// A point outside the grid keeps its marker, but there is no cell to shade.
			if (i >= m_columnCount || j >= m_rowCount)
				continue;
			left = right = i;
			bottom = top = j;
		}
		else {
			left = a.m_range.m_left;
			right = a.m_range.m_right;
			bottom = a.m_range.m_bottom;
			top = a.m_range.m_top;
			// a range that does not fit the shown grid has nothing to mark
			if (left > right || bottom > top || right >= m_columnCount || top >= m_rowCount)
				continue;
		}
		// The far edges are the boundaries after the last cell, hence the + 1.
		const QRectF area(QPointF(sceneX(left), sceneY(bottom)), QPointF(sceneX(right + 1), sceneY(top + 1)));
		QGraphicsRectItem * rectItem = m_scene->addRect(area, QPen(Qt::NoPen), QBrush(highlight, Qt::SolidPattern));
		rectItem->setZValue(100);
		m_highlightItems.append(rectItem);

		QLineF side;
		switch (a.m_location) {
			case KORVINA::Assignment::AL_Left:
				side = QLineF(area.left(), area.top(), area.left(), area.bottom()); break;
			case KORVINA::Assignment::AL_Right:
				side = QLineF(area.right(), area.top(), area.right(), area.bottom()); break;
			case KORVINA::Assignment::AL_Bottom:
				// QRectF::top() is the smaller y, which is the lower edge of the construction.
				side = QLineF(area.left(), area.top(), area.right(), area.top()); break;
			case KORVINA::Assignment::AL_Top:
				side = QLineF(area.left(), area.bottom(), area.right(), area.bottom()); break;
			default:
				// Continues with the next assignment: locations other than the four sides get the
				// shaded area without an edge line.
				continue;
		}
		QPen pen = cosmeticPen(Qt::white, 2, Qt::SolidLine);
		pen.setCapStyle(Qt::SquareCap);
		pen.setJoinStyle(Qt::BevelJoin);
		QGraphicsLineItem * white = m_scene->addLine(side, pen);
		white->setZValue(149);
		m_highlightItems.append(white);
		pen.setColor(Qt::black);
		pen.setStyle(Qt::DashLine);
		QGraphicsLineItem * black = m_scene->addLine(side, pen);
		black->setZValue(150);
		m_highlightItems.append(black);
	}
	if (!m_highlightItems.isEmpty())
		onZoomChanged();
}


// Converts inclusive cell indices to metres, using true widths even in equidistant mode. It
// expects top as the larger row, as selectionChanged emits it; otherwise, or outside the grid, the
// result is an empty rectangle. With boundaries 0, 1, 3, 6, columns 1 to 2 give x = 1 and width 5.
QRectF KorConstructionGraphicsView::cellRectToCoordinates(const QRect & r) const {
	const unsigned int left = static_cast<unsigned int>(r.left());
	const unsigned int right = static_cast<unsigned int>(r.right());
	const unsigned int bottom = static_cast<unsigned int>(r.bottom());
	const unsigned int top = static_cast<unsigned int>(r.top());
	if (right + 1 >= m_columnBoundaries.size() || top + 1 >= m_rowBoundaries.size() || left > right || bottom > top)
		return QRectF();
	const double x = m_columnBoundaries[left];
	const double y = m_rowBoundaries[bottom];
	return QRectF(x, y, m_columnBoundaries[right + 1] - x, m_rowBoundaries[top + 1] - y);
}


bool KorConstructionGraphicsView::eventFilter(QObject * obj, QEvent * event) {
	if (obj == this && event->type() == QEvent::KeyPress) {
		const QKeyEvent * key = static_cast<QKeyEvent *>(event);
		if (key->key() == Qt::Key_Escape)
			highlightAssignments(std::vector<KORVINA::Assignment>());
		else
			navigate(key->key(), key->modifiers() & Qt::ShiftModifier);
		// Every key press for the view ends here, whatever navigate returns. Ctrl+A still works
		// because Qt resolves shortcuts before delivering the key press.
		return true;
	}
	return KorZoomMeshGraphicsView::eventFilter(obj, event);
}


// Moves the focus cell and selects it, or with shift adjusts the selection rectangle. Returns
// false only for keys that do not navigate.
bool KorConstructionGraphicsView::navigate(int key, bool shift) {
	switch (key) {
		case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Left: case Qt::Key_Right:
		case Qt::Key_Up: case Qt::Key_Down: case Qt::Key_PageUp: case Qt::Key_PageDown:
			break;
		default:
			return false;
	}
	if (m_cellItems.isEmpty())
		return true;
	unsigned int col = 0, row = 0;
	// Movement starts at the scene's focus item. A rebuild deletes that item, so the next key
	// starts from cell (0, 0).
	if (KorGraphicsItemDiscElement * current = dynamic_cast<KorGraphicsItemDiscElement *>(m_scene->focusItem())) {
		col = static_cast<unsigned int>(current->column());
		row = static_cast<unsigned int>(current->row());
	}
	else {
		m_selectionRect.set(0, 0, 0, 0);
	}
	// a rectangle from before a smaller grid must not point outside it
	if (m_selectionRect.left == NONE)
		m_selectionRect.set(col, row, col, row);

	// Cells exist at this point, so both counts are at least 1 and the subtraction cannot wrap.
	const unsigned int lastCol = m_columnCount - 1;
	const unsigned int lastRow = m_rowCount - 1;
	unsigned int newCol = col, newRow = row;
	unsigned int * edge = nullptr;
	bool horizontal = true;
	switch (key) {
		case Qt::Key_Home:		newCol = 0; edge = &m_selectionRect.left; break;
		case Qt::Key_End:		newCol = lastCol; edge = &m_selectionRect.right; break;
		// The indices are unsigned; without the test, column 0 would wrap around.
		case Qt::Key_Left:		newCol = col > 0 ? col - 1 : 0; edge = &m_selectionRect.left; break;
		case Qt::Key_Right:		newCol = std::min(col + 1, lastCol); edge = &m_selectionRect.right; break;
		case Qt::Key_Up:		newRow = std::min(row + 1, lastRow); edge = &m_selectionRect.top; horizontal = false; break;
		case Qt::Key_Down:		newRow = row > 0 ? row - 1 : 0; edge = &m_selectionRect.bottom; horizontal = false; break;
		case Qt::Key_PageUp:	newRow = lastRow; edge = &m_selectionRect.top; horizontal = false; break;
		case Qt::Key_PageDown:	newRow = 0; edge = &m_selectionRect.bottom; horizontal = false; break;
	}
	if (shift) {
		// If the focus cell lies on the edge the key points to, that edge moves with it: with only
		// column 2 selected, Shift+Right selects columns 2 to 3.
		const unsigned int current = horizontal ? col : row;
		const unsigned int target = horizontal ? newCol : newRow;
		*edge = (*edge == current) ? target : current;
	}
	else {
		m_selectionRect.set(newCol, newRow, newCol, newRow);
	}
	// Restores left <= right and bottom <= top, which the selection test below relies on.
	if (m_selectionRect.right < m_selectionRect.left)
		std::swap(m_selectionRect.left, m_selectionRect.right);
	if (m_selectionRect.top < m_selectionRect.bottom)
		std::swap(m_selectionRect.top, m_selectionRect.bottom);
	m_selectionRect.right = std::min(m_selectionRect.right, lastCol);
	m_selectionRect.top = std::min(m_selectionRect.top, lastRow);

	m_scene->setFocusItem(m_cellTable[newRow][newCol], Qt::OtherFocusReason);
	// onDeselectAll resets m_selectionRect, so the new rectangle is saved and put back. Listeners
	// receive selectionCleared first and then selectionChanged.
	const ZEK::rectangle<unsigned int> rect = m_selectionRect;
	onDeselectAll();
	m_selectionRect = rect;
	m_scene->blockSignals(true);
	for (QGraphicsItem * item : m_cellItems) {
		KorGraphicsItemDiscElement * cell = static_cast<KorGraphicsItemDiscElement *>(item);
		const unsigned int i = static_cast<unsigned int>(cell->column());
		const unsigned int j = static_cast<unsigned int>(cell->row());
		cell->setSelected(i >= rect.left && i <= rect.right && j >= rect.bottom && j <= rect.top);
	}
	m_scene->blockSignals(false);
	updateSelectionSides();
	emit selectionChanged(QRect(QPoint(int(rect.left), int(rect.top)), QPoint(int(rect.right), int(rect.bottom))));
	return true;
}
