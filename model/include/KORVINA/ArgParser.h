#ifndef KORVINA_ArgParserH
#define KORVINA_ArgParserH

#include <ZEK/SolverArgsParser.h>

namespace KORVINA {

/*! Command-line parser of KorvinaSolver: the solver options without restart-from, with the
	solver's own texts for integrator, les-solver and precond (listed last).
*/
class ArgParser : public ZEK::SolverArgsParser {
public:
	ArgParser();

	std::string description(unsigned int index) const override;
	std::string descriptionValue(unsigned int index) const override;
	std::vector<std::string> acceptedValues(unsigned int index) const override;
};

} // namespace KORVINA

#endif // KORVINA_ArgParserH
