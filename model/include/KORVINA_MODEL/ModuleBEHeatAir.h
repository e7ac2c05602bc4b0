#ifndef KORVINA_MODEL_ModuleBEHeatAirH
#define KORVINA_MODEL_ModuleBEHeatAirH

#include <KORVINA_MODEL/ModuleBEHeat.h>
#include <KORVINA_MODEL/ModuleBEAir.h>

namespace KORVINA_MODEL {

/*! The balances of ModuleBEHeat with convective air flow: the air part (an owned ModuleBEAir)
	adds the air pressure field and the air fluxes, and every state update sets the element's
	air permeability. The model updates the air-flow field through airPart() whenever its time
	changes.
*/
class ModuleBEHeatAir : public ModuleBEHeat {
public:
	const char * identifier() const override { return "BEHeatAir"; }
	const char * description() const override { return "HeatAir Balance Equation (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int element, const double * y) override;

	/*! The air part with its air-flow solver. */
	ModuleBEAir & airPart() { return m_air; }
	const ModuleBEAir & airPart() const { return m_air; }

private:
	ModuleBEAir		m_air;
	unsigned int	m_idxAirPermeability = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEHeatAirH
