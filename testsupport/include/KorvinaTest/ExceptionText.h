#ifndef KorvinaTest_ExceptionTextH
#define KorvinaTest_ExceptionTextH

#include <ZEK/Exception.h>

#include <string>
#include <vector>

namespace KorvinaTest {

/*! The messages of the exception's stack, oldest first. */
inline std::vector<std::string> messages(const ZEK::Exception & ex) {
	std::vector<std::string> res;
	for (const ZEK::Exception::MessageEntry & e : ex.messageStack())
		res.push_back(e.m_message);
	return res;
}

/*! Runs f, expects a ZEK::Exception and returns "message|location" of its newest entry
	("<no exception>" when nothing is thrown). */
template <typename F>
std::string thrownMessage(F f) {
	try {
		f();
	}
	catch (const ZEK::Exception & ex) {
		return ex.messageStack().back().m_message + "|" + ex.messageStack().back().m_location;
	}
	return "<no exception>";
}

} // namespace KorvinaTest

#endif // KorvinaTest_ExceptionTextH
