#ifndef KORVINA_MODEL_ModuleFluxVaporDiffusionAnisotropicH
#define KORVINA_MODEL_ModuleFluxVaporDiffusionAnisotropicH

#include <KORVINA_MODEL/ModuleFluxVaporDiffusion.h>

namespace KORVINA_MODEL {

/*! Vapour diffusion of ModuleFluxVaporDiffusion with the vapour permeability of the side's
	direction ("VaporPermeability", "_Y" or "_Z"). */
class ModuleFluxVaporDiffusionAnisotropic : public ModuleFluxVaporDiffusion {
public:
	ModuleFluxVaporDiffusionAnisotropic();

	const char * identifier() const override { return "FluxVaporDiffusionAnisotropic"; }
	const char * description() const override { return "Vapor Diffusion Flux Anisotropic(ZEK)"; }
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_idxVaporPermeabilityXYZ[3] = { 0, 0, 0 };
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxVaporDiffusionAnisotropicH
