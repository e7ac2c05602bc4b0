#ifndef KORVINA_MODEL_ModuleSourceControlledHeatingH
#define KORVINA_MODEL_ModuleSourceControlledHeatingH

#include <cstddef>

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! A fixed on/off heating of the elements that carry an EnergySource field condition, switched
	by a thermostat on the output "T_SensorSurface": on below 275.15 K, off above 276.15 K, at
	most once per 30 s of simulated time and only after completed steps. */
class ModuleSourceControlledHeating : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceControlledHeating"; }
	const char * description() const override;
	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	bool requiresPostStepUpdate(double t) override;
	void stepCompleted(double t) override;
	void updateSources(unsigned int element) override;

	/*! Bytes of the thermostat state in the model's restart data. */
	static std::size_t serializationSize() { return 2*sizeof(double); }
	/*! Writes the thermostat state (power, time of the last switch) and advances dataPtr. */
	void serialize(void *& dataPtr) const;
	/*! Reads the thermostat state written by serialize() and advances dataPtr. */
	void deserialize(void *& dataPtr);

	/*! Heating power while switched on, W/m3. */
	static constexpr double POWER_ON = 240000;

	/*! Index of the sensor output, -1 while none was found. */
	int				m_sensorIndex = -1;
	/*! Time of the last switch in s. */
	double			m_lastSwitchTime = -1000.0;
	/*! Current heating power in W/m3. */
	double			m_power = 0;

private:
	/*! Slot of "ThermalLoad". */
	unsigned int	m_idxThermalLoad = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceControlledHeatingH
