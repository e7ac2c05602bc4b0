#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include <QDir>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTextBrowser>
#include <QTimer>

#include <KORVINA/Project.h>
#include <Panelo/Directories.h>

#include <KorvinaTest/LoopbackHttpServer.h>
#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMainWindow.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "KorWelcomeScreen.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowScreenshots";

void saveScreenshot(QWidget & widget, const QString & name) {
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name));
}

/*! A thumbnail as the construction view draws one: the layers of a wall side by side. */
void writeWallThumbnail(const QString & path) {
	QDir().mkpath(QFileInfo(path).path());
	QImage image(150, 150, QImage::Format_RGB32);
	image.fill(Qt::white);
	QPainter p(&image);
	p.setPen(Qt::black);
	p.fillRect(QRect(10, 10, 12, 130), QColor(230, 210, 170));		// render
	p.fillRect(QRect(22, 10, 48, 130), QColor(250, 240, 120));		// insulation
	p.fillRect(QRect(70, 10, 70, 130), QColor(200, 90, 60));		// masonry
	p.drawRect(QRect(10, 10, 130, 130));
	p.end();
	EXPECT_TRUE(image.save(path));
}

/*! Runs the event loop until the welcome page shows the text or the time is up. */
bool waitForWelcomeText(KorMainWindow & window, const QString & text) {
	QTextBrowser * browser = window.welcomeScreen()->findChild<QTextBrowser *>("textBrowser");
	QEventLoop loop;
	QTimer timeout;
	timeout.setSingleShot(true);
	QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
	QObject::connect(browser, &QTextEdit::textChanged, &loop, [&]() {
		if (browser->toPlainText().contains(text))
			loop.quit();
	});
	timeout.start(5000);
	if (!browser->toPlainText().contains(text))
		loop.exec();
	return browser->toPlainText().contains(text);
}

} // namespace


/*! Pictures of the main window for a person to look at; only on a virtual X server. */
TEST(KorMainWindowScreenshots, WelcomePageAndWall1D) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorResources::init();
	MainWindowTest::declineDataUpgrade();
	QSettings(ORGANIZATION, APPLICATION).clear();
	KorvinaTest::ScratchDir dir;
	{
		KorSettings settings(ORGANIZATION, APPLICATION);
		settings.setDefaults();
		settings.m_directories[0] = QString::fromStdString(dir.path("db"));
		settings.m_directories[1] = QString::fromStdString(dir.path("userdb"));
		EXPECT_EQ(KorSettings::detectFontPointSize(), 10);

		// the welcome page of a user who has worked before: a recent project with its picture, one
		// that has gone, the news and an update notice
		std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", dir.path("Wall1D"),
			std::filesystem::copy_options::recursive);
		settings.m_recentProjects = QStringList() << QString::fromStdString(dir.path("Wall1D/Wall1D.k6p"))
												  << QString::fromStdString(dir.path("Roof2D/Roof2D.k6p"));
		writeWallThumbnail(Panelo::Directories::userDataDir() + "/thumbs/Wall1D.k6p.png");
		KorvinaTest::LoopbackHttpServer server;
		server.setResponse("/news.html",
			"[lang:en]<h2>Korvina 6.2 is coming</h2><p>The next release brings faster 2D runs and a new "
			"<b>salt transport</b> model.</p><h3>Course dates</h3><ul><li>March: hygrothermal basics</li>"
			"<li>May: 2D details</li></ul><p><a href=\"https://example.org/courses\">All courses</a></p>"
			"[lang:de]<h2>Korvina 6.2 kommt</h2>");
		server.setResponse("/updates/info.txt", "version:6.2.0\nlinux64:Korvina_6.2.0_setup.run\n---HeaderEnd---\n");
		settings.m_urlTable[KorSettings::URLNewsFile] = std::make_pair(server.url("/news.html"), QString());
		settings.m_urlTable[KorSettings::URLUpdateType] = std::make_pair(server.url("/updates/info.txt"), QString());

		KorMainWindow window;
		window.resize(1280, 800);
		window.show();
		EXPECT_TRUE(waitForWelcomeText(window, "Course dates"));
		EXPECT_TRUE(waitForWelcomeText(window, "An update is available!"));
		QCoreApplication::processEvents();
		saveScreenshot(window, "KorMainWindow_welcome.png");
		window.projectHandler().loadProject(&window, QString::fromStdString(dir.path("Wall1D/Wall1D.k6p")), false);
		ASSERT_TRUE(window.projectHandler().isValid());
		QCoreApplication::processEvents();
		saveScreenshot(window, "KorMainWindow_Wall1D.png");
	}
	QSettings(ORGANIZATION, APPLICATION).clear();
}


