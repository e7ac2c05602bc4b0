/*
 * Checks how measurement chains become drawn items: the text of a length, the place of a chain
 * beside the sketch, its ticks, and the conversion to plain records and back. A setup is turned
 * into a data collection, from which chains are filled and handed to an item together with the
 * grid. Font size, unit and line width are shared by all items and outlast a test, so every test
 * that formats lengths or builds items sets them first. Report and interactive mode count y in
 * opposite directions, which is why many expectations come in pairs.
 */
#include <gtest/gtest.h>

#include <PLANO/DataCollection2D.h>
#include <PLANO/MeasurementChainGraphicsItem.h>

#include "SketchFixtures.h"

using namespace PLANO;
using namespace SketchFixtures;

namespace {

/*! Resets the shared drawing settings of all chain items to the given font size and unit. */
void sharedSettings(int fontSize, const QString & unit) {
	MeasurementChainGraphicsItem::setChainFontSize(fontSize);
	MeasurementChainGraphicsItem::setChainUnit(unit);
	MeasurementChainGraphicsItem::setChainLineWidth(1);
}


// Adds the materials in the order of the collection. Orientation 1 gives a horizontal chain, 2 a
// vertical one.
MeasurementChainData materialChain(const DataCollection2D & c, int orientation) {
	MeasurementChainData chain(orientation);
	for (const MaterialAssignment & m : c.materialAssignments())
		chain.addMaterial(m);
	return chain;
}

} // namespace


TEST(MeasurementChainGraphicsItem, ChainLengthLabels) {
	// Lengths come in millimetres. In metres three decimals remain: 1234.5678 mm gives 1.235.
	// Trailing zeros after the point are dropped, and a tiny negative length gives "0" without a
	// sign. Units are case-sensitive: "CM" is not taken as centimetres, and 240 mm are then shown
	// in metres as 0.24.
	const struct { const char * unit; double mm; const char * text; } cases[] = {
		{ "cm", 240, "24" }, { "m", 2500, "2.5" }, { "mm", 17.5, "17.5" }, { "m", 0.0004, "0" },
		{ "m", -0.0004, "0" }, { "cm", 0.04, "0" }, { "mm", 0.004, "0" }, { "CM", 240, "0.24" },
		{ "m", 1234.5678, "1.235" }, { "mm", 100, "100" } };
	for (const auto & c : cases) {
		sharedSettings(10, c.unit);
		EXPECT_EQ(MeasurementChainGraphicsItem::formatChainLength(c.mm), c.text) << c.unit << " " << c.mm;
	}
}


TEST(MeasurementChainGraphicsItem, PositionsOfReportAndInteractiveChains) {
	sharedSettings(10, "m");
	const ConstructionViewSetup2D s = twoMaterialsInARow();
	const DataCollection2D report(s, false);
	const double H = report.grid().m_totalHeight;

	// In a report y grows downwards, so horizontal chains lie below the total height, at H + 44
	// and H + 88. Vertical chains go to the left, at -44 and -88.
	for (int index : { 1, 2 }) {
		MeasurementChainGraphicsItem h(materialChain(report, 1), report.grid(), 1, false, index, 1);
		h.setChainSpace(15);
		EXPECT_EQ(h.offset(), 44);
		EXPECT_DOUBLE_EQ(h.y(), H + 44 * index);
		MeasurementChainGraphicsItem v(materialChain(report, 2), report.grid(), 1, false, index, 1);
		v.setChainSpace(15);
		EXPECT_EQ(v.offset(), -44);
		EXPECT_DOUBLE_EQ(v.x(), -44 * index);
	}

	const DataCollection2D interactive(s, true);
	// The second vertical chain stands 90 further out than the first, not 57, so its place is no
	// plain multiple of the index. The horizontal ones are at -57 and -114.
	const double expectedX[] = { -57, -147 };
	for (int index : { 1, 2 }) {
		MeasurementChainGraphicsItem h(materialChain(interactive, 1), interactive.grid(), 1, true, index, 1);
		h.setChainSpace(15);	// counts as 20
		EXPECT_DOUBLE_EQ(h.y(), -57 * index);
		MeasurementChainGraphicsItem v(materialChain(interactive, 2), interactive.grid(), 1, true, index, 1);
		v.setChainSpace(15);
		EXPECT_DOUBLE_EQ(v.x(), expectedX[index - 1]);
	}
}


TEST(MeasurementChainGraphicsItem, TicksAndEmptyChains) {
	sharedSettings(10, "m");
	const DataCollection2D c(twoMaterialsInARow(), true);
	// two rectangles sharing a border give one tick there
	MeasurementChainGraphicsItem item(materialChain(c, 1), c.grid(), 2, true, 1, 1);
	EXPECT_EQ(item.mmPositions(), (std::vector<double>{ 0, 30, 60 }));
	// The scale of 2 applies to scene positions only; the millimetre positions, 0, 30 and 60, stay
	// unscaled.
	EXPECT_EQ(item.scenePositions(), (std::vector<double>{ 0, 60, 120 }));
	EXPECT_EQ(item.line(), QLineF(0, 0, 120, 0));
	EXPECT_FALSE(item.boundingRect().isNull());

	// a chain whose lookups all fail shows nothing
	MeasurementChainInfo info;
	MeasurementChainElementInfo missing;
	// No material spans columns 0 to 9, so the lookup finds nothing. The element still stays in
	// the chain, and it is the item that ends up without positions.
	missing.m_xEnd = 9;
	info.m_elements = { missing };
	const MeasurementChainData lost = MeasurementChainData::fromInfo(info, c);
	ASSERT_EQ(lost.m_elements.size(), 1u);
	MeasurementChainGraphicsItem none(lost, c.grid(), 1, true, 1, 1);
	EXPECT_TRUE(none.boundingRect().isNull());
	EXPECT_TRUE(none.line().isNull());
	// a single edge on one column gives only one position across a vertical chain
	MeasurementChainData one(2);
	one.addEdge(c.findEdge(0, 0, 0, 0, LeftEdge));
	Edge open;
	open.m_kind = OpenInterface;
	open.m_direction = TopEdge;
	one.addEdge(open);
	MeasurementChainGraphicsItem single(one, c.grid(), 1, true, 1, 1);
	EXPECT_EQ(single.mmPositions(), (std::vector<double>{ 20 }));
	// One position spans no length, so the item is as empty as one without positions.
	EXPECT_TRUE(single.boundingRect().isNull());
}


TEST(MeasurementChainGraphicsItem, TopAndBottomEdgesInBothModes) {
	sharedSettings(10, "m");
	// rows of 10 mm (bottom) and 20 mm (top)
	const ConstructionViewSetup2D s = setup({ 0.01 }, { 0.01, 0.02 }, { material("A", 0, 0, 0, 0) }, { { "A", Qt::red } });
	Edge top;
	top.m_kind = Boundary;
	top.m_direction = TopEdge;
	// Row 1 is the upper row in both modes, so the same edge serves both collections.
	// Interactively y counts from the bottom: the material covers 0 to 10 and the edge is at 30.
	// In a report it counts from the top: the edge is at 0 and the material covers 20 to 30.
	top.m_yStart = top.m_yEnd = 1;
	for (bool interactive : { true, false }) {
		const DataCollection2D c(s, interactive);
		MeasurementChainData chain(2);
		chain.addEdge(top);
		chain.addMaterial(c.materialAssignments()[0]);
		MeasurementChainGraphicsItem item(chain, c.grid(), 1, interactive, 1, 1);
		// the top edge of the upper row is the construction's top, in both modes
		if (interactive)
			EXPECT_EQ(item.mmPositions(), (std::vector<double>{ 0, 10, 30 }));
		else
			EXPECT_EQ(item.mmPositions(), (std::vector<double>{ 0, 20, 30 }));
	}
}


TEST(MeasurementChainGraphicsItem, ConversionToAndFromRecords) {
	DataCollection2D c(twoMaterialsInARow(), true);
	Edge e;
	e.m_kind = Boundary;
	e.m_direction = RightEdge;
	e.m_xStart = e.m_xEnd = 5;
	e.m_color = Qt::green;
	// The edge must be in the collection before the records are converted back, because its kind
	// and colour are found there.
	c.addEdge(e);
	MeasurementChainData chain = materialChain(c, 2);
	chain.addEdge(e);
	const MeasurementChainInfo info = chain.toInfo();
	EXPECT_EQ(info.m_orientation, 2);
	ASSERT_EQ(info.m_elements.size(), 3u);
	EXPECT_TRUE(info.m_elements[0].m_isMaterial);
	EXPECT_EQ(info.m_elements[1].m_xStart, 3);
	EXPECT_FALSE(info.m_elements[2].m_isMaterial);
	EXPECT_EQ(info.m_elements[2].m_edgeDirection, RightEdge);
	// The record says 4 although the edge is a boundary: its kind is not carried over. The chain
	// is equal again only because the conversion back looks the edge up in the collection.
	EXPECT_EQ(info.m_elements[2].m_edgeType, 4);
	const MeasurementChainData back = MeasurementChainData::fromInfo(info, c);
	EXPECT_TRUE(back == chain);
	// The green colour shows that the collection's own edge was found.
	EXPECT_EQ(back.m_elements[2].m_edge.m_color, QColor(Qt::green));
}
