#ifndef KORVINA_MODEL_ModuleSourceLongWaveRadExchangeH
#define KORVINA_MODEL_ModuleSourceLongWaveRadExchangeH

#include <KORVINA_MODEL/AbstractModuleSource.h>

namespace KORVINA_MODEL {

/*! Long-wave radiation exchange across an air-filled cavity of a LongWaveRadiation field
	condition: each face element exchanges with its partner on the opposite side of the cavity as
	two parallel grey surfaces, spread over the element's width; an element with partners in x
	and in y exchanges with both. */
class ModuleSourceLongWaveRadExchange : public AbstractModuleSource {
public:
	const char * identifier() const override { return "SourceLongWaveRadExchange"; }
	const char * description() const override;
	void providedQuantities(std::set<QuantityKey> & keys) const override;
	void resolveQuantityIndices() override;
	void updateSources(unsigned int element) override;

private:
	unsigned int	m_idxLoad = 0;
	unsigned int	m_idxTemperature = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleSourceLongWaveRadExchangeH
