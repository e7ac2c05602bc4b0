/*
 * Holds a time interval as named parameters, fills them from code or XML and checks that they fit
 * together. A parameter counts as given when its name is not empty, so names are tested before
 * values are used. Reading checks each parameter by itself; how start, end and duration relate is
 * tested afterwards by problem(), which checkParameters() turns into an exception.
 */
#include <KORVINA/Interval.h>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Unit.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/KeywordList.h>

#include "SectionReading.h"

namespace KORVINA {

// The start gets a name at once, so it counts as given (0 d) even when the XML omits it.
Interval::Interval() {
	m_para[IP_START] = ZEK::Parameter(KeywordList::Keyword("Interval::para_t", IP_START), 0, ZEK::Unit("d"));
}


// END is left untouched; if it was set before, problem() then reports that both are defined.
void Interval::setStartAndDuration(double start, double duration, const ZEK::Unit & unit) {
	m_para[IP_START].set(KeywordList::Keyword("Interval::para_t", IP_START), start, unit);
	m_para[IP_DURATION].set(KeywordList::Keyword("Interval::para_t", IP_DURATION), duration, unit);
}


double Interval::endTime() const {
	// A given duration takes precedence over END: start 86400 and duration 3600 yield 90000.
	if (!m_para[IP_DURATION].name.empty())
		return m_para[IP_START].value + m_para[IP_DURATION].value;
	return m_para[IP_END].value;
}


void Interval::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[Interval::readXML]";
	SectionReading::refuseRepeated(element);
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		if (c->ValueStr() != "ZEK:Parameter")
			throw ZEK::Exception("Expected element 'ZEK:Parameter' in 'Interval' element.", FUNC_ID);
		try {
			std::string name, unit;
			double value = 0;
			ZEK::readParameterElement(c, name, unit, value);
			int idx = SectionReading::keywordName(name, "Interval::para_t");
			// a root unit squares the value on its way to seconds: -100 sqrt(s) would become 10000 s
			if (!(value >= 0) && (unit == "sqrt(s)" || unit == "sqrt(h)"))
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 %2 of parameter '%3': negative, which a time "
					"cannot be.").arg(value).arg(unit).arg(name), FUNC_ID);
			// a unit of another quantity: "10 C" would become an end at 283.15 s
			SectionReading::checkParameterUnit("Interval::para_t", idx, name, unit, value);
			std::string errmsg;
			if (!m_para[idx].set(name, value, ZEK::Unit(unit), &errmsg))
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 %2 of parameter '%3': %4")
									 .arg(value).arg(unit).arg(name).arg(errmsg), FUNC_ID);
		}
		catch (std::exception & ex) {
			// The original cause stays first in the text, and the context follows on a new line.
			throw ZEK::Exception(ZEK::MessageFormatter("%1\nError reading ZEK:Parameter element in 'Interval' element.")
								 .arg(ex.what()), FUNC_ID);
		}
	}
}


// Returns the first problem found, or an empty text for a valid interval, so callers can test
// without catching exceptions.
std::string Interval::problem() const {
	const ZEK::Parameter & start = m_para[IP_START];
	const ZEK::Parameter & end = m_para[IP_END];
	const ZEK::Parameter & duration = m_para[IP_DURATION];
	if (start.name.empty())
		return "Interval has no START parameter (specified or generated).";
	if (!(start.value >= 0)) // also refuses not-a-number
		return "Interval has an invalid START parameter.";
	if (!duration.name.empty()) {
		if (!end.name.empty())
			return "Interval defines both END and DURATION parameter, only one is allowed.";
		if (!(duration.value >= 0))
			return "DURATION parameter is negative in interval.";
	}
	else {
		if (end.name.empty())
			return "Interval has neither END nor DURATION parameter.";
		if (!(end.value >= 0))
			return "Invalid end time point defined in interval.";
		// Equal start and end pass, so an interval of zero length is accepted.
		if (start.value > end.value)
			return "End time point precedes start time point in interval.";
	}
	return std::string();
}


void Interval::checkParameters() const {
	const std::string text = problem();
	if (!text.empty())
		throw ZEK::Exception(text, "[Interval::checkParameters]");
}

} // namespace KORVINA
