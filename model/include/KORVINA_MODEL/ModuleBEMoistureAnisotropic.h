#ifndef KORVINA_MODEL_ModuleBEMoistureAnisotropicH
#define KORVINA_MODEL_ModuleBEMoistureAnisotropicH

#include <KORVINA_MODEL/ModuleBEMoisture.h>

namespace KORVINA_MODEL {

/*! The moisture balance of ModuleBEMoisture for anisotropic materials: the liquid and vapour
	transport coefficients and the Kirchhoff potential exist per grid direction (the x component
	under the isotropic name, "_Y" and "_Z" for the others), and the hygric expansion is
	computed per direction.
*/
class ModuleBEMoistureAnisotropic : public ModuleBEMoisture {
public:
	const char * identifier() const override { return "BEMoistureAnisotropic"; }
	const char * description() const override { return "Moisture Balance Equation Anisotropic (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updatePostStepQuantities(unsigned int element) override;
	void updateTransportCoefficients(unsigned int element) override;

protected:
	/*! Slots of the directional coefficients, index 0 x, 1 y, 2 z. */
	unsigned int	m_idxKirchhoffXYZ[3] = { 0, 0, 0 };
	unsigned int	m_idxVaporPermeabilityXYZ[3] = { 0, 0, 0 };
	unsigned int	m_idxLiquidPermeabilityXYZ[3] = { 0, 0, 0 };
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEMoistureAnisotropicH
