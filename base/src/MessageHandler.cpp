#include <ZEK/MessageHandler.h>

#include <ZEK/Path.h>
#include <ZEK/SafeFileReplacement.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ctime>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>

namespace ZEK {

namespace {

/*! The log label of a message kind, followed by a tab; empty for Raw and unknown kinds. */
const char * kindLabel(MessageType type) {
	switch (type) {
		case MessageType::Progress	: return "[Progress]\t";
		case MessageType::Warning	: return "[Warning ]\t";
		case MessageType::Error		: return "[Error   ]\t";
		case MessageType::Debug		: return "[Debug   ]\t";
		default						: return "";
	}
}

/*! Console colour attributes. */
const int COLOR_WARNING = 14;
const int COLOR_ERROR = 12;
const int COLOR_DEBUG = 13;
const int COLOR_DEFAULT = 15;

} // namespace


MessageHandler::MessageHandler() {
	setConsoleTextColor(COLOR_DEFAULT);
}


MessageHandler::~MessageHandler() {
	closeLogFile();
	MessageRouter::handlerDestroyed(this);
}


void MessageHandler::writeMessage(const std::string & msg, MessageType type, const std::string & functionID, int verbose) {
	const int kind = static_cast<int>(type);
	if (kind < 0 || kind > static_cast<int>(MessageType::Debug))
		return;

	const bool alwaysWritten = (type == MessageType::Error || type == MessageType::Debug);
	const bool toConsole = alwaysWritten || verbose <= m_consoleVerbosity;
	const bool toLog = m_logFile != nullptr &&
			(alwaysWritten || (verbose != 0 && verbose <= m_logfileVerbosity));
	if (!toConsole && !toLog)
		return;

	const std::string indent(m_indentation > 0 ? 2*static_cast<std::size_t>(m_indentation) : 0, ' ');

	if (toLog && !m_logFileWriteFailed) {
		// a backup taken with hard links keeps its log as it was; a log renamed away or replaced
		// gets nothing more (the program names it as cut)
		std::string reason;
		if (!SafeFileReplacement::keepOwnFile(*m_logFile, m_logFileName, m_logFileIdentity, reason)) {
			m_logFile->setstate(std::ios_base::badbit);
			m_logFileWriteFailed = true;
			m_logFileLossReason = reason;
		}
	}
	if (toLog && !m_logFileWriteFailed) {
		// (a write of this message that fails leaves its reason in errno for checkLogFile(); the
		// time stamp's clock calls set none)
		errno = 0;
		if (type == MessageType::Raw) {
			*m_logFile << msg;
		}
		else {
			std::string fidColumn = functionID;
			if (m_functionIdWidth > 0 && fidColumn.size() < static_cast<std::size_t>(m_functionIdWidth))
				fidColumn.append(static_cast<std::size_t>(m_functionIdWidth) - fidColumn.size(), ' ');
			fidColumn += '\t';
			const std::string prefix = timeStamp() + kindLabel(type) + fidColumn + indent;

			// continuation lines carry the prefix of the first line; a final line feed does not
			std::string logText;
			logText.reserve(msg.size() + prefix.size());
			for (std::size_t i = 0; i < msg.size(); ++i) {
				logText += msg[i];
				if (msg[i] == '\n' && i + 1 < msg.size())
					logText += prefix;
			}
			*m_logFile << prefix << logText;
			if (type != MessageType::Progress)
				*m_logFile << '\n';
		}
		m_logFile->flush();
		checkLogFile();
		noteWrittenSize();
	}

	if (toConsole) {
		switch (type) {
			case MessageType::Progress :
				writeConsoleText(indent + msg);
				break;
			case MessageType::Raw :
				writeConsoleText(msg);
				break;
			default : {
				const int color = type == MessageType::Warning ? COLOR_WARNING :
								  (type == MessageType::Error ? COLOR_ERROR : COLOR_DEBUG);
				setConsoleTextColor(color);
				writeConsoleText(indent + msg + "\n");
				setConsoleTextColor(COLOR_DEFAULT);
			}
		}
	}
}


bool MessageHandler::attachLogFile(const std::string & logfilePath, bool append, std::string & errmsg) {
	closeLogFile();
	m_logFilePath.clear();
	m_logFileWriteFailed = false;
	m_logFileWriteError = 0;
	m_logFileLossReason.clear();
	if (logfilePath.empty() || m_logfileVerbosity == 0)
		return true;

	// a new file in the old one's place: a backup sharing the old file through a hard link keeps
	// its log, and a continued run's log starts with the earlier rows
	m_logFile.reset(new std::ofstream);
	std::string reason;
	if (!SafeFileReplacement::openAsNewFile(*m_logFile, Path(logfilePath),
											append ? std::numeric_limits<std::uintmax_t>::max() : 0, reason)) {
		closeLogFile();
		errmsg = "Cannot open/create logfile '" + logfilePath + "'. " + reason;
		return false;
	}
	m_logFilePath = logfilePath;
	m_logFileName = Path(logfilePath);
	m_logFileIdentity = SafeFileReplacement::identityOf(m_logFileName);
	// the earlier run's rows are no part of what this handler may cut back
	m_logFileOpenedSize = 0;
	if (append) {
		std::error_code ec;
		const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(logfilePath), ec);
		if (!ec)
			m_logFileOpenedSize = size;
	}
	m_logFileWrittenSize = m_logFileOpenedSize;
	if (append) {
		*m_logFile << "\n----------- continued -------------\n" << '\n' << std::flush;
		checkLogFile();
	}
	noteWrittenSize();
	return true;
}


void MessageHandler::closeLogFile() {
	if (m_logFile == nullptr)
		return;
	m_logFile->close();
	checkLogFile();
	m_logFile.reset();
	if (m_logFileWriteFailed && m_logFileLossReason.empty())
		cutBackLogFile();
}


void MessageHandler::noteWrittenSize() {
	if (m_logFileWriteFailed)
		return;
	const std::streamoff pos = static_cast<std::streamoff>(m_logFile->tellp());
	if (pos > 0)
		m_logFileWrittenSize = std::max(m_logFileOpenedSize, static_cast<std::uintmax_t>(pos));
}


void MessageHandler::cutBackLogFile() {
	// only the handler's own file: one renamed away or put in its place since stays as it is
	const SafeFileReplacement::FileIdentity now = SafeFileReplacement::identityOf(m_logFileName);
	if (!now.m_known || !m_logFileIdentity.m_known || now.m_device != m_logFileIdentity.m_device
		|| now.m_inode != m_logFileIdentity.m_inode)
	{
		return;
	}
	// the file ends with the last line feed of what was written whole (what a failed write
	// left after it, or its retry when the stream closed, goes)
	std::ifstream in(m_logFileName.str(), std::ios_base::binary);
	std::uintmax_t keep = m_logFileOpenedSize;
	std::uintmax_t pos = m_logFileOpenedSize;
	in.seekg(static_cast<std::streamoff>(pos));
	char buffer[16 * 1024];
	while (pos < m_logFileWrittenSize && (in.read(buffer, sizeof(buffer)) || in.gcount() > 0)) {
		const std::uintmax_t n = std::min<std::uintmax_t>(static_cast<std::uintmax_t>(in.gcount()),
														   m_logFileWrittenSize - pos);
		for (std::uintmax_t i = 0; i < n; ++i)
			if (buffer[i] == '\n')
				keep = pos + i + 1;
		pos += n;
	}
	in.close();
	std::string reason;
	SafeFileReplacement::cutToOwnFile(m_logFileName, keep, reason);
}


void MessageHandler::checkLogFile() {
	// a failed stream writes nothing more: the console still gets every message, and the
	// program names the cut file at its end
	if (!m_logFile->fail())
		return;
	// the first failure's reason, taken only from a write error (a later call may have left
	// another number in errno)
	const int error = errno;
	if (!m_logFileWriteFailed && (error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO || error == EROFS))
		m_logFileWriteError = error;
	m_logFileWriteFailed = true;
}


std::string MessageHandler::timeStamp() const {
	if (m_timeStampFormat.empty())
		return std::string();

	const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
	std::tm local{};
	if (::localtime_r(&now, &local) == nullptr)
		return "\t";

	// the classic locale keeps numbers and names independent of the user's settings
	std::ostringstream strm;
	strm.imbue(std::locale::classic());
	strm << std::put_time(&local, m_timeStampFormat.c_str());
	const std::string text = strm.str();
	// same limits as a fixed buffer of (format length + 500) characters
	if (strm.fail() || text.empty() || text.size() >= m_timeStampFormat.size() + 500)
		return "\t";
	return text + "\t";
}

} // namespace ZEK
