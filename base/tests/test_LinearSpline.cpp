/*
 * Exercises LinearSpline and the generator that fills it by sampling a function. Data enters
 * through setValues, text or a binary stream; the first two drop repeated x-values and validate,
 * while the binary path leaves validation to the caller. Evaluation is then compared with
 * hand-computed numbers and with an independent binary search. CaptureHandler collects the
 * messages issued on the way, Function counts evaluations, and exceptionText turns a thrown error
 * into a string that can be compared.
 */
#include <ZEK/LinearSpline.h>
#include <ZEK/LinearSplineGenerator.h>
#include <ZEK/ScalarFunction.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using ZEK::LinearSpline;

namespace {

/*! Records every message while it is the active handler. */
class CaptureHandler : public ZEK::MessageHandler {
public:
	// Becomes the active handler for the lifetime of the object. The destructor goes back to the
	// default handler and not to the previous one, so captures must not be nested.
	CaptureHandler() { ZEK::MessageRouter::instance().setActive(this); }
	~CaptureHandler() override { ZEK::MessageRouter::instance().resetToDefault(); }

	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID, int verbose) override {
		m_messages.push_back(msg);
		m_types.push_back(type);
		m_functionIDs.push_back(functionID);
		m_levels.push_back(verbose);
	}

	// The four vectors grow together: entry i of each belongs to the same message.
	std::vector<std::string>		m_messages;
	std::vector<ZEK::MessageType>	m_types;
	std::vector<std::string>		m_functionIDs;
	std::vector<int>				m_levels;
};

/*! A scalar function from a lambda, counting its evaluations. */
class Function : public ZEK::ScalarFunction {
public:
	explicit Function(std::function<double(double)> f) : m_f(std::move(f)) {}
	double value(double x) const override { ++m_evals; return m_f(x); }
	std::function<double(double)>	m_f;
	// Mutable because value() is const but still has to count.
	mutable unsigned int			m_evals = 0;
};

/*! Runs f and returns the newest message and location of the ZEK::Exception it throws. */
template <typename F>
std::string exceptionText(F f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		return std::string(ex.what()) + " " + ex.messageStack().back().m_location;
	}
	// Returned when f finishes normally, so a comparison with the expected text fails readably.
	// Exceptions of other types are not caught here.
	return "no exception";
}

using Values = std::vector<double>;

} // namespace


TEST(LinearSpline, SetValuesDropsRepeatedX) {
	struct Case {
		Values x, y;
		Values xExpected, yExpected;
		std::vector<std::string> warnings;
	};
	// Of a run of equal x-values the first y is kept, except at the end of the data, where the
	// last y wins so that the spline ends on the final value: {0, 1, 1} with {0, 1, 5} becomes {0,
	// 1} with {0, 5}. A run is reported once however long it is, while the closing message counts
	// every dropped value. If the last y equals the kept one, as in {0, 1, 1, 1}, there is no
	// message about copying it.
	const Case cases[] = {
		{ {0, 1, 2}, {0, 1, 3}, {0, 1, 2}, {0, 1, 3}, {} },
		{ {0, 1, 1, 2}, {0, 1, 2, 3}, {0, 1, 2}, {0, 1, 3},
		  { "Duplicate x-value 1 found (and skipped).", "Skipped a total of 1 values because of duplicate x-values." } },
		{ {0, 1, 1}, {0, 1, 5}, {0, 1}, {0, 5},
		  { "Duplicate x-value 1 found (and skipped).",
			"Duplicate x-value found at the end. End y value 5 copied to the new spline (old y value: 1).",
			"Skipped a total of 1 values because of duplicate x-values." } },
		{ {0, 1, 1, 1}, {0, 1, 1, 1}, {0, 1}, {0, 1},
		  { "Duplicate x-value 1 found (and skipped).", "Skipped a total of 2 values because of duplicate x-values." } },
		{ {0.5, 0.5, 1, 1, 2}, {1, 2, 3, 4, 5}, {0.5, 1, 2}, {1, 3, 5},
		  { "Duplicate x-value 0.5 found (and skipped).", "Duplicate x-value 1 found (and skipped).",
			"Skipped a total of 2 values because of duplicate x-values." } },
		{ {3}, {7}, {3}, {7}, {} },
	};
	for (const Case & c : cases) {
		// A fresh handler for each case, so messages of an earlier case cannot leak into the
		// comparison.
		CaptureHandler h;
		LinearSpline s;
		s.setValues(c.x, c.y);
		EXPECT_EQ(s.x(), c.xExpected);
		EXPECT_EQ(s.y(), c.yExpected);
		EXPECT_TRUE(s.valid());
		EXPECT_EQ(s.size(), c.yExpected.size());
		// One slope per interval, therefore none for the single knot of the last case.
		EXPECT_EQ(s.slopes().size(), c.xExpected.size() - 1);
		EXPECT_EQ(h.m_messages, c.warnings);
		for (std::size_t i = 0; i < h.m_messages.size(); ++i) {
			EXPECT_EQ(h.m_types[i], ZEK::MessageType::Warning);
			EXPECT_EQ(h.m_functionIDs[i], "[LinearSpline::eliminateConsecutive]");
			EXPECT_EQ(h.m_levels[i], 3);
		}
	}
}


TEST(LinearSpline, SetValuesErrors) {
	CaptureHandler h;
	LinearSpline s;
	EXPECT_EQ(exceptionText([&]{ s.setValues({0, 1}, {0}); }), "X and Y vector size mismatch. [LinearSpline::setValues]");
	EXPECT_EQ(exceptionText([&]{ s.setValues({}, {}); }), "Input vectors are empty. [LinearSpline::setValues]");
	// The index names the left knot of the offending pair: x[1] = 2 is not below x[2] = 1.
	EXPECT_EQ(exceptionText([&]{ s.setValues({0, 2, 1}, {0, 1, 2}); }),
			  "Error generating spline for linear interpolation: X values are not strictly monotonic increasing "
			  "(at position/index 1). [LinearSpline::setValues]");
	EXPECT_FALSE(s.valid());
	// equal values that are not adjacent are not dropped, validation rejects them
	EXPECT_EQ(exceptionText([&]{ s.setValues({0, 1, 0, 1}, {0, 1, 2, 3}); }),
			  "Error generating spline for linear interpolation: X values are not strictly monotonic increasing "
			  "(at position/index 1). [LinearSpline::setValues]");
	// a NaN knot counts as not increasing
	const double nan = std::numeric_limits<double>::quiet_NaN();
	// Comparisons with NaN are false, so validation has to demand that x[i] < x[i+1] holds. A test
	// for x[i] >= x[i+1] would let the NaN through.
	EXPECT_THROW(s.setValues({0, nan, 2}, {0, 1, 2}), ZEK::Exception);
	EXPECT_FALSE(s.valid());
}


TEST(LinearSpline, ValidateAndComputeSlopes) {
	LinearSpline s;
	// Preset text shows that a failure replaces the old content instead of appending to it.
	std::string err = "old";
	EXPECT_FALSE(s.validateAndComputeSlopes(err));
	EXPECT_EQ(err, "Invalid vector dimensions.");

	s.setValues({0, 1, 3}, {0, 2, 3});
	// (2-0)/(1-0) = 2 and (3-2)/(3-1) = 0.5.
	EXPECT_EQ(s.slopes(), (Values{2, 0.5}));

	// Hand-made stream with two x and one y value: each vector is a 32-bit count followed by raw
	// doubles. setValues refuses such a mismatch, so readBinary is the way to get it into the
	// spline.
	std::stringstream bin;
	const std::uint32_t two = 2, one = 1;
	const double xs[2] = {0, 1}, ys[1] = {5};
	bin.write(reinterpret_cast<const char *>(&two), 4).write(reinterpret_cast<const char *>(xs), 16);
	bin.write(reinterpret_cast<const char *>(&one), 4).write(reinterpret_cast<const char *>(ys), 8);
	s.readBinary(bin);
	EXPECT_FALSE(s.validateAndComputeSlopes(err));
	EXPECT_EQ(err, "Invalid vector dimensions.");
	// The spline was valid with two slopes before this read; neither the flag nor the slopes may
	// survive.
	EXPECT_FALSE(s.valid());
	EXPECT_TRUE(s.slopes().empty());
}


TEST(LinearSpline, Value) {
	LinearSpline s;
	s.setValues({3}, {7});
	for (double x : {-1e10, 0.0, 3.0, 5.0})
		EXPECT_EQ(s.value(x), 7);
	// A single knot has no slope, so linear extrapolation also gives the constant value.
	s.setExtrapolationMethod(LinearSpline::EM_Linear);
	EXPECT_EQ(s.value(100), 7);

	s.setValues({0, 10}, {0, 100});
	EXPECT_EQ(s.extrapolationMethod(), LinearSpline::EM_Constant);	// reset by setValues
	// The only interval has slope 10, so linear extrapolation gives 0 - 1*10 = -10 at -1 and 100 +
	// 1*10 = 110 at 11. Inside the range and at both ends the two methods agree.
	const struct { double x, constant, linear; } cases[] = {
		{ 2.5, 25, 25 }, { 0, 0, 0 }, { 10, 100, 100 }, { -1, 0, -10 }, { 11, 100, 110 },
	};
	for (const auto & c : cases) {
		s.setExtrapolationMethod(LinearSpline::EM_Constant);
		EXPECT_EQ(s.value(c.x), c.constant) << c.x;
		s.setExtrapolationMethod(LinearSpline::EM_Linear);
		EXPECT_EQ(s.value(c.x), c.linear) << c.x;
	}

	// knots are met exactly
	s.setValues({0.1, 0.3, 0.7}, {1.1, 2.3, 3.7});
	// Exact comparison on purpose: rounding in the interpolation must not shift the value at a
	// knot.
	for (std::size_t i = 0; i < 3; ++i)
		EXPECT_EQ(s.value(s.x()[i]), s.y()[i]);
	EXPECT_DOUBLE_EQ(s.value(0.5), 3.0);

	// no data: an exception, never a read past the data
	s.clear();
	EXPECT_EQ(s.extrapolationMethod(), LinearSpline::EM_Constant);
	EXPECT_FALSE(s.valid());
	EXPECT_EQ(exceptionText([&]{ s.value(1); }), "Cannot evaluate an empty spline. [LinearSpline::value]");
	EXPECT_EQ(exceptionText([&]{ s.stepValue(1); }), "Cannot evaluate an empty spline. [LinearSpline::stepValue]");
	EXPECT_THROW(LinearSpline().value(0), ZEK::Exception);
}


TEST(LinearSpline, StepValue) {
	LinearSpline s;
	s.setValues({0, 1, 2}, {10, 20, 30});
	// The y of the last knot at or below x applies: 1.999 still gives 20, and 2 already gives 30.
	// Below the first knot the first y is used.
	const struct { double x, expected; } cases[] = {
		{ 0.5, 10 }, { 1, 20 }, { 5, 30 }, { -3, 10 }, { 0, 10 }, { 1.999, 20 }, { 2, 30 },
	};
	for (const auto & c : cases)
		EXPECT_EQ(s.stepValue(c.x), c.expected) << c.x;
	s.setValues({4}, {8});
	EXPECT_EQ(s.stepValue(-1), 8);
}


namespace {

/*! Interpolation by a full binary search: the reference of the look-ups below. */
double searchedValue(const std::vector<double> & x, const std::vector<double> & y, double q, bool linear) {
	// Expects increasing x with at least one knot, and at least two for linear extrapolation.
	const std::size_t n = x.size();
	if (q > x[n-1])
		return linear ? y[n-1] + (q - x[n-1])*((y[n-1] - y[n-2])/(x[n-1] - x[n-2])) : y[n-1];
	// First knot not below q. Index 0 therefore means q <= x[0], and otherwise q lies in the
	// interval from i-1 to i.
	const std::size_t i = static_cast<std::size_t>(std::lower_bound(x.begin(), x.end(), q) - x.begin());
	if (i == 0)
		return linear ? y[0] + (q - x[0])*((y[1] - y[0])/(x[1] - x[0])) : y[0];
	// The results are compared bit for bit, so the form of this expression matters; at a knot t is
	// 1 and y[i] comes out exactly. For q = 0.1 in the data below, i is 3, t is 0.1/0.25 = 0.4 and
	// the result 0.6*(-2) + 0.4*7 = 1.6.
	const double t = (q - x[i-1])/(x[i] - x[i-1]);
	return (1 - t)*y[i-1] + t*y[i];
}

} // namespace


/*! Look-ups in any order (neighbouring intervals, jumps, knots, ends, a copy, data replaced by
	fewer knots) give bit for bit the values of a full binary search. */
TEST(LinearSpline, LookupSequenceMatchesBinarySearch) {
	const std::vector<double> x = { -2, -1.5, 0, 0.25, 1, 3, 3.5, 8, 20 };
	const std::vector<double> y = { 4, 1, -2, 7, 0.5, 0.25, 9, -3, 11 };
	// The order is part of the check: neighbours, long jumps and repeated intervals follow each
	// other on the same object. The nextafter values sit one representable step beside a knot,
	// where a wrong interval is easiest to pick.
	const std::vector<double> queries = {
		0.1, 0.2, 0.3, 0.9, 1.0, 1.1, 3.2, 3.5, 0.26, 0.25, -1.9, 19.9, 20, 25, -2, -7, 3.4, 3.6, 0.3, 0.1,
		-1.5, -1.49, std::nextafter(0.0, 1.0), std::nextafter(3.0, 0.0), 3, 8, 7.99, 4, 2.5, 1.5, 0.6, 0.26 };
	for (const bool linear : { false, true }) {
		LinearSpline s;
		s.setValues(x, y);
		s.setExtrapolationMethod(linear ? LinearSpline::EM_Linear : LinearSpline::EM_Constant);
		for (double q : queries) {
			EXPECT_EQ(s.value(q), searchedValue(x, y, q, linear)) << q;
			// First knot above q, so the step value belongs to the knot before it; 0 means q lies
			// below the data, as for -7, and y[0] applies.
			const std::size_t i = static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), q) - x.begin());
			EXPECT_EQ(s.stepValue(q), y[i == 0 ? 0 : i - 1]) << q;
			// Copied after a look-up, so whatever position the source has reached must also be
			// usable in the copy.
			const LinearSpline copy(s);
			EXPECT_EQ(copy.value(q), searchedValue(x, y, q, linear)) << q;
		}
		// a look-up near the end, then fewer knots: the old interval must not be used
		EXPECT_EQ(s.value(19), searchedValue(x, y, 19, linear));
		// The look-up at 19 ended in the eighth interval; now there is only one.
		s.setValues({0, 1}, {0, 10});
		EXPECT_EQ(s.value(0.5), 5);
		EXPECT_EQ(s.stepValue(0.5), 0);
	}
}


TEST(LinearSpline, ReadFromText) {
	CaptureHandler h;
	LinearSpline s;
	s.setExtrapolationMethod(LinearSpline::EM_Linear);
	std::string err;
	// Any mix of blanks, tabs and line ends separates the numbers. The second x = 1 is dropped
	// with its y = 7, which accounts for the two messages counted below.
	EXPECT_TRUE(s.tryRead("0 1 1\t2\r\n", " 5 6 7 8 ", &err));
	EXPECT_EQ(s.x(), (Values{0, 1, 2}));
	EXPECT_EQ(s.y(), (Values{5, 6, 8}));
	EXPECT_EQ(s.extrapolationMethod(), LinearSpline::EM_Linear);	// not changed by reading
	EXPECT_EQ(h.m_messages.size(), 2u);

	EXPECT_FALSE(s.tryRead("1 2 3", "4 5", &err));
	EXPECT_EQ(err, "Number of x [3] and y [2] values differs!");
	// Missing data is reported before the counts are compared; otherwise the text would speak of 0
	// and 2 values.
	EXPECT_FALSE(s.tryRead("", "4 5", &err));
	EXPECT_EQ(err, "Missing data to read!");
	EXPECT_FALSE(s.tryRead("2 1", "4 5", &err));
	EXPECT_EQ(err, "X values are not strictly monotonic increasing (at position/index 0).");
	EXPECT_FALSE(s.valid());
	// The error text is optional, and failing without it must not write anywhere.
	EXPECT_FALSE(s.tryRead("2 1", "4 5"));	// without error text
	// a token that is no number throws
	EXPECT_THROW(s.tryRead("1 x 3", "4 5 6", &err), ZEK::Exception);

	// read fails with the same texts as tryRead, but as an exception.
	EXPECT_EQ(exceptionText([&]{ s.read("1 2 3", "4 5"); }), "Number of x [3] and y [2] values differs! [LinearSpline::read]");
	EXPECT_EQ(exceptionText([&]{ s.read("  ", ""); }), "Missing data to read! [LinearSpline::read]");
	s.read("1 2", "3 4");
	EXPECT_TRUE(s.valid());
	EXPECT_EQ(s.value(1.5), 3.5);
}


TEST(LinearSpline, WriteText) {
	LinearSpline s;
	s.setValues({0, 0.5, 1000000}, {1, -2.25, 1e-7});
	std::ostringstream out;
	out << std::left;	// the caller's alignment is not used and not changed
	s.write(out, 2);
	// The x row comes first, then the y row, right-aligned with six significant digits, so 1000000
	// appears as 1e+06.
	EXPECT_EQ(out.str(),
			  "                0              0.5            1e+06  \n"
			  "                1            -2.25            1e-07  \n");
	EXPECT_TRUE(out.flags() & std::ios_base::left);
	std::ostringstream empty;
	LinearSpline().write(empty, 0);
	// Both rows are written even without values, hence two line ends.
	EXPECT_EQ(empty.str(), "\n\n");
}


TEST(LinearSpline, BinaryForm) {
	LinearSpline s;
	s.setValues({0, 1, 4}, {2, 3, -1});
	std::stringstream bin;
	s.writeBinary(bin);
	// Two vectors, each with a 4-byte count and three 8-byte doubles: 56 bytes.
	EXPECT_EQ(bin.str().size(), 4u + 3*8 + 4 + 3*8);

	LinearSpline r;
	r.readBinary(bin);
	EXPECT_EQ(r.x(), s.x());
	EXPECT_EQ(r.y(), s.y());
	EXPECT_FALSE(r.valid());	// slopes and valid flag are left to the caller
	EXPECT_TRUE(r.slopes().empty());
	// interpolation and extrapolation work before validation
	EXPECT_EQ(r.value(0.5), 2.5);
	r.setExtrapolationMethod(LinearSpline::EM_Linear);
	// There are no stored slopes yet, so the end slope has to come from the last two knots:
	// (-1-3)/(4-1) = -4/3, applied over a distance of 1.
	EXPECT_DOUBLE_EQ(r.value(5), -1 - 4.0/3);
	// The first interval has slope 1, so 2 - 1 = 1.
	EXPECT_EQ(r.value(-1), 1);

	// x and y of different lengths: evaluation refuses instead of reading past y
	std::stringstream bad;
	const std::uint32_t two = 2, one = 1;
	const double xs[2] = {0, 1}, ys[1] = {5};
	bad.write(reinterpret_cast<const char *>(&two), 4).write(reinterpret_cast<const char *>(xs), 16);
	bad.write(reinterpret_cast<const char *>(&one), 4).write(reinterpret_cast<const char *>(ys), 8);
	r.readBinary(bad);
	EXPECT_EQ(exceptionText([&]{ r.value(0.5); }),
			  "Cannot evaluate spline with 2 x and 1 y values. [LinearSpline::value]");

	// at most 10000 values per vector
	std::stringstream big;
	// One more than the maximum. The whole payload follows, so the exception comes from the length
	// check and not from the stream running out.
	const std::uint32_t n = 10001;
	big.write(reinterpret_cast<const char *>(&n), 4);
	big << std::string(n*8, '\0');
	EXPECT_EQ(exceptionText([&]{ r.readBinary(big); }), "Vector length exceeds given maximum! [read_vector_binary]");
}


TEST(LinearSplineGenerator, StraightLineNeedsTwoPasses) {
	CaptureHandler h;
	Function f([](double x) { return 2*x + 1; });
	LinearSpline s;
	// The tolerances are passed absolute first, then relative, while the start message prints them
	// the other way round. After them come the point limit and the flag for refining existing
	// data.
	EXPECT_EQ(ZEK::LinearSplineGenerator::generate(s, f, 0, 1, 1e-5, 1e-4, 100, false), 0);
	EXPECT_EQ(s.x(), (Values{0, 1}));
	EXPECT_EQ(s.y(), (Values{1, 3}));
	// Both ends and one point between them. The first pass refines the only interval, but the
	// inner point lies on the line and is not kept; the second pass finds nothing to refine and
	// ends the loop.
	EXPECT_EQ(f.m_evals, 3u);
	const std::vector<std::string> expected = {
		"Starting spline generation with 2 points, reltol = 0.0001, abstol = 1e-05.\n",
		"  Intervals refined = 1, max abs. error = 1e-05, fEvals = 3, current spline size of 2",
		" [2]\n",
		"  Intervals refined = 0, max abs. error = 1e-05, fEvals = 3, current spline size of 2",
		" [2]\n",
	};
	EXPECT_EQ(h.m_messages, expected);
	for (std::size_t i = 0; i < h.m_messages.size(); ++i) {
		EXPECT_EQ(h.m_types[i], ZEK::MessageType::Progress);
		EXPECT_EQ(h.m_functionIDs[i], "[LinearSplineGenerator::generate]");
		EXPECT_EQ(h.m_levels[i], 3);
	}
}


TEST(LinearSplineGenerator, InvalidInterval) {
	CaptureHandler h;
	Function f([](double x) { return x; });
	LinearSpline s;
	EXPECT_EQ(exceptionText([&]{ ZEK::LinearSplineGenerator::generate(s, f, 1, 1, 1e-5, 1e-4, 100, false); }),
			  "Invalid interval (xMin must be < xMax)! [LinearSplineGenerator::generate]");
	EXPECT_THROW(ZEK::LinearSplineGenerator::generate(s, f, 2, 1, 1e-5, 1e-4, 100, false), ZEK::Exception);
	// NaN is neither below nor above 1, so the check has to require xMin < xMax instead of looking
	// for the opposite.
	EXPECT_THROW(ZEK::LinearSplineGenerator::generate(s, f, std::nan(""), 1, 1e-5, 1e-4, 100, false), ZEK::Exception);
	// The interval is checked before the first evaluation and the first message.
	EXPECT_EQ(f.m_evals, 0u);
	EXPECT_TRUE(h.m_messages.empty());
}


TEST(LinearSplineGenerator, CurveWithinTolerance) {
	// a curved function and its mirror image with negative values and x range
	const double absTol = 1e-5, relTol = 1e-4;
	const struct { std::function<double(double)> f; double a, b; } cases[] = {
		{ [](double x) { return std::exp(x); }, 0, 3 },
		{ [](double x) { return -std::exp(-x); }, -3, 0 },
		{ [](double x) { return std::sin(x); }, -2, 2.5 },
	};
	for (const auto & c : cases) {
		CaptureHandler h;
		Function f(c.f);
		LinearSpline s;
		EXPECT_EQ(ZEK::LinearSplineGenerator::generate(s, f, c.a, c.b, absTol, relTol, 10000, false), 0);
		std::string err;
		// The generator does not leave the spline validated, so the caller does it. The assertion
		// stops here because the checks below rely on sound data.
		ASSERT_TRUE(s.validateAndComputeSlopes(err)) << err;
		EXPECT_EQ(s.x().front(), c.a);
		EXPECT_EQ(s.x().back(), c.b);
		EXPECT_GT(s.size(), 10u);
		EXPECT_LT(s.size(), 1000u);
		// between the knots the spline follows the function within a few tolerances
		double maxRelErr = 0;
		for (int i = 0; i <= 1000; ++i) {
			const double x = c.a + (c.b - c.a)*i/1000.0;
			const double y = c.f(x);
			// Error in units of the allowed tolerance: for |y| = 1 one unit is 1e-4 + 1e-5 =
			// 1.1e-4. The bound of 10 leaves room because the generator samples only some points
			// of each interval.
			maxRelErr = std::max(maxRelErr, std::fabs(s.value(x) - y)/(relTol*std::fabs(y) + absTol));
		}
		EXPECT_LT(maxRelErr, 10);
	}
	// negative function values are refined and thinned like positive ones: same knots
	Function pos([](double x) { return std::exp(x); });
	Function neg([](double x) { return -std::exp(x); });
	LinearSpline sp, sn;
	{
		CaptureHandler h;
		ZEK::LinearSplineGenerator::generate(sp, pos, 0, 3, absTol, relTol, 10000, false);
		ZEK::LinearSplineGenerator::generate(sn, neg, 0, 3, absTol, relTol, 10000, false);
	}
	EXPECT_EQ(sp.x(), sn.x());
	// and a negative x range is refined like the positive one
	Function posX([](double x) { return std::exp(x); });
	Function negX([](double x) { return std::exp(-x); });
	LinearSpline sa, sb;
	{
		CaptureHandler h;
		ZEK::LinearSplineGenerator::generate(sa, posX, 1, 3, absTol, relTol, 10000, false);
		ZEK::LinearSplineGenerator::generate(sb, negX, -3, -1, absTol, relTol, 10000, false);
	}
	// Mirroring x reverses the order of the points, so just the sizes are compared, within 10
	// percent, and not the knots.
	EXPECT_NEAR(static_cast<double>(sa.size()), static_cast<double>(sb.size()), 0.1*sa.size());
}


TEST(LinearSplineGenerator, StopsAtMaximumPointCount) {
	CaptureHandler h;
	Function f([](double x) { return x*x*x; });
	LinearSpline s;
	// A tolerance of 1e-12 cannot be met with 8 points, so generation gives up and returns 1. The
	// limit stops further refinement but does not trim, and the result holds more than 8 points.
	EXPECT_EQ(ZEK::LinearSplineGenerator::generate(s, f, 0, 10, 1e-12, 1e-12, 8, false), 1);
	EXPECT_GT(s.x().size(), 8u);
	EXPECT_EQ(s.x().size(), s.y().size());
	// Even after stopping early, every knot must be a true sample of the function.
	for (std::size_t i = 0; i < s.size(); ++i)
		EXPECT_EQ(s.y()[i], s.x()[i]*s.x()[i]*s.x()[i]);
}


TEST(LinearSplineGenerator, ExistingData) {
	CaptureHandler h;
	Function f([](double x) { return x*x; });
	LinearSpline s;
	s.setValues({-1, 0, 4}, {1, 0, 16});
	// The existing data reaches from -1 to 4, which is wider than the requested 0 to 2, so the
	// wider interval is used.
	EXPECT_EQ(ZEK::LinearSplineGenerator::generate(s, f, 0, 2, 1e-3, 1e-3, 10000, true), 0);
	EXPECT_EQ(h.m_messages[0], "Spline data already existing in generator, using min/max values: -1/4\n");
	// rfind with position 0 tests whether the text starts with the phrase.
	EXPECT_EQ(h.m_messages[1].rfind("Starting spline generation with 3 points,", 0), 0u);
	EXPECT_EQ(s.x().front(), -1);
	EXPECT_EQ(s.x().back(), 4);
	EXPECT_GT(s.size(), 10u);
	// the old slopes are not updated by the generator
	EXPECT_EQ(s.slopes().size(), 2u);

	// without refine-existing, sampling restarts from the widened interval's ends
	h.m_messages.clear();
	LinearSpline t;
	// The zeros are placeholders: with the last argument false only the x range counts, and the
	// y-values are sampled anew as -2 and 3.
	t.setValues({-2, 3}, {0, 0});
	Function line([](double x) { return x; });
	EXPECT_EQ(ZEK::LinearSplineGenerator::generate(t, line, 0, 1, 1e-3, 1e-3, 10000, false), 0);
	EXPECT_EQ(t.x(), (Values{-2, 3}));
	EXPECT_EQ(t.y(), (Values{-2, 3}));
}
