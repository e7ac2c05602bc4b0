#ifndef KORVINA_MODEL_ModuleBCFluxMoistureEnthalpyH
#define KORVINA_MODEL_ModuleBCFluxMoistureEnthalpyH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

/*! Enthalpy carried by the vapour and liquid water that cross a vapour-diffusion or water-contact
	boundary; reads the mass fluxes written for the same side by the modules of lower priority.
*/
class ModuleBCFluxMoistureEnthalpy : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxMoistureEnthalpy"; }
	const char * description() const override {
		return "Boundary Condition: Enthalpy flux for liquid convection and vapor diffusion (ZEK)";
	}
	double priority() const override { return 2.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

	/*! Marker of a mass flux that the model does not calculate. */
	static const unsigned int UNSET = static_cast<unsigned int>(-1);

private:
	unsigned int	m_vaporEnthalpyIndex = UNSET;
	unsigned int	m_liquidEnthalpyIndex = UNSET;
	unsigned int	m_liquidFluxIndex = UNSET;
	unsigned int	m_vaporFluxIndex = UNSET;
	/*! Slot of "Temperature"; UNSET without energy balance. */
	unsigned int	m_temperatureIndex = UNSET;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxMoistureEnthalpyH
