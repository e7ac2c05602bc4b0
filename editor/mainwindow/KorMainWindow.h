#ifndef KorMainWindowH
#define KorMainWindowH

#include <QList>
#include <QMainWindow>
#include <QMap>

#include <functional>
#include <memory>
#include <vector>

#include "KorAppInterface.h"
#include "KorProjectHandler.h"

namespace Ui {
	class KorMainWindow;
}

namespace Panelo {
	class AutoUpdater;
}

namespace KORVINA {
	class Assignment;
}

class QDockWidget;
class QMenu;
class QProgressDialog;
class QUndoStack;

class KorAnalysisLauncher;
class KorButtonBar;
class KorCCBCListWidget;
class KorConditionListWidget;
class KorConstructionWidget;
class KorFMIExportDialog;
class KorFollowedFolder;
class KorInterfaceListWidget;
class KorLogWidget;
class KorMaterialDBWidget;
class KorMaterialListWidget;
class KorOutputGridListWidget;
class KorOutputListWidget;
class KorPreferencesDialog;
class KorProjectImportDialog;
class KorProjectPropertiesView;
class KorScheduleListWidget;
class KorSimulationView;
class KorWelcomeScreen;
class KorWizardSeed;
class KorWorkerThreadQueue;

/*! The editor's one main window: project handler, undo stack, the three project views with the
	button bar that switches them, the welcome page, the eleven docks and the menus.
	It is the registered KorAppInterface while it lives.
*/
class KorMainWindow : public QMainWindow, public KorAppInterface {
	Q_OBJECT
public:
	KorMainWindow();
	~KorMainWindow() override;

	/*! The main window, or nullptr before its construction and after its destruction. */
	static KorMainWindow * instance() { return m_self; }

	/*! Adds one entry to both language menus (none when the translation file is missing). */
	void addLanguageAction(const QString & langId, const QString & caption);
	/*! Enables the web page actions (bug report, forum, tutorial) whose address the settings hold;
		the others say in their tool tip which preference sets it. */
	void updateWebPageActions();

	// KorAppInterface
	QWidget * mainWindow() override { return this; }
	void addUndoCommand(QUndoCommand * command) override;
	bool waitForMaterialDBThread() override;
	void queueWorkerThread(KorThreadBase * thread) override;
	bool ensureProjectSaved() override;
	void updateThumbnail() override { currentThumbnail(); }
	/*! Brings the thumbnail of the project file up to date and returns its path. */
	QString currentThumbnail();
	void highlightAssignments(int assignmentType, const QString & referenceName) override;
	QDialog * materialDBWidget() override;
	bool collectProjectFiles(const QString & targetDir, const KORVINA::Project & project) override;
	bool createProjectPackage(const QString & packageFile, bool topFolder) override;
	/*! Extracts the package into targetDir; projectFile becomes the first extracted ".k6p" file
		(version6) or ".kpj" file. False when nothing was extracted. */
	bool extractProjectPackage(const QString & packageFile, const QString & targetDir, QString & projectFile,
		bool version6, const std::function<bool()> & beforeWriting = std::function<bool()>());
	/*! Replaces a ".k6pp" file name by the project file extracted from it (see KorProjectPackage);
		other names pass unchanged. False when cancelled or failed. */
	bool extractIfProjectPackage(QString & fileName, bool askForProjectFile,
		const std::function<bool()> & beforeWriting = std::function<bool()>());
	/*! File > Export project package. */
	Q_SLOT void on_actionFileExport_triggered();
	/*! File > Export FMU: the dialog, then the FMU of the saved, cleaned project. */
	Q_SLOT void on_actionFileExportFMU_triggered();

	/*! The undo stack (for tests and the dock lists). */
	QUndoStack * undoStack() const { return m_undoStack; }
	/*! The project handler. */
	KorProjectHandler & projectHandler() { return m_projectHandler; }

	/*! Remembered visibility of each dock while the construction view is shown. */
	QMap<QDockWidget*, bool>	m_dockVisibility;
	/*! Without a stored window layout the right docks are fitted to their tab rows when they
		first show. */
	bool						m_fitDocksWhenShown = false;
	/*! Whether a project was open at the last action update (a newly opened one fits the docks). */
	bool						m_projectWasOpen = false;
	/*! A project read before the window was shown waits for it to ask for its data upgrade. */
	bool						m_upgradeWhenShown = false;
	/*! The project closed last by closeProjectBeforeWriting() had changes the user did not save. */
	bool						m_closedWithLostChanges = false;
	/*! The digest of the file the project closed last by closeProjectBeforeWriting() was read from
		(as saved at the close); empty when there was none. */
	QByteArray					m_closedFileDigest;
	/*! The identity (device and inode) of that file as the project was closed; empty when it was
		not the file the project was read from any more (its folder swapped at the question). */
	QByteArray					m_closedFileIdentity;
	/*! The folder of that file, held from before the first question of the road that closed it. */
	std::shared_ptr<KorFollowedFolder>	m_closedFolder;
	/*! That file is the one the project was read from (or saved as at the close) but another
		program changed its bytes while a question was open. */
	bool								m_closedFileChanged = false;
	/*! The open project's file, its folder, its identity and its digest as taken by holdOpenProject()
		whenever the editor read or wrote the file. */
	QString								m_heldProjectFile;
	std::shared_ptr<KorFollowedFolder>	m_heldProjectFolder;
	QByteArray							m_heldProjectIdentity;
	QByteArray							m_heldProjectDigest;

	/*! Sets the window title from the project file name and the modified flag. */
	void updateWindowTitle();
	/*! Records the current visibility of every dock. */
	void storeDockVisibility();
	/*! Shows or hides the assignment tables of all lists that have one. */
	void setAssignmentWindowsVisible(bool visible);
	/*! The thumbnail path of a project file: "thumbs" below the user data directory. */
	static QString thumbnailPath(const QString & projectFile);

	/*! The form (actions and menus). */
	Ui::KorMainWindow * ui() const { return m_ui; }
	KorButtonBar * buttonBar() const { return m_navigationBar; }
	KorWelcomeScreen * welcomeScreen() const { return m_welcomeScreen; }
	KorProjectPropertiesView * projectPropertiesView() const { return m_projectPropertiesView; }
	KorConstructionWidget * constructionWidget() const { return m_constructionWidget; }
	KorSimulationView * simulationView() const { return m_simulationView; }
	/*! The docks with their settings keys, in creation order. */
	QList<QPair<QString, QDockWidget*> > docksWithKeys() const;

public slots:
	void onUpdateActions();
	void onUpdateRecentProjects();
	void onNavigationBarViewChanged(int view);
	void onActionSwitchLanguage();
	void onWorkerThreadFinished();
	/*! Opens the project file named by the data of the triggering recent-project action. */
	void onActionOpenRecentFile();
	/*! Closes the open project and opens the file; packages are not handled here. */
	void onOpenProjectByFilename(QString filename);
	/*! Copies the directory of the example into a directory the user chooses and opens the copy. */
	void onOpenExampleByFilename(QString filename);
	/*! Starts a new project from the template file (welcome page only, no project is open). */
	void onOpenTemplateByFilename(QString filename);
	/*! Offers to turn output assignments to one single element into coordinate assignments. */
	void onFixProjectAfterRead();

	void on_actionFileNew_triggered();
	void on_actionFileOpen_triggered();
	void on_actionFileSave_triggered();
	void on_actionFileSaveAs_triggered();
	void on_actionFileSaveAsTemplate_triggered();
	void on_actionFileReload_triggered();
	void on_actionFileClose_triggered();
	void on_actionFileQuit_triggered();
	void on_actionFileCreateVariant_triggered();
	void on_actionEditCleanProject_triggered();
	void on_actionFileOpenProjectDir_triggered();
	void on_actionEditTextEditProject_triggered();

public:
	/*! The file name of the template package for the name the user entered: "wall.k6p" and
		"wall" give "wall.k6pp"; the suffix test takes any case ("Wall.K6PP" stays). */
	static QString templatePackageName(const QString & enteredName);

private:
	void closeEvent(QCloseEvent * event) override;
	void changeEvent(QEvent * event) override;
	void showEvent(QShowEvent * event) override;

	/*! Saves the project into its file, unless it is unchanged and the file is there. */
	void saveUnlessUnchanged();
	/*! Takes the text of the field being edited (by taking its focus) before an action reads the
		project; false when a field of the window shows a text it does not take: the field gets the
		focus with its reason, and the action is held back. */
	bool takeEditedFields();
	/*! Closes the open project before a package, an example or a conversion writes files that may
		be its own (a later Save would write the old project over them): the question to save it
		comes first; a Save there writes nothing when another program changed the project's file
		since it was held. False when the user cancelled or the project was not saved; closedFile is
		then unchanged, else the file the closed project was read from or saved as at the question
		(empty for one never saved). */
	bool closeProjectBeforeWriting(QString & closedFile);
	/*! Takes the open project's folder (by identity) and file (identity and bytes) as the editor
		has just read or written them, so that closeProjectBeforeWriting() and reopenClosedProject()
		tell an edit another program made since (before a road, while its chooser or a question is
		open), or a folder or file put in their place, from them. */
	void holdOpenProject();
	/*! Opens the project closed by closeProjectBeforeWriting() again when the project that was to
		replace it is not opened after all, and only when its file is the one it was closed from
		with the bytes it had then; else a box says why it is not opened (the window is left
		without a project). */
	void reopenClosedProject(const QString & closedFile);
	/*! Opens a project file, or the project of a package (extracted first; with askForProjectFile
		under a name the user chooses; fileName becomes the extracted project file), closing the
		open project as closeProjectBeforeWriting() does. True when the project was opened. */
	bool openProjectOrPackage(QString & fileName, bool askForProjectFile);

	void setupDockWidgets();
	/*! Widens the right dock area so that its tab rows show their titles in full. */
	void fitRightDocksToTheirTabs();
	/*! Fits the docks to their tabs once the construction view shows in a visible window, when due. */
	void scheduleDockFit();
	/*! Holds the window (size and place) to the available area of its screen. */
	void fitWindowToScreen();
	void readQuantities();
	/*! The docks in the order in which their keys are stored. */
	QList<QPair<QString, QDockWidget*> > docksInKeyOrder() const;

	static KorMainWindow *		m_self;

	Ui::KorMainWindow *			m_ui;
	QUndoStack *				m_undoStack;
	QMenu *						m_recentProjectsMenu = nullptr;
	QList<QAction*>				m_recentProjectActions;
	KorProjectHandler			m_projectHandler;
	KorWorkerThreadQueue *		m_workerQueue;

	KorWelcomeScreen *			m_welcomeScreen = nullptr;
	KorButtonBar *				m_navigationBar = nullptr;
	KorProjectPropertiesView *	m_projectPropertiesView = nullptr;
	KorConstructionWidget *		m_constructionWidget = nullptr;
	KorSimulationView *			m_simulationView = nullptr;

	KorProjectImportDialog *	m_projectImportDialog = nullptr;
	KorPreferencesDialog *		m_preferencesDialog = nullptr;
	KorFMIExportDialog *		m_fmiExportDialog = nullptr;
	KorMaterialDBWidget *		m_materialDBWidget = nullptr;
	QProgressDialog *			m_threadWaitDialog = nullptr;

	KorLogWidget *				m_logWidget = nullptr;

	QDockWidget *				m_materialsDock = nullptr;
	KorMaterialListWidget *		m_materialListWidget = nullptr;
	QDockWidget *				m_interfaceDock = nullptr;
	KorInterfaceListWidget *	m_interfaceListWidget = nullptr;
	QDockWidget *				m_ccDock = nullptr;
	KorCCBCListWidget *			m_ccListWidget = nullptr;
	QDockWidget *				m_bcDock = nullptr;
	KorCCBCListWidget *			m_bcListWidget = nullptr;
	QDockWidget *				m_icDock = nullptr;
	KorConditionListWidget *	m_icListWidget = nullptr;
	QDockWidget *				m_kcDock = nullptr;
	KorConditionListWidget *	m_kcListWidget = nullptr;
	QDockWidget *				m_fcDock = nullptr;
	KorConditionListWidget *	m_fcListWidget = nullptr;
	QDockWidget *				m_scheduleDock = nullptr;
	KorScheduleListWidget *		m_scheduleListWidget = nullptr;
	QDockWidget *				m_outputDock = nullptr;
	KorOutputListWidget *		m_outputListWidget = nullptr;
	QDockWidget *				m_outputGridDock = nullptr;
	KorOutputGridListWidget *	m_outputGridListWidget = nullptr;
	QDockWidget *				m_logDock = nullptr;

	Panelo::AutoUpdater *		m_autoUpdater = nullptr;
	KorAnalysisLauncher *		m_analysisLauncher = nullptr;

public:
	/*! Marks the ranges of the assignments in the construction view; an empty list removes the mark. */
	void highlightAssignments(const std::vector<KORVINA::Assignment> & assignments) override;

private slots:
	void on_actionReportsInputData_triggered();
	void on_actionReportsOutputData_triggered();
	void on_actionReportsProjectInformation_triggered();
	void on_actionAssessment_settings_triggered();
	void on_actionExport_X3D_triggered();
	void on_actionViewShowPreview3DWidget_triggered();
	void on_actionViewWTXeditor_triggered();
	void on_actionViewExternalPostProcessing_triggered();
	void on_actionViewMaterialDatabase_triggered();
	void on_actionViewConstants_triggered();
	void on_actionEditPreferences_triggered();
	void on_actionShow_logfile_triggered();
	void on_actionRunSimulation_triggered();
	void on_actionHelpBugReport_triggered();
	void on_actionHelpVisitDiscussionForum_triggered();
	void on_actionVisit_tutorial_site_triggered();
	void on_actionHelpCheckForUpdates_triggered();
	void on_actionHelpAboutKorvina_triggered();
	void on_actionHelpAboutQt_triggered();
	void on_actionViewShowProjectInformation_triggered();
	void on_actionViewShowConstruction_triggered();
	void on_actionViewShowSimulationView_triggered();
	void on_actionWindowToggleVisibilityAssignmentWindows_triggered();
	void on_actionFileImportK5Project_triggered();
	void on_actionFileImportTrevoProject_triggered();
	void on_actionFileImportCalidorProject_triggered();
	/*! Keeps the digest of an installer downloaded by the update check until the next start uses it. */
	void onUpdateCheckFinished();

private:
	/*! Dimension of the open construction: 1, 2 or 3; 0 for other grids and without a project. */
	int constructionDimension() const;
	/*! Runs the input-data report (false) or the assessment report (true) of a 1D or 2D construction. */
	void runReport(bool assessment);
	/*! Makes sure the external tool's executable exists, asking the user to select it in the
		preferences first; false when it is still missing. */
	bool ensureExternalTool(const QString & executable, const QString & text);
	/*! Opens the preferences dialog on the page; true when closed with OK. */
	bool editPreferences(int page);
	/*! Opens the web page of the settings' address table. */
	void openWebPage(int urlType);
	/*! Switches to the view unless it is shown already; keeps the view's action checked. */
	void showView(int view, QAction * viewAction);
	/*! Asks for the file to import and remembers its directory; empty when cancelled. */
	QString askImportFile(const QString & caption, const QString & filter);
	/*! Runs the TREVO (false) or Calidor (true) import. */
	void importIntoWizard(bool calidor);
	/*! Closes the open project and runs the new-project wizard filled from the seed. */
	void createProjectFromImport(const KorWizardSeed & seed);
};

#endif // KorMainWindowH
