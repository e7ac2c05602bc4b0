#ifndef KorAppInterfaceH
#define KorAppInterfaceH

#include <vector>

#include <QString>
#include <QStringList>

namespace KORVINA {
	class Assignment;
	class Project;
}

class QDialog;
class QUndoCommand;
class QWidget;
class KorThreadBase;

/*! What code outside the main window needs of the main window.

	The main window implements this interface and registers itself with setInstance(); tests
	register a small implementation of their own. Feature code never includes the main window.
*/
class KorAppInterface {
public:
	virtual ~KorAppInterface();

	/*! The registered implementation, or nullptr. */
	static KorAppInterface * instance();
	/*! Registers the implementation (nullptr unregisters it); the caller keeps ownership. */
	static void setInstance(KorAppInterface * appInterface);

	/*! The main window as parent of dialogs and message boxes; nullptr when there is none. */
	virtual QWidget * mainWindow() = 0;
	/*! Pushes the command onto the one undo stack (which runs its redo()) and takes ownership. */
	virtual void addUndoCommand(QUndoCommand * command) = 0;
	/*! Waits until the material database has been loaded; false when the user gave up waiting. */
	virtual bool waitForMaterialDBThread() = 0;
	/*! Queues a worker thread; ownership passes to the queue. */
	virtual void queueWorkerThread(KorThreadBase * thread) = 0;
	/*! Makes sure the project has been saved (asking the user when needed); false when it has not. */
	virtual bool ensureProjectSaved() = 0;
	/*! Renews the thumbnail of the open project. */
	virtual void updateThumbnail() = 0;
	/*! Highlights the assignments of the given type and reference name in the construction view. */
	virtual void highlightAssignments(int assignmentType, const QString & referenceName) = 0;
	/*! Marks the ranges of the assignments in the construction view; an empty list removes the
		mark. Without a construction view (tests) nothing happens. */
	virtual void highlightAssignments(const std::vector<KORVINA::Assignment> & assignments);
	/*! The material database dialog. */
	virtual QDialog * materialDBWidget() = 0;
	/*! Fills the target directory with the saved project file and the material and climate data
		files it references (references, climate conditions and Init block taken from project);
		false after a failure has been shown. */
	virtual bool collectProjectFiles(const QString & targetDir, const KORVINA::Project & project) = 0;
	/*! Writes the open project with its files into a project package (with topFolder below one
		folder "<name>_package"); false after a failure has been shown. */
	virtual bool createProjectPackage(const QString & packageFile, bool topFolder) = 0;

private:
	static KorAppInterface * m_instance;
};

#endif // KorAppInterfaceH
