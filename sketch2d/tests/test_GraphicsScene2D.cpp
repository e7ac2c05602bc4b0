/*
 * Checks GraphicsScene2D together with a DataCollection2D: the scene turns the records into items,
 * derives the edges between and around the materials, and handles selection, measurement chains,
 * background and report output. The derived edges are written back into the collection, so a test
 * builds the collection first, then the scene, and then reads either of them. Changing the
 * visibilities builds the items anew, so item pointers have to be fetched again afterwards. Mouse
 * and key events are sent directly to the scene, without a view.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QGraphicsSceneMouseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSignalSpy>

#include <PLANO/AreaAssignmentGraphicsItem.h>
#include <PLANO/DataCollection2D.h>
#include <PLANO/EdgeGraphicsItem.h>
#include <PLANO/GraphicsScene2D.h>
#include <PLANO/MaterialAssignmentGraphicsItem.h>
#include <PLANO/MeasurementChainGraphicsItem.h>
#include <PLANO/Sketch2DData.h>

#include "SketchFixtures.h"

using namespace PLANO;
using namespace SketchFixtures;
using KORVINA::Assignment;

namespace {

/*! "kind direction xStart-xEnd yStart-yEnd" of every derived edge, sorted. */
std::vector<std::string> derivedEdges(const DataCollection2D & c) {
	// Turning the edges into sorted text makes the result independent of the order in which the
	// scene found them. Edges that come from the project, boundaries and contacts, are left out.
	std::vector<std::string> res;
	for (const Edge & e : c.edges()) {
		if (e.m_kind != AssignmentInterface && e.m_kind != OpenInterface)
			continue;
		// The direction always stands at offset 3, after "AI " or "OI ", and the row range comes
		// last; the filters in OpenEdgesAroundPartialNeighbours rely on this layout.
		res.push_back(std::string(e.m_kind == AssignmentInterface ? "AI " : "OI ") + std::to_string(e.m_direction) + " "
			+ std::to_string(e.m_xStart) + "-" + std::to_string(e.m_xEnd) + " "
			+ std::to_string(e.m_yStart) + "-" + std::to_string(e.m_yEnd));
	}
	std::sort(res.begin(), res.end());
	return res;
}


// Collects the items of one class from the lowest to the topmost, so tests can check the stacking
// by index. The type number is compared first, which is what makes the static_cast valid. The
// scene still owns the items, and the pointers end with the next rebuild.
template <typename T>
std::vector<T *> itemsOf(const QGraphicsScene & scene) {
	std::vector<T *> res;
	for (QGraphicsItem * it : scene.items(Qt::AscendingOrder))
		if (it->type() == T::Type)
			res.push_back(static_cast<T *>(it));
	return res;
}


/*! Sends a press (and release) at the scene position. */
bool click(QGraphicsScene & scene, const QPointF & pos, Qt::KeyboardModifiers mods = Qt::NoModifier,
		   Qt::MouseButton button = Qt::LeftButton)
{
	QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
	press.setScenePos(pos);
	press.setButton(button);
	press.setButtons(button);
	press.setModifiers(mods);
	// Events start out accepted, so the flag is cleared first; otherwise the return value would
	// not show whether the scene took the click.
	press.setAccepted(false);
	QApplication::sendEvent(&scene, &press);
	QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
	release.setScenePos(pos);
	release.setButton(button);
	// On release the button is no longer held, so it is named as the cause but missing from the
	// pressed buttons.
	release.setButtons(Qt::NoButton);
	release.setModifiers(mods);
	release.setAccepted(false);
	QApplication::sendEvent(&scene, &release);
	return press.isAccepted() || release.isAccepted();
}


void pressDelete(QGraphicsScene & scene) {
	// The scene acts on the release of the key, so no press is sent.
	QKeyEvent key(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
	QApplication::sendEvent(&scene, &key);
}


// Returns the lowest item with that name, or null if there is none, for example while materials
// are hidden.
MaterialAssignmentGraphicsItem * materialNamed(const QGraphicsScene & scene, const QString & name) {
	for (MaterialAssignmentGraphicsItem * m : itemsOf<MaterialAssignmentGraphicsItem>(scene))
		if (m->assignment().m_name == name)
			return m;
	return nullptr;
}

} // namespace


TEST(GraphicsScene2D, DerivedEdgesOfTwoMaterialsInARow) {
	// Derived edges are given in cell indices, so both y directions must lead to the same list.
	for (bool interactive : { true, false }) {
		DataCollection2D c(twoMaterialsInARow(), interactive);
		// A fills columns 0 to 2 and B columns 3 to 5. Their common border gives two AI edges, the
		// right side of A at column 2 and the left side of B at column 3. The other six sides
		// touch nothing and become OI edges, which makes eight.
		GraphicsScene2D scene(nullptr, &c, interactive);
		// 1 top, 2 left, 4 right, 8 bottom
		EXPECT_EQ(derivedEdges(c), (std::vector<std::string>{
			"AI 2 3-3 0-0", "AI 4 2-2 0-0", "OI 1 0-2 0-0", "OI 1 3-5 0-0", "OI 2 0-0 0-0",
			"OI 4 5-5 0-0", "OI 8 0-2 0-0", "OI 8 3-5 0-0" })) << interactive;
		EXPECT_EQ(itemsOf<EdgeGraphicsItem>(scene).size(), 8u);

		// rebuilding does not multiply the derived edges
		ObjectVisibilities v;
		// For each kind of object 0 means shown, 1 greyed and 2 hidden.
		v.m_interfaces = 1;
		scene.setObjectVisibilities(v);
		scene.setObjectVisibilities(ObjectVisibilities());
		EXPECT_EQ(c.edges().size(), 8u);
		// hidden materials: no material items, but the derived edges are still drawn
		v.m_materials = 2;
		scene.setObjectVisibilities(v);
		EXPECT_TRUE(itemsOf<MaterialAssignmentGraphicsItem>(scene).empty());
		EXPECT_EQ(itemsOf<EdgeGraphicsItem>(scene).size(), 8u);
	}
}


TEST(GraphicsScene2D, OpenEdgesAroundPartialNeighbours) {
	const std::map<QString, QColor> colours = { { "M", Qt::red }, { "N", Qt::blue }, { "P", Qt::green } };
	// M fills row 0, while N and P lie above columns 0 to 1 and 4 to 5. M's top side must
	// therefore be cut into three pieces, with columns 2 to 3 left open.
	DataCollection2D twoAbove(setup(std::vector<double>(6, 0.01), { 0.01, 0.01 },
		{ material("M", 0, 0, 5, 0), material("N", 0, 1, 1, 1), material("P", 4, 1, 5, 1) }, colours), true);
	GraphicsScene2D s1(nullptr, &twoAbove, true);
	std::vector<std::string> top;
	// Keeps the top edges, direction 1, whose rows are 0-0, and so only those on M and not the
	// ones of its neighbours.
	for (const std::string & e : derivedEdges(twoAbove))
		if (e.compare(3, 2, "1 ") == 0 && e.substr(e.size() - 3) == "0-0")
			top.push_back(e);
	EXPECT_EQ(top, (std::vector<std::string>{ "AI 1 0-1 0-0", "AI 1 4-5 0-0", "OI 1 2-3 0-0" }));

	// a neighbour above the middle leaves two open runs
	DataCollection2D middle(setup(std::vector<double>(6, 0.01), { 0.01, 0.01 },
		{ material("M", 0, 0, 5, 0), material("N", 2, 1, 3, 1) }, colours), true);
	GraphicsScene2D s2(nullptr, &middle, true);
	// The list is used again, so the edges of the first layout have to go.
	top.clear();
	for (const std::string & e : derivedEdges(middle))
		if (e.compare(3, 2, "1 ") == 0 && e.substr(e.size() - 3) == "0-0")
			top.push_back(e);
	EXPECT_EQ(top, (std::vector<std::string>{ "AI 1 2-3 0-0", "OI 1 0-1 0-0", "OI 1 4-5 0-0" }));
}


TEST(GraphicsScene2D, ItemsVisibilitiesAndStyles) {
	ConstructionViewSetup2D s = twoMaterialsInARow();
	s.m_assignments[Assignment::AT_Interface].push_back(assignment(Assignment::AT_Interface, Assignment::AL_Left, "I", 0, 0, 0, 0));
	s.m_assignments[Assignment::AT_Output].push_back(assignment(Assignment::AT_Output, Assignment::AL_Element, "O", 0, 0, 1, 0));
	s.m_assignments[Assignment::AT_Output].push_back(assignment(Assignment::AT_Output, Assignment::AL_Element, "Big", 0, 0, 4, 0));
	// Big gets no colour on purpose of the default: it shows yellow further down.
	s.setOutputColors({ { "O", Qt::blue } });
	DataCollection2D c(s, true);
	GraphicsScene2D scene(nullptr, &c, true);
	EXPECT_EQ(itemsOf<MaterialAssignmentGraphicsItem>(scene).size(), 2u);
	// Eight derived edges and the interface I. The interface lies on the left side of A and does
	// not replace the open edge there.
	EXPECT_EQ(itemsOf<EdgeGraphicsItem>(scene).size(), 9u);
	EXPECT_EQ(itemsOf<AreaAssignmentGraphicsItem>(scene).size(), 2u);	// all kinds visible from the start

	ObjectVisibilities v;
	v.m_interfaces = 2;
	v.m_outputs = 1;
	scene.setObjectVisibilities(v);
	EXPECT_EQ(itemsOf<EdgeGraphicsItem>(scene).size(), 8u);
	// Fetched after the visibilities were set, because that call replaces the items.
	const std::vector<AreaAssignmentGraphicsItem *> areas = itemsOf<AreaAssignmentGraphicsItem>(scene);
	ASSERT_EQ(areas.size(), 2u);
	EXPECT_EQ(areas[0]->name(), "Big");	// larger areas lie below
	EXPECT_EQ(areas[1]->name(), "O");
	EXPECT_EQ(areas[1]->areaStyle().m_color, QColor(Qt::blue));
	EXPECT_TRUE(areas[1]->greyed());
	EXPECT_EQ(areas[1]->pos(), QPointF(0, 0));
	// Two columns of 10 mm and one row of 20 mm.
	EXPECT_EQ(areas[1]->rect(), QRectF(0, 0, 20, 20));

	AreaStyle hidden;
	hidden.m_visible = false;
	// The existing items are restyled and not replaced, so the pointers in areas can still be
	// used. Big has no entry and keeps the default look.
	scene.setAreaStyles({ { "O", hidden } }, {}, {});
	EXPECT_FALSE(areas[1]->isVisible());
	EXPECT_TRUE(areas[0]->isVisible());
	EXPECT_EQ(areas[0]->areaStyle().m_color, QColor(Qt::yellow));
}


TEST(GraphicsScene2D, MouseSelection) {
	ConstructionViewSetup2D s = twoMaterialsInARow();
	s.m_assignments[Assignment::AT_Output].push_back(assignment(Assignment::AT_Output, Assignment::AL_Element, "O", 0, 0, 2, 0));
	DataCollection2D c(s, true);
	GraphicsScene2D scene(nullptr, &c, true);
	ObjectVisibilities v;
	// The output covers columns 0 to 2 and lies above A, so it is hidden to let the clicks reach
	// the materials.
	v.m_outputs = 2;
	scene.setObjectVisibilities(v);
	MaterialAssignmentGraphicsItem * a = materialNamed(scene, "A");
	MaterialAssignmentGraphicsItem * b = materialNamed(scene, "B");
	ASSERT_TRUE(a != nullptr && b != nullptr);
	// A reaches from x = 0 to 30 and B from 30 to 60, so these are points in the middle of each.
	const QPointF inA(15, 10), inB(45, 10);

	click(scene, inA);
	EXPECT_TRUE(a->isSelected());
	click(scene, inB);
	EXPECT_FALSE(a->isSelected());
	EXPECT_TRUE(b->isSelected());
	// Shift adds to the selection, while Shift with Control, below, takes the clicked item out of
	// it.
	click(scene, inA, Qt::ShiftModifier);
	EXPECT_TRUE(a->isSelected() && b->isSelected());
	click(scene, inB, Qt::ShiftModifier | Qt::ControlModifier);
	EXPECT_TRUE(a->isSelected());
	EXPECT_FALSE(b->isSelected());
	click(scene, inB, Qt::ControlModifier);	// like a plain click
	EXPECT_FALSE(a->isSelected());
	EXPECT_TRUE(b->isSelected());
	// A click beside the construction clears the selection.
	click(scene, QPointF(200, 200));
	EXPECT_TRUE(scene.selectedItems().isEmpty());

	// right button: not accepted, nothing changes
	click(scene, inA);
	EXPECT_FALSE(click(scene, inB, Qt::NoModifier, Qt::RightButton));
	EXPECT_TRUE(a->isSelected());

	// with materials greyed a click on the area picks the material below
	v.m_outputs = 0;
	v.m_materials = 1;
	// The items are rebuilt here, so a and b must not be used any more; from now on the selection
	// is read from the scene.
	scene.setObjectVisibilities(v);
	ASSERT_EQ(itemsOf<AreaAssignmentGraphicsItem>(scene).size(), 1u);
	click(scene, inA);
	ASSERT_EQ(scene.selectedItems().size(), 1);
	EXPECT_EQ(scene.selectedItems().front()->type(), MaterialAssignmentGraphicsItem::Type);
	// With neither kind greyed, the topmost item under the mouse wins, which is the area.
	v.m_materials = 0;
	scene.setObjectVisibilities(v);
	click(scene, inA);
	ASSERT_EQ(scene.selectedItems().size(), 1);
	EXPECT_EQ(scene.selectedItems().front()->type(), AreaAssignmentGraphicsItem::Type);
}


TEST(GraphicsScene2D, MeasurementChainsFromSelection) {
	DataCollection2D c(twoMaterialsInARow(), true);
	GraphicsScene2D scene(nullptr, &c, true);
	QSignalSpy status(&scene, &GraphicsScene2D::statusMessageChanged);
	// Without a selection there is nothing to measure, so the request ends in a status message and
	// no chain. An argument of 1 asks for a horizontal chain, 2 for a vertical one.
	scene.newMeasurementChain(1);
	ASSERT_EQ(status.count(), 1);
	EXPECT_EQ(status.at(0).at(0).toString(),
		"No material assignment or edge selected. Please select before creating measurement chain!");
	EXPECT_TRUE(scene.measurementChains().empty());

	materialNamed(scene, "A")->setSelected(true);
	scene.newMeasurementChain(1);
	materialNamed(scene, "A")->setSelected(false);
	materialNamed(scene, "B")->setSelected(true);
	scene.newMeasurementChain(1);
	scene.newMeasurementChain(2);
	// B is still selected, so the fourth chain measures a material and an edge; its elements list
	// the material first.
	itemsOf<EdgeGraphicsItem>(scene).front()->setSelected(true);
	scene.newMeasurementChain(1);
	const std::vector<MeasurementChainInfo> chains = scene.measurementChains();
	ASSERT_EQ(chains.size(), 4u);
	EXPECT_EQ(chains[3].m_elements.size(), 2u);
	EXPECT_TRUE(chains[3].m_elements[0].m_isMaterial);
	EXPECT_FALSE(chains[3].m_elements[1].m_isMaterial);

	// numbered per orientation: horizontal 1, 2, 3 and vertical 1
	std::vector<MeasurementChainGraphicsItem *> items = itemsOf<MeasurementChainGraphicsItem>(scene);
	// All chains share one z value, so this list follows the order of creation: horizontal for A,
	// horizontal for B, vertical for B, horizontal for B with the edge.
	ASSERT_EQ(items.size(), 4u);
	EXPECT_DOUBLE_EQ(items[0]->y(), -60);	// space 20, font 11: 20 + ceil(39.8)
	EXPECT_DOUBLE_EQ(items[1]->y(), -2 * 60);
	// items[2] is the vertical chain with a count of its own, so items[3] is the third horizontal
	// one and lies at -180.
	EXPECT_DOUBLE_EQ(items[3]->y(), -3 * 60);

	// deleting the first horizontal chain renumbers the others, the most recent first
	scene.clearSelection();
	items[0]->setSelected(true);
	pressDelete(scene);
	EXPECT_EQ(scene.measurementChains().size(), 3u);
	// Column 3 is where B starts: the chain of A is gone from the stored list too, and B's has
	// moved up.
	EXPECT_EQ(scene.measurementChains()[0].m_elements[0].m_xStart, 3);
	// The list is read again because it still held a pointer to the deleted item.
	items = itemsOf<MeasurementChainGraphicsItem>(scene);
	ASSERT_EQ(items.size(), 3u);
	// Of the two horizontal chains left, the later one takes number 1 at -60 and the earlier one
	// number 2 at -120.
	EXPECT_DOUBLE_EQ(items[2]->y(), -60);
	EXPECT_DOUBLE_EQ(items[0]->y(), -2 * 60);
	EXPECT_EQ(items[1]->chain().m_orientation, 2);

	// a press on a selected chain selects its elements
	scene.clearSelection();
	scene.selectMeasurementChainElements(items[2]->chain());
	EXPECT_EQ(scene.selectedMaterialAssignments().size(), 1u);
	EXPECT_EQ(scene.selectedEdges().size(), 1u);

	// stored and rebuilt on the same grid
	DataCollection2D c2(twoMaterialsInARow(), true);
	GraphicsScene2D other(nullptr, &c2, true);
	other.importMeasurementChains(scene.measurementChains());
	EXPECT_EQ(other.measurementChains(), scene.measurementChains());
	EXPECT_EQ(itemsOf<MeasurementChainGraphicsItem>(other).size(), 3u);
	other.setMeasurementChains({});
	// After the list has been emptied, the rebuild must also take away the three old items.
	other.createMeasurementChainItems();
	EXPECT_TRUE(itemsOf<MeasurementChainGraphicsItem>(other).empty());
}


TEST(GraphicsScene2D, BackgroundOnlyWithVisibleGrid) {
	DataCollection2D c(twoMaterialsInARow(), false);
	GraphicsScene2D scene(nullptr, &c, false);
	SketchViewProperties view;
	view.m_backgroundColor = QColor(0, 255, 0);
	view.m_gridVisible = false;
	scene.setViewSettings(view);
	QImage image(100, 50, QImage::Format_ARGB32);
	// Magenta occurs nowhere in the sketch settings here, so a pixel that still has it was not
	// painted.
	image.fill(Qt::magenta);
	{
		QPainter p(&image);
		// Source and target are equally large, so one pixel is one scene unit and pixel (2, 2)
		// shows the point (-8, -8). That lies outside the construction, where only the background
		// can colour it.
		scene.render(&p, QRectF(0, 0, 100, 50), QRectF(-10, -10, 100, 50));
	}
	EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::magenta));

	view.m_gridVisible = true;
	scene.setViewSettings(view);
	// Filled again so that nothing from the first rendering can pass for a result of the second.
	image.fill(Qt::magenta);
	{
		QPainter p(&image);
		scene.render(&p, QRectF(0, 0, 100, 50), QRectF(-10, -10, 100, 50));
	}
	EXPECT_EQ(image.pixelColor(2, 2), QColor(0, 255, 0));
}


TEST(GraphicsScene2D, PreparedForAReportDevice) {
	QImage device(400, 300, QImage::Format_ARGB32);
	Sketch2DData data;
	data.m_setup = twoMaterialsInARow();
	data.m_setup.m_assignments[Assignment::AT_Output].push_back(
		assignment(Assignment::AT_Output, Assignment::AL_Element, "O", 0, 0, 1, 0));
	data.m_settings.m_viewProperties.m_objectVisibilities.m_outputs = 0;
	data.m_settings.m_reportLabelScaleFactor = 0.01;
	MeasurementChainInfo chain;
	MeasurementChainElementInfo e;
	// Columns 0 to 2 of row 0 are exactly the block of A, so the chain refers to an existing
	// material.
	e.m_xEnd = 2;
	chain.m_elements = { e };
	data.m_settings.m_measurementChains = { chain };
	AreaStyle style;
	style.m_color = Qt::cyan;
	data.m_settings.m_outputStyles["O"] = style;
	data.m_markedAreas.push_back(MarkedArea{ "Mark", 1, 0, 1, 0, AreaStyle() });
	// The range runs from column 2 back to column 1 and fits no cells, so this area gets no item.
	data.m_markedAreas.push_back(MarkedArea{ "Bad", 2, 0, 1, 0, AreaStyle() });

	DataCollection2D c(data.m_setup, false);
	// The marked areas have to be in the collection before the scene creates its items from it.
	c.setMarkedAreas(data.m_markedAreas);
	GraphicsScene2D scene(&device, &c, false);
	scene.prepareForDevice(QRect(0, 0, 400, 300), &device, &c, data);
	EXPECT_EQ(scene.sceneRect(), QRectF(0, 0, 400, 300));
	EXPECT_DOUBLE_EQ(scene.scale(), 1);
	EXPECT_EQ(scene.measurementChains(), data.m_settings.m_measurementChains);
	const std::vector<MeasurementChainGraphicsItem *> chains = itemsOf<MeasurementChainGraphicsItem>(scene);
	ASSERT_EQ(chains.size(), 1u);
	// below the construction's bottom edge, measured from the top; label scale at least 0.1
	EXPECT_GT(chains[0]->y(), c.grid().m_totalHeight);
	const std::vector<AreaAssignmentGraphicsItem *> areas = itemsOf<AreaAssignmentGraphicsItem>(scene);
	// The output O and the marked area Mark; Bad is missing.
	ASSERT_EQ(areas.size(), 2u);
	EXPECT_EQ(areas[0]->areaStyle().m_color, QColor(Qt::cyan));
	EXPECT_EQ(areas[1]->name(), "Mark");
	EXPECT_EQ(areas[1]->kind(), 6);
	EXPECT_FALSE(scene.chainsBoundingRect().isNull());
}


