/*
 * Checks the inverse Lambert projection, which turns easting and northing in metres into longitude
 * and latitude in degrees. A forward projection written here supplies grid coordinates for known
 * points, and the inverse has to lead back to them. The false origin and the directions around it
 * are checked without that helper, so an error shared by both formulas would not go unnoticed
 * there.
 */
#include <ZEK/Lambert.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double DEG = 0.017453292519943295;
const double PI = 3.14159265358979323846;

/*! Forward Lambert conformal conic projection (two standard parallels) of the
	ETRS89 / LCC Europe grid, written independently from the inverse under test.
*/
void geographicToLambert(double lonDeg, double latDeg, double & easting, double & northing) {
	const double a = 6378137.0;
	const double f = 0.003352810681182319;
	const double e = std::sqrt(2*f - f*f);
	auto m = [e](double phi) { return std::cos(phi)/std::sqrt(1 - e*e*std::sin(phi)*std::sin(phi)); };
	auto t = [e](double phi) {
		return std::tan(PI/4 - phi/2)/std::pow((1 - e*std::sin(phi))/(1 + e*std::sin(phi)), e/2);
	};
	const double phi1 = 35*DEG, phi2 = 65*DEG, phiF = 52*DEG, lambdaF = 10*DEG;
	// The cone constant follows from both standard parallels, 35 and 65 degrees, so that the scale
	// is true on each of them.
	const double n = (std::log(m(phi1)) - std::log(m(phi2)))/(std::log(t(phi1)) - std::log(t(phi2)));
	const double F = m(phi1)/(n*std::pow(t(phi1), n));
	const double rF = a*F*std::pow(t(phiF), n);
	const double r = a*F*std::pow(t(latDeg*DEG), n);
	const double theta = n*(lonDeg*DEG - lambdaF);
	easting = 4000000 + r*std::sin(theta);
	// The radius r shrinks towards the north, so it is subtracted. At 10 degrees east and 52
	// degrees north theta is 0 and r equals rF, which leaves exactly 4000000 and 2800000.
	northing = 2800000 + rF - r*std::cos(theta);
}

} // namespace


TEST(Lambert, FalseOriginGivesOriginCoordinates) {
	double lon = 0, lat = 0;
	ZEK::lambertConformalConicToGeographic(4000000, 2800000, lon, lat);
	EXPECT_NEAR(lon, 10, 1e-9);
	// Converts 1e-5 rad into degrees, about 0.00057.
	EXPECT_NEAR(lat, 52, 1e-5/DEG);
}


TEST(Lambert, InverseOfTheForwardProjection) {
	// station-like points across Europe, including the far corners of the grid
	const double points[][2] = {
		{ 13.41, 52.52 }, { -9.14, 38.72 }, { 24.94, 60.17 }, { 2.35, 48.86 },
		{ 10, 40 }, { 30, 70 }, { -20, 35 }, { 10.5, 52.1 },
	};
	for (const auto & p : points) {
		double E, N;
		geographicToLambert(p[0], p[1], E, N);
		double lon = 0, lat = 0;
		ZEK::lambertConformalConicToGeographic(E, N, lon, lat);
		EXPECT_NEAR(lon, p[0], 1e-9) << p[0] << "/" << p[1];
		// the latitude iteration stops at 1e-5 rad
		EXPECT_NEAR(lat, p[1], 1e-5/DEG) << p[0] << "/" << p[1];
	}
}


TEST(Lambert, DirectionsFromTheOrigin) {
	double lon = 0, lat = 0;
	ZEK::lambertConformalConicToGeographic(4100000, 2800000, lon, lat);
	EXPECT_GT(lon, 10);
	ZEK::lambertConformalConicToGeographic(4000000, 2900000, lon, lat);
	EXPECT_GT(lat, 52);
	// Due north of the origin the angle on the cone is 0, hence the much tighter tolerance.
	EXPECT_NEAR(lon, 10, 1e-12);
	ZEK::lambertConformalConicToGeographic(3900000, 2700000, lon, lat);
	EXPECT_LT(lon, 10);
	EXPECT_LT(lat, 52);
}
