/*
 * Supplies the description text of the salt crystallization module, nothing more.
 */
#include <KORVINA_MODEL/ModuleSourceSaltCrystallization.h>

namespace KORVINA_MODEL {

const char * ModuleSourceSaltCrystallization::description() const {
	return "Salt crystallization and dissolution (ZEK)";
}

} // namespace KORVINA_MODEL
