#ifndef KORVINA_OutputGridRulesH
#define KORVINA_OutputGridRulesH

#include <string>
#include <vector>

#include <KORVINA/Interval.h>

namespace KORVINA {

/*! The rules of an output grid a run can write, shared by the solver and every editor road that
	stores a grid. Defined with OutputGrid. */
namespace OutputGridRules {

/*! The most output times one grid may have. */
constexpr double MAX_OUTPUT_TIMES = 1e7;

/*! Empty when a step of stepSize (in s) can be run, else the reason (the physical range of
	output steps: finite, at least 1 s). */
std::string stepSizeProblem(double stepSize);

/*! The number of output times of each interval (chained as OutputGrid::setupIntervals() does;
	the first one starts at its Start, 0 when unset). An interval without an end (Duration 0, or
	neither End nor Duration) lasts to simulationEnd (in s) and counts 0 when that is not after
	its start. An interval without a usable step counts 0. */
std::vector<double> outputTimeCounts(const std::vector<Interval> & intervals, double simulationEnd);

/*! Empty when the intervals have at most MAX_OUTPUT_TIMES output times, else the reason. */
std::string outputTimesProblem(const std::vector<Interval> & intervals, double simulationEnd);

/*! Empty when the intervals reach into the simulation from simulationStart to simulationEnd (in s),
	else the reason: a grid that starts after the end of the simulation, or ends before its start,
	has no output time the run writes (its files would stay without rows). */
std::string simulationSpanProblem(const std::vector<Interval> & intervals, double simulationStart,
								  double simulationEnd);

/*! Empty unless an interval after the first starts after simulationEnd (in s), else a text naming
	the first such interval (1-based) and its start: the run writes none of its output times. */
std::string intervalsBeyondEndWarning(const std::vector<Interval> & intervals, double simulationEnd);

} // namespace OutputGridRules

} // namespace KORVINA

#endif // KORVINA_OutputGridRulesH
