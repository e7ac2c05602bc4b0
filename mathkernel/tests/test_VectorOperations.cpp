/*
 * Checks the vector kernels of ZEKMK against plain loops that compute the same formula on the same
 * input. The inputs come from a deterministic generator, and the length sweep compares results by
 * bit pattern, so a kernel that rounds differently fails. Further tests cover length zero, a NaN
 * factor, an infinite operand and output that aliases an input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <ZEKMK/VectorOperations.h>

namespace {

// The reciprocal term gives most entries a non-terminating binary fraction, so a changed order of
// operations can show up in the last bits. The 3.0 keeps the division in floating point and the
// divisor above zero.
std::vector<double> sample(unsigned int n, double scale) {
	std::vector<double> v(n);
	for (unsigned int i = 0; i < n; ++i)
		v[i] = scale*(0.37*i - 1.3) + 1.0/(i + 3.0);
	return v;
}

// Unlike ==, memcmp tells +0 from -0 and accepts identical NaNs. The empty check avoids handing
// memcmp a possibly null data().
bool sameBits(const std::vector<double> & a, const std::vector<double> & b) {
	return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size()*sizeof(double)) == 0);
}

} // namespace


// Every length exercises the leading part (n mod 8) and the groups of eight; results must
// equal the plain element-wise formulas bit for bit.
TEST(VectorOperations, unrolledLoopsMatchElementwiseFormulas) {
	// For example, 31 gives 7 leading entries and three groups, while 8 and 16 have no leading
	// part.
	for (unsigned int n : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 15u, 16u, 17u, 31u}) {
		SCOPED_TRACE(n);
		const std::vector<double> x = sample(n, 1.7);
		const std::vector<double> y0 = sample(n, -0.9);
		const double a = 0.3;
		const double b = -2.5;
		std::vector<double> ref(n);
		std::vector<double> y;

		y = y0;
		ZEKMK::vector_add(n, a, x.data(), y.data());
		for (unsigned int i = 0; i < n; ++i) ref[i] = y0[i] + a*x[i];
		EXPECT_TRUE(sameBits(y, ref));

		y = y0;
		ZEKMK::vector_add(n, 1.0, x.data(), y.data());
		for (unsigned int i = 0; i < n; ++i) ref[i] = y0[i] + x[i];
		EXPECT_TRUE(sameBits(y, ref));

		y.assign(n, 0.0);
		ZEKMK::vector_copy(n, x.data(), y.data());
		EXPECT_TRUE(sameBits(y, x));

		// The filler 99 makes an entry the kernel fails to write show up as a mismatch.
		std::vector<double> z(n, 99.0);
		ZEKMK::vector_linear_sum(n, a, x.data(), b, y0.data(), z.data());
		for (unsigned int i = 0; i < n; ++i) ref[i] = a*x[i] + b*y0[i];
		EXPECT_TRUE(sameBits(z, ref));

		y.assign(n, 0.0);
		ZEKMK::vector_scale(n, a, x.data(), y.data());
		for (unsigned int i = 0; i < n; ++i) ref[i] = a*x[i];
		EXPECT_TRUE(sameBits(y, ref));

		y = x;
		ZEKMK::vector_scale_by(n, b, y.data());
		for (unsigned int i = 0; i < n; ++i) ref[i] = b*x[i];
		EXPECT_TRUE(sameBits(y, ref));

		y = y0;
		ZEKMK::vector_sub(n, x.data(), y.data());
		for (unsigned int i = 0; i < n; ++i) ref[i] = y0[i] - x[i];
		EXPECT_TRUE(sameBits(y, ref));
	}
}


TEST(VectorOperations, zeroLengthTouchesNothing) {
	std::vector<double> x = {1.0, 2.0};
	std::vector<double> y = {3.0, 4.0};
	const std::vector<double> x0 = x;
	const std::vector<double> y0 = y;
	ZEKMK::vector_add(0, 2.0, x.data(), y.data());
	ZEKMK::vector_add(0, 1.0, x.data(), y.data());
	ZEKMK::vector_copy(0, x.data(), y.data());
	// Null pointers are passed here, so the kernel must not dereference them when the length is
	// zero.
	ZEKMK::vector_copy(0, nullptr, nullptr);
	ZEKMK::vector_linear_sum(0, 1.0, x.data(), 1.0, x.data(), y.data());
	ZEKMK::vector_scale(0, 2.0, x.data(), y.data());
	ZEKMK::vector_scale_by(0, 2.0, x.data());
	ZEKMK::vector_sub(0, x.data(), y.data());
	EXPECT_EQ(x, x0);
	EXPECT_EQ(y, y0);
}


TEST(VectorOperations, addWithNaNFactorGivesNaN) {
	// 11 splits into 3 leading entries and one group of eight, so NaN must propagate through both.
	const unsigned int n = 11;
	const std::vector<double> x = sample(n, 1.0);
	std::vector<double> y = sample(n, 2.0);
	ZEKMK::vector_add(n, std::numeric_limits<double>::quiet_NaN(), x.data(), y.data());
	for (double v : y)
		EXPECT_TRUE(std::isnan(v));
}


TEST(VectorOperations, linearSumCopiesOnlyFiniteValuesAndWorksInPlace) {
	const unsigned int n = 10;
	const std::vector<double> x = sample(n, 1.0);
	std::vector<double> y = sample(n, 3.0);
	std::vector<double> z(n, 0.0);
	ZEKMK::vector_linear_sum(n, 1.0, x.data(), 0.0, y.data(), z.data());
	EXPECT_EQ(z, x);

	// 0 * infinity is NaN
	y[4] = std::numeric_limits<double>::infinity();
	// Treating b = 0 as a plain copy of x would leave z[4] finite and fail here.
	ZEKMK::vector_linear_sum(n, 1.0, x.data(), 0.0, y.data(), z.data());
	EXPECT_TRUE(std::isnan(z[4]));
	EXPECT_EQ(z[3], x[3]);

	// z identical to y: y is overwritten element by element
	std::vector<double> w = sample(n, 3.0);
	// The expected values need the original input, which the call overwrites.
	const std::vector<double> w0 = w;
	ZEKMK::vector_linear_sum(n, 2.0, x.data(), -1.0, w.data(), w.data());
	for (unsigned int i = 0; i < n; ++i)
		EXPECT_EQ(w[i], 2.0*x[i] + -1.0*w0[i]);
}
