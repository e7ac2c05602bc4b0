#ifndef KORVINA_MODEL_ModuleFluxSaltTransportH
#define KORVINA_MODEL_ModuleFluxSaltTransportH

#include <KORVINA_MODEL/AbstractModuleFlux.h>

namespace KORVINA_MODEL {

/*! Transport of the dissolved salt across inner sides: convection with the liquid flux (the salt
	per water mass of the upwind element) and diffusion driven by the molality difference.
	No salt crosses a side next to a water-tight material.
*/
class ModuleFluxSaltTransport : public AbstractModuleFlux {
public:
	/*! Moisture mass density in kg/m3 below which an element counts as dry: its solution carries
		no salt, whatever salt it holds. */
	static constexpr double DRY_MOISTURE = 1e-10;

	const char * identifier() const override { return "FluxSaltTransport"; }
	const char * description() const override { return "Salt Diffusion and Convection Fluxes (ZEK)"; }
	double priority() const override { return 2.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateFlux(unsigned int side) override;

	/*! Dissolved salt per water mass (kg/kg) that a moving solution carries: rhoS / rhoM, and 0
		for a (nearly) dry element instead of a division by zero. */
	static double saltPerMoisture(double rhoS, double rhoM) {
		return rhoM > DRY_MOISTURE ? rhoS / rhoM : 0.0;
	}

private:
	unsigned int	m_convectionIndex = 0;
	unsigned int	m_diffusionIndex = 0;
	unsigned int	m_liquidFluxIndex = 0;
	unsigned int	m_molalityIndex = 0;
	unsigned int	m_moistureIndex = 0;
	unsigned int	m_saltIndex = 0;
	unsigned int	m_diffusionCoefficientIndex = 0;
	/*! Molar mass of the dissolved salt, kg/mol. */
	double			m_molarMass = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFluxSaltTransportH
