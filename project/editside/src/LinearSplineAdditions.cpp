// Interval slopes and exchange of linear splines, as the material charts use them.

#include <ZEK/LinearSpline.h>

#include <algorithm>
#include <utility>

#include <ZEK/Exception.h>

namespace ZEK {

double LinearSpline::slope(double x) const {
	const std::size_t n = m_x.size();
	if (!m_valid || n == 0 || m_y.size() != n || (n > 1 && m_slopes.size() != n - 1))
		throw Exception("Linear spline not properly initialized!", "[LinearSpline::value]");
	if (n == 1)
		return 0;
	// number of knots below x
	const std::size_t i = static_cast<std::size_t>(std::lower_bound(m_x.begin(), m_x.end(), x) - m_x.begin());
	if (i <= 1)
		return m_slopes.front();
	if (i + 2 <= n)
		return m_slopes[i - 1];
	return m_slopes.back();
}


void LinearSpline::swap(LinearSpline & other) {
	std::swap(m_extrapolationMethod, other.m_extrapolationMethod);
	m_x.swap(other.m_x);
	m_y.swap(other.m_y);
	m_slopes.swap(other.m_slopes);
	std::swap(m_valid, other.m_valid);
}

} // namespace ZEK
