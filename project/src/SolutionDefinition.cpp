/*
 * Rejects a solution definition that has no concentrations or a negative one, and rethrows either
 * error with the definition's name added.
 */
#include <KORVINA/SolutionDefinition.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace KORVINA {

void SolutionDefinition::checkParameters() const {
	const char * const FUNC_ID = "[SolutionDefinition::checkParameters]";
	try {
		if (m_concentrations.empty())
			throw ZEK::Exception("Species ID names and concentrations required (solution definition must not be empty).",
								 FUNC_ID);
		for (double c : m_concentrations) {
			// Zero is accepted; the first negative value ends the check.
			if (c < 0)
				throw ZEK::Exception("Negative concentration is not allowed.", FUNC_ID);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error in solution definition '%1'!").arg(m_name), FUNC_ID);
	}
}

} // namespace KORVINA
