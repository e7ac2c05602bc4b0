#ifndef KORVINA_InitialCondH
#define KORVINA_InitialCondH

#include <string>

#include <ZEK/Parameter.h>

#include <KORVINA/SolutionDefinition.h>

class TiXmlElement;

namespace KORVINA {

/*! The state of the material at the start of the simulation in the ranges the condition is
	assigned to: one typed value with a name. Salt-solution conditions also carry a reference
	text that the salt set-up of the simulation model interprets.
*/
class InitialCond {
public:
	/*! Quantities (keywords of "InitialCond::condition_t"). */
	enum condition_t {
		IT_Temperature,			// C
		IT_MoistureContent,		// m3/m3
		IT_MoistureMass,		// kg/m3
		IT_MoistureMassByMass,	// kg/kg
		IT_RelativeHumidity,	// %
		IT_CapillaryPressure,	// Pa
		IT_VOCMass,				// mg/m3
		IT_SolutionMass,		// kg/m3
		IT_SolutionContent,		// m3/m3
		IT_SaltMass,			// kg/m3
		NUM_IT
	};

	/*! Reads an InitialCondition element. */
	void readXML(const TiXmlElement * element);

	/*! Validates the value for the type; throws a ZEK::Exception on the first violation and
		writes warnings for doubtful temperatures.
	*/
	void checkParameters() const;

	/*! The quantity. */
	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends an empty comment and the InitialCondition element; the value is always written,
		under the name "Value". Throws for an undefined type. */
	void writeXML(TiXmlElement * parent) const;

	condition_t			m_type = NUM_IT;
	/*! Identifies the condition. */
	std::string			m_name;
	/*! The initial value (named "Value" when set), held in the base unit. */
	ZEK::Parameter		m_value;
	/*! Salt-solution reference (name of a solution or a number). */
	std::string			m_reference;
	/*! Solution definition, filled by the salt set-up of the simulation model (not by the reader). */
	SolutionDefinition	m_solutionDefinition;
};

} // namespace KORVINA

#endif // KORVINA_InitialCondH
