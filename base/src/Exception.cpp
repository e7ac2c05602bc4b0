/*
 * Keeps an error as a stack of message and location pairs, oldest first. Wrapping a caught
 * exception copies its stack and adds one entry on top, so context gathers as the error passes up
 * through catch blocks. what() shows just the newest entry, while writeMessageStack() sends the
 * whole chain to the calling thread's message handler.
 */
#include <ZEK/Exception.h>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

namespace ZEK {

Exception::Exception(const std::string & message, const std::string & location) {
	m_msgStack.push_back(MessageEntry{message, location});
}


Exception::Exception(const MessageFormatter & message, const std::string & location) {
	m_msgStack.push_back(MessageEntry{message.str(), location});
}


Exception::Exception(const Exception & previous, const std::string & message, const std::string & location) :
	m_msgStack(previous.m_msgStack)
{
	m_msgStack.push_back(MessageEntry{message, location});
}


Exception::Exception(const Exception & previous, const MessageFormatter & message, const std::string & location) :
	m_msgStack(previous.m_msgStack)
{
	m_msgStack.push_back(MessageEntry{message.str(), location});
}


Exception::Exception(const std::exception & previous, const MessageFormatter & message, const std::string & location) {
	const char * previousText = previous.what();
	// A standard exception carries no location, so its text is filed under the location of the
	// wrapping call.
	m_msgStack.push_back(MessageEntry{previousText != nullptr ? previousText : "", location});
	m_msgStack.push_back(MessageEntry{message.str(), location});
}


Exception::~Exception() = default;


const char * Exception::what() const noexcept {
	if (m_msgStack.empty())
		return "";
	return m_msgStack.back().m_message.c_str();
}


void Exception::writeMessageStack() const {
	MessageHandler * handler = MessageRouter::instance().handlerForThisThread();
	for (const MessageEntry & e : m_msgStack)
		handler->writeMessage(e.m_message, MessageType::Error, e.m_location, 1);
}

} // namespace ZEK
