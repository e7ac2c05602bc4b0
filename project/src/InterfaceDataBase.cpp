/*
 * Builds the standard records for indoor and ground interfaces and converts between relative
 * humidity and capillary pressure. The indoor constructors choose a pair of humidity or moisture
 * excess values by load type, and their default branch takes every value without a case of its
 * own. The ground constructor derives the capillary pressure last, so that it follows the humidity
 * stored just before.
 */
#include <KORVINA/InterfaceDataBase.h>

#include <cmath>

#include <KORVINA/DefaultClimateData.h>
#include <KORVINA/Interface.h>

namespace KORVINA {

namespace {

/*! rho_water * R_vapour * T at the fixed temperature of the ground conversions. */
const double KELVIN_FACTOR = 1000.0 * 461.89 * 296.15;

} // namespace


InterfaceDataIndoorWTA2014::InterfaceDataIndoorWTA2014(int loadType) :
	m_loadType(loadType)
{
	switch (loadType) {
		case Interface::IWTA_IndoorWTALowLoad :		m_relativeHumidityHigh = 55; m_relativeHumidityLow = 25; break;
		case Interface::IWTA_IndoorWTANormalLoad :	m_relativeHumidityHigh = 60; m_relativeHumidityLow = 30; break;
		case Interface::IWTA_IndoorWTAHighLoad :	m_relativeHumidityHigh = 70; m_relativeHumidityLow = 40; break;
		default :									m_relativeHumidityHigh = 65; m_relativeHumidityLow = 35; break;
	}
}


InterfaceDataIndoorWTA2025::InterfaceDataIndoorWTA2025(int loadType) :
	m_loadType(loadType)
{
	switch (loadType) {
		case Interface::IWTA_IndoorWTALowLoad :		m_moistureExcessLow = 3.25; m_moistureExcessHigh = 0; break;
		case Interface::IWTA_IndoorWTANormalp5Load :m_moistureExcessLow = 5.25; m_moistureExcessHigh = 0.5; break;
		case Interface::IWTA_IndoorWTAHighLoad :	m_moistureExcessLow = 6.25; m_moistureExcessHigh = 0.75; break;
		default :									m_moistureExcessLow = 4.25; m_moistureExcessHigh = 0.25; break;
	}
}


InterfaceDataGround::InterfaceDataGround(int groundType) :
	m_groundType(groundType)
{
	if (groundType >= Interface::CTG_GroundDIN4108_B2_G1M && groundType <= Interface::CTG_GroundDIN4108_3_Critical) {
		const DefaultClimateData d = defaultGroundClimateData(groundType);
		m_temperature = d.m_temperature;
		m_relativeHumidity = d.m_relativeHumidity;
		m_heatTransferCoefficient = d.m_convectiveHeatTransferCoefficient + d.m_radiantHeatTransferCoefficient;
		m_vaporTransferCoefficient = d.m_vaporTransferCoefficient;
	}
	// the WTA 2025 ground (and any other value) keeps the member defaults
	if (groundType == Interface::CTG_GroundWTA_6_2_2025)
		m_capillaryPressure = capillaryPressureFromRelHum(m_relativeHumidityWTA);
	else
		m_capillaryPressure = capillaryPressureFromRelHum(m_relativeHumidity);
}


// Works as ln(relHum) * KELVIN_FACTOR, the factor being about 1.368e8: 0.5 gives about -9.48e7.
// The lower limit equals the logarithm's value at 1e-10, so the curve has no jump there and log
// never sees zero or a negative number.
double capillaryPressureFromRelHum(double relHum) {
	if (relHum < 1e-10)
		return -10635410.2860577 * 296.15;
	// From this humidity on the logarithm would rise above -1, so saturation ends at -1 and the
	// result stays negative.
	if (relHum >= std::exp(-1.0 / KELVIN_FACTOR))
		return -1.0;
	return std::log(relHum) * KELVIN_FACTOR;
}


// Inverse without limits: a positive pressure gives a humidity above 1.
double relHumFromCapillaryPressure(double capillaryPressure) {
	return std::exp(capillaryPressure / KELVIN_FACTOR);
}

} // namespace KORVINA
