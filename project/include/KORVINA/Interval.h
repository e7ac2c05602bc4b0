#ifndef KORVINA_IntervalH
#define KORVINA_IntervalH

#include <string>

#include <ZEK/Parameter.h>

class TiXmlElement;

namespace ZEK {
class Unit;
}

namespace KORVINA {

/*! A span of simulation time: a start and either an end or a duration, with an optional step size.
	Used for the simulation period, the intervals of schedules and the intervals of output grids.
	All values are held in seconds.
*/
class Interval {
public:
	/*! Parameters, named by the keywords of "Interval::para_t". */
	enum para_t {
		IP_START,		// Keyword: Start		[d]		Start time point.
		IP_END,			// Keyword: End			[d]		End time point.
		IP_DURATION,	// Keyword: Duration	[d]		Duration (alternative to End).
		IP_STEPSIZE,	// Keyword: StepSize	[h]		StepSize.
		NUM_IP
	};

	/*! All parameters empty except Start, which is 0 d. */
	Interval();

	/*! Sets Start and Duration, both given in unit; End is left as it is. */
	void setStartAndDuration(double start, double duration, const ZEK::Unit & unit);

	/*! End of the interval in s: Start + Duration when Duration is set, else the value of End. */
	double endTime() const;

	/*! Reads the ZEK:Parameter children of an Interval element. */
	void readXML(const TiXmlElement * element);

	/*! Throws a ZEK::Exception on the first violated rule: Start set and >= 0, exactly one of
		End and Duration, neither negative, and End not before Start.
	*/
	void checkParameters() const;
	/*! The text of the first rule of checkParameters() the interval violates; empty when it holds. */
	std::string problem() const;

	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends an Interval element with the set parameters (Start, End, Duration, StepSize);
		Start is left out when it is 0. */
	void writeXML(TiXmlElement * parent) const;
	/*! Duration in s when Duration is set, otherwise End minus Start. */
	double duration() const;
	/*! True when any parameter differs in name, unit or value. */
	bool operator!=(const Interval & other) const;
	bool operator==(const Interval & other) const { return !(*this != other); }

	/*! The parameters, indexed by para_t. */
	ZEK::Parameter		m_para[NUM_IP];
};

} // namespace KORVINA

#endif // KORVINA_IntervalH
