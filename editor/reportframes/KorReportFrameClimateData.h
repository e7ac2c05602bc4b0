#ifndef KorReportFrameClimateDataH
#define KorReportFrameClimateDataH

#include <QString>

#include <vector>

#include <ZEK/Path.h>
#include <ZEK/UnitVector.h>

namespace KORVINA {
	class Project;
}
namespace WTX {
	class ClimateDataLoader;
}
namespace ZEK {
	class Exception;
}

/*! What the three location climate frames share: the climate file of the project, the time axis
	of the loaded data and the texts of the failure heading. */
namespace KorReportFrameClimateData {

/*! The project's location climate file with its placeholders resolved; empty without project or file. */
ZEK::Path climateFile(const KORVINA::Project * project);

/*! Time points of the data in h: the loader's time points, or 0 ... 8759 h for annual hourly data. */
ZEK::UnitVector timeAxis(const WTX::ClimateDataLoader & loader);

/*! Number of hours of a year; longer data spans are scaled to it for yearly sums. */
const double HOURS_PER_YEAR = 8760;

/*! Factor that turns a sum over a data span of duration hours into a sum per year: 1 up to one
	year, 8760 / duration beyond. */
double perYearFactor(double duration);

/*! True when the series holds at least one value that is not the missing-value marker. */
bool hasValues(const std::vector<double> & series);

/*! A time integral of a series and the time it covers. */
struct CoveredIntegral {
	/*! Trapezoidal integral in value unit times h. */
	double	m_integral = 0;
	/*! Duration of the intervals counted, in h. */
	double	m_duration = 0;
	/*! Duration of the intervals left out because a value at either end is missing, in h. */
	double	m_missingDuration = 0;
};

/*! Trapezoidal integral of series over the time axis t (h). Intervals with a missing value at
	either end are left out and their duration counts as missing. */
CoveredIntegral coveredIntegral(const ZEK::UnitVector & t, const std::vector<double> & series);

/*! The points of series (unit taken from it) whose value is not missing, with their time points
	from t; both vectors come out with the same length. */
void presentPoints(const ZEK::UnitVector & t, const ZEK::UnitVector & series, ZEK::UnitVector & x,
				   ZEK::UnitVector & y);

/*! "<h2>label: message</h2>" with the exception's newest message escaped. */
QString failureHeading(const QString & label, const ZEK::Exception & ex);

} // namespace KorReportFrameClimateData

#endif // KorReportFrameClimateDataH
