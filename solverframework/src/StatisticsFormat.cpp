#include "ODEKIT/StatisticsFormat.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <fstream>
#include <filesystem>
#include <iomanip>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <ostream>
#include <set>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/Path.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Time.h>

#include "ODEKIT/StatisticsContinuation.h"
#include "ODEKIT/StatisticsFileNames.h"

namespace ODEKIT {

bool messageLevelShown(int verbosity) {
	const ZEK::MessageHandler * handler = ZEK::MessageRouter::instance().active();
	return handler == nullptr || handler->m_consoleVerbosity >= verbosity || handler->m_logfileVerbosity >= verbosity;
}


void postMetricsCountLine(const char * text, long long count, const char * location) {
	ZEK::postFormattedMessage(ZEK::MessageFormatter(text).arg(std::to_string(count), 8),
							  ZEK::MessageType::Progress, location, 1);
}


void postMetricsTimeLine(const char * text, double seconds, double totalSeconds, const std::string & unit,
						 long long count, const char * location)
{
	ZEK::postFormattedMessage(ZEK::MessageFormatter(text)
							  .arg(ZEK::Time::formatDurationInUnit(seconds, unit), 13)
							  .arg(100.0*seconds/totalSeconds, 5, 'f', 2)
							  .arg(std::to_string(count), 8),
							  ZEK::MessageType::Progress, location, 1);
}


namespace {

class WatchedLogStream;

/*! The watched log streams of the process and the files whose writes failed. */
struct LogFileWatch {
	std::mutex						m_mutex;
	std::set<WatchedLogStream *>	m_open;
	std::vector<std::string>		m_failed;
	/*! The error number of each failed file's first failure (0 when not seen). */
	std::map<std::string, int>		m_errors;
	/*! Why a file stopped being its stream's own (renamed away, replaced), by path. */
	std::map<std::string, std::string>	m_lossReasons;
	/*! Why a file could not be opened at all (nothing of it was written), by path. */
	std::map<std::string, std::string>	m_unopened;
	/*! The files whose reason of m_unopened was told in a warning when they were opened. */
	std::set<std::string>				m_told;
	/*! The files this process was to write anew that it could not write, where the earlier file
		stays at the name (see setAsideEarlierLogFiles()). */
	std::set<std::string>				m_earlierAtName;

	/*! Notes a failure; error is errno right after the failed call, taken only when it is a
		write error (an earlier failure of the stream leaves another number there). */
	void noteFailure(const std::string & path, int error = 0) {
		if (std::find(m_failed.begin(), m_failed.end(), path) != m_failed.end())
			return;
		m_failed.push_back(path);
		const bool writeError = error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO || error == EROFS;
		m_errors[path] = writeError ? error : 0;
	}
};

LogFileWatch & logFileWatch() {
	// never destroyed: a run that a process ends from within (exit() of a library) finishes its log
	// files after the static objects have gone; kept in static storage, so that a library unloaded
	// with it (the FMU) leaves nothing allocated behind
	alignas(LogFileWatch) static unsigned char storage[sizeof(LogFileWatch)];
	static LogFileWatch * const watch = new (storage) LogFileWatch;
	return *watch;
}

/*! Frees what the watch holds when the code that holds it is unloaded (an FMU library taken out of
	its host) or at the very end of the process, after every handler of its end has run. */
__attribute__((destructor)) void releaseLogFileWatch() {
	LogFileWatch & watch = logFileWatch();
	std::lock_guard<std::mutex> guard(watch.m_mutex);
	std::set<WatchedLogStream *>().swap(watch.m_open);
	std::vector<std::string>().swap(watch.m_failed);
	std::map<std::string, int>().swap(watch.m_errors);
	std::map<std::string, std::string>().swap(watch.m_lossReasons);
	std::map<std::string, std::string>().swap(watch.m_unopened);
	std::set<std::string>().swap(watch.m_told);
	std::set<std::string>().swap(watch.m_earlierAtName);
}


/*! True when an earlier file that a file written anew could not replace is at the name: a regular
	file that is not write-protected (a protected one is a user's: it stays as it is). */
bool earlierFileAtName(const std::string & path) {
	struct stat st;
	return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), W_OK) == 0;
}


/*! The length of the file's complete lines among its first limit bytes: the bytes up to the last
	line feed there (0 without one). */
std::uintmax_t completeLinesSize(const std::string & path,
								 std::uintmax_t limit = std::numeric_limits<std::uintmax_t>::max())
{
	std::ifstream in(std::filesystem::u8path(path), std::ios_base::binary);
	std::uintmax_t size = 0;
	std::uintmax_t pos = 0;
	char buffer[64 * 1024];
	while (pos < limit && (in.read(buffer, sizeof(buffer)) || in.gcount() > 0)) {
		const std::streamsize n = static_cast<std::streamsize>(
			std::min<std::uintmax_t>(static_cast<std::uintmax_t>(in.gcount()), limit - pos));
		for (std::streamsize i = 0; i < n; ++i)
			if (buffer[i] == '\n')
				size = pos + static_cast<std::uintmax_t>(i) + 1;
		pos += static_cast<std::uintmax_t>(n);
	}
	return size;
}


/*! The length of the file's whole rows among its first limit bytes up to the first row of a time
	after t: the rows whose first column is a number up to t, and the lines without a number there
	(the header) before that row. A time is taken to its written digits: a row written as t rounded
	is of time t. */
std::uintmax_t rowsUpToSize(const std::string & path, double t, std::uintmax_t limit) {
	std::ifstream in(std::filesystem::u8path(path), std::ios_base::binary);
	std::uintmax_t size = 0;
	std::string line;
	while (size < limit && std::getline(in, line)) {
		const std::uintmax_t end = size + line.size() + 1;
		if (end > limit)
			break;
		const char * start = line.c_str();
		char * stop = nullptr;
		const double rowTime = std::strtod(start, &stop);
		if (stop != start && std::isfinite(rowTime)) {
			// half a unit of the last digit written
			const char * point = std::find(start, static_cast<const char *>(stop), '.');
			int decimals = 0;
			for (const char * c = point + 1; point < stop && c < stop && *c >= '0' && *c <= '9'; ++c)
				++decimals;
			int exponent = 0;
			const char * e = std::find_if(start, static_cast<const char *>(stop), [](char c) { return c == 'e' || c == 'E'; });
			if (e != stop)
				exponent = std::atoi(e + 1);
			const double tolerance = 0.5*std::pow(10.0, exponent - decimals) + 1e-12*std::fabs(t);
			if (rowTime > t + tolerance)
				break;
		}
		size = end;
	}
	return size;
}


/*! True when the file holds a line feed. */
bool holdsALine(const std::string & path) {
	std::ifstream in(std::filesystem::u8path(path), std::ios_base::binary);
	char buffer[4096];
	while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0)
		if (std::find(buffer, buffer + in.gcount(), '\n') != buffer + in.gcount())
			return true;
	return false;
}


/*! True for a row of a log file: its first column is a number (a line without one is a header). */
bool isRow(const std::string & line) {
	const char * start = line.c_str();
	char * stop = nullptr;
	const double value = std::strtod(start, &stop);
	return stop != start && std::isfinite(value);
}


/*! True when the file holds no whole row of its own beyond the lines it shares with the other
	file: its whole lines begin the other file line for line, and those after the lines they share
	are no rows (the header a run writes first). A line cut at the end of the file is none. */
bool holdsNoRowOfItsOwn(const std::string & path, const std::string & other) {
	std::ifstream in(std::filesystem::u8path(path), std::ios_base::binary);
	std::ifstream kept(std::filesystem::u8path(other), std::ios_base::binary);
	std::string line;
	std::string keptLine;
	bool shared = true;
	while (std::getline(in, line)) {
		// (the last line without a line feed is cut)
		if (in.eof())
			break;
		if (shared) {
			keptLine.clear();
			const bool keptWhole = static_cast<bool>(std::getline(kept, keptLine)) && !kept.eof();
			shared = keptWhole && keptLine == line;
			if (shared)
				continue;
		}
		if (isRow(line))
			return false;
	}
	return true;
}


/*! The earlier file a run killed before it wrote a row of its own kept for a log file it wrote anew
	or continued comes back at its name: the file there holds nothing but (a part of) the earlier
	rows it was begun with and its header. Those of other processes stay; the clean-up of the name
	removes the rest. */
void putBackEarlierFileOfAKilledContinuation(const ZEK::Path & path) {
	namespace fs = std::filesystem;
	const fs::path target = fs::u8path(path.str());
	const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
	const std::string start = "." + target.filename().u8string() + ".kept";
	struct stat st;
	if (::lstat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
		return;
	std::error_code ec;
	for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
		const std::string entry = it->path().filename().u8string();
		if (entry.compare(0, start.size(), start) != 0)
			continue;
		const long pid = std::atol(entry.c_str() + start.size());
		std::error_code statError;
		if (pid <= 0 || !ZEK::SafeFileReplacement::isLeftoverOf(entry, ZEK::Path(folder.u8string()),
				target.filename().u8string(), pid, true)
			|| !fs::is_regular_file(it->symlink_status(statError)))
			continue;
		// (only a process that is gone: a running one still writes the file)
		if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
			continue;
		if (!holdsNoRowOfItsOwn(target.u8string(), it->path().u8string()))
			continue;
		ZEK::OutputRootLock::renameIfHeld(it->path().u8string(), target.u8string());
		return;
	}
}


/*! Keeps the earlier file at the name under a hidden name of this process beside it that still
	names it (see ZEK::SafeFileReplacement::earlierFilePathFor(): should this process be killed,
	the clean-up of a later run puts it back when the new file holds no whole line yet, else
	removes it; ".<extension>.tmp<pid>-<n>" where the folder takes no name that long, which the
	clean-up of that name removes like a temporary file), before a log file is written anew: a
	hard link (no byte is copied), or a copy where the file system has none. Returns the name it is kept under; empty when there is no
	earlier file with a whole line (one a killed run cut before its first line holds nothing to
	keep), unless withoutLine asks for such a file too (so that a run writing no output gives it
	back byte for byte): holdsNoLine tells then that the kept file holds no whole line. false with
	the reason when it cannot be kept (a full disk): then the earlier file is not to be replaced. */
bool keepEarlierFile(const std::string & path, std::string & keptAs, std::string & reason, bool withoutLine,
					 bool & holdsNoLine)
{
	namespace fs = std::filesystem;
	keptAs.clear();
	holdsNoLine = false;
	struct stat st;
	// (a link at the name is replaced by a file of its own: what it names stays anyway)
	if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
		return true;
	holdsNoLine = !holdsALine(path);
	if (holdsNoLine && !withoutLine)
		return true;
	static std::atomic<unsigned long long> counter(0);
	const fs::path target = fs::u8path(path);
	const std::string extension = target.has_extension() ? target.extension().u8string() : std::string();
	const std::string start = extension + ".tmp" + std::to_string(static_cast<long long>(::getpid())) + "-";
	bool nameTooLong = false;
	int error = 0;
	for (int attempt = 0; attempt < 100; ++attempt) {
		const unsigned long long n = counter++;
		const fs::path candidate = nameTooLong ? target.parent_path() / fs::u8path(start + std::to_string(n))
			: fs::u8path(ZEK::SafeFileReplacement::earlierFilePathFor(ZEK::Path(path), n).str());
		// (nothing is linked into a root this process lost: what has the name is another run's)
		try {
			if (ZEK::OutputRootLock::linkByName(path, candidate.u8string()) == 0) {
				keptAs = candidate.u8string();
				return true;
			}
		}
		catch (ZEK::Exception & ex) {
			reason = ex.what();
			return false;
		}
		error = errno;
		if (error == EEXIST)
			continue;
		if (error == ENAMETOOLONG && !nameTooLong) {
			nameTooLong = true;
			continue;
		}
		// no hard links here: a copy of its own, read and made in the directory held
		std::error_code ec;
		try {
			if (ZEK::OutputRootLock::copyByName(path, candidate.u8string(), ec)) {
				keptAs = candidate.u8string();
				return true;
			}
		}
		catch (ZEK::Exception & ex) {
			reason = ex.what();
			return false;
		}
		error = ec.value();
		if (error == EEXIST)
			continue;
		if (error == ENAMETOOLONG && !nameTooLong) {
			nameTooLong = true;
			continue;
		}
		break;
	}
	reason = ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't write file '%1' anew.").arg(path).str(),
		error) + " The earlier file stays as it was.";
	return false;
}


/*! Gathers the characters of the stream and writes them to its file buffer (which buffers
	nothing: see WatchedLogStream) in blocks, and keeps errno of the first write that failed there:
	the reason a full disk gives is seen where it happens, not when the stream is checked later.
	The bytes of a failed write are dropped with everything after them, so that no byte is ever
	written again after bytes that went through (a file buffer keeps a block that went through in
	part and writes it whole at the next flush or when it closes). */
class ReasonKeepingBuffer : public std::streambuf {
public:
	ReasonKeepingBuffer(std::streambuf * file, WatchedLogStream & owner) : m_file(file), m_owner(owner) {
		m_pending.reserve(BLOCK_SIZE);
	}

	/*! The error number of the first failed write (0 when none failed). */
	int error() const { return m_error; }

	/*! The file's size when the first write failed: what came after it holds no line of its own. */
	std::uintmax_t sizeAtFailure() const { return m_sizeAtFailure; }

	/*! For a file opened again after an attempt that failed: nothing of that attempt is pending
		or counted as failed. */
	void restart() {
		m_pending.clear();
		m_failed = false;
		m_error = 0;
		m_sizeAtFailure = std::numeric_limits<std::uintmax_t>::max();
		m_lineStart = true;
	}

	/*! Drops what is pending (the file is no longer to be written). */
	void dropPending() { m_pending.clear(); }

protected:
	int_type overflow(int_type c) override {
		if (traits_type::eq_int_type(c, traits_type::eof()))
			return traits_type::not_eof(c);
		if (m_failed || !lineMayStart())
			return traits_type::eof();
		const char_type ch = traits_type::to_char_type(c);
		m_pending.push_back(ch);
		m_lineStart = ch == '\n';
		if (m_pending.size() >= BLOCK_SIZE && !writePending())
			return traits_type::eof();
		return c;
	}
	std::streamsize xsputn(const char * s, std::streamsize n) override {
		if (n <= 0)
			return 0;
		if (m_failed || !lineMayStart())
			return 0;
		m_pending.insert(m_pending.end(), s, s + n);
		m_lineStart = s[n - 1] == '\n';
		if (m_pending.size() >= BLOCK_SIZE && !writePending())
			return 0;
		return n;
	}
	int sync() override {
		if (!writePending())
			return -1;
		errno = 0;
		const int result = m_file->pubsync();
		if (result != 0) {
			noteError();
			m_failed = true;
		}
		return result;
	}

private:
	/*! Writes the pending bytes to the file; false (the failure noted) when not all went. */
	bool writePending() {
		if (m_failed)
			return false;
		if (m_pending.empty())
			return true;
		// (lines looked at before the output root lost its name go nowhere once it lost it: the
		// open file may be shared with what has the name now, a copy of hard links)
		if (!ownerRootStillNamed()) {
			m_pending.clear();
			return false;
		}
		errno = 0;
		const std::streamsize size = static_cast<std::streamsize>(m_pending.size());
		const std::streamsize written = m_file->sputn(m_pending.data(), size);
		m_pending.clear();
		if (written < size) {
			noteError();
			m_failed = true;
			return false;
		}
		return true;
	}

	void noteError();

	/*! See WatchedLogStream::rootStillItsOwn(). */
	bool ownerRootStillNamed();

	/*! Before the first character of a line: the file is still the stream's own (see
		WatchedLogStream::keepOwnFile()). */
	bool lineMayStart();

	static constexpr std::size_t BLOCK_SIZE = 8192;

	std::streambuf *	m_file;
	WatchedLogStream &	m_owner;
	/*! The bytes not yet passed on to the file. */
	std::vector<char>	m_pending;
	/*! Set after a failed write: no byte goes to the file any more. */
	bool				m_failed = false;
	int					m_error = 0;
	/*! See sizeAtFailure(); the largest value while no write failed. */
	std::uintmax_t		m_sizeAtFailure = std::numeric_limits<std::uintmax_t>::max();
	/*! Set when the next character begins a line. */
	bool				m_lineStart = true;
};


class WatchedLogStream : public std::ofstream {
public:
	/*! keepEarlier: a file written anew keeps the earlier one until its writes all went through
		(see keepEarlierFile()); an appended one keeps it for keepEarlierLogFiles(), which gives it
		back. An appended file goes on after its first keptLimit bytes at most (its whole lines).
		Without earlierBackOnFailure a file written anew whose writes failed keeps this run's whole
		rows: its earlier file comes back only for keepEarlierLogFiles() (and after a kill). */
	WatchedLogStream(const ZEK::Path & path, std::ios_base::openmode mode, bool keepEarlier,
					 std::uintmax_t keptLimit = std::numeric_limits<std::uintmax_t>::max(),
					 bool earlierBackOnFailure = true) :
		m_buffer(std::ofstream::rdbuf(), *this),
		m_path(path.str()),
		m_name(path),
		m_earlierBackOnFailure(earlierBackOnFailure),
		m_appended((mode & std::ios_base::app) != 0)
	{
		// the writes pass the buffer that keeps their reason (open() and close() reach the file's,
		// which buffers nothing: a block it kept after a failed write would go again later)
		std::ofstream::rdbuf()->pubsetbuf(nullptr, 0);
		std::ios::rdbuf(&m_buffer);
		LogFileWatch & watch = logFileWatch();
		std::lock_guard<std::mutex> lock(watch.m_mutex);
		// a stream still open on the file hands over its buffered rows first, and the earlier file
		// it keeps when this one goes on after its rows (a continued run reopening it)
		// (the file is then this stream's: the other one writes no more to it, nor cuts it when it
		// closes, so that nothing of it lands after this stream's rows or takes them away)
		for (WatchedLogStream * other : watch.m_open)
			if (other->m_path == m_path) {
				other->flush();
				other->m_lost = true;
				if (m_appended && other->m_appended && m_earlier.empty())
					std::swap(m_earlier, other->m_earlier);
			}
		// a new file in the old one's place (appended: starting with the old file's complete
		// lines, a line a full disk or a killed run cut left out), so that a backup sharing the
		// old file through a hard link keeps its rows
		const std::uintmax_t whole = m_appended ? completeLinesSize(m_path) : 0;
		const std::uintmax_t kept = std::min(whole, keptLimit);
		std::string reason;
		struct stat st;
		m_createdAnew = (mode & std::ios_base::app) == 0 && ::lstat(m_path.c_str(), &st) != 0 && errno == ENOENT;
		// a file written anew keeps the earlier one until its own writes all went through
		// (one without a whole line too, for a file written anew: a run without output gives it back)
		bool opened = !keepEarlier || !m_earlier.empty()
			|| keepEarlierFile(m_path, m_earlier, reason, !m_appended, m_earlierHoldsNoLine);
		const ZEK::SafeFileReplacement::FileIdentity earlierKept = m_earlier.empty()
			? ZEK::SafeFileReplacement::FileIdentity() : ZEK::SafeFileReplacement::identityOf(ZEK::Path(m_earlier));
		if (opened) {
			// (the kept bytes pass the buffer before the file is at its name)
			m_splitting = true;
			try {
				opened = ZEK::SafeFileReplacement::openAsNewFile(*this, path, kept, reason);
			}
			catch (...) {
				// the root lost its name on the way (the new file may have taken the name in the
				// directory held): the earlier file goes back there, or is told with the loss
				m_splitting = false;
				giveEarlierFileBack(earlierKept);
				throw;
			}
			m_splitting = false;
		}
		if (!opened)
			dropEarlierFile();
		// a continued file whose earlier file could not stay aside (the copy it takes does not fit
		// on a full disk) goes on in place when no other name shares it: cut back to the kept rows
		// (which takes no room) before its first line, so that it never keeps rows after them; a
		// run failing before its first output leaves it whole
		bool inPlace = false;
		if (!opened && m_appended && keepEarlier && ::lstat(m_path.c_str(), &st) == 0 && S_ISREG(st.st_mode)
			&& st.st_nlink == 1)
		{
			std::string inPlaceReason;
			m_buffer.restart();
			m_splitting = true;
			opened = ZEK::SafeFileReplacement::openAsNewFile(*this, path, std::numeric_limits<std::uintmax_t>::max(),
															 inPlaceReason);
			m_splitting = false;
			inPlace = opened;
		}
		// a file that could not be continued and holds rows after those it was to keep (one shared
		// with a backup) says so
		if (!opened && kept < whole)
			reason += ZEK::MessageFormatter(" The log file '%1' holds rows of an earlier run after the check point.")
				.arg(m_path.substr(m_path.rfind('/') + 1)).str();
		if (opened) {
			m_identity = ZEK::SafeFileReplacement::identityOf(path);
			m_openedSize = kept;
			if (inPlace && kept < static_cast<std::uintmax_t>(st.st_size))
				m_cutBeforeFirstLine = kept;
		}
		if (!opened) {
			// no line goes anywhere: whatever is at the name stays as it is
			m_lost = true;
			ZEK::postMessage(reason, ZEK::MessageType::Warning, "[openLogFile]", -1);
		}
		watch.m_open.insert(this);
		if (!opened && !m_appended && earlierFileAtName(m_path))
			watch.m_earlierAtName.insert(m_path);
		if (!opened) {
			watch.noteFailure(m_path);
			// (told now: the closing lines do not tell it again)
			if (watch.m_unopened.emplace(m_path, reason).second)
				watch.m_told.insert(m_path);
		}
	}

	~WatchedLogStream() override {
		LogFileWatch & watch = logFileWatch();
		std::lock_guard<std::mutex> lock(watch.m_mutex);
		watch.m_open.erase(this);
		try {
			exceptions(std::ios_base::goodbit);
			const bool opened = is_open();
			if (!fail())
				errno = 0;
			if (opened && !m_lost && m_buffer.pubsync() != 0)
				setstate(std::ios_base::badbit);
			// (a continued file that got no line: the rows after the check point go now)
			if (opened && !m_lost)
				cutBeforeFirstLine();
			if (opened)
				close();
			if (opened && fail() && m_lost)
				noteFailure(watch);
			if (opened && fail() && !m_lost) {
				noteFailure(watch);
				// the whole rows stay (of an earlier run that was continued, and of this one): the
				// line the failed write cut goes (a continued run skips it should the cut fail);
				// a file put at the name since stays as it is
				const bool own = ownFileAtItsName();
				std::error_code ec;
				if (!m_earlier.empty() && !m_appended && !m_earlierHoldsNoLine && m_earlierBackOnFailure
					&& (own || ownFileInHeldRoot())) {
					// written anew and cut: the earlier file comes back whole (one without a whole
					// line gives way to this run's whole rows)
					if (!ZEK::OutputRootLock::putBackIfHeld(m_earlier, m_path, ec) && !ec)
						ec = std::make_error_code(std::errc::operation_not_permitted);
					if (!ec) {
						ZEK::postMessage(ZEK::MessageFormatter("Log file '%1' could not be written completely: the "
							"earlier file is back at its name whole.").arg(m_path).str(), ZEK::MessageType::Warning,
							"[openLogFile]", -1);
						watch.m_earlierAtName.insert(m_path);
					}
					// (one kept in a root that lost its name is told with the loss, where it is now)
					else if (!inLostRoot(m_path))
						ZEK::postMessage(ZEK::MessageFormatter("Couldn't put the earlier file '%1' back at its name "
							"'%2'.").arg(m_earlier).arg(m_path).str(), ZEK::MessageType::Warning, "[openLogFile]", -1);
					// (kept where it is when it could not be put back)
					m_earlier.clear();
				}
				else if (own) {
					std::string reason;
					// (never below the earlier run's rows the file was opened with)
					const std::uintmax_t kept = std::max(m_openedSize,
														 completeLinesSize(m_path, m_buffer.sizeAtFailure()));
					if (!ZEK::SafeFileReplacement::cutToOwnFile(m_name, kept, reason))
						ZEK::postMessage(reason, ZEK::MessageType::Warning, "[openLogFile]", -1);
				}
			}
			nameKeptInRenamedFolder();
			dropEarlierFile();
		}
		catch (...) {
		}
	}

	/*! For a run that takes no step: closes the stream and, while the file at the name is still
		its own, puts the earlier file back (removes the file when there was none; an appended file
		that kept its earlier file is given back as it was before this run); no more lines go and
		nothing is named as cut. The watch's mutex is held. */
	void keepEarlier() {
		if (is_open() && m_cutBeforeFirstLine != NO_CUT) {
			// continued in place and not cut yet: it is still as it was
			m_cutBeforeFirstLine = NO_CUT;
			m_lost = true;
			exceptions(std::ios_base::goodbit);
			m_buffer.dropPending();
			close();
			return;
		}
		if (!is_open() || (m_earlier.empty() && !m_createdAnew))
			return;
		m_lost = true;
		exceptions(std::ios_base::goodbit);
		m_buffer.dropPending();
		close();
		// (in a root that lost its name only the file in the directory held is this run's: the
		// earlier file comes back there, what has the name now stays as it is)
		const bool own = ownFileAtItsName() || ownFileInHeldRoot();
		std::error_code ec;
		if (own && !m_earlier.empty()) {
			if (ZEK::OutputRootLock::putBackIfHeld(m_earlier, m_path, ec))
				m_earlier.clear();
			else if (!ec)
				ec = std::make_error_code(std::errc::operation_not_permitted);
		}
		else if (own)
			ZEK::OutputRootLock::removeIfHeld(m_path);
		// (its folder renamed on its own, the log folder: the earlier file comes back at its name
		// where that folder is now, while the file there is this stream's)
		else if (!m_earlier.empty() && ownFileInRenamedFolder()
				 && ZEK::OutputRootLock::putBackInFolder(m_earlier, m_path, true, ec))
			m_earlier.clear();
		// (one kept in a root that lost its name is told with the loss, where it is now)
		if (ec && !inLostRoot(m_path) && !nameKeptInRenamedFolder())
			ZEK::postMessage(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't put the earlier "
				"file back at the name '%1'.").arg(m_path).str(), ec.value()), ZEK::MessageType::Warning, "[openLogFile]", -1);
		nameKeptInRenamedFolder();
		dropEarlierFile();
	}

	/*! True when the file at the name in the folder of the file renamed on its own meanwhile (the
		log folder, see OutputRootLock::folderNow()) is the one this stream opened. */
	bool ownFileInRenamedFolder() const {
		const std::string now = ZEK::OutputRootLock::folderNow(m_path);
		if (now.empty() || !m_identity.m_known)
			return false;
		const ZEK::SafeFileReplacement::FileIdentity there = ZEK::SafeFileReplacement::identityOf(ZEK::Path(now));
		return there.m_known && there.m_device == m_identity.m_device && there.m_inode == m_identity.m_inode;
	}

	/*! The earlier file kept in a folder renamed on its own meanwhile (see ownFileInRenamedFolder())
		stays there: a warning names it where it is now (nothing is removed by the old name, which
		is no longer the run's; of a folder removed meanwhile, by the name it had there). True when
		one was named. */
	bool nameKeptInRenamedFolder() {
		if (m_earlier.empty())
			return false;
		const std::string keptNow = ZEK::OutputRootLock::folderNow(m_earlier);
		// (its folder removed meanwhile, a move to another file system: the copy holds it by that name)
		if (keptNow.empty() && ZEK::OutputRootLock::folderRemoved(m_earlier)) {
			ZEK::postMessage(ZEK::MessageFormatter("The folder of log file '%1' was removed meanwhile: if it was moved to "
				"another file system, the copy the move made holds the earlier file kept while this run wrote its own "
				"as '%2'.").arg(m_path).arg(m_earlier).str(), ZEK::MessageType::Warning, "[openLogFile]", -1);
			m_earlier.clear();
			return true;
		}
		if (keptNow.empty())
			return false;
		const std::string fileNow = ZEK::OutputRootLock::folderNow(m_path);
		ZEK::postMessage(ZEK::MessageFormatter("The folder of log file '%1' was renamed to '%2' meanwhile: the earlier "
			"file kept while this run wrote its own stays there as '%3'.").arg(m_path)
			.arg(fileNow.substr(0, fileNow.rfind('/'))).arg(keptNow).str(), ZEK::MessageType::Warning, "[openLogFile]", -1);
		m_earlier.clear();
		return true;
	}

	/*! True while this stream writes the file at its name. The watch's mutex is held. */
	bool writesItsFile() const {
		return is_open() && !m_lost && ownFileAtItsName();
	}

	/*! The run wrote its first row: a file written anew drops the earlier file it kept and keeps
		this run's whole rows from now on (see dropEarlierFilesOfLogFilesWrittenAnew()); the kept file
		that could not be removed is added to left with the reason. The watch's mutex is held. */
	void earlierFileGone(std::vector<std::pair<std::string, int>> & left) {
		if (!is_open() || m_lost || m_appended)
			return;
		m_earlierBackOnFailure = false;
		m_createdAnew = false;
		if (m_earlier.empty())
			return;
		std::error_code ec;
		if (nameKeptInRenamedFolder())
			return;
		if (!ZEK::OutputRootLock::removeIfHeld(m_earlier, ec)) {
			if (ec)
				left.emplace_back(m_earlier, ec.value());
			// (its folder renamed in that moment: named where it is now)
			else if (nameKeptInRenamedFolder())
				return;
			else	// (a root lost meanwhile: told with the loss, also where it was removed)
				ZEK::OutputRootLock::removeKeptIfHeld(m_earlier);
		}
		m_earlier.clear();
	}

	/*! True while the file at the name is still the one this stream opened (not removed, renamed
		or replaced since). */
	bool ownFileAtItsName() const {
		const ZEK::SafeFileReplacement::FileIdentity now = ZEK::SafeFileReplacement::identityOf(m_name);
		return now.m_known && m_identity.m_known && now.m_device == m_identity.m_device
			&& now.m_inode == m_identity.m_inode;
	}

	/*! True when the file in the directory held at the name is the one this stream opened, in an
		output root that lost its name (where the name is another's now). */
	bool ownFileInHeldRoot() const {
		return m_identity.m_known
			&& ZEK::OutputRootLock::isEntryOfHeldRoot(m_name.str(), m_identity.m_device, m_identity.m_inode);
	}

	/*! True when the path lies in an output root that lost its name. */
	static bool inLostRoot(const std::string & path) {
		try {
			ZEK::OutputRootLock::checkPlace(path);
			return false;
		}
		catch (ZEK::Exception &) {
			return true;
		}
	}

	/*! For a file whose opening failed as its output root lost its name: the earlier file kept
		aside (of that identity) comes back at the name in the directory held when the new file took
		the name there, and stays where it is, noted with the loss, where the root cannot take it
		(see OutputRootLock::putBackIfHeld()); one that the name still holds goes. */
	void giveEarlierFileBack(const ZEK::SafeFileReplacement::FileIdentity & earlier) {
		if (m_earlier.empty())
			return;
		const bool stillAtName = earlier.m_known
			&& ZEK::OutputRootLock::isEntryOfHeldRoot(m_path, earlier.m_device, earlier.m_inode);
		std::error_code ec;
		if (!stillAtName && ZEK::OutputRootLock::putBackIfHeld(m_earlier, m_path, ec))
			m_earlier.clear();
		dropEarlierFile();
	}

	/*! Removes the earlier file kept for a file written anew (see keepEarlierFile()). */
	void dropEarlierFile() {
		if (m_earlier.empty())
			return;
		// (its folder renamed in that moment: named where it is now)
		if (!ZEK::OutputRootLock::removeKeptIfHeld(m_earlier))
			nameKeptInRenamedFolder();
		m_earlier.clear();
	}

	const std::string & path() const { return m_path; }

	/*! Flushes and notes a failed write; the watch's mutex is held. */
	void check(LogFileWatch & watch) {
		if (!is_open())
			return;
		// a stream that failed before keeps the reason of its failed write in errno, if no other
		// failure came after it
		if (!fail())
			errno = 0;
		flush();
		if (fail())
			noteFailure(watch);
	}

	/*! Notes the failure of this stream with its reason; the watch's mutex is held. */
	void noteFailure(LogFileWatch & watch) {
		watch.noteFailure(m_path, m_buffer.error() != 0 ? m_buffer.error() : errno);
		if (!m_lossReason.empty() && watch.m_lossReasons.count(m_path) == 0)
			watch.m_lossReasons[m_path] = m_lossReason;
	}

	/*! Before a line is written: a backup taken with hard links keeps the file as it was (the
		lines go on in a new file of its own); a file renamed away, removed or replaced gets no
		more lines, and whatever is at its name now stays as it is. False when no more lines go. */
	bool keepOwnFile() {
		if (m_lost)
			return false;
		// (the bytes a new file starts with pass the buffer too)
		if (m_splitting)
			return true;
		m_splitting = true;
		std::string reason;
		const bool kept = ZEK::SafeFileReplacement::keepOwnFile(*this, m_name, m_identity, reason);
		m_splitting = false;
		if (kept)
			return cutBeforeFirstLine();
		m_lost = true;
		// (the watch's mutex may be held by the caller: the reason waits in the stream until
		// the failure is noted)
		m_lossReason = reason;
		ZEK::postMessage(reason, ZEK::MessageType::Warning, "[openLogFile]", -1);
		return false;
	}

	/*! Before pending bytes go to the file: false, with the reason noted as by keepOwnFile(), once
		the output root the file lies in lost its name. */
	bool rootStillItsOwn() {
		try {
			ZEK::OutputRootLock::checkPlace(m_path);
			return true;
		}
		catch (std::exception & ex) {
			if (!m_lost || m_lossReason.empty()) {
				m_lost = true;
				m_lossReason = ex.what();
				ZEK::postMessage(m_lossReason, ZEK::MessageType::Warning, "[openLogFile]", -1);
			}
			return false;
		}
	}

	/*! Cuts a file continued in place back to its kept rows before its first line (see
		m_cutBeforeFirstLine); false, with the reason given, when that failed: no line goes then. */
	bool cutBeforeFirstLine() {
		if (m_cutBeforeFirstLine == NO_CUT)
			return true;
		const std::uintmax_t size = m_cutBeforeFirstLine;
		m_cutBeforeFirstLine = NO_CUT;
		std::string reason;
		if (ZEK::SafeFileReplacement::cutToOwnFile(m_name, size, reason)
			&& ZEK::SafeFileReplacement::identityOf(m_name).m_inode == m_identity.m_inode)
			return true;
		m_lost = true;
		m_lossReason = reason;
		if (!reason.empty())
			ZEK::postMessage(reason, ZEK::MessageType::Warning, "[openLogFile]", -1);
		return false;
	}

	static constexpr std::uintmax_t NO_CUT = std::numeric_limits<std::uintmax_t>::max();

	ReasonKeepingBuffer	m_buffer;
	/*! For a file continued in place: the kept rows' length, to which it is cut before its first
		line (NO_CUT when there is nothing to cut). */
	std::uintmax_t	m_cutBeforeFirstLine = NO_CUT;
	std::string		m_path;
	ZEK::Path		m_name;
	/*! Set when the file at the name is no longer the one this stream writes. */
	bool			m_lost = false;
	/*! Why the file at the name stopped being this stream's (empty while it is). */
	std::string		m_lossReason;
	/*! Set while the file goes on as a new one of its own. */
	bool			m_splitting = false;
	/*! Device and inode of the file this stream writes. */
	ZEK::SafeFileReplacement::FileIdentity	m_identity;
	/*! The earlier run's whole rows the file was opened with (0 for a file written anew). */
	std::uintmax_t	m_openedSize = 0;
	/*! Where the earlier file of a file written anew is kept until the stream closes (empty
		when there was none): it comes back when a write of the new file failed. */
	std::string		m_earlier;
	/*! Set when the earlier file kept in m_earlier holds no whole line (a killed run cut it). */
	bool			m_earlierHoldsNoLine = false;
	/*! Set when a failed write of a file written anew gives the earlier file back (see the
		constructor). */
	bool			m_earlierBackOnFailure = true;
	/*! Set for a file written anew where there was none before. */
	bool			m_createdAnew = false;
	/*! Set for a file that goes on after an earlier run's rows. */
	bool			m_appended = false;
};


void ReasonKeepingBuffer::noteError() {
	const int error = errno;
	if (m_error == 0)
		m_error = error;
	if (m_sizeAtFailure == std::numeric_limits<std::uintmax_t>::max()) {
		std::error_code ec;
		const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(m_owner.path()), ec);
		m_sizeAtFailure = ec ? 0 : size;
	}
	errno = error;
}


bool ReasonKeepingBuffer::ownerRootStillNamed() {
	return m_owner.rootStillItsOwn();
}


bool ReasonKeepingBuffer::lineMayStart() {
	if (!m_lineStart)
		return true;
	if (!m_owner.keepOwnFile())
		return false;
	// the new file's copied bytes end where this line begins
	m_lineStart = true;
	return true;
}


/*! A log file the run writes in one go (the summary): its lines go to a temporary file beside
	it, which takes the name only when the stream closes with every write through. Until then,
	and when a write fails, the earlier file stays at the name whole (a run killed meanwhile
	leaves only the temporary file, which the clean-up of the next run removes). A failure is
	noted with the watched log files. */
class WholeLogStream : public std::ofstream {
public:
	explicit WholeLogStream(const ZEK::Path & path) :
		m_replacement(path, true),	// the run's own file: a backup's hard link keeps the earlier one
		m_path(path.str())
	{
		errno = 0;
		bool opened = false;
		// (only the file made for the write is opened: a link or a FIFO at its name stays as it is)
		std::string refusal;
		int error = 0;
		try {
			opened = ZEK::openOutputFileStream(*this, m_replacement.createTemporary("[openWholeLogFile]"),
											   std::ios_base::binary | std::ios_base::trunc);
			error = errno;
		}
		catch (ZEK::Exception & ex) {
			error = errno;
			refusal = ex.what();
		}
		if (!opened) {
			setstate(std::ios_base::failbit);
			LogFileWatch & watch = logFileWatch();
			std::lock_guard<std::mutex> lock(watch.m_mutex);
			watch.noteFailure(m_path, error);
			watch.m_unopened.emplace(m_path, !refusal.empty() ? refusal : ZEK::SafeFileReplacement::withReason(
				ZEK::MessageFormatter("Couldn't write file '%1'.").arg(m_path).str(), error));
			if (earlierFileAtName(m_path))
				watch.m_earlierAtName.insert(m_path);
		}
	}

	~WholeLogStream() override {
		const char * const FUNC_ID = "[openWholeLogFile]";
		try {
			exceptions(std::ios_base::goodbit);
			if (!is_open())
				return;
			// a write that failed before (a full disk) left its reason in errno
			const bool failedBefore = fail();
			const int earlier = errno;
			errno = 0;
			flush();
			close();
			if (fail()) {
				const int error = errno == 0 && failedBefore ? earlier : errno;
				LogFileWatch & watch = logFileWatch();
				std::lock_guard<std::mutex> lock(watch.m_mutex);
				watch.noteFailure(m_path, error);
				if (earlierFileAtName(m_path))
					watch.m_earlierAtName.insert(m_path);
				return;
			}
			m_replacement.commit(FUNC_ID);
		}
		catch (ZEK::Exception & ex) {
			// refused at its name (a folder stands there, the file is write-protected) or not renamed
			LogFileWatch & watch = logFileWatch();
			std::lock_guard<std::mutex> lock(watch.m_mutex);
			watch.noteFailure(m_path);
			// nothing of it reached the name: the refusal says what happened
			watch.m_unopened.emplace(m_path, ex.what());
		}
		catch (...) {
		}
	}

private:
	ZEK::SafeFileReplacement	m_replacement;
	std::string					m_path;
};


} // namespace


std::unique_ptr<std::ofstream> openLogFile(const ZEK::Path & path, std::ios_base::openmode mode) {
	// what a run killed while writing it left (its earlier file kept aside included)
	takeUpLogFileLeftovers(path);
	return std::unique_ptr<std::ofstream>(new WatchedLogStream(path, mode, true));
}


std::unique_ptr<std::ofstream> openWholeLogFile(const ZEK::Path & path) {
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(path);
	return std::unique_ptr<std::ofstream>(new WholeLogStream(path));
}


void keepEarlierLogFiles(const std::string & folder) {
	LogFileWatch & watch = logFileWatch();
	std::lock_guard<std::mutex> lock(watch.m_mutex);
	for (WatchedLogStream * stream : watch.m_open)
		if (stream->path().compare(0, folder.size(), folder) == 0)
			stream->keepEarlier();
}


void setAsideEarlierLogFiles(const std::string & folder) {
	std::vector<std::string> removed;
	{
		LogFileWatch & watch = logFileWatch();
		std::lock_guard<std::mutex> lock(watch.m_mutex);
		for (auto it = watch.m_earlierAtName.begin(); it != watch.m_earlierAtName.end();) {
			if (it->compare(0, folder.size(), folder) != 0) {
				++it;
				continue;
			}
			std::error_code ec;
			bool gone = false;
			try {
				gone = earlierFileAtName(*it) && ZEK::OutputRootLock::removeByName(*it, ec);
			}
			catch (ZEK::Exception &) {
				// (a root lost meanwhile: the file at the name is not this run's)
			}
			if (gone)
				removed.push_back(*it);
			else if (ec)
				ZEK::postMessage(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't remove the earlier "
					"run's log file '%1'.").arg(*it).str(), ec.value()), ZEK::MessageType::Warning, "[openLogFile]", -1);
			it = watch.m_earlierAtName.erase(it);
		}
	}
	for (const std::string & path : removed)
		ZEK::postMessage(ZEK::MessageFormatter("Log file '%1' of an earlier run is removed: this run could not write its "
			"own, and the results beside it are this run's.").arg(path).str(), ZEK::MessageType::Warning, "[openLogFile]", -1);
}


bool logFileOfThisProcessAt(const std::string & path) {
	LogFileWatch & watch = logFileWatch();
	std::lock_guard<std::mutex> lock(watch.m_mutex);
	return std::any_of(watch.m_open.begin(), watch.m_open.end(),
					   [&path](const WatchedLogStream * open) { return open->path() == path && open->writesItsFile(); });
}


std::vector<std::pair<std::string, int>> dropEarlierFilesOfLogFilesWrittenAnew(const std::string & folder) {
	std::vector<std::pair<std::string, int>> left;
	LogFileWatch & watch = logFileWatch();
	std::lock_guard<std::mutex> lock(watch.m_mutex);
	for (WatchedLogStream * stream : watch.m_open)
		if (stream->path().compare(0, folder.size(), folder) == 0)
			stream->earlierFileGone(left);
	return left;
}


std::vector<std::string> failedLogFiles() {
	LogFileWatch & watch = logFileWatch();
	std::lock_guard<std::mutex> lock(watch.m_mutex);
	for (WatchedLogStream * stream : watch.m_open)
		stream->check(watch);
	return watch.m_failed;
}


int logFileWriteError(const std::string & path) {
	LogFileWatch & watch = logFileWatch();
	std::lock_guard<std::mutex> lock(watch.m_mutex);
	const auto it = watch.m_errors.find(path);
	return it != watch.m_errors.end() ? it->second : 0;
}


std::string logFileLossReason(const std::string & path) {
	LogFileWatch & watch = logFileWatch();
	std::lock_guard<std::mutex> lock(watch.m_mutex);
	const auto it = watch.m_lossReasons.find(path);
	return it != watch.m_lossReasons.end() ? it->second : std::string();
}


bool logFileRefusalTold(const std::string & path) {
	LogFileWatch & watch = logFileWatch();
	std::lock_guard<std::mutex> lock(watch.m_mutex);
	return watch.m_told.count(path) > 0;
}


std::string logFileCutMessage(const std::string & path, int error, const std::string & lossReason) {
	const std::string text = path.empty() ? std::string("Couldn't write the log file completely.")
		: ZEK::MessageFormatter("Couldn't write log file '%1' completely.").arg(path).str();
	if (lossReason.empty())
		return ZEK::SafeFileReplacement::withReason(text, error);
	// "Couldn't write file '<path>': <cause>." names the cause after the file
	const std::string lead = ZEK::MessageFormatter("Couldn't write file '%1': ").arg(path).str();
	if (!path.empty() && lossReason.size() > lead.size() && lossReason.compare(0, lead.size(), lead) == 0)
		return text.substr(0, text.size() - 1) + ": " + lossReason.substr(lead.size());
	return text + " " + lossReason;
}


std::string logFileCutMessage(const ZEK::MessageHandler & handler) {
	// a log file that could not be attached (its reason was given then) holds nothing of this run
	if (handler.logFilePath().empty())
		return "The log file could not be created: the run's messages went to the screen only.";
	return logFileCutMessage(handler.logFilePath(), handler.logFileWriteError(), handler.logFileLossReason());
}


std::string logFileCutMessage(const std::string & path) {
	{
		// a file that could not be opened holds nothing of this run: its reason says so
		LogFileWatch & watch = logFileWatch();
		std::lock_guard<std::mutex> lock(watch.m_mutex);
		const auto it = watch.m_unopened.find(path);
		if (it != watch.m_unopened.end() && !it->second.empty())
			return it->second;
	}
	return logFileCutMessage(path, logFileWriteError(path), logFileLossReason(path));
}


std::unique_ptr<std::ofstream> openStatisticsFile(const ZEK::Path & logDir, const char * fileName, bool & restart) {
	if (!logDir.isValid())
		return nullptr;
	const ZEK::Path path = logDir / fileName;
	// the temporaries a run killed while writing it left: of this name only, a user's
	// "notes_stats.tsv.tmp<pid>" beside it is none; the earlier file a killed continuation kept
	// (back at its name when the continuation wrote no row of its own, else removed)
	takeUpLogFileLeftovers(path);
	// the line a full disk or a killed run cut is left out when the file is continued (see
	// openLogFile()); a file without a whole line is written anew with its header
	if (restart) {
		// a stream still open on the file hands over its buffered rows first
		LogFileWatch & watch = logFileWatch();
		std::lock_guard<std::mutex> lock(watch.m_mutex);
		for (WatchedLogStream * other : watch.m_open)
			if (other->path() == path.str())
				other->flush();
	}
	const std::uintmax_t whole = restart ? completeLinesSize(path.str()) : 0;
	if (whole == 0)
		restart = false;
	// a continuation from a check point: the earlier rows up to it, the rows after it (of a run
	// stopped after it, of a continuation that failed) give way to this run's; the earlier file
	// stays aside while the stream is open (a continuation failing before its first output gives
	// it back)
	const double tCheckPoint = StatisticsContinuation::checkPointTime();
	if (restart && !std::isnan(tCheckPoint)) {
		const std::uintmax_t kept = rowsUpToSize(path.str(), tCheckPoint, whole);
		// (without a line of the header left the header is written again)
		if (kept == 0)
			restart = false;
		return std::unique_ptr<std::ofstream>(new WatchedLogStream(path, std::ios_base::app, true, kept));
	}
	// a statistics file begun anew (a plain run, a continuation that finds no whole line) keeps the
	// earlier file aside: a run failing before its first output gives it back, and so does the
	// start of the next run after a kill before its first row; on a failed write it keeps this
	// run's whole rows, never the earlier run's: a continuation of this run appends its rows to them
	if (restart)
		return std::unique_ptr<std::ofstream>(new WatchedLogStream(path, std::ios_base::app, false));
	return std::unique_ptr<std::ofstream>(new WatchedLogStream(path, std::ios_base::trunc, true,
		std::numeric_limits<std::uintmax_t>::max(), false));
}


void takeUpLogFileLeftovers(const ZEK::Path & path) {
	putBackEarlierFileOfAKilledContinuation(path);
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(path, true);
}


void takeUpStatisticsLeftovers(const ZEK::Path & logDir) {
	if (!logDir.isValid())
		return;
	for (const std::string & name : StatisticsFileNames::all())
		takeUpLogFileLeftovers(logDir / name);
}


std::vector<std::unique_ptr<std::ofstream>> continueOtherStatisticsFiles(const ZEK::Path & logDir) {
	std::vector<std::unique_ptr<std::ofstream>> streams;
	const double tCheckPoint = StatisticsContinuation::checkPointTime();
	if (!logDir.isValid() || std::isnan(tCheckPoint))
		return streams;
	for (const std::string & name : StatisticsFileNames::all()) {
		const ZEK::Path path = logDir / name;
		{
			LogFileWatch & watch = logFileWatch();
			std::lock_guard<std::mutex> lock(watch.m_mutex);
			if (std::any_of(watch.m_open.begin(), watch.m_open.end(),
							[&path](const WatchedLogStream * open) { return open->path() == path.str(); }))
				continue;
		}
		struct stat st;
		if (::lstat(path.str().c_str(), &st) != 0 || !S_ISREG(st.st_mode))
			continue;
		const std::uintmax_t whole = completeLinesSize(path.str());
		if (whole == 0 || rowsUpToSize(path.str(), tCheckPoint, whole) == 0)
			continue;
		bool restart = true;
		std::unique_ptr<std::ofstream> out = openStatisticsFile(logDir, name.c_str(), restart);
		if (out != nullptr)
			streams.push_back(std::move(out));
	}
	return streams;
}


void writeStatisticsValue(std::ostream & out, double value, int width, bool scientific, int precision) {
	std::ios_base::fmtflags flags = out.flags();
	std::streamsize oldPrecision = out.precision();
	if (std::isnan(value))
		out << std::right << std::setw(width) << "nan";
	else
		out << std::right << (scientific ? std::scientific : std::fixed) << std::setprecision(precision)
			<< std::setw(width) << value;
	out.flags(flags);
	out.precision(oldPrecision);
}


void writeStatisticsStepSize(std::ostream & out, double dt, int width, int sciDigits, int fixedDecimals) {
	if (dt < 1e-5)
		writeStatisticsValue(out, dt, width, true, sciDigits);
	else
		writeStatisticsValue(out, dt, width, false, fixedDecimals);
}

} // namespace ODEKIT
