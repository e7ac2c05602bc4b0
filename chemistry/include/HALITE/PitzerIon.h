#ifndef HALITE_PitzerIonH
#define HALITE_PitzerIonH

#include <array>
#include <string>

#include <HALITE/TemperatureFunction.h>

namespace HALITE {

/*! Ion data of table PITZER_ION_DATA: kind, charge, molar mass and the six values handed
	on to the MIRKA library.
*/
class PitzerIon {
public:
	/*! Reads one entry (three lines); appends a message to errmsg and returns false on failure. */
	bool read(const std::string & entry, std::string & errmsg);

	/*! Ion id. */
	std::string				m_name;
	/*! 0 cation, 1 anion, 2 until read. */
	int						m_ionType = 2;
	/*! Charge number z. */
	int						m_charge = 0;
	/*! Molar mass in g/mol. */
	double					m_molarMass = UNSET_VALUE;
	/*! Data for the MIRKA library. */
	std::array<double, 6>	m_secondModelParams = unsetCoefficients();
};

} // namespace HALITE

#endif // HALITE_PitzerIonH
