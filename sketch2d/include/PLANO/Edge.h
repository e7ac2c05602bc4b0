#ifndef PLANO_EdgeH
#define PLANO_EdgeH

#include <QColor>
#include <QString>

namespace PLANO {

/*! Side of a cell range that an edge lies on. */
enum EdgeDirection {
	TopEdge		= 1,
	LeftEdge	= 2,
	RightEdge	= 4,
	BottomEdge	= 8
};

/*! What an edge is. */
enum EdgeKind {
	Boundary			= 0,	///< side of an interface assignment
	Contact				= 1,	///< side of a contact-condition assignment
	AssignmentInterface	= 2,	///< side shared by two neighbouring material rectangles
	OpenInterface		= 3,	///< part of a material side without neighbouring material
	NoEdgeKind			= 4		///< empty edge
};

/*! Drawing record of one edge: a side of an inclusive cell range. */
class Edge {
public:
	/*! Kind not NoEdgeKind, xStart <= xEnd and yStart <= yEnd. */
	bool isValid() const;
	/*! Text form shown by the side panel. */
	QString toString() const;

	/*! Direction, kind and indices equal; the colour is not compared. */
	bool operator==(const Edge & other) const;
	bool operator!=(const Edge & other) const { return !(*this == other); }

	int		m_direction = TopEdge;
	int		m_kind = NoEdgeKind;
	int		m_xStart = 0;
	int		m_yStart = 0;
	int		m_xEnd = 0;
	int		m_yEnd = 0;
	QColor	m_color;
};

} // namespace PLANO

#endif // PLANO_EdgeH
