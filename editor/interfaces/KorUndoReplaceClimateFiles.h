#ifndef KorUndoReplaceClimateFilesH
#define KorUndoReplaceClimateFilesH

#include <vector>

#include <QByteArray>
#include <QString>
#include <QUndoCommand>

/*! The climate data files an interface conversion replaced: undo() writes back the bytes they had,
	redo() the generated ones. The conversion has put the files in place already when it pushes
	the step, so the first redo() leaves them. The project itself does not change; the steps of
	the conditions that read the files follow this one. A file is replaced only while it holds the
	bytes the step left there: one the user edited or removed since is kept, and named in a
	message; a file the user made a symbolic link is written through it (the link stays). Each
	file's folder is held before the file is looked at, and the file is read, checked and written
	only through it: when a folder at a file's path is no longer the one held, nothing is written
	and a message says so. A file that cannot be read (other than by being gone) stops the step
	before any file changes, and a message names it and the system's reason. Either every other file is replaced or none: when one cannot be written (a full
	disk, a write-protected file, one with other hard links), all keep their bytes and a message names them and the
	reason; a later redo() or undo() then finds
	them as they are and leaves them. Never throws. */
class KorUndoReplaceClimateFiles : public QUndoCommand {
public:
	/*! One replaced file: its path, and its bytes before and after. */
	struct File {
		QString		m_path;
		QByteArray	m_old;
		QByteArray	m_new;
	};

	KorUndoReplaceClimateFiles(const QString & text, const std::vector<File> & files);

	void undo() override;
	void redo() override;

private:
	/*! Writes the old or the new bytes of every file. */
	void write(bool old);

	std::vector<File>	m_files;
	/*! True until the first redo(): the files hold the new bytes then. */
	bool				m_inPlace = true;
};

#endif // KorUndoReplaceClimateFilesH
