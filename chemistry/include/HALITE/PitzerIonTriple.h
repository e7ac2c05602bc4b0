#ifndef HALITE_PitzerIonTripleH
#define HALITE_PitzerIonTripleH

#include <string>

#include <HALITE/TemperatureFunction.h>

namespace HALITE {

/*! Ion triple of table PITZER_IONTRIPLE_DATA with the temperature function of psi; the two ions
	of the same kind stand next to each other.
*/
class PitzerIonTriple {
public:
	/*! Reads one entry as a word sequence; appends a message to errmsg and returns false on failure. */
	bool read(const std::string & entry, std::string & errmsg);

	std::string					m_ion1;
	std::string					m_ion2;
	std::string					m_ion3;
	TemperatureCoefficients		m_psi = unsetCoefficients();
};

} // namespace HALITE

#endif // HALITE_PitzerIonTripleH
