#ifndef KorRemoteSolverArchiveH
#define KorRemoteSolverArchiveH

#include <QString>
#include <QStringList>

/*! Unpacks a result archive of a remote job with the external 7z program.

	7z runs with an argument list (never a shell) and closed standard input. Before anything is
	extracted the archive's listing is read: an entry with an absolute path, a ".." component or
	a symbolic link refuses the whole archive. After the extraction the extracted tree is walked
	once more without following links; a link or a special file refuses it as well.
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
		is a link ("Attributes" with a leading "l" permission); listing: the output of "7z l -slt". */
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
