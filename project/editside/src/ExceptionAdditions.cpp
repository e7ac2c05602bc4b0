// The collected messages of an exception as one text, for dialogs that show a failure.

#include <ZEK/Exception.h>

namespace ZEK {

std::string Exception::messageStackText() const {
	std::string text;
	bool first = true;
	for (const MessageEntry & entry : m_msgStack) {
		if (!first)
			text += " \n";
		text += entry.m_message;
		first = false;
	}
	return text;
}

} // namespace ZEK
