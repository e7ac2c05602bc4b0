#include "WtxguiTestEnvironment.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <Panelo/Dialogs.h>
#include <WTXGUI/ClimateGuiSettings.h>

#include <unistd.h>

namespace WtxguiTest {

QStringList & shownBoxes() {
	static QStringList boxes;
	return boxes;
}

WTX::ClimateDataLoader hourlyYear(const std::vector<std::pair<int, double> > & components, const std::string & city) {
	WTX::ClimateDataLoader l;
	l.m_city = city;
	// a climate file holds series of equal length: absent components are all missing
	for (std::vector<double> & series : l.m_data)
		series.assign(WTX::ClimateDataLoader::HOURS_PER_YEAR, WTX::ClimateDataLoader::MISSING_VALUE);
	for (const auto & c : components)
		l.m_data[static_cast<size_t>(c.first)].assign(WTX::ClimateDataLoader::HOURS_PER_YEAR, c.second);
	l.checkDataQuality();
	return l;
}

WTX::ClimateDataLoader completeYear(const std::string & city) {
	return hourlyYear({ {0, 10}, {1, 80}, {2, 100}, {3, 50}, {4, 180}, {5, 3}, {6, 300}, {7, 101325}, {8, 1} }, city);
}

std::string writeClimateFile(const std::string & path, const WTX::ClimateDataLoader & loader) {
	std::filesystem::create_directories(std::filesystem::path(path).parent_path());
	loader.writeClimateDataZEK(path);
	return path;
}

namespace {

class QtEnvironment : public ::testing::Environment {
public:
	void SetUp() override {
		const QString root = QDir::tempPath() + "/wtxgui_tests_" + QString::number(::getpid());
		QDir().mkpath(root);
		qputenv("XDG_CONFIG_HOME", (root + "/config").toLocal8Bit());
		qputenv("XDG_DATA_HOME", (root + "/data").toLocal8Bit());
		qputenv("XDG_CACHE_HOME", (root + "/cache").toLocal8Bit());
		if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
			qputenv("QT_QPA_PLATFORM", "offscreen");
		QCoreApplication::setOrganizationName("KorvinaTest");
		QCoreApplication::setApplicationName("WTXGUITests");
		static int argc = 1;
		static char arg0[] = "WTXGUITests";
		static char * argv[] = { arg0, nullptr };
		new QApplication(argc, argv); // lives until the process ends (offscreen screens)
		QLocale::setDefault(QLocale(QLocale::English));
		WTXGUI::initResources();
		m_root = root;
	}
	void TearDown() override {
		QDir(m_root).removeRecursively();
	}
private:
	QString m_root;
};

/*! Every test starts with message boxes recorded and all other dialogs failing. */
class DialogGuard : public ::testing::EmptyTestEventListener {
public:
	void OnTestStart(const ::testing::TestInfo &) override {
		shownBoxes().clear();
		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		h.critical = [](QWidget *, const QString & t, const QString & x) { shownBoxes() << t + "|" + x; };
		h.information = h.critical;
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
	}
	void OnTestEnd(const ::testing::TestInfo &) override {
		Panelo::Dialogs::restoreDefaults();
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

} // namespace WtxguiTest

/*! Fontconfig keeps caches for the whole process that the leak checker reports at exit; under a
	real X server (the screenshot run) the D-Bus library keeps process-wide buffers as well. */
extern "C" const char * __lsan_default_suppressions() {
	return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}
