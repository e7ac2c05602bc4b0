#ifndef KORVINA_GeneratedClimatesH
#define KORVINA_GeneratedClimatesH

#include <vector>

namespace WTX {
	class ClimateDataLoader;
}

namespace KORVINA {

class ClimateCond;
class ClimateModelDataASHRAE160SimplifiedIndoor;
class ClimateModelDataASHRAE160IntermediateIndoor;
class ClimateModelDataWTA2014Indoor;
class ClimateModelDataWTA2025Indoor;
class ClimateModelDataWTA2025Ground;

/*! Indoor and ground climates that follow the location's outdoor climate.

	Each computation derives a temperature (stored in K) and a relative humidity (stored as
	fraction) for every time point of the climate data and stores both as tabulated data
	(kind TabulatedData) in the given conditions. An hourly year without time points gives
	results on the hours 0 .. 8759. Missing climate values (-9999) are left out of all means.
	Nothing is stored and false is returned when the computation cannot be done (no climate
	data, mismatching series, invalid parameters).
*/

bool computeASHRAE160SimplifiedIndoor(ClimateCond & temperature, ClimateCond & relHum,
									  const WTX::ClimateDataLoader * climateData,
									  const ClimateModelDataASHRAE160SimplifiedIndoor & model);

bool computeASHRAE160IntermediateIndoor(ClimateCond & temperature, ClimateCond & relHum,
										const WTX::ClimateDataLoader * climateData,
										const ClimateModelDataASHRAE160IntermediateIndoor & model);

bool computeWTA2014Indoor(ClimateCond & temperature, ClimateCond & relHum,
						  const WTX::ClimateDataLoader * climateData, const ClimateModelDataWTA2014Indoor & model);

bool computeWTA2025Indoor(ClimateCond & temperature, ClimateCond & relHum,
						  const WTX::ClimateDataLoader * climateData, const ClimateModelDataWTA2025Indoor & model);

bool computeWTA2025Ground(ClimateCond & temperature, ClimateCond & relHum,
						  const WTX::ClimateDataLoader * climateData, const ClimateModelDataWTA2025Ground & model);

/*! Backward running mean over a window of the given hours (trapezoidal, time-weighted).
	Empty times with 8760 values are filled with hourly time points. Missing values (-9999) are
	left out; where a window holds no valid interval the latest valid value is used.
	\return False for no values, mismatching sizes, times not strictly increasing, or no valid value.
*/
bool runningMean(std::vector<double> & times, const std::vector<double> & values, std::vector<double> & result,
				 double windowHours);

/*! Arithmetic mean per block of the given hours, blocks counted from the first time point.
	Missing values are left out; a block without valid value gets the mean of all valid values.
*/
bool blockMean(std::vector<double> & times, const std::vector<double> & values, std::vector<double> & result,
			   double blockHours);

/*! Mean of all valid values and half the range of the monthly means. Without time points value
	j lies at j * 3600 s.
*/
bool monthlyMeanAndAmplitude(const std::vector<double> & values, const std::vector<double> & times,
							 double & mean, double & amplitude);

/*! Month 0..11 of a time in s within a 365-day year. */
int monthOfYear(double t);

} // namespace KORVINA

#endif // KORVINA_GeneratedClimatesH
