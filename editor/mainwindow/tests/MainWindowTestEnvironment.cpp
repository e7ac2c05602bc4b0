/*
 * Prepares the process in which the editor's window tests run and offers helpers that give them a
 * known state. A static object registers the environment with GoogleTest before main() starts.
 * Home directory, settings and platform are then redirected before the Qt application exists, and
 * the folder under processRoot() is removed at the end.
 */
#include "MainWindowTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>
#include <QSettings>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/UnexpectedDialogs.h>

#include "KorProjectHandler.h"
#include "KorSettings.h"

#include <unistd.h>

namespace MainWindowTest {

QString processRoot() {
	// Computed once and then fixed; the process id keeps parallel runs apart.
	static const QString root = QDir::tempPath() + "/korvina_editor_mainwindow_tests_" + QString::number(::getpid());
	return root;
}


void declineDataUpgrade() {
	// The hook in place is captured by value, because the next statement overwrites it. The new
	// hook stays installed after the function returns.
	const auto previous = Panelo::Dialogs::hooks().questionWithButtons;
	Panelo::Dialogs::hooks().questionWithButtons = [previous](QWidget * parent, const QString & title,
		const QString & text, QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
	{
		if (title == "Project Data Upgrade")
			return QMessageBox::No;
		return previous(parent, title, text, buttons, defaultButton);
	};
}

std::unique_ptr<KorSettings> freshSettings(const char * organization, const char * application) {
	// Clearing comes first, so that the new object finds no values left by an earlier test.
	QSettings(organization, application).clear();
	std::unique_ptr<KorSettings> settings(new KorSettings(organization, application));
	settings->setDefaults();
	return settings;
}

void TouchCommand::redo() {
	m_handler.setModified(0, nullptr);
}


void TouchCommand::undo() {
	// Undoing changes the project as well, hence the same call as in redo().
	m_handler.setModified(0, nullptr);
}

namespace {

class QtEnvironment : public KorvinaTest::QtTestApplication {
public:
	QtEnvironment() : QtTestApplication("KorvinaEditorMainwindowTests", Ending::KeepToExit) {}
	void TearDown() override {
		QtTestApplication::TearDown();
		QDir(processRoot()).removeRecursively();
	}
protected:
	// These variables have to be set before the application object is created, since Qt reads the
	// platform at that moment.
	void beforeStart() override {
		const QString root = processRoot();
		QDir().mkpath(root + "/home");
		qputenv("HOME", (root + "/home").toLocal8Bit());
		isolateSettings(root);
		// the screenshot run on a virtual X server names its own platform
		if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
			qputenv("QT_QPA_PLATFORM", "offscreen");
	}
	void afterStart() override {
		// Makes number formatting independent of the machine: the C locale writes a decimal point.
		QLocale::setDefault(QLocale::c());
	}
};

struct Registration {
	Registration() {
		::testing::AddGlobalTestEnvironment(new QtEnvironment);
		::testing::UnitTest::GetInstance()->listeners().Append(new KorvinaTest::DialogGuard);
	}
};

// Its constructor runs during static initialisation, before the tests are started.
const Registration registration;

} // namespace
} // namespace MainWindowTest

/*! Fontconfig keeps caches for the whole process that the leak checker reports at exit. */
extern "C" const char * __lsan_default_suppressions() {
	// One "leak:" pattern per line. The sanitizer runtime finds this function by its unmangled
	// name.
	return "leak:libfontconfig.so\n"
		   "leak:libdbus-1.so\n";	// the xcb platform of the screenshot run
}
