#ifndef KORVINA_MODEL_ModuleSourceVolumeAbsorptionH
#define KORVINA_MODEL_ModuleSourceVolumeAbsorptionH

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! Absorption of short-wave radiation inside transparent materials of a VolumeAbsorption field
	condition: the radiation entering the irradiated surface decays exponentially with depth
	(one or two absorption bands), and each element absorbs what is lost between its faces. */
class ModuleSourceVolumeAbsorption : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceVolumeAbsorption"; }
	const char * description() const override;
	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateSources(unsigned int element) override;

private:
	unsigned int	m_idxLoad = 0;
	unsigned int	m_idxOutRadiation = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceVolumeAbsorptionH
