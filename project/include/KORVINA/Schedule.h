#ifndef KORVINA_ScheduleH
#define KORVINA_ScheduleH

#include <string>
#include <vector>

#include <KORVINA/Interval.h>

class TiXmlElement;

namespace KORVINA {

/*! A named set of time intervals in which boundary or field conditions are active. */
class Schedule {
public:
	/*! Reads a schedule element (attributes name and enabled, one or more Interval children).
		Throws a ZEK::Exception.
	*/
	void readXML(const TiXmlElement * element);

	/*! True when the schedule is enabled and t (s of simulation time) lies in one of its
		intervals (ends included, tolerance 1e-12), or at or after the start of an open-ended
		last interval (neither End nor a non-zero Duration).
	*/
	bool isActive(double t) const;

	/*! Identifies the schedule; conditions refer to it. */
	// ---- Writers that come with the editor-side library (KORVINAEDIT); defined there ----

	/*! Appends the Schedule element with its intervals. */
	void writeXML(TiXmlElement * parent) const;

	std::string				m_name;
	/*! A disabled schedule is never active. */
	bool					m_enabled = true;
	/*! The intervals. */
	std::vector<Interval>	m_intervals;
};

} // namespace KORVINA

#endif // KORVINA_ScheduleH
