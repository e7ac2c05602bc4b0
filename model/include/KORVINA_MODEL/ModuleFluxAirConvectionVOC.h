#ifndef KORVINA_MODEL_ModuleFluxAirConvectionVOCH
#define KORVINA_MODEL_ModuleFluxAirConvectionVOCH

#include <KORVINA_MODEL/AbstractModuleFlux.h>

namespace KORVINA_MODEL {

/*! Pollutant (VOC) carried by the air flux of an inner side: the air mass flux times the VOC
	density of the pore air of the upwind element.
*/
class ModuleFluxAirConvectionVOC : public AbstractModuleFlux {
public:
	const char * identifier() const override { return "FluxAirConvectionVOC"; }
	const char * description() const override { return "Convective dry air and VOC mass fluxes (ZEK)"; }
	double priority() const override { return 3.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_idxFlux = 0;
	unsigned int	m_idxAirFlux = 0;
	unsigned int	m_idxIntrinsicVOCDensity = 0;
	unsigned int	m_idxAirPermeability = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxAirConvectionVOCH
