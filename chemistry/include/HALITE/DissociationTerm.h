#ifndef HALITE_DissociationTermH
#define HALITE_DissociationTermH

namespace HALITE {

class Species;

/*! One term of a resolved dissociation string: a species and its count in one formula unit. */
class DissociationTerm {
public:
	DissociationTerm() = default;
	DissociationTerm(const Species * species, int index, int count) :
		m_species(species), m_index(index), m_count(count)
	{}

	/*! The species of the term, in the library's species list (not owned). */
	const Species *	m_species = nullptr;
	/*! Position of the species in the species list, from 0. */
	int				m_index = -1;
	/*! Count of the species in one formula unit. */
	int				m_count = 0;
};

} // namespace HALITE

#endif // HALITE_DissociationTermH
