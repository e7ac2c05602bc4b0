#ifndef KORVINA_MODEL_ModuleFluxMoistureEnthalpyH
#define KORVINA_MODEL_ModuleFluxMoistureEnthalpyH

#include <KORVINA_MODEL/AbstractModuleFlux.h>

namespace KORVINA_MODEL {

/*! Enthalpy carried by the liquid water and the vapour that cross an inner side.
	The carrier flux is read from the side's flux row; the carried state is that of the upwind
	element (the left one for a positive carrier flux, else the right one).
*/
class ModuleFluxMoistureEnthalpy : public AbstractModuleFlux {
public:
	const char * identifier() const override { return "FluxMoistureEnthalpy"; }
	const char * description() const override { return "Enthalpy flux for liquid convection and vapor diffusion (ZEK)"; }
	double priority() const override { return 3.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_liquidEnthalpyIndex = 0;
	unsigned int	m_vaporEnthalpyIndex = 0;
	unsigned int	m_temperatureIndex = 0;
	unsigned int	m_liquidFluxIndex = 0;
	unsigned int	m_vaporFluxIndex = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxMoistureEnthalpyH
