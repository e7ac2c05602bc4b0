#ifndef KORVINA_OutputGridH
#define KORVINA_OutputGridH

#include <string>
#include <vector>

#include <KORVINA/Interval.h>

class TiXmlElement;

namespace KORVINA {

/*! Says when results are written: a named sequence of intervals, each with an output step
	(its StepSize). The output times are the start of an interval plus whole multiples of its
	step, up to its end. All times in s of simulation time.
*/
class OutputGrid {
public:
	/*! Reads an OutputGrid element; intervals are appended. Throws a ZEK::Exception. */
	void readXML(const TiXmlElement * element);

	/*! Checks every interval and its step size; warns about start times of all but the first
		interval. Throws a ZEK::Exception.
	*/
	void checkParameters() const;

	/*! Chains the intervals: each starts where the previous one ends; a last interval with
		Duration 0 or without End and Duration runs to the end of the simulation.
		Needs at least one interval. Throws a ZEK::Exception for an invalid interval.
	*/
	void setupIntervals();

	/*! The next output time after t, or the largest double when there is none. */
	double nextOutputTime(double t) const;

	/*! True when t is an output time (within a relative and absolute tolerance of 1e-12). */
	bool isOutputTime(double t) const;
	/*! As isOutputTime(), and gives the grid's own time that t matches (the nearest grid point),
		so that callers can tell two matches of one grid time apart from two grid times. */
	bool matchOutputTime(double t, double & gridTime) const;

	/*! Identifies the grid; output files refer to it. */
	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends OutputGrid with its intervals; nothing without name and intervals. */
	void writeXML(TiXmlElement * parent) const;

	std::string				m_name;
	/*! The intervals, in file order. */
	std::vector<Interval>	m_intervals;
};

} // namespace KORVINA

#endif // KORVINA_OutputGridH
