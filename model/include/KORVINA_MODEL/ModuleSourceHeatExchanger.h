#ifndef KORVINA_MODEL_ModuleSourceHeatExchangerH
#define KORVINA_MODEL_ModuleSourceHeatExchangerH

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! Heat exchanger of HeatExchanger field conditions: a fluid of the climate temperature
	exchanges heat with the volume-weighted mean temperature of the region; every element of the
	region receives the same density. */
class ModuleSourceHeatExchanger : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceHeatExchanger"; }
	const char * description() const override;
	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateSources(unsigned int element) override;

private:
	/*! Slot of "ThermalLoad". */
	unsigned int	m_idxThermalLoad = 0;
	/*! Slot of the state "Temperature". */
	unsigned int	m_idxTemperature = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceHeatExchangerH
