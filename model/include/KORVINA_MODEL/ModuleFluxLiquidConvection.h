#ifndef KORVINA_MODEL_ModuleFluxLiquidConvectionH
#define KORVINA_MODEL_ModuleFluxLiquidConvectionH

#include <KORVINA_MODEL/AbstractModuleFlux.h>

namespace KORVINA {
	class ContactCond;
}

namespace PORA {
	class Material;
}

namespace KORVINA_MODEL {

class ModelImpl;

/*! Liquid-water conduction across inner sides, in the pressure form (weighted liquid
	permeability times the difference of the total liquid pressure potential) or in the
	Kirchhoff-potential form with its correction between different materials; fluxes into a
	filled element are clipped and limited to the water that still fits.
*/
class ModuleFluxLiquidConvection : public AbstractModuleFlux {
public:
	const char * identifier() const override { return "FluxLiquidConvection"; }
	const char * description() const override { return "Liquid Convection Flux (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	/*! Records the read of the liquid permeability at a contact resistance to water. */
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

	/*! The flux density in kg/(m2 s) from left to right across the side with the given contact. */
	double liquidFlux(const Side & side, const KORVINA::ContactCond * contact) const;
	/*! The same for the given model. */
	double liquidFlux(const ModelImpl & model, const Side & side, const KORVINA::ContactCond * contact) const;

	/*! Water content of the material at the liquid pressure; 0 for a material without storage
		function (an air layer), whose potential then counts from the dry state. */
	static double waterContentAt(const PORA::Material & m, double pl, double T);

protected:
	unsigned int	m_idxFlux = 0;
	unsigned int	m_idxKirchhoffPotential = 0;
	unsigned int	m_idxLiquidPermeability = 0;
	unsigned int	m_idxTotalLiquidPressurePotential = 0;
	unsigned int	m_idxLiquidContent = 0;
	/*! Slot of "Temperature"; only valid with m_haveTemperature. */
	unsigned int	m_idxTemperature = 0;
	bool			m_haveTemperature = false;
	/*! Project settings, read with the quantity slots. */
	bool			m_useKirchhoffPotential = false;
	bool			m_preventOverfilling = false;
	double			m_isothermalTRef = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxLiquidConvectionH
