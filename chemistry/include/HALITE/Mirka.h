#ifndef HALITE_MirkaH
#define HALITE_MirkaH

#include <array>
#include <string>
#include <vector>

namespace HALITE {

/*! The set-up of the second activity model library MIRKA: the selected ions and the ion pairs
	between them with the model's parameters. Nothing else of the library is used.
*/
class Mirka {
public:
	/*! Ion data handed to the library. */
	struct Ion {
		/*! 0 cation, 1 anion. */
		int						m_ionType = 0;
		std::string				m_name;
		int						m_charge = 0;
		/*! Molar mass in g/mol. */
		double					m_molarMass = 0;
		std::array<double, 6>	m_secondModelParams{};
	};

	/*! Ion-pair data handed to the library. */
	struct IonPair {
		std::string				m_ion1;
		std::string				m_ion2;
		/*! Positions of the two ions in the ion list. */
		int						m_index1 = -1;
		int						m_index2 = -1;
		std::array<double, 26>	m_secondModelParams{};
	};

	/*! Selects the ions named in the initialisation text (in text order) and keeps the pairs
		whose two ions were both selected. errmsg is assigned on failure.
	*/
	bool init(const std::vector<Ion> & ions, const std::vector<IonPair> & ionPairs,
			  const std::string & initText, std::string & errmsg);

	std::vector<Ion>		m_ions;
	std::vector<IonPair>	m_ionPairs;
	int						m_cationCount = 0;
	int						m_anionCount = 0;
};

} // namespace HALITE

#endif // HALITE_MirkaH
