#include <KORVINA/OutputGrid.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/KeywordList.h>
#include <KORVINA/OutputGridRules.h>
#include <KORVINA/PhysicalRange.h>

#include "SectionReading.h"

namespace KORVINA {

namespace {

/*! Time value relaxed by a relative and an absolute tolerance of 1e-12. */
inline double relaxed(double u) {
	return (1 + 1e-12) * u + 1e-12;
}

/*! Warns that interval number k (counted from 1) of grid gridName defines a start time. */
void warnAboutStartTime(const Interval & iv, unsigned int k, const std::string & gridName, const char * funcId) {
	const ZEK::Parameter & start = iv.m_para[Interval::IP_START];
	if (start.value == 0) // not-a-number also gets the warning
		return;
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Interval #%1 in output grid '%2' defines a start time '%3' which "
													"is ignored. Only the first interval may define a start time.")
							  .arg(k).arg(gridName).arg(start.toString(true)), ZEK::MessageType::Warning, funcId, -1);
}

} // namespace


void OutputGrid::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[OutputGrid::readXML]";
	const char * attrib = element->Attribute("name");
	if (attrib == nullptr)
		throw ZEK::Exception("Missing name attribute in OutputGrid definition.", FUNC_ID);
	// the name is what output files refer to, read as they read it
	m_name = SectionReading::keptName(attrib, SectionReading::NR_Trimmed);
	try {
		for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
			if (c->ValueStr() != "Interval")
				throw ZEK::Exception(ZEK::MessageFormatter("Unknown XML tag with name '%1' in OutputGrid.")
									 .arg(c->ValueStr()), FUNC_ID);
			Interval iv;
			iv.readXML(c);
			m_intervals.push_back(iv);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading OutputGrid data.", FUNC_ID);
	}
}


void OutputGrid::checkParameters() const {
	const char * const FUNC_ID = "[OutputGrid::checkParameters]";
	if (m_intervals.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Output Grid '%1' does not have any intervals.").arg(m_name), FUNC_ID);
	for (unsigned int i = 0; i < m_intervals.size(); ++i) {
		const Interval & iv = m_intervals[i];
		const unsigned int k = i + 1;
		try {
			iv.checkParameters();
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Interval #%1 from Output Grid '%2' has invalid parameters.")
								 .arg(k).arg(m_name), FUNC_ID);
		}
		if (i > 0)
			warnAboutStartTime(iv, k, m_name, FUNC_ID);
		const ZEK::Parameter & step = iv.m_para[Interval::IP_STEPSIZE];
		if (step.name.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Interval #%1 in Output Grid '%2' does not have a STEPSIZE  parameter.")
								 .arg(k).arg(m_name), FUNC_ID);
		if (step.value <= 0)
			throw ZEK::Exception(ZEK::MessageFormatter("STEPSIZE  parameter of interval #%1 in Output Grid '%2' is <= 0 "
													   "(which is invalid).").arg(k).arg(m_name), FUNC_ID);
		const std::string problem = OutputGridRules::stepSizeProblem(step.value);
		if (!problem.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid STEPSIZE parameter of interval #%1 in Output Grid '%2': %3")
								 .arg(k).arg(m_name).arg(problem), FUNC_ID);
	}
	// intervals without an end are counted by the caller who knows the end of the simulation
	const std::string problem = OutputGridRules::outputTimesProblem(m_intervals, 0);
	if (!problem.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Output Grid '%1': %2").arg(m_name).arg(problem), FUNC_ID);
}


std::string OutputGridRules::stepSizeProblem(double stepSize) {
	const std::string problem = PhysicalRange::problem(PhysicalRange::OutputStepSize, stepSize);
	return problem.empty() ? problem : "The step size is " + problem;
}


std::vector<double> OutputGridRules::outputTimeCounts(const std::vector<Interval> & intervals, double simulationEnd) {
	std::vector<double> counts;
	double start = 0;
	for (std::size_t i = 0; i < intervals.size(); ++i) {
		const Interval & iv = intervals[i];
		const ZEK::Parameter & startPara = iv.m_para[Interval::IP_START];
		if (i == 0 && !startPara.name.empty())
			start = startPara.value;
		const ZEK::Parameter & duration = iv.m_para[Interval::IP_DURATION];
		const ZEK::Parameter & endPara = iv.m_para[Interval::IP_END];
		// setupIntervals() marks the end of an open last interval with the largest double
		const bool open = (!duration.name.empty() && duration.value == 0)
			|| (duration.name.empty() && endPara.name.empty())
			|| (duration.name.empty() && endPara.value == std::numeric_limits<double>::max());
		double end = open ? simulationEnd : (!duration.name.empty() ? start + duration.value : endPara.value);
		const double step = iv.m_para[Interval::IP_STEPSIZE].value;
		double count = 0;
		if (step > 0 && std::isfinite(end) && std::isfinite(start) && end > start)
			count = std::floor((end - start) / step) + 1;
		counts.push_back(count);
		if (!open)
			start = end;
	}
	return counts;
}


std::string OutputGridRules::outputTimesProblem(const std::vector<Interval> & intervals, double simulationEnd) {
	double total = 0;
	for (double count : outputTimeCounts(intervals, simulationEnd))
		total += count;
	if (!(total <= MAX_OUTPUT_TIMES))
		return ZEK::MessageFormatter("The steps give %1 output times, more than %2.").arg(total)
			.arg(static_cast<std::size_t>(MAX_OUTPUT_TIMES)).str();
	return std::string();
}


std::string OutputGridRules::simulationSpanProblem(const std::vector<Interval> & intervals, double simulationStart,
												  double simulationEnd)
{
	if (intervals.empty() || !(simulationEnd >= simulationStart))
		return std::string();
	const ZEK::Parameter & startPara = intervals.front().m_para[Interval::IP_START];
	const double gridStart = startPara.name.empty() ? 0 : startPara.value;
	// the end of the last closed interval; an open last interval lasts as long as the simulation
	double gridEnd = gridStart;
	bool open = false;
	for (const Interval & iv : intervals) {
		const ZEK::Parameter & duration = iv.m_para[Interval::IP_DURATION];
		const ZEK::Parameter & endPara = iv.m_para[Interval::IP_END];
		open = (!duration.name.empty() && duration.value == 0) || (duration.name.empty() && endPara.name.empty())
			|| (duration.name.empty() && endPara.value == std::numeric_limits<double>::max());
		if (!open)
			gridEnd = !duration.name.empty() ? gridEnd + duration.value : endPara.value;
	}
	const double day = 86400;
	if (gridStart > relaxed(simulationEnd))
		return ZEK::MessageFormatter("The grid starts at %1 d, after the end of the simulation at %2 d: the run writes "
									 "none of its output times.").arg(gridStart/day).arg(simulationEnd/day).str();
	if (!open && relaxed(gridEnd) < simulationStart)
		return ZEK::MessageFormatter("The grid ends at %1 d, before the start of the simulation at %2 d: the run "
									 "writes none of its output times.").arg(gridEnd/day).arg(simulationStart/day).str();
	return std::string();
}


std::string OutputGridRules::intervalsBeyondEndWarning(const std::vector<Interval> & intervals, double simulationEnd) {
	if (intervals.size() < 2)
		return std::string();
	const ZEK::Parameter & startPara = intervals.front().m_para[Interval::IP_START];
	double start = startPara.name.empty() ? 0 : startPara.value;
	for (std::size_t i = 0; i < intervals.size(); ++i) {
		if (i > 0 && start > relaxed(simulationEnd))
			return ZEK::MessageFormatter("Interval #%1 starts at %2 d, after the end of the simulation at %3 d: the run "
										 "writes none of its output times.").arg(static_cast<unsigned int>(i + 1))
				.arg(start/86400).arg(simulationEnd/86400).str();
		const ZEK::Parameter & duration = intervals[i].m_para[Interval::IP_DURATION];
		const ZEK::Parameter & endPara = intervals[i].m_para[Interval::IP_END];
		const bool open = (!duration.name.empty() && duration.value == 0) || (duration.name.empty() && endPara.name.empty())
			|| (duration.name.empty() && endPara.value == std::numeric_limits<double>::max());
		if (open)
			break; // lasts to the end of the simulation: no interval follows it in time
		start = !duration.name.empty() ? start + duration.value : endPara.value;
	}
	return std::string();
}


void OutputGrid::setupIntervals() {
	const char * const FUNC_ID = "[OutputGrid::setupIntervals]";
	if (m_intervals.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Output Grid '%1' does not have any intervals.").arg(m_name), FUNC_ID);
	m_intervals.front().checkParameters();
	const char * startKeyword = KeywordList::Keyword("Interval::para_t", Interval::IP_START);
	for (unsigned int i = 1; i < m_intervals.size(); ++i) {
		try {
			m_intervals[i - 1].checkParameters();
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Interval #%1 from Output Grid '%2' has invalid parameters.")
								 .arg(i).arg(m_name), FUNC_ID);
		}
		warnAboutStartTime(m_intervals[i], i + 1, m_name, FUNC_ID);
		m_intervals[i].m_para[Interval::IP_START].set(startKeyword, m_intervals[i - 1].endTime(), ZEK::Unit("s"));
	}
	// the last interval with its generated start too: an end before the previous one's end
	// (an open last interval, without End and Duration, runs to the end of the simulation)
	const Interval & lastInterval = m_intervals.back();
	if (m_intervals.size() > 1 && !(lastInterval.m_para[Interval::IP_END].name.empty()
									&& lastInterval.m_para[Interval::IP_DURATION].name.empty()))
	{
		try {
			m_intervals.back().checkParameters();
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Interval #%1 from Output Grid '%2' has invalid parameters.")
								 .arg(static_cast<unsigned int>(m_intervals.size())).arg(m_name), FUNC_ID);
		}
	}
	Interval & last = m_intervals.back();
	ZEK::Parameter & duration = last.m_para[Interval::IP_DURATION];
	if (!duration.name.empty() && duration.value == 0)
		duration.clear();
	if (duration.name.empty() && last.m_para[Interval::IP_END].name.empty())
		last.m_para[Interval::IP_END].set(KeywordList::Keyword("Interval::para_t", Interval::IP_END),
										  std::numeric_limits<double>::max(), ZEK::Unit("s"));
}


double OutputGrid::nextOutputTime(double t) const {
	const double tRelaxed = relaxed(t);
	for (const Interval & iv : m_intervals) {
		const double S = iv.m_para[Interval::IP_START].value;
		const double D = iv.m_para[Interval::IP_STEPSIZE].value;
		const double E = iv.endTime();
		if (!(D > 0))
			continue; // no output steps (an unchecked interval); stepping would never advance
		if (S < tRelaxed && t < relaxed(E)) {
			// Step counts are kept as doubles: a 32-bit count would wrap around after 2^32 steps
			// and the search below would then crawl towards t one step at a time.
			const double steps = std::max(std::floor((t - S) / D) + 1, 0.0);
			double c = steps * D + S;
			// At very large times a step below the spacing of doubles no longer advances c:
			// the next representable time after the relaxed t is then taken. While steps do
			// advance, the loop is short: t+ - t is 1e-12 t, at most some thousand spacings.
			while (c < tRelaxed) {
				const double next = c + D;
				if (!(next > c)) {
					c = std::nextafter(tRelaxed, std::numeric_limits<double>::infinity());
					break;
				}
				c = next;
			}
			if (c < E || (relaxed(c) > E && relaxed(E) > c))
				return c;
		}
		else if (S > t)
			return S;
	}
	return std::numeric_limits<double>::max();
}


bool OutputGrid::isOutputTime(double t) const {
	double gridTime = 0;
	return matchOutputTime(t, gridTime);
}


bool OutputGrid::matchOutputTime(double t, double & gridTime) const {
	const double tRelaxed = relaxed(t);
	for (const Interval & iv : m_intervals) {
		const double S = iv.m_para[Interval::IP_START].value;
		const double D = iv.m_para[Interval::IP_STEPSIZE].value;
		const double E = iv.endTime();
		if (!(D > 0))
			continue;
		if (S < tRelaxed && t < relaxed(E)) {
			// the grid point nearest to t is compared: a step that is no whole number of seconds
			// (0.1666666667 h) puts its points k*D + S a rounding error below or above k, and a
			// time computed as such a point must be recognised on either side (the bounds of the
			// tolerance included, as the due rule of the output scheduler includes them)
			const double k = std::round((t - S) / D);
			if (k < 0)
				continue;
			const double c = k * D + S;
			if (relaxed(c) >= t && tRelaxed >= c) {
				gridTime = c;
				return true;
			}
		}
	}
	return false;
}

} // namespace KORVINA
