#include <KORVINA/FileNameCheck.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace KORVINA {

bool isSafeFileName(const std::string & name, std::string * reason) {
	const char * why = nullptr;
	for (char c : name) {
		unsigned char u = static_cast<unsigned char>(c);
		if (u == 0) {
			why = "the name contains a NUL character";
			break;
		}
		if (u < 0x20 || u == 0x7f) {
			why = "the name contains a control character";
			break;
		}
		if (c == '/' || c == '\\') {
			why = "the name contains a path separator";
			break;
		}
	}
	if (why == nullptr && name.find("..") != std::string::npos)
		why = "the name contains '..'";
	if (why == nullptr)
		return true;
	if (reason != nullptr)
		*reason = why;
	return false;
}


void checkSafeFileName(const std::string & name, const std::string & what, const char * location) {
	std::string reason;
	if (!isSafeFileName(name, &reason)) {
		// control characters and NUL are not shown in the message
		std::string shown;
		for (char c : name) {
			unsigned char u = static_cast<unsigned char>(c);
			shown += (u < 0x20 || u == 0x7f) ? '?' : c;
		}
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid name '%1' of %2: %3, which is not allowed in a name "
												   "that is used as file name.").arg(shown).arg(what).arg(reason),
							 location);
	}
}

} // namespace KORVINA
