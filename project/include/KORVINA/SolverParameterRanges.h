#ifndef KORVINA_SolverParameterRangesH
#define KORVINA_SolverParameterRangesH

#include <string>

#include <KORVINA/SolverSettings.h>

namespace KORVINA {

/*! The ranges of the solver parameters that the project reader and the editor's solver pages share,
	so a value one of them takes is a value the other takes too. Values are in the base unit.
*/
class SolverParameterRanges {
public:
	/*! The range of one parameter. */
	struct Range {
		double	minimum;
		double	maximum;
		bool	minInclusive;
		bool	maxInclusive;
		/*! True for counts, which take only whole numbers. */
		bool	integer;
	};

	/*! True when the parameter has a range rule (tolerances, convergence factors, counts and widths
		of the editor's pages); the step sizes have rules of their own in SolverSettings. */
	static bool hasRange(SolverSettings::para_t p);
	/*! The range of the parameter; hasRange() must be true. */
	static const Range & range(SolverSettings::para_t p);
	/*! Empty when the value lies in the parameter's range (or it has none), else a message naming
		the parameter, its value and the range. */
	static std::string problem(SolverSettings::para_t p, double baseValue);
};

} // namespace KORVINA

#endif // KORVINA_SolverParameterRangesH
