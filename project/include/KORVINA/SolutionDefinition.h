#ifndef KORVINA_SolutionDefinitionH
#define KORVINA_SolutionDefinitionH

#include <string>
#include <vector>

namespace KORVINA {

/*! A salt solution: species identifiers and their concentrations. */
class SolutionDefinition {
public:
	/*! Requires at least one concentration and no negative one. Throws a ZEK::Exception. */
	void checkParameters() const;

	/*! Name of the solution. */
	std::string					m_name;
	/*! Species identifiers. */
	std::vector<std::string>	m_speciesIDs;
	/*! Concentrations of the species. */
	std::vector<double>			m_concentrations;
};

} // namespace KORVINA

#endif // KORVINA_SolutionDefinitionH
