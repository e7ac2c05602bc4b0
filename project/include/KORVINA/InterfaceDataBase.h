#ifndef KORVINA_InterfaceDataBaseH
#define KORVINA_InterfaceDataBaseH

#include <cstdint>
#include <set>

namespace KORVINA {

/*! Typed input record of an engineering interface's standard climate model.

	The interface creates the record that matches its selectors (Interface::createInterfaceData),
	fills it with the values the project gives, hands it to the interface model for one set-up and
	deletes it afterwards. Consumers find the record they expect by dynamic_cast.
*/
class InterfaceDataBase {
public:
	virtual ~InterfaceDataBase() = default;
};

/*! User-defined constant indoor climate. */
class InterfaceDataIndoorUser : public InterfaceDataBase {
public:
	/*! \param climateTypeIndoor The interface's indoor selector (kept for reference). */
	explicit InterfaceDataIndoorUser(int climateTypeIndoor = 7) : m_climateType(climateTypeIndoor) {}

	/*! Indoor selector the record was made for. */
	int		m_climateType;
	/*! Indoor temperature in K. */
	double	m_temperature = 293.15;
	/*! Indoor relative humidity as fraction 0..1. */
	double	m_relativeHumidity = 0.5;
	/*! Heat transfer coefficient in W/m2K. */
	double	m_heatTransferCoefficient = 8.0;
	/*! Vapour transfer coefficient in s/m. */
	double	m_vaporTransferCoefficient = 5e-6;
};

/*! WTA 2014 adaptive indoor climate (indoor values follow the outdoor running mean). */
class InterfaceDataIndoorWTA2014 : public InterfaceDataBase {
public:
	/*! \param loadType Interface::indoorWTAType_t value; sets the humidity limits. */
	explicit InterfaceDataIndoorWTA2014(int loadType);

	/*! Moisture-load class (Interface::indoorWTAType_t). */
	int		m_loadType;
	/*! Indoor temperature at high outdoor temperatures in C. */
	double	m_temperatureHigh = 25.0;
	/*! Indoor temperature at low outdoor temperatures in C. */
	double	m_temperatureLow = 20.0;
	/*! Indoor relative humidity at high outdoor temperatures in %. */
	double	m_relativeHumidityHigh = 65.0;
	/*! Indoor relative humidity at low outdoor temperatures in %. */
	double	m_relativeHumidityLow = 35.0;
	/*! Heat transfer coefficient in W/m2K. */
	double	m_heatTransferCoefficient = 8.0;
	/*! Vapour transfer coefficient in s/m. */
	double	m_vaporTransferCoefficient = 2.5e-8;
};

/*! WTA 2025 adaptive indoor climate. */
class InterfaceDataIndoorWTA2025 : public InterfaceDataBase {
public:
	/*! \param loadType Interface::indoorWTAType_t value; sets the moisture excess. */
	explicit InterfaceDataIndoorWTA2025(int loadType);

	/*! Moisture-load class (Interface::indoorWTAType_t). */
	int		m_loadType;
	/*! Cap the indoor temperature in summer. */
	bool	m_useIndoorCooling = true;
	/*! Indoor temperature limits in C. */
	double	m_indoorTemperatureHigh = 25.0;
	double	m_indoorTemperatureLow = 21.0;
	/*! Outdoor daily means in C between which the indoor temperature rises. */
	double	m_outdoorTemperatureHigh = 20.0;
	double	m_outdoorTemperatureLow = 10.0;
	/*! Outdoor daily means in C between which the moisture excess falls. */
	double	m_moistureOutdoorTemperatureHigh = 20.0;
	double	m_moistureOutdoorTemperatureLow = -5.0;
	/*! Moisture excess in g/m3 at low and at high outdoor temperature. */
	double	m_moistureExcessLow = 4.25;
	double	m_moistureExcessHigh = 0.25;
	/*! Heat transfer coefficient in W/m2K. */
	double	m_heatTransferCoefficient = 8.0;
	/*! Vapour transfer coefficient in s/m. */
	double	m_vaporTransferCoefficient = 2.5e-8;
};

/*! ASHRAE 160 simplified indoor climate. */
class InterfaceDataIndoorASHRAE160Simplified : public InterfaceDataBase {
public:
	/*! Cap the indoor temperature at 23.9 C. */
	bool	m_useIndoorCooling = true;
	/*! Heat transfer coefficient in W/m2K. */
	double	m_heatTransferCoefficient = 8.0;
	/*! Vapour transfer coefficient in s/m. */
	double	m_vaporTransferCoefficient = 2.5e-8;
};

/*! ASHRAE 160 intermediate indoor climate. */
class InterfaceDataIndoorASHRAE160Intermediate : public InterfaceDataBase {
public:
	/*! Interface::indoorASHRAE160Occupancy_t. */
	int				m_occupancy = 0;
	/*! Interface::indoorASHRAE160Ventilation_t. */
	int				m_ventilation = 0;
	bool			m_useIndoorCooling = false;
	bool			m_dehumidify = false;
	/*! Number of bedrooms. */
	std::uint32_t	m_bedrooms = 1;
	bool			m_jettedTub = false;
	/*! Moisture generation rate in kg/s (user-defined occupancy). */
	double			m_moistureGenerationRate = 8e-5;
	/*! Building volume in m3. */
	double			m_buildingVolume = 250.0;
	/*! Air change rate in 1/h (user-defined ventilation). */
	double			m_airChangeRate = 0.2;
	/*! Upper indoor relative humidity with dehumidification, fraction. */
	double			m_humiditySetpoint = 0.5;
	/*! Heat transfer coefficient in W/m2K. */
	double			m_heatTransferCoefficient = 8.0;
	/*! Vapour transfer coefficient in s/m. */
	double			m_vaporTransferCoefficient = 2.5e-8;
};

/*! User-defined outdoor surface (coefficients and the enabled exchange processes). */
class InterfaceDataOutdoorUser : public InterfaceDataBase {
public:
	/*! True when the boundary-condition type (BoundaryCond::condition_t) is enabled. */
	bool hasBoundaryCondition(int bcType) const { return m_boundaryConditions.count(bcType) != 0; }

	/*! Heat transfer coefficient in W/m2K. */
	double	m_heatTransferCoefficient = 12.0;
	/*! Vapour transfer coefficient in s/m. */
	double	m_vaporTransferCoefficient = 7.32e-8;
	/*! Sd value of a surface coating in m. */
	double	m_sdValue = 0;
	/*! Short-wave absorption coefficient. */
	double	m_absorptionCoefficient = 0.7;
	/*! Long-wave emission coefficient. */
	double	m_emissionCoefficient = 0.9;
	/*! Rain exposure (sheltering) coefficient. */
	double	m_rainExposureCoefficient = 0.7;
	/*! Minimum temperature of rain in C. */
	double	m_minRainTemperature = -2.0;
	/*! Enabled boundary-condition types (BoundaryCond::condition_t). */
	std::set<int>	m_boundaryConditions;
};

/*! ASHRAE 160 outdoor surface: the user-defined surface plus the rain factors. */
class InterfaceDataOutdoorASHRAE160 : public InterfaceDataOutdoorUser {
public:
	/*! Rain exposure factor FE. */
	double	m_rainExposureFactor = 1.0;
	/*! Rain deposition factor FD. */
	double	m_rainDepositionFactor = 0.5;
};

/*! Ground contact. */
class InterfaceDataGround : public InterfaceDataBase {
public:
	/*! \param groundType Interface::climateTypeGround_t value; sets the defaults and derives
		the capillary pressure from the humidity. */
	explicit InterfaceDataGround(int groundType);

	/*! Interface::climateTypeGround_t. */
	int		m_groundType;
	/*! Exchange liquid water with the ground. */
	bool	m_useLiquidTransport = false;
	/*! Ground temperature in K. */
	double	m_temperature = 283.15;
	/*! Ground relative humidity, fraction (DIN 4108 selectors). */
	double	m_relativeHumidity = 0.9997;
	/*! Heat transfer coefficient in W/m2K. */
	double	m_heatTransferCoefficient = 1000.0;
	/*! Vapour transfer coefficient in s/m. */
	double	m_vaporTransferCoefficient = 0.01;
	/*! Capillary pressure of the ground in Pa. */
	double	m_capillaryPressure = 0;
	/*! Depth below the ground surface in m (WTA 2025 ground). */
	double	m_depth = 1.0;
	/*! Soil diffusivity in m2/h (WTA 2025 ground). */
	double	m_diffusivity = 0.0048;
	/*! Phase shift of the surface temperature wave in h (WTA 2025 ground). */
	double	m_phaseShift = 4704.0;
	/*! Ground relative humidity of the WTA 2025 ground model, fraction. */
	double	m_relativeHumidityWTA = 0.9997;
};

/*! The highest ground capillary pressure in Pa the ground model takes: above it the ground would
	lie at or above saturation. */
const double GROUND_CAPILLARY_PRESSURE_MAX = -1;

/*! Capillary pressure in Pa for a relative humidity (fraction), Kelvin relation at 296.15 K.
	Below 1e-10 a fixed lower limit, at and above exp(-1/k) -1 Pa.
*/
double capillaryPressureFromRelHum(double relHum);

/*! Relative humidity (fraction) for a capillary pressure in Pa, Kelvin relation at 296.15 K. */
double relHumFromCapillaryPressure(double capillaryPressure);

} // namespace KORVINA

#endif // KORVINA_InterfaceDataBaseH
