/*
 * Reduces full lists of ions and ion pairs to the ions named in an initialisation text. The chosen
 * ions are stored in the order of the text and counted as cations or anions, and the remaining
 * pairs get their indexes in that new list.
 */
#include <HALITE/Mirka.h>

#include "../ChemistryText.h"

namespace HALITE {

namespace {

int findIon(const std::vector<Mirka::Ion> & ions, const std::string & name) {
	for (std::size_t i = 0; i < ions.size(); ++i)
		if (ions[i].m_name == name)
			return static_cast<int>(i);
	return -1;
}

} // namespace


bool Mirka::init(const std::vector<Ion> & ions, const std::vector<IonPair> & ionPairs,
				 const std::string & initText, std::string & errmsg)
{
	m_ions = ions;
	m_ionPairs = ionPairs;
	m_cationCount = 0;
	m_anionCount = 0;

	std::vector<Ion> selected;
	detail::ClassicStream in(initText);
	std::string word;
	while (in >> word) {
		const int idx = findIon(m_ions, word);
		if (idx < 0) {
			errmsg = "Couldn't find ion definition for '" + word + "'!";
			return false;
		}
		const Ion & ion = m_ions[static_cast<std::size_t>(idx)];
		if (ion.m_ionType == 0)
			++m_cationCount;
		else
			++m_anionCount;
		selected.push_back(ion);
	}
	m_ions.swap(selected);

	// Must run after the swap above, because the indexes refer to positions in the selected list.
	// A pair with one unselected ion is dropped.
	std::vector<IonPair> keptPairs;
	for (IonPair p : m_ionPairs) {
		p.m_index1 = findIon(m_ions, p.m_ion1);
		p.m_index2 = findIon(m_ions, p.m_ion2);
		if (p.m_index1 >= 0 && p.m_index2 >= 0)
			keptPairs.push_back(p);
	}
	m_ionPairs.swap(keptPairs);
	return true;
}

} // namespace HALITE
