#ifndef KORVINA_MODEL_ModuleBEHeatMoistureAnisotropicH
#define KORVINA_MODEL_ModuleBEHeatMoistureAnisotropicH

#include <KORVINA_MODEL/ModuleBEMoistureAnisotropic.h>

namespace KORVINA_MODEL {

/*! Coupled heat and moisture balance for anisotropic materials: energy density and moisture
	mass density per element, all transport coefficients per grid direction, the thermal
	conductivity recomputed at every state update. Without ice model and without gas pressure.
*/
class ModuleBEHeatMoistureAnisotropic : public ModuleBEMoistureAnisotropic {
public:
	const char * identifier() const override { return "BEHeatMoistureAnisotropic"; }
	const char * description() const override { return "Energy and Moisture Balance Equations (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updatePostStepQuantities(unsigned int element) override;
	unsigned int balanceEquationCount() const override { return 2; }
	void balanceEquationTypes(int * types) const override;
	void setInitialConditions(unsigned int element, double * y0) override;
	int updateStates(unsigned int element, const double * y) override;

protected:
	unsigned int	m_idxEnergyDensity = 0;
	unsigned int	m_idxTemperature = 0;
	unsigned int	m_idxThermalConductivityXYZ[3] = { 0, 0, 0 };
	unsigned int	m_idxTotalExpansion = 0;
	/*! "ThermalExpansion" followed by its x, y and z components. */
	unsigned int	m_idxThermalExpansion[4] = { 0, 0, 0, 0 };
	unsigned int	m_idxTotalExpansionXYZ[3] = { 0, 0, 0 };
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEHeatMoistureAnisotropicH
