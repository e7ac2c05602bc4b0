#ifndef KORVINA_MODEL_ModuleBCFluxShortWaveRadiationH
#define KORVINA_MODEL_ModuleBCFluxShortWaveRadiationH

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>

namespace KORVINA_MODEL {

/*! Absorbed short-wave (solar) radiation of a surface: imposed, or direct and diffuse radiation
	from the location's solar radiation model.
*/
class ModuleBCFluxShortWaveRadiation : public AbstractModuleBCFlux {
public:
	const char * identifier() const override { return "BCFluxShortWaveRadiation"; }
	const char * description() const override { return "Boundary Condition: Short Wave Radiation Flux (ZEK)"; }
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void prepareCalculations(unsigned int side) override;
	void updateFlux(unsigned int side) override;

private:
	unsigned int	m_directIndex = 0;
	unsigned int	m_diffuseIndex = 0;
	unsigned int	m_globalIndex = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleBCFluxShortWaveRadiationH
