// The watch of the window's X display: a display that goes is the run's stop request at once.
#include <gtest/gtest.h>

#include <ZEK/Exception.h>

#include <KorvinaTest/MessageRecorder.h>

#include "SolverUI/DisplayConnectionWatch.h"
#include "SolverUI/MonitoringSolverFramework.h"

#include "OwnXServer.h"

/*! The server ends (a desktop or remote session closes): from the moment it has ended, without any
	event processed, the watch tells it and the run's stop check is true, before the start row too;
	the user's abort flag stays clear. */
TEST(DisplayConnectionWatch, ADisplayThatWentIsAStopRequestAtOnce) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	KorvinaTest::MessageRecorder quiet;
	OwnXServer server;
	ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
	DisplayConnectionWatch watch(server.display().toStdString());
	ASSERT_TRUE(watch.watching());
	MonitoringSolverFramework framework(nullptr);
	framework.setDisplayWatch(&watch);
	for (int i = 0; i < 3; ++i) {
		EXPECT_FALSE(watch.lost());
		EXPECT_FALSE(framework.stopRequested());
	}
	EXPECT_NO_THROW(framework.beforeStartRow());

	server.end();
	EXPECT_TRUE(watch.lost());
	EXPECT_TRUE(framework.displayLost());
	EXPECT_TRUE(framework.stopRequested());
	EXPECT_THROW(framework.beforeStartRow(), ZEK::Exception);
	EXPECT_FALSE(framework.abortRequested());
	EXPECT_TRUE(watch.lost()) << "once gone, always gone";
}


/*! Where there is no X display to watch (another platform, none to connect to), nothing ever stops
	a run for it. */
TEST(DisplayConnectionWatch, NoDisplayNeverStopsARun) {
	KorvinaTest::MessageRecorder quiet;
	// (the tests run on the offscreen platform)
	const std::unique_ptr<DisplayConnectionWatch> ofApplication = DisplayConnectionWatch::ofApplication();
	DisplayConnectionWatch none;
	DisplayConnectionWatch unreachable(":4999");
	for (const DisplayConnectionWatch * watch : { ofApplication.get(), &none, &unreachable }) {
		EXPECT_FALSE(watch->watching());
		EXPECT_FALSE(watch->lost());
		MonitoringSolverFramework framework(nullptr);
		framework.setDisplayWatch(watch);
		EXPECT_FALSE(framework.stopRequested());
		EXPECT_NO_THROW(framework.beforeStartRow());
	}
}
