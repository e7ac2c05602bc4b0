#ifndef KORVINA_MODEL_ModuleFluxHeatConductionH
#define KORVINA_MODEL_ModuleFluxHeatConductionH

#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/ModuleContactResistance.h>

namespace KORVINA_MODEL {

/*! Heat conduction across inner sides: the temperature difference over the series of both
	half-element resistances and the contact resistance, or the exchange coefficient at an
	air/material boundary.
*/
class ModuleFluxHeatConduction : public AbstractModuleFlux {
public:
	const char * identifier() const override { return "FluxHeatConduction"; }
	const char * description() const override { return "Heat Conduction Flux (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

	/*! The flux density in W/m2 from left to right across the side with the given contact. */
	double heatFlux(const Side & side, const KORVINA::ContactCond * contact) const;

protected:
	unsigned int							m_idxFlux = 0;
	unsigned int							m_idxTemperature = 0;
	unsigned int							m_idxThermalConductivity = 0;
	ModuleContactResistance::AirFlowSlots	m_airSlots;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxHeatConductionH
