#ifndef HALITE_SaltBaseDataH
#define HALITE_SaltBaseDataH

#include <string>
#include <vector>

#include <ZEK/LinearSpline.h>

#include <HALITE/DissociationTerm.h>
#include <HALITE/TemperatureFunction.h>

namespace HALITE {

class SaltLibrary;

/*! Base data of a solid salt (an entry of table SALT_BASE_DATA). */
class SaltBaseData {
public:
	/*! Reads one entry; appends a message to errmsg and returns false on failure.
		A value of a function block that is not a number throws ZEK::Exception.
	*/
	bool read(const std::string & entry, std::string & errmsg);

	/*! Resolves the dissociation string against the library's species; "H2O" gives the water count. */
	bool updateReferences(const SaltLibrary & lib, std::string & errmsg);

	/*! Validates m_hdiss when it holds points; errmsg receives the spline's message on failure. */
	bool checkSplines(std::string & errmsg);

	/*! The water count with an unset value taken as 0. */
	double waterCount() const { return m_waterCount == UNSET_VALUE ? 0.0 : m_waterCount; }

	std::string						m_name;
	/*! Id of the anhydrous form; empty when not given. */
	std::string						m_anhydrate;
	std::string						m_dissociation;
	/*! Molar mass in g/mol. */
	double							m_molarMass = UNSET_VALUE;
	double							m_baseValue2 = UNSET_VALUE;
	double							m_baseValue3 = UNSET_VALUE;
	ZEK::LinearSpline				m_hdiss;
	/*! Water molecules of crystallisation per formula unit; unset when there is none. */
	double							m_waterCount = UNSET_VALUE;
	double							m_K_p = UNSET_VALUE;
	double							m_g_p = UNSET_VALUE;
	double							m_K_sol = UNSET_VALUE;
	double							m_g_sol = UNSET_VALUE;
	/*! The resolved dissociation string without H2O. */
	std::vector<DissociationTerm>	m_dissociationTerms;
	/*! Positions in the calculation species of the hydrates of the same anhydrate with more water. */
	std::vector<int>				m_higherHydrates;
};

} // namespace HALITE

#endif // HALITE_SaltBaseDataH
