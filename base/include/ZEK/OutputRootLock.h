#ifndef ZEK_OutputRootLockH
#define ZEK_OutputRootLockH

#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace ZEK {

/*! The lock a solver holds in its output root while it runs, so that no second run (of another
	solver, editor session or terminal) writes into or clears the files of a running one.

	The lock is a POSIX record lock on the file FILE_NAME in the output root; the file holds the
	process id and the start time (clock ticks since boot) of its holder. The holder also keeps
	the root directory open with an flock() on it, so that a second process is refused while the
	holder lives even when the lock file was removed by hand (not where the directory takes no
	flock(): on a file system without it, and for a directory this user may not list, which is
	held by its place only; there the lock file alone keeps others out). The system releases both
	when the holder ends, however it ends: the file of a dead holder is taken over. release()
	unlocks both explicitly, so that a child the holder made by fork() without exec, which shares
	the open directory, keeps no lock. Other processes ask
	holder() without taking the lock themselves. Within one process a second lock of the same
	directory is refused as well.

	Entries below a held root are made, opened, renamed and removed through the directory held
	with the lock (see Place), never by its name alone: what has the name once the root lost it is
	not this holder's.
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
	/*! Removes the lock file (from the directory held, when it is still the file locked) and
		releases the lock (nothing without one). In a child made by fork() it only closes the
		child's copies of the descriptors. */
	void release();
	/*! True while this object holds a lock. */
	bool isHeld() const { return m_fd >= 0; }
	/*! True while a lock is held, its file still has its name and the root's name still names
		the directory locked: false once the root or the file was removed or renamed meanwhile
		(what has the name then is not this holder's). */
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
	/*! Copies the regular file from into a new file at the name to (none may be there: EEXIST
		then) as std::filesystem::copy_file() does, both reached as by Place: true when copied, else
		ec says why and nothing is left at to. A copy made in a root that lost its name meanwhile
		is removed again, and this throws as checkPlace(). */
	static bool copyByName(const std::string & from, const std::string & to, std::error_code & ec);
	/*! For the clean-up of a failure on the way, which must not throw: removeByName() that removes
		nothing (false) where checkPlace() would throw. */
	static bool removeIfHeld(const std::string & path) noexcept;
	/*! renameByName() for a clean-up: false, nothing moved, where checkPlace() would throw or the
		rename fails. */
	static bool renameIfHeld(const std::string & from, const std::string & to) noexcept;
	/*! removeIfHeld() and renameIfHeld() that tell why nothing was done: ec as by
		std::filesystem. Where the root was lost the entry stays as it is, to be told with the loss
		(see leftInLostRoot()): a removal then leaves ec clear (the warning a caller gives for a
		failure would name a path that is another's now), a rename sets "operation not permitted". */
	static bool removeIfHeld(const std::string & path, std::error_code & ec) noexcept;
	static bool renameIfHeld(const std::string & from, const std::string & to, std::error_code & ec) noexcept;
	/*! removeIfHeld() for a file this process made below the root and kept there until now (an
		earlier file kept aside): of a root removed meanwhile it is noted as left too (see
		leftInLostRoot()), as a move to another file system, a copy and a removal, took it along. */
	static bool removeKeptIfHeld(const std::string & path) noexcept;
	/*! renameIfHeld() for a file a run kept aside that is put back at its name: in a root that lost
		its name only (the directory held still holds this holder's lock file, so that no other run
		writes there) it is renamed in the directory held, where it belongs with the run's other
		files, whatever has the root's name now. */
	static bool putBackIfHeld(const std::string & from, const std::string & to, std::error_code & ec) noexcept;
	/*! True when the path lies below a root this process holds (also one that lost its name) and
		the entry at it in the directory held is the file of that device and inode. */
	static bool isEntryOfHeldRoot(const std::string & path, unsigned long long device, unsigned long long inode) noexcept;
	/*! What the clean-ups (removeIfHeld(), renameIfHeld(), putBackIfHeld()) left as it was in the root
		of the path once it lost its name and that is still in the directory held (of a removed
		root: what it held when it was removed, see removeKeptIfHeld()): the paths relative to it.
		Empty while the root has its name. */
	static std::vector<std::string> leftInLostRoot(const std::string & path);
	/*! Notes the entry at the path as left in a root of this process that lost its name (see
		leftInLostRoot()), to be told with the loss, as the clean-ups do for what they cannot put
		back: while it is in the directory held, and of a removed root when kept (this process put
		it there and kept it until now: a move to another file system, a copy and a removal, took
		it along). False, nothing noted, where the path lies in no such root. */
	static bool noteLeftIfLost(const std::string & path, bool kept) noexcept;
	/*! What a run tells once its output root (named root when held) lost its name: that nothing
		more was written at that name, where what the run wrote is now (the folder it was renamed
		to, where that is found; removed with it; still at the name when only the lock file was
		changed) and the files the clean-ups left there (see leftInLostRoot()). */
	static std::string lostRootWhereText(const std::string & root);
	/*! The sentences of lostRootWhereText() after its first one (that nothing more was written at
		the name), each led by a blank: where what the run wrote is now and the files the clean-ups
		left there, for a failure that tells the loss in its own words. */
	static std::string lostRootPlaceText(const std::string & root);
	/*! Keeps the folder below a root this process holds (its log, results or var folder) open with
		the lock: every place below it is then reached through the folder held (see Place), never
		through its name, which may lead elsewhere later (a link or a copy put there); once the name
		no longer leads to it nothing is made, moved or removed there, and where the folder is now can
		be told (see folderNow()). Nothing elsewhere, nor for a folder that is a link when held. */
	static void holdFolder(const std::string & path) noexcept;
	/*! Makes the folder below a root this process holds and holds it (see holdFolder()) in one
		step: made in the directory held and opened at once, it is held only when what has its name
		then is the folder just made (no link, no other folder, empty). Otherwise nothing is made,
		written, moved or removed at that name from now on (the folder counts as gone) and this
		throws, telling what stands there. True when the folder was made; false with ec set when
		mkdir failed (ec "file exists" for an entry there). Outside a held root it is made by its
		name as makeDirectories() does. */
	static bool makeFolderHeld(const std::string & path, std::error_code & ec);
	/*! Where the entry at the path is now, when it lies in a folder held (see holdFolder()) that
		is no longer at its place in the directory held (the folder renamed; the root may have lost
		its name too): the path found through the folder held. Empty while the folder is at its
		place, elsewhere, and where that place cannot be found (the folder removed, /proc not
		mounted). */
	static std::string folderNow(const std::string & path);
	/*! True when the entry at the path lies in a folder held (see holdFolder()) that was removed
		meanwhile (a move of it to another file system is a copy and a removal: what it held is in
		that copy, under the names it had in the folder then) while the root kept its name; false
		elsewhere. */
	static bool folderRemoved(const std::string & path);
	/*! The folders held below the root of the path (see holdFolder()), also of one that lost its
		name, that are no longer at their places in the directory held (renamed, moved away or
		replaced there): their paths as named when held, with where each is now (empty where that
		cannot be found: removed, /proc not mounted). */
	static std::vector<std::pair<std::string, std::string>> movedFolders(const std::string & path);
	/*! Renames the entry from to the name to within the folder held that both lie in, once that
		folder lost its name (see folderNow()): where the folder is now, whatever has its name; an
		entry at to stays unless replace (ec "file exists" then). False with ec set where it is not
		such a folder ("operation not permitted") or the rename failed. */
	static bool putBackInFolder(const std::string & from, const std::string & to, bool replace,
								std::error_code & ec) noexcept;
	/*! Throws as checkPlace() when this object holds a lock whose file lost its name. Of two
		locks of this process on one name (the first lost it, the second took the root made anew
		under it) checkPlace() lets the second write there unless the first is active (see
		Activation): its holder asks this of its own. */
	void checkStillNamed() const;
	/*! The text of the error checkPlace() throws for the root (named as it was when held). */
	static std::string lostRootText(const std::string & root);
	/*! Where the directory held as the root of the path is now, once that root lost its name (see
		checkPlace()): the path of the directory found through the descriptor held, when that path
		reaches the directory and is not the root's own name. Empty where the path lies in no such
		root or the place cannot be found: the directory was removed, a folder mounted over it hides
		it, or /proc is not mounted. */
	static std::string lostRootNow(const std::string & path);
	/*! True once the root of the path lost its name because the directory held was removed (it
		has no name left; known also where /proc is not mounted). */
	static bool lostRootRemoved(const std::string & path);
	/*! True once the root of the path lost its name while that name still reaches the directory
		held: only its lock file was removed or replaced, the folder with the run's files is where
		it was (known also where /proc is not mounted). */
	static bool lostRootStillNamed(const std::string & path);

	/*! An entry below an output root a lock of this process holds, reached through the directory
		held with the lock (or through the folder held below it that holds the entry, see
		holdFolder(); one whose name no longer leads to that folder is reached nowhere: the calls
		find no entry there and make none): directory() and name() give it to the *at calls (openat(), unlinkat(),
		renameat(), ...), which find it in that directory whatever has the root's name meanwhile
		and need no /proc; path() is "/proc/self/fd/<fd>/<the rest>" for what must open it by a
		path (a stream), and the path given where /proc is not mounted: what is opened by it then
		is confirmed (see confirmMade()). Elsewhere (and for a root itself, whose entry lies in its
		parent) directory() is AT_FDCWD and name() and path() are the path given. */
	class Place {
	public:
		/*! Throws as checkPlace() for a path in a root that lost its name. */
		explicit Place(const std::string & path);
		~Place();
		Place(const Place &) = delete;
		Place & operator=(const Place &) = delete;

		/*! The path to open the entry by where no *at call serves (see above). */
		const std::string & path() const { return m_path; }
		/*! The directory and the name relative to it of the *at calls. */
		int directory() const;
		const char * name() const { return m_dirFd >= 0 ? m_relative.c_str() : m_given.c_str(); }
		/*! True when the path lies below a held root. */
		bool isHeld() const { return m_dirFd >= 0; }
		/*! True when path() reaches the entry through the directory held (/proc is mounted);
			false below a held root reached by the name only, and elsewhere. */
		bool pathReachesHeldDirectory() const { return m_dirFd >= 0 && m_path != m_given; }
		/*! Removes the entry (a file, a link, an empty folder) as std::filesystem::remove() does. */
		bool remove(std::error_code & ec) const;
		/*! Renames the entry from to the place to as std::filesystem::rename() does. */
		static void rename(const Place & from, const Place & to, std::error_code & ec);
		/*! Cuts or extends the regular file to the size as std::filesystem::resize_file() does, when
			no other hard link shares it: a file of more than one name (a copy of the output folder
			made with hard links) is left as it is, ec EMLINK. Throws as checkPlace() when the root
			lost its name before the file was opened. */
		void resize(unsigned long long size, std::error_code & ec) const;
		/*! Opens the entry as ::open() does (a descriptor, or -1 with errno). */
		int open(int flags, unsigned int mode) const;
		/*! True when an entry was at the place when it was resolved. */
		bool wasThere() const { return m_wasThere; }
		/*! True unless the root lost its name since the place was resolved (see isStillNamed()). */
		bool rootStillNamed() const;
		/*! After an entry was made at path(): when the root lost its name meanwhile, the entry made
			(not one that was there before) is removed through the held directory, and this throws
			as checkPlace(). */
		void confirmMade() const;

	private:
		/*! A copy of the descriptor of the held directory the entry is reached through (the root's,
			or that of the folder held below it that holds the entry, see holdFolder()); -1 outside
			a held root. */
		int				m_dirFd = -1;
		/*! Device and inode of the held root. */
		unsigned long long	m_rootDevice = 0;
		unsigned long long	m_rootInode = 0;
		/*! The place relative to the held directory. */
		std::string		m_relative;
		/*! The path given. */
		std::string		m_given;
		std::string		m_path;
		/*! The root's name and its lock file, with the identity of the lock file held. */
		std::string		m_root;
		std::string		m_lockPath;
		unsigned long long	m_lockDevice = 0;
		unsigned long long	m_lockInode = 0;
		bool			m_wasThere = false;
	};

	/*! Makes the directory (and missing parents) as std::filesystem::create_directories() does,
		through the held root (see Place): true when the directory was made; a directory made in a
		root that lost its name meanwhile is removed again, and this throws as checkPlace(). */
	static bool makeDirectories(const std::string & path, std::error_code & ec);
	/*! Opens the file as ::open() does (a descriptor, or -1 with errno), through the held root
		(see Place); a file made in a root that lost its name meanwhile is removed again and this
		throws as checkPlace(). */
	static int openFile(const std::string & path, int flags, unsigned int mode);

	/*! While an object lives, the lock given alone decides on the paths below its root's name
		(for the program that runs several holders in one process, as an FMU host does, and makes
		each the active one in turn): once that lock lost its name, nothing is written there by
		name, whatever other lock of this process holds a root made anew under it. */
	class Activation {
	public:
		explicit Activation(const OutputRootLock & lock);
		~Activation();
		Activation(const Activation &) = delete;
		Activation & operator=(const Activation &) = delete;
	private:
		const OutputRootLock *	m_previous;
	};

	/*! For tests: when set, Place::path() gives the name, as where /proc is not mounted. */
	static bool descriptorPathsOff;

	/*! Called, when set, once a place below a held root was resolved and before it is used (a test
		takes the root's name away in that moment). */
	static void (*afterPlaceResolved)(const std::string & path);

	/*! Called, when set, in makeFolderHeld() right after the folder was made and before it is
		held (a test puts a link or another folder at its name in that moment). */
	static void (*afterFolderMade)(const std::string & path);

	/*! The lock file held; empty without a lock. */
	const std::string & path() const { return m_path; }

	/*! The start time (field 22, clock ticks since boot) in the text of /proc/<pid>/stat; 0 when
		the text has none. */
	static unsigned long long startTicksFromStat(const std::string & stat);

	/*! The process id of the live process (not this one) that holds the lock of the directory;
		0 when there is none. A lock this process holds stays held (its file is not opened). */
	static long holder(const std::string & directory);

private:
	/*! The locked file. */
	int			m_fd = -1;
	/*! The process that took the lock (a child made by fork() holds copies of the descriptors). */
	long		m_pid = 0;
	/*! The locked directory, held open with an flock() on it. */
	int			m_dirFd = -1;
	std::string	m_path;
	/*! Device and inode of the locked directory. */
	std::pair<unsigned long long, unsigned long long>	m_key;
};

} // namespace ZEK

#endif // ZEK_OutputRootLockH
