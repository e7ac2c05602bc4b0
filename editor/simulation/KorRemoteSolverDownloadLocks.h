#ifndef KorRemoteSolverDownloadLocksH
#define KorRemoteSolverDownloadLocksH

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace ZEK {
	class OutputRootLock;
}

/*! The run locks a result download holds on the folders it writes into: the lock a solver or
	co-simulation instance takes in its output root (ZEK::OutputRootLock). While the download
	holds it, a run starting in one of these folders is refused with the lock's own message; a
	folder whose lock a run holds refuses the download.

	Each lock is taken through an open descriptor of its folder, so that its file goes with the
	folder: a folder moved aside while it is held (the previous results of a project) loses the
	lock file wherever it is by then, and a folder made meanwhile at the old place is not touched.
	The locks go with the object, the last one taken first.
*/
class KorRemoteSolverDownloadLocks {
	Q_DECLARE_TR_FUNCTIONS(KorRemoteSolverDownloadLocks)
public:
	KorRemoteSolverDownloadLocks();
	~KorRemoteSolverDownloadLocks();

	KorRemoteSolverDownloadLocks(const KorRemoteSolverDownloadLocks &) = delete;
	KorRemoteSolverDownloadLocks & operator=(const KorRemoteSolverDownloadLocks &) = delete;

	/*! Locks the existing folders in the order given (folders above others first); a folder held
		already (by another name too), one that does not exist, the root and the home folder (no
		run takes them) and one where no lock file can be made (no run of this user can take it
		either) are passed over. Empty when every folder is held (or passed over), else why
		not: the text of a running solver, naming the folder as given and the process. The locks
		taken before stay held. */
	QString take(const QStringList & folders);
	/*! Releases every lock, the last one taken first. */
	void release();
	/*! The folders of the list that are not held. A folder held must not be asked for its holder
		(ZEK::OutputRootLock::holder()): the system releases a record lock of a process once the
		process closes any descriptor of the lock file. */
	QStringList notHeld(const QStringList & folders) const;

	/*! The folders a download into the folder dir (existing or still to be made) holds: dir itself
		and the folders above it, as named and where they really lie, that are output roots of a
		run (isOutputRoot()), the uppermost first. */
	static QStringList foldersToHold(const QString & dir);
	/*! The project's output root and every folder below it (not through links), a folder before
		those within it, and the output roots above it (isOutputRoot()) first: the folders whose
		runs lose their files when the root is replaced. Nothing when the root is a link (the folder
		it leads to stays as it is). */
	static QStringList foldersToHoldForRoot(const QString & outputRoot);
	/*! True for a folder that is the output root of a run, or has been: the root a run of a project
		file beside it takes ("<name>.k6p" for the folder "<name>"), the set-up test's root in such
		a root ("test-init"), or a folder that holds the folders "log", "var" and "results" a run
		makes in its root. */
	static bool isOutputRoot(const QString & folder);

private:
	/*! A held lock and the open folder it is taken through. */
	struct Held;
	std::vector<std::unique_ptr<Held> >						m_held;
	/*! Device and inode of the folders held. */
	std::set<std::pair<unsigned long long, unsigned long long> >	m_keys;
};

#endif // KorRemoteSolverDownloadLocksH
