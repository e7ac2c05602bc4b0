/*
 * Parses one ion entry of the Pitzer tables from three lines: keyword, name and kind, then charge
 * and molar mass, then the parameters of the second model. Messages are appended to errmsg, and
 * reading stops at the first bad line.
 */
#include <HALITE/PitzerIon.h>

#include "../ChemistryText.h"

namespace HALITE {

bool PitzerIon::read(const std::string & entry, std::string & errmsg) {
	detail::ClassicStream in(entry);
	std::string line;
	detail::readLine(in, line);

	detail::ClassicStream line1(line);
	std::string keyword, kind;
	line1 >> keyword >> m_name >> kind;
	if (kind == "CATION")
		m_ionType = 0;
	else if (kind == "ANION")
		m_ionType = 1;
	else
		line1.setstate(std::ios_base::failbit);
	// Tested before the stream state, so that a wrong keyword is reported as such even if the kind
	// is invalid too.
	if (keyword != "ENTITY") {
		errmsg += "[PitzerIon::read]  Expected keyword '" + std::string("ENTITY") + "' in line '" + line + "'.\n";
		return false;
	}
	if (!line1) {
		errmsg += "[PitzerIon::read]  Missing or invalid data in line '" + line + "'.\n";
		return false;
	}

	if (!detail::readLine(in, line))
		line.clear();
	// A missing line was cleared above, so parsing it fails and yields the regular message.
	detail::ClassicStream line2(line);
	if (!(line2 >> m_charge >> m_molarMass)) {
		errmsg += "[PitzerIon::read]  Invalid or missing data in entry '" + m_name + "', got '" + line + "'.\n";
		return false;
	}

	if (!detail::readLine(in, line))
		line.clear();
	detail::ClassicStream line3(line);
	for (double & v : m_secondModelParams)
		line3 >> v;
	if (!line3) {
		errmsg += "[PitzerIon::read]  Invalid or missing data in entry '" + m_name + "', got '" + line + "'.\n";
		return false;
	}
	return true;
}

} // namespace HALITE
