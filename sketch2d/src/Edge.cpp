/*
 * Validity, text form and equality of an edge, one side of a rectangular range of grid cells.
 * Equality covers place, side and kind but not the colour, which lets GraphicsScene2D recognise an
 * edge that it has already added.
 */
#include <PLANO/Edge.h>

namespace PLANO {

// Equal start and end are valid and mean a single cell.
bool Edge::isValid() const {
	return m_kind != NoEdgeKind && m_xStart <= m_xEnd && m_yStart <= m_yEnd;
}


// The default branches also take values that are not listed: any other kind reads OpenInterface,
// any other direction RightEdge.
QString Edge::toString() const {
	QString kind;
	switch (m_kind) {
		case Boundary:				kind = "Boundary"; break;
		case Contact:				kind = "Contact"; break;
		case AssignmentInterface:	kind = "AssignmentInterface"; break;
		default:					kind = "OpenInterface"; break;
	}
	QString direction;
	switch (m_direction) {
		case TopEdge:		direction = "TopEdge"; break;
		case LeftEdge:		direction = "LeftEdge"; break;
		case BottomEdge:	direction = "BottomEdge"; break;
		default:			direction = "RightEdge"; break;
	}
	return QString("### Edge\nObject Type: %1\nEdge: %2\n  xStart: %3\n  yStart: %4\n  xEnd: %5\n  yEnd: %6\n")
		.arg(kind, direction).arg(m_xStart).arg(m_yStart).arg(m_xEnd).arg(m_yEnd);
}


bool Edge::operator==(const Edge & other) const {
	return m_direction == other.m_direction && m_kind == other.m_kind && m_xStart == other.m_xStart
		&& m_yStart == other.m_yStart && m_xEnd == other.m_xEnd && m_yEnd == other.m_yEnd;
}

} // namespace PLANO
