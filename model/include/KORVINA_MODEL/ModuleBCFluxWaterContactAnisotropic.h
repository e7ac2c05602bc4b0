#ifndef KORVINA_MODEL_ModuleBCFluxWaterContactAnisotropicH
#define KORVINA_MODEL_ModuleBCFluxWaterContactAnisotropicH

#include <KORVINA_MODEL/ModuleBCFluxWaterContact.h>

namespace KORVINA_MODEL {

/*! Water contact flux of anisotropic materials: the liquid conductivity is taken along the
	boundary side's grid direction.
*/
class ModuleBCFluxWaterContactAnisotropic : public ModuleBCFluxWaterContact {
public:
	const char * identifier() const override { return "BCFluxWaterContactAnisotropic"; }
	const char * description() const override {
		return "Boundary Condition: Water Contact Liquid Water Flux Anisotropic (ZEK)";
	}
	void resolveQuantityIndices() override;

protected:
	double liquidConductivity(const Element & element, int direction, double thetaBoundary) const override;
	const char * updateLocation() const override { return "[ModuleBCFluxWaterContactAnisotropic::updateFlux]"; }
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxWaterContactAnisotropicH
