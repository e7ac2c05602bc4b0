#include <KORVINA_FMI/OutputRoot.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <list>
#include <system_error>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

#include <ZEK/OutputRootLock.h>
#include <ZEK/Exception.h>
#include <KORVINA_MODEL/Directories.h>
#include <KORVINA_FMI/MadeDirectory.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/SafeFileReplacement.h>

namespace KORVINA_FMI {

namespace fs = std::filesystem;

namespace {

const char * const FUNC_ID = "[InstanceData::init]";

bool isRealDirectory(const fs::path & p) {
	std::error_code ec;
	const fs::file_status status = fs::symlink_status(p, ec);
	return !ec && fs::is_directory(status);
}

bool entryExists(const fs::path & p) {
	std::error_code ec;
	const fs::file_status status = fs::symlink_status(p, ec);
	return !ec && status.type() != fs::file_type::not_found && status.type() != fs::file_type::none;
}

/*! True for the marker file or a temporary of it (a regular file, not a link). */
bool isMarkerFile(const fs::path & p) {
	const std::string name = p.filename().u8string();
	const std::string temporary = std::string(OutputRoot::MARKER_FILE) + ".tmp";
	const bool marker = name == OutputRoot::MARKER_FILE
		|| (name.compare(0, temporary.size(), temporary) == 0 && name.size() > temporary.size()
			&& name.find_first_not_of("0123456789", temporary.size()) == std::string::npos);
	std::error_code ec;
	return marker && fs::is_regular_file(fs::symlink_status(p, ec));
}

/*! Removes the marker temporaries of dir. Called under the root's lock only: no other set-up of
	the root can be writing one then, so each is what a set-up or take-up cut short left, whatever
	process its number names (process numbers are given again, after a reboot too). */
void removeTemporaries(const fs::path & dir) {
	std::error_code ec;
	std::vector<fs::path> temporaries;
	for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
		if (isMarkerFile(it->path()) && it->path().filename() != OutputRoot::MARKER_FILE)
			temporaries.push_back(it->path());
	for (const fs::path & temporary : temporaries)
		ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(temporary).u8string(), ec);
}

/*! True for the lock file of a root (a regular file, not a link). */
bool isLockFile(const fs::path & p) {
	std::error_code ec;
	return p.filename() == ZEK::OutputRootLock::FILE_NAME && fs::is_regular_file(fs::symlink_status(p, ec));
}

/*! True for a directory of the output (log, var, results; not a link). */
bool isOutputDirectory(const fs::path & p) {
	const std::string name = p.filename().u8string();
	return (name == "log" || name == "var" || name == "results") && isRealDirectory(p);
}

/*! True for an empty directory of the output in a root: what a restart listing of a root not
	there yet makes (or a run killed before it wrote), nothing in it can be lost. */
bool isEmptyOutputDirectory(const fs::path & p) {
	std::error_code ec;
	return isOutputDirectory(p) && fs::is_empty(p, ec) && !ec;
}

/*! True for a directory of the output in a root that holds a whole marker of the FMU (one naming
	no process is none the FMU wrote whole): an earlier version marked these before the root. */
bool isMarkedOutputDirectory(const fs::path & p) {
	return isOutputDirectory(p) && OutputRoot::isMarked(ZEK::Path(p.string()))
		&& OutputRoot::readMarker(ZEK::Path(p.string())).m_pid > 0;
}

/*! The entries of dir that are neither a marker nor a temporary of one (of a root, nor its lock
	file, nor a directory of the output that is empty or marked by the FMU), sorted; true in traced
	when a marker or a temporary of one is among the entries (or a marked directory of the output,
	in a root). The other directories in a root the FMU did not mark are entries it did not write:
	it marks a root before it makes any directory there. */
std::vector<fs::path> foreignEntries(const fs::path & dir, bool root, bool & traced) {
	std::vector<fs::path> foreign;
	std::error_code ec;
	for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
		const fs::path & p = it->path();
		if (isMarkerFile(p) || (root && isMarkedOutputDirectory(p)))
			traced = true;
		// (the root's lock file is a set-up's or a run's, never the user's)
		else if (!(root && (isLockFile(p) || isEmptyOutputDirectory(p))))
			foreign.push_back(p);
	}
	std::sort(foreign.begin(), foreign.end());
	return foreign;
}

/*! How many entries of the user's were found, for a message naming the first. */
std::string suchEntries(std::size_t count) {
	return count == 1 ? std::string("the only such entry") : std::to_string(count) + " such entries";
}

/*! The refusal of an output directory (subdirectories: the root) or of one of its directories
	that the FMU did not mark, naming the first entry the FMU did not write there (a set-up cut
	short may have made the directory before it could mark it: only its entries tell). */
ZEK::Exception refusalOf(const fs::path & dir, bool subdirectories) {
	const char * const what = subdirectories ? "Output directory" : "Directory";
	bool traced = false;
	const std::vector<fs::path> foreign = isRealDirectory(dir) ? foreignEntries(dir, subdirectories, traced)
															   : std::vector<fs::path>();
	if (foreign.empty())
		return ZEK::Exception(ZEK::MessageFormatter(subdirectories
			? "%1 '%2' exists but was not created by the FMU; choose a new directory."
			: "%1 '%2' was not created by the FMU and is not cleared.").arg(what).arg(dir.u8string()), FUNC_ID);
	// (with a marker or its temporary there the FMU began to set it up: the user's entries stop it)
	return ZEK::Exception(ZEK::MessageFormatter(traced || !subdirectories
		? "%1 '%2' holds '%3', which the FMU did not write (%4): it is not cleared. Move these out of it or "
		  "choose another output directory."
		: "%1 '%2' exists and holds '%3', which the FMU did not write (%4), and no marker of the FMU; choose a new "
		  "directory.").arg(what).arg(dir.u8string()).arg(foreign.front().u8string()).arg(suchEntries(foreign.size())),
		FUNC_ID);
}

/*! True when root, not marked, holds nothing but what a set-up making and marking it leaves: its
	lock file and temporaries of the root's marker, and empty directories of the output (what a
	restart listing of a root not there makes), or nothing at all: nothing in it can be lost. A
	set-up marks a root before it makes any directory there. */
bool holdsSetUpOnly(const fs::path & root) {
	std::error_code ec;
	for (fs::directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
		if (ec)
			return false;
		const fs::path & p = it->path();
		// (one gone since it was listed is a temporary renamed meanwhile)
		if (!isLockFile(p) && !isMarkerFile(p) && !isEmptyOutputDirectory(p) && entryExists(p))
			return false;
	}
	return !ec;
}

/*! True when root, not marked, holds nothing but directories of the output (log, var, results)
	that each hold a whole marker of the FMU or are empty, at least one of them marked, besides
	what a set-up leaves (its lock file and temporaries of the root's marker): the root of an
	earlier version, which marked these before the root. Their files are judged as those of any
	earlier instance. */
bool holdsOwnDirectoriesOnly(const fs::path & root) {
	std::error_code ec;
	bool own = false;
	for (fs::directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
		if (ec)
			return false;
		const fs::path & p = it->path();
		if (isLockFile(p) || isMarkerFile(p) || isEmptyOutputDirectory(p) || !entryExists(p))
			continue;
		if (!isMarkedOutputDirectory(p))
			return false;
		own = true;
	}
	return !ec && own;
}

/*! Removes the empty directories of the output that the FMU did not mark from a root taken up
	(under its lock: nothing is written into them then; one that is no longer empty stays). */
void removeEmptyOutputDirectories(const fs::path & root) {
	for (const char * sub : { "log", "var", "results" }) {
		const fs::path dir = root / sub;
		std::error_code ec;
		if (isEmptyOutputDirectory(dir))
			ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(dir).u8string(), ec);
	}
}


/*! Marks the root as this process's: one that another instance marked meanwhile is refused
	(its marker stays), never taken for this one's. */
void markAsOwn(const ZEK::Path & root) {
	OutputRoot::mark(root);
	const long pid = OutputRoot::readMarker(root).m_pid;
	if (pid != static_cast<long>(::getpid())) {
		// (read by its name: a root that lost it meanwhile is refused as lost, not for another's marker)
		ZEK::OutputRootLock::checkPlace(root.str());
		throw ZEK::Exception(ZEK::MessageFormatter("Output directory '%1' was set up by another instance (process %2) "
			"at the same time; nothing is changed. Choose another output directory.").arg(root)
			.arg(std::to_string(pid)), FUNC_ID);
	}
}

/*! True when the lock is that of root. */
bool holdsRoot(const ZEK::OutputRootLock & lock, const ZEK::Path & root) {
	return lock.isHeld() && lock.path() == (root / ZEK::OutputRootLock::FILE_NAME).str();
}

/*! Lets go of a lock of root that lost its name before a set-up begins (an earlier set-up of the
	instance that failed left it): what has the name now is judged as by any new set-up. */
void letGoOfLostRoot(ZEK::OutputRootLock & lock, const ZEK::Path & root) {
	if (holdsRoot(lock, root) && !lock.isStillNamed())
		lock.release();
}

/*! True when the lock holds a root that lost its name. */
bool holdsLostRoot(const ZEK::OutputRootLock & lock) {
	return lock.isHeld() && !lock.isStillNamed();
}

/*! The failure ex said as the lost-root error (ex its cause) when the lock holds a root that lost
	its name: what has the name now is not this set-up's, and is not what failed it. A lock let go of
	with the failure (letGo) no longer finds where the folder is: the text says it now. */
ZEK::Exception failureOf(const ZEK::Exception & ex, const ZEK::OutputRootLock & lock, bool letGo) {
	if (!holdsLostRoot(lock))
		return ex;
	const std::string & file = lock.path();
	const std::string root = file.substr(0, file.size() - std::strlen(ZEK::OutputRootLock::FILE_NAME) - 1);
	const std::string lost = ZEK::OutputRootLock::lostRootText(root);
	const std::string place = letGo ? ZEK::OutputRootLock::lostRootPlaceText(root) : std::string();
	if (lost != ex.what())
		return ZEK::Exception(ex, lost + place, FUNC_ID);
	if (place.empty())
		return ex;
	// (the lost-root error itself: said once, with the place, in its entry)
	const std::list<ZEK::Exception::MessageEntry> & stack = ex.messageStack();
	if (stack.size() == 1)
		return ZEK::Exception(lost + place, stack.back().m_location);
	ZEK::Exception told(stack.front().m_message, stack.front().m_location);
	for (auto it = std::next(stack.begin()); std::next(it) != stack.end(); ++it)
		told = ZEK::Exception(told, it->m_message, it->m_location);
	return ZEK::Exception(told, lost + place, stack.back().m_location);
}

/*! Lets go of the lock on leaving unless it was held before or the set-up keeps it. */
class LockTakenHere {
public:
	explicit LockTakenHere(ZEK::OutputRootLock & lock) : m_lock(lock), m_heldBefore(lock.isHeld()) {}
	~LockTakenHere() {
		if (!m_heldBefore && !m_kept)
			m_lock.release();
	}
	LockTakenHere(const LockTakenHere &) = delete;
	LockTakenHere & operator=(const LockTakenHere &) = delete;
	void keep() { m_kept = true; }
	/*! True when the lock goes on leaving (not kept, not held before). */
	bool letsGo() const { return !m_heldBefore && !m_kept; }
private:
	ZEK::OutputRootLock &	m_lock;
	const bool				m_heldBefore;
	bool					m_kept = false;
};

/*! The refusal of a set-up whose root another live process holds (that may let it go soon). */
class HeldByAnother : public ZEK::Exception {
public:
	using ZEK::Exception::Exception;
};

/*! The refusal of a set-up that could not take the lock of root: the holder (another instance
	or solver run) when there is one, else the reason. */
[[noreturn]] void refuseLock(const ZEK::Path & root, long holder, const std::string & errmsg) {
	if (holder > 0) {
		const ZEK::MessageFormatter text = ZEK::MessageFormatter("The output directory '%1' is in use by another instance "
			"or solver run (process %2, lock file '%3'); two instances must not write to the same output directory.")
			.arg(root).arg(std::to_string(holder)).arg((root / ZEK::OutputRootLock::FILE_NAME).str());
		// (a lock of this process is no holder that lets it go while the set-up waits)
		if (holder != static_cast<long>(::getpid()))
			throw HeldByAnother(text, "[InstanceData::initSteps]");
		throw ZEK::Exception(text, "[InstanceData::initSteps]");
	}
	// (a reason that names the output directory already is said once)
	if (errmsg.find("'" + root.str() + "'") != std::string::npos)
		throw ZEK::Exception(errmsg, "[InstanceData::initSteps]");
	throw ZEK::Exception(ZEK::MessageFormatter("Cannot lock the output directory '%1': %2").arg(root).arg(errmsg),
						  "[InstanceData::initSteps]");
}

/*! A single directory name: characters other than letters, digits, '-', '_', '.' and blanks
	become '_'; "", "." and ".." become "_". */
std::string safeDirectoryName(const std::string & name) {
	std::string safe;
	for (char c : name) {
		const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
				|| c == '-' || c == '_' || c == '.' || c == ' ';
		safe += plain ? c : '_';
	}
	if (safe.empty() || safe == "." || safe == "..")
		safe = "_";
	return safe;
}

/*! The marker's text: what the directory is, the process that made it, the files recorded. */
std::string markerText(const std::vector<std::string> & names) {
	std::string text = "Created by the Korvina FMU. At each initialization the files it wrote in its log, var and "
		"results directories are replaced; other files there stop the initialization.\n";
	text += "process " + std::to_string(static_cast<long>(::getpid())) + "\n";
	for (const std::string & name : names)
		if (!name.empty() && name.find('\n') == std::string::npos)
			text += "file " + name + "\n";
	return text;
}

} // namespace


const char * const OutputRoot::MARKER_FILE = ".korvina-fmu-output";
void (*OutputRoot::afterFirstLook)(const ZEK::Path & root) = nullptr;
void (*OutputRoot::afterMakingRoot)(const ZEK::Path & root) = nullptr;


ZEK::Path OutputRoot::homeDirectory() {
	return ZEK::Path(KORVINA_MODEL::Directories::homeDirectory());
}


ZEK::Path OutputRoot::defaultOutputRoot(const std::string & instanceName) {
	const ZEK::Path home = homeDirectory();
	if (!home.isValid())
		return ZEK::Path();
	const ZEK::Path base = home / "Korvina6";
	const int error = base.isDirectory() || ::mkdir(base.str().c_str(), 0777) == 0 ? 0 : errno;
	// (one made meanwhile by another instance will do)
	if (error != 0 && !base.isDirectory()) {
		throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Cannot create the directory "
			"'%1' for the output directories of the FMU.").arg(base).str(), error), FUNC_ID);
	}
	return base / safeDirectoryName(instanceName);
}


bool OutputRoot::isMarked(const ZEK::Path & dir) {
	const fs::path p(dir.str());
	std::error_code ec;
	return isRealDirectory(p) && fs::is_regular_file(fs::symlink_status(p / MARKER_FILE, ec));
}


void OutputRoot::mark(const ZEK::Path & dir) {
	const fs::path marker = fs::path(dir.str()) / MARKER_FILE;
	std::error_code ec;
	if (entryExists(marker) && fs::is_regular_file(fs::symlink_status(marker, ec)))
		return;
	// whole or not at all: a marker cut by a full disk or a kill would name no process, and the
	// directory would no longer be known as the one this set-up made
	ZEK::SafeFileReplacement::replace(ZEK::Path(marker.string()), markerText({}), FUNC_ID);
}


void OutputRoot::recordFiles(const ZEK::Path & dir, const std::vector<std::string> & names) {
	const ZEK::Path marker(dir.str() + "/" + MARKER_FILE);
	// whole or not at all: a cut marker would leave the files written unnamed
	ZEK::SafeFileReplacement::replace(marker, markerText(names), FUNC_ID);
}


OutputRoot::Marker OutputRoot::readMarker(const ZEK::Path & dir) {
	Marker marker;
	const fs::path path = fs::path(dir.str()) / MARKER_FILE;
	std::error_code ec;
	if (!fs::is_regular_file(fs::symlink_status(path, ec)))
		return marker;
	std::ifstream in(path, std::ios::binary);
	std::string line;
	while (std::getline(in, line)) {
		if (line.compare(0, 8, "process ") == 0) {
			const std::string digits = line.substr(8);
			if (!digits.empty() && digits.size() <= 9 && digits.find_first_not_of("0123456789") == std::string::npos)
				marker.m_pid = std::stol(digits);
		}
		else if (line.compare(0, 5, "file ") == 0 && line.size() > 5) {
			marker.m_names.push_back(line.substr(5));
		}
	}
	return marker;
}


bool OutputRoot::holdsMarkerOnly(const ZEK::Path & dir) {
	const fs::path p(dir.str());
	std::error_code ec;
	if (!isRealDirectory(p))
		return false;
	for (fs::directory_iterator it(p, ec), end; it != end; it.increment(ec)) {
		if (ec)
			return false;
		if (!isMarkerFile(it->path()))
			return false;
	}
	return !ec;
}


void OutputRoot::removeMarkerOnly(const ZEK::Path & dir) {
	const fs::path p(dir.str());
	removeTemporaries(p);
	// (a temporary that a running process may still commit keeps the marker and the directory)
	std::error_code ec;
	for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
		if (it->path().filename() != MARKER_FILE)
			return;
	if (ec)
		return;
	ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(p / MARKER_FILE).u8string(), ec);
	ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(p).u8string(), ec);
}


void OutputRoot::lock(ZEK::OutputRootLock & lock, const ZEK::Path & root) {
	letGoOfLostRoot(lock, root);
	takeLock(lock, root);
}


void OutputRoot::takeLock(ZEK::OutputRootLock & lock, const ZEK::Path & root) {
	// one lock for FMU instances and solvers alike: two of them must not write to one output root
	if (holdsRoot(lock, root))
		return;
	long holder = 0;
	std::string errmsg;
	if (!lock.acquire(root.str(), holder, errmsg))
		refuseLock(root, holder, errmsg);
}


void OutputRoot::prepare(const ZEK::Path & root) {
	ZEK::OutputRootLock lock;
	prepare(root, lock);
}


void OutputRoot::prepare(const ZEK::Path & root, ZEK::OutputRootLock & lock) {
	LockTakenHere taken(lock);
	bool takenUp = false;
	claim(root, lock, takenUp);
	const fs::path rootEntry(root.str());
	try {
		// (the temporaries of the root's marker that a set-up or take-up cut short left)
		removeTemporaries(rootEntry);
		// (the directories of an earlier instance hold the user's files too: they are set aside
		// by the caller, whose checks tell its files from the others, and never removed here)
		for (const char * sub : { "log", "var", "results" }) {
			const fs::path dir = rootEntry / sub;
			// (a directory a set-up cut short made and did not mark holds nothing to keep)
			if (entryExists(dir) && !isMarked(ZEK::Path(dir.string())) && holdsMarkerOnly(ZEK::Path(dir.string())))
				removeMarkerOnly(ZEK::Path(dir.string()));
			if (!entryExists(dir))
				continue;
			if (!isMarked(ZEK::Path(dir.string())))
				throw refusalOf(dir, false);
			throw ZEK::Exception(ZEK::MessageFormatter("Directory '%1' of an earlier instance is still in place; it "
													   "is not cleared.").arg(dir.string()), FUNC_ID);
		}
	}
	catch (ZEK::Exception &) {
		// a refused take-up leaves the root unmarked, as it found it (a root removed or renamed
		// meanwhile took the marker along: what has the name now is not this set-up's)
		if (takenUp && lock.isStillNamed()) {
			std::error_code ec;
			ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(rootEntry / MARKER_FILE).u8string(), ec);
		}
		// (what a root that lost its name is refused for is said as that)
		lock.checkStillNamed();
		throw;
	}
	taken.keep();
}


bool OutputRoot::claim(const ZEK::Path & root, ZEK::OutputRootLock & lock) {
	letGoOfLostRoot(lock, root);
	bool takenUp = false;
	return claim(root, lock, takenUp);
}


bool OutputRoot::claim(const ZEK::Path & root, ZEK::OutputRootLock & lock, bool & takenUp) {
	// a holder that keeps the root for a moment only (a restart listing making its folders, a
	// run or set-up refused) is waited for a short while: then judged again as it is left
	for (int wait = 0; ; ++wait) {
		try {
			return claimOnce(root, lock, takenUp);
		}
		catch (HeldByAnother &) {
			if (wait >= HOLDER_WAITS)
				throw;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
}


bool OutputRoot::claimOnce(const ZEK::Path & root, ZEK::OutputRootLock & lock, bool & takenUp) {
	takenUp = false;
	if (KORVINA_MODEL::Directories::isRootOrHome(root.str()))
		throw ZEK::Exception(ZEK::MessageFormatter("Output directory '%1' must not be the root or the home directory.")
							 .arg(root), FUNC_ID);

	const ZEK::Path parent = root.parentPath();
	if (!parent.exists())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid results parent directory '%1'.").arg(parent), FUNC_ID);

	// a root this set-up locked before (see prepare()) that lost its name meanwhile is neither
	// made again nor judged by what has the name now: that is not this set-up's, and the set-up
	// fails saying so
	const bool held = holdsRoot(lock, root);
	if (held)
		lock.checkStillNamed();
	try {
		return judge(root, lock, takenUp, held);
	}
	catch (ZEK::Exception &) {
		if (held)
			lock.checkStillNamed();
		throw;
	}
}


bool OutputRoot::judge(const ZEK::Path & root, ZEK::OutputRootLock & lock, bool & takenUp, bool held) {
	LockTakenHere taken(lock);
	try {
		const bool marked = judgeLocking(root, lock, takenUp, held);
		taken.keep();
		return marked;
	}
	catch (ZEK::Exception & ex) {
		// (a root locked here that lost its name meanwhile fails the set-up as lost; any other
		// failure keeps its kind: a holder of a moment is waited for)
		if (holdsLostRoot(lock))
			throw failureOf(ex, lock, taken.letsGo());
		throw;
	}
}


bool OutputRoot::judgeLocking(const ZEK::Path & root, ZEK::OutputRootLock & lock, bool & takenUp, bool held) {
	const fs::path rootEntry(root.str());
	if (!entryExists(rootEntry)) {
		// (gone under a lock held: the name is not this set-up's to make again)
		if (held) {
			lock.checkStillNamed();
			return judgeLocking(root, lock, takenUp, held);
		}
		// held open from its making on: what has the name later is told from it
		MadeDirectory made(rootEntry.string());
		if (made.made()) {
			if (afterMakingRoot != nullptr)
				afterMakingRoot(root);
			prepareNewRoot(root, lock, made);
			return false;
		}
		const int error = made.error();
		// (one made meanwhile by another set-up is judged as found, under its lock)
		if (error != EEXIST || !entryExists(rootEntry))
			throw ZEK::Exception(ZEK::SafeFileReplacement::withReason(ZEK::MessageFormatter("Cannot create output "
				"directory '%1'.").arg(root).str(), error), FUNC_ID);
	}
	if (!isMarked(root)) {
		if (afterFirstLook != nullptr)
			afterFirstLook(root);
		// an unmarked root holding anything a set-up does not make is never one being made; one
		// marked by the time it is listed is another instance's, judged as marked under its lock
		const bool takeable = isRealDirectory(rootEntry)
			&& (holdsSetUpOnly(rootEntry) || holdsOwnDirectoriesOnly(rootEntry));
		if (!takeable && !isMarked(root)) {
			// (what a running solver or instance holds is that run's: refused naming it)
			const long holder = isRealDirectory(rootEntry) ? ZEK::OutputRootLock::holder(root.str()) : 0;
			if (holder > 0)
				refuseLock(root, holder, std::string());
			throw refusalOf(rootEntry, true);
		}
		// a root another set-up is making is refused by that set-up's lock
		takeLock(lock, root);
		// judged again under the lock: what a set-up cut short while it made the root left (its lock
		// file, the temporaries of its marker), the empty folders a restart listing made, and an
		// empty root, are this one's to take up: nothing in them can be lost. No other set-up marks it while this one holds the lock.
		if (!isMarked(root)) {
			if (!isRealDirectory(rootEntry))
				throw refusalOf(rootEntry, true);
			// (an earlier version's root: marked as this one marks them, its directories are then
			// those of an earlier instance)
			if (!holdsSetUpOnly(rootEntry)) {
				if (!holdsOwnDirectoriesOnly(rootEntry))
					throw refusalOf(rootEntry, true);
				markAsOwn(root);
				removeTemporaries(rootEntry);
				removeEmptyOutputDirectories(rootEntry);
				return true;
			}
			// the marker is whole before any trace goes: a take-up that fails or is cut short leaves
			// the root as it found it, or marked
			markAsOwn(root);
			takenUp = true;
			removeTemporaries(rootEntry);
			return false;
		}
	}
	takeLock(lock, root);
	if (held)
		lock.checkStillNamed();
	return true;
}


void OutputRoot::prepareNewRoot(const ZEK::Path & root, ZEK::OutputRootLock & lock, MadeDirectory & made) {
	const fs::path rootEntry(root.str());
	// locked before it is marked: another set-up finding it meanwhile is refused by the lock, and
	// one that took it up first (as an empty root) refuses this one by its lock
	long holder = 0;
	std::string errmsg;
	if (!lock.acquire(root.str(), holder, errmsg)) {
		// the root made here lost its name before it was locked: what has the name now (the user's
		// folder, say) is not this set-up's, is left as it is, and did not refuse the set-up
		if (!made.stillNamed())
			throw ZEK::Exception(ZEK::Exception(errmsg, "[InstanceData::initSteps]"),
								 ZEK::OutputRootLock::lostRootText(root.str()), FUNC_ID);
		// (a root the holder uses stays as it is; the one made here goes again, never another)
		if (holder == 0)
			made.removeIfStillNamed();
		refuseLock(root, holder, errmsg);
	}
	// (the directory locked is the one the name gave: another put under it before the lock was
	// taken is left as it was, its lock file going again with the lock)
	if (!made.stillNamed()) {
		lock.release();
		throw ZEK::Exception(ZEK::OutputRootLock::lostRootText(root.str()), FUNC_ID);
	}
	// judged again under the lock: a run (a solver's) may have taken the root up and written
	// into it before this set-up got the lock; such a root is that run's, never marked here
	if (!isMarked(root) && !holdsSetUpOnly(rootEntry)) {
		const ZEK::Exception refusal = failureOf(refusalOf(rootEntry, true), lock, true);
		lock.release();
		throw refusal;
	}
	// a root made here whose marker cannot be written goes again: left unmarked, it would stop
	// every later instance (one another instance marked meanwhile keeps its marker)
	try {
		markAsOwn(root);
	}
	catch (ZEK::Exception & ex) {
		// (a root renamed or removed meanwhile: what has the name now is not this set-up's)
		const bool lost = holdsLostRoot(lock);
		const ZEK::Exception failure = failureOf(ex, lock, true);
		lock.release();
		made.removeIfStillNamed();
		if (lost)
			throw failure;
		throw;
	}
}
} // namespace KORVINA_FMI
