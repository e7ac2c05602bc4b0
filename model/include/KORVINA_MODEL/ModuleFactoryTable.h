#ifndef KORVINA_MODEL_ModuleFactoryTableH
#define KORVINA_MODEL_ModuleFactoryTableH

#include <cstddef>
#include <memory>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace KORVINA_MODEL {

/*! One row of a module family's factory table: the identifier and the function that creates
	the module. A null function marks a module whose implementation is not part of this build.
*/
template <typename ModuleType>
struct ModuleFactoryEntry {
	const char *	identifier;
	ModuleType *	(*create)();
};

/*! Creates the module of the identifier from a factory table.
	Throws unknownMessage (with the identifier as %1) when the table has no such identifier,
	a "not available" error for a row without function, and a mismatch error when the new
	module reports another identifier (the module is then deleted).
*/
template <typename ModuleType, std::size_t N>
ModuleType * createFromFactoryTable(const ModuleFactoryEntry<ModuleType> (&table)[N], const std::string & identifier,
									const char * unknownMessage, const char * location)
{
	for (const ModuleFactoryEntry<ModuleType> & entry : table) {
		if (identifier != entry.identifier)
			continue;
		if (entry.create == nullptr)
			throw ZEK::Exception(ZEK::MessageFormatter("Module '%1' is not available in this version of the solver.")
								 .arg(identifier), location);
		std::unique_ptr<ModuleType> module(entry.create());
		const std::string returned = module->identifier();
		if (returned != identifier)
			throw ZEK::Exception(ZEK::MessageFormatter("Module instantiated for identifier '%1' returns mismatching "
													   "identifier '%2'.").arg(identifier).arg(returned), location);
		return module.release();
	}
	throw ZEK::Exception(ZEK::MessageFormatter(unknownMessage).arg(identifier), location);
}

/*! Factory function of a module class. */
template <typename ModuleType, typename ModuleClass>
ModuleType * createModuleOf() {
	return new ModuleClass;
}

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ModuleFactoryTableH
