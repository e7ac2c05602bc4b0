#ifndef KORVINA_MODEL_ModuleBEAirPollutantH
#define KORVINA_MODEL_ModuleBEAirPollutantH

#include <KORVINA_MODEL/ModuleBEAir.h>
#include <KORVINA_MODEL/ModuleBEPollutant.h>

namespace KORVINA_MODEL {

/*! Isothermal pollutant balance with convective air flow: the pollutant balance of
	ModuleBEPollutant at 296.15 K and an air part (an owned ModuleBEAir) whose air-flow field is
	solved at the project's isothermal reference temperature. Temperature and air permeability
	are set once with the initial state.
*/
class ModuleBEAirPollutant : public ModuleBEPollutant {
public:
	const char * identifier() const override { return "BEAirPollutant"; }
	const char * description() const override { return "Air and Pollutant Balance Equation (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void setInitialConditions(unsigned int element, double * y0) override;

	/*! The air part with its air-flow solver. */
	ModuleBEAir & airPart() { return m_air; }

private:
	ModuleBEAir		m_air;
	unsigned int	m_idxTemperature = 0;
	unsigned int	m_idxAirPermeability = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEAirPollutantH
