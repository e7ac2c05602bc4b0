// Range text parsing, writing and comparisons.

#include <KORVINA/Range.h>

#include <algorithm>
#include <vector>

#include <ZEK/Exception.h>

#include "WriterTestSupport.h"

using namespace KORVINA;

namespace {

Range range(unsigned int l, unsigned int b, unsigned int k, unsigned int r, unsigned int t, unsigned int f) {
	Range x;
	x.set(l, b, k, r, t, f);
	return x;
}

} // namespace

TEST(RangeText, ParsesTwoAndThreeDimensionalTexts) {
	struct Case { const char * text; Range expected; const char * written; };
	const Case cases[] = {
		{ "0 0 4 2", range(0, 0, 0, 4, 2, 0), "0 0 4 2" },
		{ "4 2 0 0", range(0, 0, 0, 4, 2, 0), "0 0 4 2" },
		{ "0 0 1 4 2 3", range(0, 0, 1, 4, 2, 3), "0 0 1 4 2 3" },
		{ "0 0 3 4 2 1", range(0, 0, 1, 4, 2, 3), "0 0 1 4 2 3" },
		{ "0 0 4 2 7", range(0, 0, 0, 4, 2, 0), "0 0 4 2" },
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

TEST(RangeText, RejectsShortOrNonNumericTexts) {
	for (const char * text : { "0 0 4", "", "a b c d", "0 0 x 4" }) {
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
	EXPECT_TRUE(range(0, 0, 0, 0, 0, 0) < range(0, 0, 0, 0, 0, 4294967295u));	// unsigned comparison
	std::vector<Range> v = { a, b, range(0, 0, 0, 0, 1, 0) };
	std::sort(v.begin(), v.end());
	EXPECT_TRUE(v[0] == range(0, 0, 0, 0, 1, 0));
	EXPECT_TRUE(v[2] == a);

	const Range box = range(1, 1, 0, 4, 3, 2);
	EXPECT_TRUE(box.contains(box));
	EXPECT_TRUE(box.contains(range(2, 2, 1, 3, 3, 1)));
	EXPECT_FALSE(box.contains(range(1, 1, 0, 5, 3, 2)));
	EXPECT_FALSE(box.contains(range(0, 1, 0, 4, 3, 2)));
	EXPECT_FALSE(box.contains(range(1, 1, 0, 4, 3, 3)));
	EXPECT_TRUE(box != range(1, 1, 0, 4, 3, 1));
}
