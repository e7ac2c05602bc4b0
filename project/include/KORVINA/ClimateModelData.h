#ifndef KORVINA_ClimateModelDataH
#define KORVINA_ClimateModelDataH

#include <cstdint>

#include <KORVINA/ClimateModelDataBase.h>
#include <KORVINA/InterfaceDataBase.h>

namespace KORVINA {

/*! No standard climate (detailed interfaces, models without one). */
class ClimateModelDataNothing : public ClimateModelDataBase {
public:
	using ClimateModelDataBase::ClimateModelDataBase;
	std::set<int> providedQuantities() const override { return std::set<int>(); }
	bool setupClimateConditions() override { return true; }
	bool isReadyWithoutGeneration() const override { return true; }
};

/*! The location climate itself (outdoor user data, ASHRAE 160 outdoor); defines no conditions. */
class ClimateModelDataLocationData : public ClimateModelDataBase {
public:
	using ClimateModelDataBase::ClimateModelDataBase;
	std::set<int> providedQuantities() const override;
	bool setupClimateConditions() override { return true; }
	bool isReadyWithoutGeneration() const override { return true; }
};

/*! Constant temperature and relative humidity. */
class ClimateModelDataConstantTemperatureRH : public ClimateModelDataBase {
public:
	/*! \param temperature In C. \param relativeHumidity In %. */
	ClimateModelDataConstantTemperatureRH(const InterfaceModelKey & key, const std::string & interfaceName,
										  double temperature, double relativeHumidity) :
		ClimateModelDataBase(key, interfaceName), m_temperature(temperature), m_relativeHumidity(relativeHumidity)
	{}
	std::set<int> providedQuantities() const override { return {ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity}; }
	bool setupClimateConditions() override;
	bool isReadyWithoutGeneration() const override { return true; }

	/*! Temperature in C. */
	double	m_temperature;
	/*! Relative humidity in %. */
	double	m_relativeHumidity;
};

/*! Critical ground climate of DIN 4108-3: yearly sine temperature, constant humidity. */
class ClimateModelDataDIN4108CriticalGround : public ClimateModelDataBase {
public:
	/*! \param relativeHumidity In %. */
	ClimateModelDataDIN4108CriticalGround(const InterfaceModelKey & key, const std::string & interfaceName,
										  double relativeHumidity) :
		ClimateModelDataBase(key, interfaceName), m_relativeHumidity(relativeHumidity)
	{}
	std::set<int> providedQuantities() const override { return {ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity}; }
	bool setupClimateConditions() override;
	bool isReadyWithoutGeneration() const override { return true; }

	/*! Relative humidity in %. */
	double	m_relativeHumidity;
};

/*! Base of the models whose temperature and humidity are computed from the location climate. */
class ClimateModelDataGeneratedPair : public ClimateModelDataBase {
public:
	using ClimateModelDataBase::ClimateModelDataBase;
	std::set<int> providedQuantities() const override { return {ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity}; }
	bool setupClimateConditions() override { setupGeneratedPair(); return true; }
	bool isReadyWithoutGeneration() const override { return false; }
};

/*! WTA 2014 adaptive indoor climate. */
class ClimateModelDataWTA2014Indoor : public ClimateModelDataGeneratedPair {
public:
	ClimateModelDataWTA2014Indoor(const InterfaceModelKey & key, const std::string & interfaceName,
								  const InterfaceDataIndoorWTA2014 & data);
	bool generate(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
				  const ClimateDataFileOptions & options) override;

	/*! Indoor temperatures in C. */
	double	m_temperatureHigh;
	double	m_temperatureLow;
	/*! Indoor relative humidities in %. */
	double	m_relativeHumidityHigh;
	double	m_relativeHumidityLow;
};

/*! WTA 2025 adaptive indoor climate. */
class ClimateModelDataWTA2025Indoor : public ClimateModelDataGeneratedPair {
public:
	ClimateModelDataWTA2025Indoor(const InterfaceModelKey & key, const std::string & interfaceName,
								  const InterfaceDataIndoorWTA2025 & data);
	bool generate(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
				  const ClimateDataFileOptions & options) override;

	/*! Temperatures in C. */
	double	m_indoorTemperatureHigh;
	double	m_indoorTemperatureLow;
	double	m_outdoorTemperatureHigh;
	double	m_outdoorTemperatureLow;
	double	m_moistureOutdoorTemperatureHigh;
	double	m_moistureOutdoorTemperatureLow;
	/*! Moisture excess in g/m3. */
	double	m_moistureExcessLow;
	double	m_moistureExcessHigh;
	bool	m_useIndoorCooling;
};

/*! WTA 2025 ground climate (damped, shifted yearly wave of the outdoor temperature). */
class ClimateModelDataWTA2025Ground : public ClimateModelDataGeneratedPair {
public:
	ClimateModelDataWTA2025Ground(const InterfaceModelKey & key, const std::string & interfaceName,
								  const InterfaceDataGround & data);
	bool generate(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
				  const ClimateDataFileOptions & options) override;

	/*! Depth in m. */
	double	m_depth;
	/*! Soil diffusivity in m2/h. */
	double	m_diffusivity;
	/*! Phase shift in h. */
	double	m_phaseShift;
	/*! Relative humidity, fraction. */
	double	m_relativeHumidity;
};

/*! ASHRAE 160 simplified indoor climate. */
class ClimateModelDataASHRAE160SimplifiedIndoor : public ClimateModelDataGeneratedPair {
public:
	ClimateModelDataASHRAE160SimplifiedIndoor(const InterfaceModelKey & key, const std::string & interfaceName,
											  const InterfaceDataIndoorASHRAE160Simplified & data);
	bool generate(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
				  const ClimateDataFileOptions & options) override;

	bool	m_useIndoorCooling;
};

/*! ASHRAE 160 intermediate indoor climate. */
class ClimateModelDataASHRAE160IntermediateIndoor : public ClimateModelDataGeneratedPair {
public:
	ClimateModelDataASHRAE160IntermediateIndoor(const InterfaceModelKey & key, const std::string & interfaceName,
												const InterfaceDataIndoorASHRAE160Intermediate & data);
	bool generate(std::vector<ClimateCond> & climateConds, const WTX::ClimateDataLoader * climateData,
				  const ClimateDataFileOptions & options) override;

	int				m_occupancy;
	int				m_ventilation;
	bool			m_useIndoorCooling;
	bool			m_dehumidify;
	std::uint32_t	m_bedrooms;
	bool			m_jettedTub;
	/*! kg/s */
	double			m_moistureGenerationRate;
	/*! m3 */
	double			m_buildingVolume;
	/*! 1/h */
	double			m_airChangeRate;
	/*! fraction */
	double			m_humiditySetpoint;
};

} // namespace KORVINA

#endif // KORVINA_ClimateModelDataH
