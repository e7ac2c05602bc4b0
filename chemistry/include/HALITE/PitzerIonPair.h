#ifndef HALITE_PitzerIonPairH
#define HALITE_PitzerIonPairH

#include <array>
#include <string>

#include <HALITE/TemperatureFunction.h>

namespace HALITE {

/*! Cation-anion pair of table PITZER_IONPAIR_DATA: the temperature functions of beta0 ... beta3
	and C, the constants alpha1 ... alpha3, and 26 values handed on to the MIRKA library.
*/
class PitzerIonPair {
public:
	/*! Reads one entry as a word sequence; appends a message to errmsg and returns false on failure. */
	bool read(const std::string & entry, std::string & errmsg);

	std::string					m_ion1;
	std::string					m_ion2;
	TemperatureCoefficients		m_beta0 = unsetCoefficients();
	TemperatureCoefficients		m_beta1 = unsetCoefficients();
	TemperatureCoefficients		m_beta2 = unsetCoefficients();
	TemperatureCoefficients		m_beta3 = unsetCoefficients();
	TemperatureCoefficients		m_C = unsetCoefficients();
	double						m_alpha1 = UNSET_VALUE;
	double						m_alpha2 = UNSET_VALUE;
	double						m_alpha3 = UNSET_VALUE;
	/*! Four blocks of six and two single values for the MIRKA library. */
	std::array<double, 26>		m_secondModelParams;

	PitzerIonPair() { m_secondModelParams.fill(UNSET_VALUE); }
};

} // namespace HALITE

#endif // HALITE_PitzerIonPairH
