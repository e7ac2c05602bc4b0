#ifndef HALITE_OstraH
#define HALITE_OstraH

#include <string>
#include <vector>

#include <HALITE/TemperatureFunction.h>

namespace HALITE {

/*! Pitzer ion-interaction model of mixed electrolytes (Harvie-Moeller-Weare form, no neutral
	species): water activity, ion activities, saturation ratios and solubility products.

	Set up once with init(); calculate() then runs for every element and evaluation and allocates
	nothing. It writes work values into the records, so one object serves one caller at a time.
*/
class Ostra {
public:
	struct Ion {
		/*! 0 cation, 1 anion. */
		int				m_ionType = 0;
		std::string		m_name;
		int				m_charge = 0;
	};

	struct IonPair {
		std::string					m_ion1;
		std::string					m_ion2;
		unsigned int				m_index1 = 0;
		unsigned int				m_index2 = 0;
		TemperatureCoefficients		m_beta0{};
		TemperatureCoefficients		m_beta1{};
		TemperatureCoefficients		m_beta2{};
		TemperatureCoefficients		m_beta3{};
		TemperatureCoefficients		m_C{};
		double						m_alpha1 = 0;
		double						m_alpha2 = 0;
		double						m_alpha3 = 0;
		// work values of the last calculate() call
		double						m_CT = 0;
		double						m_Bphi = 0;
		double						m_B = 0;
		double						m_Bprime = 0;
	};

	struct IonPairSameKind {
		/*! Type of ion 1 after the set-up. */
		int							m_ionType = 0;
		std::string					m_ion1;
		unsigned int				m_index1 = 0;
		std::string					m_ion2;
		unsigned int				m_index2 = 0;
		TemperatureCoefficients		m_theta{};
		// work values of the last calculate() call
		double						m_Phiphi = 0;
		double						m_Phi = 0;
		double						m_Phiprime = 0;
	};

	struct IonTriple {
		/*! Type of ion 2 after the set-up. */
		int							m_ionType = 0;
		std::string					m_ion1;
		std::string					m_ion2;
		std::string					m_ion3;
		unsigned int				m_index1 = 0;
		unsigned int				m_index2 = 0;
		unsigned int				m_index3 = 0;
		TemperatureCoefficients		m_psi{};
		// work value of the last calculate() call
		double						m_psiT = 0;
	};

	struct Salt {
		std::string					m_name;
		std::vector<std::string>	m_ionNames;
		std::vector<unsigned int>	m_ionIndexes;
		std::vector<unsigned int>	m_stoichiometry;
		unsigned int				m_waterCount = 0;
		TemperatureCoefficients		m_lnK{};
	};

	/*! Takes the five lists and selects the ions and salts named in the initialisation text.
		An empty text keeps every ion and all complete salts. errmsg is assigned on failure.
	*/
	bool init(const std::vector<Ion> & ions, const std::vector<IonPair> & ionPairs,
			  const std::vector<IonPairSameKind> & ionPairsSameKind,
			  const std::vector<IonTriple> & ionTriples, const std::vector<Salt> & salts,
			  const std::string & initText, std::string & errmsg);

	/*! Thermodynamic state at temperature T (K, 225 < T <= 375.15) and the molalities m (mol/kg,
		one per ion of m_ions). Outputs: lnaw (ln of the water activity), lna (ln activity per ion),
		S (saturation ratio per salt) and lnK (per salt). Throws std::runtime_error for inputs out
		of range and for a water activity above 1.
	*/
	void calculate(double T, const double * m, double & lnaw, double * lna, double * S, double * lnK);

	/*! Debye-Hueckel slope A_phi at temperature T in K. */
	static double Aphi(double T);

	std::vector<Ion>				m_ions;
	std::vector<IonPair>			m_ionPairs;
	std::vector<IonPairSameKind>	m_ionPairsSameKind;
	std::vector<IonTriple>			m_ionTriples;
	std::vector<Salt>				m_salts;
};

} // namespace HALITE

#endif // HALITE_OstraH
