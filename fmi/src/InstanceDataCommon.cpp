/*
 * Keeps what an FMU instance holds between calls of its host: the callbacks, the variables read
 * from modelDescription.xml, a log file handler and the memory blocks of saved states. Messages go
 * to the host's logger callback, and warnings also to the log file once setupMessageHandler has
 * run. State blocks are registered in m_fmuStates when allocated and leave it when freed; the
 * destructor releases the rest. Integration and serialisation have empty bodies here.
 */
#include <KORVINA_FMI/InstanceDataCommon.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/SafeFileReplacement.h>

#include <KORVINA_FMI/FileUri.h>

namespace KORVINA_FMI {

InstanceDataCommon::InstanceDataCommon(const fmi2CallbackFunctions & functions, const std::string & instanceName,
									   const std::string & resourceLocation, bool loggingOn, bool modelExchange) :
	m_callbackFunctions(functions),
	m_instanceName(instanceName),
	m_resourceLocation(resourceLocation),
	m_loggingOn(loggingOn),
	m_modelExchange(modelExchange)
{
	// the description lies beside the resources folder; a location that is no file URI is
	// refused at the initialisation
	try {
		m_declaredVariables.readFile((fileUriToPath(resourceLocation).parentPath() / "modelDescription.xml").str());
	}
	catch (ZEK::Exception &) {}
}


InstanceDataCommon::~InstanceDataCommon() {
	for (void * block : m_fmuStates)
		std::free(block);
	m_fmuStates.clear();
}


void InstanceDataCommon::logger(fmi2Status state, const char * category, const std::string & msg) const {
	// The status is not looked at, so with logging off errors are dropped as well as warnings.
	if (!m_loggingOn || m_callbackFunctions.logger == nullptr)
		return;
	// the text is an argument, never the format: '%' in paths and messages stays as it is
	m_callbackFunctions.logger(m_callbackFunctions.componentEnvironment, m_instanceName.c_str(), state, category,
							   "%s", msg.c_str());
}


void InstanceDataCommon::warn(const std::string & msg, const char * functionID) const {
	logger(fmi2Warning, "warning", msg);
	if (m_messageHandler == nullptr)
		return;
	// Must be a named local: a temporary would end before writeMessage runs.
	const HostMessageHandler::LogOnly logOnly(m_messageHandler.get());
	m_messageHandler->writeMessage(msg, ZEK::MessageType::Warning, functionID, 1);
}


void InstanceDataCommon::setupMessageHandler(const ZEK::Path & logfilePath) {
	const char * const FUNC_ID = "[InstanceDataCommon::setupMessageHandler]";
	// The handler is stored before the steps below that can throw, so a call after a failed one
	// ends here too.
	if (m_messageHandler != nullptr)
		throw ZEK::Exception("Message handler must not be created/initialized twice.", FUNC_ID);
	m_messageHandler.reset(new HostMessageHandler(*this));
	m_messageHandler->setConsoleVerbosityLevel(0);
	m_messageHandler->setLogfileVerbosityLevel(1);
	m_messageHandler->m_functionIdWidth = 48;
	const ZEK::Path logDir = logfilePath.parentPath();
	// (made through the root held, never by the name of a root that lost it: that throws the
	// lost-root error, and what has the name now stays as it is)
	std::error_code ec;
	if (!logDir.isDirectory() && (!ZEK::OutputRootLock::makeDirectories(logDir.str(), ec) || !logDir.isDirectory()))
		throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Error creating log directory "
			"'%1'.").arg(logDir).str(), ec.value()), FUNC_ID);
	std::string errmsg;
	if (!m_messageHandler->attachLogFile(logfilePath.str(), false, errmsg))
		throw ZEK::Exception(ZEK::MessageFormatter("Error opening logfile '%1': %2").arg(logfilePath).arg(errmsg),
							 FUNC_ID);
	// Comes last, so a failure above leaves the router's active handler unchanged.
	ZEK::MessageRouter::instance().setActive(m_messageHandler.get());
}


void InstanceDataCommon::integrateTo(double) {}


void InstanceDataCommon::computeFMUStateSize() {
	m_fmuStateSize = 0;
}


void InstanceDataCommon::serializeFMUState(char *) {}


void InstanceDataCommon::deserializeFMUState(const char *) {}


bool InstanceDataCommon::checkSerializedState(const char *, std::size_t, std::string & reason) const {
	reason = "FMU states are not supported.";
	return false;
}


// m_fmuStateSize must be set beforehand and include the size value written at the front of the
// block.
char * InstanceDataCommon::newStateBlock() {
	char * block = static_cast<char *>(std::malloc(static_cast<std::size_t>(m_fmuStateSize)));
	if (block == nullptr)
		throw ZEK::Exception("Out of memory for FMU state.", "[InstanceDataCommon::newStateBlock]");
	std::memcpy(block, &m_fmuStateSize, sizeof(m_fmuStateSize));
	m_fmuStates.insert(block);
	return block;
}


void InstanceDataCommon::freeStateBlock(void * block) {
	// A pointer not in the set, such as one already released, erases 0 entries and never reaches
	// free.
	if (m_fmuStates.erase(block) != 0)
		std::free(block);
}

} // namespace KORVINA_FMI
