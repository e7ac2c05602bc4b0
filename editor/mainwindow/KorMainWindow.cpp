#include "KorMainWindow.h"
#include "ui_KorMainWindow.h"

#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QMenu>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTextStream>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

#include <KORVINA/Project.h>
#include <Panelo/AutoUpdater.h>
#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/ProcessStarter.h>
#include <Panelo/ReportData.h>
#include <Panelo/ReportPreview.h>
#include <Panelo/ScreenFit.h>
#include <WTXGUI/WebPageOpener.h>
#include <ZEK/Exception.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>
#include <ZEK/Quantity.h>

#include "IKorVersionedCalidorProjectReader.h"
#include "IKorVersionedTrevoProjectImporter.h"
#include "KorAboutDialog.h"
#include "KorAnalysisLauncher.h"
#include "KorAnalysisSession.h"
#include "KorAssessmentSettingsDialog.h"
#include "KorButtonBar.h"
#include "KorCalidorConstructionSelectionDialog.h"
#include "KorConstantsWidget.h"
#include "KorFMIExportDialog.h"
#include "KorFMUExport.h"
#include "KorImportFormatInfo.h"
#include "KorImportMessage.h"
#include "KorLogFileDialog.h"
#include "KorMaterialIdMapper.h"
#include "KorNewProjectWizardDialog.h"
#include "KorPreferencesDialog.h"
#include "Kor3DSceneView.h"
#include "KorPreview3DDialog.h"
#include "KorProjectImportDialog.h"
#include "KorProjectImportRegistry.h"
#include "KorProjectInformationDialog.h"
#include "KorReasonDialog.h"
#include "KorReportInput1D.h"
#include "KorReportInput1DInputPageWidget.h"
#include "KorReportInput2D.h"
#include "KorReportInput2DFramesPageWidget.h"
#include "KorReportInput2DSketchPageWidget.h"
#include "KorReportOutput1D.h"
#include "KorReportOutput1DAssessmentPageWidget.h"
#include "KorReportOutput1DFramesPageWidget.h"
#include "KorReportOutput2D.h"
#include "KorReportOutput2DFramesPageWidget.h"
#include "KorReportOutput2DSketchPageWidget.h"
#include "KorReportSettings.h"
#include "KorSimulationStartWidget.h"
#include "KorSolverRun.h"
#include "KorWizardSeed.h"
#include "X3D_KorvinaGeometrie.h"
#include "KorRunningSolverCheck.h"
#include "formatImportMessages.h"
#include "KorCCBCListWidget.h"
#include "KorConditionListWidget.h"
#include "KorConstructionGraphicsView.h"
#include "KorConstructionWidget.h"
#include "KorCreateVariantDialog.h"
#include "KorGuiUtils.h"
#include "KorInterfaceListWidget.h"
#include "KorLogWidget.h"
#include "KorMaterialDBWidget.h"
#include "KorMaterialListWidget.h"
#include "KorMessageHandler.h"
#include "KorOutputGridListWidget.h"
#include "KorOutputListWidget.h"
#include "KorFollowedFolder.h"
#include "KorProjectPackage.h"
#include "KorProjectPropertiesView.h"
#include "KorScheduleListWidget.h"
#include "KorSettings.h"
#include "KorSimulationView.h"
#include "KorThreadMaterialDBUpdater.h"
#include "KorUndoAssignments.h"
#include "KorUndoProject.h"
#include "KorWebPage.h"
#include "KorWelcomeScreen.h"
#include "KorWorkerThreadQueue.h"

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

KorMainWindow * KorMainWindow::m_self = nullptr;

namespace {

/*! Puts the undo and redo actions at the top of the menu, ahead of its former entries. */
void prependUndoRedo(QMenu * menu, QAction * undo, QAction * redo) {
	// removeAction() keeps the separators alive (clear() would delete them)
	const QList<QAction*> former = menu->actions();
	for (QAction * a : former)
		menu->removeAction(a);
	menu->addAction(undo);
	menu->addAction(redo);
	menu->addActions(former);
}

} // namespace


KorMainWindow::KorMainWindow() :
	QMainWindow(nullptr),
	m_ui(new Ui::KorMainWindow),
	m_undoStack(new QUndoStack(this)),
	m_workerQueue(new KorWorkerThreadQueue(this))
{
	m_self = this;
	setInstance(this);
	m_analysisLauncher = new KorAnalysisLauncher;

	m_ui->setupUi(this);

	// application log
	m_logWidget = new KorLogWidget(this);
	if (KorMessageHandler * handler = dynamic_cast<KorMessageHandler*>(ZEK::MessageRouter::instance().active()))
		connect(handler, &KorMessageHandler::msgReceived, m_logWidget, &KorLogWidget::onMsgReceived);

	// central area: welcome page, button bar and the three views side by side
	QHBoxLayout * layout = new QHBoxLayout;
	layout->setMargin(0);
	layout->setSpacing(0);
	m_welcomeScreen = new KorWelcomeScreen(this);
	layout->addWidget(m_welcomeScreen);
	m_ui->centralWidget->setLayout(layout);
	m_welcomeScreen->updateWelcomePage();
	connect(m_welcomeScreen, &KorWelcomeScreen::importK5ProjectClicked,
		this, &KorMainWindow::on_actionFileImportK5Project_triggered);
	connect(m_welcomeScreen, &KorWelcomeScreen::softwareUpdateRequested,
		this, &KorMainWindow::on_actionHelpCheckForUpdates_triggered);
	connect(m_welcomeScreen, &KorWelcomeScreen::updateRecentList, this, &KorMainWindow::onUpdateRecentProjects);
	connect(m_welcomeScreen, &KorWelcomeScreen::newProjectClicked, this, &KorMainWindow::on_actionFileNew_triggered);
	connect(m_welcomeScreen, &KorWelcomeScreen::openProjectClicked, this, &KorMainWindow::on_actionFileOpen_triggered);
	connect(m_welcomeScreen, &KorWelcomeScreen::openProject, this, &KorMainWindow::onOpenProjectByFilename);
	connect(m_welcomeScreen, &KorWelcomeScreen::openExample, this, &KorMainWindow::onOpenExampleByFilename);
	connect(m_welcomeScreen, &KorWelcomeScreen::openTemplate, this, &KorMainWindow::onOpenTemplateByFilename);

	connect(&m_projectHandler, &KorProjectHandler::updateActions, this, &KorMainWindow::onUpdateActions);
	connect(&m_projectHandler, &KorProjectHandler::updateRecentProjects, this, &KorMainWindow::onUpdateRecentProjects);
	connect(&m_projectHandler, &KorProjectHandler::fixProjectAfterRead, this, &KorMainWindow::onFixProjectAfterRead);
	// the project's file is held as the editor last read or wrote it: the roads that close the
	// project tell from it an edit another program made at any time since
	connect(&m_projectHandler, &KorProjectHandler::projectFileNameChanged, this, [this]() { holdOpenProject(); });
	m_projectHandler.setNewProjectWizard([](QWidget * parent, KORVINA::Project & project, const KorWizardSeed * seed) {
		KorNewProjectWizardDialog wizard(parent);
		return seed != nullptr ? wizard.createProjectFromSeed(project, *seed) : wizard.createProject(project);
	});

	m_recentProjectsMenu = new QMenu(this);
	m_ui->actionFileRecentProjects->setMenu(m_recentProjectsMenu);
	onUpdateRecentProjects();

	readQuantities();

	m_navigationBar = new KorButtonBar(this);
	{
		// on a low screen (a laptop at 125 %) the bar scrolls instead of holding the window taller
		QScrollArea * barArea = new QScrollArea(this);
		barArea->setObjectName("navigationBarScrollArea");
		barArea->setFrameShape(QFrame::NoFrame);
		barArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
		barArea->setWidgetResizable(true);
		barArea->setWidget(m_navigationBar);
		barArea->setMinimumWidth(m_navigationBar->sizeHint().width() + barArea->verticalScrollBar()->sizeHint().width());
		barArea->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
		layout->addWidget(barArea);
	}
	m_navigationBar->m_toolButtonAbout->setDefaultAction(m_ui->actionHelpAboutKorvina);
	m_navigationBar->m_toolButtonNew->setDefaultAction(m_ui->actionFileNew);
	m_navigationBar->m_toolButtonOpen->setDefaultAction(m_ui->actionFileOpen);
	m_navigationBar->m_toolButtonSave->setDefaultAction(m_ui->actionFileSave);
	m_navigationBar->m_toolButtonProjectInformation->setDefaultAction(m_ui->actionViewShowProjectInformation);
	m_navigationBar->m_toolButtonConstruction->setDefaultAction(m_ui->actionViewShowConstruction);
	m_navigationBar->m_toolButtonSimulation->setDefaultAction(m_ui->actionViewShowSimulationView);
	m_navigationBar->m_toolButtonPostProcessing->setDefaultAction(m_ui->actionViewExternalPostProcessing);
	m_navigationBar->m_toolButtonQuit->setDefaultAction(m_ui->actionFileQuit);
	m_ui->actionViewShowConstruction->setChecked(true);
	connect(m_navigationBar, &KorButtonBar::currentViewChanged, this, &KorMainWindow::onNavigationBarViewChanged);

	m_projectPropertiesView = new KorProjectPropertiesView(this);
	layout->addWidget(m_projectPropertiesView);
	m_constructionWidget = new KorConstructionWidget(this);
	layout->addWidget(m_constructionWidget);
	m_simulationView = new KorSimulationView(this);
	layout->addWidget(m_simulationView);

	QAction * undoAction = m_undoStack->createUndoAction(this, tr("Undo"));
	undoAction->setShortcut(QKeySequence("Ctrl+Z"));
	undoAction->setIcon(QIcon(":/gfx/actions/24x24/undo.png"));
	QAction * redoAction = m_undoStack->createRedoAction(this, tr("Redo"));
	redoAction->setShortcut(QKeySequence("Ctrl+Shift+Z"));
	redoAction->setIcon(QIcon(":/gfx/actions/24x24/redo.png"));
	// an undo or a redo changes the project and shows it anew: a refused text would be wiped, and
	// a save after it take the value from before the text
	if (QObject::disconnect(undoAction, SIGNAL(triggered()), m_undoStack, SLOT(undo())))
		connect(undoAction, &QAction::triggered, this, [this]() { if (takeEditedFields()) m_undoStack->undo(); });
	if (QObject::disconnect(redoAction, SIGNAL(triggered()), m_undoStack, SLOT(redo())))
		connect(redoAction, &QAction::triggered, this, [this]() { if (takeEditedFields()) m_undoStack->redo(); });
	prependUndoRedo(m_ui->menu_Edit, undoAction, redoAction);
	for (QAction * a : m_ui->menu_Reports->actions())
		a->setEnabled(false);
	m_ui->menu_Reports->setEnabled(false);
	m_navigationBar->m_toolButtonUndo->setDefaultAction(undoAction);
	m_navigationBar->m_toolButtonRedo->setDefaultAction(redoAction);

	setupDockWidgets();

	QByteArray geometry;
	QByteArray state;
	KorSettings::instance()->readMainWindowSettings(geometry, state);
	if (!state.isEmpty())
		restoreState(state, 0);
	// whatever layout was stored (one of a run without a project has docks that never showed),
	// the docks are widened to their tab titles when the construction view first shows them
	m_fitDocksWhenShown = true;
	if (!geometry.isEmpty())
		restoreGeometry(geometry);

	onUpdateActions();
	// the addresses may change in the preferences or by another part of the program: checked
	// whenever the menu opens
	m_ui->menu_Help->setToolTipsVisible(true);
	connect(m_ui->menu_Help, &QMenu::aboutToShow, this, &KorMainWindow::updateWebPageActions);
	updateWebPageActions();

	// the settings, not the restored window state, decide which docks the construction view shows
	const QStringList & visibleDocks = KorSettings::instance()->m_visibleDockWidgets;
	for (const auto & keyAndDock : docksWithKeys())
		m_dockVisibility[keyAndDock.second] = visibleDocks.contains(keyAndDock.first, Qt::CaseSensitive);

	addLanguageAction("en", "English");
	addLanguageAction("de", "Deutsch");
	addLanguageAction("fr", QString::fromUtf8("Français"));
	addLanguageAction("cz", "Czech");
	addLanguageAction("es", QString::fromUtf8("Español"));
	addLanguageAction("it", "Italiano");

	QFile styleSheet(":/style/K6.qss");
	if (styleSheet.open(QIODevice::ReadOnly))
		setStyleSheet(QString::fromUtf8(styleSheet.readAll().constData()));
	else
		setStyleSheet(QString());

	KorSettings::instance()->readWeatherStationDatabase();

	// the material database is read in the background
	KorThreadBase::enqueue(new KorThreadMaterialDBUpdater);

	// The layout was first measured while all views stood side by side and gave the window
	// their summed minimum width (wider than a screen); measured again with only the shown
	// view, the window can be sized to the screen before it is shown.
	QMainWindow::layout()->activate();
	fitWindowToScreen();

	// a project file named on the command line
	QString initialProject = KorSettings::instance()->m_initialProjectFile;
	if (!initialProject.isEmpty() && extractIfProjectPackage(initialProject, false)) {
		m_projectHandler.loadProject(this, initialProject, false);
		if (m_projectHandler.isValid())
			updateThumbnail();
	}
}


KorMainWindow::~KorMainWindow() {
	// a worker thread still running ends before the settings and message handler go
	delete m_workerQueue;
	m_workerQueue = nullptr;
	delete m_ui;
	delete m_undoStack;
	delete m_materialDBWidget;
	delete m_analysisLauncher;
	setInstance(nullptr);
	m_self = nullptr;
}


void KorMainWindow::readQuantities() {
	const char * const FUNC_ID = "[KorMainWindow::KorMainWindow]";
	ZEK::QuantityManager & quantities = KorSettings::instance()->m_quantityManager;
	QFile quantityList(":/quantities.txt");
	if (quantityList.open(QIODevice::ReadOnly | QIODevice::Text)) {
		QTextStream stream(&quantityList);
		try {
			quantities.read(stream.readAll().toStdString());
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
		}
	}
	else {
		ZEK::postMessage(tr("Error reading quantities.txt.").toStdString(), ZEK::MessageType::Error, FUNC_ID, -1);
	}
	quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxHeat",
		tr("Summation flux for energy balance equation").toStdString(), ZEK::Unit("W/m2"),
		ZEK::Color::fromHtml("#FF0000")));
	quantities.addQuantity(ZEK::Quantity(ZEK::Quantity::FLUX, "TotalFluxMoisture",
		tr("Summation flux for moisture balance equation").toStdString(), ZEK::Unit("kg/m2s"),
		ZEK::Color::fromHtml("#0000FF")));
}


void KorMainWindow::scheduleDockFit() {
	// a window not yet on the screen (a project named on the command line) has no tab bars of
	// its final size: fitted when it is shown
	if (!m_fitDocksWhenShown || !isVisible() || m_navigationBar->m_currentView != 1)
		return;
	m_fitDocksWhenShown = false;
	// the tab bars are made when the layout next runs
	QTimer::singleShot(0, this, &KorMainWindow::fitRightDocksToTheirTabs);
}


