/*
 * Parses keyword, two ion names and the theta coefficients of a pair of ions of the same kind.
 */
#include <HALITE/PitzerIonPairSameKind.h>

#include "../ChemistryText.h"

namespace HALITE {

bool PitzerIonPairSameKind::read(const std::string & entry, std::string & errmsg) {
	detail::ClassicStream in(entry);
	std::string keyword;
	if (!(in >> keyword >> m_ion1 >> m_ion2) || keyword != "ENTITY") {
		errmsg += "[PitzerIonPairSameKind::read]  Missing keyword '" + std::string("ENTITY") + "' or species id name in entry '" + entry + "'.\n";
		return false;
	}
	for (double & v : m_theta)
		in >> v;
	// After a failed read the stream ignores further ones, so one test covers all coefficients.
	if (!in) {
		errmsg += "[PitzerIonPairSameKind::read]  Invalid or missing data in entry '" + entry + "'.\n";
		return false;
	}
	return true;
}

} // namespace HALITE
