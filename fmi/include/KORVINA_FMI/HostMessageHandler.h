#ifndef KORVINA_FMI_HostMessageHandlerH
#define KORVINA_FMI_HostMessageHandlerH

#include <string>

#include <ZEK/MessageHandler.h>

namespace ZEK {
	class Exception;
}

namespace KORVINA_FMI {

class InstanceDataCommon;

/*! The message handler of an FMU instance: writes to the instance's log file like the base handler
	and passes the warnings and errors the log file takes (errors always, warnings of its verbosity
	level) to the host's logger too (categories "warning" and "error"), so that the host's user
	learns what the model and the run's file handling had to say, not only a reader of the log file.

	Texts the caller reports to the host itself (the message stack of an exception that a function
	answers with its own error text, say) are written while a LogOnly object lives.
*/
class HostMessageHandler : public ZEK::MessageHandler {
public:
	/*! The instance passes the messages to its host; it outlives the handler. */
	explicit HostMessageHandler(const InstanceDataCommon & instance) : m_instance(instance) {}

	void writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID,
					  int verbose) override;

	/*! Writes the message stack of the exception to the handler of the calling thread; an
		instance's handler keeps it from the host (the function that caught the exception reports it
		in a text of its own). */
	static void writeMessageStack(const ZEK::Exception & ex);

	/*! While it lives, the handler writes to its log file only. */
	class LogOnly {
	public:
		/*! A null handler or one of another class is left as it is. */
		explicit LogOnly(ZEK::MessageHandler * handler);
		~LogOnly();
		LogOnly(const LogOnly &) = delete;
		LogOnly & operator=(const LogOnly &) = delete;
	private:
		HostMessageHandler * m_handler;
	};

private:
	const InstanceDataCommon &	m_instance;
	/*! Number of living LogOnly objects on this handler. */
	int							m_logOnly = 0;
};

} // namespace KORVINA_FMI

#endif // KORVINA_FMI_HostMessageHandlerH
