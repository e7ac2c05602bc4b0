#ifndef KORVINA_MODEL_ModuleFluxAirConvectionEnthalpyH
#define KORVINA_MODEL_ModuleFluxAirConvectionEnthalpyH

#include <KORVINA_MODEL/AbstractModuleFlux.h>

namespace KORVINA_MODEL {

/*! Enthalpy of the dry air that the air-flow field moves across an inner side.
	The carrier flux is read from the side's flux row; the carried state is that of the upwind
	element (the left one for a positive carrier flux, else the right one).
*/
class ModuleFluxAirConvectionEnthalpy : public AbstractModuleFlux {
public:
	const char * identifier() const override { return "FluxAirConvectionEnthalpy"; }
	const char * description() const override { return "Convective dry air enthalpy flux (ZEK)"; }
	double priority() const override { return 4.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_fluxIndex = 0;
	unsigned int	m_temperatureIndex = 0;
	unsigned int	m_airFluxIndex = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxAirConvectionEnthalpyH
