/*
 * Assigns a parameter's name and integer value together in one call.
 */
#include <ZEK/IntParameter.h>

namespace ZEK {

void IntParameter::set(const std::string & name_, int value_) {
	name = name_;
	value = value_;
}

} // namespace ZEK
