#ifndef KORVINA_MODEL_ModuleFluxVaporDiffusionH
#define KORVINA_MODEL_ModuleFluxVaporDiffusionH

#include <KORVINA_MODEL/AbstractModuleFlux.h>
#include <KORVINA_MODEL/ModuleContactResistance.h>

namespace KORVINA_MODEL {

class ModelImpl;

/*! Water-vapour diffusion across inner sides: the vapour-pressure difference times the weighted
	vapour permeability in series with a contact resistance, or the exchange coefficient at an
	air/material boundary; fluxes into a filled element are clipped when overfilling is prevented.
*/
class ModuleFluxVaporDiffusion : public AbstractModuleFlux {
public:
	const char * identifier() const override { return "FluxVaporDiffusion"; }
	const char * description() const override { return "Vapor Diffusion Flux (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

	/*! The flux density in kg/(m2 s) from left to right across the side with the given contact. */
	double vaporFlux(const Side & side, const KORVINA::ContactCond * contact) const;
	/*! The same for the given model. */
	double vaporFlux(const ModelImpl & model, const Side & side, const KORVINA::ContactCond * contact) const;

protected:
	unsigned int							m_idxFlux = 0;
	unsigned int							m_idxVaporPressure = 0;
	unsigned int							m_idxRelativeHumidity = 0;
	unsigned int							m_idxVaporPermeability = 0;
	unsigned int							m_idxLiquidContent = 0;
	ModuleContactResistance::AirFlowSlots	m_airSlots;
	/*! Location of the clipping warning. */
	const char *							m_clippingLocation = "[ModuleFluxVaporDiffusion::updateFlux]";
	/*! Project setting, read with the quantity slots. */
	bool									m_preventOverfilling = false;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxVaporDiffusionH
