#include <ZEK/Unit.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/UnitList.h>

namespace ZEK {

namespace {

/*! Id of the unit with this name; throws "Unit '%1' not found." at the given location. */
unsigned int idFromName(const std::string & name, const char * location) {
	const UnitData * u = UnitList::instance().find(name);
	if (u == nullptr)
		throw Exception(MessageFormatter("Unit '%1' not found.").arg(name), location);
	return u->m_id;
}

/*! Checks that the id is in the unit list; throws at the given location otherwise. */
unsigned int checkedId(unsigned int id, const char * location) {
	const std::size_t count = UnitList::instance().size();
	if (id >= count)
		throw Exception(MessageFormatter("Unit index %1 out of range 0..%2.")
						.arg(id).arg(static_cast<unsigned int>(count - 1)), location);
	return id;
}

} // namespace


Unit::Unit(const std::string & name) :
	m_id(idFromName(name, "[Unit::Unit]"))
{
}


Unit::Unit(unsigned int id) :
	m_id(checkedId(id, "[Unit::Unit]"))
{
}


void Unit::set(const std::string & name) {
	m_id = idFromName(name, "[Unit::set]");
}


void Unit::set(unsigned int id) {
	m_id = checkedId(id, "[Unit::set]");
}


unsigned int Unit::baseId() const {
	return UnitList::instance().retrieve(m_id).m_baseUnit;
}


const std::string & Unit::name() const {
	return UnitList::instance().retrieve(m_id).m_name;
}


void Unit::relate_to(const Unit & target, double & factor, unsigned int & operation) const {
	if (m_id == target.m_id) {
		factor = 1;
		operation = UnitData::OP_MUL;
		return;
	}
	const UnitList & list = UnitList::instance();
	list.relate_units(list.retrieve(m_id), list.retrieve(target.m_id), factor, operation);
}


MessageFormatter & MessageFormatter::arg(const Unit & unit) {
	return arg(unit.name());
}

} // namespace ZEK
