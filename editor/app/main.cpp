// The editor Korvina6: prepares Qt, settings, command line, log and translation, then runs the main window.
#include <iostream>
#include <memory>

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QSettings>
#include <QSplashScreen>
#include <QTimer>

#include <Panelo/AutoUpdater.h>
#include <Panelo/Directories.h>
#include <Panelo/LanguageHandler.h>
#include <Panelo/PlatformStartGuard.h>
#include <Panelo/ScreenFit.h>
#include <WTXGUI/ClimateGuiSettings.h>
#include <ZEK/ArgParser.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "KorDebugApplication.h"
#include "KorDisplayLossCrashGuard.h"
#include "KorDisplayLossExit.h"
#include "KorMainWindow.h"
#include "KorMessageHandler.h"
#include "KorReasonDialog.h"
#include "KorResources.h"
#include "KorSettings.h"

namespace {

/*! Writes Qt's own diagnostic messages to the console. */
void qtMessageHandler(QtMsgType, const QMessageLogContext &, const QString & msg) {
	std::cout << msg.toStdString() << std::endl;
}

/*! Settings key of the digest that the update dialog recorded when it downloaded an installer. */
const char * const UPDATE_INSTALLER_DIGEST_KEY = "UpdateInstallerMd5";

} // namespace

// resource bundles of the static libraries
static void registerLibraryResources() {
	Q_INIT_RESOURCE(Panelo);
	WTXGUI::initResources();
	Q_INIT_RESOURCE(plano);
}


int main(int argc, char * argv[]) {
	const char * const FUNC_ID = "[main]";
	Panelo::Directories::appname = "Korvina6";

	QCoreApplication::setAttribute(Qt::AA_DisableWindowContextHelpButton);
	QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
	// the windows and dialogs draw without OpenGL: only the 3D view sets it up, in a window of its
	// own, once it is opened. The GL library crashes when the display goes while it is set up for
	// a window, so the splash, the main window and the message boxes never ask for it.
	QCoreApplication::setAttribute(Qt::AA_ForceRasterWidgets);
	qInstallMessageHandler(qtMessageHandler);
	// a display lost once reached, at any moment from the application object on, ends the program
	// with a message that names it
	const Panelo::XDisplayName display = Panelo::PlatformStartGuard::qtDisplayName(argc, argv);
	KorDisplayLossExit displayLoss("Korvina6", display.name());
	// no display to show the window on ends the program with a message that names it
	Panelo::PlatformStartGuard startGuard(argc, argv);
	// and so does a display that goes while the application object connects to it (Qt and Xlib
	// crash or end the program with a message of their own then)
	KorDisplayLossCrashGuard connectionGuard(KorDisplayLossExit::lossMessage("Korvina6", display.name()), display);
	KorDebugApplication app(argc, argv);
	connectionGuard.release();
	startGuard.release();
	app.setWindowIcon(QIcon(":/gfx/korvina_icon_black_48x48.png"));
	app.setApplicationName("Korvina 6.1");
	// every window and dialog within the screen it is shown on, its buttons in view
	Panelo::installScreenFit(&app);
	// and every message whatever its length: a reader's reason may hold a name of hundreds of characters
	KorReasonDialog::installFittingHooks();

	KorResources::init();
	registerLibraryResources();

	KorSettings settings("ZEK", "Korvina 6.1");
	settings.setDefaults();
	settings.read();
	settings.m_directories[6] = QCoreApplication::applicationDirPath();
	if (settings.m_fontPointSize != 0) {
		QFont font = QApplication::font();
		font.setPointSize(static_cast<int>(settings.m_fontPointSize));
		QApplication::setFont(font);
	}

	ZEK::ArgParser argParser;
	settings.updateArgParser(argParser);
	argParser.m_applicationName = "Korvina6";
	argParser.m_syntaxText = "[flags] [options] [project file]";
	argParser.parse(argc, argv);
	if (argParser.flagEnabled("help")) {
		argParser.printHelp(std::cout);
		return 0;
	}
	// a command line the program cannot follow (a second project file, an unknown option, a flag
	// given another value than true or false) is refused as the solvers refuse it: the program
	// does not start without what was asked for
	const std::string commandLineProblem = Panelo::Settings::commandLineProblem(argParser);
	if (!commandLineProblem.empty()) {
		std::cerr << commandLineProblem << "\nSee 'Korvina6 --help'." << std::endl;
		KorReasonDialog::critical(nullptr, "CommandLineErrorDialog", QCoreApplication::translate("main", "Korvina6 does not start"),
			QCoreApplication::translate("main", "%1\n\nKorvina6 [flags] [options] [project file]; see 'Korvina6 --help'.")
				.arg(QString::fromStdString(commandLineProblem)));
		return 1;
	}
	settings.applyCommandLineArgs(argParser);

	// an installer downloaded in an earlier run is started only with the digest recorded at its download
	// (a store that is no file is not opened: QSettings would wait for ever on a FIFO)
	if (settings.storeReadable()) {
		const std::string digest = QSettings(settings.m_organization, settings.m_appName)
			.value(UPDATE_INSTALLER_DIGEST_KEY).toString().toStdString();
		if (!digest.empty() && Panelo::AutoUpdater::installDownloadedUpdate(Panelo::Directories::updatesDir(), digest)) {
			// a digest left behind would start the installer again at the next start
			if (settings.storeRefusal("[main]").isEmpty()) {
				QSettings store(settings.m_organization, settings.m_appName);
				store.remove(UPDATE_INSTALLER_DIGEST_KEY);
				KorSettings::sync(store, "[main]");
			}
			return 0;
		}
	}

	QDir().mkpath(Panelo::Directories::userDataDir());

	KorMessageHandler messageHandler;
	ZEK::MessageRouter::instance().setActiveHandler(&messageHandler);
	std::string logFileError;
	messageHandler.attachLogFile(Panelo::Directories::globalLogFile().toStdString(), false, logFileError);
	messageHandler.setConsoleVerbosityLevel(settings.m_userLogLevelConsole);
	messageHandler.setLogfileVerbosityLevel(settings.m_userLogLevelLogfile);

	Panelo::LanguageHandler::instance();
	Panelo::LanguageHandler::setup(settings.m_organization, settings.m_appName, "Korvina6");
	if (argParser.hasOption("lang")) {
		const QString langId = QString::fromStdString(argParser.option("lang"));
		ZEK::postMessage(QString("Installing translator for language: '%1'.\n").arg(langId).toStdString(),
			ZEK::MessageType::Progress, FUNC_ID, 1);
		Panelo::LanguageHandler::instance().installTranslator(langId);
	}
	else {
		Panelo::LanguageHandler::instance().installTranslator(Panelo::LanguageHandler::langId());
	}

	std::unique_ptr<QSplashScreen> splash;
	if (!settings.m_noSplashScreen) {
		QPixmap picture;
		picture.load(":/gfx/splashscreen/Korvina_SplashScreen.png", "PNG");
		splash.reset(new QSplashScreen(picture, Qt::SplashScreen | Qt::WindowStaysOnTopHint));
		splash->show();
		QTimer::singleShot(5000, splash.get(), &QSplashScreen::close);
	}

	int result = 0;
	try {
		KorMainWindow window;
		QTimer::singleShot(10, &window, &KorMainWindow::showMaximized);
		result = app.exec();
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		result = 1;
	}
	splash.reset();
	ZEK::MessageRouter::instance().resetToDefault();
	return result;
}
