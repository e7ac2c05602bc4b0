#ifndef KORVINA_MODEL_ActiveFieldCondH
#define KORVINA_MODEL_ActiveFieldCondH

#include <KORVINA/ClimateCond.h>

namespace KORVINA {
	class FieldCond;
}

namespace KORVINA_MODEL {

struct Element;

/*! The field condition of the given type (FieldCond::condition_t) in force on the element at
	the current model's time: the last assigned one without schedule or with a schedule that is
	active now; null when there is none. A later assignment thus overrides an earlier one, and an
	inactive scheduled condition lets an earlier one act.
*/
const KORVINA::FieldCond * activeFieldCond(const Element & element, int type);

/*! The current value of the field condition's climate reference of the given type
	(ClimateCond::condition_t). When the condition has no such reference, throws
	"Could not find climate condition with type '%1' in <modelName> source model '%2'!"
	with the location.
*/
double fieldCondClimateValue(const KORVINA::FieldCond & fc, KORVINA::ClimateCond::condition_t type,
							 const char * modelName, const char * location);

/*! The first field condition of the current model's project with the address of fc, writable
	for the run-time members (sensor index and value); throws when the model does not hold it. */
KORVINA::FieldCond & modelFieldCond(const KORVINA::FieldCond & fc, const char * location);

} // namespace KORVINA_MODEL

#endif // KORVINA_MODEL_ActiveFieldCondH
