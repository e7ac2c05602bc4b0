#ifndef SolverUI_ProfileCacheH
#define SolverUI_ProfileCacheH

#include <vector>

/*! Current and extreme profile values of one run of material elements, one entry per position,
	and the run's moisture mass at every cache refresh. */
struct ProfileCache {
	/*! Element centre coordinates (m). */
	std::vector<double>	m_coordinates;
	/*! Current temperatures (C), relative humidities (%) and moisture contents (kg/m3). */
	std::vector<double>	m_temperature;
	std::vector<double>	m_relativeHumidity;
	std::vector<double>	m_moistureContent;
	/*! Running extremes of the three quantities. */
	std::vector<double>	m_maxTemperature;
	std::vector<double>	m_minTemperature;
	std::vector<double>	m_maxRelativeHumidity;
	std::vector<double>	m_minRelativeHumidity;
	std::vector<double>	m_maxMoistureContent;
	std::vector<double>	m_minMoistureContent;
	/*! Moisture mass of the run (kg), one value per refresh. */
	std::vector<double>	m_moistureIntegral;
};

#endif // SolverUI_ProfileCacheH
