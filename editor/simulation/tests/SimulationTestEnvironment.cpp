// The Qt application and the dialog guard shared by the tests of the simulation area.
#include "SimulationTestEnvironment.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QSettings>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/UnexpectedDialogs.h>

#include <unistd.h>

#include "EditorTestPaths.h"
#include "KorProjectHandler.h"
#include "KorResources.h"
#include "KorSettings.h"

namespace SimulationTest {

// The process ID keeps test programs running at the same time out of each other's folders.
QString processRoot() {
	static const QString root = QDir::tempPath() + "/korvina_editor_simulation_tests_" + QString::number(::getpid());
	return root;
}


EditorObjects::EditorObjects() :
	m_settings(new KorSettings("KorvinaTest", "EditorSimulationTests"))
{
	// every test starts from an empty store
	QSettings("KorvinaTest", "EditorSimulationTests").clear();
	m_settings->setDefaults();
	m_handler.reset(new KorProjectHandler);
}


// The handler goes first, so the settings object outlives it, in reverse of the construction.
EditorObjects::~EditorObjects() {
	m_handler.reset();
	QSettings("KorvinaTest", "EditorSimulationTests").clear();
	m_settings.reset();
}


QString EditorObjects::openWall1D(const std::string & targetDir) {
	namespace fs = std::filesystem;
	const fs::path source = fs::path(KORVINA_SOURCE_DIR) / "examples" / "Wall1D";
	// Copies the contents of the example folder, so the project file lies directly in targetDir.
	// The copy can be changed by a test without touching the sources; a failed copy throws.
	fs::copy(source, fs::path(targetDir), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
	const QString projectFile = QString::fromStdString((fs::path(targetDir) / "Wall1D.k6p").string());
	m_handler->loadProject(nullptr, projectFile, true);
	return projectFile;
}


namespace {

class QtEnvironment : public KorvinaTest::QtTestApplication {
public:
	QtEnvironment() : QtTestApplication("KorvinaEditorSimulationTests", Ending::KeepToExit) {}
	// The folder is removed last, after the base class has finished.
	void TearDown() override {
		QtTestApplication::TearDown();
		QDir(processRoot()).removeRecursively();
	}
protected:
	void beforeStart() override {
		const QString root = processRoot();
		QDir().mkpath(root);
		isolateSettings(root);
		// Qt picks its platform plugin when the application object is created, so this must be set
		// earlier. A value from outside wins, such as xcb for a run with real windows.
		if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
			qputenv("QT_QPA_PLATFORM", "offscreen");
	}
	void afterStart() override {
		// Numbers formatted with the default locale then look the same on every machine.
		QLocale::setDefault(QLocale::c());
		KorResources::init();
	}
};

// Its constructor runs during static initialisation, before main() starts the tests. GoogleTest
// takes ownership of both objects, so they are not deleted here.
struct Registration {
	Registration() {
		::testing::AddGlobalTestEnvironment(new QtEnvironment);
		::testing::UnitTest::GetInstance()->listeners().Append(new KorvinaTest::DialogGuard);
	}
};

const Registration registration;

} // namespace
} // namespace SimulationTest

// fontconfig keeps its configuration until the process ends; so does D-Bus on the xcb platform of
// the screenshot run
extern "C" const char * __lsan_default_suppressions() {
	// LeakSanitizer calls this hook by its fixed name, hence the C linkage; each line holds one
	// pattern.
	return "leak:libfontconfig.so\n"
		   "leak:libdbus-1.so\n";
}
