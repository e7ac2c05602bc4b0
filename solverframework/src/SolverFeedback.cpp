/*
 * Reports solver progress as text lines with simulation time, real time, speeds and the estimated
 * time to completion, and optionally as a tab-separated table on a stream. setup() must run first,
 * since it starts the clock and resets the state that the reports build on. The solver then calls
 * writeFeedbackIfDue() often, which reports only when the 15 second timer has run out, or
 * writeFeedback() directly. Both paths share the history, the line throttle and the header
 * countdown.
 */
#include "ODEKIT/SolverFeedback.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include <ZEK/MessageRouter.h>
#include <ZEK/Time.h>

#include "ODEKIT/ModelInterface.h"

namespace ODEKIT {

void SolverFeedback::setup(std::ostream * progressStream, double tStart, double tEnd, const std::string & headerText,
						   double realtimeOffset, double simtimeStart, ModelInterface * model)
{
	m_progressStream = progressStream;
	m_tStart = tStart;
	m_tEnd = tEnd;
	m_headerText = headerText;
	m_realtimeOffset = realtimeOffset;
	m_simtimeStart = simtimeStart;
	m_model = model;
	m_nextDueReport = 15;
	m_lastRealtime = realtimeOffset;
	m_lastLineRealtime = realtimeOffset;
	m_lastSimtime = simtimeStart;
	m_etc = -1;
	// Starts at 41 so that the first line written counts down to 40 and prints the column titles.
	m_linesUntilHeader = 41;
	m_history.clear();
	if (m_progressStream != nullptr)
		*m_progressStream << std::right << std::setw(15) << "Simtime [s] " << '\t' << std::setw(15) << "Realtime [s]"
						  << '\t' << std::setw(15) << "Percentage [%]" << '\n';
	m_clock.start();
}


// Moves the origin of the mean speed; the clock, history and report timing carry on.
void SolverFeedback::resetReference(double simtimeStart, double realtimeOffset) {
	m_simtimeStart = simtimeStart;
	m_realtimeOffset = realtimeOffset;
	m_lastSimtime = simtimeStart;
}


double SolverFeedback::elapsedSeconds() const {
	return m_clock.elapsed()/1000;
}


void SolverFeedback::writeFeedbackIfDue(double t) {
	if (elapsedSeconds() >= m_nextDueReport) {
		// Advanced before the call because writeFeedback() may return early without setting a new
		// due time, and the next step would then report again.
		m_nextDueReport += 15;
		writeFeedback(t, true);
	}
}


void SolverFeedback::writeFeedback(double t, bool timerDriven) {
	const double elapsed = elapsedSeconds();
	const double realtime = elapsed + m_realtimeOffset;
	const double meanSpeed = realtime > 0 ? (t - m_simtimeStart)/realtime : 0;
	m_history.emplace_back(realtime, t);

	const double window = meanSpeed > 86400 ? 5 : (meanSpeed > 7200 ? 60 : 600);
	// the newest entry that lies at least one window back (or the first entry); the history is
	// ordered by realtime, so a binary search finds it without walking the whole window
	const double newest = m_history.back().first;
	const auto firstInWindow = std::partition_point(m_history.begin(), m_history.end(),
		[newest, window](const std::pair<double, double> & h) { return !(newest - h.first < window); });
	// Steps back from the first entry inside the window. With realtimes 100, 400, 700, 1000 and a
	// window of 600, the partition point is index 2, so index 1 (400) is used and d is 600.
	const std::size_t idx = firstInWindow == m_history.begin()
							? 0 : static_cast<std::size_t>(firstInWindow - m_history.begin()) - 1;
	const double d = m_history.back().first - m_history[idx].first;
	double currentSpeed = 0;
	// -1 means no estimate and is printed as "---"; it stays when no time has passed or progress
	// is nearly nil.
	m_etc = -1;
	if (d != 0) {
		currentSpeed = (t - m_history[idx].second)/d;
		if (!(currentSpeed < 1e-5))
			m_etc = (m_tEnd - t)/currentSpeed;
	}
	m_lastSimtime = t;
	m_lastRealtime = realtime;

	// at most two lines per second
	if (realtime - m_lastLineRealtime < 0.5)
		return;

	std::ostringstream text;
	--m_linesUntilHeader;
	// Every 20 lines the column titles and the header text alternate: titles at 40, text at 20,
	// titles at 0, where the count restarts.
	if (m_linesUntilHeader % 20 == 0) {
		if (m_linesUntilHeader == 0) {
			m_linesUntilHeader = 40;
			text << "Simtime     Simdate           Realtime    MeanSpeed    CurrentSpeed ETC\n";
		}
		else if (m_linesUntilHeader == 20) {
			text << m_headerText << '\n';
		}
		else {
			text << "Simtime     Simdate           Realtime    MeanSpeed    CurrentSpeed ETC\n";
		}
	}
	std::string dateText = m_model != nullptr ? m_model->simTime2DateTimeString(t) : std::string();
	text << std::left << std::setw(11) << ZEK::Time::formatDuration(t) << ' ' << dateText << ' '
		 << std::setw(11) << ZEK::Time::formatDuration(realtime) << ' '
		 << std::setw(12) << (ZEK::Time::formatDuration(meanSpeed) + "/s") << ' '
		 << std::setw(12) << (ZEK::Time::formatDuration(currentSpeed) + "/s") << ' '
		 << (m_etc == -1 ? std::string("---") : ZEK::Time::formatDuration(m_etc))
		 << (timerDriven ? " *" : "") << '\n';
	ZEK::postMessage(text.str(), ZEK::MessageType::Progress, "[SolverFeedback::writeFeedback]", 1);

	// The table takes only explicitly requested reports, and never the start point.
	if (m_progressStream != nullptr && !timerDriven && t != m_simtimeStart) {
		std::ostream & out = *m_progressStream;
		std::ios_base::fmtflags flags = out.flags();
		std::streamsize prec = out.precision();
		out.unsetf(std::ios_base::floatfield);
		out << std::right << std::setprecision(14) << std::setw(15) << t << '\t'
			<< std::setprecision(7) << std::setw(15) << realtime << '\t'
			<< std::setprecision(5) << std::setw(15) << 100*t/m_tEnd << '\n';
		out.flush();
		out.flags(flags);
		out.precision(prec);
	}
	// Any written line restarts the 15 second wait.
	m_nextDueReport = elapsedSeconds() + 15;
	m_lastLineRealtime = realtime;
}

} // namespace ODEKIT
