#include <ZEK/MessageRouter.h>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

namespace ZEK {

MessageRouter * MessageRouter::m_living = nullptr;


MessageRouter & MessageRouter::instance() {
	static MessageRouter router;
	return router;
}


MessageRouter::MessageRouter() :
	m_defaultHandler(new MessageHandler)
{
	m_active = m_defaultHandler.get();
	m_living = this;
}


MessageRouter::~MessageRouter() {
	// handlers that die from now on must not call back into the router
	m_living = nullptr;
	m_active = m_defaultHandler.get();
	m_defaultHandler.reset();
	m_active = nullptr;
}


void MessageRouter::setActive(MessageHandler * handler) {
	m_active = handler != nullptr ? handler : m_defaultHandler.get();
}


void MessageRouter::resetToDefault() {
	m_active = m_defaultHandler.get();
}


void MessageRouter::handlerDestroyed(const MessageHandler * handler) {
	if (m_living != nullptr && m_living->m_active == handler)
		m_living->resetToDefault();
}


void postMessage(const std::string & msg, MessageType type, const std::string & functionID, int verbose) {
	MessageRouter::instance().active()->writeMessage(msg, type, functionID, verbose);
}


void postMessage(const std::string & msg, MessageType type, const char * functionID, int verbose) {
	postMessage(msg, type, functionID != nullptr ? std::string(functionID) : std::string(), verbose);
}


void postFormattedMessage(const MessageFormatter & msg, MessageType type, const std::string & functionID, int verbose) {
	postMessage(msg.str(), type, functionID, verbose);
}


void postFormattedMessage(const MessageFormatter & msg, MessageType type, const char * functionID, int verbose) {
	postMessage(msg.str(), type, functionID, verbose);
}

} // namespace ZEK
