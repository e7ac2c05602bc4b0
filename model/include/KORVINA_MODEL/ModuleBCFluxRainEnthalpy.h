#ifndef KORVINA_MODEL_ModuleBCFluxRainEnthalpyH
#define KORVINA_MODEL_ModuleBCFluxRainEnthalpyH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

/*! Heat carried by absorbed driving rain and the cooling of the surface by the rain that runs
	off. Reads the rain fluxes that ModuleBCFluxRain wrote for the same side, hence its higher
	priority.
*/
class ModuleBCFluxRainEnthalpy : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxRainEnthalpy"; }
	const char * description() const override { return "Boundary Condition: Rain Flux (ZEK)"; }
	double priority() const override { return 2.0; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

	/*! Temperature of the rain in K from the outdoor temperature Ta (K) and relative humidity phi
		(fraction). */
	static double rainTemperature(double Ta, double phi);

private:
	unsigned int	m_enthalpyIndex = 0;
	unsigned int	m_runoffIndex = 0;
	unsigned int	m_temperatureIndex = 0;
	unsigned int	m_rainIndex = 0;
	unsigned int	m_rainNormalIndex = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxRainEnthalpyH
