/*
 * Reads a named on/off schedule with its list of time intervals from XML and tells whether it is
 * active at a given time. Reading demands a name, an enabled state and at least one interval. The
 * time query relies on the order of the list, because only the last interval may be open-ended.
 */
#include <KORVINA/Schedule.h>

#include <cmath>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

namespace KORVINA {

void Schedule::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Schedule::readXML]";
	const char * const EXPECTED_INTERVAL = "Expected element 'Interval' in 'Schedule' element.";
	const char * attrib = element->Attribute("name");
	if (attrib == nullptr)
		throw ZEK::Exception("Missing attribute 'name' in 'Schedule' element.", FUNC_ID);
	m_name = attrib;
	attrib = element->Attribute("enabled");
	if (attrib == nullptr)
		throw ZEK::Exception("Missing attribute 'enabled' in 'Schedule' element.", FUNC_ID);
	const std::string enabled = attrib;
	m_enabled = (enabled == "true" || enabled == "1");
	// any other text switches the schedule off, but never without a word
	if (!m_enabled && enabled != "false" && enabled != "0")
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Schedule '%1': the 'enabled' text '%2' is neither 'true'/'1' "
														"nor 'false'/'0': the schedule is disabled.")
								  .arg(m_name).arg(enabled), ZEK::MessageType::Warning, FUNC_ID, -1);
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		if (c->ValueStr() != "Interval")
			throw ZEK::Exception(EXPECTED_INTERVAL, FUNC_ID);
		Interval iv;
		iv.readXML(c);
		m_intervals.push_back(iv);
	}
	if (m_intervals.empty())
		throw ZEK::Exception(EXPECTED_INTERVAL, FUNC_ID);
}


bool Schedule::isActive(double t) const {
	const double f = 1 + 1e-12;
	const double e = 1e-12;
	if (!m_enabled)
		return false;
	for (const Interval & iv : m_intervals) {
		const double S = iv.m_para[Interval::IP_START].value;
		const double E = iv.endTime();
		// Both ends count as inside, with a relative and an absolute tolerance against rounding:
		// for t = 3600 and an end of 3600 the left side is slightly above 3600, so the schedule is
		// still active.
		if (f * t + e > S && f * E + e > t)
			return true;
	}
	if (m_intervals.empty())
		return false;
	// The last interval runs on without limit if it has no end and its duration is unset or
	// practically zero; then only its start matters.
	const Interval & last = m_intervals.back();
	const ZEK::Parameter & duration = last.m_para[Interval::IP_DURATION];
	if ((!duration.name.empty() && std::fabs(duration.value) > 1e-10) || !last.m_para[Interval::IP_END].name.empty())
		return false;
	return f * t + e > last.m_para[Interval::IP_START].value;
}

} // namespace KORVINA
