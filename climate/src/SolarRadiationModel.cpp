#include <WTX/SolarRadiationModel.h>

#include <algorithm>
#include <cmath>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Time.h>

namespace WTX {

namespace {

const double PI = 3.14159265358979323846;
/*! The right angle as used throughout the radiation model. */
const double RIGHT_ANGLE = 1.570796327;
/*! Degrees to rad. */
const double DEG2RAD = 0.01745329252;
/*! Two angles closer than this count as equal; also the tolerance of "horizontal". */
const double ANGLE_EPS = 1e-5;

/*! Wraps a time into the year: below 0 one year is added, above one year one is subtracted. */
double wrapIntoYear(double t) {
	if (t < 0)
		t += ClimateDataLoader::SECONDS_PER_YEAR;
	else if (t > ClimateDataLoader::SECONDS_PER_YEAR)
		t -= ClimateDataLoader::SECONDS_PER_YEAR;
	return t;
}

/*! Folds a time into [0, one year) by whole years. */
double foldIntoYear(double t) {
	t = std::fmod(t, ClimateDataLoader::SECONDS_PER_YEAR);
	if (t < 0)
		t += ClimateDataLoader::SECONDS_PER_YEAR;
	return t >= ClimateDataLoader::SECONDS_PER_YEAR ? 0 : t;
}

bool isHorizontal(double inclination) {
	return inclination > -ANGLE_EPS && inclination < ANGLE_EPS;
}

/*! View factor of the sky for a surface of the given inclination, cos(b/2)^2. */
double skyViewFactor(double inclination) {
	const double c = std::cos(inclination/2);
	return c*c;
}

} // namespace


unsigned int SolarRadiationModel::addSurface(double orientation, double inclination) {
	for (std::size_t i = 0; i < m_surfaces.size(); ++i) {
		if (std::fabs(m_surfaces[i].first - orientation) < ANGLE_EPS &&
			std::fabs(m_surfaces[i].second - inclination) < ANGLE_EPS)
			return static_cast<unsigned int>(i);
	}
	m_surfaces.push_back(std::make_pair(orientation, inclination));
	m_qRadDirect.push_back(0);
	m_qRadDiffuse.push_back(0);
	m_incidenceAngle.push_back(0);
	return static_cast<unsigned int>(m_surfaces.size() - 1);
}


double SolarRadiationModel::localMeanTime(double t) const {
	// degrees between the standard meridian of the time zone and the location
	double d = 15.0*m_climateDataLoader.m_timeZone - m_sunPosition.m_longitude/DEG2RAD;
	// at the date line the zone meridian may lie on the other side of +-180 degrees (also for the
	// zones +13 and +14 east of it)
	if (m_climateDataLoader.m_timeZone >= 12 || m_climateDataLoader.m_timeZone <= -12) {
		if (d >= 345)
			d -= 360;
		else if (d <= -345)
			d += 360;
	}
	return wrapIntoYear(t - 240*d);
}


double SolarRadiationModel::solarTime(double tMean) const {
	const double B = 2*PI*(tMean/86400 - 81)/365;
	const double equationOfTimeMinutes = 9.87*std::sin(2*B) - 7.53*std::cos(B) - 1.5*std::sin(B);
	return wrapIntoYear(tMean + 60*equationOfTimeMinutes);
}


void SolarRadiationModel::setTime(int simulationStartYear, double t) {
	// the loader first: when it fails, nothing of this model changes
	m_climateDataLoader.setTime(simulationStartYear, t);

	m_localMeanTime = localMeanTime(t);
	m_solarTime = solarTime(m_localMeanTime);
	m_sunPosition.setTime(m_solarTime);

	const double h = m_sunPosition.m_elevation;
	const double a = m_sunPosition.m_azimuth;
	const double Idn = m_climateDataLoader.m_currentData[ClimateDataLoader::DirectRadiationNormal];
	const double Idh = m_climateDataLoader.m_currentData[ClimateDataLoader::DiffuseRadiationHorizontal];

	if (h > 0) {
		const double I = ZEK::smoothStep(h, 0.0001)*Idn;
		const double Ih = std::sin(h)*I;
		const double sinH = std::sin(h);
		const double cosH = std::cos(h);
		for (std::size_t i = 0; i < m_surfaces.size(); ++i) {
			const double g = m_surfaces[i].first;
			const double b = m_surfaces[i].second;
			if (isHorizontal(b)) {
				m_qRadDirect[i] = Ih;
				m_qRadDiffuse[i] = Idh;
				m_incidenceAngle[i] = RIGHT_ANGLE - h;
				continue;
			}
			const double c = std::cos(a - g)*std::sin(b)*cosH + std::cos(b)*sinH;
			const double cLimited = std::min(c, 1.0);
			if (cLimited >= 0) {
				m_qRadDirect[i] = c*I;
				m_incidenceAngle[i] = std::acos(cLimited);
			}
			else {
				m_qRadDirect[i] = 0;
				m_incidenceAngle[i] = RIGHT_ANGLE;
			}
			const double k = skyViewFactor(b);
			m_qRadDiffuse[i] = k*Idh + (1 - k)*m_albedo*(Idh + Ih);
		}
	}
	else {
		for (std::size_t i = 0; i < m_surfaces.size(); ++i) {
			m_qRadDirect[i] = 0;
			m_qRadDiffuse[i] = 0;
			m_incidenceAngle[i] = RIGHT_ANGLE;
			if (Idh != 0) {
				const double b = m_surfaces[i].second;
				if (isHorizontal(b)) {
					m_qRadDiffuse[i] = Idh;
				}
				else {
					const double k = skyViewFactor(b);
					m_qRadDiffuse[i] = k*Idh + (1 - k)*m_albedo*Idh;
				}
			}
		}
	}
}


void SolarRadiationModel::radiationLoad(unsigned int surfaceID, double & qRadDirect, double & qRadDiffuse,
										double & incidenceAngle) const
{
	if (surfaceID >= m_surfaces.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid surface ID %1.").arg(surfaceID),
							 "[SolarRadiationModel::radiationLoad]");
	qRadDirect = m_qRadDirect[surfaceID];
	qRadDiffuse = m_qRadDiffuse[surfaceID];
	incidenceAngle = m_incidenceAngle[surfaceID];
}


void SolarRadiationModel::setupOpticalDepthSpline() {
	// ASHRAE clear-sky optical depth (coefficient B) on the 22nd of each month, plus both year ends
	static const double OPTICAL_DEPTH[12] = {
		0.142, 0.144, 0.156, 0.180, 0.196, 0.205, 0.207, 0.201, 0.177, 0.160, 0.149, 0.142
	};
	std::vector<double> x(1, 0.0);
	std::vector<double> y(1, 0.142);
	for (unsigned int month = 0; month < 12; ++month) {
		ZEK::Time t;
		t.set(2000, month, 21, 0);
		x.push_back(t.m_secondsOfYear);
		y.push_back(OPTICAL_DEPTH[month]);
	}
	x.push_back(ClimateDataLoader::SECONDS_PER_YEAR);
	y.push_back(0.142);

	std::string errorText;
	try {
		m_opticalDepthSpline.setValues(x, y);
	}
	catch (ZEK::Exception & ex) {
		errorText = ex.what();
	}
	if (errorText.empty() && !m_opticalDepthSpline.validateAndComputeSlopes(errorText) && errorText.empty())
		errorText = "invalid data";
	if (!errorText.empty()) {
		m_opticalDepthSpline.clear();
		throw ZEK::Exception(ZEK::MessageFormatter("Error constructing linear spline for ASHRAE optical depth values: %1")
							 .arg(errorText), "[SolarRadiationModel::convertHorizontalToNormalRadiation]");
	}
}


void SolarRadiationModel::convertHorizontalToNormalRadiation(double t, double qRadDirectHorizontal,
															 double & qRadDirectNormal)
{
	if (m_opticalDepthSpline.empty())
		setupOpticalDepthSpline();

	// data over several years (WAC files with time points) repeat the yearly optical depth: fold
	// the time by whole years, otherwise times after the first year would take the end value
	const double tSolar = solarTime(localMeanTime(foldIntoYear(t)));
	m_sunPosition.setTime(tSolar);
	const double h = m_sunPosition.m_elevation;
	if (h <= 0 || qRadDirectHorizontal == 0) {
		qRadDirectNormal = 0;
		return;
	}
	const double q = qRadDirectHorizontal/std::sin(h);
	const double I0 = 1366.1*(1 + 0.033*std::cos(2*PI*(tSolar/86400)/365));
	const double tau = m_opticalDepthSpline.value(tSolar);
	const double limit = h > 0.001 ? I0*std::exp(-tau/std::sin(h)) : 0;
	qRadDirectNormal = std::min(q, limit);
}

} // namespace WTX
