/*
 * Checks how ranges and square matrices are parsed from text, and how ranges are written back.
 * Range tests wrap the text in a small XML document, call readXML and compare the indexes, the
 * text forms or the error messages. Failure tests fill the range first, so that a partly applied
 * read would show. Matrix tests pass text straight to matrixFromText and look at entries,
 * dimensions and the storage layout.
 */
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include <KORVINA/DenseMatrix.h>
#include <KORVINA/Range.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;

namespace {

// The expected text has four numbers when back and front are both 0, and six otherwise.
struct RangeCase {
	const char *	text;
	unsigned int	expected[6];	// left, bottom, back, right, top, front
	const char *	toString;
};

// The text goes into the XML unescaped, so it must hold no markup characters. Errors from readXML
// pass through to the caller.
Range rangeFromXml(const std::string & text) {
	XmlFixture xml("<Range>" + text + "</Range>");
	Range r;
	r.readXML(xml.root());
	return r;
}

} // namespace


TEST(Range, ReadsFourAndSixNumberFormsAndOrdersPairs) {
	// Ordering works per axis: in "9 4 0 0" left 9 swaps with right 0 and bottom 4 with top 0,
	// which gives "0 0 9 4".
	const RangeCase CASES[] = {
		{ "0 0 9 4",		{0, 0, 0, 9, 4, 0},	"0 0 9 4" },
		{ "9 4 0 0",		{0, 0, 0, 9, 4, 0},	"0 0 9 4" },
		{ "1 2 3 4 5 6",	{1, 2, 3, 4, 5, 6},	"1 2 3 4 5 6" },
		{ "4 5 6 1 2 3",	{1, 2, 3, 4, 5, 6},	"1 2 3 4 5 6" },
		{ "0 0 0 3 3 2",	{0, 0, 0, 3, 3, 2},	"0 0 0 3 3 2" },	// back 0, front 2: six numbers
		{ "\n  7 8 9 10  \r\n",	{7, 8, 0, 9, 10, 0},	"7 8 9 10" },
	};
	for (const RangeCase & c : CASES) {
		SCOPED_TRACE(c.text);
		const Range r = rangeFromXml(c.text);
		EXPECT_EQ(r.m_left, c.expected[0]);
		EXPECT_EQ(r.m_bottom, c.expected[1]);
		EXPECT_EQ(r.m_back, c.expected[2]);
		EXPECT_EQ(r.m_right, c.expected[3]);
		EXPECT_EQ(r.m_top, c.expected[4]);
		EXPECT_EQ(r.m_front, c.expected[5]);
		EXPECT_EQ(r.toString(), c.toString);
		// the text form reads back into the same range
		const Range again = rangeFromXml(r.toString());
		// Compared through formattedString because it shows all six indexes, even a back and front
		// of 0.
		EXPECT_EQ(again.formattedString(), r.formattedString());
	}
}


// only the 4- and 6-number forms are ranges: a fifth or seventh number was dropped without a word
TEST(Range, OtherCountsOfNumbersFailAndLeaveRangeUnchanged) {
	const std::pair<const char *, int> CASES[] = {
		{ "1 2 3", 3 }, { "", 0 }, { "0 0 5 0 0", 5 }, { "168 0 192 0 7", 5 }, { "1 2 3 4 5 6 7", 7 },
	};
	for (const auto & c : CASES) {
		SCOPED_TRACE(c.first);
		XmlFixture xml(std::string("<Range>") + c.first + "</Range>");
		Range r;
		r.set(1, 1, 1, 2, 2, 2);
		EXPECT_EQ(thrownChain([&]() { r.readXML(xml.root()); }),
				  std::vector<std::string>{"Error reading range '" + std::string(c.first) + "': a range is 4 cell "
										   "indexes (left bottom right top) or 6 (left bottom back right top front), "
										   "not " + std::to_string(c.second) + "."});
		EXPECT_EQ(r.formattedString(), "[1, 1, 1] - [2, 2, 2]");
	}
}


TEST(Range, IndexesAreWholeNumbersFromZero) {
	// Each text has four or six entries, so the count check passes and the number format alone
	// causes the error.
	for (const char * text : { "0 0 -1 0", "0 0 5 1.5", "0 0 5 4x", "0 0 5 0x4", "1 2 3 4 5 1e1",
							 "a b c d", "1 2 x 4" }) {
		SCOPED_TRACE(text);
		XmlFixture xml(std::string("<Range>") + text + "</Range>");
		Range r;
		r.set(1, 1, 1, 2, 2, 2);
		EXPECT_EQ(thrownChain([&]() { r.readXML(xml.root()); }),
				  std::vector<std::string>{"Error reading range '" + std::string(text)
										   + "': the cell indexes are whole numbers from 0."});
		EXPECT_EQ(r.formattedString(), "[1, 1, 1] - [2, 2, 2]");
	}
}


TEST(Range, TextForms) {
	Range r;
	// The same value as Range::NOT_SET, which the untouched range below is compared with.
	EXPECT_EQ(r.m_left, 4294967295u); // never set
	r.set(1, 2, 3, 4, 5, 6);
	EXPECT_EQ(r.formattedString(), "[1, 2, 3] - [4, 5, 6]");
	EXPECT_EQ(r.toString(), "1 2 3 4 5 6");
	r.set(0, 0, 0, 9, 4, 0);
	EXPECT_EQ(r.formattedString(), "[0, 0, 0] - [9, 4, 0]");

	// stream extraction stops on failure without touching the range
	std::istringstream in("1 2");
	Range s;
	in >> s;
	EXPECT_TRUE(in.fail());
	EXPECT_EQ(s.m_left, Range::NOT_SET);
}


TEST(DenseMatrix, ResizeKeepsEntries) {
	DenseMatrix m;
	m.resize(2, 2);
	m(1, 0) = 5;
	m.resize(3, 3);
	EXPECT_EQ(m.m_rows, 3u);
	EXPECT_EQ(m.m_cols, 3u);
	EXPECT_EQ(m(1, 0), 5);
	EXPECT_EQ(m(2, 2), 0);
	// The outer vector of m_data holds columns, the inner ones rows.
	EXPECT_EQ(m.m_data.size(), 3u);
	EXPECT_EQ(m.m_data[0].size(), 3u);
}


TEST(DenseMatrix, FromText) {
	DenseMatrix m;
	matrixFromText("[1,0,0;0,1,0;0,0,1]", m);
	// Stops here on a wrong size, before the loop indexes entries that may not exist.
	ASSERT_EQ(m.m_rows, 3u);
	for (unsigned int i = 0; i < 3; ++i)
		for (unsigned int j = 0; j < 3; ++j)
			EXPECT_EQ(m(i, j), i == j ? 1.0 : 0.0);

	DenseMatrix one;
	// A bare number without brackets gives a 1x1 matrix.
	matrixFromText("2", one);
	ASSERT_EQ(one.m_rows, 1u);
	ASSERT_EQ(one.m_cols, 1u);
	EXPECT_EQ(one(0, 0), 2);

	// entries that no value reaches keep their value; stored column by column
	DenseMatrix part;
	part.resize(2, 2);
	part(1, 1) = 7;
	// The second row has one value, so (1, 1) gets none and stays 7.
	matrixFromText("[0.5,-2;3]", part);
	EXPECT_EQ(part(0, 0), 0.5);
	EXPECT_EQ(part(0, 1), -2);
	// Row 0, column 1: the column index comes first in m_data.
	EXPECT_EQ(part.m_data[1][0], -2);
	EXPECT_EQ(part(1, 0), 3);
	EXPECT_EQ(part(1, 1), 7);
}


TEST(DenseMatrix, FromTextErrors) {
	DenseMatrix m;
	EXPECT_EQ(thrownChain([&]() { matrixFromText("[1,x;0,1]", m); }),
			  std::vector<std::string>{"Could not convert 'x' into value."});
	// a row longer than the square matrix is refused instead of writing past it
	const std::vector<std::string> chain = thrownChain([&]() { matrixFromText("[1,0,0,4;0,1,0;0,0,1]", m); });
	// Needed before chain[0] is read. The text has three rows, hence three columns, and its first
	// row has four values.
	ASSERT_EQ(chain.size(), 1u);
	EXPECT_EQ(chain[0], "Row #1 of matrix '[1,0,0,4;0,1,0;0,0,1]' has 4 values, but the matrix has only 3 columns.");
}
