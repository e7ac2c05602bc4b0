#include "ZEK/SafeFileReplacement.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <limits>
#include <system_error>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/OutputRootLock.h>
#include <ZEK/SafeFileFolderScope.h>

namespace ZEK {

namespace {

/*! The file a write through the given name reaches: a symbolic link (also a chain of them, also
	one naming a file not there yet) is followed to its end, so that the new file is renamed onto
	the linked file and the link stays. Empty when the links form a loop. */
std::filesystem::path finalTarget(const std::filesystem::path & name) {
	namespace fs = std::filesystem;
	std::error_code ec;
	fs::path p = name;
	for (int hops = 0; fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
		if (hops == 40)
			return fs::path();
		const fs::path link = fs::read_symlink(p, ec);
		if (ec)
			return fs::path();
		p = link.is_absolute() ? link : p.parent_path() / link;
	}
	// folders on the way may be links too: the rename needs the real folder of the file
	const fs::path real = fs::weakly_canonical(p, ec);
	return ec ? p : real;
}

/*! Marks a temporary file in its name: "<name>.tmp<pid>", or ".<kind>.tmp<pid>-<n>". */
const char * const TEMPORARY_MARK = ".tmp";

bool allDigits(const std::string & text, std::size_t from, std::size_t to) {
	if (from >= to)
		return false;
	for (std::size_t i = from; i < to; ++i)
		if (text[i] < '0' || text[i] > '9')
			return false;
	return true;
}

/*! The parts of a temporary file's name. */
struct TemporaryName {
	/*! The name of the file it is written for ("<name>.tmp<pid>"); empty for a short name. */
	std::string	m_written;
	/*! The kind it carries (".<kind>.tmp<pid>-<n>"), for a short name. */
	std::string	m_kind;
	long		m_pid = 0;
	bool		m_short = false;
	/*! A name that ends in a count ("-<n>"). */
	bool		m_counted = false;
};

/*! Reads a name of one of the two forms of temporary file names; false for any other name. */
bool parseTemporaryName(const std::string & name, TemporaryName & parsed) {
	const std::size_t at = name.rfind(TEMPORARY_MARK);
	if (at == std::string::npos)
		return false;
	const std::size_t digits = at + std::strlen(TEMPORARY_MARK);
	const std::size_t dash = name.find('-', digits);
	if (dash == std::string::npos) {
		// "<name>.tmp<pid>"
		if (at == 0 || !allDigits(name, digits, name.size()) || name.size() - digits > 9)
			return false;
		parsed.m_written = name.substr(0, at);
		parsed.m_kind.clear();
		parsed.m_short = false;
		parsed.m_counted = false;
	}
	else {
		// ".<kind>.tmp<pid>-<n>" (".tmp<pid>-<n>" without a kind), or "<name>.tmp<pid>-<n>" of a
		// write that found "<name>.tmp<pid>" taken (another write of the same process number)
		if (!allDigits(name, digits, dash) || dash - digits > 9
			|| !allDigits(name, dash + 1, name.size()) || name.size() - dash - 1 > 20)
			return false;
		parsed.m_written = at == 0 ? std::string() : name.substr(0, at);
		parsed.m_kind = at == 0 || name[0] != '.' ? std::string() : name.substr(1, at - 1);
		const bool shortName = name[0] == '.' && parsed.m_kind.find('.') == std::string::npos;
		if (!shortName)
			parsed.m_kind.clear();
		if (!shortName && parsed.m_written.empty())
			return false;
		parsed.m_short = shortName;
		parsed.m_counted = true;
	}
	parsed.m_pid = std::stol(name.substr(digits, (dash == std::string::npos ? name.size() : dash) - digits));
	return true;
}

/*! The kind of file a name is for: its extension of up to 8 letters and digits (empty without
	one), and for a temporary file the kind of the file it is written for. */
std::string kindOf(const std::string & name) {
	TemporaryName temporary;
	if (parseTemporaryName(name, temporary))
		return temporary.m_short ? temporary.m_kind : kindOf(temporary.m_written);
	const std::size_t dot = name.rfind('.');
	if (dot == std::string::npos || dot == 0 || name.size() - dot - 1 > 8)
		return std::string();
	const std::string kind = name.substr(dot + 1);
	for (char c : kind)
		if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
			return std::string();
	return kind;
}

/*! True for the error numbers a write that reached the file system fails with: one of them found
	after a stream failed earlier is taken for its reason. */
bool isWriteError(int error) {
	return error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO || error == EROFS;
}

/*! "Couldn't write file '<target>': <the system's reason>." for the file the user asked for (never
	the temporary one, which is gone once the failure is reported). */
std::string writeFailure(const ZEK::Path & target, int error) {
	return SafeFileReplacement::withReason(ZEK::MessageFormatter("Couldn't write file '%1'.").arg(target).str(), error);
}

/*! True for a temporary file that a process no longer running left: one that is running (this
	one included) may still commit it (EPERM: running under another user). */
bool ofAProcessGone(const TemporaryName & temporary) {
	return temporary.m_pid > 0 && temporary.m_pid != static_cast<long>(::getpid())
		&& ::kill(static_cast<pid_t>(temporary.m_pid), 0) != 0 && errno != EPERM;
}

/*! The longest file name the folder takes. */
std::size_t longestName(const std::filesystem::path & folder) {
	const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
	return longest > 0 ? static_cast<std::size_t>(longest) : 255u;
}

/*! True for a temporary file the writer of the named file makes beside it (see temporaryPathFor()):
	"<name>.tmp<pid>", and where the folder takes no name that long the short
	".<extension>.tmp<pid>-<n>" of the name's extension. Never "<name>.tmp<pid>.tmp<pid>": that is
	the name a fresh run sets the earlier run's file aside under until its own takes the place, the
	only copy of that file when the run was killed or lost its root on the way (a later run removes
	it only once its own files are in place). */
bool isTemporaryOf(const TemporaryName & temporary, const std::string & name, std::size_t longest) {
	if (temporary.m_counted && temporary.m_written == name)
		return true;
	if (!temporary.m_short)
		return !temporary.m_counted && temporary.m_written == name;
	// a short name is made only for a name whose own temporary name the folder does not take
	const std::size_t ownLength = name.size() + std::strlen(TEMPORARY_MARK) + std::to_string(temporary.m_pid).size();
	const std::string kind = kindOf(name);
	return !kind.empty() && temporary.m_kind == kind && ownLength > longest;
}

/*! Removes the regular files of the folder whose names are those of stale temporary files the
	test accepts. */
template <typename Test>
void removeStale(const std::filesystem::path & folder, Test test) {
	namespace fs = std::filesystem;
	std::error_code ec;
	// increment(ec): a folder that vanishes or turns unreadable while listed ends the listing
	for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
		const fs::directory_entry & entry = *it;
		TemporaryName temporary;
		if (!parseTemporaryName(entry.path().filename().string(), temporary) || !test(temporary))
			continue;
		std::error_code statError;
		if (!fs::is_regular_file(entry.symlink_status(statError)) || !ofAProcessGone(temporary)
			|| SafeFileReplacement::isLockedByAWriter(entry.path().u8string()))
			continue;
		// (nothing is removed by name in a root this process lost)
		ZEK::OutputRootLock::removeIfHeld(entry.path().u8string());
	}
}


/*! Marks the earlier file a file written anew keeps: ".<name>.kept<pid>-<n>". */
const char * const EARLIER_MARK = ".kept";

/*! Reads a name of the form ".<name>.kept<pid>-<n>": the name of the file it was kept for and the
	process that kept it; false for any other name. */
bool parseEarlierName(const std::string & name, std::string & keptFor, long & pid) {
	const std::size_t at = name.rfind(EARLIER_MARK);
	if (at == std::string::npos || at < 2 || name[0] != '.')
		return false;
	const std::size_t digits = at + std::strlen(EARLIER_MARK);
	const std::size_t dash = name.find('-', digits);
	if (dash == std::string::npos || !allDigits(name, digits, dash) || dash - digits > 9
		|| !allDigits(name, dash + 1, name.size()) || name.size() - dash - 1 > 20)
		return false;
	keptFor = name.substr(1, at - 1);
	pid = std::stol(name.substr(digits, dash - digits));
	return keptFor.find('/') == std::string::npos;
}

/*! True for a regular file that holds a line feed. */
bool holdsALine(const std::filesystem::path & path) {
	std::ifstream in(path, std::ios_base::binary);
	char buffer[4096];
	while (in.read(buffer, sizeof(buffer)) || in.gcount() > 0)
		if (std::find(buffer, buffer + in.gcount(), '\n') != buffer + in.gcount())
			return true;
	return false;
}

/*! The earlier files that processes no longer running kept for files they wrote anew (and the
	test accepts by the name they were kept for): put back at their names when the file there is
	missing or holds no whole line (the process was killed before its first line), else removed. */
template <typename Test>
void settleKeptEarlierFiles(const std::filesystem::path & folder, Test test) {
	namespace fs = std::filesystem;
	std::error_code ec;
	for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
		const fs::directory_entry & entry = *it;
		std::string keptFor;
		TemporaryName owner;
		if (!parseEarlierName(entry.path().filename().u8string(), keptFor, owner.m_pid) || !test(keptFor))
			continue;
		std::error_code statError;
		if (!fs::is_regular_file(entry.symlink_status(statError)) || !ofAProcessGone(owner))
			continue;
		const fs::path target = folder / fs::u8path(keptFor);
		const fs::file_status status = fs::symlink_status(target, statError);
		const bool putBack = !fs::exists(status) || (fs::is_regular_file(status) && !holdsALine(target));
		if (!putBack || !ZEK::OutputRootLock::renameIfHeld(entry.path().u8string(), target.u8string()))
			ZEK::OutputRootLock::removeIfHeld(entry.path().u8string());
	}
}

} // namespace


ZEK::Path SafeFileReplacement::temporaryPathFor(const ZEK::Path & target, const std::string & suffix) {
	namespace fs = std::filesystem;
	const fs::path path = fs::u8path(target.str());
	const fs::path folder = path.parent_path();
	const std::string name = path.filename().u8string();
	const long longest = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
	if (name.size() + suffix.size() <= (longest > 0 ? static_cast<std::size_t>(longest) : 255u))
		return target + suffix;
	// a name near the longest the folder takes: a short one of this process, whatever the target's
	// name; the kind in it lets the clean-up tell the run's own temporaries from other files
	static std::atomic<unsigned long long> counter(0);
	const std::string kind = kindOf(name);
	const std::string start = "." + kind + (kind.empty() ? "" : ".") + std::string(TEMPORARY_MARK + 1)
		+ std::to_string(static_cast<long long>(::getpid())) + "-";
	for (;;) {
		const fs::path candidate = folder / fs::u8path(start + std::to_string(counter++));
		std::error_code ec;
		if (!fs::exists(fs::symlink_status(candidate, ec)))
			return ZEK::Path(candidate.u8string());
	}
}


std::string SafeFileReplacement::withReason(const std::string & text, int error) {
	if (error == 0 || text.empty() || text.back() != '.')
		return text;
	return text.substr(0, text.size() - 1) + ": " + std::strerror(error) + ".";
}


/*! The identity of the folder at the path of the file's folder (unknown when there is none). */
SafeFileReplacement::FileIdentity SafeFileReplacement::folderIdentityOf(const ZEK::Path & file) {
	const std::filesystem::path parent = std::filesystem::u8path(file.str()).parent_path();
	FileIdentity identity;
	struct stat st;
	if (::stat(parent.empty() ? "." : parent.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
		identity.m_device = static_cast<unsigned long long>(st.st_dev);
		identity.m_inode = static_cast<unsigned long long>(st.st_ino);
		identity.m_known = true;
	}
	return identity;
}


namespace {

/*! The innermost folder scope of this thread. */
thread_local const SafeFileFolderScope * innermostFolderScope = nullptr;

} // namespace


SafeFileFolderScope::SafeFileFolderScope(const std::string & folder) :
	m_folder(folder),
	m_outer(innermostFolderScope)
{
	// the folder itself is held: whatever is renamed meanwhile, the steps made through it stay in it
	struct stat st;
	if (!folder.empty())
		m_held.m_descriptor = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
	if (m_held.m_descriptor >= 0 && ::fstat(m_held.m_descriptor, &st) == 0 && S_ISDIR(st.st_mode)) {
		m_held.m_device = static_cast<unsigned long long>(st.st_dev);
		m_held.m_inode = static_cast<unsigned long long>(st.st_ino);
		m_held.m_known = true;
	}
	innermostFolderScope = this;
}


SafeFileFolderScope::~SafeFileFolderScope() {
	innermostFolderScope = m_outer;
	if (m_held.m_descriptor >= 0)
		::close(m_held.m_descriptor);
}


const SafeFileFolderScope::Held * SafeFileFolderScope::heldFor(const std::string & fileFolder) {
	for (const SafeFileFolderScope * scope = innermostFolderScope; scope != nullptr; scope = scope->m_outer)
		if (!scope->m_folder.empty() && scope->m_folder == fileFolder)
			return &scope->m_held;
	return nullptr;
}


SafeFileReplacement::SafeFileReplacement(const ZEK::Path & target, bool separateHardLinks) :
	m_target(target),
	m_separateHardLinks(separateHardLinks)
{
	// a program's own file never writes through a link at its name: the link is replaced
	// a name the file system refuses (too long, say) is no link: writing it fails with its reason
	std::error_code statusError;
	if (!separateHardLinks
		&& std::filesystem::is_symlink(std::filesystem::symlink_status(std::filesystem::u8path(target.str()), statusError)))
	{
		const std::filesystem::path resolved = finalTarget(std::filesystem::u8path(target.str()));
		if (resolved.empty())
			m_refusal = "Couldn't write file '%1': its symbolic links form a loop.";
		else
			m_final = ZEK::Path(resolved.u8string());
	}
	else
		m_final = target;
	m_temporary = temporaryPathFor(m_refusal.empty() ? m_final : target,
								   TEMPORARY_MARK + std::to_string(static_cast<long long>(::getpid())));
	// (the removal of the temporary follows the directory held, not the root's name)
	try {
		std::unique_ptr<ZEK::OutputRootLock::Place> place(new ZEK::OutputRootLock::Place(m_temporary.str()));
		if (place->isHeld())
			m_temporaryPlace = std::move(place);
	}
	catch (...) {
		m_temporaryInLostRoot = true;
	}
	// outside a held root the folder is known by its path only: the one there now is the one the
	// commit renames in
	if (m_temporaryPlace == nullptr && !m_temporaryInLostRoot) {
		// (a caller that checked the folder before it made this write holds the folder it checked)
		const SafeFileFolderScope::Held * held
			= SafeFileFolderScope::heldFor(std::filesystem::u8path(m_final.str()).parent_path().u8string());
		// the temporary file is made, renamed and removed in the folder opened here: a folder put
		// at its path later is never written into, whatever comes between a check and the rename
		// (the very folder a caller's scope holds, where it holds the temporary's folder: one folder
		// for every step of its save)
		const std::filesystem::path parent = std::filesystem::u8path(m_temporary.str()).parent_path();
		const SafeFileFolderScope::Held * heldHere = SafeFileFolderScope::heldFor(parent.u8string());
		m_folderDescriptor = heldHere != nullptr && heldHere->m_descriptor >= 0
			? ::fcntl(heldHere->m_descriptor, F_DUPFD_CLOEXEC, 0)
			: ::open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
		struct stat opened;
		if (held == nullptr && m_folderDescriptor >= 0 && ::fstat(m_folderDescriptor, &opened) == 0) {
			m_folder.m_device = static_cast<unsigned long long>(opened.st_dev);
			m_folder.m_inode = static_cast<unsigned long long>(opened.st_ino);
			m_folder.m_known = true;
		}
		else if (held == nullptr)
			m_folder = folderIdentityOf(m_final);
		else {
			m_folder.m_device = held->m_device;
			m_folder.m_inode = held->m_inode;
			m_folder.m_known = held->m_known;
		}
	}
}


std::string SafeFileReplacement::nameInFolder(const ZEK::Path & path) const {
	const std::string whole = path.str();
	const std::string::size_type slash = whole.rfind('/');
	return m_folderDescriptor < 0 || slash == std::string::npos ? whole : whole.substr(slash + 1);
}


int SafeFileReplacement::folder() const {
	return m_folderDescriptor >= 0 ? m_folderDescriptor : AT_FDCWD;
}


bool SafeFileReplacement::ownTargetAccepted(const char * funcId, std::string & reason) const {
	try {
		checkTarget(funcId, true);
		return true;
	}
	catch (ZEK::Exception & ex) {
		reason = ex.what();
		return false;
	}
}


void SafeFileReplacement::checkTarget(const char * funcId, bool separateHardLinks) const {
	std::string reason = m_refusal;
	struct stat st;
	const bool ownLink = m_separateHardLinks && ::lstat(m_final.str().c_str(), &st) == 0 && S_ISLNK(st.st_mode);
	if (ownLink) {
		// the link is replaced by the new file: what it names is not touched
	}
	else if (reason.empty() && ::stat(m_final.str().c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
		// a FIFO would block the writer or be replaced by a plain file, a device be lost, and a
		// folder cannot be replaced by a file
		reason = "Couldn't write file '%1': it is not a regular file.";
	}
	else if (reason.empty() && ::stat(m_final.str().c_str(), &st) == 0) {
		// a file the user marked read-only stays as it is, also for the super-user, who could
		// otherwise rename over it in a writable folder
		if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
			reason = "Couldn't write file '%1': the file is write-protected.";
		else if (::access(m_final.str().c_str(), W_OK) != 0) {
			// not for this user: write-protected for them; a read-only file system says so
			const int error = errno;
			reason = error == EACCES || error == EPERM ? std::string("Couldn't write file '%1': the file is write-protected.")
													   : withReason("Couldn't write file '%1'.", error);
		}
		// a new file renamed over one with other hard links would split them (the other names
		// keep the old bytes); writing into the file itself would lose the old bytes on a full
		// disk or a crash, so such a file is refused
		else if (st.st_nlink > 1 && !separateHardLinks && !m_separateHardLinks)
			reason = "Couldn't write file '%1': the file has other hard links, which replacing it would separate.";
	}
	if (!reason.empty())
		throw ZEK::Exception(ZEK::MessageFormatter(reason).arg(m_target), funcId);
}


SafeFileReplacement::~SafeFileReplacement() {
	// runs while a failed write unwinds: nothing here may throw (a writer may have asked its
	// stream for exceptions, and the removal reports through the error code)
	if (!m_committed) {
		try {
			m_stream.exceptions(std::ios_base::goodbit);
			if (m_stream.is_open())
				m_stream.close();
		}
		catch (...) {
		}
		if (m_temporaryPlace != nullptr && !m_nothingMade) {
			// (only the file made here, in the directory held: one put at its name meanwhile stays)
			struct stat written;
			struct stat atName;
			std::error_code ec;
			if (m_temporaryLock < 0 || (::fstat(m_temporaryLock, &written) == 0
				&& ::fstatat(m_temporaryPlace->directory(), m_temporaryPlace->name(), &atName, AT_SYMLINK_NOFOLLOW) == 0
				&& written.st_dev == atName.st_dev && written.st_ino == atName.st_ino))
			{
				m_temporaryPlace->remove(ec);
			}
		}
		else if (!m_temporaryInLostRoot) {
			// (only the file written here: one put at its name meanwhile stays)
			struct stat written;
			struct stat atName;
			if (m_temporaryLock >= 0 && ::fstat(m_temporaryLock, &written) == 0
				&& ::fstatat(folder(), nameInFolder(m_temporary).c_str(), &atName, AT_SYMLINK_NOFOLLOW) == 0
				&& written.st_dev == atName.st_dev && written.st_ino == atName.st_ino)
			{
				::unlinkat(folder(), nameInFolder(m_temporary).c_str(), 0);
			}
			else if (m_temporaryLock < 0 && !m_nothingMade)
				ZEK::OutputRootLock::removeIfHeld(m_temporary.str());
		}
	}
	releaseTemporaryLock();
	if (m_folderDescriptor >= 0)
		::close(m_folderDescriptor);
}


std::ostream & SafeFileReplacement::open(const char * funcId, std::ios_base::openmode mode) {
	if (m_opened)
		return m_stream;
	m_opened = true;
	const ZEK::Path written = madeTemporary(funcId);
	errno = 0;
	if (!ZEK::openOutputFileStream(m_stream, written, mode | std::ios_base::trunc))
		throw temporaryRefused(funcId, errno);
	return m_stream;
}


ZEK::Path SafeFileReplacement::createTemporary(const char * funcId) {
	return madeTemporary(funcId);
}


ZEK::Path SafeFileReplacement::madeTemporary(const char * funcId) {
	if (!m_made) {
		m_made = true;
		// a write that made no file of its own removes nothing: what is at the temporary's name (a
		// user's file, another write's temporary, a folder or a link in its way) is not this write's,
		// also when the target itself was refused before anything was made
		m_nothingMade = true;
		checkTarget(funcId);
		errno = 0;
		// the temporary file is this write's own (also in a held output root, in its directory): made
		// anew and locked while it is written, so that no other write (one of the same process number,
		// in another pid namespace) and no clean-up takes it for its own or removes it, and nothing at
		// its name (a link, a FIFO) is ever opened
		if (!m_temporaryInLostRoot && !createOwnTemporary())
			throw temporaryRefused(funcId, errno);
		m_nothingMade = false;
	}
	else if (m_nothingMade)
		throw temporaryRefused(funcId, EEXIST);
	// the file made is written, whatever is put at its name meanwhile (through the descriptor's
	// own name where the system gives one: only where that name is seen to reach the very file, as
	// an odd /proc, a folder bound over it, would have the writes create a file of that name there)
	if (m_temporaryLock >= 0) {
		const std::string byDescriptor = "/proc/self/fd/" + std::to_string(m_temporaryLock);
		struct stat made;
		struct stat reached;
		if (::fstat(m_temporaryLock, &made) == 0 && ::stat(byDescriptor.c_str(), &reached) == 0
			&& made.st_dev == reached.st_dev && made.st_ino == reached.st_ino)
		{
			return ZEK::Path(byDescriptor);
		}
	}
	return m_temporary;
}


ZEK::Exception SafeFileReplacement::temporaryRefused(const char * funcId, int error) const {
	// the user asked for the target; the temporary is named only when it is in the way
	struct stat st;
	const bool inTheWay = ::lstat(m_temporary.str().c_str(), &st) == 0;
	return ZEK::Exception(withReason(inTheWay
		? ZEK::MessageFormatter("Couldn't write file '%1': its temporary file '%2' could not be created.")
			  .arg(m_target).arg(m_temporary).str()
		: ZEK::MessageFormatter("Couldn't write file '%1'.").arg(m_target).str(), error), funcId);
}


bool SafeFileReplacement::createOwnTemporary() {
	const ZEK::Path & named = m_refusal.empty() ? m_final : m_target;
	const std::string mark = TEMPORARY_MARK + std::to_string(static_cast<long long>(::getpid()));
	int retries = 0;
	for (int n = 0; n < 10000; ++n) {
		const ZEK::Path candidate = n == 0 ? m_temporary : temporaryPathFor(named, mark + "-" + std::to_string(n));
		// (in a held output root in the directory held, whatever has the root's name by then)
		std::unique_ptr<ZEK::OutputRootLock::Place> place;
		if (m_temporaryPlace != nullptr)
			place.reset(new ZEK::OutputRootLock::Place(candidate.str()));
		const int directory = place != nullptr ? place->directory() : folder();
		const std::string name = place != nullptr ? std::string(place->name()) : nameInFolder(candidate);
		const int fd = ::openat(directory, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
		if (fd < 0) {
			if (errno != EEXIST) {
				// (the name that could not be made is the one told, not a file taken at an earlier one)
				m_temporary = candidate;
				return false;
			}
			// a file there (another write's, or one of the user's) stays: the next name is taken; a
			// folder, a link, a FIFO or a device in the way of the first name is refused, never
			// opened (a link would be written through, a FIFO would block the write for good)
			struct stat inTheWay;
			if (n == 0 && ::fstatat(directory, name.c_str(), &inTheWay, AT_SYMLINK_NOFOLLOW) == 0
				&& !S_ISREG(inTheWay.st_mode))
			{
				errno = S_ISDIR(inTheWay.st_mode) ? EISDIR : EEXIST;
				return false;
			}
			continue;
		}
		// (a file system without locks still gets a file of its own)
		const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) == 0 || (errno != EWOULDBLOCK && errno != EINTR);
		// a clean-up that found the new, still empty file before the lock removes it: made anew then
		struct stat opened;
		struct stat atName;
		if (!locked || ::fstat(fd, &opened) != 0 || ::fstatat(directory, name.c_str(), &atName, AT_SYMLINK_NOFOLLOW) != 0
			|| opened.st_dev != atName.st_dev || opened.st_ino != atName.st_ino)
		{
			::close(fd);
			if (++retries < 100)
				--n;
			continue;
		}
		m_temporary = candidate;
		m_temporaryLock = fd;
		if (place != nullptr)
			m_temporaryPlace = std::move(place);
		return true;
	}
	errno = EEXIST;
	return false;
}


bool SafeFileReplacement::isLockedByAWriter(const std::string & path) {
	const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
	if (fd < 0)
		return false;
	const bool locked = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
	::close(fd);
	return locked;
}


void SafeFileReplacement::releaseTemporaryLock() noexcept {
	if (m_temporaryLock >= 0)
		::close(m_temporaryLock);
	m_temporaryLock = -1;
}


void SafeFileReplacement::commit(const char * funcId) {
	if (m_committed)
		return;
	if (m_opened) {
		// flushing and closing are where a full disk shows when the last writes were buffered;
		// the result is read from the state, whatever exceptions the writer asked for
		m_stream.exceptions(std::ios_base::goodbit);
		// a write that failed before (a full disk) left its reason in errno, the flush adds none
		const bool failedBefore = m_stream.fail();
		const int earlier = errno;
		errno = 0;
		m_stream.flush();
		m_stream.close();
		if (m_stream.fail()) {
			const int error = errno == 0 && failedBefore && isWriteError(earlier) ? earlier : errno;
			throw ZEK::Exception(writeFailure(m_target, error), funcId);
		}
	}
	// a writer that filled temporaryPath() itself meets the checks of open() only here
	checkTarget(funcId);
	std::error_code ec;
	// the new file keeps the permissions of the one it replaces
	const std::filesystem::path finalPath = std::filesystem::u8path(m_final.str());
	const std::filesystem::file_status old = m_separateHardLinks ? std::filesystem::symlink_status(finalPath, ec)
																 : std::filesystem::status(finalPath, ec);
	// (in the directory held with the root's lock, whatever has the root's name now)
	const ZEK::OutputRootLock::Place from(m_temporary.str());
	const ZEK::OutputRootLock::Place to(m_final.str());
	// (elsewhere in the folder opened when this object was made)
	const bool inFolder = m_folderDescriptor >= 0;
	const int fromDirectory = inFolder ? m_folderDescriptor : from.directory();
	const std::string fromName = inFolder ? nameInFolder(m_temporary) : std::string(from.name());
	if (!ec && std::filesystem::is_regular_file(old))
		::fchmodat(fromDirectory, fromName.c_str(), static_cast<mode_t>(old.permissions()) & 07777, 0);
	ec.clear();
	// only the file written here is renamed over the target: whatever was put at the temporary's
	// name meanwhile is not committed
	if (m_temporaryLock >= 0) {
		struct stat written;
		struct stat atName;
		if (::fstat(m_temporaryLock, &written) != 0 || ::fstatat(fromDirectory, fromName.c_str(), &atName, AT_SYMLINK_NOFOLLOW) != 0
			|| written.st_dev != atName.st_dev || written.st_ino != atName.st_ino)
		{
			throw ZEK::Exception(ZEK::MessageFormatter("Couldn't write file '%1': its temporary file '%2' was "
				"removed or replaced while it was written.").arg(m_target).arg(m_temporary).str(), funcId);
		}
	}
	// only a file is renamed over the target: a link put at the temporary's name (by a writer that
	// wrote temporaryPath() itself through it) would become the target
	struct stat temporaryStat;
	if (::fstatat(fromDirectory, fromName.c_str(), &temporaryStat, AT_SYMLINK_NOFOLLOW) == 0
		&& !S_ISREG(temporaryStat.st_mode))
	{
		throw ZEK::Exception(ZEK::MessageFormatter("Couldn't write file '%1': its temporary file '%2' is no "
			"regular file.").arg(m_target).arg(m_temporary).str(), funcId);
	}
	// a folder renamed away and another one put at its path meanwhile (another project's) is not
	// written into: the target is replaced only in the folder it was in when the write began
	// (the folder opened is that folder too: the rename made in it can land nowhere else)
	struct stat opened;
	const bool openedElsewhere = inFolder && m_folder.m_known && (::fstat(m_folderDescriptor, &opened) != 0
		|| static_cast<unsigned long long>(opened.st_dev) != m_folder.m_device
		|| static_cast<unsigned long long>(opened.st_ino) != m_folder.m_inode);
	if (m_folder.m_known) {
		const FileIdentity now = folderIdentityOf(m_final);
		if (openedElsewhere || !now.m_known || now.m_device != m_folder.m_device || now.m_inode != m_folder.m_inode)
			throw ZEK::Exception(ZEK::MessageFormatter("Couldn't write file '%1': its folder was renamed or "
				"replaced by another one while it was written.").arg(m_target).str(), funcId);
	}
	if (inFolder) {
		if (::renameat(m_folderDescriptor, fromName.c_str(), m_folderDescriptor, nameInFolder(m_final).c_str()) != 0)
			ec = std::error_code(errno, std::generic_category());
	}
	else
		ZEK::OutputRootLock::Place::rename(from, to, ec);
	if (ec)
		throw ZEK::Exception(writeFailure(m_target, ec.value()), funcId);
	m_committed = true;
	releaseTemporaryLock();
	to.confirmMade();
}


void SafeFileReplacement::replace(const ZEK::Path & target, const std::string & content, const char * funcId) {
	SafeFileReplacement replacement(target);
	std::ostream & out = replacement.open(funcId);
	errno = 0;
	out.write(content.data(), static_cast<std::streamsize>(content.size()));
	if (!out)
		throw ZEK::Exception(writeFailure(target, errno), funcId);
	replacement.commit(funcId);
}


bool SafeFileReplacement::openAsNewFile(std::ofstream & out, const ZEK::Path & target, std::uintmax_t keptBytes,
										std::string & reason)
{
	const char * const FUNC_ID = "[SafeFileReplacement::openAsNewFile]";
	reason.clear();
	if (out.is_open())
		out.close();
	ZEK::OutputRootLock::checkPlace(target.str());
	SafeFileReplacement replacement(target, true);
	// the old content stays with the other names: that is the point of a new file
	if (!replacement.ownTargetAccepted(FUNC_ID, reason))
		return false;
	const std::filesystem::path finalPath = std::filesystem::u8path(replacement.m_final.str());
	std::error_code ec;
	const bool existed = std::filesystem::is_regular_file(finalPath, ec);
	struct stat st;
	if (::lstat(finalPath.c_str(), &st) != 0 && errno == ENOENT) {
		// nothing at the name: no earlier file to keep and no other name to split from, so the
		// file is created there (a temporary beside it would take a second mark when the target
		// is itself a writer's temporary file)
		errno = 0;
		if (!ZEK::openOutputFileStream(out, replacement.m_final, std::ios_base::out | std::ios_base::app | std::ios_base::binary)) {
			reason = withReason(ZEK::MessageFormatter("Couldn't create file '%1'.").arg(target).str(), errno);
			return false;
		}
		replacement.m_committed = true;
		return true;
	}
	// (a link at the name is no file of one name: it is replaced, what it names is not written)
	// a file begun anew is a new file whatever shares the old one: a copy of the folder made with
	// hard links between this look and the cut would lose its bytes with the old file's
	bool inPlace = keptBytes > 0 && existed && ::lstat(finalPath.c_str(), &st) == 0 && S_ISREG(st.st_mode)
		&& st.st_nlink == 1;
	if (inPlace) {
		// no other name shares the file: it is continued in place (copying it would cost the
		// whole file at every reopen, and a result file is reopened at every restore)
		errno = 0;
		if (keptBytes < static_cast<std::uintmax_t>(st.st_size)) {
			const ZEK::OutputRootLock::Place place(finalPath.u8string());
			place.resize(keptBytes, ec);
			// (a name it got meanwhile keeps the whole file: the kept bytes go to a new one)
			if (ec.value() == EMLINK) {
				ec.clear();
				inPlace = false;
			}
		}
	}
	if (inPlace) {
		if (ec || !ZEK::openOutputFileStream(out, replacement.m_final,
											 std::ios_base::out | std::ios_base::app | std::ios_base::binary)) {
			out.close();
			reason = withReason(ZEK::MessageFormatter("Couldn't write file '%1'.").arg(target).str(),
								ec ? ec.value() : errno);
			return false;
		}
		replacement.m_committed = true;
		return true;
	}
	// (only the file made for it is opened: a link or a FIFO at the temporary's name stays as it is)
	ZEK::Path written;
	try {
		written = replacement.createTemporary(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		reason = ex.what();
		return false;
	}
	const std::filesystem::path temporary = std::filesystem::u8path(replacement.m_temporary.str());
	errno = 0;
	if (!ZEK::openOutputFileStream(out, written, std::ios_base::out | std::ios_base::trunc | std::ios_base::binary)) {
		reason = withReason(ZEK::MessageFormatter("Couldn't create file '%1'.").arg(target).str(), errno);
		return false;
	}
	if (keptBytes > 0 && existed) {
		std::ifstream in(finalPath, std::ios_base::binary);
		char buffer[64 * 1024];
		while (keptBytes > 0 && in && out) {
			in.read(buffer, static_cast<std::streamsize>(std::min<std::uintmax_t>(keptBytes, sizeof(buffer))));
			const std::streamsize n = in.gcount();
			out.write(buffer, n);
			keptBytes -= static_cast<std::uintmax_t>(n);
		}
		if (in.bad())
			out.setstate(std::ios_base::badbit);
	}
	out.flush();
	int error = out.good() ? 0 : errno;
	if (existed) {
		const std::filesystem::file_status old = std::filesystem::status(finalPath, ec);
		if (!ec) {
			const ZEK::OutputRootLock::Place place(temporary.u8string());
			::fchmodat(place.directory(), place.name(), static_cast<mode_t>(old.permissions()) & 07777, 0);
		}
		ec.clear();
	}
	if (out.good()) {
		const ZEK::OutputRootLock::Place from(temporary.u8string());
		const ZEK::OutputRootLock::Place to(replacement.m_final.str());
		ZEK::OutputRootLock::Place::rename(from, to, ec);
		error = ec.value();
		if (!ec && !to.rootStillNamed()) {
			out.close();
			replacement.m_committed = true;
			to.confirmMade();
		}
	}
	if (!out.good() || ec) {
		out.close();
		ZEK::OutputRootLock::removeIfHeld(temporary.u8string());
		reason = withReason(ZEK::MessageFormatter("Couldn't write file '%1'.").arg(target).str(), error);
		return false;
	}
	// the stream now writes the renamed file; the replacement has nothing left to remove
	replacement.m_committed = true;
	return true;
}

bool SafeFileReplacement::OwnFileNames::owns(const std::string & name) const {
	return std::find(m_names.begin(), m_names.end(), name) != m_names.end();
}


void SafeFileReplacement::removeStaleTemporaries(const ZEK::Path & folder, const OwnFileNames & own) {
	const std::filesystem::path path = std::filesystem::u8path(folder.str());
	// only the earlier files of the folder's own logs: a user's ".thesis.txt.kept2026-1" is none
	if (own.m_earlierFilesKept)
		settleKeptEarlierFiles(path, [&own](const std::string & keptFor) { return own.owns(keptFor); });
	// only the temporaries of names the program writes there: a user's "thesis.txt.tmp2026" is none
	const std::size_t limit = longestName(path);
	removeStale(path, [&](const TemporaryName & temporary) {
		return std::any_of(own.m_names.begin(), own.m_names.end(), [&](const std::string & name) {
			return isTemporaryOf(temporary, name, limit);
		});
	});
}


void SafeFileReplacement::removeStaleTemporariesOf(const ZEK::Path & target, bool earlierFileKept) {
	const std::filesystem::path path = std::filesystem::u8path(target.str());
	const std::filesystem::path folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
	const std::string name = path.filename().u8string();
	if (earlierFileKept)
		settleKeptEarlierFiles(folder, [&](const std::string & keptFor) { return keptFor == name; });
	const std::size_t limit = longestName(folder);
	removeStale(folder, [&](const TemporaryName & temporary) { return isTemporaryOf(temporary, name, limit); });
}


bool SafeFileReplacement::isLeftoverOf(const std::string & entry, const ZEK::Path & folder, const std::string & name,
	long pid, bool earlierToo)
{
	TemporaryName temporary;
	if (parseTemporaryName(entry, temporary))
		return temporary.m_pid == pid
			&& isTemporaryOf(temporary, name, longestName(std::filesystem::u8path(folder.str())));
	std::string keptFor;
	long keeper = 0;
	return earlierToo && parseEarlierName(entry, keptFor, keeper) && keeper == pid && keptFor == name;
}


ZEK::Path SafeFileReplacement::earlierFilePathFor(const ZEK::Path & target, unsigned long long n) {
	const std::filesystem::path path = std::filesystem::u8path(target.str());
	const std::string name = "." + path.filename().u8string() + EARLIER_MARK
		+ std::to_string(static_cast<long long>(::getpid())) + "-" + std::to_string(n);
	return ZEK::Path((path.parent_path() / std::filesystem::u8path(name)).u8string());
}


bool SafeFileReplacement::cutToOwnFile(const ZEK::Path & target, std::uintmax_t keptBytes, std::string & reason) noexcept {
	// (called on closing a log too, from destructors: the loss of the output root, also one
	// found on the way, is a reason, never thrown)
	try {
		return cutToOwnFileOrThrow(target, keptBytes, reason);
	}
	catch (std::exception & ex) {
		reason = ex.what();
	}
	catch (...) {
		reason = ZEK::MessageFormatter("Couldn't cut file '%1'.").arg(target).str();
	}
	return false;
}


bool SafeFileReplacement::cutToOwnFileOrThrow(const ZEK::Path & target, std::uintmax_t keptBytes, std::string & reason) {
	const char * const FUNC_ID = "[SafeFileReplacement::cutToOwnFile]";
	reason.clear();
	ZEK::OutputRootLock::checkPlace(target.str());
	// the program's own file: a link at its name is replaced, what it names is not cut
	SafeFileReplacement replacement(target, true);
	if (!replacement.ownTargetAccepted(FUNC_ID, reason))
		return false;
	struct stat st;
	if (::stat(replacement.m_final.str().c_str(), &st) != 0) {
		reason = withReason(ZEK::MessageFormatter("Couldn't cut file '%1'.").arg(target).str(), errno);
		return false;
	}
	if (!S_ISREG(st.st_mode)) {
		reason = ZEK::MessageFormatter("Couldn't write file '%1': it is not a regular file.").arg(target).str();
		return false;
	}
	struct stat linkStat;
	const bool link = ::lstat(replacement.m_final.str().c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode);
	const std::uintmax_t size = static_cast<std::uintmax_t>(st.st_size);
	// the other names (a backup made with hard links, the file a link named) keep the whole old
	// file: the kept bytes go to a new file at the name
	const auto cutToNewFile = [&]() {
		std::ofstream out;
		if (!openAsNewFile(out, target, keptBytes, reason))
			return false;
		errno = 0;
		out.close();
		if (out.fail()) {
			reason = withReason(ZEK::MessageFormatter("Couldn't write file '%1'.").arg(target).str(), errno);
			return false;
		}
		return true;
	};
	if (st.st_nlink > 1 || link)
		return cutToNewFile();
	if (keptBytes >= size)
		return true;
	std::error_code ec;
	try {
		const ZEK::OutputRootLock::Place place(replacement.m_final.str());
		place.resize(keptBytes, ec);
		// (a name it got meanwhile, a copy made with hard links, keeps the whole file)
		if (ec.value() == EMLINK)
			return cutToNewFile();
	}
	catch (ZEK::Exception & ex) {
		reason = ex.what();
		return false;
	}
	if (ec) {
		reason = withReason(ZEK::MessageFormatter("Couldn't cut file '%1'.").arg(target).str(), ec.value());
		return false;
	}
	return true;
}


SafeFileReplacement::FileIdentity SafeFileReplacement::identityOf(const ZEK::Path & target) {
	FileIdentity identity;
	struct stat st;
	if (::stat(target.str().c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
		identity.m_device = static_cast<unsigned long long>(st.st_dev);
		identity.m_inode = static_cast<unsigned long long>(st.st_ino);
		identity.m_known = true;
	}
	return identity;
}


bool SafeFileReplacement::keepOwnFile(std::ofstream & out, const ZEK::Path & target, FileIdentity & identity,
									  std::string & reason) noexcept
{
	// (called by message handlers and on closing a stream: the loss of the output root, or any
	// other failure, is a reason, never thrown)
	try {
		return keepOwnFileOrThrow(out, target, identity, reason);
	}
	catch (std::exception & ex) {
		reason = ex.what();
	}
	catch (...) {
		reason = ZEK::MessageFormatter("Couldn't write file '%1'.").arg(target).str();
	}
	return false;
}


bool SafeFileReplacement::keepOwnFileOrThrow(std::ofstream & out, const ZEK::Path & target, FileIdentity & identity,
											 std::string & reason)
{
	reason.clear();
	// a root that lost its name: what has the name now (a copy of hard links sharing this very
	// file, say) is not this run's, and the stream writes nothing more
	ZEK::OutputRootLock::checkPlace(target.str());
	struct stat st;
	if (::stat(target.str().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
		reason = ZEK::MessageFormatter("Couldn't write file '%1': it was removed or renamed while it was written.")
				 .arg(target).str();
		return false;
	}
	if (!identity.m_known) {
		identity.m_device = static_cast<unsigned long long>(st.st_dev);
		identity.m_inode = static_cast<unsigned long long>(st.st_ino);
		identity.m_known = true;
	}
	else if (identity.m_device != static_cast<unsigned long long>(st.st_dev)
			 || identity.m_inode != static_cast<unsigned long long>(st.st_ino))
	{
		reason = ZEK::MessageFormatter("Couldn't write file '%1': another file was put in its place while it was written.")
				 .arg(target).str();
		return false;
	}
	if (st.st_nlink <= 1)
		return true;
	// what was written so far goes with the new file, the other names keep the file as it is now
	errno = 0;
	out.flush();
	if (!out) {
		reason = withReason(ZEK::MessageFormatter("Couldn't write file '%1'.").arg(target).str(), errno);
		return false;
	}
	if (!openAsNewFile(out, target, std::numeric_limits<std::uintmax_t>::max(), reason))
		return false;
	identity = identityOf(target);
	return true;
}

} // namespace ZEK
