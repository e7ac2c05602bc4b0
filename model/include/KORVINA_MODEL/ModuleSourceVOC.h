/*
 * Declares a source module that feeds a pollutant load to the model element by element, through a
 * slot index that is looked up once by name and then reused.
 */
#ifndef KORVINA_MODEL_ModuleSourceVOCH
#define KORVINA_MODEL_ModuleSourceVOCH

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! Predefined pollutant source of VOCSource field conditions. */
class ModuleSourceVOC : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceVOC"; }
	const char * description() const override;
	void prepareCalculations(unsigned int element) override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	// Has to run before updateSources(); the slot's initial 0 does not reveal whether it was
	// resolved.
	void resolveQuantityIndices() override;
	void updateSources(unsigned int element) override;

private:
	/*! Slot of "VOCSource". */
	unsigned int	m_idxVOCSource = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceVOCH
