#ifndef ZEK_ExceptionH
#define ZEK_ExceptionH

#include <exception>
#include <list>
#include <string>

namespace ZEK {

class MessageFormatter;

/*! The exception type of the whole system.

	An exception carries a stack of (message, location) entries, oldest first. A function
	that catches an exception and cannot handle it throws a new one built from the caught
	exception: the new exception copies the whole stack and puts its own entry on top.
	what() gives the newest message; writeMessageStack() writes all entries, innermost
	cause first, to the active message handler.

	\code
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading file '%1'.").arg(fname),
							 "[Reader::read]");
	}
	\endcode
*/
class Exception : public std::exception {
public:
	/*! One entry of the message stack. */
	struct MessageEntry {
		/*! The message text. */
		std::string	m_message;
		/*! The location text given by the thrower, unchanged (e.g. "[Version::read]"). */
		std::string	m_location;
	};

	/*! One entry (message, location). */
	Exception(const std::string & message, const std::string & location);
	/*! One entry (formatter's text, location). */
	Exception(const MessageFormatter & message, const std::string & location);
	/*! The stack of the previous exception, then (message, location). */
	Exception(const Exception & previous, const std::string & message, const std::string & location);
	/*! The stack of the previous exception, then (formatter's text, location). */
	Exception(const Exception & previous, const MessageFormatter & message, const std::string & location);
	/*! Two entries with the same location: the previous exception's what() text, then the
		formatter's text. */
	Exception(const std::exception & previous, const MessageFormatter & message, const std::string & location);

	~Exception() override;

	/*! The message of the newest entry; "" when the stack is empty.
		The text stays valid as long as the exception lives. */
	const char * what() const noexcept override;

	/*! Writes every entry, oldest first, to the calling thread's message handler as an Error
		message with the entry's location and verbosity level 1. */
	void writeMessageStack() const;

	/*! The entries, oldest first. */
	const std::list<MessageEntry> & messageStack() const { return m_msgStack; }

	// ---- Additions that come with the editor-side library (KORVINAEDIT) ----

	/*! The messages of the stack, oldest first, joined by " \n"; no locations. */
	std::string messageStackText() const;

private:
	std::list<MessageEntry>	m_msgStack;
};

} // namespace ZEK

#endif // ZEK_ExceptionH
