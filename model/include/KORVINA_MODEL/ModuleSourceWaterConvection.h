#ifndef KORVINA_MODEL_ModuleSourceWaterConvectionH
#define KORVINA_MODEL_ModuleSourceWaterConvectionH

#include <memory>

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace ZEK {
	class FluidPhysics;
}

namespace KORVINA_MODEL {

/*! Buoyancy-driven convection in regions of pure water (WaterConvection field conditions): where
	denser water lies above lighter water, a damped buoyancy velocity (at most 1 mm/s) mixes heat
	with the vertical neighbours and, weighted with 0.1, the horizontal ones.
*/
class ModuleSourceWaterConvection : public AbstractModuleSource {
public:
	ModuleSourceWaterConvection();
	~ModuleSourceWaterConvection() override;

	const char * identifier() const override { return "SourceWaterConvection"; }
	const char * description() const override;
	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateSources(unsigned int element) override;

private:
	unsigned int	m_idxLoad = 0;
	unsigned int	m_idxRealVelocity = 0;
	unsigned int	m_idxUsedVelocity = 0;
	unsigned int	m_idxDensityDifference = 0;
	unsigned int	m_idxTemperature = 0;
	/*! Properties of pure water, made when the first element with the condition is prepared. */
	std::unique_ptr<ZEK::FluidPhysics>	m_water;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceWaterConvectionH
