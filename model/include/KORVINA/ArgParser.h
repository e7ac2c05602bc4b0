#ifndef KORVINA_ArgParserH
#define KORVINA_ArgParserH

#include <ZEK/SolverArgsParser.h>

namespace KORVINA {

/*! Command-line parser of KorvinaSolver: the solver options without restart-from, with the
	solver's own texts for integrator, les-solver and precond (listed last), followed by the
	period of the restart writes.
*/
class ArgParser : public ZEK::SolverArgsParser {
public:
	/*! Long name of the option with the wall-clock period of the restart writes. */
	static const char * const RESTART_REALTIME_DT;

	ArgParser();

	/*! Parses the command line and reads the restart period. Throws ZEK::Exception for values
		that cannot be interpreted.
	*/
	void parse(int argc, const char * const argv[]) override;

	std::string description(unsigned int index) const override;
	std::string descriptionValue(unsigned int index) const override;
	std::vector<std::string> acceptedValues(unsigned int index) const override;

	/*! Wall-clock seconds between two restart blocks written during the run; 0: after every output. */
	double	m_restartRealtimeDt = 300;
};

} // namespace KORVINA

#endif // KORVINA_ArgParserH
