// Range text parsing, writing and comparisons.

#include <KORVINA/Range.h>

#include <algorithm>
#include <list>
#include <string>
#include <vector>

#include <ZEK/Exception.h>

#include "WriterTestSupport.h"

using namespace KORVINA;

namespace {

// Arguments run left, bottom, back, right, top, front, the same order as the six-number text. A
// two-dimensional range passes 0 for both back and front.
Range range(unsigned int l, unsigned int b, unsigned int k, unsigned int r, unsigned int t, unsigned int f) {
	Range x;
	x.set(l, b, k, r, t, f);
	return x;
}

} // namespace

TEST(RangeText, ParsesTwoAndThreeDimensionalTexts) {
	struct Case { const char * text; Range expected; const char * written; };
	// Corners may be given in either order and are sorted per axis: "0 0 3 4 2 1" has back 3 and
	// front 1, which become 1 and 3. Writing gives four numbers when back and front are both 0.
	// With back 0 and front 5 all six must stay, or the depth would be lost.
	const Case cases[] = {
		{ "0 0 4 2", range(0, 0, 0, 4, 2, 0), "0 0 4 2" },
		{ "4 2 0 0", range(0, 0, 0, 4, 2, 0), "0 0 4 2" },
		{ "0 0 1 4 2 3", range(0, 0, 1, 4, 2, 3), "0 0 1 4 2 3" },
		{ "0 0 3 4 2 1", range(0, 0, 1, 4, 2, 3), "0 0 1 4 2 3" },
		{ "  1\t2 3 4 ", range(1, 2, 0, 3, 4, 0), "1 2 3 4" },
		{ "0 0 0 4 2 5", range(0, 0, 0, 4, 2, 5), "0 0 0 4 2 5" },
	};
	for (const Case & c : cases) {
		const Range r = Range::fromString(c.text);
		EXPECT_TRUE(r == c.expected) << c.text;
		writertest::Root root;
		r.writeXML(root());
		EXPECT_EQ(writertest::compact(root()->FirstChild()), std::string("<Range>") + c.written + "</Range>") << c.text;
	}
}

// "a b c d" has a valid count but no numbers, "0 0 4 2 7" has numbers but an invalid count; both
// end in the same outer message.
TEST(RangeText, RejectsShortOrNonNumericTexts) {
	for (const char * text : { "0 0 4", "", "a b c d", "0 0 x 4", "0 0 4 2 7" }) {
		try {
			Range::fromString(text);
			ADD_FAILURE() << "no exception for '" << text << "'";
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(std::string(ex.what()), std::string("Invalid or unsupported range format '") + text + "'");
			EXPECT_EQ(ex.messageStack().back().m_location, "[Range::fromString]");
		}
	}
}

TEST(RangeText, OrderEqualityAndContainment) {
	const Range a = range(0, 0, 0, 1, 1, 0);
	const Range b = range(0, 0, 0, 0, 5, 0);
	EXPECT_TRUE(b < a);		// right decides before top
	EXPECT_FALSE(a < b);
	EXPECT_FALSE(a < a);
	// Read as signed, 4294967295 would be -1 and sort before 0.
	EXPECT_TRUE(range(0, 0, 0, 0, 0, 0) < range(0, 0, 0, 0, 0, 4294967295u));	// unsigned comparison
	// Sorted by right and then top, the order is (0, 1), (0, 5), (1, 1), so a moves from first to
	// last.
	std::vector<Range> v = { a, b, range(0, 0, 0, 0, 1, 0) };
	std::sort(v.begin(), v.end());
	EXPECT_TRUE(v[0] == range(0, 0, 0, 0, 1, 0));
	EXPECT_TRUE(v[2] == a);

	// Bounds are inclusive, so the box contains itself. The three refused ranges each leave it by
	// one cell on one side: right 5 > 4, left 0 < 1, front 3 > 2.
	const Range box = range(1, 1, 0, 4, 3, 2);
	EXPECT_TRUE(box.contains(box));
	EXPECT_TRUE(box.contains(range(2, 2, 1, 3, 3, 1)));
	EXPECT_FALSE(box.contains(range(1, 1, 0, 5, 3, 2)));
	EXPECT_FALSE(box.contains(range(0, 1, 0, 4, 3, 2)));
	EXPECT_FALSE(box.contains(range(1, 1, 0, 4, 3, 3)));
	EXPECT_TRUE(box != range(1, 1, 0, 4, 3, 1));
}


// the editor reads a range by the project file's rule: a text it takes is one the solver takes,
// and one the solver refuses is refused here with the solver's reason, not cut to its first numbers
TEST(RangeText, TakesWhatTheProjectReaderTakes) {
	// The values are deliberately unsorted: with six of them left is 3 and right is 1, which is
	// reordered rather than refused. The count alone decides here.
	const char * const NUMBERS[] = { "3", "1", "4", "1", "5", "9", "2", "6" };
	for (std::size_t count = 0; count <= 8; ++count) {
		std::string text;
		for (std::size_t i = 0; i < count; ++i)
			text += (i > 0 ? " " : "") + std::string(NUMBERS[i]);
		SCOPED_TRACE(text);
		if (count == 4 || count == 6) {
			EXPECT_NO_THROW(Range::fromString(text));
			continue;
		}
		try {
			Range::fromString(text);
			ADD_FAILURE() << "no exception";
		}
		catch (ZEK::Exception & ex) {
			// The front entry holds the detailed reason, the back entry the general message that
			// what() returns. Both must be kept for the user to see why a text was refused.
			const std::list<ZEK::Exception::MessageEntry> & stack = ex.messageStack();
			ASSERT_EQ(stack.size(), 2u);
			EXPECT_EQ(stack.front().m_message, "Error reading range '" + text + "': a range is 4 cell indexes (left "
					  "bottom right top) or 6 (left bottom back right top front), not " + std::to_string(count) + ".");
		}
	}
	// words that begin with digits, signs, fractions and exponents are no cell indexes
	for (const char * text : { "0 0 4 2a", "0 0 4a 2", "1x 0 4 2 1 1", "0 0 -1 2", "0 0 1.5 2", "0 0 1e1 2",
							   "0 0 4 2 0x1 1", "0 0 4 99999999999" }) {
		// All these texts have four or six words, so they pass the count check and fail on a
		// single word. The last one is a plain number, but too large for a 32-bit unsigned index.
		SCOPED_TRACE(text);
		try {
			Range::fromString(text);
			ADD_FAILURE() << "no exception";
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(ex.messageStack().front().m_message, std::string("Error reading range '") + text
					  + "': the cell indexes are whole numbers from 0.");
			EXPECT_EQ(std::string(ex.what()), std::string("Invalid or unsupported range format '") + text + "'");
		}
	}
}
