/*
 * Parses the interaction parameters of one ion pair: keyword, two ion names, five blocks of
 * temperature coefficients, three alpha values and the second model's parameters. Numbers are read
 * by position, so their order must match the table; line breaks between them do not matter.
 */
#include <HALITE/PitzerIonPair.h>

#include "../ChemistryText.h"

namespace HALITE {

bool PitzerIonPair::read(const std::string & entry, std::string & errmsg) {
	detail::ClassicStream in(entry);
	std::string keyword;
	if (!(in >> keyword >> m_ion1 >> m_ion2) || keyword != "ENTITY") {
		errmsg += "[PitzerIonPair::read]  Missing keyword '" + std::string("ENTITY") + "' or species id name in entry '" + entry + "'.\n";
		return false;
	}
	// the stream is tested once, after the last number
	for (TemperatureCoefficients * block : { &m_beta0, &m_beta1, &m_beta2, &m_beta3, &m_C })
		for (double & v : *block)
			in >> v;
	in >> m_alpha1 >> m_alpha2 >> m_alpha3;
	for (double & v : m_secondModelParams)
		in >> v;
	if (!in) {
		errmsg += "[PitzerIonPair::read]  Invalid or missing data in entry '" + entry + "'.\n";
		return false;
	}
	return true;
}

} // namespace HALITE
