#ifndef KORVINA_MODEL_ModuleBEHeatAirMoistureAnisotropicH
#define KORVINA_MODEL_ModuleBEHeatAirMoistureAnisotropicH

#include <KORVINA_MODEL/ModuleBEAirAnisotropic.h>
#include <KORVINA_MODEL/ModuleBEHeatMoistureAnisotropic.h>

namespace KORVINA_MODEL {

/*! The balances of ModuleBEHeatMoistureAnisotropic with convective air flow: the air part (an
	owned ModuleBEAirAnisotropic) adds the air pressure field and the air fluxes, and every state
	update sets the element's air permeability per grid direction.
*/
class ModuleBEHeatAirMoistureAnisotropic : public ModuleBEHeatMoistureAnisotropic {
public:
	const char * identifier() const override { return "BEHeatAirMoistureAnisotropic"; }
	const char * description() const override { return "Anisotropic HeatAirMoisture Balance Equation (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int element, const double * y) override;

	/*! The air part with its air-flow solver. */
	ModuleBEAirAnisotropic & airPart() { return m_air; }

private:
	ModuleBEAirAnisotropic	m_air;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEHeatAirMoistureAnisotropicH
