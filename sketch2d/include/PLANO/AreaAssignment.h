#ifndef PLANO_AreaAssignmentH
#define PLANO_AreaAssignmentH

#include <QString>

namespace PLANO {

/*! Drawing record of an initial-condition, field-condition or output area. */
struct AreaAssignment {
	/*! Number of cells covered. */
	int cellCount() const { return (m_xEnd - m_xStart + 1) * (m_yEnd - m_yStart + 1); }
	/*! Stacking order: more cells first, then by name. */
	bool operator<(const AreaAssignment & other) const {
		const int a = cellCount();
		const int b = other.cellCount();
		if (a != b)
			return a > b;
		return m_name < other.m_name;
	}

	QString	m_name;
	/*! Assignment type (2 initial condition, 3 field condition, 5 output); 6 when not set. */
	int		m_type = 6;
	/*! Assignment location; 8 when not set. */
	int		m_location = 8;
	int		m_xStart = -1;
	int		m_yStart = -1;
	int		m_xEnd = -1;
	int		m_yEnd = -1;
	bool	m_valid = false;
};

} // namespace PLANO

#endif // PLANO_AreaAssignmentH
