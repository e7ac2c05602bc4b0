#ifndef PLANO_Grid2DH
#define PLANO_Grid2DH

#include <vector>

#include <QRectF>

namespace PLANO {

/*! Geometry of the construction grid of a sketch, widths in mm. */
class Grid2D {
public:
	/*! True when the x or the y widths are empty. */
	bool isEmpty() const { return m_xWidths.empty() || m_yWidths.empty(); }
	/*! The smallest single width in mm (0 for an empty grid). */
	double minimumWidth() const { return m_minimumWidth; }

	/*! Rectangle in mm of the inclusive cell range; measured from the top with m_fromTop.
		A null rectangle for an empty grid or indices outside 0 <= start <= end < number of widths. */
	QRectF rangeRect(int xStart, int yStart, int xEnd, int yEnd) const;
	/*! (0, 0, total width, total height) in mm; a null rectangle for an empty grid. */
	QRectF constructionRect() const;

	/*! Column widths in mm, left to right. */
	std::vector<double>	m_xWidths;
	/*! Row widths in mm, bottom to top. */
	std::vector<double>	m_yWidths;
	double				m_minimumWidth = 0;
	/*! y positions are measured from the top of the construction. */
	bool				m_fromTop = false;
	/*! Sum of the row widths in mm. */
	double				m_totalHeight = 0;
};

} // namespace PLANO

#endif // PLANO_Grid2DH
