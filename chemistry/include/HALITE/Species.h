#ifndef HALITE_SpeciesH
#define HALITE_SpeciesH

#include <iosfwd>
#include <string>

namespace HALITE {

class SaltSolution;
class SaltBaseData;
class PitzerSalt;
class PitzerIon;

/*! One species of the salt database (a line of table SPECIES) with its links to the other
	records of the same library. The links point into the library's lists and are not owned.
*/
class Species {
public:
	/*! Species types; NUM_TYPES marks a species without valid type. */
	enum type_t {
		ION			= 0,
		SALT		= 1,
		SOLUTION	= 2,
		OTHER		= 3,
		NUM_TYPES	= 4
	};

	/*! Reads one line of the SPECIES table (name, type word, description);
		appends a message to errmsg and returns false on failure.
	*/
	bool read(const std::string & line, std::string & errmsg);

	/*! The linked records; each throws std::runtime_error when the link is missing. */
	const PitzerIon * pitzerIon() const;
	SaltBaseData * saltBaseData() const;
	SaltSolution * solutionData() const;

	/*! Position in the SPECIES table, from 0. */
	int					m_index = -1;
	/*! Species id. */
	std::string			m_name;
	/*! Species type. */
	type_t				m_type = NUM_TYPES;
	/*! Rest of the species line, trimmed. */
	std::string			m_description;
	/*! Solution data of a SOLUTION species. */
	SaltSolution *		m_solutionData = nullptr;
	/*! Base data of a SALT species; for a SOLUTION species that of its first solid. */
	SaltBaseData *		m_saltBaseData = nullptr;
	/*! ln K data of a SALT species. */
	const PitzerSalt *	m_pitzerSalt = nullptr;
	/*! Ion data of an ION species. */
	const PitzerIon *	m_pitzerIon = nullptr;
};

/*! Reads one word as species type: "ION", "SALT", "SOLUTION", "OTHER"; any other word (or none)
	gives NUM_TYPES and sets the stream's fail state.
*/
std::istream & operator>>(std::istream & in, Species::type_t & type);

} // namespace HALITE

#endif // HALITE_SpeciesH
