#include <KORVINA_FMI/InstanceData.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageIndentor.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/Time.h>

#include <KORVINA/ArgParser.h>

#include <ODEKIT/CVodeMemorySerialization.h>
#include <ODEKIT/IntegratorErrorControlled.h>
#include <ODEKIT/IntegratorInterface.h>
#include <ODEKIT/IntegratorSundialsCVODE.h>
#include <ODEKIT/JacobianInterface.h>
#include <ODEKIT/LESInterface.h>
#include <ODEKIT/NumberText.h>
#include <ODEKIT/PrecondInterface.h>
#include <ODEKIT/SolverControlFramework.h>
#include <ODEKIT/StatisticsFormat.h>

#include <TABLO/GeoFile.h>
#include <TABLO/Tablo.h>

#include <KORVINA_MODEL/ModelImpl.h>

#include <KORVINA_FMI/FileUri.h>
#include <KORVINA_FMI/OutputRoot.h>
#include <KORVINA_FMI/OutputValues.h>
#include <KORVINA_FMI/OwnOutputFiles.h>

namespace KORVINA_FMI {

const char * const FMU_GUID = "{8c4e2f7a-5b13-4d9e-a6f0-3e1b7c9d2a54}";

namespace {

const char * const INIT_ID = "[InstanceData::init]";
const char * const STEP_ID = "[InstanceData::integrateTo]";

/*! Makes a handler active while it lives; then the one active before, unless another was made
	active meanwhile. */
class ActiveUntilReplaced {
public:
	explicit ActiveUntilReplaced(ZEK::MessageHandler & handler) :
		m_handler(handler),
		m_previous(ZEK::MessageRouter::instance().active())
	{
		ZEK::MessageRouter::instance().setActive(&m_handler);
	}
	~ActiveUntilReplaced() {
		if (ZEK::MessageRouter::instance().active() == &m_handler)
			ZEK::MessageRouter::instance().setActive(m_previous);
	}
	ActiveUntilReplaced(const ActiveUntilReplaced &) = delete;
	ActiveUntilReplaced & operator=(const ActiveUntilReplaced &) = delete;

private:
	ZEK::MessageHandler &	m_handler;
	ZEK::MessageHandler *	m_previous;
};

void logProgress(const std::string & text) {
	ZEK::postMessage(text, ZEK::MessageType::Progress, INIT_ID, 1);
}

/*! The file of this library (its directory is the install directory); the project file when
	the system cannot tell. */
ZEK::Path libraryPath(const ZEK::Path & fallback) {
	Dl_info info;
	if (::dladdr(reinterpret_cast<void *>(&logProgress), &info) != 0 && info.dli_fname != nullptr
			&& info.dli_fname[0] != '\0')
		return ZEK::Path(info.dli_fname).absolutePath();
	return fallback;
}

/*! The components of an FMU state in their order; absent ones are null. */
struct StateComponents {
	ODEKIT::IntegratorInterface *	m_integrator = nullptr;
	ODEKIT::LESInterface *			m_les = nullptr;
	ODEKIT::PrecondInterface *		m_precond = nullptr;
	ODEKIT::JacobianInterface *		m_jacobian = nullptr;
	KORVINA_MODEL::ModelImpl *		m_model = nullptr;
};

StateComponents componentsOf(KORVINA_MODEL::KorvinaModelFMU & fmuModel) {
	KORVINA_MODEL::setCurrentModel(fmuModel.impl());
	StateComponents c;
	c.m_model = fmuModel.impl();
	c.m_integrator = c.m_model->integratorInterface();
	c.m_les = c.m_model->lesInterface();
	c.m_precond = c.m_model->preconditionerInterface();
	c.m_jacobian = c.m_model->jacobianInterface();
	return c;
}

/*! Bytes of the instance's own part at the end of an FMU state: the hash of the project's output
	definition, the identity of the result files the state belongs to, the number of inputs, their
	values (base units) and the time of the last result rows. */
std::size_t instancePartSize(const KORVINA_MODEL::KorvinaModelFMU & model) {
	return 8 + 8 + 8 + 8*model.m_inputRefs.size() + 8;
}

/*! Writes a double to a position of any alignment and returns the position behind it. */
char * putDouble(char * pos, double value) {
	std::memcpy(pos, &value, 8);
	return pos + 8;
}

/*! Size of a file; 0 when it does not exist. */
std::uintmax_t fileSize(const ZEK::Path & path) {
	std::error_code ec;
	const std::uintmax_t size = std::filesystem::file_size(std::filesystem::u8path(path.str()), ec);
	return ec ? 0 : size;
}

/*! FNV-1a over the bytes. */
void hashBytes(std::uint64_t & hash, const void * data, std::size_t size) {
	const unsigned char * p = static_cast<const unsigned char *>(data);
	for (std::size_t i = 0; i < size; ++i) {
		hash ^= p[i];
		hash *= 0x100000001B3ull;
	}
}

void hashText(std::uint64_t & hash, const std::string & text) {
	hashBytes(hash, text.data(), text.size());
	hashBytes(hash, "\0", 1);
}

void hashNumber(std::uint64_t & hash, double value) {
	hashBytes(hash, &value, 8);
}

/*! The file in var/ of an output root that names the instance whose result files lie there. */
const char * const RESULTS_ID_FILE = "results.id";

/*! A number that tells the result files of one instance from those of every other. */
std::uint64_t newResultsId() {
	std::random_device random;
	const std::uint64_t clock = static_cast<std::uint64_t>(
				std::chrono::steady_clock::now().time_since_epoch().count());
	std::uint64_t id = (static_cast<std::uint64_t>(random()) << 32) ^ random() ^ (clock * 0x9E3779B97F4A7C15ull);
	return id == 0 ? 1 : id;
}

/*! The directory in var/ that holds the result files of the earlier instance. */
const char * const PREVIOUS_RESULTS_DIR = "previous-results";
/*! Where they wait in the output root while the directories are cleared. */
const char * const PREVIOUS_RESULTS_MOVING = ".previous-results";

/*! The journal in var/ of a restore that moves the kept files back into results/: the identity
	of the files being moved, written before the first move and removed after the last (an instance
	cut short in between leaves it, and the next finishes the moves). */
const char * const RESTORING_RESULTS_FILE = "restoring-results.id";

/*! Magic number and version that open the CVODE memory block of the integrator's state. */
const std::int32_t CVODE_BLOCK_MAGIC = 0x464D4932;
const std::int32_t CVODE_BLOCK_VERSION = 1;

/*! The root marker a set-up put on an earlier version's root: removed again on leaving unless
	kept (the set-up went through), when it is still this process's and the root still this
	instance's. */
class MarkOfAnEarlierLayout {
public:
	MarkOfAnEarlierLayout(const ZEK::Path & root, const ZEK::OutputRootLock & lock, bool markedHere) :
		m_root(root), m_lock(lock),
		m_markedHere(markedHere && OutputRoot::readMarker(root).m_pid == static_cast<long>(::getpid()))
	{}
	~MarkOfAnEarlierLayout() {
		if (!m_markedHere || m_kept || !m_lock.isStillNamed())
			return;
		std::error_code ec;
		ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(std::filesystem::u8path(m_root.str()) / OutputRoot::MARKER_FILE).u8string(), ec);
	}
	MarkOfAnEarlierLayout(const MarkOfAnEarlierLayout &) = delete;
	MarkOfAnEarlierLayout & operator=(const MarkOfAnEarlierLayout &) = delete;
	void keep() { m_kept = true; }
private:
	const ZEK::Path					m_root;
	const ZEK::OutputRootLock &		m_lock;
	const bool						m_markedHere;
	bool							m_kept = false;
};

/*! Throws, naming the first one found, when a file an earlier instance left in the output root
	(its logs, its record, its result files and those it kept) is write-protected: the user marked
	it read-only, so the directories are neither cleared nor the files moved, and nothing is changed. */
void refuseWriteProtectedFiles(const ZEK::Path & outputRoot) {
	namespace fs = std::filesystem;
	const fs::path root = fs::u8path(outputRoot.str());
	for (const char * sub : { "log", "var", "results", PREVIOUS_RESULTS_MOVING }) {
		std::error_code ec;
		const fs::path dir = root / sub;
		if (!fs::is_directory(fs::symlink_status(dir, ec)))
			continue;
		std::vector<fs::path> found;
		for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
			if (KORVINA_MODEL::ModelImpl::resultFileWriteProtected(ZEK::Path(it->path().u8string())))
				found.push_back(it->path());
		if (found.empty())
			continue;
		std::sort(found.begin(), found.end());
		throw ZEK::Exception(ZEK::MessageFormatter("Couldn't write file '%1': the file is write-protected. The files of "
			"the earlier run in the output directory '%2' are left as they are; make the file writable or choose "
			"another output directory.").arg(found.front().u8string()).arg(outputRoot), INIT_ID);
	}
}

std::uint64_t readId(const std::filesystem::path & file);

/*! Removes what writes of an identity file left beside it: the temporary of this process (whose
	removal failed when the write failed) and those of processes no longer running. */
void removeIdTemporaries(const std::filesystem::path & file) {
	std::error_code ec;
	ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(ZEK::SafeFileReplacement::temporaryPathFor(ZEK::Path(file.u8string()),
		".tmp" + std::to_string(static_cast<long long>(::getpid()))).str()).u8string(), ec);
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path(file.u8string()));
}

/*! The journal in the output root of a keeping of the earlier instance's result files (see
	keepPreviousResults()). */
std::filesystem::path keepingJournal(const std::filesystem::path & root) {
	return root / (std::string(PREVIOUS_RESULTS_MOVING) + ".id");
}

/*! Removes the journal of a keeping that is over (the files kept, or back where they were) and
	what writing it left. */
void removeKeepingJournal(const std::filesystem::path & root) {
	std::error_code ec;
	ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(keepingJournal(root)).u8string(), ec);
	removeIdTemporaries(keepingJournal(root));
}

/*! How many entries of the user's were found, for a message naming the first ("10 such entries"). */
std::string suchEntries(std::size_t count) {
	return count == 1 ? std::string("the only such entry") : std::to_string(count) + " such entries";
}

/*! The names of the model's result files and of their geometry files. */
std::vector<std::string> resultFileNames(KORVINA_MODEL::ModelImpl & model) {
	std::vector<std::string> names;
	auto add = [&names](const ZEK::Path & path) {
		// (a file of a model whose set-up failed may have no name yet)
		if (!path.isValid())
			return;
		const std::string name = path.filename().str();
		if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
			names.push_back(name);
	};
	for (TABLO::Tablo * file : resultFiles(model)) {
		add(file->m_filename);
		if (file->m_geoFile.isValid())
			add(file->m_geoFile);
	}
	if (model.m_pendingGeoFile != nullptr)
		add(model.m_pendingGeoFile->m_filename);
	return names;
}

/*! The log, var and results directories an earlier instance left in an output root, set aside
	(moved into one directory of the root) while a new instance sets up: put back as they were
	when the set-up fails, and once it has completed removed with the earlier instance's files,
	which must be all they hold (see OwnOutputFiles: the user's files there stop the set-up). A
	set-up cut short (the process killed) leaves them set aside, and the next instance puts them
	back first. The directory they are set aside in names the process of the set-up and the
	directories that were in the root before (its marker): putting back removes only a directory
	that set-up made, never one it did not move or that the FMU did not mark. */
class EarlierOutputDirs {
private:
	/*! The record of a set-up that sets the directories aside (see recordedSetUp()). */
	struct SetUp {
		/*! The process of the set-up; 0 when not known. */
		long						m_pid = 0;
		/*! The directories that were in the root before it. */
		std::vector<std::string>	m_present;
		/*! True when the directory set aside was not named (made by an earlier version). */
		bool						m_unnamed = false;
	};

public:
	explicit EarlierOutputDirs(const ZEK::Path & outputRoot) :
		m_root(std::filesystem::u8path(outputRoot.str())),
		m_aside(m_root / ".earlier-output"),
		m_discarded(m_root / ".earlier-output.discarded")
	{
	}

	/*! Puts back what a set-up cut short left aside (the files it kept of the instance before are
		handed to the next keeping as the journal of that keeping expects them), and removes what
		a completed one did not finish removing. */
	void finishInterrupted() const {
		namespace fs = std::filesystem;
		std::error_code ec;
		removeOwnFiles(m_discarded, {});
		if (!fs::is_directory(fs::symlink_status(m_aside, ec)))
			return;
		const SetUp setUp = recordedSetUp();
		const fs::path kept = m_root / "var" / PREVIOUS_RESULTS_DIR;
		const fs::path moving = m_root / PREVIOUS_RESULTS_MOVING;
		// (a var/ of the cut set-up only: one it did not move stays with what it holds)
		if (fs::is_directory(fs::symlink_status(m_aside / "var", ec)) && !fs::exists(fs::symlink_status(moving, ec))
				&& fs::is_directory(fs::symlink_status(kept, ec)) && madeBy(m_root / "var", setUp)) {
			ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(kept).u8string(), std::filesystem::path(moving).u8string(), ec);
			// (the var/ that holds them is never removed with them: they wait there for the next; in
			// a root that lost its name they stay as they are, with what is aside, told with the loss)
			if (ec && !rootHeld()) {
				putBack(setUp);
				ZEK::OutputRootLock::checkPlace(m_root.u8string());
			}
			if (ec)
				throw ZEK::Exception(ZEK::MessageFormatter("Cannot move the result files of an earlier instance "
					"kept in '%1' out of the directories of a set-up cut short (%2): they are left there, and the "
					"directories of the instance before it in '%3'; nothing is changed.").arg(kept.u8string())
					.arg(ec.message()).arg(m_aside.u8string()), INIT_ID);
		}
		putBack(setUp);
	}

	/*! Throws when directories set aside are still there (after finishInterrupted(): something
		stands in their place that is neither the set-up's nor empty), naming them and what stands
		there; nothing is changed, and their record stays as it is. */
	void refuseHeldAside() const {
		namespace fs = std::filesystem;
		std::error_code ec;
		if (!fs::exists(fs::symlink_status(m_aside, ec)))
			return;
		std::string held;
		std::string standing;
		for (const char * sub : SUBS) {
			if (!fs::exists(fs::symlink_status(m_aside / sub, ec)))
				continue;
			held += (held.empty() ? "'" : ", '") + (m_aside / sub).u8string() + "'";
			if (fs::exists(fs::symlink_status(m_root / sub, ec)))
				standing += (standing.empty() ? "'" : ", '") + (m_root / sub).u8string() + "'";
		}
		if (held.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("The output directory '%1' holds '%2', the name under which the "
				"FMU sets the directories of an earlier instance aside, with entries the FMU did not write there; "
				"nothing is changed. Move it out of the output directory or choose another output directory.")
				.arg(m_root.u8string()).arg(m_aside.u8string()), INIT_ID);
		const std::string where = standing.empty() ? std::string()
			: ", as their place is taken by " + standing + ", with files the set-up cut short did not make there";
		throw ZEK::Exception(ZEK::MessageFormatter("The directories of an earlier instance held aside in %1 cannot be "
			"put back%2; nothing is changed. Move these out of the output directory or choose another output "
			"directory.").arg(held).arg(where), INIT_ID);
	}

	/*! Moves log, var and results (those the FMU made) aside; nothing is changed when a move fails. */
	void setAside() {
		namespace fs = std::filesystem;
		std::error_code ec;
		if (!OutputRoot::isMarked(ZEK::Path(m_root.u8string())))
			return;
		m_setUp = SetUp{ static_cast<long>(::getpid()), {} };
		m_movedCount = 0;
		for (const char * sub : SUBS) {
			if (fs::exists(fs::symlink_status(m_root / sub, ec)))
				m_setUp.m_present.push_back(sub);
			if (OutputRoot::isMarked(ZEK::Path((m_root / sub).u8string())))
				m_moved.push_back(sub);
		}
		if (!ZEK::OutputRootLock::makeDirectories(m_aside.u8string(), ec)) {
			m_moved.clear();
			// (one held aside already is never taken over: its record would be lost)
			if (!ec)
				refuseHeldAside();
			throw ZEK::Exception(ZEK::MessageFormatter("Cannot create the directory '%1' for the files of the earlier "
				"instance (%2).").arg(m_aside.u8string()).arg(ec ? ec.message() : std::string("it exists")), INIT_ID);
		}
		// named before anything is moved: a set-up cut short is undone by the next instance
		try {
			OutputRoot::recordFiles(ZEK::Path(m_aside.u8string()), m_setUp.m_present);
		}
		catch (ZEK::Exception &) {
			m_moved.clear();
			putBack(m_setUp);
			throw;
		}
		for (std::size_t i = 0; i < m_moved.size(); ++i) {
			const fs::path from = m_root / m_moved[i];
			ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(from).u8string(), std::filesystem::path(m_aside / m_moved[i]).u8string(), ec);
			if (ec) {
				const std::string reason = ec.message();
				putBack(m_setUp);
				m_moved.clear();
				m_movedCount = 0;
				// (a root that lost its name fails the set-up as that)
				ZEK::OutputRootLock::checkPlace(from.u8string());
				throw ZEK::Exception(ZEK::MessageFormatter("Cannot move the directory '%1' of the earlier instance "
					"aside (%2).").arg(from.u8string()).arg(reason), INIT_ID);
			}
			m_movedCount = i + 1;
		}
		m_active = true;
	}

	/*! The files the set-up made since in the directories it made (also one where none was set
		aside) are removed, with these directories, and those set aside put back; a directory in
		the root that it did not make stays (and one set aside for it then too). One that holds
		nothing but a marker, whole or cut, and temporaries of the marker is the set-up's too when
		one was set aside for it or none was there before (it was cut short while marking it):
		removing it loses nothing. Every other entry stays, with its directory and the marker
		(the earlier results kept in var/ too), and the directory set aside for it with the
		record; returns these entries. */
	std::vector<ZEK::Path> putBack(const SetUp & setUp) const {
		namespace fs = std::filesystem;
		std::error_code ec;
		std::vector<ZEK::Path> left;
		// (a root that lost its name holds another run's files now: nothing is removed or moved
		// there, and what stays aside is told with the loss)
		if (!rootHeld()) {
			for (const char * sub : SUBS)
				ZEK::OutputRootLock::noteLeftIfLost((m_aside / sub).u8string(), movedHere(sub));
			return left;
		}
		for (const char * sub : SUBS) {
			const bool setAside = fs::exists(fs::symlink_status(m_aside / sub, ec));
			const bool wasThere = std::find_if(setUp.m_present.begin(), setUp.m_present.end(),
				[sub](const std::string & name) { return name == sub; }) != setUp.m_present.end();
			const fs::path dir = m_root / sub;
			if ((setAside || !wasThere) && madeBy(dir, setUp)) {
				const std::vector<ZEK::Path> kept = OwnOutputFiles(kindOf(sub), ZEK::Path(dir.u8string()),
					resultNamesOf(setUp)).removeOwnFiles(OwnOutputFiles::KeptResults::Stay);
				left.insert(left.end(), kept.begin(), kept.end());
			}
			else if ((setAside || (!wasThere && !setUp.m_unnamed)) && OutputRoot::holdsMarkerOnly(ZEK::Path(dir.u8string()))) {
				OutputRoot::removeMarkerOnly(ZEK::Path(dir.u8string()));
			}
			// (over an empty directory only: one holding anything makes the move fail)
			if (setAside) {
				ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(m_aside / sub).u8string(), std::filesystem::path(m_root / sub).u8string(), ec);
				// (what has its name now, a link or another's folder, is never taken for it: it
				// stays aside with the record, for the next instance and named)
				if (ec && fs::exists(fs::symlink_status(m_aside / sub, ec)))
					m_notBack.push_back(m_aside / sub);
			}
		}
		if (m_notBack.empty())
			removeRecord(m_aside);
		return left;
	}

	/*! After a set-up that failed: as the earlier instance left them (resultNames: the project's
		result files the set-up may have written). Returns the entries that kept a directory the
		set-up made from its removal (see putBack()). */
	std::vector<ZEK::Path> restore(const std::vector<std::string> & resultNames) {
		std::vector<ZEK::Path> left;
		if (m_active) {
			m_resultNames = resultNames;
			left = putBack(m_setUp);
		}
		m_active = false;
		return left;
	}

	/*! After a completed set-up whose check found nothing but the earlier instance's files in the
		directories set aside (see foreignEntries()): they are removed (one move first, so that a
		removal cut short is never taken for a set-up cut short). */
	void discard() {
		namespace fs = std::filesystem;
		if (!m_active)
			return;
		m_active = false;
		std::error_code ec;
		ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(m_aside).u8string(), std::filesystem::path(m_discarded).u8string(), ec);
		removeOwnFiles(ec ? m_aside : m_discarded, m_resultNames);
	}

	/*! True when the directories were set aside (and are not back yet). */
	bool active() const { return m_active; }

	/*! The directories set aside that putBack() could not move back (their place taken): they
		stay aside with the record. */
	const std::vector<std::filesystem::path> & notPutBack() const { return m_notBack; }

	/*! The directories of an earlier instance whose removal left something in them (see discard()
		and finishInterrupted()): hidden in the root, they would hold their files unseen. */
	std::vector<ZEK::Path> leftAfterRemoval() const {
		namespace fs = std::filesystem;
		std::vector<ZEK::Path> left;
		std::error_code ec;
		if (m_active)
			return left;
		for (const fs::path & dir : { m_aside, m_discarded })
			if (fs::exists(fs::symlink_status(dir, ec)))
				left.emplace_back(dir.u8string());
		return left;
	}

	/*! The entries of the directories set aside that are no files of the earlier instance (see
		OwnOutputFiles; resultNames are the project's), named where they are once put back, and
		those an earlier removal left. */
	std::vector<ZEK::Path> foreignEntries(const std::vector<std::string> & resultNames) {
		namespace fs = std::filesystem;
		m_resultNames = resultNames;
		std::vector<ZEK::Path> foreign;
		// (what an earlier removal left: the directory must be free for this one)
		std::error_code ec;
		for (const char * sub : SUBS)
			if (fs::is_directory(fs::symlink_status(m_discarded / sub, ec))) {
				const std::vector<ZEK::Path> left = OwnOutputFiles(kindOf(sub), ZEK::Path((m_discarded / sub).u8string()),
																   resultNames).foreignEntries();
				foreign.insert(foreign.end(), left.begin(), left.end());
			}
		if (!m_active)
			return foreign;
		for (const char * sub : m_moved) {
			const fs::path aside = m_aside / sub;
			for (const ZEK::Path & entry : OwnOutputFiles(kindOf(sub), ZEK::Path(aside.u8string()), resultNames)
					.foreignEntries())
				foreign.emplace_back((m_root / sub / fs::u8path(entry.str()).lexically_relative(aside)).u8string());
		}
		return foreign;
	}

private:
	static constexpr const char * SUBS[] = { "log", "var", "results" };

	/*! False once the root lost its name (see ZEK::OutputRootLock::checkPlace()). */
	bool rootHeld() const {
		try {
			ZEK::OutputRootLock::checkPlace(m_root.u8string());
		}
		catch (ZEK::Exception &) {
			return false;
		}
		return true;
	}

	/*! True when this set-up moved the directory sub aside (see setAside()). */
	bool movedHere(const char * sub) const {
		for (std::size_t i = 0; i < m_movedCount && i < m_moved.size(); ++i)
			if (std::strcmp(m_moved[i], sub) == 0)
				return true;
		return false;
	}

	/*! What the directory set aside names of the set-up that made it: none, when it was cut
		short before naming it (nothing was moved then) or was made by an earlier version, which
		did not name it. */
	SetUp recordedSetUp() const {
		SetUp setUp;
		const OutputRoot::Marker marker = OutputRoot::readMarker(ZEK::Path(m_aside.u8string()));
		setUp.m_pid = marker.m_pid;
		setUp.m_present = marker.m_names;
		setUp.m_unnamed = marker.m_pid == 0;
		return setUp;
	}

	/*! True when dir is a directory the FMU marked in the set-up's process. Without a name (an
		earlier version's directory set aside) a directory marked by a process no longer running
		is taken as the set-up's when one was set aside for it, as that version did. */
	bool madeBy(const std::filesystem::path & dir, const SetUp & setUp) const {
		if (!OutputRoot::isMarked(ZEK::Path(dir.u8string())))
			return false;
		const long pid = OutputRoot::readMarker(ZEK::Path(dir.u8string())).m_pid;
		if (pid == 0)
			return false;
		if (!setUp.m_unnamed)
			return pid == setUp.m_pid;
		std::error_code ec;
		return pid != static_cast<long>(::getpid())
				&& std::filesystem::exists(std::filesystem::symlink_status(m_aside / dir.filename(), ec))
				&& ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
	}

	/*! The names of the result files a set-up may have written before it recorded them: the
		project's when known (a set-up of this instance), else those the earlier instance's result
		directories record (a set-up cut short ran the same project as a rule; a file of another
		name keeps its directory). */
	std::vector<std::string> resultNamesOf(const SetUp & setUp) const {
		if (setUp.m_pid == static_cast<long>(::getpid()) && !m_resultNames.empty())
			return m_resultNames;
		std::vector<std::string> names = m_resultNames;
		for (const std::filesystem::path & dir : { m_aside / "results", m_root / PREVIOUS_RESULTS_MOVING,
				m_root / "var" / PREVIOUS_RESULTS_DIR, m_aside / "var" / PREVIOUS_RESULTS_DIR })
			for (const std::string & name : OutputRoot::readMarker(ZEK::Path(dir.u8string())).m_names)
				if (std::find(names.begin(), names.end(), name) == names.end())
					names.push_back(name);
		return names;
	}

	/*! Removes the name of the set-up from dir (and a cut writing of it) and dir when nothing
		else is left there. */
	static void removeRecord(const std::filesystem::path & dir) {
		namespace fs = std::filesystem;
		std::error_code ec;
		for (const char * sub : SUBS)
			if (fs::exists(fs::symlink_status(dir / sub, ec)))
				return;
		const ZEK::Path record((dir / OutputRoot::MARKER_FILE).u8string());
		ZEK::SafeFileReplacement::removeStaleTemporariesOf(record);
		ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(dir / OutputRoot::MARKER_FILE).u8string(), ec);
		ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(dir).u8string(), ec);
	}

	static OwnOutputFiles::Kind kindOf(const char * sub) {
		return std::strcmp(sub, "log") == 0 ? OwnOutputFiles::Kind::Log
			: std::strcmp(sub, "var") == 0 ? OwnOutputFiles::Kind::Var : OwnOutputFiles::Kind::Results;
	}

	/*! Removes the earlier instance's files from the directories set aside in dir, and dir when
		nothing else is left; every other entry stays. */
	static void removeOwnFiles(const std::filesystem::path & dir, const std::vector<std::string> & resultNames) {
		namespace fs = std::filesystem;
		std::error_code ec;
		if (!fs::is_directory(fs::symlink_status(dir, ec)))
			return;
		for (const char * sub : SUBS)
			if (fs::is_directory(fs::symlink_status(dir / sub, ec)))
				OwnOutputFiles(kindOf(sub), ZEK::Path((dir / sub).u8string()), resultNames).removeOwnFiles();
		removeRecord(dir);
	}

	const std::filesystem::path	m_root;
	const std::filesystem::path	m_aside;
	const std::filesystem::path	m_discarded;
	std::vector<const char *>	m_moved;
	/*! How many of m_moved are aside (the first ones). */
	std::size_t					m_movedCount = 0;
	/*! This set-up (see setAside()). */
	SetUp						m_setUp;
	/*! The result files of the project (see foreignEntries()). */
	std::vector<std::string>	m_resultNames;
	bool						m_active = false;
	/*! See notPutBack(). */
	mutable std::vector<std::filesystem::path>	m_notBack;
};

} // namespace


InstanceData::InstanceData(const fmi2CallbackFunctions & functions, const std::string & instanceName,
						   const std::string & resourceLocation, bool loggingOn, bool modelExchange) :
	InstanceDataCommon(functions, instanceName, resourceLocation, loggingOn, modelExchange)
{
	m_fmuModelInterface = &m_fmuModel;
}


InstanceData::~InstanceData() {
	// (the lock of the output root goes with its member, after the model's)
	// hosts that free and re-create instances at once get a moment for files to settle
	std::this_thread::sleep_for(std::chrono::milliseconds(100));
	KORVINA_MODEL::setCurrentModel(m_fmuModel.impl());
}


InstanceData::LostRootTeller::~LostRootTeller() {
	try {
		if (m_instance.rootLost() && !m_instance.lostRootTold())
			m_instance.logger(fmi2Error, "error", m_instance.failureText(std::string()));
	}
	catch (...) {}
}


void InstanceData::init() {
	logger(fmi2OK, "progress", "Starting initialization.");
	// the warnings and errors of the steps before the instance's own handler exists (it is made
	// with the log file) reach the host through a handler without a file
	HostMessageHandler setUpHandler(*this);
	setUpHandler.setConsoleVerbosityLevel(ZEK::MessageRouter::instance().active()->m_consoleVerbosity);
	setUpHandler.setLogfileVerbosityLevel(1);
	const ActiveUntilReplaced setUpActive(setUpHandler);
	m_cutLogFiles.clear();
	m_earlierLogFailures = ODEKIT::failedLogFiles();
	KORVINA_MODEL::setCurrentModel(m_fmuModel.impl());
	try {
		initSteps();
	}
	catch (ZEK::Exception & ex) {
		// the host sees the reason too (the file and what the system said), not the last step only
		std::string text;
		const auto & stack = ex.messageStack();
		for (auto it = stack.rbegin(); it != stack.rend(); ++it)
			if (!it->m_message.empty())
				text += (text.empty() ? "" : " ") + it->m_message;
		logger(fmi2Error, "error", ZEK::MessageFormatter("Exception caught: %1").arg(failureText(text)).str());
		throw ZEK::Exception(ex, "Exception caught.", INIT_ID);
	}
	catch (std::exception & ex) {
		logger(fmi2Error, "error", ZEK::MessageFormatter("Exception caught: %1").arg(failureText(ex.what())).str());
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Exception caught: %1").arg(ex.what()), INIT_ID);
	}
	logger(fmi2OK, "progress", "Initialization complete.");
	logProgress("Model initialization finished.\n");
}


bool InstanceData::checkLogFiles(bool nameAll) {
	if (m_messageHandler == nullptr)
		return true;
	const std::string logDir = m_fmuModel.dirs().logDir.str() + "/";
	std::vector<std::string> cut;
	for (const std::string & path : ODEKIT::failedLogFiles())
		if (path.compare(0, logDir.size(), logDir) == 0
			&& std::find(m_earlierLogFailures.begin(), m_earlierLogFailures.end(), path) == m_earlierLogFailures.end())
			cut.push_back(path);
	// (not the screen log of a set-up that was taken apart: the earlier instance's is in its place)
	const bool handlerCut = m_messageHandler->logFileWriteFailed()
		&& std::find(m_earlierLogFailures.begin(), m_earlierLogFailures.end(), m_messageHandler->logFilePath())
			== m_earlierLogFailures.end();
	if (handlerCut)
		cut.push_back(m_messageHandler->logFilePath());
	bool complete = true;
	for (std::size_t i = 0; i < cut.size(); ++i) {
		const std::string & path = cut[i];
		const bool named = std::find(m_cutLogFiles.begin(), m_cutLogFiles.end(), path) != m_cutLogFiles.end();
		if (!named)
			m_cutLogFiles.push_back(path);
		if (named && !nameAll)
			continue;
		complete = false;
		const std::string text = handlerCut && i + 1 == cut.size() ? ODEKIT::logFileCutMessage(*m_messageHandler)
			: ODEKIT::logFileCutMessage(path);
		// (straight to the instance's handler: the call may have left another one active)
		warn(text, "[InstanceData::checkLogFiles]");
	}
	return complete;
}


std::string InstanceData::failureText(const std::string & cause) const {
	if (!rootLost())
		return cause;
	m_lostRootTold = true;
	const std::string & file = m_rootLock.path();
	const std::string root = file.substr(0, file.size() - std::strlen(ZEK::OutputRootLock::FILE_NAME) - 1);
	// (the loss alone, told when the instance is freed, says where its files are now, as the
	// solvers tell it)
	if (cause.empty())
		return ZEK::OutputRootLock::lostRootWhereText(root);
	const std::string lost = ZEK::OutputRootLock::lostRootText(root);
	// (a cause that is the lost root itself is said once)
	std::string rest = cause;
	for (std::size_t at = rest.find(lost); at != std::string::npos; at = rest.find(lost)) {
		rest.erase(at, lost.size());
		if (at > 0 && at < rest.size() && rest[at - 1] == ' ' && rest[at] == ' ')
			rest.erase(at, 1);
	}
	const std::size_t first = rest.find_first_not_of(" \n");
	const std::size_t last = rest.find_last_not_of(" \n");
	rest = first == std::string::npos ? std::string() : rest.substr(first, last - first + 1);
	// and where the folder is now with what the instance left there (the earlier instance's files
	// it had set aside), as the loss alone is told
	return (rest.empty() ? lost : lost + " " + rest) + ZEK::OutputRootLock::lostRootPlaceText(root);
}


void InstanceData::lockOutputRoot(const ZEK::Path & outputRoot) {
	OutputRoot::lock(m_rootLock, outputRoot);
}


void InstanceData::initSteps() {
	KORVINA_MODEL::ModelImpl & model = *m_fmuModel.impl();

	// project file in the resources directory
	const ZEK::Path projectFile = fileUriToPath(m_resourceLocation) / "Project.k6p";

	KORVINA::ArgParser args;
	args.m_projectFile = projectFile;
	args.m_executablePath = libraryPath(projectFile);

	// output root: the parameter, else one directory per instance in the home directory
	ZEK::Path outputRoot(m_resultRootDir);
	if (!outputRoot.isValid()) {
		outputRoot = OutputRoot::defaultOutputRoot(m_instanceName);
		if (!outputRoot.isValid())
			throw ZEK::Exception("No output directory is specified inside string parameter 'resultRootDir' and "
								 "home directory could not be determined.", INIT_ID);
		m_resultRootDir = outputRoot.str();
	}
	// one base for a relative root: the working directory of the process
	outputRoot = outputRoot.absolutePath();
	// one instance at a time per output root: taken before the earlier instance's files are moved.
	// A root that was not marked here is made or taken up under its lock; one another instance
	// marked by the time it is judged there is an earlier instance's root like any other
	bool earlierRoot = OutputRoot::isMarked(outputRoot);
	const bool wasMarked = earlierRoot;
	if (earlierRoot)
		lockOutputRoot(outputRoot);
	else
		earlierRoot = OutputRoot::claim(outputRoot, m_rootLock);
	// an earlier version's root (its directories marked, the root not) was marked just now: a
	// refused set-up leaves it unmarked, as it found it
	MarkOfAnEarlierLayout layoutMark(outputRoot, m_rootLock, earlierRoot && !wasMarked);
	// a set-up cut short left the earlier instance's directories aside: they are put back first
	EarlierOutputDirs earlier(outputRoot);
	if (earlierRoot) {
		earlier.finishInterrupted();
		// what could not be put back stays aside with its record, and this set-up is refused
		earlier.refuseHeldAside();
		// a file the user marked read-only keeps the earlier instance's files where they are
		refuseWriteProtectedFiles(outputRoot);
	}
	// the rows an earlier instance left there are moved aside before the directories are cleared;
	// where they came from, so that a failed set-up puts them back
	namespace fs = std::filesystem;
	const fs::path root = fs::u8path(outputRoot.str());
	const fs::path moving = root / PREVIOUS_RESULTS_MOVING;
	std::error_code statusError;
	const bool takenUp = fs::exists(fs::symlink_status(moving, statusError));
	const fs::path source = readId(root / "var" / RESULTS_ID_FILE) != 0 ? root / "results"
																		  : root / "var" / PREVIOUS_RESULTS_DIR;
	// (in results/ the identity is always a leftover, of a removal that failed: var/ names them)
	const bool sourceHadId = source != root / "results"
		&& fs::exists(fs::symlink_status(source / RESULTS_ID_FILE, statusError));
	if (!earlierRoot)
		m_previousResultsId = 0;
	const ZEK::Path kept = earlierRoot ? keepPreviousResults(outputRoot) : ZEK::Path();
	// files taken up from a set-up cut short came from results/ when var/ names them, else from
	// var/previous-results: a failed set-up puts them back there (when the place is free)
	fs::path takenUpHome = moving;
	if (takenUp && kept.isValid()) {
		const std::uint64_t varId = readId(root / "var" / RESULTS_ID_FILE);
		// (while var/ names them, a results/ in the root is what a failed set-up could not take
		// apart: its own files go, anything else keeps it)
		const fs::path results = root / "results";
		if (varId == m_previousResultsId && OutputRoot::isMarked(ZEK::Path(results.u8string())))
			OwnOutputFiles(OwnOutputFiles::Kind::Results, ZEK::Path(results.u8string())).removeOwnFiles();
		// (and one emptied down to the folder, its marker gone)
		else if (varId == m_previousResultsId && fs::is_directory(fs::symlink_status(results, statusError))
				 && fs::is_empty(results, statusError))
			ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(results).u8string(), statusError);
		if (varId == m_previousResultsId && !fs::exists(fs::symlink_status(root / "results", statusError)))
			takenUpHome = root / "results";
		else if (varId == 0 && OutputRoot::isMarked(ZEK::Path((root / "var").u8string()))
				 && !fs::exists(fs::symlink_status(root / "var" / PREVIOUS_RESULTS_DIR, statusError)))
			takenUpHome = root / "var" / PREVIOUS_RESULTS_DIR;
	}
	// a set-up that fails leaves log/, var/ and results/ as the earlier instance left them
	const auto putBackEarlierFilesAsFound = [&]() {
		std::error_code ignored;
		// the screen log of this set-up goes with its log directory: the earlier instance's put
		// back there is never written to, and no later message takes it for a file cut
		if (m_messageHandler != nullptr)
			m_messageHandler->closeLogFile();
		// so do the other logs of this set-up: they take no more lines, and the failed writes of
		// files removed with the directory are not named as cuts of the earlier instance's files
		const bool logsGo = earlier.active();
		if (logsGo)
			ODEKIT::keepEarlierLogFiles((root / "log").u8string() + "/");
		// (in a root that lost its name the earlier instance's files stay where they are: what has
		// the name now is another's, and where they are is told with the loss)
		if (kept.isValid() && m_previousResultsDir.isValid()) {
			ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(fs::u8path(m_previousResultsDir.str())).u8string(), std::filesystem::path(moving).u8string(), ignored);
			if (ignored && rootLost())
				ZEK::OutputRootLock::noteLeftIfLost(fs::u8path(m_previousResultsDir.str()).u8string(), true);
			else if (ignored)
				warn(ZEK::MessageFormatter("Cannot move the result files of the earlier "
					"instance kept in '%1' back (%2): they are left there, and the directories of the earlier "
					"instance stay aside in '%3' until the next instance puts them back.").arg(m_previousResultsDir)
					.arg(ignored.message()).arg((root / ".earlier-output").u8string()).str(), INIT_ID);
		}
		else if (kept.isValid() && rootLost())
			ZEK::OutputRootLock::noteLeftIfLost(moving.u8string(), true);
		m_previousResultsDir = ZEK::Path();
		m_previousResultsId = 0;
		// (the result files the model has named so far)
		const std::vector<ZEK::Path> left = earlier.restore(resultFileNames(model));
		for (const fs::path & aside : earlier.notPutBack())
			warn(ZEK::MessageFormatter("The directory of the earlier instance cannot be put back at '%1', as something "
				"else has that name now: its files stay in '%2' until the next instance puts them back there.")
				.arg((root / aside.filename()).u8string()).arg(aside.u8string()).str(), INIT_ID);
		if (!left.empty())
			warn(ZEK::MessageFormatter("The output directory '%1' holds '%2', which this "
				"set-up did not write (%3 in the directories it made): it is left there.").arg(outputRoot)
				.arg(left.front()).arg(suchEntries(left.size())).str(), INIT_ID);
		if (logsGo) {
			m_earlierLogFailures = ODEKIT::failedLogFiles();
			if (m_messageHandler != nullptr && m_messageHandler->logFileWriteFailed())
				m_earlierLogFailures.push_back(m_messageHandler->logFilePath());
		}
		// what stays aside waits for the next instance with its record, which tells the directories
		// of this set-up by what was there before it: the kept files wait as they are, too (and in a
		// root that lost its name, where the names are another's)
		if (!kept.isValid() || rootLost() || fs::exists(fs::symlink_status(root / ".earlier-output", ignored)))
			return;
		if (takenUp) {
			if (takenUpHome == moving || fs::exists(fs::symlink_status(takenUpHome, ignored)))
				return;
			// (in results/ var/ names them: the identity inside was written when they were taken)
			if (takenUpHome == root / "results")
				ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(moving / RESULTS_ID_FILE).u8string(), ignored);
			removeIdTemporaries(moving / RESULTS_ID_FILE);
			ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(moving).u8string(), std::filesystem::path(takenUpHome).u8string(), ignored);
			if (!fs::exists(fs::symlink_status(moving, ignored)))
				removeKeepingJournal(root);
			return;
		}
		// (a place still taken, by a directory of this set-up that could not be removed: they wait
		// with their identity for the next instance, which takes them up; the move replaces an
		// empty one)
		if (fs::exists(fs::symlink_status(source, ignored))
				&& !(fs::is_directory(fs::symlink_status(source, ignored)) && fs::is_empty(source, ignored)))
			return;
		if (!sourceHadId)
			ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(moving / RESULTS_ID_FILE).u8string(), ignored);
		removeIdTemporaries(moving / RESULTS_ID_FILE);
		ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(moving).u8string(), std::filesystem::path(source).u8string(), ignored);
		if (!fs::exists(fs::symlink_status(moving, ignored)))
			removeKeepingJournal(root);
	};
	// (kept aside in the hidden folder, as when their place is taken: named, so that none is unseen)
	const auto putBackEarlierFiles = [&]() {
		putBackEarlierFilesAsFound();
		std::error_code ignored;
		if (kept.isValid() && !rootLost() && fs::exists(fs::symlink_status(moving, ignored)))
			warn(ZEK::MessageFormatter("The result files of the earlier instance stay in '%1' until the next "
				"instance puts them back.").arg(moving.u8string()).str(), INIT_ID);
	};
	try {
		if (earlierRoot)
			earlier.setAside();
		OutputRoot::prepare(outputRoot, m_rootLock);
		args.setOption(args.longOption(ZEK::SolverArgsParser::DO_OUTPUT_DIR), outputRoot.str());

		try {
			m_fmuModel.setupDirectories(args, projectFile);
			const KORVINA_MODEL::Directories & dirs = m_fmuModel.dirs();
			for (const ZEK::Path & dir : { dirs.logDir, dirs.varDir, dirs.resultsDir })
				OutputRoot::mark(dir);
			// (var/ names this instance's files once it writes rows or restores a state)
			m_resultsId = newResultsId();
			m_resultsIdWritten = false;
			m_previousResultsDir = ZEK::Path();
			if (kept.isValid()) {
				namespace fs = std::filesystem;
				const ZEK::Path target = dirs.varDir / PREVIOUS_RESULTS_DIR;
				std::error_code ec;
				ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(fs::u8path(kept.str())).u8string(), std::filesystem::path(fs::u8path(target.str())).u8string(), ec);
				// (they are put back where they were, with whatever else the user keeps there; a var/
				// no longer at its name is told as that, not by the error of a move into nowhere)
				const std::string varNow = ec ? ZEK::OutputRootLock::folderNow(target.str()) : std::string();
				if (ec && (!varNow.empty() || ZEK::OutputRootLock::folderRemoved(target.str())))
					throw ZEK::Exception(ZEK::MessageFormatter("Cannot keep the result files of the earlier instance "
						"in '%1': the folder '%2' of this instance was renamed, removed or replaced meanwhile%3, and "
						"nothing is put at its name now.").arg(target).arg(dirs.varDir)
						.arg(varNow.empty() ? std::string() : " (it is at '" + ZEK::Path(varNow).parentPath().str() + "' now)"),
						INIT_ID);
				if (ec)
					throw ZEK::Exception(ZEK::MessageFormatter("Cannot keep the result files of the earlier instance "
						"in '%1' (%2).").arg(target).arg(ec.message()), INIT_ID);
				m_previousResultsDir = target;
			}
			setupMessageHandler(dirs.logDir / "screenlog.txt");
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Error creating project/ output directories.", INIT_ID);
		}

		logProgress("KORVINA 6 - FMI co-simulation interface\n"
					"All rights reserved.\n"
					"Developed by the Korvina development team.\n"
					"Contact: see the documentation of the Korvina editor.\n"
					"\n");
		KORVINA_MODEL::ModelImpl::printVersionStrings();
		ODEKIT::SolverControlFramework::printVersionInfo();
		logProgress("\n");

		try {
			m_fmuModel.init(args);
			// (the earlier instance's files were set aside: the new files are in place from the start)
			model.putSetUpFilesInPlaceWhereNoEarlierFiles();
			if (m_startTime != 0) {
				logProgress(ZEK::MessageFormatter("Settings simulation start time to t=%1 s (= %2)\n")
							.arg(m_startTime).arg(ZEK::Time::formatDuration(m_startTime)).str());
				ZEK::Parameter & start = model.m_project.m_init.m_interval.m_para[KORVINA::Interval::IP_START];
				if (start.name.empty())
					start = ZEK::Parameter("Start", 0, ZEK::Unit("d"));
				start.value = m_startTime;
			}
			logProgress("Initializing variable references\n");
			m_fmuModel.numberVariables();
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Model initialization error.", INIT_ID);
		}
		// inputs set before the initialisation act from the start; a value outside its range is
		// refused with its reason
		for (const std::pair<const int, double> & input : m_pendingInputs) {
			const std::string problem = m_fmuModel.inputValueProblem(input.first, input.second);
			if (!problem.empty())
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 for variable %2: %3")
									 .arg(ODEKIT::exactNumberText(input.second))
									 .arg(m_fmuModel.variableLabel(input.first)).arg(problem), INIT_ID);
			try {
				m_fmuModel.setRealParameter(input.first, input.second);
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, "Model initialization error.", INIT_ID);
			}
		}

		ODEKIT::registerCVodeMemorySerialization();
		StateComponents c = componentsOf(m_fmuModel);
		try {
			c.m_integrator->init(&model, model.t0(), model.y0(), c.m_les, c.m_precond, c.m_jacobian);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Initialization of Integrator failed.", INIT_ID);
		}

		try {
			model.setTime(model.t0());
			model.setY(model.y0());
			model.ydot(nullptr);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, "Calculation of initial states failed.", INIT_ID);
		}

		m_definitionHash = outputDefinitionHash();
		// the files before any row
		RowEnds start{ -std::numeric_limits<double>::infinity(), {}, {} };
		bool headers = true;
		for (TABLO::Tablo * file : resultFiles(model)) {
			start.m_sizes.push_back(fileSize(file->m_filename));
			start.m_rowTimes.push_back(-std::numeric_limits<double>::infinity());
			headers = headers && start.m_sizes.back() > 0;
		}
		m_rowEnds.clear();
		if (headers)
			m_rowEnds.push_back(std::move(start));
		takeHeaderPrints();
		takeWrittenStamps();

		// the result files written here are named in their directory, for the instances after this
		// one; then the earlier instance's directories are removed, which must hold nothing else
		const std::vector<std::string> ownResults = resultFileNames(model);
		OutputRoot::recordFiles(m_fmuModel.dirs().resultsDir, ownResults);
		std::vector<ZEK::Path> foreign = earlier.foreignEntries(ownResults);
		if (m_previousResultsDir.isValid()) {
			// the kept files go back to where they came from
			const fs::path keptDir = fs::u8path(m_previousResultsDir.str());
			const fs::path back = takenUp ? takenUpHome : source;
			for (const ZEK::Path & entry : OwnOutputFiles(OwnOutputFiles::Kind::Results, m_previousResultsDir,
														  ownResults).foreignEntries())
				foreign.emplace_back((back / fs::u8path(entry.str()).lexically_relative(keptDir)).u8string());
		}
		if (!foreign.empty()) {
			std::sort(foreign.begin(), foreign.end(), [](const ZEK::Path & a, const ZEK::Path & b) {
				return a.str() < b.str();
			});
			throw ZEK::Exception(ZEK::MessageFormatter("The output directory '%1' holds '%2', which the FMU did not "
				"write (%3 in its log, var and results directories): the files of the earlier instance "
				"there are left as they are. Move them out of these directories or choose another output directory.")
				.arg(outputRoot).arg(foreign.front()).arg(suchEntries(foreign.size())), INIT_ID);
		}
	}
	catch (...) {
		putBackEarlierFiles();
		throw;
	}
	earlier.discard();
	// (in a root that lost its name what is left there is told with the loss)
	if (earlierRoot && !rootLost())
		for (const ZEK::Path & dir : earlier.leftAfterRemoval())
			warn(ZEK::MessageFormatter("Cannot remove every file of the earlier instance in '%1': the directory is "
				"left there with what it still holds.").arg(dir).str(), INIT_ID);
	layoutMark.keep();
	// (kept: a journal whose removal failed is over)
	removeKeepingJournal(root);
}


namespace {

/*! FNV-1a over the first size bytes of the file; false when it holds fewer. */
bool hashOfFirstBytes(const ZEK::Path & path, std::uintmax_t size, std::uint64_t & hash) {
	std::ifstream in(std::filesystem::u8path(path.str()), std::ios::binary);
	if (!in || size > (std::uintmax_t(1) << 26))
		return false;
	std::string bytes(static_cast<std::size_t>(size), '\0');
	if (size > 0 && !in.read(&bytes[0], static_cast<std::streamsize>(size)))
		return false;
	hash = 0xCBF29CE484222325ull;
	for (const char c : bytes) {
		hash ^= static_cast<unsigned char>(c);
		hash *= 0x100000001B3ull;
	}
	return true;
}

/*! True for a regular file (a symbolic link to one too). */
bool isRegularFile(const ZEK::Path & path) {
	std::error_code ec;
	return std::filesystem::is_regular_file(std::filesystem::u8path(path.str()), ec) && !ec;
}

/*! Writes an identity file through a temporary renamed over it: a kill or a full disk on the way
	leaves the file there whole, or none, never a cut number. False with the system's reason
	(naming the file). */
bool writeId(const std::filesystem::path & file, std::uint64_t id, std::string & reason) {
	reason.clear();
	const ZEK::Path target(file.u8string());
	try {
		// the program's own file: a backup sharing it through a hard link keeps its identity
		ZEK::SafeFileReplacement replacement(target, true);
		replacement.open("[InstanceData::writeId]") << id << '\n';
		replacement.commit("[InstanceData::writeId]");
	}
	catch (ZEK::Exception & ex) {
		reason = ex.what();
		// (a temporary whose removal failed on the way is tried once more: no later instance
		// takes it for the user's)
		removeIdTemporaries(file);
		return false;
	}
	return true;
}

/*! The identity a results-id file holds, 0 when it is missing or unreadable. */
std::uint64_t readId(const std::filesystem::path & file) {
	std::uint64_t id = 0;
	std::ifstream in(file);
	if (!(in >> id))
		id = 0;
	return id;
}

/*! Throws, naming it, unless the kept file of an earlier instance at kept can take the place
	of the instance's result file written by writer: the header of the rows the writer writes
	(the check of a continued run) in a file that can be written. A file that is not there (or
	no regular file), or an emptied one, passes: it is not restored, or begun anew. */
void checkKeptFile(const TABLO::Tablo & writer, const ZEK::Path & kept) {
	const char * const FUNC_ID = "[InstanceData::deserializeFMUState]";
	std::error_code ec;
	const std::filesystem::path path = std::filesystem::u8path(kept.str());
	if (!std::filesystem::is_regular_file(path, ec) || ec || std::filesystem::file_size(path, ec) == 0 || ec)
		return;
	if (KORVINA_MODEL::ModelImpl::resultFileWriteProtected(kept))
		throw ZEK::Exception(ZEK::MessageFormatter("The kept result file '%1' of the earlier instance is write-protected, "
			"so it cannot be continued from the state.").arg(kept), FUNC_ID);
	TABLO::Tablo header;
	try {
		header.read(kept, true);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("The kept result file '%1' of the earlier instance cannot be read "
			"(changed outside the simulation?), so it cannot be continued from the state.").arg(kept), FUNC_ID);
	}
	const std::string difference = KORVINA_MODEL::ModelImpl::resultHeaderDifference(header, writer);
	if (!difference.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("The kept result file '%1' of the earlier instance holds other results "
			"than this instance writes (%2), so it cannot be continued from the state.").arg(kept).arg(difference),
			FUNC_ID);
}

} // namespace


void InstanceData::takeHeaderPrints() {
	m_headerPrints.clear();
	std::vector<HeaderPrint> prints;
	for (TABLO::Tablo * file : resultFiles(*m_fmuModel.impl())) {
		if (!isRegularFile(file->m_filename))
			return;
		TABLO::Tablo header;
		HeaderPrint print;
		try {
			header.read(file->m_filename, true);
		}
		catch (ZEK::Exception &) {
			return;
		}
		print.m_size = header.m_dataOffset;
		if (!header.m_binary) {
			// a text header ends with its empty line
			std::ifstream in(std::filesystem::u8path(file->m_filename.str()), std::ios::binary);
			std::string bytes(65536, '\0');
			in.read(&bytes[0], static_cast<std::streamsize>(bytes.size()));
			bytes.resize(static_cast<std::size_t>(in.gcount()));
			const std::size_t end = bytes.find("\n\n");
			if (end == std::string::npos)
				return;
			print.m_size = end + 2;
		}
		if (print.m_size == 0 || !hashOfFirstBytes(file->m_filename, print.m_size, print.m_hash))
			return;
		prints.push_back(print);
	}
	m_headerPrints = std::move(prints);
}


bool InstanceData::sameHeader(const ZEK::Path & path, const HeaderPrint & print) {
	std::uint64_t hash = 0;
	return hashOfFirstBytes(path, print.m_size, hash) && hash == print.m_hash;
}


std::uint64_t InstanceData::outputDefinitionHash() const {
	KORVINA_MODEL::ModelImpl & model = *const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl();
	std::uint64_t hash = 0xCBF29CE484222325ull;
	hashNumber(hash, static_cast<double>(model.n()));
	// the inputs the state was computed from (without the end of the run): a state of another
	// project with the same outputs continues that project's state
	hashText(hash, model.m_continuationHash);
	// the start of the experiment places every row (the host's start time replaces the project's)
	const ZEK::Parameter & start = model.m_project.m_init.m_interval.m_para[KORVINA::Interval::IP_START];
	hashNumber(hash, start.name.empty() ? 0.0 : start.value);
	for (const KORVINA::OutputFile & of : model.m_project.m_outputs.m_outputFiles) {
		hashText(hash, of.m_name);
		hashText(hash, of.m_gridName);
		hashText(hash, of.m_quantity);
		hashText(hash, of.m_unit);
		for (int index : of.m_indices)
			hashNumber(hash, index);
	}
	for (const KORVINA::OutputGrid & grid : model.m_project.m_outputs.m_grids) {
		hashText(hash, grid.m_name);
		for (const KORVINA::Interval & interval : grid.m_intervals)
			for (const ZEK::Parameter & para : interval.m_para) {
				hashText(hash, para.name);
				hashNumber(hash, para.name.empty() ? 0.0 : para.value);
			}
	}
	for (TABLO::Tablo * file : resultFiles(model)) {
		hashText(hash, std::filesystem::path(file->m_filename.str()).filename().string());
		hashNumber(hash, file->m_spaceType);
		hashNumber(hash, file->m_timeType);
		hashText(hash, file->m_valueUnit);
		hashText(hash, file->m_timeUnit);
		for (std::uint32_t index : file->m_indices)
			hashNumber(hash, index);
	}
	return hash;
}


void InstanceData::writeResultsId() {
	const ZEK::Path path = m_fmuModel.dirs().varDir / RESULTS_ID_FILE;
	// the system's reason with the file (a full disk, a write-protected folder)
	std::string reason;
	if (!writeId(std::filesystem::u8path(path.str()), m_resultsId, reason))
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot write the identity of the result files to '%1'. %2")
							 .arg(path).arg(reason), "[InstanceData::writeResultsId]");
	m_resultsIdWritten = true;
}


void InstanceData::writeOutputsAt(double t, const double * y) {
	// (two grid times within the tolerance of the end are both written at the end; the model
	// writes each grid time once)
	if (t < m_lastOutputTime)
		return;
	// a file changed outside the simulation since the instance last wrote it is no longer as the
	// instance wrote it, also once the instance has written its next rows behind the change
	const bool asWritten = filesAsWritten();
	m_fmuModel.writeOutputs(t, y);
	m_lastOutputTime = t;
	// var/ names results/ as this instance's once its first rows are there: the next instance
	// keeps the earlier instance's files instead of the empty ones of an instance killed before
	// them (its rows lost with it hold no state)
	if (!m_resultsIdWritten)
		writeResultsId();
	RowEnds ends{ t, {}, {} };
	if (!m_rowEnds.empty() && m_rowEnds.back().m_t >= t)
		m_rowEnds.clear();
	const RowEnds * before = m_rowEnds.empty() ? nullptr : &m_rowEnds.back();
	const std::vector<TABLO::Tablo *> files = resultFiles(*m_fmuModel.impl());
	for (std::size_t i = 0; i < files.size(); ++i) {
		ends.m_sizes.push_back(fileSize(files[i]->m_filename));
		// a file of another grid got no row
		const bool same = before != nullptr && before->m_sizes.size() == files.size()
						  && before->m_rowTimes.size() == files.size() && before->m_sizes[i] == ends.m_sizes[i];
		ends.m_rowTimes.push_back(same ? before->m_rowTimes[i] : t);
	}
	ends.m_digests = currentRowsDigests();
	m_rowEnds.push_back(std::move(ends));
	if (asWritten)
		takeWrittenStamps();
	else
		m_writtenStamps.clear();
}


void InstanceData::integrateTo(double tCommunicationIntervalEnd) {
	KORVINA_MODEL::setCurrentModel(m_fmuModel.impl());
	KORVINA_MODEL::ModelImpl & model = *m_fmuModel.impl();
	ODEKIT::IntegratorInterface * integrator = model.integratorInterface();
	bool stepping = false;
	try {
		// (a root renamed or removed since, or its lock file removed or replaced: the name may be
		// another run's now, and the files written by name there would be that run's)
		m_rootLock.checkStillNamed();
		if (m_resultsNotContinued)
			throw ZEK::Exception("The result files were not continued from the state set last (its restore failed): "
								 "set a state again before stepping on.", STEP_ID);
		// communication points are absolute; model time 0 is the start time
		const double tEnd = tCommunicationIntervalEnd - m_startTime;
		// an infinite end would never be reached, a NaN end never stepped to
		if (!std::isfinite(tEnd))
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid communication interval end %1.")
								 .arg(ODEKIT::exactNumberText(tCommunicationIntervalEnd)), STEP_ID);
		double t = integrator->t();
		if (tEnd < t)
			throw ZEK::Exception(ZEK::MessageFormatter("Error performing integration step: reset from integrator time "
													   "point %1 to the new communication interval end %2 is not "
													   "supported, yet!").arg(ODEKIT::exactNumberText(t + m_startTime))
								 .arg(ODEKIT::exactNumberText(tCommunicationIntervalEnd)), STEP_ID);

		ODEKIT::IntegratorErrorControlled * errorControlled = dynamic_cast<ODEKIT::IntegratorErrorControlled *>(integrator);
		if (errorControlled != nullptr)
			errorControlled->m_stopTime = tEnd;

		stepping = true;
		const double t0 = model.t0();
		if (t == t0) {
			model.setTime(t0);
			model.setY(model.y0());
			model.ydot(nullptr);
			// as the solver framework does: the start values open the time integration of the outputs
			model.stepCompleted(t0, model.y0());
			writeOutputsAt(t0, model.y0());
		}
		m_fmuModel.setTime(t);

		ODEKIT::OutputScheduler * scheduler = model.outputScheduler();
		double tOut = scheduler->nextOutputTime(t);
		while (tEnd > t) {
			if (integrator->step() != 1)
				throw ZEK::Exception("Integrator step failed!", STEP_ID);
			t = integrator->t();
			model.stepCompleted(t, integrator->y_out(t));
			// the due rule of the solver: an output time within the tolerance after t is due now,
			// written at its own time (at the end time when it lies within the tolerance of the end)
			// with the solution at t
			while (scheduler->outputDue(tOut, t)) {
				const double tWrite = scheduler->outputWriteTime(tOut, model.tEnd());
				const double * y = integrator->y_out(std::min(tWrite, t));
				model.setTime(tWrite);
				model.setY(y);
				model.ydot(nullptr);
				writeOutputsAt(tWrite, y);
				const double tNext = scheduler->nextOutputTime(tOut);
				if (tNext <= tOut)
					throw ZEK::Exception(ZEK::MessageFormatter("Output scheduler returned output time %1, which is <= "
															   "last output time %2.").arg(ODEKIT::exactNumberText(tNext))
															   .arg(ODEKIT::exactNumberText(tOut)), STEP_ID);
				tOut = tNext;
			}
		}
		m_tReached = std::max(m_tReached, t);
		m_fmuModel.updateToIntegratorTime();
	}
	catch (ZEK::Exception & ex) {
		if (stepping)
			m_valuesValid = false;
		logger(fmi2Error, "error", ZEK::MessageFormatter("Exception caught: %1").arg(failureText(ex.what())).str());
		throw ZEK::Exception(ex, "Exception caught.", STEP_ID);
	}
	catch (std::exception & ex) {
		if (stepping)
			m_valuesValid = false;
		logger(fmi2Error, "error", ZEK::MessageFormatter("Exception caught: %1").arg(failureText(ex.what())).str());
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Exception caught: %1").arg(ex.what()), STEP_ID);
	}
}


void InstanceData::computeFMUStateSize() {
	const char * const FUNC_ID = "[InstanceData::computeFMUStateSize]";
	StateComponents c = componentsOf(m_fmuModel);
	const std::size_t integratorSize = c.m_integrator->serializationSize();
	if (integratorSize == 0)
		throw ZEK::Exception("Integrator does not support serialization.", FUNC_ID);
	std::uint64_t size = 8 + integratorSize;
	if (c.m_les != nullptr)
		size += c.m_les->serializationSize();
	if (c.m_precond != nullptr)
		size += c.m_precond->serializationSize();
	if (c.m_jacobian != nullptr)
		size += c.m_jacobian->serializationSize();
	size += c.m_model->serializationSize();
	size += c.m_model->lastRowsSerializationSize() + instancePartSize(m_fmuModel);
	m_fmuStateSize = size;
}


void InstanceData::serializeFMUState(char * block) {
	StateComponents c = componentsOf(m_fmuModel);
	void * pos = block + 8;
	c.m_integrator->serialize(pos);
	if (c.m_les != nullptr)
		c.m_les->serialize(pos);
	if (c.m_precond != nullptr)
		c.m_precond->serialize(pos);
	if (c.m_jacobian != nullptr)
		c.m_jacobian->serialize(pos);
	// the model writes without moving the position
	c.m_model->serialize(pos);
	pos = static_cast<char *>(pos) + c.m_model->serializationSize();
	// then what the restart data of the model do not carry: the rows last written, and the time
	// of the last result rows of this instance
	c.m_model->serializeLastRows(pos);
	// the project's output definition, then the identity of the result files; the inputs travel
	// with the state: a read right after restoring it gives its values (the block's positions
	// have any alignment)
	char * p = static_cast<char *>(pos);
	std::memcpy(p, &m_definitionHash, 8);
	std::memcpy(p + 8, &m_resultsId, 8);
	p = putDouble(p + 16, static_cast<double>(m_fmuModel.m_inputRefs.size()));
	for (const std::pair<const int, unsigned int> & input : m_fmuModel.m_inputRefs)
		p = putDouble(p, m_fmuModel.inputValue(input.first));
	putDouble(p, m_lastOutputTime);
}


double InstanceData::checkInstancePart(const char * pos) const {
	const char * const FUNC_ID = "[InstanceData::deserializeFMUState]";
	std::uint64_t hash = 0;
	std::memcpy(&hash, pos, 8);
	if (hash != m_definitionHash)
		throw ZEK::Exception("Serialized FMU state is of another project: its inputs (materials, conditions, "
							 "settings), outputs, output grids or discretization differ from those of this instance.", FUNC_ID);
	double count = 0;
	std::memcpy(&count, pos + 16, 8);
	if (count != static_cast<double>(m_fmuModel.m_inputRefs.size()))
		throw ZEK::Exception("Serialized FMU state holds another number of inputs than this instance.", FUNC_ID);
	const char * p = pos + 24;
	for (const std::pair<const int, unsigned int> & input : m_fmuModel.m_inputRefs) {
		double value = 0;
		std::memcpy(&value, p, 8);
		p += 8;
		const std::string problem = std::isfinite(value) ? m_fmuModel.inputRangeProblem(input.first, value)
														 : std::string("not a finite number.");
		if (!problem.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Serialized FMU state holds the invalid value %1 (base unit) of "
													   "input %2: %3").arg(ODEKIT::exactNumberText(value))
								 .arg(m_fmuModel.variableLabel(input.first)).arg(problem), FUNC_ID);
	}
	double tLast = 0;
	std::memcpy(&tLast, p, 8);
	return tLast;
}


void InstanceData::applyInstancePart(const char * pos) {
	std::memcpy(&m_restoredResultsId, pos + 8, 8);
	const char * p = pos + 24;
	for (const std::pair<const int, unsigned int> & input : m_fmuModel.m_inputRefs) {
		double value = 0;
		std::memcpy(&value, p, 8);
		p += 8;
		m_fmuModel.setInputValue(input.first, value);
	}
	std::memcpy(&m_lastOutputTime, p, 8);
}


void InstanceData::checkLastRowsTime(double tLast, double t) const {
	KORVINA_MODEL::ModelImpl & model = *const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl();
	const double t0 = model.t0();
	bool valid = false;
	if (tLast == -std::numeric_limits<double>::infinity()) {
		// no rows yet: only before the first step wrote the initial ones
		valid = t == t0;
	}
	else if (std::isfinite(tLast) && tLast >= t0 && model.outputDue(tLast, t)
			 && (tLast == t0 || model.isOutputTime(tLast))) {
		// the rows of every output time due at the state's time were written; by the due rule of the
		// write loop a row may carry an output time a rounding error after the state's time
		valid = !model.outputDue(model.gridOutputTimeAfter(tLast), t);
	}
	if (!valid)
		throw ZEK::Exception(ZEK::MessageFormatter("Serialized FMU state has the invalid time %1 s of its last "
												   "result rows: they must be those of the last output time at or "
												   "before the state's time %2 s.")
							 .arg(ODEKIT::exactNumberText(tLast + m_startTime))
							 .arg(ODEKIT::exactNumberText(t + m_startTime)), "[InstanceData::deserializeFMUState]");
}


void InstanceData::readComponents(const char * block) {
	StateComponents c = componentsOf(m_fmuModel);
	void * pos = const_cast<char *>(block) + 8;
	c.m_integrator->deserialize(pos);
	if (c.m_les != nullptr)
		c.m_les->deserialize(pos);
	if (c.m_precond != nullptr)
		c.m_precond->deserialize(pos);
	if (c.m_jacobian != nullptr)
		c.m_jacobian->deserialize(pos);
	void * modelPos = pos;
	c.m_model->deserialize(modelPos);
	pos = static_cast<char *>(pos) + c.m_model->serializationSize();
	c.m_model->deserializeLastRows(pos);
	const char * instancePart = static_cast<const char *>(pos);
	checkLastRowsTime(checkInstancePart(instancePart), c.m_integrator->t());
	applyInstancePart(instancePart);
	// no grid time up to the state's last rows is written again
	c.m_model->setRowsWrittenUpTo(m_lastOutputTime);
}


void InstanceData::checkStateTime(double t) const {
	KORVINA_MODEL::ModelImpl & model = *const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl();
	double latest = std::max(model.tEnd(), m_tReached);
	if (std::isfinite(m_stopTime))
		latest = std::max(latest, m_stopTime - m_startTime);
	// (a NaN fails both comparisons)
	if (!(t >= model.t0() && t <= latest))
		throw ZEK::Exception(ZEK::MessageFormatter("Serialized FMU state has the time %1 s, outside the interval "
												   "%2 s to %3 s of this instance.")
							 .arg(ODEKIT::exactNumberText(t + m_startTime))
							 .arg(ODEKIT::exactNumberText(model.t0() + m_startTime))
							 .arg(ODEKIT::exactNumberText(latest + m_startTime)),
							 "[InstanceData::checkStateTime]");
}


bool InstanceData::fileStamp(const ZEK::Path & path, FileStamp & stamp) {
	struct stat st;
	if (::stat(path.str().c_str(), &st) != 0)
		return false;
	stamp.m_device = static_cast<std::uint64_t>(st.st_dev);
	stamp.m_inode = static_cast<std::uint64_t>(st.st_ino);
	stamp.m_size = static_cast<std::uint64_t>(st.st_size);
	stamp.m_mtimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec)*1000000000 + st.st_mtim.tv_nsec;
	stamp.m_ctimeNs = static_cast<std::int64_t>(st.st_ctim.tv_sec)*1000000000 + st.st_ctim.tv_nsec;
	return true;
}


std::vector<std::uint64_t> InstanceData::currentRowsDigests() const {
	const KORVINA_MODEL::ModelImpl & model = *const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl();
	const std::size_t size = 8*model.rowsDigestDoubles();
	if (size == 0)
		return {};
	std::vector<char> words(size);
	model.storeRowsDigests(words.data());
	return KORVINA_MODEL::ModelImpl::rowsDigestsEndingAt(words.data() + size, size);
}


void InstanceData::takeWrittenStamps() {
	m_writtenStamps.clear();
	const std::vector<TABLO::Tablo *> files = resultFiles(*m_fmuModel.impl());
	std::vector<FileStamp> stamps(files.size());
	for (std::size_t i = 0; i < files.size(); ++i)
		if (!fileStamp(files[i]->m_filename, stamps[i]))
			return;
	m_writtenStamps = std::move(stamps);
}


bool InstanceData::filesAsWritten() const {
	const std::vector<TABLO::Tablo *> files = resultFiles(*const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl());
	if (files.empty() || m_writtenStamps.size() != files.size())
		return false;
	for (std::size_t i = 0; i < files.size(); ++i) {
		FileStamp stamp;
		if (!fileStamp(files[i]->m_filename, stamp) || !(stamp == m_writtenStamps[i]))
			return false;
	}
	return true;
}


std::vector<std::uint64_t> InstanceData::rowsDigestsOfState(const char * block) const {
	KORVINA_MODEL::ModelImpl & model = *const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl();
	StateComponents c = componentsOf(const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel));
	std::size_t offset = 8 + c.m_integrator->serializationSize();
	if (c.m_les != nullptr)
		offset += c.m_les->serializationSize();
	if (c.m_precond != nullptr)
		offset += c.m_precond->serializationSize();
	if (c.m_jacobian != nullptr)
		offset += c.m_jacobian->serializationSize();
	return model.storedRowsDigests(block + offset);
}


void InstanceData::checkRowsOfState(const char * block) const {
	namespace fs = std::filesystem;
	KORVINA_MODEL::ModelImpl & model = *const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl();
	// the files the restore continues: the kept ones of the state's earlier instance, or this
	// instance's own (a rollback); the rows of another instance are known not to be the state's
	fs::path dir;
	if (m_previousResultsDir.isValid() && m_restoredResultsId == m_previousResultsId && m_previousResultsId != 0)
		dir = fs::u8path(m_previousResultsDir.str());
	else if (m_restoredResultsId == 0 || m_restoredResultsId != m_resultsId)
		return;
	StateComponents c = componentsOf(const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel));
	const double tState = c.m_integrator->t() + m_startTime;
	// a rollback within the instance whose files are still the ones it last wrote (same file, size
	// and time of change): their rows are the ones it wrote, no need to read them
	// (and the files held the state's rows when the instance wrote the rows of the state's last
	// output time: a state taken before a rollback to an earlier one lost the rows cut by it)
	const std::vector<std::uint64_t> digests = rowsDigestsOfState(block);
	const auto at = std::lower_bound(m_rowEnds.begin(), m_rowEnds.end(), m_lastOutputTime,
									 [](const RowEnds & e, double time) { return e.m_t < time; });
	const bool sameRows = at != m_rowEnds.end() && at->m_t == m_lastOutputTime && !digests.empty()
						  && at->m_digests == digests;
	const bool asWritten = dir.empty() && filesAsWritten() && sameRows;
	// a state after the rows of the latest rollback whose rows the instance did not write since
	const bool cutByRollback = dir.empty() && m_lastOutputTime > m_rollbackTime && !sameRows;
	for (TABLO::Tablo * file : resultFiles(model)) {
		const fs::path own = fs::u8path(file->m_filename.str());
		const fs::path path = dir.empty() ? own : dir / own.filename();
		// a removed file lost its rows up to the state (the kept files of the earlier instance
		// removed all together leave the rows of none, as an instance in between does), a link
		// would be replaced by a file of its own: refused, as a continued run refuses them; a file
		// of another kind is judged by the restore's other checks
		std::error_code ec;
		const fs::file_status status = fs::symlink_status(path, ec);
		std::error_code dirEc;
		if (status.type() == fs::file_type::not_found && (dir.empty() || fs::is_directory(dir, dirEc)))
			throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' is missing: its rows up to the state's "
				"time t = %2 s were removed since the state was taken, so the state is not restored and the result "
				"files are left as they are.").arg(ZEK::Path(path.u8string())).arg(ODEKIT::exactNumberText(tState)),
				"[InstanceData::deserializeFMUState]");
		if (!ec && fs::is_symlink(status))
			throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' is a symbolic link, not a file of the "
				"simulation's own, so the state is not restored and the result files are left as they are.")
				.arg(ZEK::Path(path.u8string())), "[InstanceData::deserializeFMUState]");
		if (!fs::is_regular_file(status) || ec)
			continue;
		// an emptied file lost its header and its rows up to the state, as a continued run refuses it
		if (fs::file_size(path, ec) == 0 && !ec)
			throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' is empty: its rows up to the state's time "
				"t = %2 s were removed since the state was taken, so the state is not restored and the result files "
				"are left as they are.").arg(ZEK::Path(path.u8string())).arg(ODEKIT::exactNumberText(tState)),
				"[InstanceData::deserializeFMUState]");
		if (asWritten)
			continue;
		if (cutByRollback && (KORVINA_MODEL::ModelImpl::rowsShorterThanDigests(digests, path.u8string())
							  || !KORVINA_MODEL::ModelImpl::rowsMatchDigests(digests, path.u8string())))
			throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' lacks the rows of the state up to its "
				"time t = %3 s: the rows after t = %2 s were cut by the rollback to that time, after the state was "
				"taken, so the state is not restored and the result files are left as they are.").arg(ZEK::Path(path.u8string()))
				.arg(ODEKIT::exactNumberText(m_rollbackTime + m_startTime)).arg(ODEKIT::exactNumberText(tState)),
				"[InstanceData::deserializeFMUState]");
		if (KORVINA_MODEL::ModelImpl::rowsShorterThanDigests(digests, path.u8string()))
			throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' was changed since the state was taken: it "
				"is shorter than the rows the state's instance wrote up to the state's time t = %2 s (it was cut, or "
				"rows were removed from it), so the state is not restored and the result files are left as they are.").arg(ZEK::Path(path.u8string()))
				.arg(ODEKIT::exactNumberText(tState)), "[InstanceData::deserializeFMUState]");
		if (!KORVINA_MODEL::ModelImpl::rowsMatchDigests(digests, path.u8string()))
			throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' was changed since the state was taken: "
				"its rows up to the state's time t = %2 s are not the ones the state's instance wrote (the file was "
				"edited, or replaced by a file of another run), so the state is not restored and the result files are "
				"left as they are.").arg(ZEK::Path(path.u8string()))
				.arg(ODEKIT::exactNumberText(tState)), "[InstanceData::deserializeFMUState]");
	}
}


void InstanceData::deserializeFMUState(const char * block) {
	const char * const FUNC_ID = "[InstanceData::deserializeFMUState]";
	// keep the current state: a component that refuses the block must not leave a mix
	std::vector<char> current(static_cast<std::size_t>(m_fmuStateSize));
	std::memcpy(current.data(), &m_fmuStateSize, 8);
	serializeFMUState(current.data());
	// the state the instance is in (taken and set back at once): the integrator keeps its history,
	// so that the run goes on exactly as without the two calls
	if (m_valuesValid && std::memcmp(current.data(), block, current.size()) == 0)
		return;
	const double lastOutputTime = m_lastOutputTime;
	KORVINA_MODEL::ModelImpl & model = *m_fmuModel.impl();
	auto restoreCurrent = [&]() {
		readComponents(current.data());
		m_lastOutputTime = lastOutputTime;
	};
	try {
		// (a root that lost its name: the result files to continue are no longer at their names)
		m_rootLock.checkStillNamed();
		readComponents(block);
		checkStateTime(model.integratorInterface()->t());
		// rows changed or replaced since the state was taken are refused before any file is touched
		checkRowsOfState(block);
	}
	catch (ZEK::Exception &) {
		restoreCurrent();
		throw;
	}
	catch (std::exception & ex) {
		restoreCurrent();
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Exception caught: %1").arg(ex.what()), FUNC_ID);
	}
	try {
		// a state of the earlier instance with the same output root continues its result files, as
		// a run continued with -r does, whatever this instance wrote before; they are put back once,
		// a later restore continues this instance's files
		// a state of another run whose files are not kept (any longer): its earlier rows are gone
		bool rowsLost = m_restoredResultsId != 0 && m_restoredResultsId != m_resultsId
						&& m_lastOutputTime > -std::numeric_limits<double>::infinity();
		bool ownFiles = m_restoredResultsId != 0 && m_restoredResultsId == m_resultsId;
		if (m_previousResultsDir.isValid() && m_restoredResultsId == m_previousResultsId && m_previousResultsId != 0) {
			rowsLost = !restorePreviousResults();
			ownFiles = false;
		}
		// rows after the state's last rows would come again, as duplicates or backwards in time; a
		// state taken before the initial rows were written removes them all, so that the next step
		// writes them with the inputs of then
		cutRowsAfter(m_lastOutputTime, rowsLost);
		if (rowsLost)
			warnOfLostRows();
		// the files were cut back or replaced: the digests of the next state are taken anew, but
		// for a rollback of the instance's own files, cut back to the state's rows, from the state's
		if (ownFiles)
			model.takeRowsDigests(rowsDigestsOfState(block));
		else
			model.forgetRowsDigests();
		m_rollbackTime = ownFiles ? m_lastOutputTime : std::numeric_limits<double>::infinity();
		if (!m_rowEnds.empty() && m_rowEnds.back().m_t == m_lastOutputTime)
			m_rowEnds.back().m_digests = currentRowsDigests();
		takeWrittenStamps();
	}
	catch (ZEK::Exception & ex) {
		m_valuesValid = false;
		m_resultsNotContinued = true;
		model.forgetRowsDigests();
		// (the host's log shows the last message only: it names the file)
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Cannot continue the result files from the restored state: %1")
							 .arg(ex.what()), FUNC_ID);
	}
	catch (std::exception & ex) {
		m_valuesValid = false;
		m_resultsNotContinued = true;
		model.forgetRowsDigests();
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Cannot continue the result files from the restored "
													   "state: %1").arg(ex.what()), FUNC_ID);
	}
	m_valuesValid = true;
	m_resultsNotContinued = false;
	m_fmuModel.updateToIntegratorTime();
}


ZEK::Path InstanceData::keepPreviousResults(const ZEK::Path & outputRoot) {
	namespace fs = std::filesystem;
	m_previousResultsId = 0;
	const fs::path root = fs::u8path(outputRoot.str());
	const fs::path moving = root / PREVIOUS_RESULTS_MOVING;
	std::error_code ec;
	// a restore cut short while it moved the kept files back: those moves are finished first, so
	// that the files are whole again and belong to the state's instance
	if (OutputRoot::isMarked(outputRoot))
		finishInterruptedRestore(outputRoot);
	// the identity of the files being moved, written before the move (a journal): an initialisation
	// cut short between the move and the identity inside is taken up by the next
	const fs::path journal = keepingJournal(root);
	// (the temporaries of the journal and of the identity inside that a process killed while
	// writing them left)
	if (OutputRoot::isMarked(outputRoot))
		ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path(journal.u8string()));
	// left by an initialisation that was cut short: the files it was keeping, once they have their
	// identity
	if (fs::exists(fs::symlink_status(moving, ec)) && OutputRoot::isMarked(ZEK::Path(moving.u8string()))) {
		ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path((moving / RESULTS_ID_FILE).u8string()));
		m_previousResultsId = readId(moving / RESULTS_ID_FILE);
		if (m_previousResultsId == 0) {
			m_previousResultsId = readId(journal);
			std::string reason;
			if (m_previousResultsId != 0 && !writeId(moving / RESULTS_ID_FILE, m_previousResultsId, reason))
				m_previousResultsId = 0;
		}
		ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(journal).u8string(), ec);
		if (m_previousResultsId != 0)
			return ZEK::Path(moving.u8string());
		// not kept without their identity: they go back to results/ (when it is free), which is
		// then set aside with the earlier instance's directories; nothing is removed here
		const fs::path results = root / "results";
		if (!fs::exists(fs::symlink_status(results, ec)))
			ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(moving).u8string(), std::filesystem::path(results).u8string(), ec);
		if (fs::exists(fs::symlink_status(moving, ec)))
			warn(ZEK::MessageFormatter("The result files of an earlier instance in '%1' are "
				"not kept: their identity is missing. They are left where they are.").arg(moving.u8string()).str(), "[InstanceData::keepPreviousResults]");
	}
	ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(journal).u8string(), ec);
	if (!OutputRoot::isMarked(outputRoot))
		return ZEK::Path();
	// the files of the last instance that wrote rows or restored a state; one that did neither
	// hands on the files it was given
	fs::path source = root / "results";
	std::uint64_t id = readId(root / "var" / RESULTS_ID_FILE);
	if (id == 0) {
		source = root / "var" / PREVIOUS_RESULTS_DIR;
		id = readId(source / RESULTS_ID_FILE);
	}
	if (id == 0 || !OutputRoot::isMarked(ZEK::Path(source.u8string())))
		return ZEK::Path();
	const fs::path unused = root / "var" / PREVIOUS_RESULTS_DIR;
	if (source != unused && fs::is_directory(unused, ec))
		logger(fmi2OK, "progress", ZEK::MessageFormatter("The result files of an earlier instance in '%1' are not "
			"kept any longer: the instance after it wrote result rows of its own.").arg(unused.u8string()).str());
	// (whole or not at all: a cut number would give the files another instance's identity)
	std::string journalReason;
	if (!writeId(journal, id, journalReason)) {
		removeKeepingJournal(root);
		warn(ZEK::MessageFormatter("%1 The result files of the earlier instance are not "
			"kept.").arg(journalReason).str(), "[InstanceData::keepPreviousResults]");
		return ZEK::Path();
	}
	// moved, not copied: the files may be large; (in results/ the identity is a leftover of a
	// removal that failed: var/ names them)
	const bool sourceHadId = source != root / "results" && fs::exists(fs::symlink_status(source / RESULTS_ID_FILE, ec));
	ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(source).u8string(), std::filesystem::path(moving).u8string(), ec);
	if (ec) {
		removeKeepingJournal(root);
		warn(ZEK::MessageFormatter("Cannot keep the result files of the earlier instance "
			"in '%1' (%2): a state of that instance restored here continues files that hold only the rows "
			"written here.").arg(source.u8string()).arg(ec.message()).str(), "[InstanceData::keepPreviousResults]");
		return ZEK::Path();
	}
	// (what earlier writes of the identity left there, cut short or failing to remove their
	// temporary, is taken up)
	removeIdTemporaries(moving / RESULTS_ID_FILE);
	std::string reason;
	if (!writeId(moving / RESULTS_ID_FILE, id, reason)) {
		// the files go back where they were (a full disk must not cost them)
		if (!sourceHadId)
			ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(moving / RESULTS_ID_FILE).u8string(), ec);
		removeIdTemporaries(moving / RESULTS_ID_FILE);
		ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(moving).u8string(), std::filesystem::path(source).u8string(), ec);
		removeKeepingJournal(root);
		// (in a root that lost its name they stay where they are, told with the loss)
		if (ec && rootLost())
			ZEK::OutputRootLock::noteLeftIfLost(moving.u8string(), true);
		else
			warn(ZEK::MessageFormatter("%1 The result files of the earlier instance are not "
				"kept.").arg(reason).str(), "[InstanceData::keepPreviousResults]");
		return ZEK::Path();
	}
	ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(journal).u8string(), ec);
	m_previousResultsId = id;
	return ZEK::Path(moving.u8string());
}


void InstanceData::finishInterruptedRestore(const ZEK::Path & outputRoot) {
	namespace fs = std::filesystem;
	const fs::path root = fs::u8path(outputRoot.str());
	const fs::path journal = root / "var" / RESTORING_RESULTS_FILE;
	std::error_code ec;
	if (!fs::exists(fs::symlink_status(journal, ec)))
		return;
	const std::uint64_t id = readId(journal);
	const fs::path kept = root / "var" / PREVIOUS_RESULTS_DIR;
	const fs::path results = root / "results";
	if (id != 0 && fs::is_directory(results, ec)) {
		// the result files not moved yet (none when the instance was cut short after the last
		// move); the restore moves the result files only
		if (fs::is_directory(kept, ec) && readId(kept / RESULTS_ID_FILE) == id) {
			std::vector<fs::path> rest;
			for (const fs::directory_entry & e : fs::directory_iterator(kept, ec))
				if (e.is_regular_file() && (e.path().extension() == ".k6o" || e.path().extension() == ".k6b"))
					rest.push_back(e.path());
			for (const fs::path & file : rest) {
				ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(file).u8string(), std::filesystem::path(results / file.filename()).u8string(), ec);
				if (ec) {
					// (in a root that lost its name it is told with the loss, where the folder is now)
					if (!rootLost())
						warn(ZEK::MessageFormatter("Cannot finish restoring the result file "
							"'%1' of an earlier instance that was cut short (%2): it is left in '%3'.")
							.arg((results / file.filename()).u8string()).arg(ec.message()).arg(kept.u8string()).str(), "[InstanceData::finishInterruptedRestore]");
					return;
				}
			}
			if (!rest.empty())
				logger(fmi2OK, "progress", ZEK::MessageFormatter("Finished restoring %1 result files of an earlier "
					"instance that was cut short while restoring them.").arg(rest.size()).str());
		}
		// the files in results/ are those of the restored state now
		std::string reason;
		if (!writeId(root / "var" / RESULTS_ID_FILE, id, reason)) {
			warn(ZEK::MessageFormatter("%1 The result files of an earlier instance are not "
				"kept.").arg(reason).str(), "[InstanceData::finishInterruptedRestore]");
			return;
		}
		// (what else is there stays, and stops the set-up that would remove var/)
		OwnOutputFiles(OwnOutputFiles::Kind::Results, ZEK::Path(kept.u8string())).removeOwnFiles();
	}
	ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(journal).u8string(), ec);
}


void InstanceData::warnOfLostRows() {
	// the first time each file holds now, for the log
	std::string firstTimes;
	for (TABLO::Tablo * file : resultFiles(*m_fmuModel.impl())) {
		TABLO::Tablo rows;
		std::string first = ZEK::MessageFormatter("none (the next after the state's time t = %1 s)")
				.arg(m_lastOutputTime).str();
		try {
			rows.read(file->m_filename);
			if (!rows.m_timePoints.empty())
				first = ZEK::MessageFormatter("t = %1 %2").arg(rows.m_timePoints.front()).arg(rows.m_timeUnit).str();
		}
		catch (ZEK::Exception &) {
			first = "unreadable";
		}
		firstTimes += ZEK::MessageFormatter("\n  '%1': first row at %2").arg(file->m_filename).arg(first).str();
	}
	warn("The restored state belongs to result files of an earlier instance that are not "
		"kept (any longer, or not complete): their rows before the state are missing from the result files, which "
		"now begin later:" + firstTimes, "[InstanceData::warnOfLostRows]");
	m_restoreWarned = true;
}


bool InstanceData::restorePreviousResults() {
	namespace fs = std::filesystem;
	KORVINA_MODEL::ModelImpl & model = *m_fmuModel.impl();
	const fs::path keptDir = fs::u8path(m_previousResultsDir.str());
	// every kept file must hold the rows this instance writes, checked before any is moved: a
	// refused restore leaves them and this instance's files as they are
	for (TABLO::Tablo * file : resultFiles(model))
		checkKeptFile(*file, ZEK::Path((keptDir / fs::u8path(file->m_filename.str()).filename()).u8string()));
	// the journal of the moves: an instance cut short while moving leaves it, and the next
	// instance finishes the moves (see finishInterruptedRestore)
	const fs::path journal = fs::u8path((m_fmuModel.dirs().varDir / RESTORING_RESULTS_FILE).str());
	// (whole or not at all: a cut number would be written as the identity of the files in results/)
	std::string journalReason;
	if (!writeId(journal, m_previousResultsId, journalReason))
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot write '%1' before restoring the result files of the "
			"earlier instance: %2").arg(journal.u8string()).arg(journalReason), "[InstanceData::deserializeFMUState]");
	bool complete = true;
	for (TABLO::Tablo * file : resultFiles(model)) {
		const fs::path path = fs::u8path(file->m_filename.str());
		const fs::path kept = keptDir / path.filename();
		std::error_code ec;
		if (!fs::is_regular_file(kept, ec)) {
			complete = false;
			continue;
		}
		// the rows of the earlier instance in place of this instance's file (a complete replacement:
		// a move that fails leaves the file as it was); the file's writer continues behind them
		// (the rows after the restored state are cut next)
		ZEK::OutputRootLock::renameIfHeld(std::filesystem::path(kept).u8string(), std::filesystem::path(path).u8string(), ec);
		if (ec)
			throw ZEK::Exception(ZEK::MessageFormatter("Cannot write the result file '%1' of the restored state (%2).")
								 .arg(file->m_filename).arg(ec.message()), "[InstanceData::deserializeFMUState]");
		// the file's writer continues behind the rows kept once they are cut (cutResultRowsAfter,
		// which reads the file as it is: a last row without its line break, an emptied file)
	}
	// the files now continue the earlier instance's rows: this instance carries their identity on,
	// so that a later instance restoring the same state (or one of this instance's) keeps them too
	m_resultsId = m_previousResultsId;
	writeResultsId();
	std::error_code ec;
	// the rest of the earlier instance's files; those of the user stay (and are named)
	const std::vector<ZEK::Path> foreign = OwnOutputFiles(OwnOutputFiles::Kind::Results, m_previousResultsDir,
														  resultFileNames(model)).removeOwnFiles();
	if (!foreign.empty())
		warn(ZEK::MessageFormatter("The directory '%1' holds '%2', which the FMU did not write "
			"(%3): it is left there.").arg(m_previousResultsDir).arg(foreign.front()).arg(suchEntries(foreign.size())).str(), "[InstanceData::restorePreviousResults]");
	ZEK::OutputRootLock::removeIfHeld(std::filesystem::path(journal).u8string(), ec);
	m_previousResultsDir = ZEK::Path();
	m_previousResultsId = 0;
	// the sizes remembered are those of this instance's rows: the files are cut by their rows' times
	m_rowEnds.clear();
	return complete;
}


void InstanceData::cutRowsAfter(double t, bool rowsOfAnotherInstance) {
	namespace fs = std::filesystem;
	KORVINA_MODEL::ModelImpl & model = *m_fmuModel.impl();
	const std::vector<TABLO::Tablo *> files = resultFiles(model);
	const auto at = std::lower_bound(m_rowEnds.begin(), m_rowEnds.end(), t,
									 [](const RowEnds & e, double time) { return e.m_t < time; });
	// a directory or a FIFO put in a file's place: the rows would be written nowhere (and a FIFO
	// opened would wait for a reader); refused before any file is changed
	for (TABLO::Tablo * file : files) {
		std::error_code ec;
		const fs::file_status status = fs::status(fs::u8path(file->m_filename.str()), ec);
		if (!ec && fs::exists(status) && !fs::is_regular_file(status))
			throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' is not a regular file (replaced outside "
				"the simulation?), so it cannot be continued from the state.").arg(file->m_filename),
				"[InstanceData::deserializeFMUState]");
		// (one that cannot be cut or written would stop the restore or the next step with the
		// other files cut)
		if (KORVINA_MODEL::ModelImpl::resultFileWriteProtected(file->m_filename))
			throw ZEK::Exception(ZEK::MessageFormatter("The result file '%1' is write-protected, so it cannot be "
				"continued from the state.").arg(file->m_filename), "[InstanceData::deserializeFMUState]");
	}
	// the files changed since their rows at t were written (edited by hand, or replaced)
	std::vector<std::string> changed;
	if (at != m_rowEnds.end() && at->m_t == t && at->m_sizes.size() == files.size() && at->m_rowTimes.size() == files.size()
		&& m_headerPrints.size() == files.size()) {
		for (std::size_t i = 0; i < files.size(); ++i) {
			// the remembered position must still end the remembered row: a row added or removed
			// before it (by hand) moves the rows; with no row before it, it must still end the
			// header, which an edit of the header (line ends, a longer line) moves
			bool same = fileSize(files[i]->m_filename) >= at->m_sizes[i]
						&& sameHeader(files[i]->m_filename, m_headerPrints[i]);
			const double expected = at->m_rowTimes[i];
			double found = 0;
			if (same && expected > -std::numeric_limits<double>::infinity())
				same = rowTimeEndingAt(model, *files[i], at->m_sizes[i], found)
					   && std::fabs(found - expected) <= 1e-9*std::max(1.0, std::fabs(expected + m_startTime));
			if (!same)
				changed.push_back(files[i]->m_filename.str());
		}
		if (changed.empty()) {
			// only the files with rows after the state change
			for (std::size_t i = 0; i < files.size(); ++i) {
				if (fileSize(files[i]->m_filename) == at->m_sizes[i])
					continue;
				std::string reason;
				if (!ZEK::SafeFileReplacement::cutToOwnFile(files[i]->m_filename, at->m_sizes[i], reason))
					throw ZEK::Exception(ZEK::MessageFormatter("Cannot remove the rows after the restored state from "
															   "'%1' (%2).").arg(files[i]->m_filename).arg(reason),
										 "[InstanceData::deserializeFMUState]");
				const ZEK::Path fileName = files[i]->m_filename;
				files[i]->reopenForWriting(fileName);
			}
			m_rowEnds.erase(at + 1, m_rowEnds.end());
			return;
		}
	}
	// files of another instance, a time of which no sizes are known, or files changed since:
	// read and cut by the rows' times, and tell the host of the rows a file lacks
	const std::vector<std::string> problems = cutResultRowsAfter(model, t);
	if (!problems.empty()) {
		std::string list;
		for (const std::string & problem : problems)
			list += "\n  " + problem;
		if (rowsOfAnotherInstance)
			warn(ZEK::MessageFormatter("Result files of the restored state lack rows before "
				"the state's time t = %1 s: they hold the rows of another instance than the state's, written after the "
				"state was taken; they are continued as they are:%2").arg(t + m_startTime).arg(list).str(), "[InstanceData::cutRowsAfter]");
		else
			warn(ZEK::MessageFormatter("Result files of the restored state lack rows before the "
				"state's time t = %1 s, or hold rows twice or off the output times (cut or changed outside the "
				"simulation); they are continued as they are:%2")
				.arg(t + m_startTime).arg(list).str(), "[InstanceData::cutRowsAfter]");
		m_restoreWarned = true;
	}
	// a file edited without rows lost (a row written twice, a line changed) is named too
	std::string edited;
	for (const std::string & name : changed) {
		bool named = false;
		for (const std::string & problem : problems)
			named = named || problem.rfind("'" + name + "'", 0) == 0;
		if (!named)
			edited += "\n  '" + name + "'";
	}
	if (!edited.empty()) {
		warn(ZEK::MessageFormatter("Result files were changed outside the simulation after "
			"their rows up to the restored state's time t = %1 s were written: they were cut after the rows of that "
			"time by the rows' times:%2").arg(t + m_startTime).arg(edited).str(), "[InstanceData::cutRowsAfter]");
		m_restoreWarned = true;
	}
	RowEnds ends{ t, {}, {} };
	for (TABLO::Tablo * file : files) {
		ends.m_sizes.push_back(fileSize(file->m_filename));
		double last = 0;
		ends.m_rowTimes.push_back(rowTimeEndingAt(model, *file, ends.m_sizes.back(), last)
								  ? last : -std::numeric_limits<double>::infinity());
	}
	m_rowEnds.assign(1, std::move(ends));
	takeHeaderPrints();
}


bool InstanceData::checkSerializedState(const char * data, std::size_t size, std::string & reason) const {
	if (m_fmuStateSize == 0) {
		reason = "FMU states are not supported.";
		return false;
	}
	KORVINA_MODEL::ModelImpl * model = const_cast<KORVINA_MODEL::KorvinaModelFMU &>(m_fmuModel).impl();
	// a state of the earlier layout lacks the digests of the result files' rows, nothing else
	const std::size_t digestBytes = 8*model->rowsDigestDoubles();
	if (data != nullptr && digestBytes > 0 && size + digestBytes == m_fmuStateSize) {
		std::uint64_t header = 0;
		std::memcpy(&header, data, 8);
		if (header == size) {
			reason = "Serialized FMU state was written by an earlier version of the library, which did not record the "
					 "result files' rows with it: it cannot be restored; start the simulation anew.";
			return false;
		}
	}
	if (data == nullptr || size != m_fmuStateSize) {
		reason = ZEK::MessageFormatter("Serialized FMU state has %1 bytes, expected %2.")
				.arg(size).arg(static_cast<std::size_t>(m_fmuStateSize)).str();
		return false;
	}
	std::uint64_t header = 0;
	std::memcpy(&header, data, 8);
	if (header != m_fmuStateSize) {
		reason = "Serialized FMU state has an invalid size header.";
		return false;
	}
	const ODEKIT::IntegratorSundialsCVODE * cvode =
			dynamic_cast<const ODEKIT::IntegratorSundialsCVODE *>(model->integratorInterface());
	if (cvode != nullptr) {
		// CVODE memory block, then the state vector with its length, time and step size
		const std::size_t integratorSize = cvode->serializationSize();
		std::int32_t magic = 0;
		std::int32_t version = 0;
		std::memcpy(&magic, data + 8, 4);
		std::memcpy(&version, data + 12, 4);
		const std::size_t n = model->n();
		std::int64_t count = 0;
		std::memcpy(&count, data + 8 + integratorSize - 24 - 8*n, 8);
		if (magic != CVODE_BLOCK_MAGIC || version != CVODE_BLOCK_VERSION || count != static_cast<std::int64_t>(n)) {
			reason = "Serialized FMU state does not match the integrator of this instance.";
			return false;
		}
		// the integrator's time follows its state vector; an absurd time would never be stepped from,
		// neither would a CVODE time other than the integrator's
		double t = 0;
		std::memcpy(&t, data + 8 + integratorSize - 16, 8);
		try {
			checkStateTime(t);
			cvode->checkStoredState(data + 8);
			// the model's output data and the instance's own part
			std::size_t offset = 8 + integratorSize;
			if (model->lesInterface() != nullptr)
				offset += model->lesInterface()->serializationSize();
			if (model->preconditionerInterface() != nullptr)
				offset += model->preconditionerInterface()->serializationSize();
			if (model->jacobianInterface() != nullptr)
				offset += model->jacobianInterface()->serializationSize();
			model->checkStoredOutputData(data + offset, t);
			offset += model->serializationSize() + model->lastRowsSerializationSize();
			checkLastRowsTime(checkInstancePart(data + offset), t);
		}
		catch (ZEK::Exception & ex) {
			reason = ex.what();
			return false;
		}
	}
	return true;
}


void InstanceData::commitCurrentPoint() {
	KORVINA_MODEL::setCurrentModel(m_fmuModel.impl());
}

} // namespace KORVINA_FMI
