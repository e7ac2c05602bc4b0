#ifndef ZEK_UnitDataH
#define ZEK_UnitDataH

#include <string>

namespace ZEK {

/*! One entry of the unit list: a unit's name and how a value in this unit
	follows from the value in the base unit of its group.
	Operations (x value in the base unit, y value in this unit, f the factor):
	0 base unit (y = x), 1 y = x + f, 2 y = x - f, 3 y = x * f, 4 y = x / f,
	5 special conversion fixed by the unit's name.
*/
class UnitData {
public:
	/*! Operation codes. */
	enum operation_t {
		OP_BASE		= 0,
		OP_ADD		= 1,
		OP_SUB		= 2,
		OP_MUL		= 3,
		OP_DIV		= 4,
		OP_SPECIAL	= 5
	};

	UnitData(unsigned int id, const std::string & name, unsigned int baseUnit,
			 double factor, unsigned int operation) :
		m_id(id), m_name(name), m_baseUnit(baseUnit), m_factor(factor), m_operation(operation)
	{}

	/*! Position of the unit in the unit list, also the id a ZEK::Unit stores. */
	unsigned int	m_id;
	/*! Name as used in files and messages (case-sensitive). */
	std::string		m_name;
	/*! Id of the base unit of the group (own id for a base unit). */
	unsigned int	m_baseUnit;
	/*! Factor or offset of the operation; 1 for a base unit, 0 for special units. */
	double			m_factor;
	/*! Operation code, see operation_t. */
	unsigned int	m_operation;
};

} // namespace ZEK

#endif // ZEK_UnitDataH
