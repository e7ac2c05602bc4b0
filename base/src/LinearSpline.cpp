/*
 * Stores a piecewise linear function as paired x and y knots and evaluates it by interpolation or
 * as a step function. Values from vectors or text first lose repeated x values, then pass a check
 * for strictly increasing x that also computes the slopes. Binary data goes straight into the knot
 * vectors, which is why look-ups work from the knots alone and not from the stored slopes. Both
 * evaluation methods handle the ends themselves and share one interval search, which remembers its
 * last result.
 */
#include <ZEK/LinearSpline.h>

#include <algorithm>
#include <iomanip>
#include <limits>
#include <ostream>
#include <cstdint>

#include <ZEK/BinaryIO.h>
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

namespace ZEK {

void LinearSpline::clear() {
	m_extrapolationMethod = EM_Constant;
	// swap with empty vectors to really release the memory
	std::vector<double>().swap(m_x);
	std::vector<double>().swap(m_y);
	std::vector<double>().swap(m_slopes);
	m_valid = false;
}


// Both size checks throw before anything is changed, so the old spline survives them. Once clear()
// has run, the extrapolation method is back to constant, so a caller wanting linear extrapolation
// has to set it afterwards.
void LinearSpline::setValues(const std::vector<double> & x, const std::vector<double> & y) {
	const char * const FUNC_ID = "[LinearSpline::setValues]";
	if (x.size() != y.size())
		throw Exception("X and Y vector size mismatch.", FUNC_ID);
	if (x.empty())
		throw Exception("Input vectors are empty.", FUNC_ID);
	std::vector<double> xClean, yClean;
	eliminateConsecutive(x, y, xClean, yClean);
	clear();
	m_x.swap(xClean);
	m_y.swap(yClean);
	std::string errorText;
	if (!validateAndComputeSlopes(errorText))
		throw Exception(MessageFormatter("Error generating spline for linear interpolation: %1").arg(errorText), FUNC_ID);
}


bool LinearSpline::validateAndComputeSlopes(std::string & errorText) {
	m_valid = false;
	m_slopes.clear();
	if (m_x.empty() || m_x.size() != m_y.size()) {
		errorText = "Invalid vector dimensions.";
		return false;
	}
	const std::size_t n = m_x.size();
	for (std::size_t i = 1; i < n; ++i) {
		// written as !(a < b) so that a NaN knot is rejected as well
		if (!(m_x[i-1] < m_x[i])) {
			// The index names the left knot of the offending pair: x values 1, 3, 2 report index
			// 1.
			errorText = MessageFormatter("X values are not strictly monotonic increasing (at position/index %1).")
					.arg(static_cast<unsigned int>(i - 1)).str();
			return false;
		}
	}
	// A single knot is valid and has no slopes; it evaluates as a constant.
	if (n > 1) {
		m_slopes.resize(n - 1);
		for (std::size_t i = 0; i + 1 < n; ++i)
			m_slopes[i] = (m_y[i+1] - m_y[i])/(m_x[i+1] - m_x[i]);
	}
	m_valid = true;
	return true;
}


// Within a run of equal x values the first y is kept, except in a run that ends the input, where
// the last y wins. With x = 1, 2, 2, 3 and y = 10, 20, 25, 30 the result is y = 10, 20, 30;
// without the final point it is y = 10, 25. Only neighbours are compared, so decreasing x values
// pass through and are left for validateAndComputeSlopes() to reject.
void LinearSpline::eliminateConsecutive(const std::vector<double> & xIn, const std::vector<double> & yIn,
										std::vector<double> & xOut, std::vector<double> & yOut)
{
	const char * const FUNC_ID = "[LinearSpline::eliminateConsecutive]";
	xOut.clear();
	yOut.clear();
	if (xIn.empty() || xIn.size() != yIn.size())
		return; // callers check this first; nothing sensible to copy
	xOut.reserve(xIn.size());
	yOut.reserve(yIn.size());
	xOut.push_back(xIn[0]);
	yOut.push_back(yIn[0]);
	double lastWarned = std::numeric_limits<double>::infinity();
	unsigned int skipped = 0;
	for (std::size_t j = 1; j < xIn.size(); ++j) {
		if (xIn[j] != xOut.back()) {
			xOut.push_back(xIn[j]);
			yOut.push_back(yIn[j]);
			continue;
		}
		++skipped;
		// report a run of equal values only once
		if (xIn[j] != lastWarned) {
			postFormattedMessage(MessageFormatter("Duplicate x-value %1 found (and skipped).").arg(xIn[j]),
								 MessageType::Warning, FUNC_ID, 3);
			lastWarned = xIn[j];
		}
	}
	// input ended with a run of repeated x values: the last y of the run wins
	if (xIn.back() == xOut.back() && yIn.back() != yOut.back()) {
		postFormattedMessage(MessageFormatter("Duplicate x-value found at the end. End y value %1 copied to the new spline (old y value: %2).")
							 .arg(yIn.back()).arg(yOut.back()), MessageType::Warning, FUNC_ID, 3);
		yOut.back() = yIn.back();
	}
	if (skipped > 0)
		postFormattedMessage(MessageFormatter("Skipped a total of %1 values because of duplicate x-values.").arg(skipped),
							 MessageType::Warning, FUNC_ID, 3);
}


void LinearSpline::read(const std::string & xText, const std::string & yText) {
	std::string errorText;
	if (!tryRead(xText, yText, &errorText))
		throw Exception(errorText, "[LinearSpline::read]");
}


// Missing data or differing counts leave the spline untouched. If the monotonicity check fails,
// the knots already hold the new data and m_valid is false. Unlike setValues(), this keeps the
// extrapolation method. errorText may be null.
bool LinearSpline::tryRead(const std::string & xText, const std::string & yText, std::string * errorText) {
	std::vector<double> xValues, yValues;
	string2numberVector(xText, xValues);
	string2numberVector(yText, yValues);
	if (xValues.empty()) {
		if (errorText != nullptr)
			*errorText = "Missing data to read!";
		return false;
	}
	if (xValues.size() != yValues.size()) {
		if (errorText != nullptr) {
			*errorText = "Number of x [" + std::to_string(xValues.size()) + "] and y ["
					+ std::to_string(yValues.size()) + "] values differs!";
		}
		return false;
	}
	eliminateConsecutive(xValues, yValues, m_x, m_y);
	std::string validationError;
	const bool ok = validateAndComputeSlopes(validationError);
	if (!ok && errorText != nullptr)
		*errorText = validationError;
	return ok;
}


void LinearSpline::readBinary(std::istream & in) {
	read_vector_binary(in, m_x, 10000);
	read_vector_binary(in, m_y, 10000);
}


// Each vector is written as a 32-bit count followed by its raw doubles in host byte order, x
// before y, the order in which readBinary() fetches them. Two knots take 2*(4 + 16) = 40 bytes.
// Slopes and extrapolation method are not part of the data.
void LinearSpline::writeBinary(std::ostream & out) const {
	const std::uint32_t nx = static_cast<std::uint32_t>(m_x.size());
	out.write(reinterpret_cast<const char *>(&nx), sizeof(std::uint32_t));
	if (nx > 0)
		out.write(reinterpret_cast<const char *>(m_x.data()), static_cast<std::streamsize>(nx*sizeof(double)));
	const std::uint32_t ny = static_cast<std::uint32_t>(m_y.size());
	out.write(reinterpret_cast<const char *>(&ny), sizeof(std::uint32_t));
	if (ny > 0)
		out.write(reinterpret_cast<const char *>(m_y.data()), static_cast<std::streamsize>(ny*sizeof(double)));
}


void LinearSpline::write(std::ostream & out, unsigned int indent) const {
	const std::ios_base::fmtflags oldFlags = out.flags();
	const std::string indentText(indent, ' ');
	// the general layout gets the digits that read back as the same values
	const bool general = (out.flags() & std::ios_base::floatfield) == 0;
	const int precision = static_cast<int>(out.precision());
	const auto writeValue = [&](double v) {
		// The width applies to one output only, so it is set again for each value. It does not cut
		// longer texts; the two trailing spaces keep those apart.
		out << std::right << std::setw(15);
		if (general)
			out << roundTripText(v, precision);
		else
			out << v;
		out << "  ";
	};
	out << indentText;
	for (double v : m_x)
		writeValue(v);
	out << '\n' << indentText;
	for (double v : m_y)
		writeValue(v);
	out << '\n';
	// std::right has changed the caller's alignment flags.
	out.flags(oldFlags);
}


void LinearSpline::checkEvaluable(const char * const functionId) const {
	if (m_x.empty())
		throw Exception("Cannot evaluate an empty spline.", functionId);
	if (m_x.size() != m_y.size())
		throw Exception(MessageFormatter("Cannot evaluate spline with %1 x and %2 y values.")
						.arg(m_x.size()).arg(m_y.size()), functionId);
}


double LinearSpline::lookupValue(double x) const {
	// one cheap test protects against reading past empty or mismatched data
	if (m_x.empty() || m_x.size() != m_y.size())
		checkEvaluable("[LinearSpline::value]");
	const std::size_t n = m_x.size();
	if (n == 1)
		return m_y[0];
	// The end slopes are computed from the knots: the same numbers as the stored slopes of a
	// validated spline, and safe for data filled by readBinary or the generator (no slopes yet).
	if (x > m_x[n-1]) {
		if (m_extrapolationMethod == EM_Linear) {
			const double slope = (m_y[n-1] - m_y[n-2])/(m_x[n-1] - m_x[n-2]);
			return m_y[n-1] + (x - m_x[n-1])*slope;
		}
		return m_y[n-1];
	}
	// Written as a negation so that NaN ends here too and never reaches the interval search. It
	// then gives the first y with constant extrapolation and NaN with linear.
	if (!(x > m_x[0])) {
		if (m_extrapolationMethod == EM_Linear) {
			const double slope = (m_y[1] - m_y[0])/(m_x[1] - m_x[0]);
			return m_y[0] + (x - m_x[0])*slope;
		}
		return m_y[0];
	}
	// Here x lies above the first knot and not above the last, so i is between 1 and n-1. For
	// knots 0, 10, 20 with values 0, 100, 50, x = 15 gives i = 2, t = 0.5 and the result 75.
	const std::size_t i = upperKnot(x);
	const double t = (x - m_x[i-1])/(m_x[i] - m_x[i-1]);
	return (1 - t)*m_y[i-1] + t*m_y[i];
}


// Returns the index i with m_x[i-1] < x <= m_x[i]. The caller must ensure that x is above the
// first knot and not above the last; otherwise i could be 0 or n. Trying the neighbouring
// intervals first spares slowly moving x values the binary search.
std::size_t LinearSpline::upperKnot(double x) const {
	const std::size_t n = m_x.size();
	const std::size_t h = m_hint.get();
	// the interval of the last look-up, then the one above and the one below
	if (h >= 1 && h < n && m_x[h-1] < x) {
		if (x <= m_x[h])
			return h;
		if (h + 1 < n && x <= m_x[h+1]) {
			m_hint.set(h + 1);
			return h + 1;
		}
	}
	else if (h >= 2 && h < n && m_x[h-2] < x && x <= m_x[h-1]) {
		m_hint.set(h - 1);
		return h - 1;
	}
	const std::size_t i = static_cast<std::size_t>(std::lower_bound(m_x.begin(), m_x.end(), x) - m_x.begin());
	m_hint.set(i);
	return i;
}


// Holds the y of the knot at or below x: with knots 0, 10 and values 1, 2, x = 9.9 gives 1 and x =
// 10 gives 2. Outside the knots the end values apply, whatever extrapolation method is set.
double LinearSpline::stepValue(double x) const {
	if (m_x.empty() || m_x.size() != m_y.size())
		checkEvaluable("[LinearSpline::stepValue]");
	const std::size_t n = m_x.size();
	if (n == 1 || x > m_x[n-1])
		return m_y[n-1];
	if (!(x > m_x[0]))
		return m_y[0];
	const std::size_t i = upperKnot(x);
	// upperKnot() returns the upper end of the interval, so an exact hit must take that knot's own
	// value.
	if (x == m_x[i])
		return m_y[i];
	return m_y[i-1];
}

} // namespace ZEK
