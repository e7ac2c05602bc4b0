#ifndef KORVINA_MODEL_ModuleBEHeatAnisotropicH
#define KORVINA_MODEL_ModuleBEHeatAnisotropicH

#include <KORVINA_MODEL/ModuleBEHeat.h>

namespace KORVINA_MODEL {

/*! The energy balance of ModuleBEHeat for anisotropic materials: the thermal conductivity exists
	per grid direction ("ThermalConductivity" along x, "_Y" and "_Z"), fixed with the initial
	state, and the thermal expansion is computed per direction.
*/
class ModuleBEHeatAnisotropic : public ModuleBEHeat {
public:
	const char * identifier() const override { return "BEHeatAnisotropic"; }
	const char * description() const override { return "Energy Balance Equation Anisotropic (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updatePostStepQuantities(unsigned int element) override;
	void setInitialConditions(unsigned int element, double * y0) override;

	/*! Writes the thermal expansion of the element at temperature T into its states: the slots
		of "ThermalExpansion" and its x, y and z components, in this order. All four are 0 for an
		element without material or with a vanishing mean expansion coefficient. */
	static void directionalThermalExpansion(const Element & element, double T, const unsigned int slots[4],
											double * states);

private:
	unsigned int	m_idxThermalConductivityY = 0;
	unsigned int	m_idxThermalConductivityZ = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEHeatAnisotropicH
