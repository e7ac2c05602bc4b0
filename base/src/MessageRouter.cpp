/*
 * Routes each posted message to one handler: the calling thread's own if set, else the active
 * handler shared by all threads, which starts as the router's default. The post functions all end
 * in the one taking a std::string function ID. Handlers set here are kept as plain pointers, so
 * handlerDestroyed() must run before a dying handler's memory goes.
 */
#include <ZEK/MessageRouter.h>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

namespace ZEK {

MessageRouter * MessageRouter::m_living = nullptr;

namespace {

/*! The calling thread's own message handler, or null. */
thread_local MessageHandler * threadOwnHandler = nullptr;

} // namespace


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
	// Clears the calling thread's slot only; another thread's pointer to this handler stays set.
	if (threadOwnHandler == handler)
		threadOwnHandler = nullptr;
	// Asks m_living instead of instance(), which would create the router on first use or return
	// one already destroyed.
	if (m_living != nullptr && m_living->m_active == handler)
		m_living->resetToDefault();
}


MessageHandler * MessageRouter::handlerForThisThread() const {
	return threadOwnHandler != nullptr ? threadOwnHandler : m_active;
}


void MessageRouter::setThreadHandler(MessageHandler * handler) {
	threadOwnHandler = handler;
}


MessageHandler * MessageRouter::threadHandler() {
	return threadOwnHandler;
}


void postMessage(const std::string & msg, MessageType type, const std::string & functionID, int verbose) {
	MessageRouter::instance().handlerForThisThread()->writeMessage(msg, type, functionID, verbose);
}


void postMessage(const std::string & msg, MessageType type, const char * functionID, int verbose) {
	// A null ID becomes an empty string here, as std::string must not be built from a null
	// pointer.
	postMessage(msg, type, functionID != nullptr ? std::string(functionID) : std::string(), verbose);
}


void postFormattedMessage(const MessageFormatter & msg, MessageType type, const std::string & functionID, int verbose) {
	postMessage(msg.str(), type, functionID, verbose);
}


void postFormattedMessage(const MessageFormatter & msg, MessageType type, const char * functionID, int verbose) {
	postMessage(msg.str(), type, functionID, verbose);
}

} // namespace ZEK
