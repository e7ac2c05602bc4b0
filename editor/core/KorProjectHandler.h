#ifndef KorProjectHandlerH
#define KorProjectHandlerH

#include <functional>
#include <memory>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <ZEK/Path.h>

namespace KORVINA {
	class Project;
}

class QWidget;
class KorWizardSeed;

/*! Owns the open project: creates, loads, saves and closes it, keeps the recent-project list and
	announces every change of the project with the signal modified().
*/
class KorHeldFolder;

class KorProjectHandler : public QObject {
	Q_OBJECT
public:
	/*! What changed; sent with modified(). */
	enum ModificationTypes {
		AssignmentsModified,
		MaterialAdded,
		MaterialModified,
		MaterialRemoved,
		DefinitionAdded,
		DefinitionModified,
		DefinitionRemoved,
		ListItemAdded,
		ListItemModified,
		ListItemRemoved,
		CellDimensionModified,
		GridModified,
		SolverSettingsModified,
		ProjectSettingsModified,
		OutputsModified,
		ClimateLocationModified,
		ReportSketchSettingsModified,
		AllModified = 0xFF0001
	};

	/*! The list numbers sent with the list item types. */
	enum ListTypes {
		ClimateConditionList,
		BoundaryConditionList,
		ScheduleList,
		OutputGridList
	};

	/*! Runs the new-project wizard on the project (pre-filled from the seed when one is given);
		false when the user cancelled. */
	typedef std::function<bool(QWidget * parent, KORVINA::Project & project, const KorWizardSeed * seed)> NewProjectWizard;
	/*! The current date and time (used for the project's creation and edit stamps). */
	typedef std::function<QDateTime()> Clock;

	KorProjectHandler();
	~KorProjectHandler() override;

	/*! The handler, or nullptr when none exists. */
	static KorProjectHandler * instance();

	/*! True when a project is open. */
	bool isValid() const { return m_project != nullptr; }
	/*! The open project; throws ZEK::Exception when none is open. */
	KORVINA::Project & project() const;
	bool isModified() const { return m_modified; }
	const QString & projectFile() const { return m_projectFileName; }
	const QDateTime & lastReadTime() const { return m_lastReadTime; }

	/*! The window registers the wizard that newProject() runs. */
	void setNewProjectWizard(const NewProjectWizard & wizard) { m_newProjectWizard = wizard; }
	/*! Replaces the clock (tests fix the time). */
	void setClock(const Clock & clock) { m_clock = clock; }

	/*! Runs the wizard (from the seed) and replaces the project by the one it made; the caller
		has closed the open project. True when the new project is open. */
	bool newProject(QWidget * parent);
	bool newProjectFromImport(QWidget * parent, const KorWizardSeed & seed);
	/*! As newProject() (newProjectFromImport()), but with a project open: only once the wizard made
		the new project is the open one closed (closeProject(), which may ask to save it); when that
		is cancelled or fails, the new project is dropped and the open one stays as it was. */
	bool replaceWithNewProject(QWidget * parent);
	bool replaceWithNewProjectFromImport(QWidget * parent, const KorWizardSeed & seed);
	/*! False when the project stays open (cancelled or saving failed). When the user chose Save,
		maySave (when given) is asked before anything is written: false keeps the project open. */
	bool closeProject(QWidget * parent, const std::function<bool()> & maySave = std::function<bool()>());
	/*! Afterwards a project is open exactly when loading succeeded. */
	void loadProject(QWidget * parent, const QString & fileName, bool silent);
	/*! Loads the project file again, dropping unsaved changes. */
	void reloadProject(QWidget * parent);
	/*! 0 saved, 1 failed, 2 nothing written: the user kept a report sketch settings file of
		another project at the sketch file name (see mayReplaceSketchFileOf()). A symbolic link at a
		name other than the one the project was opened by is replaced by the project's file, and the
		file it names stays as it is; under that name the file the link names is written. Under that
		name nothing is written (no backup, no sketch settings) and 1 returned with the reason in a box
		while the name names another file than the project's (see fileChangedRefusal()). */
	int saveProject(QWidget * parent, const QString & fileName, bool addToRecentList);
	/*! 0 saved, 1 saving failed, 2 no valid file name chosen or the user kept a file (see saveProject()).
		The name the user chooses is saved also where it is the project's own and names another file
		now than the one it was read from (see fileChangedRefusal()); a link there is replaced. */
	int saveProjectAs(QWidget * parent);
	/*! Why a save under the name the project was opened by (or last saved as) is refused: the name
		now names another file than the one the project was read from or last written to (a link or a
		folder link repointed, another file put in its place, the file a link names gone). Empty when
		it still names that file, also by another way (its folder moved and a link left at the old
		name: the new way is remembered), or names none where that file was (a save makes it anew).
		Where device, inode and birth time cannot tell (a copy-up on an overlay, a file system that
		keeps no birth times: see FileIdentity::onlyBytesTell()), the bytes do: a file at the name with
		the bytes last read or written is that file, whatever its device and inode number now, and one
		with other bytes is refused. A folder has no bytes: where it keeps no birth time, a folder made
		anew under the inode number of the project's folder cannot be told from that folder with the
		file removed, and the file is made anew in it (nothing is there to be lost). */
	QString fileChangedRefusal() const { return fileChangedRefusal(m_projectFileName); }

	/*! Which file (or folder) a name leads to: another one put at the name since (a copy, another
		name of another file) is another one; the same one edited in place by another program (on an
		overlay file system also copied up to a new birth time), or its file system mounted again
		under another device number, is the same one. */
	struct FileIdentity {
		unsigned long long	m_device = 0;
		unsigned long long	m_inode = 0;
		/*! The birth time (seconds, nanoseconds), where the file system keeps one (not zero). */
		long long			m_bornSeconds = 0;
		unsigned int		m_bornNanoseconds = 0;
		bool				m_bornKnown = false;
		/*! True on a file system that gives a file changed in place a new birth time (an overlay
			copying it up from a lower layer): there the birth time tells nothing, unless it is settled. */
		bool				m_bornChangesInPlace = false;
		/*! True where a file on such a file system is known to be copied up no more (it is in the
			upper layer: written there by the editor, seen copied up once, or found there): a new birth
			time under the same device and inode is another file then. Set only on an identity
			remembered, never by of() or ofFolder(). */
		bool				m_bornSettled = false;
		/*! False where no regular file (for ofFolder() no folder) was seen at the name. */
		bool				m_known = false;
		/*! The SHA-256 digest of the file's bytes, where taken (see of() with another identity, and
			the identity the editor remembers of the file it read or wrote): empty otherwise. */
		QByteArray			m_digest;

		/*! The identity of the regular file the name leads to (unknown for anything else). */
		static FileIdentity of(const QString & fileName);
		/*! As of(), with the digest of the file's bytes (where a file is there and one is remembered):
			other bytes than those remembered are another file or another program's changes. */
		static FileIdentity of(const QString & fileName, const FileIdentity & remembered);
		/*! The identity of the folder the name leads to (unknown for anything else). */
		static FileIdentity ofFolder(const QString & folderName);
		/*! The SHA-256 digest of the bytes of the file at the name; empty where it cannot be read. */
		static QByteArray digestOf(const QString & fileName);
		/*! True for the same file: the same inode on the same device with the same birth time
			(where it is known, and not on a file system that changes it in place unless either
			identity is settled), or the same inode with the same birth time on another device (the
			file system mounted again). False for another one (also one that got the inode number of
			a removed one), for the same inode on another device where the birth time is unknown, and
			when either is unknown. */
		bool sameFileAs(const FileIdentity & other) const;
		/*! True for the same file with another birth time: a copy-up (see sameFileAs()). */
		bool copiedUpFrom(const FileIdentity & other) const;
		/*! True where device, inode and birth time cannot tell whether the other is the same file: the
			same inode on the same device with another birth time on a file system that changes it in
			place, neither identity settled (a copy-up, or another file that got the inode number), or
			no birth time on either (ext4 with small inodes, NFSv3, 9p, FUSE ones keep none): there
			another file may have got the inode number, and the very same file may show another device
			(mounted again) or another inode number (numbered by a file system in user space). */
		bool onlyBytesTell(const FileIdentity & other) const;
		/*! As sameFileAs(), but never with other bytes (see holdsOtherBytesThan()), and where only the
			bytes tell (see onlyBytesTell()) the same file exactly with the same digest, whatever the
			device and inode: a copy-up or a mount changes no byte, and writing over the bytes last read
			or written loses nothing. Where either digest is missing (the file cannot be read) there,
			the same device and inode count, and the writer decides whether it may be written. For files
			only (a folder has no bytes: see sameFileAs()). */
		bool sameBytesFileAs(const FileIdentity & other) const;
		/*! True where both digests are known and differ: the bytes are not those last read or
			written (another program changed them, or another file is there), whatever the identity. */
		bool holdsOtherBytesThan(const FileIdentity & other) const;
		/*! As sameBytesFileAs(), for a name that leads by a link (or a folder moved and a link left)
			to another path than the one remembered: only the same device and inode count there, equal
			bytes are not enough (a copy the user keeps elsewhere is another file). */
		bool sameLinkedFileAs(const FileIdentity & other) const;
	};

	/*! Marks the project modified and emits modified(). */
	void setModified(int modificationType, void * data);
	/*! Moves the time of the last read on to the file's time plus 5 s. */
	void updateLastReadTime();
	/*! The path with all directory placeholders of the open project replaced (see resolvePath()). */
	ZEK::Path replacePathPlaceholders(const ZEK::Path & path) const;
	/*! The placeholders of the project stored in projectFile (empty: never saved), as the solver
		resolves them: the project's own definitions; the settings' directories for the names
		the project leaves undefined and for those it defines as a directory that does not exist
		(a project saved on another machine); "Project Directory" (the project file's directory)
		and "Install Directory" defined by the program. */
	static ZEK::Path::PlaceholderMap placeholders(const KORVINA::Project & project, const QString & projectFile);
	/*! The directory "Install Directory" stands for: that of the program, where the solver the
		editor starts lives (the settings' directory table, else their install directory, else the
		running program's directory); empty without any of them. */
	static QString installDirectory();
	/*! The path with these placeholders replaced; throws ZEK::Exception for one that is unknown. */
	static ZEK::Path resolvePath(const ZEK::Path & path, const KORVINA::Project & project, const QString & projectFile);
	/*! The current time of the handler's clock as written into the project's time stamps. */
	QString currentTimeText() const;

	/*! Set by the log file dialog's reload button: loadProject() tries the same file again. */
	bool	m_reloadRequested = false;

signals:
	void modified(int modificationType, void * data);
	void updateActions();
	void updateRecentProjects();
	void fixProjectAfterRead();
	void projectFileNameChanged(QString projectFileName);

private:
	bool createProject(QWidget * parent, const KorWizardSeed * seed, bool closeOpenProject);
	bool read(const QString & fileName);
	/*! Writes the project to the file; on failure false, and the reason (naming the file) in reason.
		Every step is made in the folder given (the canonical path of the file's folder, as the save
		took it before its checks); without one the file's folder is taken as it is now. With held
		(that folder, held open since it was taken) nothing is written once another folder is at
		its path (the folder renamed away, another one put at its name). */
	bool write(const QString & fileName, QString * reason = nullptr, const QString & folder = QString(),
		const KorHeldFolder * held = nullptr);
	/*! As write(), for a symbolic link at fileName: the project is written to a new file beside it,
		which then replaces the link; the file the link names stays as it is. With held (the folder
		of fileName the save took) the new file is written, renamed and removed in that folder only. */
	bool writeReplacingLink(const QString & fileName, QString * reason, const KorHeldFolder * held = nullptr);
	/*! saveProject(); with chosenByUser (Save As) the name is written as chosen (no suffix added), a
		name that is the project's own is saved although it names another file now (see
		fileChangedRefusal()), and a link there is replaced. */
	int saveProjectTo(QWidget * parent, const QString & fileName, bool addToRecentList, bool chosenByUser);
	/*! For the project's own name: see fileChangedRefusal(). Empty for any other name. The file
		checked is the one of its name in the folder given (the canonical path of its folder as the
		save took it); without one, where the name leads now. */
	QString fileChangedRefusal(const QString & fileName, const QString & folder = QString()) const;
	/*! Remembers the file at the name as the project's: where the name leads and which file it is;
		written: the editor has just written it (so it is in the upper layer of an overlay). The digest
		of the bytes the project was parsed from, where given, is remembered as the file's (else the
		file is read for it). */
	void rememberProjectFile(const QString & fileName, bool written, const QByteArray & digestRead = QByteArray());
	/*! Remembers the folder of the file at the name (the project's) as the project's folder. */
	void rememberProjectFolder(const QString & fileName, bool written) const;
	/*! Takes the identity seen now for the remembered one when it shows a copy-up (the same file
		with a new birth time), settled: it is copied up no more. */
	static void settleCopyUp(FileIdentity & remembered, const FileIdentity & now);
	/*! True when the file may be written: absent or a writable file, and a temporary file can be
		created beside it. Nothing is changed. Otherwise the reason (the system's where it gives one)
		in reason. */
	bool canWrite(const QString & fileName, QString & reason) const;
	/*! False when the user keeps the report sketch settings file that saving the project under the
		file name would replace although it is no file of this project: one (or a link) at the sketch
		file name of a project file that is not there. Asked only when sketch settings are to be
		written. */
	bool mayReplaceSketchFileOf(QWidget * parent, const QString & projectFileName) const;
	/*! Every file reference of the project and the directories the project defines itself. */
	std::vector<ZEK::Path *> fileReferences();
	/*! Rewrites the project-relative references for a project file in newDir. */
	void relocateProjectPaths(const ZEK::Path & newDir);
	/*! Logs once, after loading, each directory placeholder the project defines as a folder that
		does not exist here and that the settings' folder stands in for. */
	void reportMissingPlaceholderFolders() const;
	/*! Names, after loading, what the solver's set-up would refuse although the project reads (a
		record its set-up checks refuse, such as a coefficient that is not a number; two interfaces
		or contact conditions on one cell side, an interface on the rotation axis), with the
		solver's texts: in the log, and in a box unless silent. The project stays open to be
		mended. */
	void reportSetupProblems(QWidget * parent, bool silent) const;
	/*! Names, after loading, a report sketch settings file that could not be read (the file and
		the reader's reason): in the log, and in a warning box unless silent. */
	void reportDamagedSketchFile(QWidget * parent, bool silent) const;
	/*! Writes the report sketch settings beside the project file. A damaged file found at loading
		is first kept as its name + ".damaged" (once), so that no save replaces it unseen; then the new
		settings take its name as a file of their own (other hard links of the damaged file keep its
		bytes). With replacedProject (the project file of another project was replaced) and no sketch
		settings, that project's sketch file goes with it, so that its settings are never read as
		this project's; a file there that holds no sketch settings stays. False with the file and
		the reason in reason on failure. Given folder (the one the save of the project file resolved),
		every file of the step is taken in that folder, and the reason names them by projectFileName's. */
	bool writeSketchSettings(const QString & projectFileName, QString & reason, bool replacedProject = false,
		const QString & folder = QString());
	/*! writeSketchSettings() for the project file and its sketch file where they are (givenSketchFile:
		the sketch file by the name the user gave). */
	bool writeSketchSettingsAt(const QString & projectFileName, const QString & sketchFile,
		const QString & givenSketchFile, QString & reason, bool replacedProject);
	/*! Fills in the colour of every material reference without colour; true when any changed. */
	bool completeMaterialColors();
	void addToRecentProjects(const QString & fileName);
	void clearProject();
	/*! Shows the failure box (it fits the screen whatever the length of the text) and the log file
		dialog in error mode. */
	void showLoadError(QWidget * parent, const QString & text, const QString & fileName);

	std::unique_ptr<KORVINA::Project>	m_project;
	QDateTime							m_lastReadTime;
	bool								m_modified = false;
	QString								m_projectFileName;
	/*! The file the project was read from or last written to, as the system names it (links
		followed): a save under m_projectFileName writes only this file. Moved on by
		fileChangedRefusal() when the name leads to the very same file by another way (its folder
		moved and a link left at the old name). */
	mutable QString						m_projectFileRead;
	/*! Which file that is (see FileIdentity); settled by fileChangedRefusal() once seen copied up. */
	mutable FileIdentity				m_projectFileIdentity;
	/*! Which folder that file is in: a save under a name that names nothing writes only into it. */
	mutable FileIdentity				m_projectFolderIdentity;
	/*! The folder the last write() took the file's folder to be (its canonical path; empty when it
		has none): the later steps of the save work there. */
	QString								m_writtenFolder;
	/*! The report sketch settings file of the project that could not be read (empty: none), and
		why; the project uses the default sketch settings. */
	QString								m_damagedSketchFile;
	QString								m_sketchReadProblem;
	NewProjectWizard					m_newProjectWizard;
	Clock								m_clock;

	static KorProjectHandler *			m_self;
};

#endif // KorProjectHandlerH
