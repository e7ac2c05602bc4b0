/*
 * Derives indoor or ground temperature and humidity series from an outdoor climate data set,
 * following several standard models. The indoor functions smooth the outdoor temperature over 24
 * h, work out temperature and humidity per time point and pass both to storeResults; the ground
 * function builds a yearly cosine wave instead. Temperatures are handled in C until storeResults,
 * humidities as fractions. The averages may fill an empty list of time points, so they run on a
 * local copy before other series are sized by it. A return of false comes before storeResults, so
 * the target conditions then keep their old content.
 */
#include <KORVINA/GeneratedClimates.h>

#include <algorithm>
#include <cmath>

#include <ZEK/MoisturePhysics.h>

#include <WTX/ClimateDataLoader.h>

#include <KORVINA/ClimateCond.h>
#include <KORVINA/ClimateModelData.h>

namespace KORVINA {

namespace {

const double PI = 3.14159265358979323846;
const double T0 = 273.15;
// Links vapour pressure in Pa, temperature in K and vapour density in kg/m3: computeWTA2025Indoor
// divides by R_V * T to get a density and multiplies by it to get back to a pressure.
const double R_V = 461.89;
const double MISSING = WTX::ClimateDataLoader::MISSING_VALUE;

bool missing(double v) {
	return WTX::isMissingClimateValue(v);
}

/*! Fills empty time points hourly for an hourly year; false when that is not possible. */
bool prepareTimes(std::vector<double> & times, std::size_t valueCount) {
	// Given time points are taken as they are; the callers compare their number with that of the
	// values, and runningMean checks their order too.
	if (!times.empty())
		return true;
	if (valueCount != WTX::ClimateDataLoader::HOURS_PER_YEAR)
		return false;
	// Value i is placed at i * 3600 s, so the first one lies at 0 and value 24 at 86400 s.
	times.resize(valueCount);
	for (std::size_t i = 0; i < valueCount; ++i)
		times[i] = i * 3600.0;
	return true;
}

/*! Straight line between (x1, y1) and (x2, y2), held constant outside [x1, x2]. */
double interpolateLimited(double x, double x1, double y1, double x2, double y2) {
	// Testing the limits before the division also covers x1 == x2, where one of the two returns
	// applies to any number x. Example: x = 15 between (10, 20) and (20, 24) gives 20 + 0.5 * 4 =
	// 22.
	if (x <= x1)
		return y1;
	if (x >= x2)
		return y2;
	return y1 + (x - x1) / (x2 - x1) * (y2 - y1);
}

/*! Stores the series: temperatures in C become K, humidities stay fractions. */
void storeResults(ClimateCond & temperature, ClimateCond & relHum, const std::vector<double> & times,
				  const std::vector<double> & tempC, const std::vector<double> & rh)
{
	std::vector<double> tempK(tempC.size());
	for (std::size_t i = 0; i < tempC.size(); ++i)
		tempK[i] = tempC[i] + T0;
	temperature.m_data.setValues(times, tempK);
	temperature.m_kind = ClimateCond::CK_TabulatedData;
	relHum.m_data.setValues(times, rh);
	relHum.m_kind = ClimateCond::CK_TabulatedData;
}

double clamp01(double v) {
	// A NaN passes through unchanged, because both comparisons with it are false.
	return std::max(std::min(v, 1.0), 0.0);
}

} // namespace


// Gives the month as 0 to 11 for a time in seconds, in a year of 365 days that repeats. Example:
// 2678400 s is day 31.0, which start[1] claims, so the result is 1.
int monthOfYear(double t) {
	static const double start[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
	double x = std::fmod(t, 31536000.0);
	// fmod keeps the sign of t, so a time before zero has to be moved up by one year: -3600 s
	// becomes 31532400 s, the last hour of December.
	if (x < 0)
		x += 31536000.0;
	const double d = x / 86400.0;
	for (int i = 0; i < 12; ++i)
		if (start[i] <= d && d < start[i + 1])
			return i;
	// Reached when adding the year to a tiny negative remainder rounds to exactly 365 days, which
	// no table interval contains.
	return 11;
}


// Trailing mean: result[i] is the integral of the linearly connected values over the window ending
// at times[i], divided by the length of the valid intervals in it. Gaps thus shorten the divisor
// instead of pulling the mean down. Hourly values 0, 10, 20 with a 2 h window give (5 + 15) * 3600
// / 7200 = 10 at the third point. result must be another vector than values, since later windows
// still read the original values.
bool runningMean(std::vector<double> & times, const std::vector<double> & values, std::vector<double> & result,
				 double windowHours)
{
	if (values.empty())
		return false;
	if (!prepareTimes(times, values.size()))
		return false;
	if (times.size() != values.size())
		return false;
	// Strictly rising times are needed by the binary search below and by the divisions by interval
	// lengths. The negated comparison refuses NaN as well.
	for (std::size_t i = 1; i < times.size(); ++i)
		if (!(times[i] > times[i - 1]))
			return false;

	// first valid value: start value and fallback of windows without any valid interval
	std::size_t firstValid = 0;
	while (firstValid < values.size() && missing(values[firstValid]))
		++firstValid;
	if (firstValid == values.size())
		return false;

	result.resize(values.size());
	double lastValid = values[firstValid];
	// No interval lies behind the first point, so it takes the first valid value, even if that one
	// comes later in the series.
	result[0] = lastValid;
	if (!missing(values[0]))
		lastValid = values[0];

	const double w = windowHours * 3600.0;
	std::size_t k = 0; // first index whose time is >= the window start
	for (std::size_t i = 1; i < values.size(); ++i) {
		double integral = 0;
		double length = 0;
		const double s = times[i] - w;
		// A window reaching back to the start of the series or beyond is cut there; it does not
		// wrap round to the end of the year.
		if (w >= times[i] - times[0]) {
			k = 0;
		}
		else {
			// window start moves forward only: advance from the previous start
			k = static_cast<std::size_t>(std::lower_bound(times.begin() + static_cast<std::ptrdiff_t>(k),
														   times.begin() + static_cast<std::ptrdiff_t>(i) + 1, s) - times.begin());
			if (times[k] > s && k > 0 && !missing(values[k - 1]) && !missing(values[k])) {
				// partial interval from s to times[k], value at s interpolated
				const double vs = values[k - 1] + (s - times[k - 1]) / (times[k] - times[k - 1]) * (values[k] - values[k - 1]);
				// Example: times 0, 3600, 7200 and a window of 5400 s at the last point give s =
				// 1800 and k = 1; this part adds 1800 s and the loop below the remaining 3600 s.
				integral += 0.5 * (vs + values[k]) * (times[k] - s);
				length += times[k] - s;
			}
		}
		// An interval counts only with valid values at both ends, so a single gap removes the two
		// intervals next to it.
		for (std::size_t j = k; j < i; ++j) {
			if (missing(values[j]) || missing(values[j + 1]))
				continue;
			integral += 0.5 * (values[j] + values[j + 1]) * (times[j + 1] - times[j]);
			length += times[j + 1] - times[j];
		}
		// Updated before the result is written, so the fallback is the current value if it is
		// valid, else the latest valid one before it.
		if (!missing(values[i]))
			lastValid = values[i];
		result[i] = length > 0 ? integral / length : lastValid;
	}
	return true;
}


// Replaces the values of a block, gaps included, by the plain mean of its valid values, not
// weighted by interval length. Blocks are counted from times[0], not from midnight: with hourly
// data and 24 h, indices 0 to 23 form the first block and index 24 opens the second.
bool blockMean(std::vector<double> & times, const std::vector<double> & values, std::vector<double> & result,
			   double blockHours)
{
	if (values.empty() || blockHours <= 0)
		return false;
	if (!prepareTimes(times, values.size()))
		return false;
	if (times.size() != values.size())
		return false;

	double sumAll = 0;
	std::size_t countAll = 0;
	for (double v : values) {
		if (!missing(v)) {
			sumAll += v;
			++countAll;
		}
	}
	if (countAll == 0)
		return false;
	// Fallback for blocks without a valid value, so the result holds no gaps.
	const double meanAll = sumAll / countAll;

	result = values;
	const double blockLength = blockHours * 3600.0;
	std::size_t runStart = 0;
	while (runStart < values.size()) {
		// Times before the first one are put into block 0. Comparing block numbers with == is
		// exact here, since floor yields whole numbers.
		const double block = std::floor(std::max(times[runStart] - times[0], 0.0) / blockLength);
		std::size_t runEnd = runStart + 1;
		while (runEnd < values.size() && std::floor(std::max(times[runEnd] - times[0], 0.0) / blockLength) == block)
			++runEnd;
		double sum = 0;
		std::size_t count = 0;
		for (std::size_t j = runStart; j < runEnd; ++j) {
			if (!missing(values[j])) {
				sum += values[j];
				++count;
			}
		}
		const double mean = count > 0 ? sum / count : meanAll;
		for (std::size_t j = runStart; j < runEnd; ++j)
			result[j] = mean;
		runStart = runEnd;
	}
	return true;
}


// The mean runs over the valid values themselves; the amplitude is half the distance between the
// warmest and the coldest monthly mean, so monthly means from -1 to 19 give 10. The same month of
// several years is pooled. On false, neither output has been written.
bool monthlyMeanAndAmplitude(const std::vector<double> & values, const std::vector<double> & times,
							 double & mean, double & amplitude)
{
	if (values.empty())
		return false;
	if (!times.empty() && times.size() != values.size())
		return false;

	double monthSum[12] = {};
	unsigned int monthCount[12] = {};
	double sum = 0;
	std::size_t count = 0;
	for (std::size_t j = 0; j < values.size(); ++j) {
		if (missing(values[j]))
			continue;
		// Without time points the values count as hourly whatever their number, unlike in
		// prepareTimes, which insists on a full year.
		const double t = times.empty() ? j * 3600.0 : times[j];
		const int m = monthOfYear(t);
		monthSum[m] += values[j];
		++monthCount[m];
		sum += values[j];
		++count;
	}
	if (count == 0)
		return false;
	mean = sum / count;
	double lo = 0;
	double hi = 0;
	bool first = true;
	// Months without values are skipped, as their mean would divide by zero. Data from a single
	// month gives an amplitude of 0.
	for (int m = 0; m < 12; ++m) {
		if (monthCount[m] == 0)
			continue;
		const double mm = monthSum[m] / monthCount[m];
		if (first) {
			lo = hi = mm;
			first = false;
		}
		lo = std::min(lo, mm);
		hi = std::max(hi, mm);
	}
	amplitude = (hi - lo) / 2;
	return true;
}


// Temperature follows the 24 h running mean, humidity the daily block mean. The branches join
// without a jump: 18.3 + 2.8 = 21.1 and 21.1 + 2.8 = 23.9. A running mean of 25 gives 23.9 with
// cooling and 27.8 without; a daily mean of 5 gives (5 + 50) / 100 = 0.55.
bool computeASHRAE160SimplifiedIndoor(ClimateCond & temperature, ClimateCond & relHum,
									  const WTX::ClimateDataLoader * climateData,
									  const ClimateModelDataASHRAE160SimplifiedIndoor & model)
{
	if (climateData == nullptr)
		return false;
	const std::vector<double> & tOut = climateData->m_data[WTX::ClimateDataLoader::Temperature];
	std::vector<double> times = climateData->m_dataTimePoints;
	std::vector<double> t24, td;
	if (!runningMean(times, tOut, t24, 24) || !blockMean(times, tOut, td, 24))
		return false;

	std::vector<double> ti(times.size()), rh(times.size());
	for (std::size_t i = 0; i < times.size(); ++i) {
		if (t24[i] <= 18.3)
			ti[i] = 21.1;
		else if (model.m_useIndoorCooling && t24[i] > 21.1)
			ti[i] = 23.9;
		else
			ti[i] = t24[i] + 2.8;
		if (td[i] <= -10)
			rh[i] = 0.4;
		else if (td[i] >= 20)
			rh[i] = 0.7;
		else
			rh[i] = (td[i] + 10 + 40) / 100;
	}
	storeResults(temperature, relHum, times, ti, rh);
	return true;
}


// Finds the indoor humidity from a vapour pressure balance: the averaged outdoor pressure plus a
// share for indoor moisture, divided by the saturation pressure at the indoor temperature.
bool computeASHRAE160IntermediateIndoor(ClimateCond & temperature, ClimateCond & relHum,
										const WTX::ClimateDataLoader * climateData,
										const ClimateModelDataASHRAE160IntermediateIndoor & model)
{
	if (climateData == nullptr)
		return false;
	const std::vector<double> & tOut = climateData->m_data[WTX::ClimateDataLoader::Temperature];
	const std::vector<double> & rhOut = climateData->m_data[WTX::ClimateDataLoader::RelativeHumidity];
	if (tOut.empty() || tOut.size() != rhOut.size())
		return false;

	std::vector<double> times = climateData->m_dataTimePoints;
	std::vector<double> t24;
	if (!runningMean(times, tOut, t24, 24))
		return false;
	std::vector<double> pv(tOut.size());
	for (std::size_t i = 0; i < tOut.size(); ++i) {
		// A gap in either series makes the pressure a gap too, which runningMean then leaves out.
		if (missing(tOut[i]) || missing(rhOut[i]))
			pv[i] = MISSING;
		else
			pv[i] = ZEK::saturationVaporPressure(tOut[i] + T0) * rhOut[i] / 100;
	}
	std::vector<double> pv24;
	if (!runningMean(times, pv, pv24, 24))
		return false;

	// moisture generation in kg/s
	double G = 0;
	// Occupancy 0 takes the rate from the bedroom count, and the jetted tub is added only there;
	// other settings use the given rate alone. Five bedrooms give 1.3e-4 + 1e-5 = 1.4e-4 kg/s. The
	// unsigned n - 4 cannot wrap, because that branch needs n >= 4.
	if (model.m_occupancy != 0) {
		G = model.m_moistureGenerationRate;
	}
	else {
		const std::uint32_t n = model.m_bedrooms;
		if (n == 2)
			G = 1.0e-4;
		else if (n == 3)
			G = 1.2e-4;
		else if (n >= 4)
			G = 1.3e-4 + (n - 4) * 1e-5;
		else
			G = 8e-5;
		if (model.m_jettedTub)
			G += 1.5e-5;
	}

	// air change rate in 1/s
	double ach = 0;
	switch (model.m_ventilation) {
		case 0 : ach = 5.6e-5; break;
		case 1 : ach = 2.8e-5; break;
		case 2 :
			if (model.m_airChangeRate <= 0)
				return false;
			// From 1/h to 1/s: 0.36 per hour becomes 1e-4.
			ach = model.m_airChangeRate / 3600;
			break;
		default :
			return false;
	}
	const double Q = ach * model.m_buildingVolume;
	// a building without volume would give an infinite vapour pressure
	if (!(Q > 0))
		return false;

	const double k = 6.138769644571293e-6;
	std::vector<double> ti(times.size()), rh(times.size());
	for (std::size_t i = 0; i < times.size(); ++i) {
		if (t24[i] <= 18.3)
			ti[i] = 21.1;
		else if (model.m_useIndoorCooling && t24[i] > 21.1)
			ti[i] = 23.9;
		else
			ti[i] = t24[i] + 2.8;
		// With cooling, k cancels in the first term, leaving 0.4 * pv24 plus about 651.6 Pa; G and
		// Q then have no influence, although an unusable ventilation has already ended the
		// function. Without cooling, G = 1e-4 and Q = 0.028 raise the outdoor pressure by about
		// 486 Pa.
		double pvi;
		if (model.m_useIndoorCooling)
			pvi = (0.4 * k * pv24[i] + 0.004) / k;
		else
			pvi = pv24[i] + G * 136000 / Q;
		double phi = pvi / ZEK::saturationVaporPressure(ti[i] + T0);
		if (model.m_dehumidify)
			phi = std::min(phi, model.m_humiditySetpoint);
		rh[i] = std::min(phi, 1.0);
	}
	storeResults(temperature, relHum, times, ti, rh);
	return true;
}


// Both indoor values are ramps over the running mean, with different lower ends: temperature from
// 10 to 20 C outdoors, humidity from -10 to 20 C. Humidity limits of 35 and 65 % give 0.5 at 5 C.
bool computeWTA2014Indoor(ClimateCond & temperature, ClimateCond & relHum,
						  const WTX::ClimateDataLoader * climateData, const ClimateModelDataWTA2014Indoor & model)
{
	if (climateData == nullptr)
		return false;
	const std::vector<double> & tOut = climateData->m_data[WTX::ClimateDataLoader::Temperature];
	std::vector<double> times = climateData->m_dataTimePoints;
	std::vector<double> t24;
	if (!runningMean(times, tOut, t24, 24))
		return false;

	std::vector<double> ti(times.size()), rh(times.size());
	for (std::size_t i = 0; i < times.size(); ++i) {
		ti[i] = interpolateLimited(t24[i], 10, model.m_temperatureLow, 20, model.m_temperatureHigh);
		rh[i] = interpolateLimited(t24[i], -10, model.m_relativeHumidityLow / 100, 20, model.m_relativeHumidityHigh / 100);
	}
	storeResults(temperature, relHum, times, ti, rh);
	return true;
}


// Humidity is carried as vapour density: the daily mean outdoor density plus a moisture excess
// that depends on the outdoor temperature, turned back into a relative humidity at the indoor
// temperature.
bool computeWTA2025Indoor(ClimateCond & temperature, ClimateCond & relHum,
						  const WTX::ClimateDataLoader * climateData, const ClimateModelDataWTA2025Indoor & model)
{
	if (climateData == nullptr)
		return false;
	const std::vector<double> & tOut = climateData->m_data[WTX::ClimateDataLoader::Temperature];
	const std::vector<double> & rhOut = climateData->m_data[WTX::ClimateDataLoader::RelativeHumidity];
	if (tOut.size() != rhOut.size())
		return false;

	std::vector<double> times = climateData->m_dataTimePoints;
	std::vector<double> t24;
	if (!runningMean(times, tOut, t24, 24))
		return false;
	std::vector<double> rho(tOut.size());
	for (std::size_t i = 0; i < tOut.size(); ++i) {
		if (missing(tOut[i]) || missing(rhOut[i])) {
			rho[i] = MISSING;
			continue;
		}
		const double T = tOut[i] + T0;
		rho[i] = rhOut[i] / 100 * ZEK::saturationVaporPressure(T) / (R_V * T);
	}
	std::vector<double> rhoD;
	if (!blockMean(times, rho, rhoD, 24))
		return false;

	// Indoor degrees per outdoor degree. Beyond the upper outdoor limit the same slope goes on
	// without cooling, while cooling holds the upper indoor temperature.
	const double slope = (model.m_indoorTemperatureHigh - model.m_indoorTemperatureLow)
			/ (model.m_outdoorTemperatureHigh - model.m_outdoorTemperatureLow);
	std::vector<double> ti(times.size()), rh(times.size());
	for (std::size_t i = 0; i < times.size(); ++i) {
		if (t24[i] <= model.m_outdoorTemperatureLow)
			ti[i] = model.m_indoorTemperatureLow;
		else if (t24[i] < model.m_outdoorTemperatureHigh)
			ti[i] = model.m_indoorTemperatureLow + slope * (t24[i] - model.m_outdoorTemperatureLow);
		else if (model.m_useIndoorCooling)
			ti[i] = model.m_indoorTemperatureHigh;
		else
			ti[i] = model.m_indoorTemperatureHigh + slope * (t24[i] - model.m_outdoorTemperatureHigh);
		const double excess = interpolateLimited(t24[i], model.m_moistureOutdoorTemperatureLow, model.m_moistureExcessLow,
												 model.m_moistureOutdoorTemperatureHigh, model.m_moistureExcessHigh);
		// The excess is divided by 1000 to match the density in kg/m3. Example: 4 / 1000 + 0.006 =
		// 0.01 kg/m3 at 293.15 K is a pressure of about 1354 Pa.
		const double TiK = ti[i] + T0;
		// an indoor relative humidity outside 0..1 has no physical meaning
		rh[i] = clamp01((excess / 1000 + rhoD[i]) * R_V * TiK / ZEK::saturationVaporPressure(TiK));
	}
	storeResults(temperature, relHum, times, ti, rh);
	return true;
}


bool computeWTA2025Ground(ClimateCond & temperature, ClimateCond & relHum,
						  const WTX::ClimateDataLoader * climateData, const ClimateModelDataWTA2025Ground & model)
{
	if (climateData == nullptr)
		return false;
	const std::vector<double> & tOut = climateData->m_data[WTX::ClimateDataLoader::Temperature];
	if (tOut.empty())
		return false;
	std::vector<double> times = climateData->m_dataTimePoints;
	double Tm = 0, A = 0;
	// Has to cope with empty time points itself, since these are filled in further down.
	if (!monthlyMeanAndAmplitude(tOut, times, Tm, A))
		return false;
	if (times.empty()) {
		times.resize(tOut.size());
		for (std::size_t i = 0; i < times.size(); ++i)
			times[i] = i * 3600.0;
	}
	if (!(model.m_diffusivity > 0))
		return false;
	// Inverse of the depth at which the yearly wave has shrunk to 1/e, for a diffusivity in m2/h
	// and a period of 8760 h. A diffusivity of 0.0036 gives c = 0.316 per metre; at 2 m, zc is
	// 0.631 and the damping 0.53.
	const double c = std::sqrt(PI / (model.m_diffusivity * 8760));
	const double zc = model.m_depth * c;
	const double damping = std::exp(-zc);
	const double phi = clamp01(model.m_relativeHumidity);

	std::vector<double> tg(times.size()), rh(times.size(), phi);
	// zc acts twice: it shrinks the swing and delays it. In the example of zc = 0.631 the peak
	// comes about 880 h after the phase shift; at depth 0 there is neither damping nor delay.
	for (std::size_t i = 0; i < times.size(); ++i)
		tg[i] = damping * A * std::cos((times[i] / 3600 - model.m_phaseShift) * 2 * PI / 8760 - zc) + Tm;
	storeResults(temperature, relHum, times, tg, rh);
	return true;
}

} // namespace KORVINA
