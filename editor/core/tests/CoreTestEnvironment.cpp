/*
 * Sets up the process for the core tests and gives each test fresh program objects. A static
 * object registers the Qt environment and the dialog guard before main() starts. The environment
 * creates the folder of processRoot(), hands it to isolateSettings() before the start and removes
 * it after the base class's teardown. EditorObjects clears its settings store on both ends of its
 * life.
 */
#include "CoreTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QSettings>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/UnexpectedDialogs.h>

#include <unistd.h>

#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace CoreTest {

QString processRoot() {
	// Static, so that later calls return the same path; the process id keeps parallel runs apart.
	static const QString root = QDir::tempPath() + "/korvina_editor_core_tests_" + QString::number(::getpid());
	return root;
}


EditorObjects::EditorObjects() :
	m_settings(new KorSettings("KorvinaTest", "EditorCoreTests")),
	m_handler(new KorProjectHandler)
{
	// every test starts from an empty store
	QSettings("KorvinaTest", "EditorCoreTests").clear();
	m_settings->setDefaults();
}


EditorObjects::~EditorObjects() {
	// The handler is destroyed while the settings object still exists.
	m_handler.reset();
	QSettings("KorvinaTest", "EditorCoreTests").clear();
	m_settings.reset();
}


namespace {

class QtEnvironment : public KorvinaTest::QtTestApplication {
public:
	QtEnvironment() : QtTestApplication("KorvinaEditorCoreTests", Ending::KeepToExit) {}
	void TearDown() override {
		QtTestApplication::TearDown();
		QDir(processRoot()).removeRecursively();
	}
protected:
	void beforeStart() override {
		const QString root = processRoot();
		QDir().mkpath(root);
		isolateSettings(root);
		qputenv("QT_QPA_PLATFORM", "offscreen");
	}
	void afterStart() override {
		// Number formats must not depend on the machine's locale.
		QLocale::setDefault(QLocale::c());
	}
};

struct Registration {
	Registration() {
		::testing::AddGlobalTestEnvironment(new QtEnvironment);
		::testing::UnitTest::GetInstance()->listeners().Append(new KorvinaTest::DialogGuard);
	}
};

// Its constructor runs before main(); googletest takes ownership of both objects.
const Registration registration;

} // namespace
} // namespace CoreTest

/*! Fontconfig keeps caches for the whole process that the leak checker reports at exit. */
extern "C" const char * __lsan_default_suppressions() {
	return "leak:libfontconfig.so\n";
}
