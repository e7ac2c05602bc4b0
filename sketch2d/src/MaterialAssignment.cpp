/*
 * Checks, compares and prints a named, coloured block of grid cells, and derives the indices that
 * describe one of its sides.
 */
#include <PLANO/MaterialAssignment.h>

#include <PLANO/Edge.h>

namespace PLANO {

// Equal start and end are valid and mean one column or row. The grid size is not checked here.
bool MaterialAssignment::isValid() const {
	return !m_name.isEmpty() && m_xStart <= m_xEnd && m_yStart <= m_yEnd;
}


// Gives the range along the side, then the fixed index across it. For x 1 to 3 and y 0 to 2,
// TopEdge gives {1, 3, 2} and LeftEdge {0, 2, 1}.
MaterialAssignment::SideIndices MaterialAssignment::sideIndices(int direction) const {
	switch (direction) {
		case TopEdge:		return SideIndices{m_xStart, m_xEnd, m_yEnd};
		case BottomEdge:	return SideIndices{m_xStart, m_xEnd, m_yStart};
		case LeftEdge:		return SideIndices{m_yStart, m_yEnd, m_xStart};
		default:			return SideIndices{m_yStart, m_yEnd, m_xEnd};
	}
}


QString MaterialAssignment::toString() const {
	return QString("### Material Assignment\nName: %1\nColor: %2\n  xStart: %3\n  yStart: %4\n  xEnd: %5\n  yEnd: %6\n")
		.arg(m_name, m_color.name()).arg(m_xStart).arg(m_yStart).arg(m_xEnd).arg(m_yEnd);
}


bool MaterialAssignment::operator==(const MaterialAssignment & other) const {
	return m_name == other.m_name && m_color == other.m_color && m_xStart == other.m_xStart
		&& m_yStart == other.m_yStart && m_xEnd == other.m_xEnd && m_yEnd == other.m_yEnd;
}

} // namespace PLANO
