/*
 * Parses one line of the Pitzer salt table into a name and the coefficients of the temperature
 * function for lnK.
 */
#include <HALITE/PitzerSalt.h>

#include "../ChemistryText.h"

namespace HALITE {

bool PitzerSalt::read(const std::string & line, std::string & errmsg) {
	detail::ClassicStream in(line);
	std::string firstWord;	// not evaluated
	in >> firstWord >> m_name;
	for (double & v : m_lnK)
		in >> v;
	if (!in) {
		errmsg += "[PitzerSalt::read]  Invalid or missing data in entry '" + m_name + "', got '" + line + "'.\n";
		return false;
	}
	return true;
}

} // namespace HALITE
