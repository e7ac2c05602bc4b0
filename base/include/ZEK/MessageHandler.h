#ifndef ZEK_MessageHandlerH
#define ZEK_MessageHandlerH

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include <ZEK/Console.h>
#include <ZEK/MessageType.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/MessageIndentor.h>
#include <ZEK/SafeFileReplacement.h>

namespace ZEK {

/*! The message sink: writes messages to the console and to the log file.

	A message of verbosity level L reaches a target with verbosity V when L <= V; errors and
	debug messages are always written. Log lines are prefixed with time stamp, kind label,
	function-id column and indentation; console text is coloured by kind.

	The handler that receives all messages is the active handler of the MessageRouter.
	Subclasses override writeMessage() and call the base version first.
*/
class MessageHandler {
public:
	/*! Sets the defaults and the console text colour 15. */
	MessageHandler();
	/*! Closes the log file; when this handler is active, the router falls back to its default handler. */
	virtual ~MessageHandler();

	MessageHandler(const MessageHandler &) = delete;
	MessageHandler & operator=(const MessageHandler &) = delete;

	/*! Writes one message.
		\param msg UTF-8 text
		\param type kind of message
		\param functionID location text of the sender, e.g. "[ArgParser::addOption]"; may be empty
		\param verbose verbosity level (1 standard, 2 more, 3-4 detail, -1 always)
	*/
	virtual void writeMessage(const std::string & msg, MessageType type, const std::string & functionID, int verbose);

	/*! Opens the log file, closing any open one first. With append the existing content is
		kept and a "continued" marker is written. An empty path or log-file verbosity 0 opens
		nothing and returns true. On failure errmsg receives the reason and false is returned.
	*/
	virtual bool attachLogFile(const std::string & logfilePath, bool append, std::string & errmsg);

	/*! Closes the log file, if one is open. A file whose write failed (a full disk) is cut back
		to its last complete line; one renamed away or replaced stays as it is. */
	void closeLogFile();

	/*! True when a write to the log file attached last failed (a full disk, or the file was renamed
		away or replaced while it was written): the file is cut. The
		handler then writes on to the console only; it never throws for it. attachLogFile() starts anew. */
	bool logFileWriteFailed() const { return m_logFileWriteFailed; }
	/*! The system's error number of the write that failed (ENOSPC, say); 0 when none failed or
		its reason was not seen. */
	int logFileWriteError() const { return m_logFileWriteError; }
	/*! Why the file at the log file's path stopped being the handler's own ("Couldn't write file 'p':
		it was removed or renamed while it was written.", say); empty when it stayed its own. */
	const std::string & logFileLossReason() const { return m_logFileLossReason; }
	/*! The path of the log file attached last (also after it was closed); empty when none. */
	const std::string & logFilePath() const { return m_logFilePath; }

	/*! Sets m_consoleVerbosity. */
	void setConsoleVerbosityLevel(int level) { m_consoleVerbosity = level; }
	/*! Sets m_logfileVerbosity. */
	void setLogfileVerbosityLevel(int level) { m_logfileVerbosity = level; }

	/*! Width of the function-id column in log lines. */
	int								m_functionIdWidth = 40;
	/*! Console verbosity level. */
	int								m_consoleVerbosity = 4;
	/*! Log-file verbosity level; 0 means that no log file is opened. */
	int								m_logfileVerbosity = 2;
	/*! The open log file, or none. */
	std::unique_ptr<std::ofstream>	m_logFile;
	/*! strftime-style format of the time stamp (local time); empty for no time stamp. */
	std::string						m_timeStampFormat = "%Y-%m-%d %H:%M:%S";
	/*! Indentation level, two blanks per level. */
	int								m_indentation = 0;

private:
	/*! Notes a failed write of the open log file. */
	void checkLogFile();
	/*! Notes the size of what was written to the log file, while no write failed. */
	void noteWrittenSize();
	/*! Cuts the closed log file whose write failed back to the last complete line of what was
		written whole, never below the size it had when opened, when the file at its path is
		still the handler's. */
	void cutBackLogFile();

	/*! Path of the log file attached last. */
	std::string						m_logFilePath;
	/*! Set when a write to that log file failed. */
	bool							m_logFileWriteFailed = false;
	/*! The error number of that failure (0 when not seen). */
	int								m_logFileWriteError = 0;
	/*! The text of logFileLossReason(). */
	std::string						m_logFileLossReason;
	/*! The bytes of the log file written while no write failed. */
	std::uintmax_t					m_logFileWrittenSize = 0;
	/*! The size of the log file when it was opened (an earlier run's log that is continued);
		a failed write never cuts it below that. */
	std::uintmax_t					m_logFileOpenedSize = 0;
	/*! That path as a path. */
	Path							m_logFileName;
	/*! Device and inode of the open log file. */
	SafeFileReplacement::FileIdentity	m_logFileIdentity;

	/*! Current local time in m_timeStampFormat followed by a tab; a tab alone when the time
		cannot be formatted; empty with an empty format. */
	std::string timeStamp() const;
};

} // namespace ZEK

#endif // ZEK_MessageHandlerH
