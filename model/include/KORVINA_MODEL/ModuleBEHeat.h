#ifndef KORVINA_MODEL_ModuleBEHeatH
#define KORVINA_MODEL_ModuleBEHeatH

#include <KORVINA_MODEL/AbstractModuleBE.h>

namespace KORVINA_MODEL {

/*! Energy balance: one conserved quantity per element, the volumetric energy density in J/m3,
	from which the temperature follows; the thermal conductivity is chosen by the project's
	lambda selection; the thermal expansion is computed for outputs.
*/
class ModuleBEHeat : public AbstractModuleBE {
public:
	/*! Specific heat capacity of liquid water in J/(kg K). */
	static constexpr double CP_WATER = 4180;

	const char * identifier() const override { return "BEHeat"; }
	const char * description() const override { return "Energy Balance Equation (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updatePostStepQuantities(unsigned int element) override;
	unsigned int balanceEquationCount() const override { return 1; }
	void balanceEquationTypes(int * types) const override;
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int element, const double * y) override;

protected:
	/*! Thermal conductivity of the element at T0 by the lambda selection; w receives the
		moisture mass density that enters the heat capacity. Throws. */
	static double initialConductivity(const Element & element, double T0, double & w);

	unsigned int	m_idxTemperature = 0;
	unsigned int	m_idxThermalConductivity = 0;
	unsigned int	m_idxEnergyDensity = 0;
	unsigned int	m_idxThermalExpansion = 0;
	unsigned int	m_idxThermalExpansionX = 0;
	unsigned int	m_idxThermalExpansionY = 0;
	unsigned int	m_idxThermalExpansionZ = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEHeatH
