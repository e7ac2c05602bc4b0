#ifndef HALITE_PitzerIonPairSameKindH
#define HALITE_PitzerIonPairSameKindH

#include <string>

#include <HALITE/TemperatureFunction.h>

namespace HALITE {

/*! Pair of two cations or two anions of table PITZER_IONPAIRSAMEKIND_DATA with the temperature
	function of theta.
*/
class PitzerIonPairSameKind {
public:
	/*! Reads one entry as a word sequence; appends a message to errmsg and returns false on failure. */
	bool read(const std::string & entry, std::string & errmsg);

	std::string					m_ion1;
	std::string					m_ion2;
	TemperatureCoefficients		m_theta = unsetCoefficients();
};

} // namespace HALITE

#endif // HALITE_PitzerIonPairSameKindH
