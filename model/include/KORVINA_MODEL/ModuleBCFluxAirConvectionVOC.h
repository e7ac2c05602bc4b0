#ifndef KORVINA_MODEL_ModuleBCFluxAirConvectionVOCH
#define KORVINA_MODEL_ModuleBCFluxAirConvectionVOCH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

/*! Pollutant (VOC) carried by the air that crosses an air-convection boundary. Inflowing air
	carries the ambient VOC density (clean air without reference), outflowing air the VOC density
	of the boundary element's pore air.
*/
class ModuleBCFluxAirConvectionVOC : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxAirConvectionVOC"; }
	const char * description() const override { return "Boundary Condition: AirConvectionVOC Flux (ZEK)"; }
	double priority() const override { return 3.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_idxFlux = 0;
	unsigned int	m_idxAirFlux = 0;
	unsigned int	m_idxIntrinsicVOCDensity = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxAirConvectionVOCH
