#ifndef KORVINA_MODEL_SaltsH
#define KORVINA_MODEL_SaltsH

#include <memory>
#include <string>
#include <vector>

namespace HALITE {
	class SaltLibrary;
	class Species;
}

namespace KORVINA {
	class Project;
}

namespace KORVINA_MODEL {

class ModelImpl;

/*! The model's salt set-up: the salt library read from the project's salt database and the
	species of the salt calculation (the dissolved salt first, then its solid phases). Only the
	single-salt model is supported. Constructed empty with the model; the salt modules reach
	the chemistry through saltLibrary().
*/
class Salts {
public:
	Salts();
	~Salts();
	Salts(const Salts &) = delete;
	Salts & operator=(const Salts &) = delete;

	/*! Reads the salt database of the project's salt settings, prepares it and selects the
		species of the calculation. Throws ZEK::Exception. */
	void init(const KORVINA::Project & project);

	/*! Turns the references of the salt-solution initial conditions of the project into their
		solution definitions. Does nothing unless the model solves a salt balance. Throws
		ZEK::Exception. */
	void initSolutions(const ModelImpl & model, KORVINA::Project & project) const;

	/*! The salt library in use; null before init(). */
	HALITE::SaltLibrary * saltLibrary() const;

	/*! Molar mass of the dissolved salt in kg/mol (the library must be set up). */
	double molarMass() const;

	/*! Intrinsic density of a solution of molality m (mol/kg water) in kg/m3. */
	double solutionDensity(double m) const { return solutionDensity(m, molarMass()); }
	/*! The same for a salt of molar mass M in kg/mol: (m M + 1) x 1000. */
	static double solutionDensity(double m, double M) { return (m * M + 1) * 1000; }

	/*! The species of the salt calculation (owned by the library). */
	std::vector<HALITE::Species*>						m_species;
	/*! Number of entries of m_species. */
	unsigned int										m_speciesCount = 0;
	/*! Number of solid phases (entries after the first). */
	unsigned int										m_solidCount = 0;
	/*! Number of ions of the calculation as the library reports it (not used by the model). */
	unsigned int										m_ionCount = 0;
	/*! The salt library objects; the first one is in use. */
	std::vector<std::unique_ptr<HALITE::SaltLibrary> >	m_libraries;
	/*! Generate the standard salt outputs; not read from the project file. */
	bool												m_generateOutputs = true;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_SaltsH
