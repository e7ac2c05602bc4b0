#ifndef KorReportFrameAssessmentTimesH
#define KorReportFrameAssessmentTimesH

#include <algorithm>
#include <cmath>
#include <utility>

#include <QString>

#include "KorOutputReportData.h"

/*! Times of the run as the assessment frames write them: in years, days and hours, with minutes
	and seconds where the hours alone would hide a difference. */
class KorReportFrameAssessmentTimes {
public:
	/*! The time (s) in years, days and hours; a time between whole hours with its minutes and seconds. */
	static QString exact(double seconds) {
		const double s = std::max(0.0, seconds);
		if (std::fabs(s - 3600*std::round(s/3600)) < 1e-3)
			return KorOutputReportData::spanText(s);
		const double hours = std::floor(s/3600)*3600;
		const double rest = s - hours;
		const double minutes = std::floor(rest/60);
		const double secs = rest - 60*minutes;
		QString text = KorOutputReportData::spanText(hours);
		if (minutes > 0)
			text += QString(" %1 min").arg(minutes, 0, 'f', 0);
		if (secs >= 1e-3)
			text += QString(" %1 s").arg(secs, 0, 'g', 6);
		return text;
	}

	/*! Two times (s) as text that tells them apart and rounds neither: a time between whole hours
		with its minutes and seconds. */
	static std::pair<QString, QString> distinct(double first, double second) {
		return { exact(first), exact(second) };
	}
};

#endif // KorReportFrameAssessmentTimesH
