#ifndef KORVINA_MODEL_ModuleSourceGroundWaterFlowH
#define KORVINA_MODEL_ModuleSourceGroundWaterFlowH

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! Heat carried by ground water that flows through the region of a GroundWaterFlow field
	condition in a fixed direction: first-order upwind transport with the region's pore fraction;
	water enters the region with the climate temperature. */
class ModuleSourceGroundWaterFlow : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceGroundWaterFlow"; }
	const char * description() const override;
	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateSources(unsigned int element) override;

private:
	unsigned int	m_idxLoad = 0;
	unsigned int	m_idxTemperature = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceGroundWaterFlowH
