#include "KorMessageHandler.h"

KorMessageHandler::KorMessageHandler(QObject * parent) :
	QObject(parent)
{
}


void KorMessageHandler::writeMessage(const std::string & msg, ZEK::MessageType type, const std::string & functionId,
	int verbosityLevel)
{
	{
		// the console and log file output of the base handler has no lock of its own
		std::lock_guard<std::mutex> lock(m_writeMutex);
		ZEK::MessageHandler::writeMessage(msg, type, functionId, verbosityLevel);
	}
	if (verbosityLevel > m_consoleVerbosity)
		return;
	emit msgReceived(static_cast<int>(type), QString::fromStdString(msg).trimmed());
}
