#ifndef KORVINA_MODEL_ModuleBCFluxAirConvectionEnthalpyH
#define KORVINA_MODEL_ModuleBCFluxAirConvectionEnthalpyH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

/*! Enthalpy of the dry air that crosses an air-convection boundary (1006 T per kg of air).
	Inflowing air carries the climate state of the boundary, outflowing air the state of the
	boundary element.
*/
class ModuleBCFluxAirConvectionEnthalpy : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxAirConvectionEnthalpy"; }
	const char * description() const override { return "Boundary Condition: AirConvectionEnthalpy Flux (ZEK)"; }
	double priority() const override { return 4.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_fluxIndex = 0;
	unsigned int	m_airFluxIndex = 0;
	unsigned int	m_temperatureIndex = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxAirConvectionEnthalpyH
