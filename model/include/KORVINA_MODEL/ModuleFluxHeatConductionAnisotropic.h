#ifndef KORVINA_MODEL_ModuleFluxHeatConductionAnisotropicH
#define KORVINA_MODEL_ModuleFluxHeatConductionAnisotropicH

#include <KORVINA_MODEL/ModuleFluxHeatConduction.h>

namespace KORVINA_MODEL {

/*! Heat conduction of ModuleFluxHeatConduction with the thermal conductivity of the side's
	direction ("ThermalConductivity", "_Y" or "_Z"). */
class ModuleFluxHeatConductionAnisotropic : public ModuleFluxHeatConduction {
public:
	const char * identifier() const override { return "FluxHeatConductionAnisotropic"; }
	const char * description() const override { return "Heat Conduction Flux Anisotropic (ZEK)"; }
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_idxThermalConductivityXYZ[3] = { 0, 0, 0 };
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxHeatConductionAnisotropicH
