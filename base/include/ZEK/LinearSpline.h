#ifndef ZEK_LinearSplineH
#define ZEK_LinearSplineH

#include <atomic>
#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace ZEK {

class LinearSplineGenerator;

/*! A tabulated function y(x) with linear interpolation between the knots.

	Repeated consecutive x values are dropped when data is stored; a valid spline has strictly
	increasing x values and one slope per interval. Outside the x range the value is either kept
	constant at the end value or continued linearly with the end slope.
*/
class LinearSpline {
public:
	/*! Behaviour outside the x range. */
	enum ExtrapolationMethod {
		/*! The end value is kept. */
		EM_Constant = 0,
		/*! The slope of the end interval is continued. */
		EM_Linear = 1
	};

	/*! The empty spline, not valid, constant extrapolation. */
	LinearSpline() = default;

	/*! Back to the empty spline, releasing the memory of the data vectors. */
	void clear();

	/*! Replaces the data by x and y (repeated consecutive x values dropped) and validates.
		Resets the extrapolation method to constant.
		Throws a ZEK::Exception for unequal or empty input and for invalid data.
	*/
	void setValues(const std::vector<double> & x, const std::vector<double> & y);

	/*! Checks the data, computes the slopes and sets the valid flag.
		\param errorText Receives the reason when the data is invalid.
		\return The valid flag.
	*/
	bool validateAndComputeSlopes(std::string & errorText);

	/*! Copies the pairs (x, y) while dropping repeated consecutive x values.
		Posts warnings about skipped values. Inputs must be non-empty and of equal size.
	*/
	static void eliminateConsecutive(const std::vector<double> & xIn, const std::vector<double> & yIn,
									 std::vector<double> & xOut, std::vector<double> & yOut);

	/*! Reads the x and y values from two number lists; throws a ZEK::Exception on failure. */
	void read(const std::string & xText, const std::string & yText);

	/*! Reads the x and y values from two number lists.
		\param errorText When given, receives the reason of a failure.
		\return True when the spline is valid afterwards. A text that is no number list still throws.
	*/
	bool tryRead(const std::string & xText, const std::string & yText, std::string * errorText = nullptr);

	/*! Reads x and y as counted vectors of doubles (at most 10000 values each).
		Slopes and valid flag are not touched, call validateAndComputeSlopes() when needed.
	*/
	void readBinary(std::istream & in);

	/*! Writes x and y as counted vectors of doubles. */
	void writeBinary(std::ostream & out) const;

	/*! Writes the x values and then the y values on one line each, every value right-aligned in
		a field of 15 characters followed by two blanks, each line starting with indent blanks.
	*/
	void write(std::ostream & out, unsigned int indent) const;

	/*! Linearly interpolated value at x; outside the range according to the extrapolation method.
		Throws a ZEK::Exception when the spline holds no data.
	*/
	double value(double x) const {
		// inline for the common case: x in the interval of the previous look-up
		const std::size_t h = m_hint.get();
		const std::size_t n = m_x.size();
		if (h >= 1 && h < n && n == m_y.size()) {
			const double * xs = m_x.data();
			if (xs[h-1] < x && x <= xs[h]) {
				const double t = (x - xs[h-1])/(xs[h] - xs[h-1]);
				return (1 - t)*m_y[h-1] + t*m_y[h];
			}
		}
		return lookupValue(x);
	}

	/*! Value without interpolation: the y of the last knot at or below x (the first y below the range).
		Throws a ZEK::Exception when the spline holds no data.
	*/
	double stepValue(double x) const;

	/*! Number of y values. */
	std::size_t size() const { return m_y.size(); }
	/*! True when the spline holds no x values. */
	bool empty() const { return m_x.empty(); }

	const std::vector<double> & x() const { return m_x; }
	const std::vector<double> & y() const { return m_y; }
	/*! Slope of each interval, filled by validation. */
	const std::vector<double> & slopes() const { return m_slopes; }
	/*! True after a successful validation. */
	bool valid() const { return m_valid; }

	ExtrapolationMethod extrapolationMethod() const { return m_extrapolationMethod; }
	void setExtrapolationMethod(ExtrapolationMethod method) { m_extrapolationMethod = method; }

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! Slope of the interval that holds x: the first interval's up to the second knot, the last
		interval's beyond the second-to-last knot; 0 for a single knot.
		Throws when the spline is not valid. */
	double slope(double x) const;
	/*! Exchanges all data with the other spline. */
	void swap(LinearSpline & other);

private:
	/*! value() for any x: range checks, extrapolation and the interval search. */
	double lookupValue(double x) const;
	/*! Throws when value() or stepValue() is called without usable data. */
	void checkEvaluable(const char * const functionId) const;
	/*! The first knot index i with x <= m_x[i], for m_x[0] < x <= m_x[n-1] and n > 1 (the same
		index as a binary search): checks the interval of the previous call and its neighbours
		first, since successive look-ups mostly land close together. */
	std::size_t upperKnot(double x) const;

	/*! The knot index of the last look-up: a hint only, so copies take it along and concurrent
		readers may overwrite each other's without harm. */
	class LookupHint {
	public:
		LookupHint() = default;
		LookupHint(const LookupHint & other) : m_index(other.get()) {}
		LookupHint & operator=(const LookupHint & other) { set(other.get()); return *this; }
		std::size_t get() const { return m_index.load(std::memory_order_relaxed); }
		void set(std::size_t i) const { m_index.store(i, std::memory_order_relaxed); }
	private:
		mutable std::atomic<std::size_t>	m_index{1};
	};

	ExtrapolationMethod		m_extrapolationMethod = EM_Constant;
	std::vector<double>		m_x;
	std::vector<double>		m_y;
	std::vector<double>		m_slopes;
	bool					m_valid = false;
	LookupHint				m_hint;

	friend class LinearSplineGenerator;
};

} // namespace ZEK

#endif // ZEK_LinearSplineH
