#ifndef WTX_SolarRadiationModelH
#define WTX_SolarRadiationModelH

#include <utility>
#include <vector>

#include <ZEK/LinearSpline.h>

#include <WTX/ClimateDataLoader.h>
#include <WTX/SunPositionModel.h>

namespace WTX {

/*! Short-wave radiation loads on surfaces from the location climate.

	Owns the location's climate data, computes solar time and the sun's position and, for every
	registered surface (orientation and inclination), the direct and diffuse radiation and the
	angle of incidence at the current time. Orientation is the azimuth of the outward surface
	normal (from north clockwise), inclination the tilt from the horizontal (0 facing up, pi/2
	vertical); both in rad.

	The owner sets the location in m_sunPosition, the time zone in m_climateDataLoader and the
	albedo, reads the climate data and registers all surfaces before the first setTime().
*/
class SolarRadiationModel {
public:
	SolarRadiationModel() = default;

	/*! Registers a surface; a surface within 1e-5 rad of a registered one in both angles shares
		its ID. \return The surface ID. */
	unsigned int addSurface(double orientation, double inclination);

	/*! Updates solar time, sun position, the loader's current climate values and the radiation
		of all surfaces. t in s since the start of simulationStartYear, local standard time.
		Errors of the loader pass through; surface values then keep their previous values.
		Allocates nothing.
	*/
	void setTime(int simulationStartYear, double t);

	/*! Values of the last setTime() for one surface; throws ZEK::Exception for an unknown ID. */
	void radiationLoad(unsigned int surfaceID, double & qRadDirect, double & qRadDiffuse, double & incidenceAngle) const;

	/*! Direct normal radiation from direct radiation on the horizontal plane at time t (s since
		the start of the year, local standard time), limited by the clear-sky value. Leaves
		m_solarTime and m_localMeanTime unchanged (the sun position is updated).
	*/
	void convertHorizontalToNormalRadiation(double t, double qRadDirectHorizontal, double & qRadDirectNormal);

	/*! Local mean solar time in s within the year for local standard time t. */
	double localMeanTime(double t) const;
	/*! True solar time in s within the year for local mean time tMean. */
	double solarTime(double tMean) const;

	/*! Location and sun position. */
	SunPositionModel						m_sunPosition;
	/*! Location climate; its m_timeZone is the time zone used here. */
	ClimateDataLoader						m_climateDataLoader;
	/*! Short-wave reflectivity of the ground, 0 to 1. */
	double									m_albedo = 0.2;
	/*! Clear-sky optical depth over the year; built on first use. */
	ZEK::LinearSpline						m_opticalDepthSpline;
	/*! Registered surfaces (orientation, inclination) in rad; the index is the surface ID. */
	std::vector<std::pair<double, double> >	m_surfaces;
	/*! Direct radiation per surface in W/m2. */
	std::vector<double>						m_qRadDirect;
	/*! Diffuse radiation (sky and ground reflection) per surface in W/m2. */
	std::vector<double>						m_qRadDiffuse;
	/*! Angle between the sun's rays and the surface normal per surface in rad. */
	std::vector<double>						m_incidenceAngle;
	/*! Local mean solar time of the last setTime() in s. */
	double									m_localMeanTime = 0;
	/*! True solar time of the last setTime() in s. */
	double									m_solarTime = 0;

private:
	/*! Fills the optical depth spline from the built-in table. */
	void setupOpticalDepthSpline();
};

} // namespace WTX

#endif // WTX_SolarRadiationModelH
