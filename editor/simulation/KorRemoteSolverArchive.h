#ifndef KorRemoteSolverArchiveH
#define KorRemoteSolverArchiveH

#include <QString>
#include <QStringList>

/*! Unpacks a result archive of a remote job with the external 7z program.

	7z runs with an argument list (never a shell) and closed standard input. Before anything is
	extracted the archive's listing is read: an entry with an absolute path, a ".." component or
	a symbolic link refuses the whole archive. After the extraction the extracted tree is walked
	once more without following links; a link or a special file refuses it as well. The checks
	hold for every archive format 7z reads (a tar archive under a ".7z" name included).
*/
class KorRemoteSolverArchive {
public:
	/*! Outcome of an extraction. */
	enum Result {
		Extracted,
		/*! 7z could not be started (missing or not executable). */
		CannotRun,
		/*! 7z ended with an exit code other than 0 or crashed. */
		Failed,
		/*! Entries with absolute paths, ".." or links. */
		Unsafe
	};

	/*! sevenZipExecutable: path or name (looked up on PATH) of the 7z program. */
	explicit KorRemoteSolverArchive(const QString & sevenZipExecutable) : m_executable(sevenZipExecutable) {}

	/*! Checks the archive's listing and extracts it into the existing directory targetDir. */
	Result extract(const QString & archivePath, const QString & targetDir) const;

	/*! True when none of the listed entry paths is absolute or holds a ".." component and none
		is a link or special file; listing: the output of "7z l -slt", in the form of any archive
		format 7z reads (7z and zip give permissions in "Attributes", tar and cpio in "Mode", link
		targets in "Symbolic Link", "Hard Link" or "Link"). */
	static bool isSafeListing(const QString & listing);
	/*! True when the tree below dir holds only directories and regular files (no links,
		devices, pipes or sockets); links are not followed. */
	static bool isPlainTree(const QString & dir);

private:
	/*! Runs 7z with the arguments and waits for its end; its standard output goes into output
		unless that is nullptr. */
	Result run(const QStringList & arguments, QString * output) const;

	QString		m_executable;
};

#endif // KorRemoteSolverArchiveH
