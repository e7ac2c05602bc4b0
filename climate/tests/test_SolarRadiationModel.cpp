// Solar time, sun position and radiation on surfaces.

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include <WTX/SolarRadiationModel.h>

#include "wtx_TestSupport.h"

using WTX::ClimateDataLoader;
using WTX::SolarRadiationModel;
using namespace wtxtest;

namespace {

const double PI = 3.14159265358979323846;
const double DEG = PI/180;
const double RIGHT_ANGLE = 1.570796327;
const double YEAR = 31536000;

/*! Sun position after the NOAA solar calculator equations (J. Meeus' low-accuracy series),
	an independent reference for the model's position.
	\param dayOfYear Day of 2015, counted from 0.
	\param localHours Local standard time in hours.
	\param tz Time zone in hours.
	\param elevation Result: elevation in rad.
	\param azimuth Result: azimuth in rad, from north clockwise.
*/
void noaaSunPosition(int dayOfYear, double localHours, double tz, double latDeg, double lonDeg,
					 double & elevation, double & azimuth)
{
	const double jd = 2457023.5 + dayOfYear + (localHours - tz)/24.0;	// 1 January 2015, 0 h UT = JD 2457023.5
	const double jc = (jd - 2451545.0)/36525.0;
	const double L0 = std::fmod(280.46646 + jc*(36000.76983 + jc*0.0003032), 360.0);
	const double M = 357.52911 + jc*(35999.05029 - 0.0001537*jc);
	const double e = 0.016708634 - jc*(0.000042037 + 0.0000001267*jc);
	const double C = std::sin(M*DEG)*(1.914602 - jc*(0.004817 + 0.000014*jc)) + std::sin(2*M*DEG)*(0.019993 - 0.000101*jc)
			+ std::sin(3*M*DEG)*0.000289;
	const double omega = 125.04 - 1934.136*jc;
	const double appLong = L0 + C - 0.00569 - 0.00478*std::sin(omega*DEG);
	const double meanObliq = 23 + (26 + (21.448 - jc*(46.815 + jc*(0.00059 - jc*0.001813)))/60)/60;
	const double obliq = meanObliq + 0.00256*std::cos(omega*DEG);
	const double decl = std::asin(std::sin(obliq*DEG)*std::sin(appLong*DEG));
	const double y = std::pow(std::tan(obliq*DEG/2), 2);
	const double eotMinutes = 4/DEG*(y*std::sin(2*L0*DEG) - 2*e*std::sin(M*DEG) + 4*e*y*std::sin(M*DEG)*std::cos(2*L0*DEG)
			- 0.5*y*y*std::sin(4*L0*DEG) - 1.25*e*e*std::sin(2*M*DEG));
	double trueSolarMinutes = std::fmod(localHours*60 + eotMinutes + 4*lonDeg - 60*tz, 1440.0);
	if (trueSolarMinutes < 0)
		trueSolarMinutes += 1440;
	const double hourAngle = (trueSolarMinutes/4 - 180)*DEG;
	const double lat = latDeg*DEG;
	const double cosZenith = std::sin(lat)*std::sin(decl) + std::cos(lat)*std::cos(decl)*std::cos(hourAngle);
	const double zenith = std::acos(std::max(-1.0, std::min(1.0, cosZenith)));
	double a = std::acos(std::max(-1.0, std::min(1.0, (std::sin(lat)*std::cos(zenith) - std::sin(decl))/(std::cos(lat)*std::sin(zenith)))));
	azimuth = hourAngle > 0 ? std::fmod(a + PI, 2*PI) : std::fmod(3*PI - a, 2*PI);
	elevation = PI/2 - zenith;
}

/*! Angle between two sun directions in rad. */
double separation(double e1, double a1, double e2, double a2) {
	const double c = std::sin(e1)*std::sin(e2) + std::cos(e1)*std::cos(e2)*std::cos(a1 - a2);
	return std::acos(std::min(1.0, c));
}

/*! Model at a location with constant climate: direct normal and diffuse horizontal radiation. */
SolarRadiationModel modelAt(double latDeg, double lonDeg, int timeZone, double direct = 0, double diffuse = 0) {
	SolarRadiationModel m;
	m.m_sunPosition.m_latitude = latDeg*0.01745329252;
	m.m_sunPosition.m_longitude = lonDeg*0.01745329252;
	m.m_climateDataLoader.m_timeZone = timeZone;
	for (std::vector<double> & s : m.m_climateDataLoader.m_data)
		s.assign(8760, 0.0);
	m.m_climateDataLoader.m_data[ClimateDataLoader::DirectRadiationNormal].assign(8760, direct);
	m.m_climateDataLoader.m_data[ClimateDataLoader::DiffuseRadiationHorizontal].assign(8760, diffuse);
	return m;
}

/*! Local standard time at which the model's true solar time is the given value. */
double localTimeForSolarTime(const SolarRadiationModel & m, double tSolar) {
	double t = tSolar;
	for (int i = 0; i < 20; ++i)
		t += tSolar - m.solarTime(m.localMeanTime(t));
	return t;
}

} // namespace


TEST(SolarRadiationTime, LocalMeanTime) {
	struct Case { int tz; double lonDeg; double t; double expected; };
	const Case cases[] = {
		{ 1, 15, 1e6, 1e6 },					// on the zone meridian
		{ 1, 0, 1e6, 1e6 - 3600 },				// 15 degrees west of it: one hour earlier
		{ 1, 0, 0, YEAR - 3600 },				// wrapped into the year
		{ 12, -179, 1e6, 1e6 + 240 },			// d = 359 becomes -1 at the date line
		{ -12, 179, 1e6, 1e6 - 240 },			// d = -359 becomes 1
		{ 13, -172, 1e6, 1e6 - 240*7 },			// Samoa: d = 367 becomes 7, not a day later
		{ 14, -157.5, 1e6, 1e6 - 240*7.5 },		// Line Islands: d = 367.5 becomes 7.5
		{ 11, -179, 1e6, 1e6 - 240*344 },		// only zones from 12 and -12 outwards are corrected
	};
	for (const Case & c : cases) {
		SolarRadiationModel m = modelAt(0, c.lonDeg, c.tz);
		EXPECT_NEAR(m.localMeanTime(c.t), c.expected, 1e-6) << "tz " << c.tz << " lon " << c.lonDeg;
	}
}


TEST(SolarRadiationTime, SolarTimeAddsEquationOfTime) {
	SolarRadiationModel m;
	for (double tMean : { 0.0, 86400*40.3, 86400*300.0, YEAR - 10 }) {
		const double B = 2*PI*(tMean/86400 - 81)/365;
		double expected = tMean + 60*(9.87*std::sin(2*B) - 7.53*std::cos(B) - 1.5*std::sin(B));
		if (expected < 0)
			expected += YEAR;
		else if (expected > YEAR)
			expected -= YEAR;
		EXPECT_NEAR(m.solarTime(tMean), expected, 1e-6) << tMean;
	}
}


TEST(SunPosition, EquatorAtNoonNearEquinox) {
	WTX::SunPositionModel sun;
	sun.m_latitude = 0;
	sun.setTime(80.5*86400);
	EXPECT_NEAR(sun.m_elevation, PI/2, 0.01);
	EXPECT_NEAR(sun.m_declination, 0, 0.01);
}


TEST(SunPosition, AgreesWithNoaaEquations) {
	struct Place { const char * name; double lat; double lon; int tz; };
	const Place places[] = {
		{ "Dresden", 51.05, 13.74, 1 }, { "Oslo", 59.91, 10.75, 1 }, { "Denver", 39.74, -104.99, -7 },
		{ "Sydney", -33.87, 151.21, 10 }, { "Singapore", 1.35, 103.82, 8 }
	};
	// dates away from the equinoxes, where the model's declination series is close to the
	// astronomical one (near the equinoxes it deviates by up to about one degree)
	const int days[] = { 4, 134, 171, 200, 354 };
	for (const Place & p : places) {
		SolarRadiationModel m = modelAt(p.lat, p.lon, p.tz);
		for (int day : days) {
			for (double hour = 0.25; hour < 24; hour += 1.5) {
				m.setTime(2015, day*86400.0 + hour*3600);
				double elevation, azimuth;
				noaaSunPosition(day, hour, p.tz, p.lat, p.lon, elevation, azimuth);
				EXPECT_LT(separation(m.m_sunPosition.m_elevation, m.m_sunPosition.m_azimuth, elevation, azimuth), 0.5*DEG)
						<< p.name << " day " << day << " hour " << hour;
				if (elevation > 5*DEG && elevation < 70*DEG) {
					EXPECT_NEAR(m.m_sunPosition.m_azimuth, azimuth, 0.5*DEG) << p.name << " day " << day << " hour " << hour;
				}
			}
		}
	}
}


TEST(SunPosition, AgreesWithNoaaEquationsAtTheEquinoxes) {
	// The model's declination series 23.45 deg sin(2 pi (d + 284)/365) (circular orbit, days counted
	// from 0) deviates from the astronomical declination by up to 0.96 deg in the weeks around the
	// equinoxes, its equation-of-time series by up to 0.92 min (0.23 deg of hour angle). Together
	// they move the sun by at most sqrt(0.96^2 + 0.23^2) = 0.99 deg: the tolerance is 1 deg.
	const double tolerance = 1.0*DEG;
	struct Place { const char * name; double lat; double lon; int tz; };
	const Place places[] = {
		{ "Dresden", 51.05, 13.74, 1 }, { "Oslo", 59.91, 10.75, 1 }, { "Denver", 39.74, -104.99, -7 },
		{ "Sydney", -33.87, 151.21, 10 }, { "Singapore", 1.35, 103.82, 8 }
	};
	const int days[] = { 78, 79, 80, 264, 265, 266 };	// around 20 March and 23 September 2015
	double largest = 0;
	for (const Place & p : places) {
		SolarRadiationModel m = modelAt(p.lat, p.lon, p.tz);
		for (int day : days) {
			for (double hour = 0.25; hour < 24; hour += 1.5) {
				m.setTime(2015, day*86400.0 + hour*3600);
				double elevation, azimuth;
				noaaSunPosition(day, hour, p.tz, p.lat, p.lon, elevation, azimuth);
				const double s = separation(m.m_sunPosition.m_elevation, m.m_sunPosition.m_azimuth, elevation, azimuth);
				largest = std::max(largest, s);
				EXPECT_LT(s, tolerance) << p.name << " day " << day << " hour " << hour;
			}
		}
	}
	// the bound is not loose either: the declination error shows
	EXPECT_GT(largest, 0.8*DEG);
}


TEST(SolarRadiationSurfaces, DirectLoadAgreesWithIndependentSunVector) {
	// The direct load on a surface is Idn times the cosine between the sun direction and the
	// surface normal. Both are built here as vectors (east, north, up) with the sun from the NOAA
	// equations, so neither the model's sun position nor its incidence formula is reused. The
	// model's sun lies within 1 deg of the NOAA sun (see the equinox test), so the cosines differ
	// by at most sin(1 deg) = 0.0175 and the loads by that times Idn.
	const double Idn = 800;
	const double lat = 51.05, lon = 13.74;
	const int tz = 1;
	SolarRadiationModel m = modelAt(lat, lon, tz, Idn, 0);
	struct Surface { double orientation; double inclination; };
	const Surface surfaces[] = {
		{ 0, 0 }, { PI, PI/2 }, { PI/2, PI/2 }, { 3*PI/2, PI/2 }, { 0, PI/2 },
		{ PI, PI/6 }, { 0.8, 0.7 }, { 4.0, 1.2 }, { 2.5, 2.0 },		// the last one faces the ground
	};
	std::vector<unsigned int> ids;
	for (const Surface & f : surfaces)
		ids.push_back(m.addSurface(f.orientation, f.inclination));

	unsigned int compared = 0;
	for (int day : { 79, 171, 265, 354 }) {
		for (double hour = 5.25; hour < 20; hour += 0.75) {
			double elevation, azimuth;
			noaaSunPosition(day, hour, tz, lat, lon, elevation, azimuth);
			if (elevation < 2*DEG)
				continue;		// near the horizon the model may see the sun set already
			m.setTime(2015, day*86400.0 + hour*3600);
			const double sun[3] = { std::cos(elevation)*std::sin(azimuth), std::cos(elevation)*std::cos(azimuth),
									std::sin(elevation) };
			for (std::size_t i = 0; i < ids.size(); ++i) {
				const double g = surfaces[i].orientation, b = surfaces[i].inclination;
				const double normal[3] = { std::sin(b)*std::sin(g), std::sin(b)*std::cos(g), std::cos(b) };
				const double cosIncidence = sun[0]*normal[0] + sun[1]*normal[1] + sun[2]*normal[2];
				double direct, diffuse, incidence;
				m.radiationLoad(ids[i], direct, diffuse, incidence);
				EXPECT_NEAR(direct, Idn*std::max(0.0, cosIncidence), Idn*std::sin(1.0*DEG))
						<< "day " << day << " hour " << hour << " surface " << i;
				if (cosIncidence > 0.05) {
					EXPECT_NEAR(incidence, std::acos(cosIncidence), 1.0*DEG)
							<< "day " << day << " hour " << hour << " surface " << i;
					++compared;
				}
			}
		}
	}
	EXPECT_GT(compared, 100u);
}


TEST(SolarRadiationSurfaces, RegistrationSharesEqualSurfaces) {
	SolarRadiationModel m;
	EXPECT_EQ(m.addSurface(0, 0), 0u);
	EXPECT_EQ(m.addSurface(PI, PI/2), 1u);
	EXPECT_EQ(m.addSurface(PI, PI/2), 1u);
	EXPECT_EQ(m.addSurface(PI + 5e-6, PI/2 - 5e-6), 1u);
	EXPECT_EQ(m.addSurface(PI + 1e-5, PI/2), 2u);
	EXPECT_EQ(m.m_surfaces.size(), 3u);
	EXPECT_EQ(m.m_qRadDirect.size(), 3u);
	EXPECT_EQ(m.m_qRadDiffuse.size(), 3u);
	EXPECT_EQ(m.m_incidenceAngle.size(), 3u);

	double d, f, a;
	WTX_EXPECT_EXCEPTION(m.radiationLoad(3, d, f, a), {
		EXPECT_EQ(std::string(ex.what()), "Invalid surface ID 3.");
		EXPECT_EQ(ex.messageStack().back().m_location, "[SolarRadiationModel::radiationLoad]");
	});
}


TEST(SolarRadiationSurfaces, LoadsAtSolarNoon) {
	const double Idn = 600, Idh = 100;
	SolarRadiationModel m = modelAt(51, 15, 1, Idn, Idh);
	const unsigned int horizontal = m.addSurface(0, 0);
	const unsigned int south = m.addSurface(PI, PI/2);
	const unsigned int north = m.addSurface(0, PI/2);
	const unsigned int tiltedEast = m.addSurface(PI/2, PI/6);

	m.setTime(2015, localTimeForSolarTime(m, 171*86400.0 + 43200));
	const double h = m.m_sunPosition.m_elevation;
	const double a = m.m_sunPosition.m_azimuth;
	ASSERT_NEAR(a, PI, 1e-6);
	ASSERT_GT(h, 0.5);
	const double Ih = std::sin(h)*Idn;

	double direct, diffuse, incidence;
	m.radiationLoad(horizontal, direct, diffuse, incidence);
	EXPECT_NEAR(direct, Ih, 1e-9);
	EXPECT_NEAR(diffuse, Idh, 1e-9);
	EXPECT_NEAR(incidence, RIGHT_ANGLE - h, 1e-9);

	m.radiationLoad(south, direct, diffuse, incidence);
	EXPECT_NEAR(direct, std::cos(h)*Idn, 1e-6);
	EXPECT_NEAR(incidence, h, 1e-6);
	EXPECT_NEAR(diffuse, 0.5*Idh + 0.5*0.2*(Idh + Ih), 1e-6);

	// facing away from the sun: no direct radiation, but sky and ground diffuse radiation
	m.radiationLoad(north, direct, diffuse, incidence);
	EXPECT_EQ(direct, 0);
	EXPECT_EQ(incidence, RIGHT_ANGLE);
	EXPECT_NEAR(diffuse, 0.5*Idh + 0.5*0.2*(Idh + Ih), 1e-6);

	// general tilted surface: c from the sun vector and the surface normal
	const double b = PI/6, g = PI/2;
	const double c = std::cos(a - g)*std::sin(b)*std::cos(h) + std::cos(b)*std::sin(h);
	const double k = std::cos(b/2)*std::cos(b/2);
	m.radiationLoad(tiltedEast, direct, diffuse, incidence);
	EXPECT_NEAR(direct, c*Idn, 1e-9);
	EXPECT_NEAR(incidence, std::acos(c), 1e-9);
	EXPECT_NEAR(diffuse, k*Idh + (1 - k)*0.2*(Idh + Ih), 1e-9);
}


TEST(SolarRadiationSurfaces, NightGivesDiffuseOnly) {
	SolarRadiationModel m = modelAt(51, 15, 1, 500, 50);
	const unsigned int horizontal = m.addSurface(0, 0);
	const unsigned int vertical = m.addSurface(PI, PI/2);
	m.setTime(2015, 10*86400.0 + 3600);		// 1 o'clock at night in January
	ASSERT_LT(m.m_sunPosition.m_elevation, 0);

	double direct, diffuse, incidence;
	m.radiationLoad(vertical, direct, diffuse, incidence);
	EXPECT_EQ(direct, 0);
	EXPECT_NEAR(diffuse, 30, 1e-9);			// 0.5*50 + 0.5*0.2*50
	EXPECT_EQ(incidence, RIGHT_ANGLE);
	m.radiationLoad(horizontal, direct, diffuse, incidence);
	EXPECT_EQ(direct, 0);
	EXPECT_EQ(diffuse, 50);

	SolarRadiationModel dark = modelAt(51, 15, 1, 500, 0);
	dark.addSurface(PI, PI/2);
	dark.setTime(2015, 10*86400.0 + 3600);
	dark.radiationLoad(0, direct, diffuse, incidence);
	EXPECT_EQ(diffuse, 0);
}


TEST(SolarRadiationSurfaces, LoaderErrorsPassThroughUnchanged) {
	SolarRadiationModel m = modelAt(51, 15, 1, 500, 50);
	m.addSurface(PI, PI/2);
	m.setTime(2015, 10*86400.0 + 3600);
	const double before = m.m_qRadDiffuse[0];
	const double solarTimeBefore = m.m_solarTime;
	m.m_climateDataLoader.m_data[ClimateDataLoader::Rain].clear();
	EXPECT_THROW(m.setTime(2015, 180*86400.0 + 43200), ZEK::Exception);
	EXPECT_EQ(m.m_qRadDiffuse[0], before);
	EXPECT_EQ(m.m_solarTime, solarTimeBefore);
}


TEST(SolarRadiationConversion, HorizontalToNormal) {
	SolarRadiationModel m = modelAt(51, 15, 1);
	m.m_solarTime = 123;
	m.m_localMeanTime = 456;
	double normal = -1;

	// sun below the horizon: 0 whatever the horizontal value
	m.convertHorizontalToNormalRadiation(10*86400.0 + 3600, 300, normal);
	EXPECT_EQ(normal, 0);

	// noon in May: q = horizontal / sin(h) below the clear-sky limit
	const double t = 150*86400.0 + 12*3600;		// 31 May
	m.convertHorizontalToNormalRadiation(t, 300, normal);
	const double h = m.m_sunPosition.m_elevation;
	ASSERT_GT(h, 0.5);
	EXPECT_NEAR(normal, 300/std::sin(h), 1e-9);

	// a large value is limited to the clear-sky direct normal radiation
	const double tSolar = m.solarTime(m.localMeanTime(t));
	// optical depth table: 21 days after the start of May (0.196) and June (0.205)
	const double mayPoint = (120 + 21)*86400.0, junePoint = (151 + 21)*86400.0;
	const double tau = 0.196 + (0.205 - 0.196)*(tSolar - mayPoint)/(junePoint - mayPoint);
	const double I0 = 1366.1*(1 + 0.033*std::cos(2*PI*(tSolar/86400)/365));
	m.convertHorizontalToNormalRadiation(t, 5000, normal);
	EXPECT_NEAR(normal, I0*std::exp(-tau/std::sin(h)), 1e-9);
	EXPECT_NEAR(normal, 1000, 150);		// a plausible clear-sky value

	// the solar time of the last setTime stays
	EXPECT_EQ(m.m_solarTime, 123);
	EXPECT_EQ(m.m_localMeanTime, 456);

	// very low sun (h <= 0.001 rad): 0
	double below = 10*86400.0 + 4*3600, above = 10*86400.0 + 10*3600;
	for (int i = 0; i < 50; ++i) {		// bisect the sunrise
		const double mid = 0.5*(below + above);
		m.convertHorizontalToNormalRadiation(mid, 0, normal);
		(m.m_sunPosition.m_elevation > 0 ? above : below) = mid;
	}
	const double tLow = above;
	m.convertHorizontalToNormalRadiation(tLow, 0, normal);
	ASSERT_GT(m.m_sunPosition.m_elevation, 0);
	ASSERT_LE(m.m_sunPosition.m_elevation, 0.001);
	m.convertHorizontalToNormalRadiation(tLow, 10, normal);
	EXPECT_EQ(normal, 0);
}


TEST(SolarRadiationConversion, LaterYearsRepeatTheFirst) {
	// data over several years (WAC files with time points): the optical depth of June is used in
	// every June, not the value at the end of the first year
	SolarRadiationModel m = modelAt(51, 15, 1);
	for (double t : { 171*86400.0 + 9*3600, 30*86400.0 + 10*3600, 250*86400.0 + 16*3600 }) {
		double first = -1;
		m.convertHorizontalToNormalRadiation(t, 5000, first);
		ASSERT_GT(first, 0) << t;
		for (int year = 1; year <= 4; ++year) {
			double later = -1;
			m.convertHorizontalToNormalRadiation(t + year*YEAR, 5000, later);
			EXPECT_NEAR(later, first, 1e-9*first) << "t " << t << " year " << year;
		}
	}
}
