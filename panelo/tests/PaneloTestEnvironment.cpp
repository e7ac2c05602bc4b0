#include "PaneloTestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/UnexpectedDialogs.h>

#include <unistd.h>

namespace PaneloTest {

QString processRoot() {
	static const QString root = QDir::tempPath() + "/panelo_tests_" + QString::number(::getpid());
	return root;
}

EnvGuard::EnvGuard(const char * name, const QString & value) :
	m_name(name),
	m_wasSet(qEnvironmentVariableIsSet(name)),
	m_old(qgetenv(name))
{
	qputenv(name, value.toLocal8Bit());
}

EnvGuard::~EnvGuard() {
	if (m_wasSet)
		qputenv(m_name, m_old);
	else
		qunsetenv(m_name);
}

namespace {

/*! Creates the application object and the isolated settings homes for the whole process. */
class QtEnvironment : public KorvinaTest::QtTestApplication {
public:
	// the application object stays reachable until the process ends (offscreen screens)
	QtEnvironment() : QtTestApplication("PaneloTests", Ending::KeepToExit) {}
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
		QLocale::setDefault(QLocale(QLocale::English));
	}
};

struct Registration {
	Registration() {
		::testing::AddGlobalTestEnvironment(new QtEnvironment);
		::testing::UnitTest::GetInstance()->listeners().Append(new KorvinaTest::DialogGuard);
	}
};

const Registration registration;

} // namespace

} // namespace PaneloTest

/*! Fontconfig keeps caches for the whole process that the leak checker reports at exit. */
extern "C" const char * __lsan_default_suppressions() {
	return "leak:libfontconfig.so\n";
}
