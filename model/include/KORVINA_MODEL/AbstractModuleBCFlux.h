#ifndef KORVINA_MODEL_AbstractModuleBCFluxH
#define KORVINA_MODEL_AbstractModuleBCFluxH

#include <KORVINA/Interface.h>

#include <KORVINA_MODEL/AbstractModuleFlux.h>

namespace KORVINA_MODEL {

/*! Boundary-flux modules on the boundary sides (sides with an interface). */
class AbstractModuleBCFlux : public AbstractModuleFlux {
public:
	bool isBoundaryFlux() const override;
	/*! New per-interface data owned by the interface, or null (default) when the module keeps none. */
	virtual KORVINA::Interface::ModelData * createModelData(KORVINA::Interface & iface);
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_AbstractModuleBCFluxH
