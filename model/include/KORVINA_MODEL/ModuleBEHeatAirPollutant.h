#ifndef KORVINA_MODEL_ModuleBEHeatAirPollutantH
#define KORVINA_MODEL_ModuleBEHeatAirPollutantH

#include <KORVINA_MODEL/ModuleBEAir.h>
#include <KORVINA_MODEL/ModuleBEHeatPollutant.h>

namespace KORVINA_MODEL {

/*! The energy and pollutant balances of ModuleBEHeatPollutant with an air part (an owned
	ModuleBEAir); every state update sets the element's dry air permeability.
*/
class ModuleBEHeatAirPollutant : public ModuleBEHeatPollutant {
public:
	const char * identifier() const override { return "BEHeatAirPollutant"; }
	const char * description() const override { return "Energy, Air and Pollutant Balance Equations (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int element, const double * y) override;

	/*! The air part with its air-flow solver. */
	ModuleBEAir & airPart() { return m_air; }

private:
	ModuleBEAir		m_air;
	unsigned int	m_idxAirPermeability = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEHeatAirPollutantH
