#include <KORVINA_FMI/HostMessageHandler.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA_FMI/InstanceDataCommon.h>

namespace KORVINA_FMI {

void HostMessageHandler::writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionID,
									  int verbose)
{
	ZEK::MessageHandler::writeMessage(msg, type, functionID, verbose);
	if (m_logOnly > 0)
		return;
	// what the log file takes of them: errors always, warnings of its verbosity level
	const bool passed = type == ZEK::MessageType::Error
		|| (type == ZEK::MessageType::Warning && verbose != 0 && verbose <= m_logfileVerbosity);
	if (!passed)
		return;
	// (texts carry their own line feeds and trailing blanks: the host gets the text without them)
	std::string text = msg;
	while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
		text.pop_back();
	if (text.empty())
		return;
	if (type == ZEK::MessageType::Warning)
		m_instance.logger(fmi2Warning, "warning", text);
	else
		m_instance.logger(fmi2Error, "error", text);
}


void HostMessageHandler::writeMessageStack(const ZEK::Exception & ex) {
	const LogOnly logOnly(ZEK::MessageRouter::instance().handlerForThisThread());
	ex.writeMessageStack();
}


HostMessageHandler::LogOnly::LogOnly(ZEK::MessageHandler * handler) :
	m_handler(dynamic_cast<HostMessageHandler *>(handler))
{
	if (m_handler != nullptr)
		++m_handler->m_logOnly;
}


HostMessageHandler::LogOnly::~LogOnly() {
	if (m_handler != nullptr)
		--m_handler->m_logOnly;
}

} // namespace KORVINA_FMI