void KorMainWindow::fitRightDocksToTheirTabs() {
	// the tab bars of tabified docks are the main window's own children
	int width = 0;
	for (const QTabBar * tabBar : findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
		width = std::max(width, tabBar->sizeHint().width());
	// only widened: a wider dock area the user chose stays as it is
	if (width > m_materialsDock->width())
		resizeDocks({ m_materialsDock }, { width }, Qt::Horizontal);
}


void KorMainWindow::fitWindowToScreen() {
	// While the form was built all views stood side by side and their summed minimum width grew
	// the window beyond any screen (so does a geometry stored from such a window). Without a
	// window manager nothing maximises it, so it is held to the available screen area here.
	QScreen * screen = windowHandle() != nullptr ? windowHandle()->screen() : QGuiApplication::primaryScreen();
	if (screen == nullptr)
		return;
	const QRect available = screen->availableGeometry();
	const QSize size = this->size().boundedTo(available.size()).expandedTo(minimumSizeHint().boundedTo(available.size()));
	if (size != this->size())
		resize(size);
	const QRect g = geometry();
	const int x = std::max(available.left(), std::min(g.x(), available.right() + 1 - g.width()));
	const int y = std::max(available.top(), std::min(g.y(), available.bottom() + 1 - g.height()));
	if (x != g.x() || y != g.y())
		move(x, y);
}


void KorMainWindow::setupDockWidgets() {
	const QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetClosable
		| QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
	KorConstructionGraphicsView * view = m_constructionWidget->constructionView();

	auto createDock = [&](const char * objectName, const QString & title, bool noMargins) {
		QDockWidget * dock = new QDockWidget(this);
		dock->setObjectName(objectName);
		if (noMargins)
			dock->setContentsMargins(0, 0, 0, 0);
		dock->setWindowTitle(title);
		dock->setFeatures(features);
		dock->setAllowedAreas(Qt::RightDockWidgetArea | Qt::BottomDockWidgetArea);
		m_ui->menu_Window->addAction(dock->toggleViewAction());
		return dock;
	};
	auto place = [&](QDockWidget * dock, QWidget * widget) {
		dock->setWidget(widget);
		// the docks stacked on the right shrink below their lists on a low screen and scroll then
		Panelo::scrollAreaAround(widget);
		addDockWidget(Qt::RightDockWidgetArea, dock);
	};

	m_materialsDock = createDock("MaterialsDockWidget", tr("Materials"), true);
	m_materialListWidget = new KorMaterialListWidget(this, view);
	place(m_materialsDock, m_materialListWidget);

	m_interfaceDock = createDock("InterfaceDockWidget", tr("Surfaces/Boundaries"), false);
	m_interfaceListWidget = new KorInterfaceListWidget(this, view);
	place(m_interfaceDock, m_interfaceListWidget);

	m_ccDock = createDock("CCDockWidget", tr("Climate Conditions"), false);
	m_ccListWidget = new KorCCBCListWidget(this, true);
	place(m_ccDock, m_ccListWidget);

	m_bcDock = createDock("BCDockWidget", tr("Boundary Conditions"), false);
	m_bcListWidget = new KorCCBCListWidget(this, false);
	place(m_bcDock, m_bcListWidget);

	m_icDock = createDock("ICDockWidget", tr("Initial Conditions"), false);
	m_icListWidget = new KorConditionListWidget(this, 2, view);
	place(m_icDock, m_icListWidget);

	m_kcDock = createDock("KCDockWidget", tr("Resistances/Contact Conditions"), false);
	m_kcListWidget = new KorConditionListWidget(this, 4, view);
	place(m_kcDock, m_kcListWidget);

	m_fcDock = createDock("FCDockWidget", tr("Sources/Sinks"), false);
	m_fcListWidget = new KorConditionListWidget(this, 3, view);
	place(m_fcDock, m_fcListWidget);

	m_scheduleDock = createDock("ScheduleDockWidget", tr("Schedules"), true);
	m_scheduleListWidget = new KorScheduleListWidget(this);
	place(m_scheduleDock, m_scheduleListWidget);

	m_outputDock = createDock("OutputDockWidget", tr("Output Files"), false);
	m_outputListWidget = new KorOutputListWidget(this, view);
	place(m_outputDock, m_outputListWidget);

	m_outputGridDock = createDock("OutputGridsDockWidget", tr("Output Grids"), false);
	m_outputGridListWidget = new KorOutputGridListWidget(this);
	place(m_outputGridDock, m_outputGridListWidget);

	m_logDock = createDock("LogDockWidget", tr("Application Log"), true);
	m_logDock->setAllowedAreas(Qt::BottomDockWidgetArea);
	m_logDock->setWidget(m_logWidget);
	addDockWidget(Qt::BottomDockWidgetArea, m_logDock);

	tabifyDockWidget(m_materialsDock, m_outputDock);
	tabifyDockWidget(m_outputDock, m_outputGridDock);
	tabifyDockWidget(m_interfaceDock, m_ccDock);
	tabifyDockWidget(m_ccDock, m_bcDock);
	tabifyDockWidget(m_icDock, m_kcDock);
	tabifyDockWidget(m_kcDock, m_fcDock);
	tabifyDockWidget(m_fcDock, m_scheduleDock);

	m_materialListWidget->setAssignmentWindowVisible(false);
	m_interfaceListWidget->setAssignmentWindowVisible(false);
	m_outputListWidget->setAssignmentWindowVisible(false);
	m_icListWidget->setAssignmentWindowVisible(false);
	m_kcListWidget->setAssignmentWindowVisible(false);
	m_fcListWidget->setAssignmentWindowVisible(false);
	m_materialListWidget->resize(250, 300);
}


QList<QPair<QString, QDockWidget*> > KorMainWindow::docksWithKeys() const {
	return {
		{ "Materials", m_materialsDock },
		{ "Interface", m_interfaceDock },
		{ "CC", m_ccDock },
		{ "BC", m_bcDock },
		{ "IC", m_icDock },
		{ "KC", m_kcDock },
		{ "FC", m_fcDock },
		{ "Schedule", m_scheduleDock },
		{ "Output", m_outputDock },
		{ "OutputGrids", m_outputGridDock },
		{ "Log", m_logDock },
	};
}


void KorMainWindow::addLanguageAction(const QString & langId, const QString & caption) {
	const QString translationFile = Panelo::Directories::appTranslationFilePath(langId);
	if (langId != "en" && !QFileInfo::exists(translationFile)) {
		ZEK::postMessage(tr("Language file '%1' missing.").arg(translationFile).toStdString(),
			ZEK::MessageType::Warning, "[KorMainWindow::addLanguageAction]", 0);
		return;
	}
	QAction * a = new QAction(caption, this);
	a->setData(langId);
	a->setIcon(QIcon(QString(":/gfx/languages/%1.png").arg(langId)));
	a->setIconVisibleInMenu(true);
	connect(a, &QAction::triggered, this, &KorMainWindow::onActionSwitchLanguage);
	m_ui->menuLanguage->addAction(a);
	m_navigationBar->m_languageMenu->addAction(a);
}


QDialog * KorMainWindow::materialDBWidget() {
	if (m_materialDBWidget == nullptr)
		m_materialDBWidget = new KorMaterialDBWidget;
	return m_materialDBWidget;
}


void KorMainWindow::addUndoCommand(QUndoCommand * command) {
	m_undoStack->push(command);
	updateWindowTitle();
}


QList<QPair<QString, QDockWidget*> > KorMainWindow::docksInKeyOrder() const {
	return {
		{ "Materials", m_materialsDock },
		{ "Interface", m_interfaceDock },
		{ "Output", m_outputDock },
		{ "OutputGrids", m_outputGridDock },
		{ "CC", m_ccDock },
		{ "BC", m_bcDock },
		{ "IC", m_icDock },
		{ "KC", m_kcDock },
		{ "FC", m_fcDock },
		{ "Schedule", m_scheduleDock },
		{ "Log", m_logDock },
	};
}


void KorMainWindow::onUpdateActions() {
	const bool open = m_projectHandler.isValid();
	bool threeD = false;
	if (open) {
		const KORVINA::Disc & disc = m_projectHandler.project().m_disc;
		threeD = disc.XSteps.m_data.size() > 1 && disc.YSteps.m_data.size() > 1 && disc.ZSteps.m_data.size() > 1;
	}

	for (QAction * a : { m_ui->actionFileSave, m_ui->actionFileSaveAs, m_ui->actionFileCreateVariant,
		m_ui->actionFileExport, m_ui->actionFileReload, m_ui->actionFileClose, m_ui->actionFileExportFMU,
		m_ui->actionFileOpenProjectDir, m_ui->actionEditTextEditProject, m_ui->actionRunSimulation,
		m_ui->actionEditCleanProject, m_ui->actionViewShowProjectInformation, m_ui->actionViewShowConstruction,
		m_ui->actionViewShowSimulationView, m_ui->actionFileSaveAsTemplate,
		m_ui->actionWindowToggleVisibilityAssignmentWindows })
	{
		a->setEnabled(open);
	}
	m_ui->actionExport_X3D->setEnabled(threeD);
	m_ui->actionViewShowPreview3DWidget->setEnabled(threeD);

	// each project opened (from the command line, a file dialog, a recent file, an example or the
	// assistant) shows the docks widened to their tab titles, whatever layout was stored
	if (open && !m_projectWasOpen)
		m_fitDocksWhenShown = true;
	m_projectWasOpen = open;

	if (!open) {
		m_undoStack->clear();
		if (m_navigationBar->m_currentView == 1)
			storeDockVisibility();
		for (const auto & keyAndDock : docksWithKeys()) {
			keyAndDock.second->toggleViewAction()->setEnabled(false);
			keyAndDock.second->hide();
		}
	}

	m_welcomeScreen->setVisible(!open);
	m_navigationBar->setVisible(open);
	m_navigationBar->setEnabled(open);

	if (!open) {
		m_projectPropertiesView->hide();
		m_constructionWidget->hide();
		m_simulationView->hide();
		setWindowTitle(QString("Korvina %1").arg("6.1.8"));
		m_welcomeScreen->updateWelcomePage();
	}
	else {
		onNavigationBarViewChanged(m_navigationBar->m_currentView);
		updateWindowTitle();
	}

	m_ui->menu_Reports->setEnabled(open);
	m_ui->actionReportsProjectInformation->setEnabled(open);
	m_ui->actionAssessment_settings->setEnabled(open);
	if (open) {
		m_ui->actionReportsInputData->setEnabled(!threeD);
		m_ui->actionReportsOutputData->setEnabled(!threeD);
	}
}


void KorMainWindow::onNavigationBarViewChanged(int view) {
	m_projectPropertiesView->hide();
	m_constructionWidget->hide();
	m_simulationView->hide();
	if (view == 1) {
		for (const auto & keyAndDock : docksInKeyOrder()) {
			keyAndDock.second->setVisible(m_dockVisibility.value(keyAndDock.second, false));
			keyAndDock.second->toggleViewAction()->setEnabled(true);
		}
		m_constructionWidget->show();
		scheduleDockFit();
		return;
	}
	for (const auto & keyAndDock : docksInKeyOrder()) {
		keyAndDock.second->hide();
		keyAndDock.second->toggleViewAction()->setEnabled(false);
	}
	if (view == 0)
		m_projectPropertiesView->show();
	else if (view == 2)
		m_simulationView->show();
}


void KorMainWindow::storeDockVisibility() {
	for (const auto & keyAndDock : docksWithKeys())
		m_dockVisibility[keyAndDock.second] = keyAndDock.second->isVisible();
}


void KorMainWindow::updateWindowTitle() {
	QString name = m_projectHandler.projectFile().isEmpty() ? tr("unnamed.k6p")
		: QFileInfo(m_projectHandler.projectFile()).fileName();
	if (m_projectHandler.isModified())
		name += "*";
	setWindowTitle(QString("Korvina %1 - %2").arg("6.1.8", name));
}


void KorMainWindow::onUpdateRecentProjects() {
	KorSettings * settings = KorSettings::instance();
	const int maxCount = static_cast<int>(settings->m_maxRecentProjects);
	if (m_recentProjectActions.size() != maxCount) {
		qDeleteAll(m_recentProjectActions);
		m_recentProjectActions.clear();
		for (int i = 0; i < maxCount; ++i) {
			QAction * a = new QAction(this);
			connect(a, &QAction::triggered, this, &KorMainWindow::onActionOpenRecentFile);
			m_recentProjectsMenu->addAction(a);
			m_recentProjectActions.append(a);
		}
	}
	const QStringList & recent = settings->m_recentProjects;
	if (recent.isEmpty()) {
		m_ui->actionFileRecentProjects->setEnabled(false);
		return;
	}
	m_ui->actionFileRecentProjects->setEnabled(true);
	for (int i = 0; i < m_recentProjectActions.size(); ++i) {
		QAction * a = m_recentProjectActions[i];
		if (i < recent.size()) {
			a->setText(recent[i]);
			a->setData(recent[i]);
			a->setVisible(true);
		}
		else {
			a->setVisible(false);
		}
	}
}


void KorMainWindow::onActionSwitchLanguage() {
	QAction * a = qobject_cast<QAction*>(sender());
	if (a == nullptr)
		return;
	KorSettings::instance()->m_langId = a->data().toString();
	// the choice is stored now: a store that cannot keep it (refused at start, a link to another
	// file, write-protected) is named instead of a restart that would not bring the language
	Panelo::LanguageHandler & languages = Panelo::LanguageHandler::instance();
	languages.storeLanguage(a->data().toString());
	// the end of the session writes neither the stored choice again (another editor may have
	// stored a later one) nor a refused one
	KorSettings::instance()->takeLanguageChoice(languages.writeProblem().isEmpty());
	if (!languages.writeProblem().isEmpty()) {
		KorReasonDialog box(this, tr("Language not saved"), QString(), languages.writeProblem(), QMessageBox::Critical);
		box.setObjectName("LanguageNotSavedDialog");
		Panelo::Dialogs::exec(box);
		return;
	}
	Panelo::Dialogs::information(this, tr("Language changed"),
		tr("Please restart the software to activate the new language!"));
}


QString KorMainWindow::thumbnailPath(const QString & projectFile) {
	return Panelo::Directories::userDataDir() + "/thumbs/" + QFileInfo(projectFile).fileName() + ".png";
}


QString KorMainWindow::currentThumbnail() {
	const QString path = thumbnailPath(m_projectHandler.projectFile());
	const QFileInfo thumbnail(path);
	if (thumbnail.exists()
		&& !(thumbnail.lastModified() < QFileInfo(m_projectHandler.projectFile()).lastModified()))
	{
		return path;
	}
	m_constructionWidget->constructionView()->createThumbnail(path);
	return path;
}


bool KorMainWindow::ensureProjectSaved() {
	if (!takeEditedFields())
		return false;
	if (!m_projectHandler.projectFile().isEmpty())
		saveUnlessUnchanged();
	else
		m_projectHandler.saveProjectAs(this);
	currentThumbnail();
	// (a save refused by the writer leaves an unchanged project without its file: nothing, a FIFO or
	// a folder at its name is handed on)
	return !m_projectHandler.isModified() && !m_projectHandler.projectFile().isEmpty()
		&& m_projectHandler.fileChangedRefusal().isEmpty() && QFileInfo(m_projectHandler.projectFile()).isFile();
}


void KorMainWindow::setAssignmentWindowsVisible(bool visible) {
	m_materialListWidget->setAssignmentWindowVisible(visible);
	m_interfaceListWidget->setAssignmentWindowVisible(visible);
	m_outputListWidget->setAssignmentWindowVisible(visible);
	m_icListWidget->setAssignmentWindowVisible(visible);
	m_kcListWidget->setAssignmentWindowVisible(visible);
	m_fcListWidget->setAssignmentWindowVisible(visible);
}


namespace {

/*! Settings key of the digest of a downloaded installer; the program entry reads it at the next start. */
const char * const UPDATE_INSTALLER_DIGEST_KEY = "UpdateInstallerMd5";

} // namespace


void KorMainWindow::highlightAssignments(int assignmentType, const QString & referenceName) {
	std::vector<KORVINA::Assignment> assignments;
	if (m_projectHandler.isValid()) {
		const std::string reference = referenceName.toStdString();
		for (const KORVINA::Assignment & a : m_projectHandler.project().m_assignments.m_assignments)
			if (static_cast<int>(a.m_type) == assignmentType && a.m_reference == reference)
				assignments.push_back(a);
	}
	highlightAssignments(assignments);
}


void KorMainWindow::highlightAssignments(const std::vector<KORVINA::Assignment> & assignments) {
	m_constructionWidget->constructionView()->highlightAssignments(assignments);
}


int KorMainWindow::constructionDimension() const {
	if (!m_projectHandler.isValid())
		return 0;
	const KORVINA::Disc & disc = m_projectHandler.project().m_disc;
	const std::size_t nx = disc.XSteps.m_data.size();
	const std::size_t ny = disc.YSteps.m_data.size();
	const std::size_t nz = disc.ZSteps.m_data.size();
	if (nx > 1 && ny > 1 && nz > 1)
		return 3;
	if (nz != 1)
		return 0;
	if (nx > 1 && ny > 1)
		return 2;
	if ((nx > 1 && ny == 1) || (nx == 1 && ny > 1))
		return 1;
	return 0;
}


void KorMainWindow::runReport(bool assessment) {
	if (!m_projectHandler.isValid())
		return;
	if (!takeEditedFields())
		return;
	const int dimension = constructionDimension();
	if (dimension != 1 && dimension != 2)
		return;

	KorReportSettings * settings = KorSettings::instance()->m_reportSettings.get();
	const KORVINA::Project & project = m_projectHandler.project();
	// a configuration that never stored a frame choice starts with the assessments the project asks for
	if (assessment)
		settings->activateAssessmentFrames(project.m_assessment.m_selectedTypes);
	const int fontPointSize = settings->m_reportFont.pointSize();
	Panelo::ReportData1<const KORVINA::Project> reportData(&project);

	std::unique_ptr<KorReportBase> report;
	if (!assessment) {
		if (dimension == 1) {
			report.reset(new KorReportInput1D(settings, fontPointSize));
		}
		else {
			report.reset(new KorReportInput2D(settings, fontPointSize));
			report->setReportData(&reportData);
		}
	}
	else {
		if (dimension == 1) {
			report.reset(new KorReportOutput1D(settings, fontPointSize));
		}
		else {
			report.reset(new KorReportOutput2D(settings, fontPointSize));
			settings->m_moistAccumulationFromTotal = true;
			settings->m_singleMoistAccumulationOutput = false;
		}
		try {
			report->setReportData(&reportData);
		}
		catch (ZEK::Exception & ex) {
			Panelo::Dialogs::critical(this, tr("Assessment report"),
				tr("The assessment report cannot be created:\n%1").arg(QString::fromStdString(ex.messageStackText())));
			return;
		}
		// result files that could not be read: the report opens without them, their frames say why
		const KorOutputReportData * outputData = nullptr;
		if (const KorReportOutput1D * r = dynamic_cast<const KorReportOutput1D *>(report.get()))
			outputData = &r->outputReportData();
		else if (const KorReportOutput2D * r = dynamic_cast<const KorReportOutput2D *>(report.get()))
			outputData = &r->outputReportData();
		if (outputData != nullptr && !outputData->m_unreadableFiles.empty()) {
			QStringList lines;
			for (const KorOutputReportData::UnreadableFile & f : outputData->m_unreadableFiles)
				lines << tr("The result file '%1' could not be read:\n%2")
							 .arg(QString::fromStdString(f.m_file.str()), QString::fromStdString(f.m_reason));
			Panelo::Dialogs::critical(this, tr("Assessment report"), lines.join("\n\n"));
		}
		// results of another project, or older than the project: the frames say so as well
		if (outputData != nullptr && !outputData->m_resultsMismatch.isEmpty())
			Panelo::Dialogs::critical(this, tr("Assessment report"),
				QTextDocumentFragment::fromHtml(outputData->m_resultsMismatch).toPlainText());
	}

	std::unique_ptr<Panelo::ReportPreview> preview(new Panelo::ReportPreview(report.get(), &reportData, this));
	if (!assessment) {
		preview->setWindowTitle(tr("Input data report"));
		if (dimension == 1) {
			preview->addPageWidget(tr("Input data"), new KorReportInput1DInputPageWidget(preview.get()));
		}
		else {
			preview->addPageWidget(tr("Input data"), new KorReportInput2DFramesPageWidget(preview.get()));
			preview->addPageWidget(tr("Sketch settings"),
				new KorReportInput2DSketchPageWidget(preview.get(), report.get(), &project));
		}
	}
	else {
		preview->setWindowTitle(tr("Assessment report"));
		if (dimension == 1) {
			preview->addPageWidget(tr("Output data"), new KorReportOutput1DFramesPageWidget(preview.get()));
			preview->addPageWidget(tr("Assessment settings"),
				new KorReportOutput1DAssessmentPageWidget(preview.get(), report.get()));
		}
		else {
			preview->addPageWidget(tr("Output data"), new KorReportOutput2DFramesPageWidget(preview.get()));
			preview->addPageWidget(tr("Sketch settings"),
				new KorReportOutput2DSketchPageWidget(preview.get(), report.get(), &project));
		}
	}
	// the report's own page is the one open, not the general appearance
	if (QToolBox * pages = preview->findChild<QToolBox *>("toolBox")) {
		if (pages->count() > 1)
			pages->setCurrentIndex(1);
	}
	Panelo::Dialogs::exec(*preview);
	// the preview refers to the report: it goes first
	preview.reset();
	report.reset();
}


void KorMainWindow::on_actionReportsInputData_triggered() {
	runReport(false);
}


void KorMainWindow::on_actionReportsOutputData_triggered() {
	runReport(true);
}


void KorMainWindow::on_actionReportsProjectInformation_triggered() {
	if (!takeEditedFields())
		return;
	KorProjectInformationDialog dialog(this);
	Panelo::Dialogs::exec(dialog);
}


void KorMainWindow::on_actionAssessment_settings_triggered() {
	if (!takeEditedFields())
		return;
	KorAssessmentSettingsDialog dialog(this);
	Panelo::Dialogs::exec(dialog);
}


void KorMainWindow::on_actionExport_X3D_triggered() {
	if (!takeEditedFields())
		return;
	if (constructionDimension() != 3) {
		Panelo::Dialogs::critical(this, tr("3D export"), tr("3D export is only possible for 3D structures"));
		return;
	}
	try {
		X3D_KorvinaGeometrie geometry;
		geometry.convertK6pToX3D(m_projectHandler.project());

		const QString x3dFilter = tr("X3D file (*.x3d)");
		// beside the project file and named after it
		const QFileInfo projectFile(m_projectHandler.projectFile());
		const QString proposal = m_projectHandler.projectFile().isEmpty() ? QDir::homePath()
			: projectFile.absolutePath() + "/" + projectFile.completeBaseName() + ".x3d";
		QFileDialog fileDialog(this, tr("Select 3D geometry file"), proposal,
			x3dFilter + ";;" + tr("glTF file (*.gltf)") + ";;" + tr("All files (*.*)"));
		fileDialog.setAcceptMode(QFileDialog::AcceptSave);
		fileDialog.setOptions(KorGuiUtils::fileDialogOptions());
		fileDialog.selectNameFilter(x3dFilter);
		if (Panelo::Dialogs::exec(fileDialog) != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
			return;
		QString fileName = fileDialog.selectedFiles().front();
		if (fileName.isEmpty())
			return;

		const bool gltf = fileDialog.selectedNameFilter().contains("*.gltf");
		if (QFileInfo(fileName).suffix().isEmpty())
			fileName += gltf ? ".gltf" : ".x3d";
		// nothing is written where a running solver keeps its files
		const QString running = KorRunningSolverCheck::runningSolverAt(fileName);
		if (!running.isEmpty()) {
			Panelo::Dialogs::critical(this, tr("3D export"), running);
			return;
		}
		std::string * text = nullptr;
		if (gltf) {
			geometry.createGltfString();
			text = &geometry.m_gltfText;
		}
		else {
			geometry.createX3DString();
			text = &geometry.m_x3dText;
		}

		// an old file is replaced only by a completely written one (a link followed, a
		// write-protected, hard-linked or special file refused); a failed write is reported
		const char * const FUNC_ID = "[KorMainWindow::on_actionExport_X3D_triggered]";
		ZEK::SafeFileReplacement file(KorGuiUtils::toPath(fileName));
		std::ostream * out = nullptr;
		try {
			out = &file.open(FUNC_ID);
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			Panelo::Dialogs::critical(this, tr("Cannot open export file"), fileName);
			return;
		}
		try {
			out->write(text->data(), static_cast<std::streamsize>(text->size()));
			file.commit(FUNC_ID);
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			Panelo::Dialogs::critical(this, tr("Cannot write export file"), fileName);
		}
	}
	catch (std::exception & ex) {
		Panelo::Dialogs::critical(this, tr("Error while 3D export"), QString::fromStdString(ex.what()));
	}
}


void KorMainWindow::on_actionViewShowPreview3DWidget_triggered() {
	if (!takeEditedFields())
		return;
	if (constructionDimension() != 3) {
		Panelo::Dialogs::critical(this, tr("3D preview"), tr("3D preview is only possible for 3D structures"));
		return;
	}
	try {
		X3D_KorvinaGeometrie geometry;
		geometry.convertK6pToX3D(m_projectHandler.project());
		// remote X and VNC displays often lack it; the view would crash on its first frame
		if (!Kor3DSceneView::openGLAvailable()) {
			Panelo::Dialogs::critical(this, tr("3D preview"), tr("The 3D preview needs OpenGL 3.3."));
			return;
		}
		KorPreview3DDialog dialog(this);
		dialog.setProject(&m_projectHandler.project());
		dialog.setGeometry(geometry);
		Panelo::Dialogs::exec(dialog);
	}
	catch (std::exception & ex) {
		Panelo::Dialogs::critical(this, tr("Error while creating 3D preview"), QString::fromStdString(ex.what()));
	}
}


bool KorMainWindow::editPreferences(int page) {
	if (m_preferencesDialog == nullptr)
		m_preferencesDialog = new KorPreferencesDialog(this);
	const bool accepted = m_preferencesDialog->edit(page);
	updateWebPageActions();
	return accepted;
}


void KorMainWindow::updateWebPageActions() {
	const std::pair<QAction *, int> actions[] = {
		{ m_ui->actionHelpBugReport, KorSettings::URLBugReportSite },
		{ m_ui->actionHelpVisitDiscussionForum, KorSettings::URLForum },
		{ m_ui->actionVisit_tutorial_site, KorSettings::URLTutorialSite },
		{ m_ui->actionHelpCheckForUpdates, KorSettings::URLUpdateType }
	};
	for (const auto & actionAndType : actions) {
		const bool set = KorWebPage::hasAddress(actionAndType.second);
		actionAndType.first->setEnabled(set);
		actionAndType.first->setToolTip(set ? KorSettings::instance()->url(actionAndType.second)
			: KorWebPage::noAddressText(actionAndType.second));
	}
}


bool KorMainWindow::ensureExternalTool(const QString & executable, const QString & text) {
	if (QFileInfo(executable).isFile())
		return true;
	Panelo::Dialogs::information(this, tr("Setup external tool"), text);
	// page 2: the external tools
	if (!editPreferences(2))
		return false;
	return QFileInfo(executable).isFile();
}


void KorMainWindow::on_actionViewWTXeditor_triggered() {
	const QString & executable = KorSettings::instance()->m_wtxEditorExecutable;
	if (!ensureExternalTool(executable,
			tr("Please first select the path to the external climate editor in the preferences dialog!")))
		return;
	qint64 processId = 0;	// the climate editor is not followed after its start
	if (!Panelo::ProcessStarter::startDetachedLowPriority(executable, QStringList(), processId)) {
		Panelo::Dialogs::critical(this, tr("Error starting external application"),
			tr("Climate editor '%1' could not be started.").arg(executable));
	}
}


void KorMainWindow::on_actionViewExternalPostProcessing_triggered() {
	const QString & executable = KorSettings::instance()->m_plotaroExecutable;
	if (!ensureExternalTool(executable,
			tr("Please first select the path to the external post processing in the preferences dialog!")))
		return;

	// only the program of our own suite understands session files
	QString sessionFile;
	if (QFileInfo(executable).baseName() == "PlotaroApp" && m_projectHandler.isValid()) {
		const QString projectFile = m_projectHandler.projectFile();
		sessionFile = QString::fromStdString(analysisSessionFileName(projectFile).str());
		if (!sessionFile.isEmpty()) {
			if (!QFileInfo::exists(sessionFile))
				writeAnalysisSession(projectFile, m_projectHandler.project());
		}
		else {
			// several session files beside the project: the user picks one
			sessionFile = Panelo::Dialogs::getOpenFileName(nullptr, tr("Plotaro session files"),
				QFileInfo(projectFile).absolutePath(), "*.p2", KorGuiUtils::fileDialogOptions());
		}
	}
	if (!m_analysisLauncher->checkRunningInstance())
		return;
	if (!m_analysisLauncher->start(sessionFile.toStdString())) {
		Panelo::Dialogs::critical(this, tr("Error running Plotaro"),
			tr("Could not start executable '%1'.").arg(executable));
	}
}


void KorMainWindow::on_actionViewMaterialDatabase_triggered() {
	if (!waitForMaterialDBThread())
		return;
	QDialog * widget = materialDBWidget();
	widget->showMaximized();
	Panelo::Dialogs::exec(*widget);
}


void KorMainWindow::on_actionViewConstants_triggered() {
	KorConstantsWidget dialog(this);
	Panelo::Dialogs::exec(dialog);
}


void KorMainWindow::on_actionEditPreferences_triggered() {
	// page 0: the appearance
	editPreferences(0);
}


void KorMainWindow::on_actionShow_logfile_triggered() {
	KorLogFileDialog dialog(this);
	dialog.setLogFile(Panelo::Directories::globalLogFile(), QString(), false);
	Panelo::Dialogs::exec(dialog);
}


void KorMainWindow::on_actionRunSimulation_triggered() {
	// the run reads the project: never the value from before a refused text
	if (!takeEditedFields())
		return;
	m_simulationView->startWidget()->on_pushButtonStart_clicked();
}


void KorMainWindow::openWebPage(int urlType) {
	// the address table is user data: nothing but web pages and our own help is opened
	KorWebPage::open(this, urlType);
}


void KorMainWindow::on_actionHelpBugReport_triggered() {
	openWebPage(KorSettings::URLBugReportSite);
}


void KorMainWindow::on_actionHelpVisitDiscussionForum_triggered() {
	openWebPage(KorSettings::URLForum);
}


void KorMainWindow::on_actionVisit_tutorial_site_triggered() {
	openWebPage(KorSettings::URLTutorialSite);
}


void KorMainWindow::on_actionHelpCheckForUpdates_triggered() {
	// without an address there is nothing to ask (the action is disabled then, the welcome page may still ask)
	if (!KorWebPage::hasAddress(KorSettings::URLUpdateType))
		return;
	if (m_autoUpdater == nullptr) {
		m_autoUpdater = new Panelo::AutoUpdater(this);
		// The updater's reply handler runs the update dialog, which records the installer's digest;
		// connected after it, onUpdateCheckFinished() runs once that handler has returned.
		QNetworkAccessManager * network = m_autoUpdater->findChild<QNetworkAccessManager*>(QString(),
			Qt::FindDirectChildrenOnly);
		if (network != nullptr)
			connect(network, &QNetworkAccessManager::finished, this, &KorMainWindow::onUpdateCheckFinished);
	}
	m_autoUpdater->checkForUpdateInfo(KorSettings::instance()->url(KorSettings::URLUpdateType), "6.1.8", true,
		Panelo::Directories::updatesDir(), QString());
}


void KorMainWindow::onUpdateCheckFinished() {
	if (m_autoUpdater == nullptr || m_autoUpdater->m_installerMd5.empty())
		return;
	// the next start runs the downloaded installer only when its digest matches this one
	const char * const FUNC_ID = "[KorMainWindow::onUpdateCheckFinished]";
	const KorSettings * settings = KorSettings::instance();
	if (!settings->storeRefusal(FUNC_ID).isEmpty())
		return;
	QSettings store(settings->m_organization, settings->m_appName);
	store.setValue(UPDATE_INSTALLER_DIGEST_KEY, QString::fromStdString(m_autoUpdater->m_installerMd5));
	KorSettings::sync(store, FUNC_ID);
}


void KorMainWindow::on_actionHelpAboutKorvina_triggered() {
	KorAboutDialog dialog(this);
	Panelo::Dialogs::exec(dialog);
}


void KorMainWindow::on_actionHelpAboutQt_triggered() {
	QMessageBox::aboutQt(this, tr("About Qt..."));
}


void KorMainWindow::showView(int view, QAction * viewAction) {
	if (m_navigationBar->m_currentView == view) {
		// the checkable action of the current view is never left unchecked
		viewAction->setChecked(true);
		return;
	}
	// a refused text would go out of sight with its view, and a save there would take the value
	// from before it: the view stays
	if (!takeEditedFields()) {
		viewAction->setChecked(false);
		return;
	}
	m_navigationBar->setCurrentView(view);
}


void KorMainWindow::on_actionViewShowProjectInformation_triggered() {
	showView(0, m_ui->actionViewShowProjectInformation);
}


void KorMainWindow::on_actionViewShowConstruction_triggered() {
	showView(1, m_ui->actionViewShowConstruction);
}


void KorMainWindow::on_actionViewShowSimulationView_triggered() {
	showView(2, m_ui->actionViewShowSimulationView);
}


void KorMainWindow::on_actionWindowToggleVisibilityAssignmentWindows_triggered() {
	setAssignmentWindowsVisible(!m_materialListWidget->isAssignmentWindowVisible());
}


QString KorMainWindow::askImportFile(const QString & caption, const QString & filter) {
	KorSettings * settings = KorSettings::instance();
	const QVariant lastDirectory = settings->m_propertyMap.value(KorSettings::PT_LastImportDirectory);
	const QString fileName = Panelo::Dialogs::getOpenFileName(this, caption,
		lastDirectory.isValid() ? lastDirectory.toString() : QString(), filter, KorGuiUtils::fileDialogOptions());
	if (!fileName.isEmpty())
		settings->m_propertyMap[KorSettings::PT_LastImportDirectory] = QFileInfo(fileName).absolutePath();
	return fileName;
}


namespace {

/*! The path of a file that lay in the folder a package was unpacked into, at the place the folder
	has now (moved or renamed by the user while the extraction was held); others as they are. */
QString followedInto(const KorProjectPackage::ExtractionUndo & unpacked, const QString & unpackedInto,
	const QString & path)
{
	const QString from = QDir::cleanPath(unpackedInto);
	const QString clean = QDir::cleanPath(path);
	if (path.isEmpty() || unpacked.folderLost() || unpacked.targetDir().isEmpty() || unpacked.targetDir() == from
		|| !clean.startsWith(from + "/"))
	{
		return path;
	}
	return unpacked.targetDir() + clean.mid(from.size());
}

} // namespace


void KorMainWindow::on_actionFileImportK5Project_triggered() {
	QString fileName = askImportFile(tr("Import KORVINA 5 project"),
		tr("KORVINA 5 project files and packages (*.kpj *.kpp)"));
	if (fileName.isEmpty())
		return;
	statusBar()->clearMessage();

	const QFileInfo file(fileName);
	// a package, whatever the case of its suffix: its version-5 project is converted, never the zip itself
	const bool package = file.suffix().compare("kpp", Qt::CaseInsensitive) == 0;
	// the conversion's folder is refused when anything lies at its name
	auto targetTaken = [&]() {
		const QFileInfo target(QDir(file.absolutePath()).filePath(file.completeBaseName()));
		if (!target.exists() && !target.isSymLink())
			return false;
		Panelo::Dialogs::critical(this, tr("Import KORVINA 5 project"), target.isDir() && !target.isSymLink()
			? tr("Target directory '%1' exists already. Please remove this directory first before attempting "
			   "conversion.").arg(target.absoluteFilePath())
			: tr("'%1' exists already and is a file or a link, where the conversion needs its folder. Please "
			   "rename or remove it first before attempting conversion.").arg(target.absoluteFilePath()));
		return true;
	};
	if (package && targetTaken())
		return;

	// the package and the conversion may write over the open project's own files: the open project
	// is closed (and saved, if the user wants) before either writes anything
	QString closedFile;
	bool closed = false;
	auto closeFirst = [&]() {
		closed = closeProjectBeforeWriting(closedFile);
		// the save at the question may have made the conversion's folder (a project saved into it):
		// checked again, as it was before the question
		return closed && !(package && targetTaken());
	};
	// the package's extraction is taken back (the files it replaced get their old contents) when
	// the conversion is not made
	KorProjectPackage::ExtractionUndo unpacked;
	if (package) {
		QString projectFile = fileName;
		if (!KorProjectPackage::extractProjectPackage(this, fileName, file.absolutePath(), projectFile, false, closeFirst,
				&unpacked))
		{
			if (closed)
				reopenClosedProject(closedFile);
			return;
		}
		fileName = projectFile;
	}
	else if (!closeFirst())
		return;

	if (m_projectImportDialog == nullptr)
		m_projectImportDialog = new KorProjectImportDialog(this);
	if (m_projectImportDialog->convert(fileName) != 1) {
		if (!unpacked.undo()) {
			auto quoted = [](const QStringList & files) {
				QStringList names;
				for (const QString & f : files)
					names << "'" + QDir::toNativeSeparators(f) + "'";
				return names.join("\n");
			};
			QStringList texts;
			// the folder the user moved or renamed meanwhile is named where it lies now
			const QString folder = QDir::toNativeSeparators(unpacked.targetDir());
			if (unpacked.folderLost())
				texts << (unpacked.pathTooLong()
					? tr("The folder '%1' was moved while the conversion was under way to a place whose path is too long "
					   "to be followed: nothing was taken back. The old contents of the files the package replaced:\n%2\n"
					   "are in its hidden folder '%3' there.")
					: tr("The folder '%1' was moved or removed while the conversion was under way and cannot be found "
					   "(it may have been copied elsewhere): nothing was taken back. The old contents of the files the "
					   "package replaced:\n%2\nare in its hidden folder '%3', wherever the folder lies now."))
					.arg(folder, quoted(unpacked.notRestored()), QFileInfo(unpacked.keptIn()).fileName());
			else if (!unpacked.notRestored().isEmpty())
				texts << tr("Not every file the package replaced could get its old contents back:\n%1\nTheir old contents are "
				   "in the folder '%2'; the next extraction into '%3' offers to put them back.")
					.arg(quoted(unpacked.notRestored()), QDir::toNativeSeparators(unpacked.keptIn()), folder);
			if (!unpacked.notRemoved().isEmpty())
				texts << tr("Not every file the package made could be removed:\n%1\nThe next extraction into '%2' offers "
				   "to remove them again.").arg(quoted(unpacked.notRemoved()), folder);
			// files edited (or replaced) while the conversion was under way are the user's
			if (!unpacked.changedSince().isEmpty()) {
				texts << tr("These files were changed since the package was unpacked and are kept as they are:\n%1")
					.arg(quoted(unpacked.changedSince()));
				if (unpacked.notRestored().isEmpty() && !unpacked.keptIn().isEmpty())
					texts << tr("The old contents of those the package replaced are in the folder '%1'.")
						.arg(QDir::toNativeSeparators(unpacked.keptIn()));
			}
			Panelo::Dialogs::critical(this, tr("Import KORVINA 5 project"), texts.join("\n"));
		}
		// the project closed for the import lies where the user moved its folder meanwhile
		reopenClosedProject(followedInto(unpacked, file.absolutePath(), closedFile));
		return;
	}
	unpacked.keep();
	closedFile = followedInto(unpacked, file.absolutePath(), closedFile);
	if (unpacked.folderLost()) {
		// the old place may hold another folder by now: nothing is opened there
		Panelo::Dialogs::critical(this, tr("Import KORVINA 5 project"), (unpacked.pathTooLong()
			? tr("The folder '%1' was moved while the conversion was under way to a place whose path is too long to "
			   "be followed: the converted project is not opened. Open it from there; the old contents of the files "
			   "the package replaced are in its hidden folder '%2', which may be removed.")
			: tr("The folder '%1' was moved or removed while the conversion was under way and cannot be found (it may "
			   "have been copied elsewhere): the converted project is not opened. Open it where the folder lies now; "
			   "the old contents of the files the package replaced are in its hidden folder '%2', which may be removed."))
				.arg(QDir::toNativeSeparators(unpacked.targetDir()), QFileInfo(unpacked.keptIn()).fileName()));
		reopenClosedProject(closedFile);
		return;
	}
	// the folder the user moved or renamed meanwhile holds the project at its new place
	const QString unpackedInto = QDir::cleanPath(file.absolutePath());
	if (!unpacked.targetDir().isEmpty() && unpacked.targetDir() != unpackedInto
		&& QDir::cleanPath(fileName).startsWith(unpackedInto + "/"))
	{
		fileName = unpacked.targetDir() + QDir::cleanPath(fileName).mid(unpackedInto.size());
	}
	m_projectHandler.loadProject(this, fileName, false);
	if (m_projectHandler.isValid())
		updateThumbnail();
}


void KorMainWindow::on_actionFileImportTrevoProject_triggered() {
	importIntoWizard(false);
}


void KorMainWindow::on_actionFileImportCalidorProject_triggered() {
	importIntoWizard(true);
}


void KorMainWindow::importIntoWizard(bool calidor) {
	const QString title = calidor ? tr("Import Calidor project") : tr("Import TREVO project");
	const QString fileName = calidor
		? askImportFile(title, tr("Calidor project files (*.rmxml *.xml);;All files (*.*)"))
		: askImportFile(title, tr("TREVO project files (*.tvp);;All files (*.*)"));
	if (fileName.isEmpty())
		return;

	QVector<KorImportMessage> messages;
	QString errorText;
	KorImportFormatInfo info;
	const KorProjectImportRegistry & registry = KorProjectImportRegistry::instance();
	if (!registry.analyseImportFile(fileName, info, messages, errorText)) {
		Panelo::Dialogs::critical(this, title, errorText);
		return;
	}
	// a failure shows its own text followed by what the import reported so far
	auto failure = [&](const QString & text) {
		const QString formatted = formatImportMessages(messages);
		Panelo::Dialogs::critical(this, title, formatted.isEmpty() ? text : text + "\n\n" + formatted);
	};

	KorWizardSeed seed;
	if (calidor) {
		IKorVersionedCalidorProjectReader * reader = registry.calidorReaderFor(info);
		if (reader == nullptr) {
			failure(info.m_message);
			return;
		}
		KorCalidorProject project;
		if (!reader->readProject(fileName, project, messages, errorText)) {
			failure(errorText);
			return;
		}
		KorCalidorConstructionSelectionDialog dialog(this);
		dialog.setProjectData(project);
		if (Panelo::Dialogs::exec(dialog) != QDialog::Accepted)
			return;
		// every import scans the material databases afresh
		KorMaterialIdMapper mapper;
		if (!KorCalidorConstructionSelectionDialog::createWizardSeed(mapper, project,
				dialog.selectedRoomConstructionIndex(), seed, messages, errorText))
		{
			failure(errorText);
			return;
		}
	}
	else {
		IKorVersionedTrevoProjectImporter * importer = registry.trevoImporterFor(info);
		if (importer == nullptr) {
			failure(info.m_message);
			return;
		}
		if (!importer->importProject(fileName, seed, messages, errorText)) {
			failure(errorText);
			return;
		}
	}

	const bool warnings = std::any_of(messages.begin(), messages.end(),
		[](const KorImportMessage & m) { return m.m_kind == 1; });
	if (warnings)
		Panelo::Dialogs::information(this, title, formatImportMessages(messages));
	createProjectFromImport(seed);
}


void KorMainWindow::createProjectFromImport(const KorWizardSeed & seed) {
	// the open project is closed only once the wizard made the new one
	if (m_projectHandler.replaceWithNewProjectFromImport(this, seed))
		updateThumbnail();
}


void KorMainWindow::queueWorkerThread(KorThreadBase * thread) {
	m_workerQueue->queueWorkerThread(thread);
}


bool KorMainWindow::waitForMaterialDBThread() {
	return m_workerQueue->waitForMaterialDBThread();
}


void KorMainWindow::onWorkerThreadFinished() {
	m_workerQueue->onWorkerThreadFinished();
}


namespace {

/*! The identity (device and inode) of the file at path, links followed; empty when there is none. */
QByteArray fileIdentity(const QString & path) {
#ifdef Q_OS_UNIX
	struct stat st;
	if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
		return QByteArray();
	return QByteArray::number(qulonglong(st.st_dev)) + ":" + QByteArray::number(qulonglong(st.st_ino));
#else
	return QFileInfo(path).isFile() ? QFileInfo(path).canonicalFilePath().toUtf8() : QByteArray();
#endif
}

/*! The SHA-256 digest of a file's bytes; empty when it cannot be read. */
QByteArray fileDigest(const QString & file) {
	QFile in(file);
	if (file.isEmpty() || !in.open(QIODevice::ReadOnly))
		return QByteArray();
	QCryptographicHash hash(QCryptographicHash::Sha256);
	if (!hash.addData(&in))
		return QByteArray();
	return hash.result();
}

/*! The centre of grid element index along one direction: the widths before it plus half its own. */
double elementCentre(const std::vector<double> & widths, unsigned int index) {
	double pos = 0;
	for (unsigned int i = 0; i < index; ++i)
		pos += widths[i];
	return pos + 0.5 * widths[index];
}

} // namespace


void KorMainWindow::onActionOpenRecentFile() {
	QAction * a = qobject_cast<QAction*>(sender());
	if (a == nullptr)
		return;
	onOpenProjectByFilename(a->data().toString());
}


void KorMainWindow::onOpenProjectByFilename(QString filename) {
	if (!QFile::exists(filename)) {
		Panelo::Dialogs::critical(this, tr("File not found"),
			tr("The file '%1' cannot be found or does not exist.").arg(filename));
		return;
	}
	if (!takeEditedFields())
		return;
	if (!m_projectHandler.closeProject(this))
		return;
	m_projectHandler.loadProject(this, filename, false);
	if (m_projectHandler.isValid())
		updateThumbnail();
}


void KorMainWindow::onOpenExampleByFilename(QString filename) {
	if (!QFile::exists(filename)) {
		Panelo::Dialogs::critical(this, tr("File not found"),
			tr("The file '%1' cannot be found or does not exist.").arg(filename));
		return;
	}
	const KorSettings * settings = KorSettings::instance();
	// a store that is no file (a FIFO would hold the window for ever) is neither read nor written
	const QString lastDir = settings->storeReadable()
		? QSettings(settings->m_organization, settings->m_appName).value("LastExampleSaveDirectory", QDir::homePath()).toString()
		: QDir::homePath();
	const QString targetDir = Panelo::Dialogs::getExistingDirectory(this,
		tr("Select directory to copy example project into"), lastDir, KorGuiUtils::fileDialogOptions());
	if (targetDir.isEmpty())
		return;
	const char * const FUNC_ID = "[KorMainWindow::onOpenExampleByFilename]";
	if (settings->storeRefusal(FUNC_ID).isEmpty()) {
		QSettings store(settings->m_organization, settings->m_appName);
		store.setValue("LastExampleSaveDirectory", targetDir);
		KorSettings::sync(store, FUNC_ID);
	}
	// the status bar tells what this road did, not an earlier one
	statusBar()->clearMessage();

	const QFileInfo example(filename);
	const QString exampleDirName = example.absoluteDir().dirName();
	// the folder as it is written to, checked in that same form
	const QString chosenFolder = QDir::cleanPath(QFileInfo(targetDir).absoluteFilePath());
	const QString target = chosenFolder + "/" + exampleDirName;
	const QString exampleFolder = QFileInfo(example.absolutePath()).canonicalFilePath();
	// the folders are held by identity while a question is open: checked again after the last one,
	// they are still the folders the user chose and agreed to
	const KorFollowedFolder heldChosen(chosenFolder);
	const KorFollowedFolder heldSource(example.absolutePath());
	// so is the copy's own folder (an earlier copy), or its absence
	const auto targetPresent = [&]() { return QFileInfo::exists(target) || QFileInfo(target).isSymLink(); };
	const bool targetWasPresent = targetPresent();
	const KorFollowedFolder heldTarget(target);
	// the reason the copy is refused; empty when it may go ahead
	auto refusal = [&]() -> QString {
		const QFileInfo targetInfo(target);
		// a file or a link of the user's at the copy's name is never written over nor through
		if (targetInfo.isSymLink())
			return tr("'%1' is a link, not a folder: nothing is copied through it. Choose another folder for the copy.")
				.arg(QDir::toNativeSeparators(target));
		if (targetInfo.exists() && !targetInfo.isDir())
			return tr("'%1' is a file, not a folder: nothing is copied over it. Choose another folder for the copy.")
				.arg(QDir::toNativeSeparators(target));
		// the shipped example itself is never the copy's target: it would be edited in place
		if (targetInfo.exists() && KorProjectPackage::liesWithinFolder(target, exampleFolder)
			&& !KorProjectPackage::liesWithinFolder(chosenFolder, exampleFolder))
		{
			return tr("The folder '%1' is the example itself: nothing is copied. Choose another folder for the copy.")
				.arg(QDir::toNativeSeparators(target));
		}
		// nor any folder within it (by identity, through links, ".." and bind mounts, also a folder not made
		// yet): each copy would carry the earlier ones along
		if (KorProjectPackage::liesWithinFolder(chosenFolder, exampleFolder))
			return tr("The folder '%1' lies within the example '%2': a copy there would change the example. Choose a "
				"folder outside it for the copy.").arg(QDir::toNativeSeparators(chosenFolder), QDir::toNativeSeparators(exampleFolder));
		return QString();
	};
	QString refused = refusal();
	if (!refused.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Open example"), refused);
		return;
	}
	// what the copy would replace, as it was when the user agreed to it
	QHash<QString, QByteArray> agreed = KorProjectPackage::placesACopyTakes(example.absolutePath(), target);
	// an earlier copy may hold the user's changes: it is replaced only when the user agrees
	if (QFileInfo::exists(target)
		&& Panelo::Dialogs::questionWithButtons(this, tr("Open example"),
			tr("The folder '%1' exists already. Replace its files with those of the example? Changes made to an "
			   "earlier copy of the example are lost.").arg(QDir::toNativeSeparators(target)),
			QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
	{
		return;
	}
	// the copy may write over the open project's own files (an earlier copy of the example): the
	// open project is closed (and saved, if the user wants) once the copy goes ahead
	QString closedFile;
	if (!closeProjectBeforeWriting(closedFile))
		return;
	// the reason the copy is refused after a question: the folders are no longer those agreed to
	auto refusalAfterQuestion = [&]() -> QString {
		// the chosen folder swapped (for a link or a bind mount of another folder) while a question was open
		// gets nothing: the copy would land where the user did not agree to
		if (!heldChosen.isAtAsTaken(chosenFolder))
			return tr("The folder '%1' was moved or renamed while a question was open: nothing was written into it.")
				.arg(QDir::toNativeSeparators(chosenFolder));
		// as is the copy's folder replaced (by the user's other folder renamed or mounted in) or made meanwhile
		if (targetPresent() != targetWasPresent || (targetWasPresent && !heldTarget.isAtAsTaken(target)))
			return tr("The folder '%1' was moved, renamed or replaced while a question was open: nothing was written "
				"into it.").arg(QDir::toNativeSeparators(target));
		return refusal();
	};
	refused = refusalAfterQuestion();
	// a file the save at the question (or another program) put into the copy's folder, or changed
	// there, since the user agreed is replaced only when the user agrees again, naming it
	while (refused.isEmpty()) {
		const QHash<QString, QByteArray> now = KorProjectPackage::placesACopyTakes(example.absolutePath(), target);
		const QStringList changed = KorProjectPackage::changedPlaces(agreed, now);
		if (changed.isEmpty())
			break;
		QStringList named;
		for (const QString & c : changed)
			named << QDir::toNativeSeparators(c);
		if (!KorProjectPackage::askAboutFilesReplaced(this, tr("Open example"),
				tr("These files of the folder '%1' were made or changed after you agreed to replace its files "
				   "(a project saved there, say), and the copy of the example would replace them:")
					.arg(QDir::toNativeSeparators(target)), named,
				tr("Replace them with those of the example?")))
		{
			reopenClosedProject(closedFile);
			return;
		}
		agreed = now;
		refused = refusalAfterQuestion();
	}
	if (!refused.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Open example"), refused);
		reopenClosedProject(closedFile);
		return;
	}
	// the copy is complete or the folder is as it was
	QString reason;
	if (!KorProjectPackage::copyFolderAllOrNone(this, example.absolutePath(), target, reason, &heldSource)) {
		ZEK::postMessage(reason.toStdString(), ZEK::MessageType::Error, "[KorMainWindow::onOpenExampleByFilename]", -1);
		// the reason names the file and why: no guess stands above it
		Panelo::Dialogs::critical(this, tr("Write error"), reason.isEmpty()
			? tr("Cannot copy example, maybe missing permissions?") : reason);
		reopenClosedProject(closedFile);
		return;
	}
	onOpenProjectByFilename(target + "/" + example.fileName());
	// the example's folder and files carry the program's names into the user's folder: the user is told
	const QString copied = tr("The example '%1' was copied into the folder '%2'.")
		.arg(exampleDirName, QDir::toNativeSeparators(target));
	ZEK::postMessage(copied.toStdString() + "\n", ZEK::MessageType::Progress, "[KorMainWindow::onOpenExampleByFilename]", -1);
	statusBar()->showMessage(copied);
}


void KorMainWindow::onOpenTemplateByFilename(QString filename) {
	QString projectFile = filename;
	if (openProjectOrPackage(projectFile, true))
		KorSettings::instance()->m_propertyMap[KorSettings::PT_LastFileOpenDirectory] = QFileInfo(filename).absolutePath();
}


void KorMainWindow::onFixProjectAfterRead() {
	// a question before the window shows (a project named on the command line) would stand alone
	if (!isVisible()) {
		m_upgradeWhenShown = true;
		return;
	}
	m_upgradeWhenShown = false;
	if (!m_projectHandler.isValid())
		return;
	const KORVINA::Project & project = m_projectHandler.project();
	const std::vector<double> & dx = project.m_disc.XSteps.m_data;
	const std::vector<double> & dy = project.m_disc.YSteps.m_data;
	const std::vector<double> & dz = project.m_disc.ZSteps.m_data;
	std::vector<KORVINA::Assignment> assignments = project.m_assignments.m_assignments;
	unsigned int converted = 0;
	for (KORVINA::Assignment & a : assignments) {
		const KORVINA::Range & r = a.m_range;
		if (a.m_type != KORVINA::Assignment::AT_Output || a.m_location != KORVINA::Assignment::AL_Element
			|| r.m_left != r.m_right || r.m_bottom != r.m_top || r.m_back != r.m_front)
		{
			continue;
		}
		// an element outside the grid is left for the checks to report
		if (r.m_left >= dx.size() || r.m_bottom >= dy.size() || r.m_back >= dz.size())
			continue;
		a.m_location = KORVINA::Assignment::AL_Coordinate;
		a.m_x = elementCentre(dx, r.m_left);
		a.m_y = elementCentre(dy, r.m_bottom);
		a.m_z = elementCentre(dz, r.m_back);
		++converted;
	}
	if (converted == 0)
		return;
	if (Panelo::Dialogs::questionWithButtons(this, tr("Project Data Upgrade"),
		tr("One or more output assignments reference a single element. Such outputs can be converted to "
		   "coordinate assignments, which makes grid generation much easier. Convert these assignments to "
		   "coordinate assignments?"), QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
	{
		return;
	}
	KorUndoCommandBase::push(new KorUndoAssignments(tr("Modified assignments"), assignments));
}


void KorMainWindow::on_actionFileNew_triggered() {
	if (!takeEditedFields())
		return;
	// the open project is closed only once the wizard made the new one
	if (!m_projectHandler.replaceWithNewProject(this))
		return;
	if (m_navigationBar->m_currentView == 1)
		m_ui->actionViewShowConstruction->setChecked(true);
	else
		m_navigationBar->setCurrentView(1);
}


void KorMainWindow::on_actionFileOpen_triggered() {
	if (!takeEditedFields())
		return;
	// the open project stays open until another one is chosen and can be read
	KorSettings * settings = KorSettings::instance();
	QString filename = Panelo::Dialogs::getOpenFileName(this, tr("Select KORVINA project file"),
		settings->m_propertyMap.value(KorSettings::PT_LastFileOpenDirectory).toString(),
		tr("KORVINA projects and project packages (*.k6p *.k6pp);;All files (*.*)"), KorGuiUtils::fileDialogOptions());
	if (filename.isEmpty())
		return;
	if (!QFile::exists(filename)) {
		Panelo::Dialogs::critical(this, tr("File not found"),
			tr("The file '%1' does not exist or cannot be accessed.").arg(filename));
		return;
	}
	if (openProjectOrPackage(filename, false))
		settings->m_propertyMap[KorSettings::PT_LastFileOpenDirectory] = QFileInfo(filename).absolutePath();
}


bool KorMainWindow::closeProjectBeforeWriting(QString & closedFile) {
	if (!takeEditedFields())
		return false;
	const QString file = m_projectHandler.projectFile();
	const bool modified = m_projectHandler.isValid() && m_projectHandler.isModified();
	// the project's folder and file (identity and bytes) are held as the editor last read or wrote
	// them (here, should they not be held): whatever is put in their place since is told from them
	if (m_heldProjectFile != file || m_heldProjectFolder == nullptr)
		holdOpenProject();
	const QString folder = file.isEmpty() ? QString() : QFileInfo(file).absolutePath();
	const std::shared_ptr<KorFollowedFolder> held = m_heldProjectFolder;
	const QByteArray identityBefore = m_heldProjectIdentity;
	const QByteArray digestBefore = m_heldProjectDigest;
	// the file the save at the question wrote (a project never saved: the file it was saved as), as
	// it wrote it
	bool saved = false;
	QString savedFile;
	std::shared_ptr<KorFollowedFolder> savedFolder;
	QByteArray savedIdentity;
	QByteArray savedDigest;
	const QMetaObject::Connection onSave = connect(&m_projectHandler, &KorProjectHandler::projectFileNameChanged,
		this, [&](const QString & name) {
			saved = true;
			savedFile = name;
			savedFolder = std::make_shared<KorFollowedFolder>(QFileInfo(name).absolutePath());
			savedIdentity = fileIdentity(name);
			savedDigest = fileDigest(name);
		});
	// a Save at the question writes only over the very file held, with the bytes it had: another
	// program's edit (or a file or folder put in its place) is not written over, and the road stops;
	// which file is the project's is the handler's to tell (device and inode alone cannot: a file
	// system in user space numbers the very same file anew)
	auto fileAsHeld = [&]() {
		if (file.isEmpty()
			|| ((held == nullptr || held->isAtAsTaken(folder)) && QFileInfo(file).isFile()
				&& m_projectHandler.fileChangedRefusal().isEmpty() && fileDigest(file) == digestBefore))
		{
			return true;
		}
		Panelo::Dialogs::critical(this, tr("Project not saved"),
			tr("The project '%1' was not saved: its file was changed by another program since the project was last "
			   "opened or saved (or replaced, moved or removed), and is not written over. Nothing was written; the "
			   "project stays open with its changes.").arg(QDir::toNativeSeparators(file)));
		return false;
	};
	const bool closedNow = m_projectHandler.closeProject(this, fileAsHeld);
	disconnect(onSave);
	if (!closedNow)
		return false;
	m_heldProjectFile.clear();
	m_heldProjectFolder.reset();
	m_heldProjectIdentity.clear();
	m_heldProjectDigest.clear();
	// a project never saved before is closed from the file it was saved as at the question, and is
	// opened again from there when the road does not go ahead
	const bool savedAs = saved && savedFile != file;
	const QString closedName = savedAs ? savedFile : file;
	const std::shared_ptr<KorFollowedFolder> closedFolder = savedAs ? savedFolder : held;
	closedFile = closedName;
	m_closedFolder = closedFolder;
	// changes not saved at the question (Discard) are gone once the project is closed
	m_closedWithLostChanges = modified && !saved;
	// the file saved at the question, or the very file the project was read from with the bytes it
	// had as the editor last read or wrote it: anything else at its path is not the project as it was saved
	const QByteArray identityAfter = fileIdentity(closedName);
	const QByteArray digestAfter = fileDigest(closedName);
	const bool folderHeld = closedFolder != nullptr
		&& closedFolder->isAtAsTaken(savedAs ? QFileInfo(closedName).absolutePath() : folder);
	const bool sameFile = !identityAfter.isEmpty()
		&& (saved ? identityAfter == savedIdentity : identityAfter == identityBefore);
	const bool sameBytes = !digestAfter.isEmpty() && digestAfter == (saved ? savedDigest : digestBefore);
	const bool same = folderHeld && sameFile && sameBytes;
	m_closedFileChanged = folderHeld && sameFile && !sameBytes;
	m_closedFileIdentity = same ? identityAfter : QByteArray();
	m_closedFileDigest = same ? digestAfter : QByteArray();
	return true;
}


void KorMainWindow::holdOpenProject() {
	m_heldProjectFile = m_projectHandler.isValid() ? m_projectHandler.projectFile() : QString();
	m_heldProjectFolder = m_heldProjectFile.isEmpty() ? nullptr
		: std::make_shared<KorFollowedFolder>(QFileInfo(m_heldProjectFile).absolutePath());
	m_heldProjectIdentity = fileIdentity(m_heldProjectFile);
	m_heldProjectDigest = fileDigest(m_heldProjectFile);
}


void KorMainWindow::reopenClosedProject(const QString & closedFile) {
	const bool lostChanges = m_closedWithLostChanges;
	m_closedWithLostChanges = false;
	const bool changed = m_closedFileChanged;
	m_closedFileChanged = false;
	const std::shared_ptr<KorFollowedFolder> held = std::move(m_closedFolder);
	if (closedFile.isEmpty() || m_projectHandler.isValid())
		return;
	const QString lost = lostChanges ? tr(" The changes not saved are lost.") : QString();
	// another program wrote into the project's file while a question was open
	if (changed) {
		Panelo::Dialogs::critical(this, tr("Project not reopened"),
			tr("The project '%1' was not opened again: its file is no longer as it was last saved (another program "
			   "changed it before the project was closed).%2").arg(QDir::toNativeSeparators(closedFile), lost));
		return;
	}
	// only the very file the project was closed from is opened again: its folder swapped for
	// another (or a link) meanwhile may hold any other project (the shipped example) under its name
	const QString folder = QFileInfo(closedFile).absolutePath();
	const bool folderHeld = held == nullptr || held->isAtAsTaken(folder);
	const QByteArray identity = fileIdentity(closedFile);
	const QByteArray digest = fileDigest(closedFile);
	if (!folderHeld || m_closedFileIdentity.isEmpty() || (identity != m_closedFileIdentity && digest != m_closedFileDigest)) {
		const QString now = held == nullptr ? QString() : held->currentPath();
		const QString lies = !now.isEmpty() && now != folder
			? tr(" Its folder lies at '%1' now.").arg(QDir::toNativeSeparators(now)) : QString();
		Panelo::Dialogs::critical(this, tr("Project not reopened"),
			tr("The project '%1' was not opened again: what lies at its path now is not the file it was closed from "
			   "(its folder or file was moved, replaced or removed meanwhile).%2%3").arg(QDir::toNativeSeparators(closedFile),
				lies, lost));
		return;
	}
	// the roads replace files only by renaming others over them: the very file with other bytes
	// was edited in place by another program after the close (while the road wrote or converted)
	if (digest != m_closedFileDigest) {
		Panelo::Dialogs::critical(this, tr("Project not reopened"),
			tr("The project '%1' was not opened again: its file is no longer as it was last saved (another program "
			   "changed it after the project was closed).%2").arg(QDir::toNativeSeparators(closedFile), lost));
		return;
	}
	if (!QFileInfo(closedFile).isFile())
		return;
	m_projectHandler.loadProject(this, closedFile, false);
	if (!m_projectHandler.isValid())
		return;
	updateThumbnail();
	if (lostChanges)
		Panelo::Dialogs::information(this, tr("Project reopened"),
			tr("The project '%1' has been opened again as it was last saved: the changes not saved are lost.")
				.arg(QDir::toNativeSeparators(closedFile)));
}


bool KorMainWindow::openProjectOrPackage(QString & fileName, bool askForProjectFile) {
	if (!takeEditedFields())
		return false;
	statusBar()->clearMessage();
	// a package may unpack over the open project's own files: the open project is closed (and
	// saved, if the user wants) once the package has been checked, before it writes anything
	QString closedFile;
	bool closed = false;
	if (!extractIfProjectPackage(fileName, askForProjectFile,
		[&]() { return closed = closeProjectBeforeWriting(closedFile); }))
	{
		if (closed)
			reopenClosedProject(closedFile);
		return false;
	}
	// a changed open project is not dropped without the question to save it
	if (!takeEditedFields())
		return false;
	if (!m_projectHandler.closeProject(this))
		return false;
	m_projectHandler.loadProject(this, fileName, false);
	if (!m_projectHandler.isValid())
		return false;
	updateThumbnail();
	return true;
}


bool KorMainWindow::takeEditedFields() {
	// asked at every save, close and quit, whatever has had the focus since the text was typed (a
	// question answered, Tab): the project never takes the value from before a refused text
	if (Panelo::LanguageHandler::holdRefusedText(this))
		return false;
	setFocus(Qt::OtherFocusReason);
	return true;
}


void KorMainWindow::saveUnlessUnchanged() {
	// an unchanged project that is on disk is not written again: its file keeps its time, and the
	// results of the last run stay younger than the project
	// (a name that names another file now than the project's is saved to be refused and named)
	if (!m_projectHandler.isModified() && QFileInfo(m_projectHandler.projectFile()).isFile()
		&& m_projectHandler.fileChangedRefusal().isEmpty())
	{
		return;
	}
	m_projectHandler.saveProject(this, m_projectHandler.projectFile(), true);
}


void KorMainWindow::on_actionFileSave_triggered() {
	if (!takeEditedFields())
		return;
	if (!m_projectHandler.projectFile().isEmpty())
		saveUnlessUnchanged();
	else
		m_projectHandler.saveProjectAs(this);
	updateThumbnail();
}


void KorMainWindow::on_actionFileSaveAs_triggered() {
	if (!takeEditedFields())
		return;
	m_projectHandler.saveProjectAs(this);
	updateThumbnail();
}


QString KorMainWindow::templatePackageName(const QString & enteredName) {
	QString name = enteredName;
	if (name.endsWith(".k6pp", Qt::CaseInsensitive))
		return name;
	if (name.endsWith(".k6p", Qt::CaseInsensitive))
		name.chop(4);
	return name + ".k6pp";
}


void KorMainWindow::on_actionFileSaveAsTemplate_triggered() {
	if (!takeEditedFields())
		return;
	// the template is made from the saved file, which must equal the project in memory
	if (!ensureProjectSaved())
		return;
	const QString templateDir = KorSettings::instance()->m_directories[KorSettings::Templates];
	const ZEK::Path dir(templateDir.toStdString());
	if (!dir.isDirectory())
		dir.makePath();
	if (!dir.isDirectory()) {
		Panelo::Dialogs::critical(this, tr("Error creating directory"),
			tr("Cannot create/access template project directory '%1'.").arg(templateDir));
		return;
	}

	QInputDialog nameDialog(this);
	nameDialog.setWindowTitle(tr("Enter file name"));
	nameDialog.setLabelText(tr("File name for project template"));
	nameDialog.setTextEchoMode(QLineEdit::Normal);
	nameDialog.setTextValue(QFileInfo(m_projectHandler.projectFile()).baseName());
	if (Panelo::Dialogs::exec(nameDialog) != QDialog::Accepted || nameDialog.textValue().isEmpty())
		return;

	// a template is a file of the templates folder that the welcome page shows: a plain name
	const QString entered = nameDialog.textValue();
	const QString templateName = templatePackageName(entered);
	const bool control = KorProjectPackage::holdsControlCharacter(entered);
	if (entered.contains('/') || entered.contains('\\') || entered.startsWith('.') || control
		|| QFileInfo(templateName).completeBaseName().trimmed().isEmpty())
	{
		// a control character (a line break) would break the welcome page's list and every box naming it
		const QString shown = KorProjectPackage::withControlsVisible(entered);
		Panelo::Dialogs::critical(this, tr("Invalid file name"),
			tr("The template name '%1' cannot be used: it must not begin with a dot nor hold a slash, a "
			   "backslash or a control character, nor be blank.").arg(shown));
		return;
	}
	const QString packageFile = templateDir + "/" + templateName;
	// the template and its picture (".png" added) must be names the file system takes (a temporary
	// file or folder of a long name gets a short name of its own)
	if (QFile::encodeName(templateName + ".png").size() > 255) {
		Panelo::Dialogs::critical(this, tr("Invalid file name"),
			tr("The template name '%1' is too long for a file name: choose a shorter one.").arg(entered));
		return;
	}
	if (QFileInfo(packageFile).isDir()) {
		Panelo::Dialogs::critical(this, tr("Save as template"),
			tr("The template '%1' is a folder (or a link to one): choose another name.")
				.arg(QDir::toNativeSeparators(packageFile)));
		return;
	}
	// an earlier template of that name (a link, too, even one leading nowhere) goes only when the
	// user agrees; a link's file is written where the link leads, and the question says where
	const QFileInfo existing(packageFile);
	if (existing.isSymLink()) {
		if (Panelo::Dialogs::questionWithButtons(this, tr("Save as template"),
				tr("The template '%1' is a link to '%2'. Write the template there?")
					.arg(QDir::toNativeSeparators(packageFile), QDir::toNativeSeparators(existing.symLinkTarget())),
				QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
		{
			return;
		}
	}
	else if (existing.exists() && Panelo::Dialogs::questionWithButtons(this, tr("Save as template"),
			tr("The template '%1' exists already. Replace it?").arg(QDir::toNativeSeparators(packageFile)),
			QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
	{
		return;
	}
	if (!createProjectPackage(packageFile, false)) {
		Panelo::Dialogs::critical(this, tr("Error creating project package"),
			tr("Cannot create project package '%1'.").arg(packageFile));
		return;
	}
	// the welcome page shows wall.k6pp with the picture wall.k6pp.png
	m_constructionWidget->constructionView()->createThumbnail(packageFile + ".png");
}


void KorMainWindow::on_actionFileReload_triggered() {
	if (!takeEditedFields())
		return;
	if (m_projectHandler.projectFile().isEmpty()) {
		Panelo::Dialogs::information(this, tr("Reload project"), tr("The project has not yet been saved."));
		return;
	}
	if (m_projectHandler.isModified() && Panelo::Dialogs::questionWithButtons(this, tr("Reload project"),
		tr("The project has been modified. Discard those changes?"),
		QMessageBox::Discard | QMessageBox::Abort, QMessageBox::NoButton) == QMessageBox::Abort)
	{
		return;
	}
	m_projectHandler.reloadProject(this);
	if (m_projectHandler.isValid())
		updateThumbnail();
}


void KorMainWindow::on_actionFileClose_triggered() {
	if (!takeEditedFields())
		return;
	m_projectHandler.closeProject(this);
}


void KorMainWindow::on_actionFileQuit_triggered() {
	close();
}


void KorMainWindow::on_actionFileCreateVariant_triggered() {
	if (!takeEditedFields())
		return;
	if (!m_projectHandler.projectFile().isEmpty()) {
		saveUnlessUnchanged();
		// the variant is made of the project as saved at its file: a save that failed or was refused
		// (the name names another file now) would leave its base the wrong file
		if (m_projectHandler.isModified() || !m_projectHandler.fileChangedRefusal().isEmpty())
			return;
	}
	else {
		Panelo::Dialogs::information(this, tr("Project file must be saved"),
			tr("Before creating a variant, you need to save this project."));
		m_projectHandler.saveProjectAs(this);
		if (m_projectHandler.projectFile().isEmpty())
			return;
	}
	updateThumbnail();

	const QString baseFile = m_projectHandler.projectFile();
	QString variantFile;
	std::string description;
	KorCreateVariantDialog dlg(this);
	if (!dlg.createVariant(baseFile, variantFile, description))
		return;

	KORVINA::Project & project = m_projectHandler.project();
	const std::string previousBase = project.m_variantBaseProject;
	const std::string previousDescription = project.m_variantDescription;
	project.m_variantBaseProject = QFileInfo(variantFile).absoluteDir().relativeFilePath(baseFile).toStdString();
	project.m_variantDescription = description;
	if (m_projectHandler.saveProject(this, variantFile, true) != 0) {
		// the project still belongs to the base file, which must not become a variant of itself
		project.m_variantBaseProject = previousBase;
		project.m_variantDescription = previousDescription;
		return;
	}
	updateThumbnail();
}


void KorMainWindow::on_actionEditCleanProject_triggered() {
	// a change of the project would show it anew and wipe the refused text
	if (!takeEditedFields())
		return;
	KORVINA::Project cleaned = m_projectHandler.project();
	try {
		cleaned.clean();
	}
	catch (ZEK::Exception & ex) {
		// a half-cleaned copy is not worth an undo step
		ex.writeMessageStack();
		return;
	}
	KorUndoCommandBase::push(new KorUndoProject(tr("Removed unused definitions"), cleaned));
}


void KorMainWindow::on_actionFileOpenProjectDir_triggered() {
	if (m_projectHandler.projectFile().isEmpty()) {
		Panelo::Dialogs::critical(this, QString(), tr("Please save the project file first!"));
		return;
	}
	WTXGUI::WebPageOpener::hooks().openUrl(QUrl::fromLocalFile(QFileInfo(m_projectHandler.projectFile()).dir().path()));
}


void KorMainWindow::on_actionEditTextEditProject_triggered() {
	KorSettings::instance()->openFileInTextEditor(this, m_projectHandler.projectFile());
}


void KorMainWindow::changeEvent(QEvent * event) {
	const char * const FUNC_ID = "[KorMainWindow::changeEvent]";
	if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_projectHandler.isValid()
		&& !m_projectHandler.projectFile().isEmpty())
	{
		const QDateTime modified = QFileInfo(m_projectHandler.projectFile()).lastModified();
		const QDateTime lastRead = m_projectHandler.lastReadTime();
		if (lastRead < modified) {
			ZEK::postMessage(tr("Last read time '%1', last modified '%2', asking for update.")
				.arg(lastRead.toString(Qt::TextDate).trimmed(), modified.toString(Qt::TextDate).trimmed())
				.toStdString() + "\n", ZEK::MessageType::Progress, FUNC_ID, 4);
			m_projectHandler.updateLastReadTime();
			const QMessageBox::StandardButton answer = Panelo::Dialogs::questionWithButtons(this,
				tr("Reload project file"),
				tr("The project file has been modified by an external application. When reloading this project "
				   "file all unsaved changes will be lost. Reload modified project file?"),
				QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
			if (answer == QMessageBox::Yes) {
				m_projectHandler.reloadProject(this);
				ZEK::postMessage(tr("New last read time '%1'.")
					.arg(m_projectHandler.lastReadTime().toString(Qt::TextDate).trimmed()).toStdString() + "\n",
					ZEK::MessageType::Progress, FUNC_ID, 4);
				if (m_projectHandler.isValid())
					updateThumbnail();
			}
		}
	}
	QMainWindow::changeEvent(event);
}


void KorMainWindow::showEvent(QShowEvent * event) {
	QMainWindow::showEvent(event);
	scheduleDockFit();
	if (m_upgradeWhenShown) {
		m_upgradeWhenShown = false;
		// once the window is on the screen
		QTimer::singleShot(0, this, &KorMainWindow::onFixProjectAfterRead);
	}
}


void KorMainWindow::closeEvent(QCloseEvent * event) {
	// the title bar's close button and the window system's keys come here without passing the
	// number fields' check of actions: a field showing a refused text holds the close back
	if (!takeEditedFields()) {
		event->ignore();
		return;
	}
	// a console run started here would go on unseen: it is stopped (and can be continued later) or
	// the editor stays open
	if (!m_simulationView->startWidget()->confirmQuit(this)) {
		event->ignore();
		return;
	}
	KorSettings * settings = KorSettings::instance();
	if (m_projectHandler.isValid()) {
		const QString projectFile = m_projectHandler.projectFile();
		if (!m_projectHandler.closeProject(this)) {
			event->ignore();
			return;
		}
		settings->m_lastProjectFile = projectFile;
	}
	else {
		settings->m_lastProjectFile.clear();
	}

	if (!m_workerQueue->isEmpty())
		m_workerQueue->stopRunningThread(1000);

	m_constructionWidget->storeViewSettings();

	QStringList visibleDocks;
	for (const auto & keyAndDock : docksInKeyOrder())
		if (m_dockVisibility.value(keyAndDock.second, false))
			visibleDocks.append(keyAndDock.first);
	settings->m_visibleDockWidgets = visibleDocks;
	settings->write(saveGeometry(), saveState());
	// the editor still has its window: the user learns that the preferences of this session are lost,
	// in the box that wraps a line of any length (a settings path) and keeps its OK button in view
	if (!settings->writeProblem().isEmpty()) {
		KorReasonDialog box(this, tr("Settings not saved"), QString(), settings->writeProblem(), QMessageBox::Critical);
		box.setObjectName("SettingsNotSavedDialog");
		// a window that is closing gets no box placed over it: it is centred here
		box.move(frameGeometry().center() - box.rect().center());
		Panelo::Dialogs::exec(box);
	}
	event->accept();
}


bool KorMainWindow::collectProjectFiles(const QString & targetDir, const KORVINA::Project & project) {
	return KorProjectPackage::collectProjectFiles(this, m_projectHandler, targetDir, project);
}


bool KorMainWindow::createProjectPackage(const QString & packageFile, bool topFolder) {
	return KorProjectPackage::createProjectPackage(this, m_projectHandler, packageFile, topFolder);
}


bool KorMainWindow::extractProjectPackage(const QString & packageFile, const QString & targetDir,
	QString & projectFile, bool version6, const std::function<bool()> & beforeWriting)
{
	return KorProjectPackage::extractProjectPackage(this, packageFile, targetDir, projectFile, version6, beforeWriting);
}


bool KorMainWindow::extractIfProjectPackage(QString & fileName, bool askForProjectFile,
	const std::function<bool()> & beforeWriting)
{
	return KorProjectPackage::extractIfProjectPackage(this, fileName, askForProjectFile, beforeWriting);
}


void KorMainWindow::on_actionFileExport_triggered() {
	// the package is made from the saved file, which must equal the project in memory
	if (!ensureProjectSaved())
		return;
	const QFileInfo projectFile(m_projectHandler.projectFile());
	QString packageFile = Panelo::Dialogs::getSaveFileName(this, tr("Specify KORVINA project package file"),
		projectFile.absolutePath() + "/" + projectFile.completeBaseName() + ".k6pp",
		tr("KORVINA project packages (*.k6pp);;All files (*.*)"), KorGuiUtils::fileDialogOptions());
	if (packageFile.isEmpty())
		return;
	// an existing package of the name with the suffix added goes only when the user agrees
	packageFile = KorGuiUtils::withSuffixAsked(this, tr("Export project package"), packageFile, ".k6pp");
	if (packageFile.isEmpty())
		return;
	if (QFileInfo(packageFile).baseName().isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Invalid file name"), tr("Please enter a valid file name!"));
		return;
	}
	if (createProjectPackage(packageFile, false))
		Panelo::Dialogs::information(this, tr("Export project package"),
			tr("Export of project package '%1' complete.").arg(QFileInfo(packageFile).fileName()));
}


void KorMainWindow::on_actionFileExportFMU_triggered() {
	if (!ensureProjectSaved())
		return;
	if (m_fmiExportDialog == nullptr)
		m_fmiExportDialog = new KorFMIExportDialog(this);
	// definitions that nothing uses do not reach the FMU
	KORVINA::Project project = m_projectHandler.project();
	project.clean();
	const QString projectFile = m_projectHandler.projectFile();
	if (m_fmiExportDialog->edit(KorGuiUtils::toPath(projectFile), project) != QDialog::Accepted)
		return;
	KorFMUExport::Sources sources;
	sources.m_projectFile = projectFile;
	sources.m_thumbnail = currentThumbnail();
	sources.m_installDir = KorSettings::instance()->m_installDir;
	KorFMUExport(m_fmiExportDialog->m_modelName, m_fmiExportDialog->m_fmuFilePath, m_fmiExportDialog->m_variables)
		.run(this, sources, project);
}
