#ifndef KORVINA_MODEL_AbstractModuleFluxH
#define KORVINA_MODEL_AbstractModuleFluxH

#include <KORVINA_MODEL/AbstractModule.h>

namespace KORVINA_MODEL {

/*! Transport-flux modules on inner sides. */
class AbstractModuleFlux : public AbstractModule {
public:
	/*! Writes this module's entries of the side's flux row. */
	virtual void updateFlux(unsigned int side) = 0;
	/*! True for boundary-flux modules. */
	virtual bool isBoundaryFlux() const;
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_AbstractModuleFluxH
