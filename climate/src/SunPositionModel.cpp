/*
 * Computes where the sun stands for a given solar time and stores the result as angles in rad.
 * Declination comes first, as elevation and azimuth both use it; a changed latitude takes effect
 * at the next setTime().
 */
#include <WTX/SunPositionModel.h>

#include <algorithm>
#include <cmath>

namespace WTX {

namespace {
const double PI = 3.14159265358979323846;
}


SunPositionModel::SunPositionModel() {
	setTime(0);
}


void SunPositionModel::setTime(double tSolar) {
	const double d = tSolar/86400;
	m_declination = 0.409279709594*std::sin(2*PI*(d + 284)/365);

	const double f = d - std::floor(d);		// fraction of the solar day
	const double hourAngle = 2*PI*(f - 0.5);
	const double sinPhi = std::sin(m_latitude);
	const double cosPhi = std::cos(m_latitude);
	const double sinDelta = std::sin(m_declination);
	const double cosDelta = std::cos(m_declination);

	// clamp against rounding just outside [-1, 1]
	const double sinH = std::max(-1.0, std::min(1.0, std::cos(hourAngle)*cosPhi*cosDelta + sinPhi*sinDelta));
	m_elevation = std::asin(sinH);

	// Counted from north through east: f = 0.25 gives a positive first argument, hence the eastern
	// half.
	double a = std::atan2(std::sin(2*PI*f)*cosDelta, std::cos(2*PI*f)*sinPhi*cosDelta + sinDelta*cosPhi);
	if (a < 0)
		a += 2*PI;
	m_azimuth = a;
}

} // namespace WTX
