#ifndef HALITE_SaltLibraryH
#define HALITE_SaltLibraryH

#include <memory>
#include <string>
#include <vector>

#include <HALITE/Mirka.h>
#include <HALITE/Ostra.h>
#include <HALITE/PitzerIon.h>
#include <HALITE/PitzerIonPair.h>
#include <HALITE/PitzerIonPairSameKind.h>
#include <HALITE/PitzerIonTriple.h>
#include <HALITE/PitzerSalt.h>
#include <HALITE/SaltBaseData.h>
#include <HALITE/SaltSolution.h>
#include <HALITE/Species.h>

namespace HALITE {

/*! The records of one salt database and the salt calculation prepared from them.

	Use: readDatabase(), initSpeciesData(), initCalculation(); then, per element and evaluation,
	m_ostra->calculate() and calculateCrystallizationRates(). The species hold pointers into the
	record lists, so the library cannot be copied.
*/
class SaltLibrary {
public:
	SaltLibrary();
	~SaltLibrary();
	SaltLibrary(const SaltLibrary &) = delete;
	SaltLibrary & operator=(const SaltLibrary &) = delete;

	/*! Reads the salt database file; true on success (errmsg empty), false with a message.
		Throws for a function value that is not a number and for a header line that ends
		directly after "TABLE".
	*/
	bool readDatabase(const std::string & fname, std::string & errmsg);

	/*! Fills m_species from the text of a SPECIES table. */
	bool readSpeciesTable(const std::string & text, std::string & errmsg);

	/*! Fills the list of one of the five Pitzer tables selected by the table id. */
	bool readPitzerTable(const std::string & tableId, const std::string & text, std::string & errmsg);

	/*! Resolves the cross references of all records; empties errmsg first. */
	bool updateReferences(std::string & errmsg);

	/*! Links the records and validates the functions of the species' data. */
	bool initSpeciesData(std::string & errmsg);

	/*! Selects the calculation species named in the species-ID text, chooses the single-salt or
		the mixture model and sets up the calculation (index lists, molar masses, Ostra, MIRKA,
		hydrate links). The calculation species are also copied into species.
	*/
	bool initCalculation(const std::string & speciesIDs, std::vector<Species *> & species, std::string & errmsg);

	/*! The first species of that name; throws std::runtime_error when there is none. */
	Species * querySpecies(const std::string & id);

	/*! Position of the first species of that name in m_species, or -1. */
	int speciesIndex(const std::string & id) const;

	/*! Sets up the Pitzer model from the Pitzer records and the salt base data. */
	bool initOstra(Ostra & ostra, const std::string & initText, std::string & errmsg) const;

	/*! Mass sources of precipitation, dissolution and hydrate transitions.
		\param n Number of calculation species (m_solidCount + 1 in the single-salt model).
		\param c Contents of the calculation species in kg/m3 (c[0] the dissolved salt).
		\param w Moisture content in kg/m3.
		\param S Saturation ratio of every solid, in solid order.
		\param lnK ln K of every solid, in solid order.
		\param phi Relative humidity.
		\param thetaL Liquid volume fraction.
		\param thetaG Remaining free pore volume fraction.
		\param q Output: mass source of every calculation species in kg/(m3 s).
		\param r Output: mass source of water in kg/(m3 s).
		Throws std::runtime_error for missing kinetic constants and invalid data.
	*/
	void calculateCrystallizationRates(unsigned int n, const double * c, double w, const double * S,
									   const double * lnK, double phi, double thetaL, double thetaG,
									   double * q, double & r) const;

	// record lists, in file order
	std::vector<Species>				m_species;
	std::vector<SaltBaseData>			m_saltBaseData;
	std::vector<PitzerIon>				m_pitzerIons;
	std::vector<PitzerIonPair>			m_pitzerIonPairs;
	std::vector<PitzerIonPairSameKind>	m_pitzerIonPairsSameKind;
	std::vector<PitzerIonTriple>		m_pitzerIonTriples;
	std::vector<PitzerSalt>				m_pitzerSalts;
	std::vector<SaltSolution>			m_saltSolutions;

	// calculation members
	/*! The Pitzer activity model. */
	std::unique_ptr<Ostra>				m_ostra;
	/*! The MIRKA library set-up. */
	std::unique_ptr<Mirka>				m_mirka;
	/*! True when the last set-up chose the single-salt model. */
	bool								m_singleSaltModel = false;
	int									m_ionCount = 0;
	unsigned int						m_solidCount = 0;
	/*! Position of the first solid in m_calcSpecies. */
	int									m_firstSolidIndex = 0;
	unsigned int						m_calcSpeciesCount = 0;
	/*! Molar mass of every calculation species in kg/mol. */
	std::vector<double>					m_molarMasses;
	/*! Single-salt model: stoichiometric number of each ion of the dissolved salt. */
	std::vector<double>					m_ionStoichiometry;
	/*! The calculation species (not owned). */
	std::vector<Species *>				m_calcSpecies;
	/*! Per database species its position in m_calcSpecies, or -1. */
	std::vector<int>					m_calcIndex;
};

} // namespace HALITE

#endif // HALITE_SaltLibraryH
