#ifndef KORVINA_MODEL_ModuleSourceRainPenetrationH
#define KORVINA_MODEL_ModuleSourceRainPenetrationH

#include <utility>
#include <vector>

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA {
	class Interface;
}

namespace KORVINA_MODEL {

/*! Rain water that penetrates a cladding (ISO 15026 E.4): a fraction of the rain load on a named
	interface is released over the thickness of the region of a RainSource field condition, with
	the rain's temperature, until the element is saturated. */
class ModuleSourceRainPenetration : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceRainPenetration"; }
	const char * description() const override;
	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateSources(unsigned int element) override;

private:
	unsigned int	m_idxMoistureLoad = 0;
	unsigned int	m_idxMoistureEnthalpy = 0;
	unsigned int	m_idxLiquidContent = 0;
	unsigned int	m_idxTemperature = 0;
	/*! True with the moisture balance: only then the source fades out near saturation. */
	bool			m_haveLiquidContent = false;
	/*! The interface of each prepared field condition, so that evaluations need no search by name. */
	std::vector<std::pair<const KORVINA::FieldCond*, const KORVINA::Interface*> >	m_interfaces;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceRainPenetrationH
