/*
 * Checks that a rectangle is set and printed in the order left, top, right, bottom, for unsigned
 * and floating-point fields.
 */
#include <ZEK/rectangle.h>

#include <gtest/gtest.h>

#include <sstream>


TEST(rectangle, SetAndStreamKeepTheFieldOrder) {
	ZEK::rectangle<unsigned int> r;
	EXPECT_EQ(r.left, 0u);
	EXPECT_EQ(r.bottom, 0u);
	// Four different values, so that any two swapped fields would show up.
	r.set(1, 4, 3, 2);
	EXPECT_EQ(r.left, 1u);
	EXPECT_EQ(r.top, 4u);
	EXPECT_EQ(r.right, 3u);
	EXPECT_EQ(r.bottom, 2u);
	std::ostringstream out;
	out << r;
	EXPECT_EQ(out.str(), "1 4 3 2");
}


TEST(rectangle, NoSelectionIsAllFieldsMinusOne) {
	// the editor marks "no selection" with -1 in every field of an unsigned rectangle
	const unsigned int none = static_cast<unsigned int>(-1);
	// Starts from other values, so the output proves that set replaces all four.
	ZEK::rectangle<unsigned int> r(0, 1, 2, 0);
	r.set(none, none, none, none);
	std::ostringstream out;
	out << r;
	EXPECT_EQ(out.str(), "4294967295 4294967295 4294967295 4294967295");

	const ZEK::rectangle<double> d(-0.5, 2.25, 1.5, 0);
	std::ostringstream outD;
	outD << d;
	EXPECT_EQ(outD.str(), "-0.5 2.25 1.5 0");
}
