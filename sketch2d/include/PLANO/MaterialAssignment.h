#ifndef PLANO_MaterialAssignmentH
#define PLANO_MaterialAssignmentH

#include <QColor>
#include <QString>

namespace PLANO {

/*! Drawing record of one material assignment rectangle (inclusive cell indices). */
class MaterialAssignment {
public:
	/*! Indices along one side and the index of the row or column the side belongs to. */
	struct SideIndices {
		int m_from;
		int m_to;
		int m_fixed;
	};

	/*! Name not empty, xStart <= xEnd and yStart <= yEnd. */
	bool isValid() const;
	/*! Side indices for TopEdge, BottomEdge, LeftEdge or RightEdge. */
	SideIndices sideIndices(int direction) const;
	/*! Text form shown by the side panel. */
	QString toString() const;

	bool operator==(const MaterialAssignment & other) const;
	bool operator!=(const MaterialAssignment & other) const { return !(*this == other); }

	QString	m_name;
	QColor	m_color;
	int		m_xStart = 0;
	int		m_yStart = 0;
	int		m_xEnd = 0;
	int		m_yEnd = 0;
};

} // namespace PLANO

#endif // PLANO_MaterialAssignmentH
