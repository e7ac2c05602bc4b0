#include "KorMouldIndexVTT.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <ZEK/MathFunctions.h>

namespace {

/*! Highest temperature in C at which mould grows; above it the index stays as it is. */
const double GROWTH_TEMPERATURE_LIMIT = 50;
/*! Critical relative humidity outside the growth temperature range. */
const double NO_GROWTH_RH = 99.999;
/*! Hourly decline rates of the daily rates -0.032 and -0.016. */
const double DECLINE_RATE_SHORT = -0.032/24;
const double DECLINE_RATE_LONG = -0.016/24;

int validClass(int c) {
	return (c < 1 || c > 4) ? 1 : c;
}

double floorRelativeHumidity(int sensitivityClass) {
	const int c = validClass(sensitivityClass);
	return (c == 3 || c == 4) ? 85 : 80;
}

/*! Largest index attainable at relative humidity rh in % with the critical humidity rhCrit. */
double maximumIndex(double rh, double rhCrit, int sensitivityClass) {
	// coefficients A, B, C of Mmax = A + B x - C x^2 per sensitivity class
	static const double COEFF[4][3] = { {1, 7, 2}, {0.3, 6, 1}, {0, 5, 1.5}, {0, 3, 1} };
	const double * abc = COEFF[validClass(sensitivityClass) - 1];
	const double x = (rhCrit - rh)/(rhCrit - 100);
	const double mMax = abc[0] + abc[1]*x - abc[2]*x*x;
	return mMax > 0 ? mMax : 0;
}

/*! Growth factor k1 by surface class and the index of the previous hour. */
double growthFactor(int surfaceClass, double previousIndex) {
	static const double K1[4][2] = { {1.0, 2.0}, {0.578, 0.386}, {0.072, 0.097}, {0.033, 0.014} };
	return K1[validClass(surfaceClass) - 1][previousIndex < 1 ? 0 : 1];
}

double declineFactor(int declineClass) {
	switch (declineClass) {
		case 1: return 1.0;
		case 2: return 0.5;
		case 3: return 0.25;
		default: return 0.1;
	}
}

} // namespace


double vttCriticalRelativeHumidity(double temperature, int sensitivityClass) {
	const double t = temperature;
	if (t <= 0 || t >= GROWTH_TEMPERATURE_LIMIT)
		return NO_GROWTH_RH;
	const double rhFloor = floorRelativeHumidity(sensitivityClass);
	if (t >= 20)
		return rhFloor;
	const double p = 0.16*t*t - 0.00267*t*t*t - 3.13*t + 100;
	return std::max(p, rhFloor);
}


ZEK::UnitVector vttMouldIndex(const ZEK::UnitVector & time, const ZEK::UnitVector & temperature,
	const ZEK::UnitVector & relativeHumidity, int sensitivityClass, int surfaceClass, int declineClass,
	std::size_t * samplesWithoutNumber)
{
	if (samplesWithoutNumber != nullptr)
		*samplesWithoutNumber = 0;
	const std::size_t n = time.m_data.size();
	ZEK::UnitVector result;
	result.m_unit = ZEK::Unit("-");
	result.m_data.assign(n, 0.0);
	if (n == 0)
		return result;

	const std::vector<double> & T = temperature.m_data;
	const std::vector<double> & RH = relativeHumidity.m_data;
	std::vector<double> rhCrit(n);
	std::vector<double> mMax(n);
	std::vector<char> withoutNumber(n, 0);
	for (std::size_t i = 0; i < n; ++i) {
		if (!std::isfinite(T[i]) || !std::isfinite(RH[i])) {
			withoutNumber[i] = 1;
			if (samplesWithoutNumber != nullptr)
				++*samplesWithoutNumber;
			continue;
		}
		rhCrit[i] = vttCriticalRelativeHumidity(T[i], sensitivityClass);
		mMax[i] = maximumIndex(RH[i], rhCrit[i], sensitivityClass);
	}

	const double c = declineFactor(declineClass);
	unsigned int unfavourableHours = 0;
	for (std::size_t i = 1; i < n; ++i) {
		const double mPrev = result.m_data[i - 1];
		// a sample without a number says nothing about growth or decline
		if (withoutNumber[i]) {
			result.m_data[i] = mPrev;
			continue;
		}
		const double t = T[i];
		const double rh = RH[i];

		double declineRate = 0;
		if (t < 0 || rh < rhCrit[i]) {
			++unfavourableHours;
			if (unfavourableHours < 6)
				declineRate = DECLINE_RATE_SHORT;
			else if (unfavourableHours >= 24)
				declineRate = DECLINE_RATE_LONG;
		}
		else
			unfavourableHours = 0;
		declineRate *= c;

		double dM = 0;
		if (t <= 0)
			dM = declineRate;
		else if (t >= GROWTH_TEMPERATURE_LIMIT)
			dM = 0;
		else if (rh < rhCrit[i])
			dM = declineRate;
		else {
			// favourable hour: rh >= rhCrit > 0, so the logarithms are defined
			const double k1 = growthFactor(surfaceClass, mPrev);
			const double k2 = std::max(0.0, 1 - std::exp(2.3*(mPrev - mMax[i])));
			const double growthRate = (1.0/24)/(7*std::exp(-0.68*ZEK::f_log(t) - 13.9*ZEK::f_log(rh) + 66.02));
			dM = growthRate*k1*k2;
		}
		result.m_data[i] = std::max(0.0, mPrev + dM);
	}
	return result;
}
