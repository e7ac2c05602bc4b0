#ifndef KORVINA_MODEL_ModuleSourceSaltCrystallizationH
#define KORVINA_MODEL_ModuleSourceSaltCrystallizationH

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! Marks the salt model among the source modules; crystallisation and dissolution are computed
	by the salt balance, so this module provides and computes nothing. */
class ModuleSourceSaltCrystallization : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceSaltCrystallization"; }
	const char * description() const override;
	void providedQuantities(std::set<QuantityKey> &) const override {}
	void resolveQuantityIndices() override {}
	void updateSources(unsigned int) override {}
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceSaltCrystallizationH
