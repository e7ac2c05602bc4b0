#ifndef ODEKIT_SlidingMedianH
#define ODEKIT_SlidingMedianH

#include <vector>

namespace ODEKIT {

/*! Median of a window of values that changes by one value at a time.

	The values are kept sorted, so that adding or removing one value costs a binary search and a
	short move, and the median is read off without selecting anew. For an even count the median
	is the mean of the two middle values; an empty window has the median NaN.
*/
class SlidingMedian {
public:
	/*! Adds a value (NaN is not allowed). */
	void insert(double value);
	/*! Removes one occurrence of value; false when there is none. */
	bool erase(double value);
	/*! Removes all values. */
	void clear() { m_sorted.clear(); }
	/*! Number of values. */
	std::size_t size() const { return m_sorted.size(); }
	/*! The median of the values. */
	double median() const;

private:
	std::vector<double>	m_sorted;
};

} // namespace ODEKIT

#endif // ODEKIT_SlidingMedianH
