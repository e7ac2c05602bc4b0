/*
 * Keeps the values sorted, duplicates included, so that median() only has to read the middle.
 */
#include "ODEKIT/SlidingMedian.h"

#include <algorithm>
#include <limits>

namespace ODEKIT {

void SlidingMedian::insert(double value) {
	m_sorted.insert(std::upper_bound(m_sorted.begin(), m_sorted.end(), value), value);
}


// Removes one of several equal values. The argument must equal the inserted number exactly;
// otherwise nothing changes and the result is false.
bool SlidingMedian::erase(double value) {
	const auto it = std::lower_bound(m_sorted.begin(), m_sorted.end(), value);
	if (it == m_sorted.end() || *it != value)
		return false;
	m_sorted.erase(it);
	return true;
}


double SlidingMedian::median() const {
	if (m_sorted.empty())
		return std::numeric_limits<double>::quiet_NaN();
	// For {1, 2, 4, 9} m is 2, and the mean of entries 1 and 2 gives 3.
	const std::size_t m = m_sorted.size()/2;
	if (m_sorted.size() % 2 == 1)
		return m_sorted[m];
	return 0.5*(m_sorted[m - 1] + m_sorted[m]);
}

} // namespace ODEKIT
