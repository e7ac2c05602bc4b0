#ifndef HALITE_SaltSolutionH
#define HALITE_SaltSolutionH

#include <string>
#include <vector>

#include <ZEK/LinearSpline.h>

#include <HALITE/DissociationTerm.h>
#include <HALITE/TemperatureFunction.h>

namespace HALITE {

class SaltLibrary;

/*! Data of a dissolved salt (an entry of table SALT_SOLUTION_DATA). */
class SaltSolution {
public:
	/*! Reads one entry; appends a message to errmsg and returns false on failure.
		A value of a function block that is not a number throws ZEK::Exception.
	*/
	bool read(const std::string & entry, std::string & errmsg);

	/*! Resolves the dissociation string; every id must be an ION species. */
	bool updateReferences(const SaltLibrary & lib, std::string & errmsg);

	/*! Validates the seven named functions that hold points, stopping at the first failure;
		errmsg receives the spline's message.
	*/
	bool checkSplines(std::string & errmsg);

	std::string						m_name;
	std::string						m_dissociation;
	/*! Ids of the solids that can crystallise from the solution. */
	std::string						m_solidSpeciesIDs;
	ZEK::LinearSpline				m_density;
	ZEK::LinearSpline				m_cT;
	ZEK::LinearSpline				m_csat;
	ZEK::LinearSpline				m_aw;
	ZEK::LinearSpline				m_gammaw;
	ZEK::LinearSpline				m_relEta;
	/*! Diffusion coefficient of the dissolved salt over the molality in mol/kg. */
	ZEK::LinearSpline				m_Ds;
	double							m_Tref = UNSET_VALUE;
	double							m_Ea = UNSET_VALUE;
	std::vector<ZEK::LinearSpline>	m_transitionCurves;
	std::vector<DissociationTerm>	m_dissociationTerms;
};

} // namespace HALITE

#endif // HALITE_SaltSolutionH
