// Conversion of texts into booleans, as the chart models and settings readers need it.

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace ZEK {

template <>
bool string2val<bool>(const std::string & str) {
	if (str == "true" || str == "1")
		return true;
	if (str == "false" || str == "0")
		return false;
	throw Exception(MessageFormatter("Could not convert '%1' into bool.").arg(str), "[ZEK::string2val<bool>]");
}

} // namespace ZEK
