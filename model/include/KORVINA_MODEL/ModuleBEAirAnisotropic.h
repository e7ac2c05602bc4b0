#ifndef KORVINA_MODEL_ModuleBEAirAnisotropicH
#define KORVINA_MODEL_ModuleBEAirAnisotropicH

#include <KORVINA_MODEL/ModuleBEAir.h>

namespace KORVINA_MODEL {

/*! The air part of the anisotropic heat, air and moisture balance: ModuleBEAir with the air
	permeability along y and z ("AirPermeability_Y", "AirPermeability_Z") besides the one along x.
*/
class ModuleBEAirAnisotropic : public ModuleBEAir {
public:
	void resolveQuantityIndices() override;

	/*! Slot of the air permeability along grid direction 0/1/2. */
	unsigned int airPermeabilitySlot(int direction) const { return m_idxAirPermeabilityXYZ[direction]; }

private:
	unsigned int	m_idxAirPermeabilityXYZ[3] = { 0, 0, 0 };
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBEAirAnisotropicH
