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

/*! A sum of a series over the time its values cover. */
struct CoveredIntegral {
	/*! Sum of value times the time it covers, in value unit times h. */
	double	m_integral = 0;
	/*! Time covered by the values counted, in h. */
	double	m_duration = 0;
	/*! Time covered by the missing values, in h. */
	double	m_missingDuration = 0;
};

/*! The time each value of the time axis t (h) covers, in h: the step from the previous time
	point, for the first value the step to the next one (1 h for a single value). */
std::vector<double> valueDurations(const ZEK::UnitVector & t);

/*! Sum of series over the time axis t (h): every value counts with the time it covers
	(valueDurations), hourly values are simply summed. A missing value is left out alone and
	its time counts as missing. */
CoveredIntegral coveredIntegral(const ZEK::UnitVector & t, const std::vector<double> & series);

/*! A rain amount in mm of the values present over presentHours, of data spanning spanHours
	(present and missing): "%L1 mm/a" for data that span a year or more (the amount scaled to
	a year of the present hours' rate), else "%L1 mm in %L2 h" (the present hours), so that a
	short file is never read as a yearly load. */
QString rainAmountText(double amount, double presentHours, double spanHours, int decimals);

/*! The yearly amount of an amount over the present hours (unchanged without hours). */
double perYearAmount(double amount, double presentHours);

/*! The data cover at least a year (a year's rain is shown per year). */
bool coversYear(double hours);

/*! The points of series (unit taken from it) whose value is not missing, with their time points
	from t; both vectors come out with the same length. */
void presentPoints(const ZEK::UnitVector & t, const ZEK::UnitVector & series, ZEK::UnitVector & x,
				   ZEK::UnitVector & y);

/*! "<h2>label: message</h2>" with the exception's whole message stack escaped, outermost first. */
QString failureHeading(const QString & label, const ZEK::Exception & ex);

} // namespace KorReportFrameClimateData

#endif // KorReportFrameClimateDataH