namespace {

/*! Runs the event loop for a while, so that the layout and delayed fitting have run. */
void settleFor(int ms) {
	QEventLoop loop;
	QTimer::singleShot(ms, &loop, &QEventLoop::quit);
	loop.exec();
}

/*! Tab bars of the tabified docks whose titles are cut. */
QStringList cutTabBars(KorMainWindow & window) {
	QStringList cut;
	for (const QTabBar * tabBar : window.findChildren<QTabBar*>(QString(), Qt::FindDirectChildrenOnly))
		if (tabBar->isVisible() && tabBar->width() < tabBar->sizeHint().width())
			cut << QString("%1 (%2 < %3)").arg(tabBar->tabText(0)).arg(tabBar->width()).arg(tabBar->sizeHint().width());
	return cut;
}

} // namespace


/*! Without a window manager nothing maximises the window: it must fit the screen by itself, and
	the docks must show their titles whatever layout a former run stored. */
TEST(KorMainWindowScreenshots, WindowFitsTheScreenAndDocksTheirTitles) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screen geometry is tested on a virtual X server only";
	KorResources::init();
	MainWindowTest::declineDataUpgrade();
	QSettings(ORGANIZATION, APPLICATION).clear();
	KorvinaTest::ScratchDir dir;
	// each run of the editor has its own settings object, as the program has
	auto runSettings = [&](std::unique_ptr<KorSettings> & settings) {
		settings.reset(new KorSettings(ORGANIZATION, APPLICATION));
		settings->setDefaults();
		settings->m_directories[0] = QString::fromStdString(dir.path("db"));
		settings->m_directories[1] = QString::fromStdString(dir.path("userdb"));
	};
	std::filesystem::copy(std::string(KORVINA_SOURCE_DIR) + "/examples/Wall1D", dir.path("Wall1D"),
		std::filesystem::copy_options::recursive);
	for (const char * run : { "fresh", "stored", "commandline" }) {
		SCOPED_TRACE(run);
		const bool commandLine = std::string(run) == "commandline";
		std::unique_ptr<KorSettings> settings;
		runSettings(settings);
		// "Korvina6 project.k6p": the project is read while the window is made, before it shows
		if (commandLine)
			settings->m_initialProjectFile = QString::fromStdString(dir.path("Wall1D/Wall1D.k6p"));
		{
			KorMainWindow window;
			window.show();
			settleFor(200);
			const QRect available = window.screen()->availableGeometry();
			EXPECT_LE(window.frameGeometry().width(), available.width());
			EXPECT_LE(window.frameGeometry().height(), available.height());
			EXPECT_TRUE(available.contains(window.frameGeometry().topLeft())) << window.frameGeometry().x()
				<< ", " << window.frameGeometry().y();
			saveScreenshot(window, QString("KorMainWindow_%1_welcome.png").arg(run));

			window.projectHandler().setNewProjectWizard([](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
				p.m_disc.XSteps.m_data.assign(10, 0.01);
				p.m_disc.YSteps.m_data.assign(1, 1);
				p.m_disc.ZSteps.m_data.assign(1, 1);
				return true;
			});
			if (commandLine)
				ASSERT_TRUE(window.projectHandler().isValid());
			else
				ASSERT_TRUE(window.projectHandler().newProject(&window));
			settleFor(300);
			{
			const QStringList cut = cutTabBars(window);
			EXPECT_TRUE(cut.isEmpty()) << cut.join("; ").toStdString();
		}
			saveScreenshot(window, QString("KorMainWindow_%1_construction.png").arg(run));
		}
		settings.reset();
		if (std::string(run) == "fresh") {
			// a run that never opens a project stores the layout of the welcome page
			runSettings(settings);
			KorMainWindow welcomeOnly;
			welcomeOnly.show();
			settleFor(100);
			settings->write(welcomeOnly.saveGeometry(), welcomeOnly.saveState());
		}
	}
	QSettings(ORGANIZATION, APPLICATION).clear();
}
