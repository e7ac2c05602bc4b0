#ifndef KORVINA_MODEL_ModuleBEHeatPollutantH
#define KORVINA_MODEL_ModuleBEHeatPollutantH

#include <KORVINA_MODEL/ModuleBEHeat.h>
#include <KORVINA_MODEL/ModuleBEPollutant.h>

namespace KORVINA_MODEL {

/*! The energy balance of ModuleBEHeat with the pollutant balance (an owned ModuleBEPollutant),
	whose states and sorption follow the element's temperature. Conserved quantities: energy
	density, VOC gas and adsorbed densities.
*/
class ModuleBEHeatPollutant : public ModuleBEHeat {
public:
	const char * identifier() const override { return "BEHeatPollutant"; }
	const char * description() const override { return "Energy and pollutant Balance Equation (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	unsigned int balanceEquationCount() const override { return 3; }
	void balanceEquationTypes(int * types) const override;
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int element, const double * y) override;

	/*! The pollutant part. */
	ModuleBEPollutant & pollutantPart() { return m_pollutant; }

protected:
	/*! Initial state without wrapping of errors: the pollutant values in places 2 and 3, the
		energy density in place 1. */
	void initialState(unsigned int element, double * y0);

	ModuleBEPollutant	m_pollutant;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEHeatPollutantH
