#ifndef ZEK_MessageRouterH
#define ZEK_MessageRouterH

#include <memory>
#include <string>

#include <ZEK/MessageType.h>

namespace ZEK {

class MessageHandler;
class MessageFormatter;

/*! The process-wide registry of the message handler that receives all messages.

	The router owns a default handler and holds a non-owning pointer to the active handler,
	which starts at the default handler. A program redirects messages by installing its own
	handler with setActive() and restoring the previous one afterwards. The router is created
	on first use; at program exit it makes the default handler active again and destroys it.
*/
class MessageRouter {
public:
	/*! The router of the process (created on first use, thread-safe). */
	static MessageRouter & instance();

	/*! The handler that receives all messages; never null. */
	MessageHandler * active() const { return m_active; }
	/*! Same as active(). */
	MessageHandler * activeHandler() const { return m_active; }

	/*! Makes the handler active without taking ownership; a null pointer makes the
		default handler active. */
	void setActive(MessageHandler * handler);
	/*! Same as setActive(). */
	void setActiveHandler(MessageHandler * handler) { setActive(handler); }

	/*! Makes the default handler active again. */
	void resetToDefault();

	/*! The router's own handler. */
	MessageHandler * defaultHandler() const { return m_defaultHandler.get(); }

	/*! The handler that receives the messages posted on the calling thread: the thread's own
		handler when one is set, else the active handler. */
	MessageHandler * handlerForThisThread() const;
	/*! Sets the calling thread's own handler (null: the thread uses the active handler again).
		Other threads keep posting to the active handler. */
	static void setThreadHandler(MessageHandler * handler);
	/*! The calling thread's own handler, or null. */
	static MessageHandler * threadHandler();

private:
	MessageRouter();
	~MessageRouter();
	MessageRouter(const MessageRouter &) = delete;
	MessageRouter & operator=(const MessageRouter &) = delete;

	/*! Called by a handler's destructor: falls back to the default handler when the dying
		handler is active. Does nothing once the router itself is gone. */
	static void handlerDestroyed(const MessageHandler * handler);

	/*! The living router, or null before its creation and after its destruction. */
	static MessageRouter *			m_living;

	std::unique_ptr<MessageHandler>	m_defaultHandler;
	MessageHandler *				m_active = nullptr;

	friend class MessageHandler;
};

/*! Makes a handler the calling thread's own handler for the lifetime of this object and then
	restores the thread's previous one. */
class ScopedThreadMessageHandler {
public:
	explicit ScopedThreadMessageHandler(MessageHandler * handler) :
		m_previous(MessageRouter::threadHandler())
	{
		MessageRouter::setThreadHandler(handler);
	}
	~ScopedThreadMessageHandler() { MessageRouter::setThreadHandler(m_previous); }
	ScopedThreadMessageHandler(const ScopedThreadMessageHandler &) = delete;
	ScopedThreadMessageHandler & operator=(const ScopedThreadMessageHandler &) = delete;
private:
	MessageHandler * m_previous;
};

/*! Passes the message to writeMessage() of the handler for the calling thread (its own handler,
	else the router's active handler). */
void postMessage(const std::string & msg, MessageType type, const std::string & functionID, int verbose);
/*! Passes the message to writeMessage() of the router's active handler; a null function id means none. */
void postMessage(const std::string & msg, MessageType type, const char * functionID, int verbose);

/*! Posts the formatter's assembled text like postMessage(). */
void postFormattedMessage(const MessageFormatter & msg, MessageType type, const std::string & functionID, int verbose);
/*! Posts the formatter's assembled text like postMessage(); a null function id means none. */
void postFormattedMessage(const MessageFormatter & msg, MessageType type, const char * functionID, int verbose);

} // namespace ZEK

#endif // ZEK_MessageRouterH
