#ifndef KORVINA_ConditionsH
#define KORVINA_ConditionsH

#include <vector>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/InitialCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/Schedule.h>
#include <KORVINA/SolutionDefinition.h>

class TiXmlElement;

namespace KORVINA {

/*! The Conditions section of a project: the lists of interfaces, schedules and of climate,
	boundary, initial, field and contact conditions and solution definitions, each in file order.
*/
class Conditions {
public:
	/*! The lists of the section (keywords of "Conditions::conditionList_t"). */
	enum conditionList_t {
		CL_Schedules,			// Keyword: Schedules
		CL_Interfaces,			// Keyword: Interfaces
		CL_ClimateConditions,	// Keyword: ClimateConditions
		CL_BoundaryConditions,	// Keyword: BoundaryConditions
		CL_InitialConditions,	// Keyword: InitialConditions
		CL_FieldConditions,		// Keyword: FieldConditions
		CL_ContactConditions,	// Keyword: ContactConditions
		CL_SolutionDefinitions,	// Keyword: SolutionDefinitions
		NUM_CL
	};

	/*! Appends the records of every list element of a Conditions element to its list.
		SolutionDefinitions elements are accepted and not read. A name given twice in one list, or
		in two lists of one kind, is refused ("'Wall' is given twice in Interfaces."). Throws a
		ZEK::Exception.
	*/
	void readXML(const TiXmlElement * element);

	/*! Checks contact, field, initial and boundary conditions, interfaces and solution
		definitions, in this order. Throws a ZEK::Exception at the first failure.
	*/
	void checkParameters() const;

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends the comment, the Conditions element with every non-empty list and the separator,
		or nothing when all lists are empty. The flag is passed on; the item writers ignore it. */
	void writeXML(TiXmlElement * parent, bool detailedOutput) const;
	/*! Appends an empty comment and the list element of list (conditionList_t) with its items. */
	void writeListXML(TiXmlElement * parent, int list, bool detailedOutput) const;

	std::vector<Interface>			m_interfaces;
	std::vector<Schedule>			m_schedules;
	std::vector<ClimateCond>		m_climateConditions;
	std::vector<BoundaryCond>		m_boundaryConditions;
	std::vector<InitialCond>		m_initialConditions;
	std::vector<FieldCond>			m_fieldConditions;
	std::vector<ContactCond>		m_contactConditions;
	std::vector<SolutionDefinition>	m_solutionDefinitions;
};

} // namespace KORVINA

#endif // KORVINA_ConditionsH
