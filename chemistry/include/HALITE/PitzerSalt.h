#ifndef HALITE_PitzerSaltH
#define HALITE_PitzerSaltH

#include <string>

#include <HALITE/TemperatureFunction.h>

namespace HALITE {

/*! Solubility data of a solid salt (one line of table PITZER_SALT_DATA): the temperature
	function of ln K, the natural logarithm of the solubility product.
*/
class PitzerSalt {
public:
	/*! Reads one line; appends a message to errmsg and returns false on failure. */
	bool read(const std::string & line, std::string & errmsg);

	std::string					m_name;
	TemperatureCoefficients		m_lnK = unsetCoefficients();
};

} // namespace HALITE

#endif // HALITE_PitzerSaltH
