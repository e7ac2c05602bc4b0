#include <PLANO/Grid2D.h>

#include <numeric>

namespace PLANO {

namespace {

/*! Sums of the widths before first and up to and including last. */
void rangeBounds(const std::vector<double> & widths, int first, int last, double & low, double & high) {
	low = std::accumulate(widths.begin(), widths.begin() + first, 0.0);
	high = std::accumulate(widths.begin(), widths.begin() + last + 1, 0.0);
}

} // namespace


QRectF Grid2D::rangeRect(int xStart, int yStart, int xEnd, int yEnd) const {
	if (isEmpty())
		return QRectF();
	// indices outside the grid (a range that does not fit the widths) give no rectangle instead of
	// reading beyond the widths
	const int nx = static_cast<int>(m_xWidths.size());
	const int ny = static_cast<int>(m_yWidths.size());
	if (xStart < 0 || xStart > xEnd || xEnd >= nx || yStart < 0 || yStart > yEnd || yEnd >= ny)
		return QRectF();
	double x0, x1, y0, y1;
	rangeBounds(m_xWidths, xStart, xEnd, x0, x1);
	rangeBounds(m_yWidths, yStart, yEnd, y0, y1);
	if (m_fromTop)
		return QRectF(QPointF(x0, m_totalHeight - y1), QPointF(x1, m_totalHeight - y0));
	return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}


QRectF Grid2D::constructionRect() const {
	if (isEmpty())
		return QRectF();
	return QRectF(0, 0, std::accumulate(m_xWidths.begin(), m_xWidths.end(), 0.0),
				  std::accumulate(m_yWidths.begin(), m_yWidths.end(), 0.0));
}

} // namespace PLANO
