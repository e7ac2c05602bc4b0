/*
 * Helper functions that locate the climate file, give its data a time axis in hours, and sum or
 * filter series on that axis while leaving missing values out. Summing weights each value with the
 * time step it covers and keeps present and missing time apart, so that a rain amount can be
 * scaled to a year or labelled with its hours. Load failures are turned into an escaped heading.
 */
#include "KorReportFrameClimateData.h"

#include <QCoreApplication>
#include <QStringList>

#include <KORVINA/Project.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>

#include <algorithm>

#include "KorProjectHandler.h"

namespace KorReportFrameClimateData {

ZEK::Path climateFile(const KORVINA::Project * project) {
	if (project == nullptr || !project->m_init.m_climateDataFilePath.isValid())
		return ZEK::Path();
	const ZEK::Path & path = project->m_init.m_climateDataFilePath;
	KorProjectHandler * handler = KorProjectHandler::instance();
	try {
		// Placeholders are resolved by the open project if there is one, otherwise from the
		// project passed in with an empty directory.
		if (handler != nullptr && handler->isValid())
			return handler->replacePathPlaceholders(path);
		// no project open in the handler: there is no project directory
		return KorProjectHandler::resolvePath(path, *project, QString());
	}
	catch (ZEK::Exception &) {
		// placeholders that cannot be resolved: the report names the path as stored
		return path;
	}
}


ZEK::UnitVector timeAxis(const WTX::ClimateDataLoader & loader) {
	ZEK::UnitVector axis;
	if (!loader.m_dataTimePoints.empty()) {
		axis.m_data = loader.m_dataTimePoints;
		axis.m_unit = ZEK::Unit("s");
	}
	else {
		// Without time points the data are taken as hourly values starting at hour 0.
		axis.m_data.resize(static_cast<std::size_t>(HOURS_PER_YEAR));
		for (std::size_t i = 0; i < axis.m_data.size(); ++i)
			axis.m_data[i] = static_cast<double>(i);
		axis.m_unit = ZEK::Unit("h");
	}
	// Turns loader seconds into hours, 7200 s into 2 h; the generated axis is in hours already.
	axis.convert(ZEK::Unit("h"));
	return axis;
}


// Two years, 17520 h, give 0.5. Shorter spans are not scaled up.
double perYearFactor(double duration) {
	if (duration > HOURS_PER_YEAR)
		return HOURS_PER_YEAR / duration;
	return 1.0;
}


bool hasValues(const std::vector<double> & series) {
	for (double v : series)
		if (!WTX::isMissingClimateValue(v))
			return true;
	return false;
}


std::vector<double> valueDurations(const ZEK::UnitVector & t) {
	const std::size_t n = t.m_data.size();
	std::vector<double> durations(n, 1.0);
	for (std::size_t i = 1; i < n; ++i)
		durations[i] = t.m_data[i] - t.m_data[i - 1];
	// The first value has no predecessor and borrows the next step: time points 0, 1, 3 give
	// durations 1, 1, 2.
	if (n > 1)
		durations[0] = durations[1];
	return durations;
}


// For hourly points and the values 2, missing, 4 the integral is 6, the duration 2 h and the
// missing duration 1 h.
CoveredIntegral coveredIntegral(const ZEK::UnitVector & t, const std::vector<double> & series) {
	CoveredIntegral result;
	const std::vector<double> durations = valueDurations(t);
	// The shorter length limits the loop, so an empty series gives zeros.
	const std::size_t n = std::min(durations.size(), series.size());
	for (std::size_t i = 0; i < n; ++i) {
		if (WTX::isMissingClimateValue(series[i])) {
			result.m_missingDuration += durations[i];
			continue;
		}
		result.m_duration += durations[i];
		result.m_integral += series[i] * durations[i];
	}
	return result;
}


bool coversYear(double hours) {
	// half an hour of tolerance for time points that do not fall on full hours
	return hours >= HOURS_PER_YEAR - 0.5;
}


// 600 mm over 8000 present hours become 600 * 8760 / 8000 = 657 mm. The check avoids a division by
// zero.
double perYearAmount(double amount, double presentHours) {
	return presentHours > 0 ? amount * HOURS_PER_YEAR / presentHours : amount;
}


QString rainAmountText(double amount, double presentHours, double spanHours, int decimals) {
	// The whole span decides on the yearly form, but only the present hours scale the amount, so
	// gaps count at the average rate.
	if (coversYear(spanHours))
		return QCoreApplication::translate("KorReportFrameClimateData", "%L1 mm/a")
			.arg(perYearAmount(amount, presentHours), 0, 'f', decimals);
	return QCoreApplication::translate("KorReportFrameClimateData", "%L1 mm in %L2 h")
		.arg(amount, 0, 'f', decimals).arg(presentHours, 0, 'f', 0);
}


void presentPoints(const ZEK::UnitVector & t, const ZEK::UnitVector & series, ZEK::UnitVector & x,
				   ZEK::UnitVector & y)
{
	x.m_unit = t.m_unit;
	y.m_unit = series.m_unit;
	// Both outputs are emptied before the inputs are read, so x and y must not be the same objects
	// as t and series.
	x.m_data.clear();
	y.m_data.clear();
	const std::size_t n = std::min(t.m_data.size(), series.m_data.size());
	x.m_data.reserve(n);
	y.m_data.reserve(n);
	for (std::size_t i = 0; i < n; ++i) {
		if (WTX::isMissingClimateValue(series.m_data[i]))
			continue;
		x.m_data.push_back(t.m_data[i]);
		y.m_data.push_back(series.m_data[i]);
	}
}


QString failureHeading(const QString & label, const ZEK::Exception & ex) {
	// the whole message of the loader, oldest first, each line once: the last entry alone
	// ("Error reading climate data file.") does not say what is wrong with the file
	QStringList lines;
	for (const ZEK::Exception::MessageEntry & entry : ex.messageStack()) {
		const QString line = QString::fromStdString(entry.m_message).trimmed();
		// Compares with the previous line only: A, A, B, A is kept as A, B, A.
		if (!line.isEmpty() && (lines.isEmpty() || lines.back() != line))
			lines << line;
	}
	// Falls back to what() when the stack has no text.
	if (lines.isEmpty())
		lines << QString::fromStdString(ex.what()).trimmed();
	// the outermost entry first, then its causes
	std::reverse(lines.begin(), lines.end());
	// Each line is escaped before the break tags go in, otherwise the tags would be escaped too.
	QStringList escaped;
	for (const QString & line : lines)
		escaped << line.toHtmlEscaped().replace("\n", "<br>");
	return QString("<h2>%1: %2</h2>").arg(label, escaped.join("<br>"));
}

} // namespace KorReportFrameClimateData
