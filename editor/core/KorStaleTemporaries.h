#ifndef KorStaleTemporariesH
#define KorStaleTemporariesH

#include <functional>

#include <QByteArray>
#include <QString>

/*! Finds and removes the temporary files that a writer killed before its commit left beside a
	file, telling them by their name (that of the writer's temporary files for the file, see
	ZEK::SafeFileReplacement::temporaryPathFor(), with the number of a process no longer running)
	and by their bytes: a file of such a name whose bytes are not those a writer of the program
	leaves (a user's file that only happens to be named so) stays as it is. */
class KorStaleTemporaries {
public:
	/*! Tells from the bytes of a file whether the program's writer may have left it. */
	typedef std::function<bool(const QByteArray &)> OwnBytes;

	/*! Removes the regular files beside target named as a temporary file for it of a process no
		longer running (or of this process's number: called as a write of target begins) whose bytes
		ownBytes accepts. Links, folders, the files of other running processes, a file that a write
		holds locked as its temporary file (see ZEK::SafeFileReplacement::open()) and every other
		file stay. Every step is made in the folder opened once (the one a save holds for it, see
		ZEK::SafeFileFolderScope), never by a path that another folder may have taken meanwhile. */
	static void removeOf(const QString & target, const OwnBytes & ownBytes);

	/*! How removeAt() treats what stands at the name. */
	enum RemovalFlag {
		/*! A symbolic link goes too (as a link: what it names stays). */
		LinksToo = 1,
		/*! A file another descriptor holds locked (a write's temporary file) stays. */
		KeepLocked = 2
	};

	/*! Removes the entry name of the folder open at folder (AT_FDCWD: name is a path) when it is a
		regular file whose bytes (the first limit ones, all for -1) ownBytes accepts, or with LinksToo
		a symbolic link. The file is opened in that folder without following a link and read through
		its descriptor, and the name is removed in that folder only while it still names what was
		looked at (its device and inode): whatever another program put at the name meanwhile stays,
		and a folder put at the folder's path meanwhile gets nothing. True when removed; false when it
		stays, with the system's error number of a failed removal in error (0 when it stays by these
		rules, or nothing is at the name). */
	static bool removeAt(int folder, const QByteArray & name, const OwnBytes & ownBytes, int flags = 0,
		qint64 limit = -1, int * error = nullptr);

	/*! Tells from a regular file, open for reading at its start, whether it may go. */
	typedef std::function<bool(int descriptor)> OwnFile;

	/*! As removeAt() above, ownFile deciding from the descriptor of the file looked at (its bytes,
		its permissions) whether it goes. */
	static bool removeAt(int folder, const QByteArray & name, const OwnFile & ownFile, int flags = 0,
		int * error = nullptr);

	/*! Accepts the bytes of a copy of the file, complete or cut short (none too): the temporary
		file of a copy that was made of it while it held what it holds now. */
	static OwnBytes copyOf(const QString & fileName);

	/*! Accepts a text that begins as an XML file of the root element (after a declaration, comments
		and white space), also one cut short inside that element's name, or no bytes at all: the
		temporary file of a writer of such files. */
	static OwnBytes xmlWithRoot(const QByteArray & rootName);

	/*! True when the text begins as an XML file whose first element is rootName; with cutIsOk
		also for a text cut short before the first element's name is complete. */
	static bool beginsWithElement(const QByteArray & text, const QByteArray & rootName, bool cutIsOk = false);
};

#endif // KorStaleTemporariesH
