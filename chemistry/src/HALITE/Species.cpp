/*
 * Parses species table lines and gives checked access to the records linked to a species. The
 * accessors throw on a null link, so callers may use the returned pointer without a test but must
 * be ready for the exception.
 */
#include <HALITE/Species.h>

#include <istream>
#include <stdexcept>

#include <ZEK/StringUtils.h>

#include "../ChemistryText.h"

namespace HALITE {

std::istream & operator>>(std::istream & in, Species::type_t & type) {
	std::string word;
	// NUM_TYPES marks an invalid type and remains if no known word follows; an unknown word also
	// sets failbit, so chained reads fail.
	type = Species::NUM_TYPES;
	if (!(in >> word))
		return in;
	if (word == "ION")				type = Species::ION;
	else if (word == "SALT")		type = Species::SALT;
	else if (word == "SOLUTION")	type = Species::SOLUTION;
	else if (word == "OTHER")		type = Species::OTHER;
	else
		in.setstate(std::ios_base::failbit);
	return in;
}


bool Species::read(const std::string & line, std::string & errmsg) {
	detail::ClassicStream in(line);
	std::string name;
	type_t type = NUM_TYPES;
	// Reading into locals leaves the members untouched when the line is invalid.
	if (!(in >> name >> type)) {
		errmsg += "[Species::read]  Undefined or invalid species entry: \n  " + line + "\n";
		return false;
	}
	m_name = name;
	m_type = type;
	std::string rest;
	std::getline(in, rest);
	m_description = ZEK::trimmed(rest, detail::TRIM_CHARS);
	return true;
}


const PitzerIon * Species::pitzerIon() const {
	if (m_pitzerIon == nullptr)
		throw std::runtime_error("[Species::pitzerIon]  Missing cross reference or data for species '" + m_name + "'!");
	return m_pitzerIon;
}


SaltBaseData * Species::saltBaseData() const {
	if (m_saltBaseData == nullptr)
		throw std::runtime_error("[Species::saltBaseData]  Missing cross reference or data for species '" + m_name + "'!");
	return m_saltBaseData;
}


SaltSolution * Species::solutionData() const {
	if (m_solutionData == nullptr)
		throw std::runtime_error("[Species::solutionData]  Missing cross reference or data for species '" + m_name + "'!");
	return m_solutionData;
}

} // namespace HALITE
