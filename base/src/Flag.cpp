/*
 * Stores a flag's name with its state, read from text in any letter case or given directly.
 * Unrecognised text throws after the name is set, leaving the state unchanged.
 */
#include <ZEK/Flag.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>

namespace ZEK {

void Flag::set(const std::string & name_, const std::string & text) {
	name = name_;
	const std::string lower = toLower(text);
	if (lower == "1" || lower == "yes" || lower == "true")
		state = true;
	else if (lower == "0" || lower == "no" || lower == "false")
		state = false;
	else
		throw Exception(MessageFormatter("Invalid value '%2' for flag '%1'!").arg(name).arg(text), "[Flag::set]");
}


void Flag::set(const std::string & name_, bool state_) {
	name = name_;
	state = state_;
}

} // namespace ZEK
