#ifndef KORVINA_MODEL_ModuleSourceEnergyH
#define KORVINA_MODEL_ModuleSourceEnergyH

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! Predefined energy source of EnergySource field conditions: a climate value per volume, or
	a total power spread over the region (UseSource). With a temperature sensor (an output
	definition) the source fades out over LimitDeltaT before the sensor reaches LimitT. */
class ModuleSourceEnergy : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceEnergy"; }
	const char * description() const override;
	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareEvaluation() override;
	void updateSources(unsigned int element) override;

private:
	/*! Slot of "ThermalLoad". */
	unsigned int	m_idxThermalLoad = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceEnergyH
