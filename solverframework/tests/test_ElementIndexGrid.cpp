/*
 * Checks the tables that an element grid derives from element positions: the columns coupled to
 * each matrix row, and the element orders along x and y. setup() takes the elements as (i, j, k,
 * number) with a grid type, and both queries then work on that grid. Rows have a fixed length set
 * by the type and the number of unknowns per element; unused places repeat the row's last column.
 * The expected tables are small enough to follow by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include <ZEK/ElementIndexGrid.h>
#include <ZEKMK/SparseMatrixEID.h>

using Element = ZEK::ElementIndexGrid::Element;
using Rows = std::vector<std::vector<unsigned int> >;

namespace {

// The size of index has to be a multiple of entriesPerRow, as each row is copied in full: 15
// indices with 5 per row give 3 rows. An empty table gives no rows.
Rows splitRows(const std::vector<unsigned int> & index, unsigned int entriesPerRow) {
	Rows rows;
	for (std::size_t r = 0; r*entriesPerRow < index.size(); ++r)
		rows.emplace_back(index.begin() + r*entriesPerRow, index.begin() + (r + 1)*entriesPerRow);
	return rows;
}

} // namespace


TEST(ElementIndexGrid, sparsityPatternOfThreeElementsInARow) {
	ZEK::ElementIndexGrid g;
	g.setup({Element(0, 0, 0, 0), Element(1, 0, 0, 1), Element(2, 0, 0, 2)}, 2);
	std::vector<unsigned int> index;
	unsigned int epr = 0;
	g.sparsityPattern(index, epr, 1);
	EXPECT_EQ(epr, 5u);
	EXPECT_EQ(splitRows(index, epr), (Rows{{0, 1, 1, 1, 1}, {0, 1, 2, 2, 2}, {1, 2, 2, 2, 2}}));

	// Two unknowns per element double both the rows and their length: 3*2 rows of 5*2 entries make
	// 60. Element 1 owns rows 2 and 3, which couple to the unknowns 0 to 5 of all three elements.
	g.sparsityPattern(index, epr, 2);
	EXPECT_EQ(epr, 10u);
	ASSERT_EQ(index.size(), 60u);
	const Rows rows = splitRows(index, epr);
	const std::vector<unsigned int> middle = {0, 1, 2, 3, 4, 5, 5, 5, 5, 5};
	EXPECT_EQ(rows[2], middle);
	EXPECT_EQ(rows[3], middle);
	EXPECT_EQ(rows[0], (std::vector<unsigned int>{0, 1, 2, 3, 3, 3, 3, 3, 3, 3}));

	// the table fulfils the row rules of the element-index matrix
	ZEKMK::SparseMatrixEID m;
	EXPECT_NO_THROW(m.resize(6, epr, index.data()));
}


TEST(ElementIndexGrid, adiOrderingsOfABlock) {
	ZEK::ElementIndexGrid g;
	g.setup({Element(0, 0, 0, 0), Element(0, 1, 0, 1), Element(1, 0, 0, 2), Element(1, 1, 0, 3)}, 2);
	std::vector<unsigned int> x, y;
	g.adiOrderings(x, y);
	// The x order runs along i first: (0, 0), (1, 0), (0, 1), (1, 1) carry the numbers 0, 2, 1, 3.
	// The y order runs along j first.
	EXPECT_EQ(x, (std::vector<unsigned int>{0, 2, 1, 3}));
	EXPECT_EQ(y, (std::vector<unsigned int>{0, 1, 2, 3}));
}


TEST(ElementIndexGrid, holeIsSkipped) {
	// 3 x 2 block without the element at (1, 0)
	//   row 1:  2 3 4
	//   row 0:  0 . 1
	ZEK::ElementIndexGrid g;
	g.setup({Element(0, 0, 0, 0), Element(2, 0, 0, 1), Element(0, 1, 0, 2), Element(1, 1, 0, 3),
			 Element(2, 1, 0, 4)}, 2);
	// Filled with six entries beforehand, so the call has to shrink the list to 5 elements and
	// replace the old values.
	std::vector<unsigned int> x = {9, 9, 9, 9, 9, 9}, y;
	g.adiOrderings(x, y);
	EXPECT_EQ(x, (std::vector<unsigned int>{0, 1, 2, 3, 4}));
	EXPECT_EQ(y, (std::vector<unsigned int>{0, 2, 3, 1, 4}));

	std::vector<unsigned int> index;
	unsigned int epr = 0;
	g.sparsityPattern(index, epr, 1);
	const Rows rows = splitRows(index, epr);
	EXPECT_EQ(rows[0], (std::vector<unsigned int>{0, 2, 2, 2, 2}));	// no neighbour at (1, 0)
	EXPECT_EQ(rows[3], (std::vector<unsigned int>{2, 3, 4, 4, 4}));
	EXPECT_EQ(rows[1], (std::vector<unsigned int>{1, 4, 4, 4, 4}));
}


TEST(ElementIndexGrid, threeDimensionalStencil) {
	// 2 x 1 x 2: numbers (i + 2k)
	ZEK::ElementIndexGrid g;
	g.setup({Element(0, 0, 0, 0), Element(1, 0, 0, 1), Element(0, 0, 1, 2), Element(1, 0, 1, 3)}, 3);
	std::vector<unsigned int> index;
	unsigned int epr = 0;
	g.sparsityPattern(index, epr, 1);
	EXPECT_EQ(epr, 7u);
	// Element 0 touches 1 along i and 2 along k; the remaining four of its seven places repeat the
	// 2.
	EXPECT_EQ(splitRows(index, epr), (Rows{{0, 1, 2, 2, 2, 2, 2}, {0, 1, 3, 3, 3, 3, 3},
										  {0, 2, 3, 3, 3, 3, 3}, {1, 2, 3, 3, 3, 3, 3}}));
	std::vector<unsigned int> x, y;
	g.adiOrderings(x, y);		// no 2D table for type 3: lists sized, entries untouched
	EXPECT_EQ(x, std::vector<unsigned int>(4, 0));
}


TEST(ElementIndexGrid, tableSmallerThanStencilStaysInsideItsRows) {
	// type 1 has room for 3 elements per row; a 2D neighbourhood must not write beyond it
	ZEK::ElementIndexGrid g;
	// Element 1 at (1, 0) has the neighbours 0, 2 and 3. With itself that makes 4 elements or 8
	// columns, but a row has 6 places.
	g.setup({Element(0, 0, 0, 0), Element(1, 0, 0, 1), Element(2, 0, 0, 2), Element(1, 1, 0, 3), Element(1, 2, 0, 4)}, 1);
	std::vector<unsigned int> index;
	unsigned int epr = 0;
	g.sparsityPattern(index, epr, 2);
	EXPECT_EQ(epr, 6u);
	EXPECT_EQ(index.size(), 5u*2*6);
	// an unknown type builds nothing
	g.setup({Element(0, 0, 0, 0)}, 7);
	// index still holds the 60 entries of the call before, so it has to be emptied.
	g.sparsityPattern(index, epr, 2);
	EXPECT_EQ(epr, 0u);
	EXPECT_TRUE(index.empty());
}
