#include "PaneloTestEnvironment.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <Panelo/Dialogs.h>
#include <Panelo/ProcessStarter.h>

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
class QtEnvironment : public ::testing::Environment {
public:
	void SetUp() override {
		const QString root = processRoot();
		QDir().mkpath(root);
		qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
		qputenv("XDG_DATA_HOME", (root + "/data").toLocal8Bit());
		qputenv("XDG_CACHE_HOME", (root + "/cache").toLocal8Bit());
		qputenv("QT_QPA_PLATFORM", "offscreen");
		QCoreApplication::setOrganizationName("KorvinaTest");
		QCoreApplication::setApplicationName("PaneloTests");
		static int argc = 1;
		static char arg0[] = "PaneloTests";
		static char * argv[] = { arg0, nullptr };
		m_app = new QApplication(argc, argv);
		QLocale::setDefault(QLocale(QLocale::English));
	}
	void TearDown() override {
		// the application object stays reachable until the process ends: destroying it makes
		// the offscreen platform lose track of its screen objects
		QDir(processRoot()).removeRecursively();
	}
private:
	QApplication * m_app = nullptr;
};

/*! Every test starts with the standard dialogs replaced by failing stand-ins: a test that
	opens a dialog it did not expect fails instead of waiting. */
class DialogGuard : public ::testing::EmptyTestEventListener {
public:
	void OnTestStart(const ::testing::TestInfo &) override {
		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		h.critical = [](QWidget *, const QString & t, const QString & x) {
			ADD_FAILURE() << "unexpected critical box: " << t.toStdString() << ": " << x.toStdString(); };
		h.information = [](QWidget *, const QString & t, const QString & x) {
			ADD_FAILURE() << "unexpected information box: " << t.toStdString() << ": " << x.toStdString(); };
		h.informationWithCheckBox = [](QWidget *, const QString & t, const QString &, const QString &) {
			ADD_FAILURE() << "unexpected box: " << t.toStdString(); return false; };
		h.informationOkClose = [](QWidget *, const QString & t, const QString &, const QString &) {
			ADD_FAILURE() << "unexpected box: " << t.toStdString(); return false; };
		h.question = [](QWidget *, const QString & t, const QString &) {
			ADD_FAILURE() << "unexpected question: " << t.toStdString(); return false; };
		h.getOpenFileName = [](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
			ADD_FAILURE() << "unexpected file dialog"; return QString(); };
		h.getSaveFileName = h.getOpenFileName;
		h.getExistingDirectory = [](QWidget *, const QString &, const QString &, QFileDialog::Options) {
			ADD_FAILURE() << "unexpected directory dialog"; return QString(); };
		h.getColor = [](const QColor &, QWidget *, const QString &, QColorDialog::ColorDialogOptions) {
			ADD_FAILURE() << "unexpected colour dialog"; return QColor(); };
		h.exec = [](QDialog &) { ADD_FAILURE() << "unexpected modal dialog"; return 0; };
		Panelo::ProcessStarter::setStartFunction([](const QString & p, const QStringList &) {
			ADD_FAILURE() << "unexpected process start: " << p.toStdString(); return false; });
	}
	void OnTestEnd(const ::testing::TestInfo &) override {
		Panelo::Dialogs::restoreDefaults();
		Panelo::ProcessStarter::setStartFunction(Panelo::ProcessStarter::StartFunction());
	}
};

struct Registration {
	Registration() {
		::testing::AddGlobalTestEnvironment(new QtEnvironment);
		::testing::UnitTest::GetInstance()->listeners().Append(new DialogGuard);
	}
};

const Registration registration;

} // namespace

} // namespace PaneloTest

/*! Fontconfig keeps caches for the whole process that the leak checker reports at exit. */
extern "C" const char * __lsan_default_suppressions() {
	return "leak:libfontconfig.so\n";
}
