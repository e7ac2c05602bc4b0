#ifndef KORVINA_MODEL_ModuleBCFluxWaterContactH
#define KORVINA_MODEL_ModuleBCFluxWaterContactH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

struct Element;

/*! Liquid water from direct contact with water (WaterContact boundary conditions): a given
	pressure head, a hydrostatic profile or an imposed water flux.
*/
class ModuleBCFluxWaterContact : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxWaterContact"; }
	const char * description() const override { return "Boundary Condition: Water Contact Liquid Water Flux (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

protected:
	/*! Liquid conductivity of the element's material at the boundary water content along the
		side's direction. */
	virtual double liquidConductivity(const Element & element, int direction, double thetaBoundary) const;
	/*! Location of the clipping warning. */
	virtual const char * updateLocation() const { return "[ModuleBCFluxWaterContact::updateFlux]"; }

private:
	unsigned int	m_fluxIndex = 0;
	unsigned int	m_totalPressureIndex = 0;
	unsigned int	m_liquidContentIndex = 0;
	/*! Slot of "Temperature", -1 without energy balance. */
	int				m_temperatureIndex = -1;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxWaterContactH
