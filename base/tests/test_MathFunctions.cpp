/*
 * Checks the numeric helpers: guarded versions of log, power and root functions, a tolerant
 * comparison, a smooth step and a string hash. The guarded functions throw an exception that names
 * the offending value and the function, and one table covers all of these failures. A second case
 * shows which inputs just pass, including those that are deliberately not checked. The remaining
 * cases compare results with worked numbers or reference hashes.
 */
#include <ZEK/MathFunctions.h>
#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

// One row of the failure table; call is just a label for the trace, f does the work.
struct CheckedFailure {
	const char *					call;
	std::function<double()>			f;
	const char *					message;
	const char *					location;
};

} // namespace


TEST(MathFunctions, CheckedFunctionsThrowNamingTheValue) {
	// Values appear in the message with six significant digits, so 50.000001 is refused yet
	// printed as 50.
	const CheckedFailure cases[] = {
		{"f_log10(0)",        [] { return ZEK::f_log10(0); },        "Negative or zero value in log function, x = 0",  "[ZEK::f_log10]"},
		{"f_log10(-2.5)",     [] { return ZEK::f_log10(-2.5); },     "Negative or zero value in log function, x = -2.5", "[ZEK::f_log10]"},
		{"f_log(-1e-20)",     [] { return ZEK::f_log(-1e-20); },     "Negative or zero value in log function, x = -1e-20", "[ZEK::f_log]"},
		{"f_pow10(50.000001)",[] { return ZEK::f_pow10(50.000001); },"Exponent too large in power function, exponent = 50", "[ZEK::f_pow10]"},
		{"f_pow10(123456789)",[] { return ZEK::f_pow10(123456789); },"Exponent too large in power function, exponent = 1.23457e+08", "[ZEK::f_pow10]"},
		// a real cube root of -8 exists, but negative bases are refused
		{"f_pow(-8,1/3)",     [] { return ZEK::f_pow(-8, 1.0/3); },  "Negative base in power function, base = -8", "[ZEK::f_pow]"},
		// the base is checked before the exponent
		{"f_pow(-1,100)",     [] { return ZEK::f_pow(-1, 100); },    "Negative base in power function, base = -1", "[ZEK::f_pow]"},
		{"f_pow(2,51)",       [] { return ZEK::f_pow(2, 51); },      "Exponent too large in power function, exponent = 51", "[ZEK::f_pow]"},
		{"f_sqrt(-0.1)",      [] { return ZEK::f_sqrt(-0.1); },      "Negative value in sqrt function, x = -0.1", "[ZEK::f_sqrt]"},
	};
	for (const CheckedFailure & c : cases) {
		SCOPED_TRACE(c.call);
		try {
			c.f();
			ADD_FAILURE() << "no exception";
		}
		catch (const ZEK::Exception & ex) {
			EXPECT_STREQ(ex.what(), c.message);
			// Exactly one entry: the function that detects the error is the one that reports it.
			// Asserted first because back() needs a non-empty stack.
			ASSERT_EQ(ex.messageStack().size(), 1u);
			EXPECT_EQ(ex.messageStack().back().m_location, c.location);
		}
	}
}


TEST(MathFunctions, CheckedFunctionsAtTheirLimits) {
	EXPECT_DOUBLE_EQ(ZEK::f_log10(1e-300), -300);
	EXPECT_DOUBLE_EQ(ZEK::f_log(std::exp(2.0)), 2);
	EXPECT_DOUBLE_EQ(ZEK::f_pow10(50), 1e50);       // the limit itself is computed
	// Far below the smallest double, so the result underflows to 0 without an error.
	EXPECT_EQ(ZEK::f_pow10(-400), 0);               // no lower limit
	EXPECT_EQ(ZEK::f_sqrt(0), 0);
	EXPECT_DOUBLE_EQ(ZEK::f_pow(2, 50), std::pow(2.0, 50));
	EXPECT_TRUE(std::isinf(ZEK::f_pow(0, -1)));    // not checked
	EXPECT_DOUBLE_EQ(ZEK::f_exp(1), std::exp(1.0));

	// not-a-number passes every check and propagates
	const double nan = std::numeric_limits<double>::quiet_NaN();
	// The range checks compare with < or >, which is false for NaN, so no exception is thrown.
	EXPECT_TRUE(std::isnan(ZEK::f_log10(nan)));
	EXPECT_TRUE(std::isnan(ZEK::f_log(nan)));
	EXPECT_TRUE(std::isnan(ZEK::f_pow10(nan)));
	EXPECT_TRUE(std::isnan(ZEK::f_pow(nan, 2)));
	EXPECT_TRUE(std::isnan(ZEK::f_sqrt(nan)));
}


TEST(MathFunctions, FuzzyEqualUsesAbsoluteToleranceWithBothEndsIncluded) {
	// 1 + 1e-10 is rounded when stored, and its distance from 1 is about 1.00000008e-10. A test of
	// the form fabs(a - b) <= 1e-10 would therefore fail rows two and three; comparing a with b
	// minus and b plus the tolerance passes them.
	struct { double a, b; bool equal; } cases[] = {
		{1, 1, true},
		{1, 1 + 1e-10, true},
		{1 + 1e-10, 1, true},
		{0, 2e-10, false},
		{2e-10, 0, false},
		{1e6, 1e6 + 1e-6, false},       // absolute, not relative
		{-5, -5 - 5e-11, true},
	};
	for (const auto & c : cases)
		EXPECT_EQ(ZEK::fuzzyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
}


TEST(MathFunctions, SmoothStep) {
	// With t = x/w the curve is 3t^2 - 2t^3, held at 0 below and at 1 above the width. For x = 0.5
	// and w = 2, t is 0.25 and the result 0.1875 - 0.03125 = 0.15625.
	struct { double x, w, expected; } cases[] = {
		{-1, 2, 0},
		{0, 2, 0},
		{1, 2, 0.5},
		{0.5, 2, 3 * 0.0625 - 2 * 0.015625},
		{2, 2, 1},
		{7, 2, 1},
	};
	for (const auto & c : cases)
		EXPECT_DOUBLE_EQ(ZEK::smoothStep(c.x, c.w), c.expected) << "x = " << c.x;

	EXPECT_DOUBLE_EQ(ZEK::smoothStepUnit(0), 0);
	EXPECT_DOUBLE_EQ(ZEK::smoothStepUnit(0.5), 0.5);
	EXPECT_DOUBLE_EQ(ZEK::smoothStepUnit(1), 1);
	// 3*4 - 2*8 = -4, so callers have to keep the argument between 0 and 1.
	EXPECT_DOUBLE_EQ(ZEK::smoothStepUnit(2), -4);   // no clamping
}


TEST(MathFunctions, SuperFastHashMatchesPublishedAlgorithm) {
	// reference values computed independently from the published algorithm
	struct { std::string text; std::uint32_t hash; } cases[] = {
		{"a", 291415938u},
		{"ab", 1366002500u},
		{"abc", 3535673738u},
		{"abcd", 3671636187u},
		{"Hello, world!", 1609733543u},
		{"C:/Projects/wall.k6p", 3664440957u},
		// tail bytes above 0x7f are taken as signed char
		{"\xb5", 1137406303u},
		{"x\xc2\xb5", 2874765340u},
		{"\xff\xfe\xfd", 1417302142u},
	};
	for (const auto & c : cases) {
		EXPECT_EQ(ZEK::superFastHash(c.text), c.hash) << c.text;
		// The pointer overload must agree with the string overload.
		EXPECT_EQ(ZEK::superFastHash(c.text.data(), static_cast<int>(c.text.size())), c.hash) << c.text;
	}
}


TEST(MathFunctions, SuperFastHashOfNothingIsZero) {
	EXPECT_EQ(ZEK::superFastHash(std::string()), 0u);
	// A null pointer gives 0 whatever the length says, so it is tested before any byte is read.
	EXPECT_EQ(ZEK::superFastHash(nullptr, 5), 0u);
	EXPECT_EQ(ZEK::superFastHash("abc", 0), 0u);
	EXPECT_EQ(ZEK::superFastHash("abc", -3), 0u);
}
