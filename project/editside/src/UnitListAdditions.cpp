// Units of one group, as unit choosers list them.

#include <ZEK/UnitList.h>

namespace ZEK {

bool UnitList::convertibleUnits(std::vector<Unit> & units, const Unit & unit, bool excludeSelf) const {
	units.clear();
	const unsigned int base = unit.baseId();
	for (const UnitData * data : *this) {
		if (data->m_baseUnit != base)
			continue;
		if (excludeSelf && data->m_id == unit.id())
			continue;
		units.push_back(Unit(data->m_id));
	}
	return !units.empty();
}

} // namespace ZEK
