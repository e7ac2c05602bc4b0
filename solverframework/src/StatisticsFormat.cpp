#include "ODEKIT/StatisticsFormat.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <mutex>
#include <ostream>
#include <set>

#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/Path.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Time.h>

namespace ODEKIT {

bool messageLevelShown(int verbosity) {
	const ZEK::MessageHandler * handler = ZEK::MessageRouter::instance().active();
	return handler == nullptr || handler->m_consoleVerbosity >= verbosity || handler->m_logfileVerbosity >= verbosity;
}


void postMetricsCountLine(const char * text, long long count, const char * location) {
	ZEK::postFormattedMessage(ZEK::MessageFormatter(text).arg(std::to_string(count), 8),
							  ZEK::MessageType::Progress, location, 1);
}


void postMetricsTimeLine(const char * text, double seconds, double totalSeconds, const std::string & unit,
						 long long count, const char * location)
{
	ZEK::postFormattedMessage(ZEK::MessageFormatter(text)
							  .arg(ZEK::Time::formatDurationInUnit(seconds, unit), 13)
							  .arg(100.0*seconds/totalSeconds, 5, 'f', 2)
							  .arg(std::to_string(count), 8),
							  ZEK::MessageType::Progress, location, 1);
}


namespace {

class WatchedLogStream;

/*! The watched log streams of the process and the files whose writes failed. */
struct LogFileWatch {
	std::mutex						m_mutex;
	std::set<WatchedLogStream *>	m_open;
	std::vector<std::string>		m_failed;

	void noteFailure(const std::string & path) {
		if (std::find(m_failed.begin(), m_failed.end(), path) == m_failed.end())
			m_failed.push_back(path);
	}
};

LogFileWatch & logFileWatch() {
	static LogFileWatch watch;
	return watch;
}


class WatchedLogStream : public std::ofstream {
public:
	WatchedLogStream(const ZEK::Path & path, std::ios_base::openmode mode) : m_path(path.str()) {
		const bool opened = ZEK::openOutputFileStream(*this, path, mode);
		LogFileWatch & watch = logFileWatch();
		std::lock_guard<std::mutex> lock(watch.m_mutex);
		watch.m_open.insert(this);
		if (!opened)
			watch.noteFailure(m_path);
	}

	~WatchedLogStream() override {
		LogFileWatch & watch = logFileWatch();
		std::lock_guard<std::mutex> lock(watch.m_mutex);
		watch.m_open.erase(this);
		try {
			exceptions(std::ios_base::goodbit);
			const bool opened = is_open();
			if (opened)
				close();
			if (opened && fail()) {
				watch.noteFailure(m_path);
				// the cut file goes: a continued run then writes it anew instead of appending
				std::error_code ec;
				std::filesystem::remove(std::filesystem::u8path(m_path), ec);
			}
		}
		catch (...) {
		}
	}

	/*! Flushes and notes a failed write; the watch's mutex is held. */
	void check(LogFileWatch & watch) {
		if (!is_open())
			return;
		flush();
		if (fail())
			watch.noteFailure(m_path);
	}

	std::string		m_path;
};


/*! True when the file ends with a complete line (a statistics row or header). */
bool endsWithCompleteLine(const ZEK::Path & path) {
	std::ifstream in(std::filesystem::u8path(path.str()), std::ios_base::binary);
	if (!in.seekg(-1, std::ios_base::end))
		return false;
	char last = 0;
	return in.get(last) && last == '\n';
}

} // namespace


std::unique_ptr<std::ofstream> openLogFile(const ZEK::Path & path, std::ios_base::openmode mode) {
	return std::unique_ptr<std::ofstream>(new WatchedLogStream(path, mode));
}


std::vector<std::string> failedLogFiles() {
	LogFileWatch & watch = logFileWatch();
	std::lock_guard<std::mutex> lock(watch.m_mutex);
	for (WatchedLogStream * stream : watch.m_open)
		stream->check(watch);
	return watch.m_failed;
}


std::unique_ptr<std::ofstream> openStatisticsFile(const ZEK::Path & logDir, const char * fileName, bool & restart) {
	if (!logDir.isValid())
		return nullptr;
	const ZEK::Path path = logDir / fileName;
	// a file cut by a full disk or by a killed run would get the continued rows after a gap or
	// inside its last line
	if (restart && !endsWithCompleteLine(path))
		restart = false;
	return openLogFile(path, restart ? std::ios_base::app : std::ios_base::trunc);
}


void writeStatisticsValue(std::ostream & out, double value, int width, bool scientific, int precision) {
	std::ios_base::fmtflags flags = out.flags();
	std::streamsize oldPrecision = out.precision();
	if (std::isnan(value))
		out << std::right << std::setw(width) << "nan";
	else
		out << std::right << (scientific ? std::scientific : std::fixed) << std::setprecision(precision)
			<< std::setw(width) << value;
	out.flags(flags);
	out.precision(oldPrecision);
}


void writeStatisticsStepSize(std::ostream & out, double dt, int width, int sciDigits, int fixedDecimals) {
	if (dt < 1e-5)
		writeStatisticsValue(out, dt, width, true, sciDigits);
	else
		writeStatisticsValue(out, dt, width, false, fixedDecimals);
}

} // namespace ODEKIT
