/*
 * Converts projected easting and northing in metres to geographic longitude and latitude in
 * degrees by inverting a Lambert conformal conic projection with two standard parallels. The cone
 * constants are derived from the fixed grid definition, then the point is expressed as radius and
 * angle about the cone's apex. Longitude follows directly from the angle, latitude from the radius
 * by iteration.
 */
#include <ZEK/Lambert.h>

#include <cmath>

namespace ZEK {

namespace {

const double DEG2RAD = 0.017453292519943295;
const double PI = 3.14159265358979323846;

// GRS 1980 ellipsoid
const double SEMI_MAJOR_AXIS = 6378137.0;
const double FLATTENING = 0.003352810681182319;

// grid definition
const double FIRST_PARALLEL = 35.0 * DEG2RAD;
const double SECOND_PARALLEL = 65.0 * DEG2RAD;
const double ORIGIN_LATITUDE = 52.0 * DEG2RAD;
const double ORIGIN_LONGITUDE = 10.0 * DEG2RAD;
const double FALSE_EASTING = 4000000.0;
const double FALSE_NORTHING = 2800000.0;

// iteration control of the latitude
const double LATITUDE_TOLERANCE = 1e-5;
const unsigned int MAX_REFINEMENTS = 100;

double mFactor(double phi, double e) {
	double s = std::sin(phi);
	return std::cos(phi) / std::sqrt(1.0 - e*e*s*s);
}

double tFactor(double phi, double e) {
	double s = std::sin(phi);
	return std::tan(PI/4.0 - phi/2.0) / std::pow((1.0 - e*s)/(1.0 + e*s), e/2.0);
}

} // namespace


void lambertConformalConicToGeographic(double easting, double northing, double & longitude, double & latitude) {
	const double e = std::sqrt(2.0*FLATTENING - FLATTENING*FLATTENING);

	const double m1 = mFactor(FIRST_PARALLEL, e);
	const double m2 = mFactor(SECOND_PARALLEL, e);
	const double t1 = tFactor(FIRST_PARALLEL, e);
	const double t2 = tFactor(SECOND_PARALLEL, e);
	const double tF = tFactor(ORIGIN_LATITUDE, e);

	const double n = (std::log(m1) - std::log(m2)) / (std::log(t1) - std::log(t2));
	const double F = m1 / (n*std::pow(t1, n));
	const double rF = SEMI_MAJOR_AXIS*F*std::pow(tF, n);

	// At the false origin dE and dN are 0, so rPrime equals rF, the angle is 0 and the longitude
	// comes out as 10 degrees.
	const double dE = easting - FALSE_EASTING;
	const double dN = northing - FALSE_NORTHING;
	double rPrime = std::sqrt(dE*dE + (rF - dN)*(rF - dN));
	// F carries the sign of n, so rPrime must too, or pow() would get a negative base.
	if (n < 0)
		rPrime = -rPrime;
	const double tPrime = std::pow(rPrime/(SEMI_MAJOR_AXIS*F), 1.0/n);
	const double thetaPrime = std::atan2(dE, rF - dN);

	// latitude by fixed-point iteration
	double previous = 0;
	double phi = PI/2.0 - 2.0*std::atan(tPrime);
	// The tolerance is in radians: 1e-5 is about 0.0006 degrees.
	for (unsigned int i = 0; i < MAX_REFINEMENTS && std::fabs(previous - phi) > LATITUDE_TOLERANCE; ++i) {
		previous = phi;
		double s = std::sin(phi);
		phi = PI/2.0 - 2.0*std::atan(tPrime*std::pow((1.0 - e*s)/(1.0 + e*s), e/2.0));
	}

	longitude = (thetaPrime/n + ORIGIN_LONGITUDE) / DEG2RAD;
	latitude = phi / DEG2RAD;
}

} // namespace ZEK
