#include "WtxguiTestEnvironment.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <QDir>
#include <QLocale>

#include <Panelo/Dialogs.h>
#include <WTXGUI/ClimateGuiSettings.h>

#include <KorvinaTest/QtTestApplication.h>
#include <KorvinaTest/UnexpectedDialogs.h>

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

class QtEnvironment : public KorvinaTest::QtTestApplication {
public:
	// the application object stays reachable until the process ends (offscreen screens)
	QtEnvironment() : QtTestApplication("WTXGUITests", Ending::KeepToExit) {}
	void TearDown() override {
		QtTestApplication::TearDown();
		QDir(m_root).removeRecursively();
	}
protected:
	void beforeStart() override {
		m_root = QDir::tempPath() + "/wtxgui_tests_" + QString::number(::getpid());
		QDir().mkpath(m_root);
		isolateSettings(m_root);
		if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
			qputenv("QT_QPA_PLATFORM", "offscreen");
	}
	void afterStart() override {
		QLocale::setDefault(QLocale(QLocale::English));
		WTXGUI::initResources();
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
		KorvinaTest::failOnEveryDialog(h);
		h.critical = [](QWidget *, const QString & t, const QString & x) { shownBoxes() << t + "|" + x; };
		h.information = h.critical;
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