TEST(GraphicsScene2D, WithoutCollectionOrGrid) {
	// With no collection at all, each of these calls must return without creating an item.
	GraphicsScene2D none(nullptr, nullptr, true);
	none.createItems();
	none.newMeasurementChain(1);
	none.importMeasurementChains({ MeasurementChainInfo() });
	EXPECT_TRUE(none.items().isEmpty());

	ConstructionViewSetup2D s = twoMaterialsInARow();
	// Without row heights the grid is invalid. Material items are still created from the
	// assignments, but no edges can be derived.
	s.m_yWidths.clear();
	DataCollection2D empty(s, true);
	GraphicsScene2D scene(nullptr, &empty, true);
	EXPECT_EQ(itemsOf<MaterialAssignmentGraphicsItem>(scene).size(), 2u);
	EXPECT_TRUE(itemsOf<EdgeGraphicsItem>(scene).empty());
	EXPECT_TRUE(empty.edges().empty());
}


TEST(GraphicsScene2D, ChainItemPressAndControlMove) {
	DataCollection2D c(twoMaterialsInARow(), true);
	GraphicsScene2D scene(nullptr, &c, true);
	materialNamed(scene, "A")->setSelected(true);
	materialNamed(scene, "B")->setSelected(true);
	scene.newMeasurementChain(1);
	MeasurementChainGraphicsItem * chain = itemsOf<MeasurementChainGraphicsItem>(scene).front();
	const double y = chain->y();
	// The chain spans both materials, from x = 0 to 60, so 30 is its middle.
	const QPointF onChain(30, y);

	// the scene selects the chain before the press reaches it, so the chain selects its elements too
	click(scene, QPointF(200, 200));
	click(scene, onChain);
	EXPECT_TRUE(chain->isSelected());
	EXPECT_EQ(scene.selectedMaterialAssignments().size(), 2u);
	// The chain itself and the two materials it measures.
	EXPECT_EQ(scene.selectedItems().size(), 3);

	// a drag with Control moves it across its direction only
	QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
	press.setScenePos(onChain);
	press.setButton(Qt::LeftButton);
	press.setButtons(Qt::LeftButton);
	QApplication::sendEvent(&scene, &press);
	QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
	// The mouse moves by 10 in x and -30 in y. The chain is horizontal, so only the -30 may reach
	// its position and x stays 0.
	move.setScenePos(QPointF(40, y - 30));
	move.setButtons(Qt::LeftButton);
	move.setModifiers(Qt::ControlModifier);
	QApplication::sendEvent(&scene, &move);
	EXPECT_DOUBLE_EQ(chain->y(), y - 30);
	EXPECT_DOUBLE_EQ(chain->x(), 0);

	// keys other than Delete change nothing
	QKeyEvent other(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
	QApplication::sendEvent(&scene, &other);
	EXPECT_EQ(scene.measurementChains().size(), 1u);
}
