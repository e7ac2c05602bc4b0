#ifndef KORVINA_InterfaceModelBaseTemplateH
#define KORVINA_InterfaceModelBaseTemplateH

#include <KORVINA/InterfaceModelBase.h>

namespace KORVINA {

/*! The interface model of one standard climate: TYPE is the interface type
	(Interface::type_t), SELECTOR the selector of that type's family (-1 for Detailed).
*/
template <int TYPE, int SELECTOR>
class InterfaceModelBaseTemplate : public InterfaceModelBase {
public:
	void createClimateModelData(const Interface & iface, const InterfaceDataBase * data) override {
		createClimateModelDataFor(TYPE, SELECTOR, iface, data);
	}
	bool generateConditions(Interface & iface, const InterfaceDataBase * data) override {
		return generateConditionsFor(TYPE, SELECTOR, iface, data);
	}
};

/*! The model of everything without a standard model (External, selectors not set or out of
	range): climate data of the "nothing" kind, generation always fails.
*/
class InterfaceModelBaseDefault : public InterfaceModelBaseTemplate<5, -1> {
};

} // namespace KORVINA

#endif // KORVINA_InterfaceModelBaseTemplateH
