#ifndef KorProjectPackageH
#define KorProjectPackageH

#include <functional>
#include <memory>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace KORVINA {
	class Project;
}
namespace ZEK {
	class Path;
}

class QWidget;
class KorFollowedFolder;
class KorProjectHandler;

/*! Project packages (".k6pp"): a zip archive holding a project file together with every file it
	references (forEachReference()): material files (folder "materials/"), climate data files and
	the climate data container (folder "climate/"), the salt and the VOC database (folder
	"databases/"), the references rewritten to "${Project Directory}/...", so that the unpacked
	project reads its files from its own directory; the sketch settings of the reports (".rps")
	lie beside the project file, as they do beside every project file. The image a material file
	names (IMAGE) lies in "materials/images/", the packaged material naming it relative to itself
	("images/<name>"); the climate files, databases and sketch settings name no further files.

	Every operation shows its failures itself, with the given parent for the message boxes.
*/
namespace KorProjectPackage {

/*! Calls visit with every reference of the project to a file it needs: the material files, the
	data files of the tabulated climate conditions (with their "?" suffix), the climate data
	container, the salt and the VOC database (the last three when set).
*/
void forEachReference(KORVINA::Project & project, const std::function<void(ZEK::Path &)> & visit);

/*! Fills targetDir with the project file named by the handler, its report sketch settings,
	"materials/", "climate/" and (when the project uses them) "databases/". The material
	references, climate conditions and Init block come from project, everything else from the
	saved project file (reduced to the definitions in use). The image a material names (absolute,
	through a placeholder, or relative to the material file) is copied too, and only the IMAGE
	value of the copied material changes; an image that is missing (or no file) refuses the
	collection, naming it. Two referenced files of one folder
	whose names are equal or differ only in case refuse the collection (the package could not be
	opened again). The written project file is read back: a reference it holds that does not lead
	into the package refuses the collection. On failure one message has been shown and targetDir
	has been deleted.
*/
bool collectProjectFiles(QWidget * parent, const KorProjectHandler & handler, const QString & targetDir,
	const KORVINA::Project & project);

/*! Writes the package of the handler's project into packageFile; with topFolder the files lie in
	one folder "<project base name>_package" inside the archive. Entry names are stored as UTF-8
	and marked so. A name the package reader would refuse (a drive letter, a control character, a
	backslash, a part longer than 255 bytes, a case twin) refuses the export with a message naming
	it. An existing packageFile is replaced only by the complete new package.
*/
bool createProjectPackage(QWidget * parent, const KorProjectHandler & handler, const QString & packageFile,
	bool topFolder);

/*! Extracts every entry of the package into targetDir and sets projectFile to the extracted
	project file: the entry ending in ".k6p" (version6) at the top of the package or of its one
	top folder, or ending in ".kpj" anywhere, in any case; of several the user chooses one. A
	package without one is refused before anything is written ("Project package does not contain
	a KORVINA project file (k6p file)." or "The package holds no version-5 project (.kpj).").
	Once the package has been checked and every question has been answered, before anything is
	written, beforeWriting (when set) is called: false there ends the extraction (not reported).
	The package is checked completely first and then unpacked into a fresh hidden staging folder
	inside targetDir (staging folders an interrupted extraction left there are removed first; one
	holding the old contents of files it replaced, or the record of files it made, is named, and
	removed only once the user has had it taken back: the old contents put back, the files made
	removed, both only where nobody changed them since (see ExtractionUndo), a file changed since
	kept and named; No keeps the old contents there for good; contents that cannot be put back are
	named and offered again next time). While another extraction into targetDir has not ended (in this
	or another editor, also one held by an ExtractionUndo), the package is refused, saying so. A
	folder or file of targetDir that is a link leading out of it refuses the package, naming it. An
	entry name that is not a plain relative path (a "..", "." or empty part, an absolute path, a
	drive letter, a backslash, a NUL or other control character (isControlCharacter()), a part
	longer than 255 bytes, a part that is a name the editor keeps for itself in a project folder
	(a staging folder, a temporary file of a file being saved), bytes that do not read back as the
	same file name), a path in the staging folder longer than the file system takes, an entry
	encrypted or packed by another method than stored or deflated, a link, two entries whose names differ
	only in case, a package that would unpack to more than a project can plausibly hold (4 GiB in
	all, or beyond 16 MiB more than 200 times its own size), an entry that fails its checksum,
	gives other bytes than announced or whose local header disagrees with the central directory
	(zip64 included; with a data descriptor a local field may hold 0), a file entry where
	targetDir holds a folder (or the reverse) and a folder that cannot be written refuse the
	whole package; the message names the reason. Relative references of a version-6 project file
	(without a placeholder) are relative to the project file: they are rewritten to
	"${Project Directory}/...". A project file (or its report sketch settings: a folder of
	their name, too) that the editor could not read refuses the package, naming the entry.
	A reference of the project file that does not lead to a file of
	the package (out of it, or to a file it lacks) is named, and the user decides whether the
	project is opened all the same. Only then are the entries moved in; files of targetDir of the
	same names are replaced (each by a complete file) only after the user agreed to the question
	naming them (a long list in full in the box's details), each as it was when asked: a file made
	or written since (by beforeWriting: a project saved there) is asked about again. Files the package does not hold are
	never touched, but for the report sketch settings ("<project>.rps") beside the project file
	of a package that brings none: they are named in the same question and removed. Staging
	folders are known by the marker file they hold, which names the folder itself, the host and
	the user (a folder copied from elsewhere is not taken for one); others of their name stay.
	Nothing is taken back through a link leading out of targetDir. Two files that a link of
	targetDir makes one file refuse the package. A targetDir moved or renamed while a question is
	open refuses the package, naming its new place; its staging folder goes from there. Large packages
	show their progress and can be cancelled (never while a question is open). With undo given,
	the old contents of the files replaced are kept (in the staging folder) until the caller has
	decided: undo then holds the extraction, see ExtractionUndo.
	False when the package was refused (reported) or the user cancelled or declined to replace
	files (not reported); targetDir then is as it was, and folders made for the extraction are gone
	(one that cannot go, its parent made read-only meanwhile, is named; a move failed or cancelled
	midway is taken back by the rule of ExtractionUndo, what it kept is named).
*/
class ExtractionUndo;
bool extractProjectPackage(QWidget * parent, const QString & packageFile, const QString & targetDir,
	QString & projectFile, bool version6, const std::function<bool()> & beforeWriting = std::function<bool()>(),
	ExtractionUndo * undo = nullptr);

/*! An extraction that the caller may still take back (a version-5 project unpacked for its
	conversion): until keep() or undo() the staging folder holding the old contents of the files
	replaced stays (locked, so that no other extraction takes it for a stale one). undo() puts
	the target back as it was where nobody changed it since: a file made goes, and a file replaced
	or removed gets its old contents back, only while its place holds exactly what the extraction
	left there (a regular file of the same bytes and permissions; for a file removed, nothing);
	the folders made go when empty. A file changed since (edited, made read-only, replaced by a
	link or a folder, deleted) stays as it is, the old contents of its place in the staging
	folder. A target moved or renamed meanwhile is followed: undo() and keep() act at its new
	place. Destroyed while pending, it undoes. Should an editor die while an extraction is
	pending (or moving files), the next extraction into the folder offers to take it back by the
	same rule (see extractProjectPackage()).
*/
class ExtractionUndo {
public:
	ExtractionUndo();
	~ExtractionUndo();
	ExtractionUndo(const ExtractionUndo &) = delete;
	ExtractionUndo & operator=(const ExtractionUndo &) = delete;

	/*! True while an extraction is held. */
	bool pending() const;
	/*! The extraction stays: the old contents of the replaced files are removed. */
	void keep();
	/*! Takes the extraction back; false when anything stays as it is: a file that could not get
		its old contents back (logged at Error level; they stay in the staging folder, which the
		next extraction into the folder offers again), a file made that could not be removed (the
		same), or a file changed since (see above; the old
		contents of its place stay in the staging folder for good). */
	bool undo();
	/*! After undo() returned false: the files that did not get their old contents back, the files
		changed since (kept as they are), and the folder holding the old contents left (empty
		when none are). */
	const QStringList & notRestored() const { return m_notRestored; }
	/*! After undo() returned false: the files made that could not be removed (logged at Error
		level; the next extraction into the folder offers to remove them again). */
	const QStringList & notRemoved() const { return m_notRemoved; }
	const QStringList & changedSince() const { return m_changedSince; }
	const QString & keptIn() const { return m_keptIn; }
	/*! After undo() or keep(): where the target lies now (moved or renamed by the user meanwhile,
		they followed it there). */
	const QString & targetDir() const { return m_targetDir; }
	/*! After undo() returned false, or after keep(): true when the target was moved or removed
		while the extraction was held, and cannot be found (copied to another file system and
		removed, or its path too long to be told: pathTooLong()), or its staging folder was
		removed: nothing was taken back nor removed; notRestored() names the files replaced,
		whose old contents lie in the staging folder of keptIn()'s name, wherever the target
		lies now. A staging folder the user moved alone is followed: the old contents are put
		back from there. */
	bool folderLost() const { return m_folderLost; }
	/*! With folderLost(): the target still exists, but where its path is too long to be told. */
	bool pathTooLong() const { return m_pathTooLong; }

	struct Data;
	/*! Set by the extraction. */
	std::unique_ptr<Data>	m_data;

private:
	/*! Parted: the staging folder lies elsewhere now than in the target. */
	enum Place { Unmoved, Moved, Parted, Lost };
	/*! Follows the target of the pending extraction to where it lies now, the paths of m_data with it. */
	Place followTarget();

	QStringList				m_notRestored;
	QStringList				m_notRemoved;
	QStringList				m_changedSince;
	QString					m_keptIn;
	QString					m_targetDir;
	bool					m_folderLost = false;
	bool					m_pathTooLong = false;
};

/*! Copies the folder sourceDir (every file and folder below it) into targetDir (made when
	missing) all or none: the copy is made in a staging folder inside targetDir first, and only a
	complete copy is moved in, replacing the files of the same names without a question (the
	caller has asked). Nothing is written through a link of targetDir leading out of it (targetDir
	itself a link, too), nor while another extraction into targetDir has not ended. Should
	anything fail (or the copy be cancelled), targetDir is as it was and reason says why; a file
	changed after the copy had put it in place stays as it is (the rule of ExtractionUndo), and
	reason names it, as it names a folder made for the copy that cannot be removed. A target that
	is the source itself or lies within it (by identity: through links and bind mounts) is refused.
	With heldSource (the source taken when the user was asked) nothing is copied unless sourceDir
	is still that folder, and no link now where it was none. The source is read without following
	links: a link within it is refused before anything is made, and so is (with that reason) an
	entry swapped while the copy runs (for a link, or for another file or folder).
*/
bool copyFolderAllOrNone(QWidget * parent, const QString & sourceDir, const QString & targetDir, QString & reason,
	const KorFollowedFolder * heldSource = nullptr);

/*! What lies at path, as the file system tells it without following a link: its kind, identity,
	size, permissions and the times of its last changes. Empty when nothing lies there. A file
	written, replaced, moved or changed there (a project saved at a question) gives another stamp. */
QByteArray placeStamp(const QString & path);

/*! The places of targetDir that a copy of sourceDir (copyFolderAllOrNone()) takes: for every
	file below sourceDir (links not followed) whose name holds anything in targetDir, its path
	relative to targetDir with the stamp (placeStamp()) of what lies there now. */
QHash<QString, QByteArray> placesACopyTakes(const QString & sourceDir, const QString & targetDir);

/*! The names of now (sorted) whose stamp differs from the one in before, or that before lacks:
	what was made or changed since before was taken. */
QStringList changedPlaces(const QHash<QString, QByteArray> & before, const QHash<QString, QByteArray> & now);

/*! Asks a Yes/No question about files, as the package's question to replace files does: the text
	before, the names, the text after; a long list (or a long name) is given whole in the box's
	details. True for Yes. */
bool askAboutFilesReplaced(QWidget * parent, const QString & title, const QString & before, const QStringList & names,
	const QString & after);

/*! True when the folder at path, or the nearest of its parents that exists, is the folder
	"folder" or one of the folders within it, or lies within one of them: compared by device and
	inode, so that links, ".." after a link and bind mounts (of the folder or of a folder within it)
	are seen through. */
bool liesWithinFolder(const QString & path, const QString & folder);

/*! A file name ending in ".k6pp" (in any case) is extracted into a directory the user chooses and replaced by
	the extracted project file; with askForProjectFile the user names the project file instead:
	the package's project file is written under that name (its report sketch settings along with
	it), the question to replace files names only the files really replaced, and when the
	project file leaves a folder of the package its references into the project's directory (and
	the placeholders it defines through the project's directory) are rewritten to lead into that
	folder. beforeWriting is called once the package has been checked and the questions answered,
	before anything is written (see extractProjectPackage()). Other names are left alone (true). False when cancelled or
	failed.
*/
bool extractIfProjectPackage(QWidget * parent, QString & fileName, bool askForProjectFile,
	const std::function<bool()> & beforeWriting = std::function<bool()>());

/*! True for a character no name of a package, a project or a template may hold: a control
	character (Unicode category Cc: U+0000-U+001F, U+007F-U+009F), a format character (category Cf:
	every bidirectional mark and control, such as U+200E, U+061C, U+202A-U+202E, U+2066-U+2069, and
	the invisible ones, such as U+00AD, U+200B, U+FEFF), which makes a name look like another, or a
	line or paragraph separator (U+2028, U+2029), which breaks a line in a box naming it. */
bool isControlCharacter(uint c);
/*! True when the text holds a character of isControlCharacter(). */
bool holdsControlCharacter(const QString & text);
/*! The text with every character of isControlCharacter() shown as U+FFFD. */
QString withControlsVisible(const QString & text);
/*! The folder and every folder above it, as named and, when it is reached through a link, where
	it really lies (of a folder still to be made, those of the deepest one that exists). */
QStringList foldersAbove(const QString & dir);
/*! Why nothing is written into these folders: the first of them that is the output root of a
	running solver or co-simulation instance (a live process holds its lock), named with the
	process. Empty when none is. */
QString runningSolverHolding(const QStringList & folders);

} // namespace KorProjectPackage

#endif // KorProjectPackageH
