#ifndef ZEK_SafeFileReplacementH
#define ZEK_SafeFileReplacementH

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <ZEK/OutputRootLock.h>
#include <ZEK/Path.h>

namespace ZEK {

class Exception;

/*! Replaces a file only once its new content is complete.

	The new content is written to a temporary file in the target's directory; commit() renames
	it over the target. Without commit (a failure on the way) the temporary file is removed and
	the old target stays untouched.

	A symbolic link as target is followed: the file it names is replaced and the link stays. A
	target with other hard links, one marked read-only (no write permission bit, or not writable
	for this user) and one that is not a regular file (a FIFO, a device, a folder) are refused
	with "Couldn't write file '%1': ..." naming the target, by open() and again by commit().

	Writers either use the stream of open() (commit() then checks that every write reached the
	file before it renames) or write the file named by createTemporary() themselves and check
	their own writes.
*/
class SafeFileReplacement {
public:
	/*! Chooses the temporary file name next to the target ("<name>.tmp<pid>", see temporaryPathFor()). With separateHardLinks a target with
		other hard links is replaced too, and the other names keep the old content (for files a
		program writes as its own output, such as a run's restart data, where a backup made with
		hard links is to stay as it was). Such a file is the program's own: a symbolic link at its
		name is replaced by the new file, never written through. */
	explicit SafeFileReplacement(const ZEK::Path & target, bool separateHardLinks = false);
	/*! Removes the temporary file unless it was committed; one in a held output root is removed
		in the directory held, whatever has the root's name by then. A write whose open() made no
		file removes nothing (what is at the temporary's name is not its own). Never throws. */
	~SafeFileReplacement();

	SafeFileReplacement(const SafeFileReplacement &) = delete;
	SafeFileReplacement & operator=(const SafeFileReplacement &) = delete;

	/*! Where the new content is to be written. */
	const ZEK::Path & temporaryPath() const { return m_temporary; }

	/*! Creates the temporary file and returns its stream (classic locale); throws ZEK::Exception
		"Couldn't write file '%1': <reason>." naming the target (and the temporary file when
		something stands in its place) with the given location when the file cannot be created.
		The temporary file is made anew (in a held output root in the directory held) and locked (see
		isLockedByAWriter()) until the object commits or goes; when a file is at its name (another
		write's, a user's), "<name>.tmp<pid>-<n>" is taken (temporaryPath() then names that file).
		Anything else at its name (a folder, a link, a FIFO) is refused and never opened. A write
		refused before it made its file (a write-protected target) removes nothing. */
	std::ostream & open(const char * funcId, std::ios_base::openmode mode = std::ios_base::binary);

	/*! Creates the temporary file as open() does (and throws as it does), for a writer that writes
		it itself (a library that takes a file name, a stream of its own): returns the name to open
		it by, which reaches only the file made here whatever is put at its name meanwhile (its
		descriptor's name where the system gives one), also in a held output root. Every call returns
		the same file. */
	ZEK::Path createTemporary(const char * funcId);

	/*! When open() was used: flushes and closes its stream and throws ZEK::Exception "Couldn't
		write file '%1': <reason>." naming the target if any write failed (a full disk shows only
		there). Then renames the temporary file over the target; throws the same with the given
		location on failure, when the temporary's name holds no regular file, and when (outside a
		held output root) the target's folder is no longer the folder at its path that it was when
		this object was made, or when the caller's SafeFileFolderScope of that folder was taken
		(renamed away, another folder put at its path). The rename is made in the folder opened when
		this object was made: a folder put at its path after the last look never gets the file. */
	void commit(const char * funcId);

	/*! Replaces the target by the given bytes through a temporary file, checking every write;
		throws ZEK::Exception (see open() and commit()) and keeps the old target on failure. */
	static void replace(const ZEK::Path & target, const std::string & content, const char * funcId);

	/*! Opens a file that is written along the way (a log, a statistics or result file). An old
		file that other hard links share is left to them: a new file is created beside the target
		and renamed over it at once; an old file of one name is continued in place when bytes of it
		are kept (one begun anew is a new file: a name the old one gets meanwhile keeps its bytes), and a
		file not there yet is created at its name. It starts with the first
		keptBytes bytes of the old file (all of it when the file is shorter). These are the program's
		own files: a symbolic link at the name is replaced by a new file (which starts with the kept
		bytes of the file it named); a write-protected target or one that is not a regular file (a
		FIFO, a device) is refused. Returns false with the reason (naming the target) and the old file
		untouched on failure. */
	static bool openAsNewFile(std::ofstream & out, const ZEK::Path & target, std::uintmax_t keptBytes,
							  std::string & reason);

	/*! Makes the target a file of its own that holds its first keptBytes bytes (all of it when it
		is shorter), for a file a program cuts back before writing on (rows after a restored state):
		a file with other hard links is copied (the kept bytes only) to a new file renamed into the
		target's place, so the other names keep every byte; a file with no other name is cut where
		it is. A symbolic link at the name is replaced by a file of its own with the kept bytes (the
		file it names stays as it is); a missing, write-protected or not regular target is refused. Returns false with the reason (naming the target) and the file as it was on failure. */
	static bool cutToOwnFile(const ZEK::Path & target, std::uintmax_t keptBytes, std::string & reason) noexcept;

	/*! A name for a temporary file beside the target: the target's name with the suffix when the
		folder takes a name that long, otherwise a short hidden name of this process that names no
		entry yet, ".<extension>.tmp<pid>-<n>" (the target's extension of up to 8 letters and
		digits; ".tmp<pid>-<n>" without one), so that every name the folder takes can be written. */
	static ZEK::Path temporaryPathFor(const ZEK::Path & target, const std::string & suffix);

	/*! The names of the files a program writes into one folder (whole names: a file of another
		name there is never taken for one of its own, whatever it ends with). */
	struct OwnFileNames {
		/*! Whole names ("progress.tsv"). */
		std::vector<std::string>	m_names;
		/*! Whether the files written anew there keep their earlier files (see
			earlierFilePathFor()): a log folder. */
		bool						m_earlierFilesKept = false;

		/*! True for a name of one of the program's files. */
		bool owns(const std::string & name) const;
	};

	/*! Removes the temporary files that processes no longer running left in the folder (a writer
		killed before its commit) for the names the program writes there: regular files
		"<name>.tmp<pid>", for a name too long for that the short ".<extension>.tmp<pid>-<n>" of
		its extension (see temporaryPathFor()). Those of running processes and every other file (a
		user's "thesis.txt.tmp2026", "notes.k6o.tmp2026") stay, and so do the earlier run's files a
		fresh run set aside as "<name>.tmp<pid>.tmp<pid>" until its own took their place: a run killed
		or stopped on the way left them as their only copy. Where the folder's files keep their earlier files, an earlier file such a process
		kept for one of the names (see earlierFilePathFor()) comes back at its name when the file
		there holds no whole line (the process was killed before it wrote one) or is missing;
		otherwise it is removed. Earlier files of other names, and any in other folders, stay. */
	static void removeStaleTemporaries(const ZEK::Path & folder, const OwnFileNames & own);

	/*! Removes the temporary files that processes no longer running left for the target, as
		removeStaleTemporaries() does for a folder of that one name. With earlierFileKept its kept
		earlier file is put back or removed as there. For a file of the program's own in a folder
		that may hold other files: a writer calls it for its target when it opens it. */
	static void removeStaleTemporariesOf(const ZEK::Path & target, bool earlierFileKept = false);

	/*! True when the entry of the folder is what a writer of the process pid left for the file of
		the name there: one of its temporary files (see temporaryPathFor()), or with earlierToo the
		earlier file it kept (see earlierFilePathFor()). For a program that knows which process
		wrote a folder. */
	static bool isLeftoverOf(const std::string & entry, const ZEK::Path & folder, const std::string & name, long pid,
							 bool earlierToo);

	/*! A name beside the target under which a file written anew along the way keeps the earlier
		file until its own writes went through: ".<target's name>.kept<pid>-<n>" (the target's
		name is kept in it, so that the clean-up of a process killed meanwhile can put the earlier
		file back). */
	static ZEK::Path earlierFilePathFor(const ZEK::Path & target, unsigned long long n);

	/*! Device and inode of a file a program writes along the way, to see whether its name still
		names the open file. */
	struct FileIdentity {
		unsigned long long	m_device = 0;
		unsigned long long	m_inode = 0;
		/*! False until the file was seen at its name. */
		bool				m_known = false;
	};

	/*! The identity of the file now at the name (unknown when there is none). */
	static FileIdentity identityOf(const ZEK::Path & target);

	/*! Before more is written to a file opened with openAsNewFile() (a result, log or statistics
		file): with one look at the name, a file that got other names since (hard links of a backup)
		goes on as a new file of its own holding every byte written so far, and the other names keep
		the file as it is. A name that no longer names the open file (the file was renamed away or
		removed, or another file was put in its place) is refused: returns false with the reason
		naming the target; the stream stays as it is. identity is that of the open file (taken by
		identityOf() right after it was opened; an unknown one is taken now) and follows a new file.
		A file in an output root that lost its name (see OutputRootLock::checkPlace()) is refused
		with the text of that loss: nothing more goes to what has the name now, also not to a copy
		of hard links that shares the open file. Never throws (a message handler calls it). */
	static bool keepOwnFile(std::ofstream & out, const ZEK::Path & target, FileIdentity & identity,
							std::string & reason) noexcept;

	/*! True when a write holds the file as its temporary file (see open()): a clean-up leaves it. */
	static bool isLockedByAWriter(const std::string & path);

	/*! The text (ending in a full stop) with the system's text of the error number before its
		full stop, as in "Couldn't write file 'a': No space left on device."; unchanged for 0. */
	static std::string withReason(const std::string & text, int error);

private:
	/*! Throws when the target is to be refused (see above); a file with other hard links is
		accepted when those are to be separated. */
	void checkTarget(const char * funcId, bool separateHardLinks = false) const;
	/*! checkTarget(funcId, true) for a file of the program's own: false with the refusal's text. */
	bool ownTargetAccepted(const char * funcId, std::string & reason) const;
	/*! keepOwnFile() and cutToOwnFile() that throw for a lost output root. */
	static bool keepOwnFileOrThrow(std::ofstream & out, const ZEK::Path & target, FileIdentity & identity,
								   std::string & reason);
	static bool cutToOwnFileOrThrow(const ZEK::Path & target, std::uintmax_t keptBytes, std::string & reason);
	/*! Makes the temporary file anew (never one that is there) and locks it; a name taken by a
		file (another write's of this process number, a user's) gives way to "<name>.tmp<pid>-<n>".
		Something else at the first name (a folder, a link, a FIFO, a device) is never opened: false
		with errno EISDIR for a folder, EEXIST for the others. False with errno set when no file can
		be made (temporaryPath() then names the name that could not be made). */
	bool createOwnTemporary();
	/*! What open() and createTemporary() share: checks the target, makes the file once. */
	ZEK::Path madeTemporary(const char * funcId);
	/*! The exception of a temporary file that could not be made or opened. */
	ZEK::Exception temporaryRefused(const char * funcId, int error) const;
	void releaseTemporaryLock() noexcept;
	static FileIdentity folderIdentityOf(const ZEK::Path & file);
	/*! The name of a file of the target's folder for the *at calls with folder(): its last part
		when the folder is open, the whole path otherwise. */
	std::string nameInFolder(const ZEK::Path & path) const;
	/*! The folder opened for the write (AT_FDCWD when none is). */
	int folder() const;

	ZEK::Path		m_target;
	/*! The file that is replaced: the target, or the end of its symbolic links. */
	ZEK::Path		m_final;
	/*! Set when the target cannot be resolved (a loop of links). */
	std::string		m_refusal;
	ZEK::Path		m_temporary;
	/*! The temporary file's place in the directory of a held output root, resolved with the
		object: it is removed there, never by its name (the root may have lost its name or been
		released before this object goes). Null elsewhere. */
	std::unique_ptr<ZEK::OutputRootLock::Place>	m_temporaryPlace;
	/*! Set when the temporary lies in an output root that had lost its name already: nothing is
		removed by its name then. */
	bool			m_temporaryInLostRoot = false;
	std::ofstream	m_stream;
	bool			m_separateHardLinks = false;
	bool			m_opened = false;
	/*! Set once open() or createTemporary() tried to make the temporary file. */
	bool			m_made = false;
	bool			m_committed = false;
	/*! The folder the target was in when this object was made (outside a held output root): the
		commit renames only while the folder at that path is still the same. */
	FileIdentity	m_folder;
	/*! Set when open() made no temporary file (the names were taken, or the file system refused
		it): the file at the temporary's name is not this object's, and nothing is removed. */
	bool			m_nothingMade = false;
	/*! The temporary file made by open(), locked while this object holds it (-1 when none). */
	int				m_temporaryLock = -1;
	/*! The target's folder, opened when this object was made (outside a held output root): the
		temporary file is made, renamed and removed in it (-1 when none). */
	int				m_folderDescriptor = -1;
};

} // namespace ZEK

#endif // ZEK_SafeFileReplacementH
