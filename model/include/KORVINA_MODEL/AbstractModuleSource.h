#ifndef KORVINA_MODEL_AbstractModuleSourceH
#define KORVINA_MODEL_AbstractModuleSourceH

#include <KORVINA_MODEL/AbstractModule.h>

namespace KORVINA_MODEL {

/*! Volume-source modules. */
class AbstractModuleSource : public AbstractModule {
public:
	/*! Writes this module's entries of the element's source row. */
	virtual void updateSources(unsigned int element) = 0;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_AbstractModuleSourceH
