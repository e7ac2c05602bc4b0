#ifndef KORVINA_MODEL_ModuleFluxAirConvectionMoistureH
#define KORVINA_MODEL_ModuleFluxAirConvectionMoistureH

#include <KORVINA_MODEL/AbstractModuleFlux.h>

namespace KORVINA_MODEL {

/*! Vapour carried by the air that the air-flow field moves across an inner side.
	The carrier flux is read from the side's flux row; the carried state is that of the upwind
	element (the left one for a positive carrier flux, else the right one).
*/
class ModuleFluxAirConvectionMoisture : public AbstractModuleFlux {
public:
	const char * identifier() const override { return "FluxAirConvectionMoisture"; }
	const char * description() const override { return "Convective dry air and vapor mass fluxes (ZEK)"; }
	double priority() const override { return 3.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_fluxIndex = 0;
	unsigned int	m_vaporPressureIndex = 0;
	unsigned int	m_gasPressureIndex = 0;
	unsigned int	m_airFluxIndex = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxAirConvectionMoistureH
