#ifndef KORVINA_MODEL_ModuleBCFluxVaporDiffusionH
#define KORVINA_MODEL_ModuleBCFluxVaporDiffusionH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA {
	class ContactCond;
}

namespace KORVINA_MODEL {

/*! Vapour exchange of a surface with the ambient air (VaporDiffusion boundary conditions):
	exchange coefficient, optionally reduced by an sd-value coating or a foil contact condition.
*/
class ModuleBCFluxVaporDiffusion : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxVaporDiffusion"; }
	const char * description() const override { return "Boundary Condition: Vapor Diffusion Flux (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_fluxIndex = 0;
	unsigned int	m_vaporPressureIndex = 0;
	unsigned int	m_relativeHumidityIndex = 0;
	unsigned int	m_liquidContentIndex = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxVaporDiffusionH
