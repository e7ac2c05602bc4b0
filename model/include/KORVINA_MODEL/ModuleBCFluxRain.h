#ifndef KORVINA_MODEL_ModuleBCFluxRainH
#define KORVINA_MODEL_ModuleBCFluxRainH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

/*! Driving rain on a surface (WindDrivenRain boundary conditions): the rain load normal to the
	surface ("FluxRainNormal") and the part of it the construction absorbs ("FluxRain"), limited
	by the capillary suction of the surface element.
*/
class ModuleBCFluxRain : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxRain"; }
	const char * description() const override { return "Boundary Condition: Rain Flux (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

	/*! Rain load normal to the interface's surface in kg/(m2 s) for a WindDrivenRain condition at
		the current values of its climate references: imposed, standard driving-rain model or
		ASHRAE 160 model. Throws for another kind. */
	static double rainLoadNormal(const KORVINA::Interface & iface, const KORVINA::BoundaryCond & bc);
	/*! The same for the interface of a boundary side. */
	static double rainLoadNormal(const Side & side, const KORVINA::BoundaryCond & bc);

private:
	unsigned int	m_rainIndex = 0;
	unsigned int	m_rainNormalIndex = 0;
	unsigned int	m_liquidContentIndex = 0;
	unsigned int	m_liquidPressureIndex = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxRainH
