#ifndef KORVINA_MODEL_ModuleRegistryH
#define KORVINA_MODEL_ModuleRegistryH

#include <set>
#include <string>
#include <vector>

namespace KORVINA {
	class BoundaryCond;
	class FieldCond;
}

namespace KORVINA_MODEL {

class AbstractModuleBE;
class AbstractModuleFlux;
class AbstractModuleSource;

/*! Static factory of the physics modules and the rules that decide which modules a project
	needs. Identifiers are compared case-sensitively and in full.

	Balance flags: the union of the balance-equation codes of the selected balance module
	(0x80000000 heat, 0x40000000 moisture, 0x20000000 pollutant, 0x08000000 salt), plus
	0x10000000 (air) when hasConvectiveAirFlow() holds for it.
*/
class ModuleRegistry {
public:
	/*! A new balance-equation module (owned by the caller); throws for unknown identifiers. */
	static AbstractModuleBE * createModuleBE(const std::string & identifier);
	/*! A new inner or boundary flux module (owned by the caller); throws for unknown identifiers. */
	static AbstractModuleFlux * createModuleFlux(const std::string & identifier);
	/*! A new source module (owned by the caller); throws for unknown identifiers. */
	static AbstractModuleSource * createModuleSource(const std::string & identifier);

	/*! True for the balance modules with convective air flow. */
	static bool hasConvectiveAirFlow(const std::string & beIdentifier);
	/*! True for the anisotropic balance modules. */
	static bool isAnisotropicBEModule(const std::string & beIdentifier);

	/*! Inserts the standard inner flux modules of the balances. */
	static void retrieveTransportFluxModuleIdentifiers(unsigned int balanceFlags, bool anisotropic,
													   std::set<std::string> & identifiers);
	/*! Inserts the boundary-flux modules that the boundary condition needs, or warns that the
		condition is ignored when its balance is not enabled. Throws for unsupported types. */
	static void retrieveBoundaryFluxModuleIdentifier(const KORVINA::BoundaryCond & bc, unsigned int balanceFlags,
													 bool anisotropic, std::set<std::string> & identifiers);
	/*! Inserts the source modules that the field condition needs, or warns that it is ignored.
		Throws for unsupported types. */
	static void retrieveSourceModuleIdentifier(const KORVINA::FieldCond & fc, unsigned int balanceFlags,
											   std::set<std::string> & identifiers);

	/*! The identifiers of the factory tables, in table order. */
	static std::vector<std::string> balanceEquationIdentifiers();
	static std::vector<std::string> fluxIdentifiers();
	static std::vector<std::string> sourceIdentifiers();
};

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleRegistryH
