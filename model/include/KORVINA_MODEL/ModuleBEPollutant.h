#ifndef KORVINA_MODEL_ModuleBEPollutantH
#define KORVINA_MODEL_ModuleBEPollutantH

#include <KORVINA_MODEL/AbstractModuleBE.h>

namespace KORVINA_MODEL {

/*! Pollutant (VOC) balance: two conserved quantities per element, the VOC mass in the pore gas
	and the VOC mass adsorbed on the material, both in kg/m3. A linear exchange source drives the
	pore gas towards sorption equilibrium with the adsorbed VOC. Materials without VOC dataset
	are VOC-tight; a dataset of air holds gas only. The states are evaluated at 296.15 K; the
	combined modules with an energy balance pass the element temperature to updateVOCStates().
*/
class ModuleBEPollutant : public AbstractModuleBE {
public:
	/*! Reference temperature of the partition coefficients (23 C) in K. */
	static constexpr double T_REF = 296.15;
	/*! Exchange rate constant of the sorption source in 1/s. */
	static constexpr double EXCHANGE_RATE = 0.1;

	const char * identifier() const override { return "BEPollutant"; }
	const char * description() const override { return "Pollutant Balance Equation (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	unsigned int balanceEquationCount() const override { return 2; }
	void balanceEquationTypes(int * types) const override;
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int element, const double * y) override;

	/*! Writes the VOC states and the exchange sources of the element from its gas and adsorbed
		VOC densities y[0], y[1] at temperature T (K); nothing for a VOC-tight material. */
	void updateVOCStates(unsigned int element, const double * y, double T);

private:
	unsigned int	m_idxIntrinsicVOCDensity = 0;
	unsigned int	m_idxPartialPressureVOC = 0;
	unsigned int	m_idxVOCMassDensityGas = 0;
	unsigned int	m_idxVOCMassDensityAdsorbed = 0;
	unsigned int	m_idxVOCPermeability = 0;
	unsigned int	m_idxVOCDesorptionRate = 0;
	unsigned int	m_idxVOCAdsorptionRate = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEPollutantH
