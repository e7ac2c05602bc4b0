#ifndef KORVINA_MODEL_ModuleBCFluxLongWaveRadiationH
#define KORVINA_MODEL_ModuleBCFluxLongWaveRadiationH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

/*! Net long-wave radiation exchange of a surface: an imposed incident flux, or sky and ground
	emission weighted with the view factors of the surface inclination.
*/
class ModuleBCFluxLongWaveRadiation : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxLongWaveRadiation"; }
	const char * description() const override { return "Boundary Condition: Long Wave Radiation Flux (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_fluxIndex = 0;
	unsigned int	m_temperatureIndex = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxLongWaveRadiationH
