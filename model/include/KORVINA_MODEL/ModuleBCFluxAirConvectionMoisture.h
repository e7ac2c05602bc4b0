#ifndef KORVINA_MODEL_ModuleBCFluxAirConvectionMoistureH
#define KORVINA_MODEL_ModuleBCFluxAirConvectionMoistureH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

/*! Vapour carried by the air that crosses an air-convection boundary.
	Inflowing air carries the climate state of the boundary, outflowing air the state of the
	boundary element.
*/
class ModuleBCFluxAirConvectionMoisture : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxAirConvectionMoisture"; }
	const char * description() const override { return "Boundary Condition: AirConvectionMoisture Flux (ZEK)"; }
	double priority() const override { return 3.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_fluxIndex = 0;
	unsigned int	m_airFluxIndex = 0;
	unsigned int	m_temperatureIndex = 0;
	unsigned int	m_vaporPressureIndex = 0;
	unsigned int	m_gasPressureIndex = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxAirConvectionMoistureH
