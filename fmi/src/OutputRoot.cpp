#include <KORVINA_FMI/OutputRoot.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <thread>

#include <unistd.h>

#include <ZEK/Exception.h>
#include <KORVINA_MODEL/Directories.h>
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

/*! True when root, not marked, holds nothing but what a set-up making and marking it leaves:
	its lock file, temporaries of the root's marker and log, var or results directories holding
	nothing but markers and their temporaries. traces tells whether any of these but the lock
	file is there (an empty directory may be the user's). */
bool holdsSetUpOnly(const fs::path & root, bool & traces) {
	std::error_code ec;
	traces = false;
	for (fs::directory_iterator it(root, ec), end; it != end; it.increment(ec)) {
		if (ec)
			return false;
		const std::string name = it->path().filename().u8string();
		std::error_code statusError;
		if (name == ZEK::OutputRootLock::FILE_NAME && fs::is_regular_file(fs::symlink_status(it->path(), statusError)))
			continue;
		const bool sub = name == "log" || name == "var" || name == "results";
		const bool setUps = sub ? OutputRoot::holdsMarkerOnly(ZEK::Path(it->path().u8string())) : isMarkerFile(it->path());
		// (one gone since it was listed is a temporary renamed meanwhile)
		if (!setUps && entryExists(it->path()))
			return false;
		traces = traces || setUps;
	}
	return !ec;
}

ZEK::Exception notCreatedByTheFMU(const ZEK::Path & root) {
	return ZEK::Exception(ZEK::MessageFormatter("Output directory '%1' exists but was not created by the FMU; "
												"choose a new directory.").arg(root), FUNC_ID);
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
	/*! Lets go of it now (when taken here). */
	void release() {
		if (!m_heldBefore)
			m_lock.release();
	}
	void keep() { m_kept = true; }
private:
	ZEK::OutputRootLock &	m_lock;
	const bool				m_heldBefore;
	bool					m_kept = false;
};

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


ZEK::Path OutputRoot::homeDirectory() {
	return ZEK::Path(KORVINA_MODEL::Directories::homeDirectory());
}


ZEK::Path OutputRoot::defaultOutputRoot(const std::string & instanceName) {
	const ZEK::Path home = homeDirectory();
	if (!home.isValid())
		return ZEK::Path();
	const ZEK::Path base = home / "Korvina6";
	if (!base.isDirectory())
		base.makePath();
	return base / safeDirectoryName(instanceName);
}


bool OutputRoot::isMarked(const ZEK::Path & dir) {
	const fs::path p(dir.str());
	return isRealDirectory(p) && fs::is_regular_file(fs::symlink_status(p / MARKER_FILE));
}


void OutputRoot::mark(const ZEK::Path & dir) {
	const fs::path marker = fs::path(dir.str()) / MARKER_FILE;
	if (entryExists(marker) && fs::is_regular_file(fs::symlink_status(marker)))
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
	if (!fs::is_regular_file(fs::symlink_status(path)))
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
	std::error_code ec;
	std::vector<fs::path> temporaries;
	for (fs::directory_iterator it(p, ec), end; !ec && it != end; it.increment(ec))
		if (it->path().filename() != MARKER_FILE)
			temporaries.push_back(it->path());
	for (const fs::path & temporary : temporaries)
		fs::remove(temporary, ec);
	fs::remove(p / MARKER_FILE, ec);
	fs::remove(p, ec);
}


void OutputRoot::lock(ZEK::OutputRootLock & lock, const ZEK::Path & root) {
	// one lock for FMU instances and solvers alike: two of them must not write to one output root
	if (lock.isHeld() && lock.path() == (root / ZEK::OutputRootLock::FILE_NAME).str())
		return;
	long holder = 0;
	std::string errmsg;
	if (lock.acquire(root.str(), holder, errmsg))
		return;
	if (holder > 0)
		throw ZEK::Exception(ZEK::MessageFormatter("The output directory '%1' is in use by another instance or solver "
			"run (process %2, lock file '%3'); two instances must not write to the same output directory.")
			.arg(root).arg(std::to_string(holder)).arg((root / ZEK::OutputRootLock::FILE_NAME).str()),
			"[InstanceData::initSteps]");
	throw ZEK::Exception(ZEK::MessageFormatter("Cannot lock the output directory '%1': %2").arg(root).arg(errmsg),
						 "[InstanceData::initSteps]");
}


void OutputRoot::prepare(const ZEK::Path & root) {
	ZEK::OutputRootLock lock;
	prepare(root, lock);
}


void OutputRoot::prepare(const ZEK::Path & root, ZEK::OutputRootLock & lock) {
	if (KORVINA_MODEL::Directories::isRootOrHome(root.str()))
		throw ZEK::Exception(ZEK::MessageFormatter("Output directory '%1' must not be the root or the home directory.")
							 .arg(root), FUNC_ID);

	const ZEK::Path parent = root.parentPath();
	if (!parent.exists())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid results parent directory '%1'.").arg(parent), FUNC_ID);

	const fs::path rootEntry(root.str());
	LockTakenHere taken(lock);
	// an empty root may be one that another set-up has just made and not locked yet: it is looked
	// at again for a second (that set-up's lock then refuses this one) before it is refused
	const int LOOKS = 11;
	for (int look = 1; ; ++look) {
		if (!entryExists(rootEntry)) {
			std::error_code ec;
			if (fs::create_directory(rootEntry, ec)) {
				prepareNewRoot(root, lock);
				taken.keep();
				return;
			}
			if (!entryExists(rootEntry) || look == LOOKS)
				throw ZEK::Exception(ZEK::MessageFormatter("Cannot create output directory '%1'.").arg(root), FUNC_ID);
			continue; // made by another set-up meanwhile
		}
		if (isMarked(root))
			break;
		// (an unmarked root holding anything a set-up does not make is never one being made)
		bool traces = false;
		if (!isRealDirectory(rootEntry) || !holdsSetUpOnly(rootEntry, traces))
			throw notCreatedByTheFMU(root);
		// a lock file no run holds is what a set-up killed right after it locked the root leaves
		const bool lockFileLeft = entryExists(rootEntry / ZEK::OutputRootLock::FILE_NAME);
		OutputRoot::lock(lock, root);
		if (isMarked(root))
			break;
		if (holdsSetUpOnly(rootEntry, traces) && (traces || lockFileLeft)) {
			// what a set-up cut short while it made the root left is this one's to take up: it
			// loses nothing
			std::error_code ec;
			for (fs::directory_iterator it(rootEntry, ec), end; !ec && it != end; it.increment(ec))
				if (isRealDirectory(it->path()))
					removeMarkerOnly(ZEK::Path(it->path().u8string()));
			ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path((rootEntry / MARKER_FILE).u8string()));
			break;
		}
		taken.release();
		if (look == LOOKS || !holdsSetUpOnly(rootEntry, traces))
			throw notCreatedByTheFMU(root);
		std::this_thread::sleep_for(std::chrono::milliseconds(100));
	}
	OutputRoot::lock(lock, root);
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
			throw ZEK::Exception(ZEK::MessageFormatter("Directory '%1' was not created by the FMU and is not cleared.")
								 .arg(dir.string()), FUNC_ID);
		throw ZEK::Exception(ZEK::MessageFormatter("Directory '%1' of an earlier instance is still in place; it is "
												   "not cleared.").arg(dir.string()), FUNC_ID);
	}
	mark(root);
	taken.keep();
}


void OutputRoot::prepareNewRoot(const ZEK::Path & root, ZEK::OutputRootLock & lock) {
	const fs::path rootEntry(root.str());
	// locked before it is marked: another set-up finding it meanwhile is refused by the lock; one
	// that holds the lock a moment while it looks at the empty root lets go of it again
	for (int attempt = 1; ; ++attempt) {
		long holder = 0;
		std::string errmsg;
		if (lock.acquire(root.str(), holder, errmsg))
			break;
		if (holder == 0) {
			std::error_code ec;
			fs::remove(rootEntry, ec);
			throw ZEK::Exception(ZEK::MessageFormatter("Cannot lock the output directory '%1': %2").arg(root)
								 .arg(errmsg), "[InstanceData::initSteps]");
		}
		if (attempt == 100)
			throw ZEK::Exception(ZEK::MessageFormatter("The output directory '%1' is in use by another instance or "
				"solver run (process %2, lock file '%3'); two instances must not write to the same output directory.")
				.arg(root).arg(std::to_string(holder)).arg((root / ZEK::OutputRootLock::FILE_NAME).str()),
				"[InstanceData::initSteps]");
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	// a root made here whose marker cannot be written goes again: left unmarked, it would stop
	// every later instance
	try {
		mark(root);
	}
	catch (ZEK::Exception &) {
		lock.release();
		std::error_code ec;
		fs::remove(rootEntry, ec);
		throw;
	}
}

} // namespace KORVINA_FMI
