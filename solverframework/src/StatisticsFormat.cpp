#include "ODEKIT/StatisticsFormat.h"

#include <cmath>
#include <iomanip>
#include <ostream>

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


std::unique_ptr<std::ofstream> openStatisticsFile(const ZEK::Path & logDir, const char * fileName, bool restart) {
	if (!logDir.isValid())
		return nullptr;
	return std::unique_ptr<std::ofstream>(ZEK::newOutputFileStream(logDir / fileName,
																   restart ? std::ios_base::app : std::ios_base::trunc));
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
