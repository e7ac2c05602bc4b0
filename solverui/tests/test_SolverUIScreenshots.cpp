// Screen shots of a finished run on a real X server (run through xvfb-run with the xcb platform);
// skipped on other platforms.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <KorvinaTest/ScratchDir.h>

#include "SolverUI/SolverMainWindow.h"
#include "SolverRunSupport.h"

namespace {

/*! Grabs the screen region of the window after the pending paint events, saves it and returns it. */
QImage grabWindow(SolverMainWindow & window, const QString & fileName) {
	SolverRun::processEventsUntil([] { return false; }, 500);	// let the window paint
	QScreen * screen = QGuiApplication::primaryScreen();
	const QPixmap shot = screen->grabWindow(0, window.x(), window.y(), window.frameGeometry().width(),
											window.frameGeometry().height());
	std::filesystem::create_directories(KORVINA_SCREENSHOT_DIR);
	shot.save(QString(KORVINA_SCREENSHOT_DIR) + "/" + fileName, "PNG");
	return shot.toImage();
}

/*! Number of distinct colours in a sample of the image (a blank image has one). */
std::size_t colourCount(const QImage & image) {
	std::set<QRgb> colours;
	for (int y = 0; y < image.height(); y += 3)
		for (int x = 0; x < image.width(); x += 3)
			colours.insert(image.pixel(x, y));
	return colours.size();
}

} // namespace


TEST(SolverUIScreenshots, FinishedRunProfilesAndStatistics) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "needs an X server (xvfb-run with QT_QPA_PLATFORM=xcb)";
	KorvinaTest::ScratchDir dir;
	// the coupled wall shows temperature, humidity and moisture profiles; a few days of it suffice
	const std::string project = SolverRun::copyExample(dir, "s", "WallHM", "5");
	auto args = SolverRun::parseArgs({ project });
	SolverMainWindow window;
	// as the program places it: 1200 x 800 where the screen has room, the screen's area where not
	const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
	window.placeIn(available);
	window.show();
	window.setupAndRunSolver(*args);
	ASSERT_TRUE(SolverRun::waitForRunEnd(window));
	ASSERT_EQ(window.exitCode(), 0);

	window.tabWidget->setCurrentWidget(window.tab1DProfiles);
	const QImage profiles = grabWindow(window, "current_profiles.png");
	// Abort and Close in sight
	for (QPushButton * button : { window.pushButtonAbort, window.pushButtonClose })
		EXPECT_TRUE(available.contains(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())))
			<< button->text().toStdString();
	window.tabWidget->setCurrentWidget(window.tabSolverStats);
	const QImage statistics = grabWindow(window, "solver_statistics.png");
	for (const QImage * image : { &profiles, &statistics }) {
		ASSERT_FALSE(image->isNull());
		EXPECT_GT(colourCount(*image), 10u);
	}
}
