#ifndef KORVINA_MODEL_ModuleSourceAirChangeH
#define KORVINA_MODEL_ModuleSourceAirChangeH

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! Exchange of a cavity's air with outside air at a given air change rate: heat, vapour,
	vapour enthalpy and pollutant, each only when its balance is present. */
class ModuleSourceAirChange : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceAirChange"; }
	const char * description() const override;
	ModuleSourceAirChange();

	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateSources(unsigned int element) override;

	/*! Marker of a slot that is not resolved. */
	static const unsigned int UNSET = 99999;

private:
	unsigned int	m_idxThermalLoad;
	unsigned int	m_idxMoistureEnthalpy;
	unsigned int	m_idxMoistureLoad;
	unsigned int	m_idxVOCLoad;
	unsigned int	m_idxTemperature;
	unsigned int	m_idxVaporPressure;
	unsigned int	m_idxVOCDensity;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceAirChangeH
