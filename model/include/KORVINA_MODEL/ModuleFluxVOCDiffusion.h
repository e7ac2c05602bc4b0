#ifndef KORVINA_MODEL_ModuleFluxVOCDiffusionH
#define KORVINA_MODEL_ModuleFluxVOCDiffusionH

#include <KORVINA_MODEL/AbstractModuleFlux.h>

namespace KORVINA_MODEL {

/*! Pollutant (VOC) diffusion across inner sides: the partial-pressure difference times the
	weighted VOC permeability, or an exchange coefficient at an air/material boundary. Sides
	next to a VOC-tight material carry nothing.
*/
class ModuleFluxVOCDiffusion : public AbstractModuleFlux {
public:
	/*! Exchange coefficient at an air/material boundary without mass-transfer contact, s/m. */
	static constexpr double DEFAULT_EXCHANGE = 2.5e-8;

	const char * identifier() const override { return "FluxVOCDiffusion"; }
	const char * description() const override { return "VOC/Pollutant Diffusion Flux (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_idxFlux = 0;
	unsigned int	m_idxPartialPressureVOC = 0;
	unsigned int	m_idxVOCPermeability = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxVOCDiffusionH
