#ifndef ZEK_LambertH
#define ZEK_LambertH

namespace ZEK {

/*! Converts a point of the European Lambert conformal conic grid (ETRS89 / LCC Europe,
	GRS 1980 ellipsoid, standard parallels 35 N and 65 N, false origin 10 E / 52 N at
	4000000 m easting and 2800000 m northing) into geographic coordinates.
	\param easting Grid easting in m.
	\param northing Grid northing in m.
	\param longitude Result: longitude in decimal degrees, east positive.
	\param latitude Result: latitude in decimal degrees, north positive.
*/
void lambertConformalConicToGeographic(double easting, double northing, double & longitude, double & latitude);

} // namespace ZEK

#endif // ZEK_LambertH
