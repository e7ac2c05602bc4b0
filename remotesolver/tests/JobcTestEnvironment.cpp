// The Qt application and the dialog guard of the remote solver client tests.
#include "JobcTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/UnexpectedDialogs.h>

#include <unistd.h>

namespace JobcTest {

// The process id keeps test programs running at the same time out of each other's folder.
QString processRoot() {
	static const QString root = QDir::tempPath() + "/jobc_tests_" + QString::number(::getpid());
	return root;
}


QStringList & shownBoxes() {
	static QStringList boxes;
	return boxes;
}


// Empties the list first, so a test sees no boxes of an earlier one.
void recordBoxes() {
	shownBoxes().clear();
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	h.critical = [](QWidget *, const QString & t, const QString & x) { shownBoxes() << t + "|" + x; };
	h.information = h.critical;
}


namespace {

class QtEnvironment : public KorvinaTest::QtTestApplication {
public:
	QtEnvironment() : QtTestApplication("JOBCTests", Ending::KeepToExit) {}
	void TearDown() override {
		QtTestApplication::TearDown();
		QDir(processRoot()).removeRecursively();
	}
protected:
	void beforeStart() override {
		QDir().mkpath(processRoot());
		isolateSettings(processRoot());
		// Qt picks its platform when the application is constructed; a value already set wins over
		// the one without a display.
		if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
			qputenv("QT_QPA_PLATFORM", "offscreen");
	}
	void afterStart() override {
		QLocale::setDefault(QLocale::c());
	}
};

// Its constructor runs before main(), so the environment is known when the tests start; googletest
// takes ownership of both objects.
struct Registration {
	Registration() {
		::testing::AddGlobalTestEnvironment(new QtEnvironment);
		::testing::UnitTest::GetInstance()->listeners().Append(new KorvinaTest::DialogGuard);
	}
};

const Registration registration;

} // namespace
} // namespace JobcTest

// fontconfig keeps its configuration until the process ends
extern "C" const char * __lsan_default_suppressions() {
	// LeakSanitizer finds this function by its name and reads one pattern per line.
	return "leak:libfontconfig.so\n"
		   "leak:libdbus-1.so\n";
}
