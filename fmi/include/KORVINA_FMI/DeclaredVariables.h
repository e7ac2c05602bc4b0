#ifndef KORVINA_FMI_DeclaredVariablesH
#define KORVINA_FMI_DeclaredVariablesH

#include <map>
#include <string>

namespace KORVINA_FMI {

/*! The variables an FMU declares in its modelDescription.xml: name, causality, type and the range
	of each input. They are known from the instantiation on, before the instance has read its
	project, so that a value the instance would refuse at the initialisation is refused when it is
	set.
*/
class DeclaredVariables {
public:
	/*! Reads the description text; a text that is no description declares nothing. */
	void parse(const std::string & descriptionText);
	/*! Reads the description file; a missing or unreadable file declares nothing. */
	void readFile(const std::string & descriptionFile);

	/*! True when nothing is declared: every value reference is left to the instance's own checks. */
	bool empty() const { return m_variables.empty(); }

	/*! The reason a real value cannot be set on the value reference (no such variable, not a real
		input, with withRange outside the declared range), naming the variable; empty when it can be
		set or nothing is declared. */
	std::string setRealProblem(unsigned int valueReference, double value, bool withRange) const;

private:
	struct Variable {
		std::string	m_name;
		std::string	m_causality;
		/*! Name of the type element (Real, Integer, Boolean, String, Enumeration). */
		std::string	m_type;
		std::string	m_unit;
		bool		m_hasMin = false;
		bool		m_hasMax = false;
		double		m_min = 0;
		double		m_max = 0;
	};

	std::map<unsigned int, Variable>	m_variables;
};

} // namespace KORVINA_FMI

#endif // KORVINA_FMI_DeclaredVariablesH
