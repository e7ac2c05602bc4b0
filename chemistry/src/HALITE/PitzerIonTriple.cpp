/*
 * Parses keyword, three ion names and the psi coefficients of an ion triple. The order of the
 * names is kept, and Ostra depends on it when it classifies triples.
 */
#include <HALITE/PitzerIonTriple.h>

#include "../ChemistryText.h"

namespace HALITE {

bool PitzerIonTriple::read(const std::string & entry, std::string & errmsg) {
	detail::ClassicStream in(entry);
	std::string keyword;
	if (!(in >> keyword >> m_ion1 >> m_ion2 >> m_ion3) || keyword != "ENTITY") {
		errmsg += "[PitzerIonTriple::read]  Missing keyword '" + std::string("ENTITY") + "' or species id name in entry '" + entry + "'.\n";
		return false;
	}
	for (double & v : m_psi)
		in >> v;
	if (!in) {
		errmsg += "[PitzerIonTriple::read]  Invalid or missing data in entry '" + entry + "'.\n";
		return false;
	}
	return true;
}

} // namespace HALITE
