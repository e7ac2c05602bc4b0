#ifndef KorRemoteSolverArchiveH
#define KorRemoteSolverArchiveH

#include <QString>
#include <QStringList>

class QWidget;

/*! Unpacks a result archive of a remote job with the external 7z program.

	7z runs with an argument list (never a shell) and closed standard input. Before anything is
	extracted the archive's listing is read: an entry with an absolute path, a ".." component, a
	control character or a symbolic link refuses the whole archive. After the extraction the
	extracted tree is walked once more without following links; a link, a special file or a name
	with a control character (7z lists such names altered, but writes them as they are) or one
	the file name encoding cannot give back unchanged refuses it as well: the names checked are
	the names written. The checks
	hold for every archive format 7z reads (a tar archive under a ".7z" name included). Only the 7z
	format is extracted, and only when every entry lists its size: 7z opens other formats under a
	".7z" name too, and streams (gzip, bzip2, lzma) list no sizes or wrong ones. An archive whose
	listed sizes add up to more than a result archive can plausibly hold (those of a project
	package: 4 GiB in all, or beyond 16 MiB more than 200 times the archive's own size) is not
	extracted either, and an extraction whose written bytes pass the listed sizes is stopped.

	7z runs while the event loop goes on: the listing is read as it comes, the extracted tree is
	measured and checked in short steps; after a moment a progress window with Cancel appears
	(parent: the given widget), and a run longer than the time limit is stopped.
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
		/*! Entries with absolute paths, "..", links or names with control characters. */
		Unsafe,
		/*! The entries would unpack to more than is plausible. */
		TooLarge,
		/*! The user cancelled the run, or it took longer than the time limit. */
		Cancelled,
		/*! Not a 7z archive, or an entry without a listed size. */
		Unverifiable,
		/*! An entry's path in the target directory would be longer than the file system takes. */
		PathTooLong
	};

	/*! Above this many unpacked bytes an archive is refused. */
	static constexpr qint64 MAX_UNPACKED_SIZE = qint64(4) * 1024 * 1024 * 1024;
	/*! Above this many unpacked bytes an archive may unpack to at most MAX_PACKING_RATIO times its size. */
	static constexpr qint64 RATIO_CHECK_ABOVE = 16 * 1024 * 1024;
	static constexpr qint64 MAX_PACKING_RATIO = 200;
	/*! Longest run of 7z, in ms. */
	static constexpr int DEFAULT_TIME_LIMIT = 30 * 60 * 1000;

	/*! sevenZipExecutable: path or name (looked up on PATH) of the 7z program; parent: the widget
		over which the progress window appears. */
	explicit KorRemoteSolverArchive(const QString & sevenZipExecutable, QWidget * parent = nullptr) :
		m_executable(sevenZipExecutable), m_parent(parent)
	{}

	/*! Sets the longest run of 7z, in ms. */
	void setTimeLimit(int ms) { m_timeLimit = ms; }

	/*! Checks the archive's listing and extracts it into the existing directory targetDir. */
	Result extract(const QString & archivePath, const QString & targetDir) const;
	/*! After an extraction that Failed: the system's reason that 7z gave for it (a full disk, say),
		or that the file system of the target directory is full; empty when neither is known. */
	const QString & failureReason() const { return m_failureReason; }

	/*! True when none of the listed entry paths is absolute or holds a ".." component and none
		is a link or special file; listing: the output of "7z l -slt", in the form of any archive
		format 7z reads (7z and zip give permissions in "Attributes", tar and cpio in "Mode", link
		targets in "Symbolic Link", "Hard Link" or "Link"). */
	static bool isSafeListing(const QString & listing);
	/*! True when the tree below dir holds only directories and regular files (no links,
		devices, pipes or sockets) whose names hold no control character and survive the file
		name encoding unchanged; links are not followed. */
	static bool isPlainTree(const QString & dir);
	/*! The sum of the entry sizes ("Size = ") of a listing as isSafeListing() takes it; -1 when a
		size cannot be read or an entry other than a directory lists none. */
	static qint64 listedSize(const QString & listing);
	/*! True when the listing describes an archive of the 7z format ("Type = 7z"). */
	static bool isSevenZipListing(const QString & listing);
	/*! True when the path of every entry of the listing below targetDir, in the bytes written,
		stays shorter than the file system takes (PATH_MAX, its ending NUL included), and no part of
		it is longer than a name may be (NAME_MAX). */
	static bool fitsPathLimit(const QString & listing, const QString & targetDir);
	/*! True when unpackedSize bytes are plausible for an archive of archiveSize bytes. */
	static bool isPlausibleSize(qint64 unpackedSize, qint64 archiveSize);

	/*! Reads a listing line by line, as 7z writes it. */
	class ListingReader {
	public:
		void addLine(QString line);
		/*! Ends the listing (its last entry). */
		void finish();
		bool		m_safe = true;
		/*! Every entry but the directories lists its size. */
		bool		m_sizesKnown = true;
		/*! Sum of the listed sizes, held just above MAX_UNPACKED_SIZE. */
		qint64		m_total = 0;
		/*! The archive's "Type" values. */
		QStringList	m_types;
		/*! The longest entry path, in the bytes written. */
		int			m_longestPath = 0;
		/*! The longest part of an entry path (a folder's or a file's name), in the bytes written. */
		int			m_longestPart = 0;
	private:
		void endEntry();
		bool		m_inEntries = false;
		bool		m_sawPath = false;
		bool		m_entryHasProperties = false;
		bool		m_entryHasSize = false;
		bool		m_entryIsDir = false;
	};

private:
	/*! Runs 7z with the arguments and waits for its end without blocking the event loop; its
		standard output goes line by line into reader unless that is nullptr. With a watched
		directory the bytes written there are measured meanwhile: beyond sizeLimit 7z is stopped
		(TooLarge); after its end the tree is checked (isPlainTree(), Unsafe otherwise). When 7z
		fails, m_failureReason tells why, when it can be told. */
	Result run(const QStringList & arguments, ListingReader * reader, const QString & watchedDir = QString(),
		qint64 sizeLimit = 0) const;

	QString			m_executable;
	QWidget *		m_parent;
	int				m_timeLimit = DEFAULT_TIME_LIMIT;
	mutable QString	m_failureReason;
};

#endif // KorRemoteSolverArchiveH
