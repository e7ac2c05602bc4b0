// The watch of the window's X display connection: a connection that breaks is the run's stop request at once.
#include <gtest/gtest.h>

#include <memory>

#include <ZEK/Exception.h>

#include <KorvinaTest/MessageRecorder.h>

#include "SolverUI/DisplayConnectionWatch.h"
#include "SolverUI/MonitoringSolverFramework.h"

#include "OwnXServer.h"

#ifdef KORVINA_HAVE_XCB
#include <xcb/xcb.h>

namespace {

/*! A connection to the display with a window of its own (as the program's connection has). */
struct WindowConnection {
	explicit WindowConnection(const QString & display) :
		m_connection(xcb_connect(display.toLocal8Bit().constData(), nullptr))
	{
		if (xcb_connection_has_error(m_connection) != 0)
			return;
		xcb_screen_t * screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
		m_window = xcb_generate_id(m_connection);
		xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 0, 0, 100, 100, 0,
						  XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
		// (a round trip: the window exists on the server)
		free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
	}
	~WindowConnection() { xcb_disconnect(m_connection); }
	WindowConnection(const WindowConnection &) = delete;
	WindowConnection & operator=(const WindowConnection &) = delete;

	xcb_connection_t *	m_connection;
	xcb_window_t		m_window = 0;
};

} // namespace


/*! The display is lost while nothing reads the watched connection: its server ends (a desktop or
	remote session closes) or its client is killed on the server (xkill of the window) while the
	server stays. From then on, without any event processed, the watch tells it and the run's stop
	check is true, before the start row too; the user's abort flag stays clear. */
TEST(DisplayConnectionWatch, ALostConnectionIsAStopRequestAtOnce) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	for (const bool serverEnds : { true, false }) {
		SCOPED_TRACE(serverEnds ? "the server ends" : "the window's client is killed");
		KorvinaTest::MessageRecorder quiet;
		OwnXServer server;
		ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
		WindowConnection watched(server.display());
		ASSERT_NE(watched.m_window, 0u);
		DisplayConnectionWatch watch(watched.m_connection);
		ASSERT_TRUE(watch.watching());
		MonitoringSolverFramework framework(nullptr);
		framework.setDisplayWatch(&watch);
		// (another client of the same server comes and goes: the watched connection stands)
		WindowConnection other(server.display());
		ASSERT_NE(other.m_window, 0u);
		for (int i = 0; i < 3; ++i) {
			EXPECT_FALSE(watch.lost());
			EXPECT_FALSE(framework.stopRequested());
		}
		EXPECT_NO_THROW(framework.beforeStartRow());

		if (serverEnds) {
			server.end();
		}
		else {
			xcb_kill_client(other.m_connection, watched.m_window);
			free(xcb_get_input_focus_reply(other.m_connection, xcb_get_input_focus(other.m_connection), nullptr));
			ASSERT_EQ(xcb_connection_has_error(other.m_connection), 0) << "the killing client stays";
		}
		EXPECT_TRUE(watch.lost());
		EXPECT_TRUE(framework.displayLost());
		EXPECT_TRUE(framework.stopRequested());
		EXPECT_THROW(framework.beforeStartRow(), ZEK::Exception);
		EXPECT_FALSE(framework.abortRequested());
		EXPECT_TRUE(watch.lost()) << "once lost, always lost";
	}
}
#endif


/*! Where there is no X connection to watch (another platform), nothing ever stops a run for it. */
TEST(DisplayConnectionWatch, NoConnectionNeverStopsARun) {
	KorvinaTest::MessageRecorder quiet;
	// (the tests run on the offscreen platform)
	const std::unique_ptr<DisplayConnectionWatch> ofApplication = DisplayConnectionWatch::ofApplication();
	DisplayConnectionWatch none;
	DisplayConnectionWatch null(nullptr);
	for (const DisplayConnectionWatch * watch : { ofApplication.get(), &none, &null }) {
		EXPECT_FALSE(watch->watching());
		EXPECT_FALSE(watch->lost());
		MonitoringSolverFramework framework(nullptr);
		framework.setDisplayWatch(watch);
		EXPECT_FALSE(framework.stopRequested());
		EXPECT_NO_THROW(framework.beforeStartRow());
	}
}
