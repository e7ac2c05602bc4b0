#ifndef ZEK_UnitH
#define ZEK_UnitH

#include <string>

namespace ZEK {

/*! A unit of the built-in unit list, held as its id (position in ZEK::UnitList).
	Id 0 is the unit "undefined", carried by values without a unit.
	A Unit never holds an id outside the list.
*/
class Unit {
public:
	/*! The unit "undefined" (id 0). */
	Unit() = default;

	/*! The unit with this name; throws when there is none. */
	Unit(const std::string & name);

	/*! The unit with this id; throws when the id is not below the number of units. */
	explicit Unit(unsigned int id);

	/*! Makes this the unit with the given name; on failure throws and keeps the old unit. */
	void set(const std::string & name);

	/*! Makes this the unit with the given id; on failure throws and keeps the old unit. */
	void set(unsigned int id);

	/*! The id (position in the unit list). */
	unsigned int id() const { return m_id; }

	/*! Id of the base unit of this unit's group. */
	unsigned int baseId() const;

	/*! The unit's name (a reference into the unit list, valid for the life of the process). */
	const std::string & name() const;

	/*! Factor and operation that take a value in this unit to the target unit.
		Equal units give factor 1 and operation 3 (multiply).
	*/
	void relate_to(const Unit & target, double & factor, unsigned int & operation) const;

	bool operator==(const Unit & other) const { return m_id == other.m_id; }
	bool operator!=(const Unit & other) const { return m_id != other.m_id; }

private:
	unsigned int	m_id = 0;
};

} // namespace ZEK

#endif // ZEK_UnitH
