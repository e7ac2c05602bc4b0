#ifndef ZEK_OutputRootLockH
#define ZEK_OutputRootLockH

#include <string>
#include <system_error>
#include <utility>

namespace ZEK {

/*! The lock a solver holds in its output root while it runs, so that no second run (of another
	solver, editor session or terminal) writes into or clears the files of a running one.

	The lock is a POSIX record lock on the file FILE_NAME in the output root; the file holds the
	process id and the start time (clock ticks since boot) of its holder. The system releases the
	lock when its holder ends, however it ends: the file of a dead holder is taken over. Other
	processes ask holder() without taking the lock themselves. Within one process a second lock
	of the same directory is refused as well.
*/
class OutputRootLock {
public:
	/*! The name of the lock file in the output root. */
	static const char * const FILE_NAME;

	OutputRootLock() = default;
	/*! Releases the lock. */
	~OutputRootLock();

	OutputRootLock(const OutputRootLock &) = delete;
	OutputRootLock & operator=(const OutputRootLock &) = delete;

	/*! Takes the lock of the directory (which must exist). False when another live process holds
		it (holderPid is its process id) or the lock file cannot be made (holderPid is 0); errmsg
		then says why. */
	bool acquire(const std::string & directory, long & holderPid, std::string & errmsg);
	/*! Removes the lock file and releases the lock (nothing without one). */
	void release();
	/*! True while this object holds a lock. */
	bool isHeld() const { return m_fd >= 0; }
	/*! True while a lock is held and its file still has its name: false once the root or the
		file was removed or renamed meanwhile (what has the name then is not this holder's). */
	bool isStillNamed() const;
	/*! Throws when the path lies in an output root a lock of this process holds whose lock file
		no longer has its name (the root renamed or removed, or the lock file removed or replaced,
		meanwhile): what has the name now is not this holder's, and the run writes nothing more
		there. Called before a file or directory is created or renamed by name; open files follow
		their directory and need no check. */
	static void checkPlace(const std::string & path);
	/*! Removes the entry at the path (a file, a link, an empty folder) by name, as
		std::filesystem::remove() does (true when one was removed, ec set on failure), once
		checkPlace() let it: what has the name in a lost root is not this holder's to remove. */
	static bool removeByName(const std::string & path, std::error_code & ec);
	/*! Renames the entry from one name to the other as std::filesystem::rename() does, once
		checkPlace() let both. */
	static void renameByName(const std::string & from, const std::string & to, std::error_code & ec);
	/*! Makes the hard link to at the name from as ::link() does (0, or -1 with errno), once
		checkPlace() let both. */
	static int linkByName(const std::string & from, const std::string & to);
	/*! For the clean-up of a failure on the way, which must not throw: removeByName() that removes
		nothing (false) where checkPlace() would throw. */
	static bool removeIfHeld(const std::string & path) noexcept;
	/*! renameByName() for a clean-up: false, nothing moved, where checkPlace() would throw or the
		rename fails. */
	static bool renameIfHeld(const std::string & from, const std::string & to) noexcept;
	/*! removeIfHeld() and renameIfHeld() that tell why nothing was done: ec as by
		std::filesystem, and "operation not permitted" where the root was lost. */
	static bool removeIfHeld(const std::string & path, std::error_code & ec) noexcept;
	static bool renameIfHeld(const std::string & from, const std::string & to, std::error_code & ec) noexcept;
	/*! Throws as checkPlace() when this object holds a lock whose file lost its name. Of two
		locks of this process on one name (the first lost it, the second took the root made anew
		under it) checkPlace() lets the second write there: its holder asks this of its own. */
	void checkStillNamed() const;

	/*! The lock file held; empty without a lock. */
	const std::string & path() const { return m_path; }

	/*! The start time (field 22, clock ticks since boot) in the text of /proc/<pid>/stat; 0 when
		the text has none. */
	static unsigned long long startTicksFromStat(const std::string & stat);

	/*! The process id of the live process (not this one) that holds the lock of the directory;
		0 when there is none. A lock this process holds stays held (its file is not opened). */
	static long holder(const std::string & directory);

private:
	int			m_fd = -1;
	std::string	m_path;
	/*! Device and inode of the locked directory. */
	std::pair<unsigned long long, unsigned long long>	m_key;
};

} // namespace ZEK

#endif // ZEK_OutputRootLockH
