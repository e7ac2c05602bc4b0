#ifndef KORVINA_FMI_OutputRootH
#define KORVINA_FMI_OutputRootH

#include <string>
#include <vector>

#include <ZEK/OutputRootLock.h>
#include <ZEK/Path.h>

namespace KORVINA_FMI {

class MadeDirectory;

/*! The output root of an FMU instance: a directory that the library creates and marks with a
	marker file, and whose log, var and results directories (also marked) each initialisation
	makes anew. The marker of a directory names the process that made it and the result files
	written there, so that a later instance tells the files of the library from every other file.
	Directories without the marker are never cleared or reused, symbolic links are never
	followed, and neither the file-system root nor the home directory is ever used.
*/
class OutputRoot {
public:
	/*! Name of the marker file. */
	static const char * const MARKER_FILE;

	/*! The user's home directory ($HOME, else the password database); empty when unknown. */
	static ZEK::Path homeDirectory();

	/*! Korvina6/<instance name> in the home directory (the name reduced to a safe single
		directory name); Korvina6 itself is created when missing (throws ZEK::Exception with the
		system's reason when it cannot be). Empty when there is no home directory. */
	static ZEK::Path defaultOutputRoot(const std::string & instanceName);

	/*! Checks root (absolute) or creates it, holding its lock (see claim()) before it clears
		anything there: an existing root must be a marked directory without log, var and results
		directories (the caller has set those of an earlier instance aside; one the library did not
		make is refused). A root taken up here is left unmarked again when it is refused. The lock
		stays held when the root is ready, and is let go again when this call took it and fails.
		A root whose lock the caller took (claim(), lock()) that lost its name meanwhile is neither
		made again nor judged by what has the name now: the lock's lost-root error. Throws
		ZEK::Exception. */
	static void prepare(const ZEK::Path & root, ZEK::OutputRootLock & lock);

	/*! Takes the lock of root and, when it is not marked, creates or takes it up: its parent must
		exist; a missing root is created, locked and marked. An unmarked root is judged before and
		again under the lock: an empty root (a real directory), or one holding nothing but what a set-up
		cut short while it made and marked the root left (its lock file, temporaries of its marker:
		a set-up marks the root before it makes any directory there), is taken up as this set-up's:
		its marker is written first, then the temporaries go; nothing else is. A root holding
		nothing else but log, var and results directories that each hold a whole marker (an
		earlier version marked these before the root) is marked and is an earlier instance's. A
		new root made here is judged again once it is locked: one a run took and wrote into
		meanwhile is that run's, refused and never marked. A root another set-up
		is making, or another run holds, is refused with that one's lock; any other refusal names
		the first entry the FMU did not write. Returns true when the root is marked, found so or marked meanwhile by another
		instance (then nothing is changed: the caller sets aside the directories of the earlier
		instance there before it prepares the root), false when it was made or taken up here. The
		lock is held on return, and let go again when this call took it and fails (a lock of root
		held on entry that lost its name, which an earlier set-up left, is let go first). Throws
		ZEK::Exception (also when another instance marked a root made here meanwhile). */
	static bool claim(const ZEK::Path & root, ZEK::OutputRootLock & lock);

	/*! As above, with the lock held while the root is prepared only. */
	static void prepare(const ZEK::Path & root);

	/*! Takes the lock of root (an existing directory) unless lock holds it already (one of root
		that lost its name, which an earlier set-up left, is let go and taken anew); throws
		ZEK::Exception naming the holder (another instance or solver run) or the reason. */
	static void lock(ZEK::OutputRootLock & lock, const ZEK::Path & root);

	/*! Marks the directory (as created by the library, by this process); a marked one stays as
		it is. Throws ZEK::Exception on failure. */
	static void mark(const ZEK::Path & dir);

	/*! Marks the directory anew, naming the files the library wrote there besides the fixed
		names of its kind (the result and geometry files). Throws ZEK::Exception on failure. */
	static void recordFiles(const ZEK::Path & dir, const std::vector<std::string> & names);

	/*! What the marker of a directory says. */
	struct Marker {
		/*! The process that made the directory; 0 when unknown (a marker of an earlier version). */
		long						m_pid = 0;
		/*! The files recorded by recordFiles(). */
		std::vector<std::string>	m_names;
	};

	/*! Reads the marker of the directory (empty when there is none or it names nothing). */
	static Marker readMarker(const ZEK::Path & dir);

	/*! True when the directory is a real directory (not a link) that carries the marker. */
	static bool isMarked(const ZEK::Path & dir);

	/*! True when dir is a real directory holding nothing but a marker (of any content, also none)
		and temporaries of one: what a set-up cut short while marking it leaves. */
	static bool holdsMarkerOnly(const ZEK::Path & dir);

	/*! Removes such a directory (see holdsMarkerOnly()), the marker last. Called with the root's
		lock held only: each temporary of a marker there is what a set-up cut short left. */
	static void removeMarkerOnly(const ZEK::Path & dir);

	/*! Called, when set, between the first look at a root that is not marked and the listing that
		judges it (a test runs another set-up in that moment). */
	static void (*afterFirstLook)(const ZEK::Path & root);
	/*! Called, when set, between the making of a new root and the taking of its lock (a test
		runs another program's run in that moment). */
	static void (*afterMakingRoot)(const ZEK::Path & root);

private:
	/*! As claim(); takenUp is true when an unmarked root was taken up here. */
	static bool claim(const ZEK::Path & root, ZEK::OutputRootLock & lock, bool & takenUp);
	/*! One judgement of claim(), without waiting for another holder. A lock of root held on entry
		(the caller's set-up took it) that lost its name fails it with the lock's lost-root error. */
	static bool claimOnce(const ZEK::Path & root, ZEK::OutputRootLock & lock, bool & takenUp);
	/*! The judgement of claimOnce(); held: the lock of root was held on entry. A failure while the
		lock held a root that lost its name is the lock's lost-root error (the failure its cause). */
	static bool judge(const ZEK::Path & root, ZEK::OutputRootLock & lock, bool & takenUp, bool held);
	/*! judge() without letting go of a lock it took (its caller does on a failure). */
	static bool judgeLocking(const ZEK::Path & root, ZEK::OutputRootLock & lock, bool & takenUp, bool held);
	/*! As lock(), keeping a lock of root held that lost its name. */
	static void takeLock(ZEK::OutputRootLock & lock, const ZEK::Path & root);
	/*! How often claim() asks again, 20 ms apart, before a root another process holds is refused. */
	static const int HOLDER_WAITS = 25;

	/*! Locks and marks the root just made here (removed again when that fails, while its name
		still names it). One that lost its name before it was locked, or while it was marked,
		fails the set-up with the lost-root error and what has the name stays. */
	static void prepareNewRoot(const ZEK::Path & root, ZEK::OutputRootLock & lock, MadeDirectory & made);
};

} // namespace KORVINA_FMI

#endif // KORVINA_FMI_OutputRootH
