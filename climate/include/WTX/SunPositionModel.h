#ifndef WTX_SunPositionModelH
#define WTX_SunPositionModelH

namespace WTX {

/*! Location and position of the sun at a true solar time.

	Angles in rad: azimuth from north clockwise (0 to 2 pi), elevation above the horizon,
	declination of the sun. Latitude and longitude are set directly by the owner.
*/
class SunPositionModel {
public:
	/*! Default location (51.1 degrees N, 13.7 degrees E), sun position at solar time 0. */
	SunPositionModel();

	/*! Computes declination, elevation and azimuth at a true solar time (s since the start of
		the year). */
	void setTime(double tSolar);

	/*! Latitude in rad, north positive. */
	double m_latitude = 0.891863247772;
	/*! Longitude in rad, east positive. */
	double m_longitude = 0.239110107524;
	/*! Sun azimuth in rad, from north clockwise, 0 to 2 pi. */
	double m_azimuth = 0;
	/*! Sun elevation above the horizon in rad. */
	double m_elevation = 0;
	/*! Sun declination in rad. */
	double m_declination = 0;
};

} // namespace WTX

#endif // WTX_SunPositionModelH
