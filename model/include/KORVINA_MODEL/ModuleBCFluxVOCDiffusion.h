#ifndef KORVINA_MODEL_ModuleBCFluxVOCDiffusionH
#define KORVINA_MODEL_ModuleBCFluxVOCDiffusionH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

/*! Pollutant (VOC) exchange of a surface with the ambient air (VOCDiffusion boundary
	conditions): the difference of the ambient and the element's VOC partial pressure times an
	exchange coefficient. A VOC-tight boundary material exchanges nothing.
*/
class ModuleBCFluxVOCDiffusion : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxVOCDiffusion"; }
	const char * description() const override { return "Boundary Condition: VOC/Pollutant Diffusion Flux (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_idxFlux = 0;
	unsigned int	m_idxPartialPressureVOC = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxVOCDiffusionH
