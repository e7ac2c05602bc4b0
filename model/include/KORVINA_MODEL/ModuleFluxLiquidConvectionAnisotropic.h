#ifndef KORVINA_MODEL_ModuleFluxLiquidConvectionAnisotropicH
#define KORVINA_MODEL_ModuleFluxLiquidConvectionAnisotropicH

#include <KORVINA_MODEL/AbstractModuleFlux.h>

namespace KORVINA_MODEL {

/*! Liquid-water conduction across inner sides for anisotropic materials: the pressure form with
	the liquid permeability of the side's direction, or the Kirchhoff-potential form with the
	potentials of the side's direction and their correction between different materials. Fluxes
	into a filled element are clipped smoothly (without a capacity limit).
*/
class ModuleFluxLiquidConvectionAnisotropic : public AbstractModuleFlux {
public:
	const char * identifier() const override { return "FluxLiquidConvectionAnisotropic"; }
	const char * description() const override { return "Liquid Convection Flux Anisotropic (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_idxFlux = 0;
	unsigned int	m_idxKirchhoffXYZ[3] = { 0, 0, 0 };
	unsigned int	m_idxLiquidPermeabilityXYZ[3] = { 0, 0, 0 };
	unsigned int	m_idxTotalLiquidPressurePotential = 0;
	unsigned int	m_idxLiquidContent = 0;
	/*! Slot of "Temperature"; only valid with m_haveTemperature. */
	unsigned int	m_idxTemperature = 0;
	bool			m_haveTemperature = false;
	/*! The project's flags, read once with the quantity slots. */
	bool			m_useKirchhoffPotential = false;
	bool			m_preventOverfilling = false;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxLiquidConvectionAnisotropicH
