#ifndef KORVINA_MODEL_ModuleSourceMoistureH
#define KORVINA_MODEL_ModuleSourceMoistureH

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! Predefined moisture source of WaterSource field conditions, faded out smoothly near the
	moisture-content limits of the element, with the enthalpy of the added water. */
class ModuleSourceMoisture : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceMoisture"; }
	const char * description() const override;
	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateSources(unsigned int element) override;

private:
	unsigned int	m_idxMoistureLoad = 0;
	unsigned int	m_idxMoistureLoadEnthalpy = 0;
	unsigned int	m_idxTemperature = 0;
	unsigned int	m_idxLiquidContent = 0;
	/*! True with the energy balance; without it the water has the temperature IsothermalTRef. */
	bool			m_haveTemperature = false;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceMoistureH
