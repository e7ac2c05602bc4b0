#include <gtest/gtest.h>

#include <sstream>

#include <ZEK/rectangle.h>

TEST(rectangle, SetKeepsTheEdgesAsGivenAndStreamsThemInOrder) {
	ZEK::rectangle<unsigned int> r;
	r.set(3, 1, 2, 4);	// no reordering: callers keep the order they passed
	EXPECT_EQ(r.left, 3u);
	EXPECT_EQ(r.top, 1u);
	EXPECT_EQ(r.right, 2u);
	EXPECT_EQ(r.bottom, 4u);
	std::ostringstream out;
	out << r;
	EXPECT_EQ(out.str(), "3 1 2 4");
}


TEST(rectangle, MinusOneInAllFieldsIsComparableAsNone) {
	const unsigned int none = static_cast<unsigned int>(-1);
	ZEK::rectangle<unsigned int> r(none, none, none, none);
	EXPECT_EQ(r, ZEK::rectangle<unsigned int>(none, none, none, none));
	r.set(0, 0, 0, 0);
	EXPECT_NE(r, ZEK::rectangle<unsigned int>(none, none, none, none));
	std::ostringstream out;
	out << ZEK::rectangle<int>(-1, -1, -1, -1);
	EXPECT_EQ(out.str(), "-1 -1 -1 -1");
}
