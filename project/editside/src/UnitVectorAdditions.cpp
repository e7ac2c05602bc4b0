// Text output, comparison and filling of unit vectors.

#include <ZEK/UnitVector.h>

#include <cmath>
#include <exception>
#include <locale>
#include <ostream>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Parameter.h>
#include <ZEK/UnitList.h>

#include "NumberText.h"

namespace ZEK {

void UnitVector::write(std::ostream & out, unsigned int indent, bool writeUnit) const {
	const char * const FUNC_ID = "[UnitVector::write]";
	try {
		// the values are held in the base unit; they are shown in the vector's unit with the
		// digits that read back as the held values
		const bool general = (out.flags() & std::ios_base::floatfield) == 0;
		const int precision = static_cast<int>(out.precision());
		out << std::string(indent, ' ');
		for (double v : m_data) {
			double shown = v;
			UnitList::instance().convert(m_unit.baseId(), m_unit.id(), shown);
			if (general)
				out << valueTextInUnit(v, m_unit, precision);
			else
				out << shown;
			out << ' ';
		}
		if (writeUnit)
			out << m_unit.name();
	}
	catch (std::exception & ex) {
		postMessage(ex.what(), MessageType::Error, FUNC_ID, 1);
		throw Exception("Error writing unit vector!", FUNC_ID);
	}
}


std::string UnitVector::toString(bool writeUnit) const {
	std::ostringstream strm;
	strm.imbue(std::locale::classic());
	write(strm, 0, writeUnit);
	return strm.str();
}


bool UnitVector::operator!=(const UnitVector & other) const {
	if (m_unit != other.m_unit || m_data.size() != other.m_data.size())
		return true;
	for (std::size_t i = 0; i < m_data.size(); ++i) {
		// written as "not equal" so that a NaN on either side counts as a difference
		if (!(m_data[i] == other.m_data[i]))
			return true;
	}
	return false;
}


void UnitVector::clear() {
	m_data.clear();
	m_unit = Unit();
}


void UnitVector::assign(unsigned int count, double value, const std::string & unitName) {
	const Unit unit(unitName); // throws for an unknown name before anything changes
	m_data.assign(count, value);
	m_unit = unit;
}

} // namespace ZEK
