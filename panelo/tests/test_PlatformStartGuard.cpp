#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QProcess>

#include <Panelo/PipedAuthorization.h>
#include <Panelo/PlatformStartGuard.h>
#include <Panelo/WaylandDisplayAnswer.h>
#include <Panelo/XDisplayAnswer.h>
#include <Panelo/XDisplayName.h>
#include <Panelo/DisplayWatchdog.h>

#include "../../solverui/tests/CookieXServer.h"
#include "../../solverui/tests/OwnXServer.h"
#include "../../solverui/tests/RefusingXServer.h"
#include "../../solverui/tests/SlowXServer.h"
#include "../../solverui/tests/XServerProxy.h"
#include "FakeWaylandCompositor.h"

namespace {

/*! Sets or (null) removes an environment variable for its lifetime, then gives back the earlier value. */
class ScopedEnv {
public:
	ScopedEnv(const char * name, const char * value) : m_name(name) {
		const char * earlier = std::getenv(name);
		m_had = earlier != nullptr;
		if (m_had)
			m_earlier = earlier;
		if (value != nullptr)
			::setenv(name, value, 1);
		else
			::unsetenv(name);
	}
	~ScopedEnv() {
		if (m_had)
			::setenv(m_name, m_earlier.c_str(), 1);
		else
			::unsetenv(m_name);
	}
	ScopedEnv(const ScopedEnv &) = delete;
	ScopedEnv & operator=(const ScopedEnv &) = delete;

private:
	const char *	m_name;
	bool			m_had = false;
	std::string		m_earlier;
};

/*! The arguments as a program gets them, its name first. */
struct Arguments {
	explicit Arguments(const std::vector<std::string> & args) : m_args(args) {
		m_args.insert(m_args.begin(), "/opt/Korvina6");
		for (std::string & a : m_args)
			m_argv.push_back(&a[0]);
		m_argv.push_back(nullptr);
	}
	int argc() const { return static_cast<int>(m_args.size()); }
	char ** argv() { return m_argv.data(); }
	std::vector<std::string>	m_args;
	std::vector<char *>			m_argv;
};

} // namespace


TEST(PlatformStartGuard, NamesTheDisplayQtConnectsTo) {
	// as Qt 5.15's X11 platform does: the last -display with a value wins, an empty one is DISPLAY's,
	// the value of another option is none of its own
	const struct {
		std::vector<std::string> args;
		const char * display;	// DISPLAY (null: not set)
		const char * named;
	} rows[] = {
		{ {}, ":7", ":7" },
		{ {}, nullptr, "" },
		{ {}, "", "" },
		{ { "-display", ":3" }, ":7", ":3" },
		{ { "--display", ":3" }, nullptr, ":3" },
		{ { "-display", "" }, ":7", ":7" },
		{ { "-display", "" }, nullptr, "" },
		{ { "-display", ":3", "-display", ":4" }, ":7", ":4" },
		{ { "--display", ":3", "-display", ":4", "project.k6" }, ":7", ":4" },
		{ { "-display", ":3", "-display" }, ":7", ":3" },
		{ { "project.k6", "-display", ":3" }, ":7", ":3" },
		{ { "-name", "-display", ":3" }, ":7", ":7" },
		{ { "-visual", "-display", ":3" }, ":7", ":7" },
		{ { "-title", "-display", ":3" }, ":7", ":7" },
		{ { "-platform", "xcb", "-display", ":3" }, ":7", ":3" },
		{ { "-display", "-platform", "xcb" }, ":7", ":7" },
		{ { "-display", "localhost:3.1" }, nullptr, "localhost:3.1" },
	};
	for (const auto & row : rows) {
		Arguments a(row.args);
		SCOPED_TRACE(::testing::PrintToString(row.args) + " DISPLAY=" + (row.display != nullptr ? row.display : "(not set)"));
		ScopedEnv display("DISPLAY", row.display);
		EXPECT_EQ(Panelo::PlatformStartGuard::qtDisplayName(a.argc(), a.argv()).name(), row.named);
	}
}


TEST(PlatformStartGuard, NamesTheFolderQtLooksForPlatformsInFirst) {
	// as Qt 5.15's application object does: the last -platformpluginpath with a value wins over
	// QT_QPA_PLATFORM_PLUGIN_PATH, an empty one too; the value of another option is none of its own
	const struct {
		std::vector<std::string> args;
		const char * variable;	// QT_QPA_PLATFORM_PLUGIN_PATH (null: not set)
		const char * folder;
	} rows[] = {
		{ {}, nullptr, "" },
		{ {}, "/opt/qt/platforms", "/opt/qt/platforms" },
		{ { "-platformpluginpath", "/b" }, nullptr, "/b" },
		{ { "-platformpluginpath", "/b" }, "/opt/qt/platforms", "/b" },
		{ { "--platformpluginpath", "/b" }, "/opt/qt/platforms", "/b" },
		{ { "-platformpluginpath", "/a", "project.k6", "-platformpluginpath", "/b" }, nullptr, "/b" },
		{ { "-platformpluginpath", "" }, "/opt/qt/platforms", "" },
		{ { "-platformpluginpath", "/a", "-platformpluginpath" }, "/opt/qt/platforms", "/a" },
		{ { "-platformpluginpath", "-platform", "wayland" }, nullptr, "-platform" },
		{ { "-platform", "-platformpluginpath", "/b" }, nullptr, "" },
		{ { "-title", "-platformpluginpath", "/b" }, "/opt/qt/platforms", "/opt/qt/platforms" },
		{ { "-platform", "wayland", "-platformpluginpath", "/b" }, nullptr, "/b" },
	};
	for (const auto & row : rows) {
		Arguments a(row.args);
		SCOPED_TRACE(::testing::PrintToString(row.args) + " QT_QPA_PLATFORM_PLUGIN_PATH="
					 + (row.variable != nullptr ? row.variable : "(not set)"));
		ScopedEnv variable("QT_QPA_PLATFORM_PLUGIN_PATH", row.variable);
		EXPECT_EQ(Panelo::PlatformStartGuard::qtPlatformPluginFolder(a.argc(), a.argv()), row.folder);
	}
}


TEST(PlatformStartGuard, TellsWhetherQtStartsItsX11Platform) {
	// -platform (the last) before QT_QPA_PLATFORM; names in any case, with arguments, and lists
	// Qt tries in turn
	const struct {
		std::vector<std::string> args;
		const char * env;		// QT_QPA_PLATFORM (null: not set)
		bool x11;
		const char * session = nullptr;		// XDG_SESSION_TYPE (null: not set)
		const char * desktop = nullptr;		// XDG_CURRENT_DESKTOP (null: not set)
	} rows[] = {
		{ {}, nullptr, true },
		{ {}, "", true },
		{ {}, "xcb", true },
		{ {}, "XCB", true },
		{ {}, "Xcb:foo=1", true },
		{ {}, "wayland;xcb", true },
		{ {}, "offscreen", false },
		{ {}, "wayland", false },
		{ {}, "xcbx", false },
		{ { "-platform", "offscreen" }, "xcb", false },
		{ { "--platform", "offscreen" }, nullptr, false },
		{ { "-platform", "XCB" }, "offscreen", true },
		{ { "-platform", "offscreen", "-platform", "xcb" }, "offscreen", true },
		{ { "-platform" }, "offscreen", false },
		// an empty -platform names no platform (Qt looks for one named ""), an empty variable none
		{ { "-platform", "" }, nullptr, false },
		{ { "-platform", "" }, "xcb", false },
		{ { "-platform", "xcb", "-platform", "" }, nullptr, false },
		{ {}, "linuxfb:fb=/dev/null", false },
		{ {}, "nosuch;linuxfb", false },
		{ {}, ";xcb", true },
		// without a name, Qt follows a Wayland session, except GNOME's
		{ {}, nullptr, false, "wayland" },
		{ {}, "", false, "Wayland" },
		{ {}, nullptr, true, "wayland", "ubuntu:GNOME" },
		{ {}, "xcb", true, "wayland" },
		{ {}, nullptr, true, "x11" },
		{ {}, nullptr, true, "tty" },
	};
	for (const auto & row : rows) {
		Arguments a(row.args);
		SCOPED_TRACE(::testing::PrintToString(row.args) + " QT_QPA_PLATFORM=" + (row.env != nullptr ? row.env : "(not set)")
			+ " XDG_SESSION_TYPE=" + (row.session != nullptr ? row.session : "(not set)"));
		ScopedEnv platform("QT_QPA_PLATFORM", row.env);
		ScopedEnv session("XDG_SESSION_TYPE", row.session);
		ScopedEnv desktop("XDG_CURRENT_DESKTOP", row.desktop);
		ScopedEnv sessionDesktop("XDG_SESSION_DESKTOP", nullptr);
		EXPECT_EQ(Panelo::PlatformStartGuard::qtPlatformIsX11(a.argc(), a.argv()), row.x11);
	}
}


TEST(PlatformStartGuard, TellsWhetherQtMayConnectToTheXDisplay) {
	// X11 and the EGL platforms that open the X display, in lists and in any case; with none named,
	// also in a Wayland session (Qt goes on to X11 where Wayland's platform cannot start)
	const struct {
		std::vector<std::string> args;
		const char * env;		// QT_QPA_PLATFORM (null: not set)
		bool connects;
		const char * session = nullptr;		// XDG_SESSION_TYPE (null: not set)
	} rows[] = {
		{ {}, nullptr, true },
		{ {}, "", true },
		{ {}, nullptr, true, "wayland" },
		{ {}, "", true, "wayland" },
		{ {}, "xcb", true },
		{ {}, "eglfs", true },
		{ {}, "EGLFS:size=8x8", true },
		{ {}, "minimalegl", true },
		{ {}, "nosuch;MinimalEGL", true },
		{ { "-platform", "eglfs" }, "offscreen", true },
		{ { "-platform", "offscreen" }, "eglfs", false },
		{ {}, "wayland", false, "wayland" },
		{ {}, "offscreen", false },
		{ {}, "linuxfb;vnc", false },
		{ {}, "eglfsx", false },
		{ { "-platform", "" }, nullptr, false },
	};
	for (const auto & row : rows) {
		Arguments a(row.args);
		SCOPED_TRACE(::testing::PrintToString(row.args) + " QT_QPA_PLATFORM=" + (row.env != nullptr ? row.env : "(not set)")
			+ " XDG_SESSION_TYPE=" + (row.session != nullptr ? row.session : "(not set)"));
		ScopedEnv platform("QT_QPA_PLATFORM", row.env);
		ScopedEnv session("XDG_SESSION_TYPE", row.session);
		ScopedEnv desktop("XDG_CURRENT_DESKTOP", "KDE");
		EXPECT_EQ(Panelo::PlatformStartGuard::qtMayConnectToXDisplay(a.argc(), a.argv()), row.connects);
	}
}


TEST(PlatformStartGuard, SaysWhyNoPlatformCouldBeStarted) {
	// what Qt 5.15 says while the application object is made, and its fatal word at the end
	const std::string fatal = "This application failed to start because no Qt platform plugin could be initialized. "
		"Reinstalling the application may fix this problem.\n\nAvailable platform plugins are: linuxfb, xcb.\n";
	const std::string notFound = "Could not find the Qt platform plugin \"%\" in \"\"";
	const std::string notLoaded = "Could not load the Qt platform plugin \"%\" in \"\" even though it was found.";
	const auto said = [](const std::string & pattern, const std::string & name) {
		std::string text = pattern;
		return text.replace(text.find('%'), 1, name);
	};
	const struct {
		const char * name;
		std::vector<std::string> texts;
		std::string fatalText;
		bool x11;
		const char * display;
		std::string message;
		bool lost = false;
		const char * platforms = "";	// as -platform or QT_QPA_PLATFORM named them
		// (what else the guard knows of the display)
		Panelo::PlatformStartGuard::DisplayState state = Panelo::PlatformStartGuard::NotReached;
	} rows[] = {
		{ "X11, display gone", { "could not connect to display :5", said(notLoaded, "xcb") }, fatal, true, ":5",
		  "the display ':5' cannot be reached." },
		{ "X11, none named", { "could not connect to display ", said(notLoaded, "xcb") }, fatal, true, "",
		  "no display is named (DISPLAY is not set)." },
		{ "X11 after another", { said(notFound, "wayland"), said(notLoaded, "xcb") }, fatal, true, ":5",
		  "the display ':5' cannot be reached." },
		{ "X11 said so, not foreseen", { said(notLoaded, "xcb") }, fatal, false, ":5", "the display ':5' cannot be reached." },
		// an empty name is no platform named; a platform named twice is said once
		{ "empty name", { said(notFound, "") }, fatal, false, ":5", "no platform is named (the platform name is empty).", false,
		  "" },
		{ "a list of empty names", { said(notFound, ""), said(notFound, ""), said(notFound, "") }, fatal, false, ":5",
		  "no platform is named (the platform name is empty).", false, ";;" },
		{ "a list of blank names", { said(notFound, " "), said(notFound, "") }, fatal, false, ":5",
		  "no platform is named (the platform name is empty).", false, " ;" },
		{ "empty names beside one", { said(notFound, "nosuch"), said(notFound, ""), said(notFound, "nosuch") }, fatal, false,
		  ":5", "the platform 'nosuch' cannot be found.", false, "nosuch;;NoSuch" },
		{ "X11 after a blank name", { said(notFound, " "), "could not connect to display :5", said(notLoaded, "xcb") }, fatal,
		  true, ":5", "the display ':5' cannot be reached.", false, " ;xcb" },
		{ "X11 twice", { "could not connect to display :5", said(notLoaded, "xcb"), said(notFound, ""),
		  "could not connect to display :5", said(notLoaded, "xcb") }, fatal, true, ":5", "the display ':5' cannot be reached.",
		  false, "xcb;;xcb" },
		{ "two found, not started", { said(notLoaded, "eglfs"), said(notLoaded, "eglfs") }, fatal, false, ":5",
		  "the platform 'eglfs' cannot be started.", false, "eglfs;EGLFS" },
		{ "unknown name", { "QStandardPaths: XDG_RUNTIME_DIR not set", said(notFound, "nosuch") }, fatal, false, ":5",
		  "the platform 'nosuch' cannot be found." },
		// (Qt reads a byte that is no UTF-8 as a letter of Latin-1: the name is the user's)
		{ "a name with a byte that is no UTF-8", { said(notFound, "xc\xc3\xbf" "b") }, fatal, false, ":5",
		  "the platform 'xc\xff" "b' cannot be found.", false, "xc\xff" "b:size=8x8" },
		{ "a name in UTF-8", { said(notFound, "pl\xc3\xa4tform") }, fatal, false, ":5",
		  "the platform 'pl\xc3\xa4tform' cannot be found.", false, "nosuch;pl\xc3\xa4tform" },
		{ "a list of two", { said(notFound, "nosuch"), said(notLoaded, "eglfs") }, fatal, false, ":5",
		  "the platform 'nosuch' cannot be found; the platform 'eglfs' cannot be started." },
		// (Qt says it could not find one it loaded from the folder of -platformpluginpath, which then failed)
		{ "said not found, its plugin where Qt looks", { said(notFound, "Offscreen") }, fatal, false, ":5",
		  "the platform 'Offscreen' cannot be started.", false, "Offscreen" },
		{ "a platform's own fatal word", { "EGLFS: Failed to open /dev/dri/card0" }, "Could not open egl display\n", false, "",
		  "Could not open egl display" },
		// a platform that ends the program itself while it starts is the one after those that failed
		{ "a named platform's own fatal word", { "Could not create the egl surface: error = 0x300b" }, "EGL error", false,
		  ":5", "the platform 'minimalegl' cannot be started.", false, "minimalegl" },
		{ "a named platform's own fatal word after others", { said(notFound, "nosuch"), said(notFound, "") }, "EGL error",
		  false, ":5", "the platform 'nosuch' cannot be found; the platform 'minimalegl' cannot be started.", false,
		  "nosuch;;MinimalEGL:size=8x8;offscreen" },
		{ "a named platform's own fatal word before X11", { "Could not create the egl surface: error = 0x300b" },
		  "EGL error", true, ":5", "the platform 'minimalegl' cannot be started.", false, "minimalegl;xcb" },
		{ "X11's own fatal word after another", { said(notFound, "nosuch") }, "EGL error", true, ":5",
		  "the display ':5' cannot be reached.", false, "nosuch;xcb;minimalegl" },
		{ "none left of the named ones", { said(notFound, "nosuch") }, fatal, false, ":5",
		  "the platform 'nosuch' cannot be found.", false, "nosuch" },
		{ "foreseen X11, nothing said", {}, fatal, true, ":5", "the display ':5' cannot be reached." },
		// (it answered the guard, and had gone when Qt failed on it)
		{ "X11, display lost while set up", { "failed to compile a keymap", said(notLoaded, "xcb") }, fatal, true, ":5",
		  "the display ':5' was lost.", true },
		{ "X11, display lost before it was reached", { "could not connect to display :5", said(notLoaded, "xcb") }, fatal,
		  true, ":5", "the display ':5' was lost.", true },
		// (it refused the guard, or has not the screen named)
		{ "X11, display refuses", { "could not connect to display :5", said(notLoaded, "xcb") }, fatal, true, ":5",
		  "the display ':5' refuses the connection (not authorized).", false, "", Panelo::PlatformStartGuard::Refused },
		{ "X11, display refuses for its own reason", { "could not connect to display :5", said(notLoaded, "xcb") }, fatal, true,
		  ":5", "the display ':5' refuses the connection: Maximum number of clients reached.", false, "",
		  Panelo::PlatformStartGuard::RefusedFor },
		{ "X11, no such screen", { "could not connect to display :5.2", said(notLoaded, "xcb") }, fatal, true, ":5.2",
		  "the display ':5.2' has no screen 2.", false, "", Panelo::PlatformStartGuard::NoSuchScreen },
		{ "not X11, display refuses", { said(notFound, "nosuch") }, fatal, false, ":5", "the platform 'nosuch' cannot be found.",
		  false, "nosuch", Panelo::PlatformStartGuard::Refused },
		{ "X11, none named, nothing lost", { said(notLoaded, "xcb") }, fatal, true, "", "no display is named (DISPLAY is not set).",
		  true },
		{ "not X11, nothing lost", { said(notFound, "nosuch") }, fatal, false, ":5", "the platform 'nosuch' cannot be found.", true },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.name);
		EXPECT_EQ(Panelo::PlatformStartGuard::failureMessage("Korvina6", row.texts, row.fatalText, row.x11, row.display,
															 row.lost ? Panelo::PlatformStartGuard::Lost : row.state,
															 row.platforms, "Maximum number of clients reached"),
				  "Korvina6 cannot be started: " + row.message);
	}
	EXPECT_EQ(Panelo::PlatformStartGuard::silentDisplayMessage("KorvinaSolverUI", ":7"),
			  "KorvinaSolverUI cannot be started: the display ':7' does not answer.");
	EXPECT_EQ(Panelo::PlatformStartGuard::noScreenMessage("KorvinaSolverUI", "linuxfb"),
			  "KorvinaSolverUI cannot be started: the platform 'linuxfb' has no screen.");
}


/*! Qt's Wayland platform ends the program itself when its connection breaks or fails (the
	compositor gone, or one that floods it): while the application object is made and after it,
	as long as the guard lives, the program says its Wayland display lost, and Qt's other words go
	on to the earlier handler. */
TEST(PlatformStartGuard, HoldsTheStandardStreamsTheProgramWasStartedWithout) {
	// a stream closed at the start is held by /dev/null, so the next descriptor opened (the X
	// connection) never takes its number; an open one stays as it is
	struct Case { const char * m_label; std::vector<int> m_closed; };
	const Case cases[] = { { "none", {} }, { "stdin", { 0 } }, { "stdout", { 1 } }, { "stderr", { 2 } },
						   { "stdout and stderr", { 1, 2 } }, { "all three", { 0, 1, 2 } } };
	struct stat null{};
	ASSERT_EQ(::stat("/dev/null", &null), 0);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_label);
		int report[2];
		ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
		// the report's pipe above the standard streams, where no closing touches it
		const int writer = ::fcntl(report[1], F_DUPFD_CLOEXEC, 10);
		::close(report[1]);
		const pid_t child = ::fork();
		ASSERT_GE(child, 0);
		if (child == 0) {
			struct stat before[3] = {};
			for (int fd = 0; fd <= 2; ++fd)
				::fstat(fd, &before[fd]);
			for (int fd : c.m_closed)
				::close(fd);
			Panelo::PlatformStartGuard::holdClosedStandardStreams();
			const int next = ::open("/dev/null", O_RDONLY);
			char result[4] = { next > 2 ? 'y' : 'n', 'y', 'y', 'y' };
			for (int fd = 0; fd <= 2; ++fd) {
				struct stat now{};
				const bool closed = std::find(c.m_closed.begin(), c.m_closed.end(), fd) != c.m_closed.end();
				const struct stat & expected = closed ? null : before[fd];
				if (::fstat(fd, &now) != 0 || now.st_dev != expected.st_dev || now.st_ino != expected.st_ino)
					result[1 + fd] = 'n';
			}
			const bool written = ::write(writer, result, sizeof result) == static_cast<ssize_t>(sizeof result);
			::_exit(written ? 0 : 1);
		}
		::close(writer);
		char result[5] = {};
		EXPECT_EQ(::read(report[0], result, 4), 4);
		::close(report[0]);
		int status = 0;
		ASSERT_EQ(::waitpid(child, &status, 0), child);
		EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
		// the next descriptor above the streams; each stream /dev/null where it was closed, else its own
		EXPECT_STREQ(result, "yyyy");
	}
}


TEST(PlatformStartGuard, SaysAWaylandConnectionQtEndsAsTheDisplayLost) {
	const ScopedEnv wayland("WAYLAND_DISPLAY", "wl-gone");
	const ScopedEnv handedOver("WAYLAND_SOCKET", nullptr);
	const char * const broke = "The Wayland connection broke. Did the Wayland compositor die?";
	const char * const failed = "The Wayland connection experienced a fatal error: Resource temporarily unavailable";
	enum class Moment { Guarding, Released, GuardEnded };
	const struct { const char * name; Moment moment; const char * text; const char * said; } rows[] = {
		{ "broken while the application object is made", Moment::Guarding, broke,
		  "Korvina6 cannot be started: the Wayland display 'wl-gone' was lost\\.\n" },
		{ "failed while the application object is made", Moment::Guarding, failed,
		  "Korvina6 cannot be started: the Wayland display 'wl-gone' was lost\\.\n" },
		{ "broken after it", Moment::Released, broke, "Korvina6 ended: the Wayland display 'wl-gone' was lost\\.\n" },
		{ "failed after it", Moment::Released, failed, "Korvina6 ended: the Wayland display 'wl-gone' was lost\\.\n" },
		// (Qt's words are its own again: the program goes on here)
		{ "failed once the guard ended", Moment::GuardEnded, failed, nullptr },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.name);
		const auto qtSays = [&row]() {
			Arguments arguments({ "-platform", "offscreen" });
			{
				Panelo::PlatformStartGuard guard(arguments.argc(), arguments.argv());
				if (row.moment != Moment::Guarding)
					guard.release();
				qWarning("QStandardPaths: XDG_RUNTIME_DIR not set");
				if (row.moment != Moment::GuardEnded)
					qWarning("%s", row.text);
			}
			qWarning("%s", row.text);
			std::fflush(stderr);
			std::_Exit(0);
		};
		if (row.said != nullptr)
			EXPECT_EXIT(qtSays(), ::testing::ExitedWithCode(1), row.said);
		else
			EXPECT_EXIT(qtSays(), ::testing::ExitedWithCode(0), "Resource temporarily unavailable");
	}
}


TEST(XDisplayName, TellsTheNumberAndSocketOfALocalDisplay) {
	// [unix]:N[.S] is a display of this machine, as the X library reads it; a host or a path of its
	// own is none
	const struct { const char * name; int number; const char * path; } rows[] = {
		{ ":0", 0, "/tmp/.X11-unix/X0" },
		{ ":880", 880, "/tmp/.X11-unix/X880" },
		{ ":12.0", 12, "/tmp/.X11-unix/X12" },
		{ "unix:7.1", 7, "/tmp/.X11-unix/X7" },
		{ ":07", 7, "/tmp/.X11-unix/X7" },
		{ ":999999999", 999999999, "/tmp/.X11-unix/X999999999" },
		{ "", -1, "" },
		{ ":", -1, "" },
		{ ":1.", -1, "" },
		{ ":1.x", -1, "" },
		{ ":x", -1, "" },
		{ ":-1", -1, "" },
		{ ":1234567890", -1, "" },
		{ "unix:", -1, "" },
		{ "host:0", -1, "" },
		{ "localhost:10.0", -1, "" },
		{ "/tmp/launch-xyz/org.x:0", -1, "" },
	};
	for (const auto & row : rows) {
		const Panelo::XDisplayName display(row.name);
		EXPECT_EQ(display.name(), row.name);
		EXPECT_EQ(display.localNumber(), row.number) << row.name;
		EXPECT_EQ(display.serverSocketPath(), row.path) << row.name;
	}
	const struct { const char * name; int screen; } screens[] = {
		{ ":0", 0 }, { ":7.1", 1 }, { "unix:7.12", 12 }, { "localhost:10.2", 2 }, { "host.example.org:0", 0 }, { ":1.x", 0 }, { "", 0 },
	};
	for (const auto & row : screens)
		EXPECT_EQ(Panelo::XDisplayName(row.name).screen(), row.screen) << row.name;
	EXPECT_TRUE(Panelo::XDisplayName().empty());
	EXPECT_FALSE(Panelo::XDisplayName("host:0").empty());
}


#ifdef KORVINA_HAVE_XCB
TEST(XDisplayAnswer, TellsAnAnsweringServerFromASilentOneAndFromNone) {
	// a stopped server takes the connection and never answers: the question ends all the same
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	OwnXServer server;
	ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
	const std::string display = server.display().toStdString();
	EXPECT_EQ(Panelo::XDisplayAnswer::ask(display, 20000), Panelo::XDisplayAnswer::Answers);
	EXPECT_EQ(Panelo::XDisplayAnswer::ask(display + ".0", 20000), Panelo::XDisplayAnswer::Answers);
	EXPECT_EQ(Panelo::XDisplayAnswer::ask(display + ".1", 20000), Panelo::XDisplayAnswer::NoSuchScreen);
	const pid_t pid = static_cast<pid_t>(server.processId());
	ASSERT_EQ(::kill(pid, SIGSTOP), 0);
	const Panelo::XDisplayAnswer::Result stopped = Panelo::XDisplayAnswer::ask(display, 300);
	::kill(pid, SIGCONT);
	EXPECT_EQ(stopped, Panelo::XDisplayAnswer::Silent);
	// (the server answers again once it goes on)
	EXPECT_EQ(Panelo::XDisplayAnswer::ask(display, 20000), Panelo::XDisplayAnswer::Answers);
	server.end();
	EXPECT_EQ(Panelo::XDisplayAnswer::ask(display, 20000), Panelo::XDisplayAnswer::Unreachable);
	EXPECT_EQ(Panelo::XDisplayAnswer::ask("", 20000), Panelo::XDisplayAnswer::Unreachable);
	EXPECT_EQ(Panelo::XDisplayAnswer::ask("no such display", 20000), Panelo::XDisplayAnswer::Unreachable);
}
#endif


#ifdef KORVINA_HAVE_XCB
/*! A slow display, each reply late but every one coming, is waited for: the limit holds for each
	reply (the set-up's, the round trip's), not for the question as a whole; the watchdog does not
	end it either, while a watching that lasts past its bound ends however the display answers. */
TEST(XDisplayAnswer, WaitsForASlowServerAsLongAsItsRepliesCome) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	OwnXServer server;
	ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
	SlowXServer slow(server.display(), 800);
	ASSERT_FALSE(slow.display().isEmpty()) << "no display to take";
	const std::string display = slow.display().toStdString();
	// (two replies 0.8 s late: 1.6 s for the question, each well within 5 s of the one before, as a
	// loaded machine needs; a limit of 0.3 s is shorter than either)
	EXPECT_EQ(Panelo::XDisplayAnswer::ask(display, 5000), Panelo::XDisplayAnswer::Answers);
	EXPECT_EQ(Panelo::XDisplayAnswer::ask(display, 300), Panelo::XDisplayAnswer::Silent);
	{
		// a server whose set-up succeeded lives: a reply it holds (another client's grab) is waited for
		// as long as the caller gives
		XServerProxy grabbed(server.display(), -1, 0, 6000);
		ASSERT_FALSE(grabbed.display().isEmpty()) << "no display to take";
		std::string reason;
		EXPECT_EQ(Panelo::XDisplayAnswer::ask(grabbed.display().toStdString(), 2000, reason, 30000), Panelo::XDisplayAnswer::Answers);
	}
	{
		XServerProxy grabbed(server.display(), -1, 0, 20000);
		ASSERT_FALSE(grabbed.display().isEmpty()) << "no display to take";
		std::string reason;
		EXPECT_EQ(Panelo::XDisplayAnswer::ask(grabbed.display().toStdString(), 500, reason, 1000), Panelo::XDisplayAnswer::Silent);
	}
	std::atomic<int> calls{ 0 };
	{
		Panelo::DisplayWatchdog watchdog(Panelo::DisplayWatchdog::xDisplay(display, 5000), 200, 0, [&calls]() { ++calls; });
		std::this_thread::sleep_for(std::chrono::milliseconds(4000));
	}
	EXPECT_EQ(calls, 0) << "a slow display was taken for a silent one";
	// a display that answers every question, while the program's own connection makes no start
	calls = 0;
	const auto made = std::chrono::steady_clock::now();
	{
		Panelo::DisplayWatchdog watchdog(Panelo::DisplayWatchdog::xDisplay(server.display().toStdString(), 1000), 200, 1500, [&calls]() { ++calls; });
		for (int i = 0; i < 500 && calls == 0; ++i)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
		EXPECT_EQ(calls, 1);
		EXPECT_GE(std::chrono::steady_clock::now() - made, std::chrono::milliseconds(1400));
		std::this_thread::sleep_for(std::chrono::milliseconds(500));
	}
	EXPECT_EQ(calls, 1);
}
#endif


#ifdef KORVINA_HAVE_XCB
TEST(DisplayWatchdog, CallsOnceTheDisplayStopsAnsweringAndNeverWhileItAnswers) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	OwnXServer server;
	ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
	const std::string display = server.display().toStdString();
	std::atomic<int> calls{ 0 };
	const auto waitFor = [&calls](int count, int ms) {
		for (int i = 0; i < ms / 10 && calls < count; ++i)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
	};
	{
		// an answering display is asked again and again, and the watching ends at once with the object
		Panelo::DisplayWatchdog watchdog(Panelo::DisplayWatchdog::xDisplay(display, 500), 500, 0, [&calls]() { ++calls; });
		waitFor(1, 1800);
	}
	EXPECT_EQ(calls, 0);
	const pid_t pid = static_cast<pid_t>(server.processId());
	{
		Panelo::DisplayWatchdog watchdog(Panelo::DisplayWatchdog::xDisplay(display, 500), 500, 0, [&calls]() { ++calls; });
		// (answered before it stops)
		std::this_thread::sleep_for(std::chrono::milliseconds(700));
		ASSERT_EQ(::kill(pid, SIGSTOP), 0);
		waitFor(1, 5000);
		::kill(pid, SIGCONT);
		// (called once: the watching ends with the call)
		std::this_thread::sleep_for(std::chrono::milliseconds(500));
	}
	EXPECT_EQ(calls, 1);
	{
		// a watching that ends before its first question asks nothing
		const auto made = std::chrono::steady_clock::now();
		{
			Panelo::DisplayWatchdog watchdog(Panelo::DisplayWatchdog::xDisplay(display, 60000), 60000, 0, [&calls]() { ++calls; });
		}
		EXPECT_LT(std::chrono::steady_clock::now() - made, std::chrono::seconds(5));
	}
	EXPECT_EQ(calls, 1);
}
#endif


#ifdef KORVINA_HAVE_XCB
TEST(XDisplayAnswer, TellsAServerThatRefusesTheProgramWithoutItsCookie) {
	if (!xvfbAvailable() || QProcess::execute("sh", { "-c", "command -v xauth >/dev/null" }) != 0)
		GTEST_SKIP() << "no Xvfb or xauth";
	// a server of its own that takes only the clients with the cookie of its authorization file
	CookieXServer server;
	const QString display = server.display();
	const QString cookies = server.cookies();
	ASSERT_FALSE(display.isEmpty()) << "Xvfb did not start";
	{
		ScopedEnv without("XAUTHORITY", "/nonexistent/cookies");
		EXPECT_EQ(Panelo::XDisplayAnswer::ask(display.toStdString(), 20000), Panelo::XDisplayAnswer::Refused);
	}
	{
		ScopedEnv with("XAUTHORITY", cookies.toLocal8Bit().constData());
		EXPECT_EQ(Panelo::XDisplayAnswer::ask(display.toStdString(), 20000), Panelo::XDisplayAnswer::Answers);
	}
	// (named with a host, as a forwarded or remote display is, it is asked over TCP)
	CookieXServer overTcp(true);
	ASSERT_FALSE(overTcp.display().isEmpty()) << "Xvfb did not start";
	ScopedEnv without("XAUTHORITY", "/nonexistent/cookies");
	for (const QString & name : { "localhost" + overTcp.display(), "127.0.0.1" + overTcp.display(), "tcp/localhost" + overTcp.display() })
		EXPECT_EQ(Panelo::XDisplayAnswer::ask(name.toStdString(), 20000), Panelo::XDisplayAnswer::Refused) << name.toStdString();
}


TEST(XDisplayAnswer, TellsAServerOfAnotherProtocolFromASilentOne) {
	// a web server on the display's socket answers at once, never as X; a silent one says nothing
	ScopedEnv without("XAUTHORITY", "/nonexistent/cookies");
	RefusingXServer web("HTTP/1.1 400 Bad Request\r\n\r\n", true);
	ASSERT_FALSE(web.display().isEmpty()) << "no display to take";
	EXPECT_EQ(Panelo::XDisplayAnswer::ask(web.display().toStdString(), 5000), Panelo::XDisplayAnswer::NotXServer);
	RefusingXServer silent("", true);
	ASSERT_FALSE(silent.display().isEmpty()) << "no display to take";
	EXPECT_EQ(Panelo::XDisplayAnswer::ask(silent.display().toStdString(), 1000), Panelo::XDisplayAnswer::Silent);
}


/*! A display whose server takes no more connections: its socket listens but never accepts and its
	queue is full (as a hung server's fills), so that a plain connect() waits for ever. */
TEST(XDisplayAnswer, EndsOnADisplayWhoseServerTakesNoConnection) {
	int listener = -1;
	const int number = takeFreeTestDisplay([&listener](int n) {
		listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		testDisplaySocketPath(n).copy(address.sun_path, sizeof(address.sun_path) - 1);
		if (listener >= 0 && (::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0
							  || ::listen(listener, 0) != 0)) {
			::close(listener);
			listener = -1;
		}
		return listener >= 0;
	});
	const std::string socketPath = number >= 0 ? testDisplaySocketPath(number) : std::string();
	const std::string lockPath = number >= 0 ? testDisplayLockPath(number) : std::string();
	ASSERT_GE(listener, 0) << "no display to take";
	const std::string display = ":" + socketPath.substr(socketPath.rfind('X') + 1);
	// the queue filled by clients of the test's own that are never taken
	std::vector<int> waiting;
	for (int i = 0; i < 64; ++i) {
		const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
		if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
			::close(fd);
			break;
		}
		waiting.push_back(fd);
	}
	// (the question is asked on a thread of the test's own, so that a hang fails the test instead
	// of holding it)
	auto result = std::make_shared<std::atomic<int>>(-1);
	std::thread asking([display, result]() { *result = Panelo::XDisplayAnswer::ask(display, 500); });
	const auto start = std::chrono::steady_clock::now();
	while (*result < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	const bool ended = *result >= 0;
	if (ended)
		asking.join();
	else
		asking.detach();
	EXPECT_TRUE(ended) << "the question waits for a connection the server never takes";
	if (ended) {
		EXPECT_EQ(*result, Panelo::XDisplayAnswer::Silent);
	}
	for (int fd : waiting)
		::close(fd);
	::close(listener);
	::unlink(socketPath.c_str());
	::unlink(lockPath.c_str());
}


TEST(PlatformStartGuard, AQuestionWithoutAnswerNamesAnAuthorizationFileWhoseReadingNeverEnds) {
	const std::string fifo = "/tmp/korvina_" + std::to_string(::getpid()) + "_cookies_fifo";
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
	const struct { const char * cookies; bool named; } rows[] = {
		{ "/dev/zero", true },
		{ fifo.c_str(), true },
		{ "/dev/null", false },		// an empty file
		{ "/nonexistent/cookies", false },
		{ nullptr, false },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.cookies != nullptr ? row.cookies : "(not set)");
		ScopedEnv cookies("XAUTHORITY", row.cookies);
		EXPECT_EQ(Panelo::PlatformStartGuard::silentQuestionMessage("Korvina6", ":7"), row.named
				  ? "Korvina6 cannot be started: the authorization file '" + std::string(row.cookies) + "' (XAUTHORITY) cannot be read."
				  : "Korvina6 cannot be started: the display ':7' does not answer.");
	}
	::unlink(fifo.c_str());
	// where XAUTHORITY is not set (or empty), the X library reads .Xauthority in the home folder
	const std::string home = "/tmp/korvina_" + std::to_string(::getpid()) + "_home";
	ASSERT_EQ(::mkdir(home.c_str(), 0700), 0);
	const std::string defaultCookies = home + "/.Xauthority";
	ASSERT_EQ(::mkfifo(defaultCookies.c_str(), 0600), 0);
	ScopedEnv homeFolder("HOME", home.c_str());
	for (const char * cookies : { static_cast<const char *>(nullptr), "" }) {
		ScopedEnv variable("XAUTHORITY", cookies);
		EXPECT_EQ(Panelo::PlatformStartGuard::silentQuestionMessage("Korvina6", ":7"),
				  "Korvina6 cannot be started: the authorization file '" + defaultCookies + "' cannot be read.");
	}
	::unlink(defaultCookies.c_str());
	::rmdir(home.c_str());
}


/*! The whole file a kept path names (empty: none). */
std::string fileText(const std::string & path) {
	std::string text;
	if (FILE * file = std::fopen(path.c_str(), "rb")) {
		char chunk[4096];
		for (std::size_t n; (n = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
			text.append(chunk, n);
		std::fclose(file);
	}
	return text;
}


/*! A pipe of cookies is read once, to its end, and kept for every reader; one that is not read to
	its end in time (nobody writes it, its writer says nothing) cannot be read, one that holds more
	than cookies do is too large; any other file is left to its readers. */
TEST(PlatformStartGuard, APipeOfCookiesIsKeptForEveryReader) {
	const std::string cookie("\x01\x00\x00\x04host\x00\x01" "0\x00\x12MIT-MAGIC-COOKIE-1\x00\x10" "0123456789abcdef", 47);
	int fed[2] = { -1, -1 };
	ASSERT_EQ(::pipe2(fed, O_CLOEXEC), 0);
	ASSERT_EQ(::write(fed[1], cookie.data(), cookie.size()), static_cast<ssize_t>(cookie.size()));
	::close(fed[1]);
	std::string kept;
	EXPECT_EQ(Panelo::PipedAuthorization::keep("/dev/fd/" + std::to_string(fed[0]), 2000, kept), Panelo::PipedAuthorization::Kept);
	::close(fed[0]);
	for (int reader = 0; reader < 2; ++reader)
		EXPECT_EQ(fileText(kept), cookie) << kept;
	struct stat status{};
	EXPECT_TRUE(::stat(kept.c_str(), &status) == 0 && S_ISREG(status.st_mode)) << kept;

	// (a writer that holds the pipe open and says nothing, and one that gives more than cookies fill)
	const std::string fifo = "/tmp/korvina_" + std::to_string(::getpid()) + "_kept_fifo";
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
	int silent[2] = { -1, -1 };
	ASSERT_EQ(::pipe2(silent, O_CLOEXEC), 0);
	int endless[2] = { -1, -1 };
	ASSERT_EQ(::pipe2(endless, O_CLOEXEC), 0);
	std::thread flood([fd = endless[1]]() {
		// (the pipe is closed by its reader before the end: the write fails, no signal ends the tests)
		sigset_t broken;
		sigemptyset(&broken);
		sigaddset(&broken, SIGPIPE);
		pthread_sigmask(SIG_BLOCK, &broken, nullptr);
		const std::string chunk(4096, 'x');
		for (std::size_t written = 0; written <= Panelo::PipedAuthorization::MAX_BYTES; written += chunk.size())
			if (::write(fd, chunk.data(), chunk.size()) <= 0)
				break;
		::close(fd);
	});
	const struct { std::string path; Panelo::PipedAuthorization::Result result; } rows[] = {
		{ fifo, Panelo::PipedAuthorization::Unreadable },		// nobody writes it
		{ "/dev/fd/" + std::to_string(silent[0]), Panelo::PipedAuthorization::Unreadable },
		{ "/dev/fd/" + std::to_string(endless[0]), Panelo::PipedAuthorization::TooLarge },
		{ "/dev/null", Panelo::PipedAuthorization::NotPiped },
		{ "/nonexistent/cookies", Panelo::PipedAuthorization::NotPiped },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.path);
		const auto start = std::chrono::steady_clock::now();
		EXPECT_EQ(Panelo::PipedAuthorization::keep(row.path, 500, kept), row.result);
		EXPECT_TRUE(kept.empty()) << kept;
		EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
	}
	flood.join();
	// (the reading left blocked in the pipe nobody writes ends once a writer comes and goes)
	::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
	::unlink(fifo.c_str());
	for (int fd : { silent[1], silent[0], endless[0] })
		::close(fd);
}


/*! The reading end of a pipe that holds the bytes, its writer gone. */
int pipeOf(const std::string & bytes) {
	int fds[2] = { -1, -1 };
	if (::pipe2(fds, O_CLOEXEC) != 0)
		return -1;
	if (::write(fds[1], bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
		::close(fds[0]);
		fds[0] = -1;
	}
	::close(fds[1]);
	return fds[0];
}


/*! The kept cookies never stand for a standard stream the program was started without (its output
	would go into them), and where the entry of their descriptor does not reach them (no /proc) they
	are kept in a file of the user's own, in a folder of its own, gone when the process ends. */
TEST(PlatformStartGuard, KeptCookiesAreReachedByTheirNameAndTakeNoStandardStream) {
	const std::string cookie("\x01\x00\x00\x04host\x00\x01" "0\x00\x12MIT-MAGIC-COOKIE-1\x00\x10" "0123456789abcdef", 47);
	{
		const int fed = pipeOf(cookie);
		ASSERT_GE(fed, 0);
		const int input = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
		ASSERT_GE(input, 0);
		::close(STDIN_FILENO);
		std::string kept;
		const Panelo::PipedAuthorization::Result result = Panelo::PipedAuthorization::keep("/dev/fd/" + std::to_string(fed), 2000, kept);
		::dup2(input, STDIN_FILENO);
		::close(input);
		::close(fed);
		EXPECT_EQ(result, Panelo::PipedAuthorization::Kept);
		ASSERT_EQ(kept.compare(0, 14, "/proc/self/fd/"), 0) << kept;
		const int descriptor = std::atoi(kept.c_str() + 14);
		EXPECT_GE(descriptor, 3) << kept;
		EXPECT_EQ(fileText(kept), cookie);
		if (descriptor > STDERR_FILENO)
			::close(descriptor);
	}
	char folder[] = "/tmp/korvina_runtime_XXXXXX";
	char unreached[] = "/tmp/korvina_no_descriptors_XXXXXX";
	ASSERT_NE(::mkdtemp(folder), nullptr);
	ASSERT_NE(::mkdtemp(unreached), nullptr);
	const struct { const char * runtime; std::string keptIn; } rows[] = {
		{ folder, folder },
		{ nullptr, "/tmp" },
		{ "/nonexistent/run", "/tmp" },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.runtime != nullptr ? row.runtime : "(no XDG_RUNTIME_DIR)");
		ScopedEnv runtime("XDG_RUNTIME_DIR", row.runtime);
		const int fed = pipeOf(cookie);
		ASSERT_GE(fed, 0);
		std::string kept;
		EXPECT_EQ(Panelo::PipedAuthorization::keep("/dev/fd/" + std::to_string(fed), 2000, kept, unreached), Panelo::PipedAuthorization::Kept);
		::close(fed);
		const std::string keptFolder = kept.substr(0, kept.rfind('/'));
		EXPECT_EQ(keptFolder.substr(0, keptFolder.rfind('/')), row.keptIn) << kept;
		EXPECT_EQ(fileText(kept), cookie) << kept;
		struct stat file{};
		struct stat place{};
		ASSERT_EQ(::lstat(kept.c_str(), &file), 0) << kept;
		ASSERT_EQ(::lstat(keptFolder.c_str(), &place), 0) << keptFolder;
		EXPECT_TRUE(S_ISREG(file.st_mode) && (file.st_mode & 07777) == 0600) << std::oct << file.st_mode;
		EXPECT_TRUE(S_ISDIR(place.st_mode) && (place.st_mode & 07777) == 0700) << std::oct << place.st_mode;
		Panelo::PipedAuthorization::forget();
		EXPECT_NE(::access(kept.c_str(), F_OK), 0) << kept;
		EXPECT_NE(::access(keptFolder.c_str(), F_OK), 0) << keptFolder;
	}
	// (a process that keeps them and ends leaves nothing of them)
	int told[2] = { -1, -1 };
	ASSERT_EQ(::pipe2(told, O_CLOEXEC), 0);
	const pid_t child = ::fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		::setenv("XDG_RUNTIME_DIR", folder, 1);
		std::string kept;
		if (Panelo::PipedAuthorization::keep("/dev/fd/" + std::to_string(pipeOf(cookie)), 2000, kept, unreached) == Panelo::PipedAuthorization::Kept)
			(void)!::write(told[1], kept.data(), kept.size());
		std::exit(0);
	}
	::close(told[1]);
	std::string kept;
	char chunk[256];
	for (ssize_t n; (n = ::read(told[0], chunk, sizeof(chunk))) > 0;)
		kept.append(chunk, static_cast<std::size_t>(n));
	::close(told[0]);
	int status = 0;
	::waitpid(child, &status, 0);
	ASSERT_FALSE(kept.empty());
	EXPECT_NE(::access(kept.c_str(), F_OK), 0) << kept;
	EXPECT_NE(::access(kept.substr(0, kept.rfind('/')).c_str(), F_OK), 0) << kept;
	EXPECT_EQ(::rmdir(folder), 0) << "the runtime folder holds something still";
	::rmdir(unreached);
}


/*! A FUSE mount of a folder (bindfs) whose daemon can be stopped: a file system that does not
	answer, as a stale network mount. */
class StoppableMount {
public:
	StoppableMount() {
		char source[] = "/tmp/korvina_mount_source_XXXXXX";
		char point[] = "/tmp/korvina_mount_point_XXXXXX";
		if (::mkdtemp(source) == nullptr || ::mkdtemp(point) == nullptr)
			return;
		m_source = source;
		m_point = point;
		m_daemon.start("bindfs", { "-f", source, point });
		if (!m_daemon.waitForStarted(5000))
			return;
		// (mounted once the point is another file system than its folder's)
		struct stat folder{};
		::stat("/tmp", &folder);
		for (int i = 0; i < 250 && !m_mounted; ++i) {
			struct stat status{};
			m_mounted = ::stat(point, &status) == 0 && status.st_dev != folder.st_dev;
			if (!m_mounted)
				std::this_thread::sleep_for(std::chrono::milliseconds(20));
		}
	}
	~StoppableMount() {
		if (m_daemon.state() != QProcess::NotRunning) {
			::kill(static_cast<pid_t>(m_daemon.processId()), SIGCONT);
			QProcess::execute("fusermount", { "-u", QString::fromStdString(m_point) });
			m_daemon.terminate();
			if (!m_daemon.waitForFinished(5000))
				m_daemon.kill();
			m_daemon.waitForFinished(5000);
		}
		if (!m_point.empty())
			::rmdir(m_point.c_str());
		if (!m_source.empty()) {
			std::remove((m_source + "/.Xauthority").c_str());
			::rmdir(m_source.c_str());
		}
	}
	StoppableMount(const StoppableMount &) = delete;
	StoppableMount & operator=(const StoppableMount &) = delete;

	bool mounted() const { return m_mounted; }
	const std::string & source() const { return m_source; }
	const std::string & point() const { return m_point; }
	/*! Stops the daemon: the file system answers nothing from now on. */
	bool stop() { return ::kill(static_cast<pid_t>(m_daemon.processId()), SIGSTOP) == 0; }

private:
	std::string	m_source;
	std::string	m_point;
	QProcess	m_daemon;
	bool		m_mounted = false;
};


/*! A file the X library is still reading when the bound is reached (one of many gigabytes; the
	library holds it open while it reads), or one on a file system that does not answer where the
	library cannot get in, is named, and the look at it is bounded too; a library that got through
	the file (its file system slow, the library waiting on its server) leaves the display named. */
TEST(PlatformStartGuard, AQuestionWithoutAnswerNamesAnAuthorizationFileTheXLibraryIsHeldIn) {
	const std::string cookies = "/tmp/korvina_" + std::to_string(::getpid()) + "_cookies";
	{
		std::FILE * file = std::fopen(cookies.c_str(), "w");
		ASSERT_NE(file, nullptr);
		std::fputs("not read to its end", file);
		std::fclose(file);
	}
	const std::string named = "Korvina6 cannot be started: the authorization file '" + cookies + "' (XAUTHORITY) cannot be read.";
	const std::string silent = "Korvina6 cannot be started: the display ':7' does not answer.";
	ScopedEnv variable("XAUTHORITY", cookies.c_str());
	EXPECT_EQ(Panelo::PlatformStartGuard::silentQuestionMessage("Korvina6", ":7"), silent);
	{
		std::FILE * reading = std::fopen(cookies.c_str(), "r");
		ASSERT_NE(reading, nullptr);
		EXPECT_EQ(Panelo::PlatformStartGuard::silentQuestionMessage("Korvina6", ":7"), named);
		// (read to its end and still open, as by a reader that has not closed it yet: it holds no one)
		while (std::fgetc(reading) != EOF) {
		}
		EXPECT_EQ(Panelo::PlatformStartGuard::silentQuestionMessage("Korvina6", ":7"), silent);
		std::fclose(reading);
	}
	std::remove(cookies.c_str());
	if (QProcess::execute("sh", { "-c", "command -v bindfs && command -v fusermount && test -w /dev/fuse" }) != 0)
		GTEST_SKIP() << "no bindfs, or no FUSE for this user";
	StoppableMount mount;
	ASSERT_TRUE(mount.mounted()) << "bindfs did not mount";
	std::fclose(std::fopen((mount.source() + "/.Xauthority").c_str(), "w"));
	ASSERT_TRUE(mount.stop());
	const std::string stale = mount.point() + "/.Xauthority";
	const std::string home = mount.point();
	const struct { const char * name; const char * cookies; const char * home; bool libraryInTheFile; std::string said; } rows[] = {
		{ "the library past the file", stale.c_str(), nullptr, false, silent },
		{ "XAUTHORITY there", stale.c_str(), nullptr, true,
		  "Korvina6 cannot be started: the authorization file '" + stale + "' (XAUTHORITY) cannot be read." },
		{ "HOME there", nullptr, home.c_str(), true, "Korvina6 cannot be started: the authorization file '" + stale + "' cannot be read." },
	};
	bool libraryInTheFile = false;
	for (const auto & row : rows) {
		SCOPED_TRACE(row.name);
		if (row.libraryInTheFile && !libraryInTheFile) {
			// (a thread that opens the file as the X library does, and waits there until the file system answers)
			std::thread([stale]() {
				const int fd = ::open(stale.c_str(), O_RDONLY | O_CLOEXEC);
				if (fd >= 0)
					::close(fd);
			}).detach();
			std::this_thread::sleep_for(std::chrono::milliseconds(300));
			libraryInTheFile = true;
		}
		ScopedEnv cookiesThere("XAUTHORITY", row.cookies);
		ScopedEnv homeThere("HOME", row.home);
		// (asked on a thread of the test's own, so that a hang fails the test instead of holding it)
		struct Said {
			std::mutex			m_mutex;
			bool				m_ended = false;
			std::string			m_message;
		};
		const auto said = std::make_shared<Said>();
		std::thread([said]() {
			const std::string message = Panelo::PlatformStartGuard::silentQuestionMessage("Korvina6", ":7");
			std::lock_guard<std::mutex> lock(said->m_mutex);
			said->m_message = message;
			said->m_ended = true;
		}).detach();
		bool ended = false;
		const auto start = std::chrono::steady_clock::now();
		while (!ended && std::chrono::steady_clock::now() - start < std::chrono::seconds(10)) {
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
			std::lock_guard<std::mutex> lock(said->m_mutex);
			ended = said->m_ended;
		}
		ASSERT_TRUE(ended) << "the wording waits on the file system";
		std::lock_guard<std::mutex> lock(said->m_mutex);
		EXPECT_EQ(said->m_message, row.said);
	}
}


TEST(XDisplayAnswer, ShowsTheControlCharactersOfANameEscapedInOneLine) {
	// (what a line never holds, as a server's reason loses it, is shown in a name the user gave; so
	// are the bytes that are no UTF-8)
	const struct { const char * text; const char * line; } rows[] = {
		{ "the display ':7' cannot be reached.", "the display ':7' cannot be reached." },
		{ "':7349\nsecond line'", "':7349\\nsecond line'" },
		{ "':7349\x1b[2J\x1b[31mX'", "':7349\\x1b[2J\\x1b[31mX'" },
		{ "a\tb\r\x7f\x01", "a\\tb\\r\\x7f\\x01" },
		{ "'/home/Jörg/C:\\x'", "'/home/Jörg/C:\\x'" },
		// bytes that are no UTF-8: lone, cut short, too long a form, a surrogate, past U+10FFFF
		{ ":74\xff\xfe" "49", ":74\\xff\\xfe49" },
		{ "wl-\xc3", "wl-\\xc3" },
		{ "\xc3(\xa9", "\\xc3(\\xa9" },
		{ "\xc0\xaf", "\\xc0\\xaf" },
		{ "\xe0\x80\xaf", "\\xe0\\x80\\xaf" },
		{ "\xed\xa0\x80", "\\xed\\xa0\\x80" },
		{ "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80" },
		{ "\xe2\x82\xac \xf0\x9f\x98\x80", "\xe2\x82\xac \xf0\x9f\x98\x80" },
		// C1 controls (the 8-bit CSI, NEL) and the marks that turn the text's direction, in UTF-8;
		// the characters beside them are left
		{ ":73\xc2\x9b" "2J99", ":73\\u009b2J99" },
		{ "\xc2\x80\xc2\x85x\xc2\x9f\xc2\xa0", "\\u0080\\u0085x\\u009f\xc2\xa0" },
		{ "a\xe2\x80\xaa\xe2\x80\xae" "evil\xe2\x81\xa6\xe2\x81\xa9", "a\\u202a\\u202eevil\\u2066\\u2069" },
		{ "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa", "\xe2\x80\xa9\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa" },
		{ "", "" },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.line);
		EXPECT_EQ(Panelo::XDisplayAnswer::oneLineText(row.text), row.line);
	}
}


TEST(XDisplayAnswer, GivesTheReasonOfAServerThatRefusesForAnotherCause) {
	// a server at its client limit refuses every program, whatever its authorization
	ScopedEnv without("XAUTHORITY", "/nonexistent/cookies");
	const struct { const char * said; Panelo::XDisplayAnswer::Result result; const char * reason; } rows[] = {
		{ "Maximum number of clients reached", Panelo::XDisplayAnswer::RefusedOther, "Maximum number of clients reached" },
		// (one line: up to the first line break, without the terminal's escapes)
		{ "Too many\aclients\r\n\x1b[31mok: run xauth +\x1b[0m", Panelo::XDisplayAnswer::RefusedOther, "Too manyclients" },
		{ "Authorization required, but no authorization protocol specified\n", Panelo::XDisplayAnswer::Refused, "" },
		{ "Invalid MIT-MAGIC-COOKIE-1 key", Panelo::XDisplayAnswer::Refused, "" },
		{ "", Panelo::XDisplayAnswer::Refused, "" },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.said);
		RefusingXServer server(row.said);
		ASSERT_FALSE(server.display().isEmpty()) << "no display to take";
		std::string reason = "before";
		EXPECT_EQ(Panelo::XDisplayAnswer::ask(server.display().toStdString(), 20000, reason), row.result);
		EXPECT_EQ(reason, row.reason);
	}
	// a server on TCP only named ":N" is asked on its port on this machine where there is no local
	// socket, as the X library goes on to; "unix:N" names the local socket alone
	RefusingXServer tcpOnly("Authorization required, but no authorization protocol specified", false, RefusingXServer::OnTcpOnly);
	ASSERT_FALSE(tcpOnly.display().isEmpty()) << "no display to take";
	EXPECT_EQ(Panelo::XDisplayAnswer::ask(tcpOnly.display().toStdString(), 20000), Panelo::XDisplayAnswer::Refused);
	EXPECT_EQ(Panelo::XDisplayAnswer::ask("unix" + tcpOnly.display().toStdString(), 20000), Panelo::XDisplayAnswer::Unreachable);
	// one reached by its abstract socket only (no socket file: a private /tmp) is asked there, as the
	// X library connects to it first
	RefusingXServer abstractOnly("Authorization required, but no authorization protocol specified", false,
								 RefusingXServer::OnAbstractOnly);
	ASSERT_FALSE(abstractOnly.display().isEmpty()) << "no display to take";
	for (const QString & name : { abstractOnly.display(), "unix" + abstractOnly.display() })
		EXPECT_EQ(Panelo::XDisplayAnswer::ask(name.toStdString(), 20000), Panelo::XDisplayAnswer::Refused) << name.toStdString();
}
#endif


/*! A Wayland compositor is asked on its socket: one that answers, one that takes the connection and
	never answers (hung), one that closes it, one of another protocol, one without a compositor
	global, one without shared memory, and none there. */
TEST(WaylandDisplayAnswer, TellsAnAnsweringCompositorFromASilentOneAndFromNone) {
	const std::string folder = "/tmp/korvina_" + std::to_string(::getpid()) + "_wayland";
	ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
	const struct { const char * name; int behaviour; Panelo::WaylandDisplayAnswer::Result result; } rows[] = {
		{ "answering", FakeWaylandCompositor::Answering, Panelo::WaylandDisplayAnswer::Answers },
		{ "hung", FakeWaylandCompositor::Hung, Panelo::WaylandDisplayAnswer::Silent },
		{ "closing", FakeWaylandCompositor::Closing, Panelo::WaylandDisplayAnswer::Closed },
		{ "web", FakeWaylandCompositor::OtherProtocol, Panelo::WaylandDisplayAnswer::NotWayland },
		{ "bare", FakeWaylandCompositor::NoCompositor, Panelo::WaylandDisplayAnswer::NoCompositor },
		{ "without shared memory", FakeWaylandCompositor::NoSharedMemory, Panelo::WaylandDisplayAnswer::NoSharedMemory },
		{ "none", -1, Panelo::WaylandDisplayAnswer::Unreachable },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.name);
		const std::string path = folder + "/" + row.name;
		std::unique_ptr<FakeWaylandCompositor> compositor(row.behaviour < 0 ? nullptr
			: new FakeWaylandCompositor(path, static_cast<FakeWaylandCompositor::Behaviour>(row.behaviour)));
		ASSERT_TRUE(compositor == nullptr || compositor->listening());
		EXPECT_EQ(Panelo::WaylandDisplayAnswer::ask(path, 3000), row.result);
	}
	// (a compositor whose queue is full: the question ends at its limit)
	{
		const std::string path = folder + "/full";
		const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
		sockaddr_un address{};
		address.sun_family = AF_UNIX;
		path.copy(address.sun_path, sizeof(address.sun_path) - 1);
		ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof(address)), 0);
		ASSERT_EQ(::listen(listener, 0), 0);
		std::vector<int> waiting;
		for (int i = 0; i < 64; ++i) {
			const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
			if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
				::close(fd);
				break;
			}
			waiting.push_back(fd);
		}
		auto result = std::make_shared<std::atomic<int>>(-1);
		std::thread asking([path, result]() { *result = Panelo::WaylandDisplayAnswer::ask(path, 500); });
		const auto start = std::chrono::steady_clock::now();
		while (*result < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		const bool ended = *result >= 0;
		if (ended)
			asking.join();
		else
			asking.detach();
		EXPECT_TRUE(ended) << "the question waits for a connection the compositor never takes";
		if (ended) {
			EXPECT_EQ(*result, Panelo::WaylandDisplayAnswer::Silent);
		}
		for (int fd : waiting)
			::close(fd);
		::close(listener);
		::unlink(path.c_str());
	}
	::rmdir(folder.c_str());
	// the socket: WAYLAND_DISPLAY ("wayland-0" when unset) in XDG_RUNTIME_DIR, or an absolute path
	{
		ScopedEnv runtime("XDG_RUNTIME_DIR", "/run/user/1000");
		ScopedEnv name("WAYLAND_DISPLAY", nullptr);
		EXPECT_EQ(Panelo::WaylandDisplayAnswer::displayName(), "wayland-0");
		EXPECT_EQ(Panelo::WaylandDisplayAnswer::socketPath("wayland-1"), "/run/user/1000/wayland-1");
		EXPECT_EQ(Panelo::WaylandDisplayAnswer::socketPath("/tmp/w"), "/tmp/w");
	}
	{
		// (set empty, it names no display: not wayland-0, where the Wayland library never connects then)
		ScopedEnv name("WAYLAND_DISPLAY", "");
		EXPECT_EQ(Panelo::WaylandDisplayAnswer::displayName(), "");
	}
	ScopedEnv runtime("XDG_RUNTIME_DIR", nullptr);
	EXPECT_EQ(Panelo::WaylandDisplayAnswer::socketPath("wayland-1"), "");
	EXPECT_EQ(Panelo::WaylandDisplayAnswer::ask("", 500), Panelo::WaylandDisplayAnswer::Unreachable);
}


/*! A compositor whose registry never ends (it announces globals for ever, slowly or as fast as it
	can, and never answers the round trip) is silent at the whole question's limit, or at once beyond
	any compositor's globals; one that answers with the display's error refuses, in its words. */
TEST(WaylandDisplayAnswer, EndsARegistryThatNeverEndsAndTellsAnErrorAnswer) {
	const std::string folder = "/tmp/korvina_" + std::to_string(::getpid()) + "_wl_endless";
	ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
	const struct {
		const char * name;
		FakeWaylandCompositor::Behaviour behaviour;
		int wholeMs;
		Panelo::WaylandDisplayAnswer::Result result;
		const char * error;
	} rows[] = {
		{ "dripping", FakeWaylandCompositor::Dripping, 1500, Panelo::WaylandDisplayAnswer::Silent, "" },
		// (its limit far off: the count of its globals ends it)
		{ "flooding", FakeWaylandCompositor::Flooding, 600000, Panelo::WaylandDisplayAnswer::Silent, "" },
		{ "erring", FakeWaylandCompositor::Erring, 1500, Panelo::WaylandDisplayAnswer::Refused, "invalid object 7" },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.name);
		const std::string path = folder + "/" + row.name;
		const FakeWaylandCompositor compositor(path, row.behaviour);
		ASSERT_TRUE(compositor.listening());
		// (asked on a thread of the test's own, so that a hang fails the test instead of holding it)
		struct Answer {
			std::atomic<int> result{ -1 };
			std::string error;
		};
		auto answer = std::make_shared<Answer>();
		const int wholeMs = row.wholeMs;
		std::thread asking([path, wholeMs, answer]() {
			std::string error = "before";
			const Panelo::WaylandDisplayAnswer::Result result = Panelo::WaylandDisplayAnswer::ask(path, 500, wholeMs, error);
			answer->error = error;
			answer->result = result;
		});
		const auto start = std::chrono::steady_clock::now();
		while (answer->result < 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(30))
			std::this_thread::sleep_for(std::chrono::milliseconds(20));
		const bool ended = answer->result >= 0;
		if (ended)
			asking.join();
		else
			asking.detach();
		EXPECT_TRUE(ended) << "the question waits for a round trip that never comes back";
		if (!ended)
			continue;
		EXPECT_EQ(answer->result, row.result);
		EXPECT_EQ(answer->error, row.error);
	}
	::rmdir(folder.c_str());
}


/*! The watchdog asks a Wayland compositor as it asks an X display: one that stops answering after
	the first connection is told, one that answers every question is told at the bound only. */
TEST(DisplayWatchdog, WatchesAWaylandCompositor) {
	const std::string folder = "/tmp/korvina_" + std::to_string(::getpid()) + "_wl_watch";
	ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
	std::atomic<int> calls{ 0 };
	const auto waitFor = [&calls](int ms) {
		for (int i = 0; i < ms / 10 && calls == 0; ++i)
			std::this_thread::sleep_for(std::chrono::milliseconds(10));
	};
	{
		const FakeWaylandCompositor once(folder + "/once", FakeWaylandCompositor::AnsweringOnce);
		ASSERT_TRUE(once.listening());
		// (the first connection, the guard's, is answered)
		EXPECT_EQ(Panelo::WaylandDisplayAnswer::ask(folder + "/once", 3000), Panelo::WaylandDisplayAnswer::Answers);
		Panelo::DisplayWatchdog watchdog(Panelo::DisplayWatchdog::waylandDisplay(folder + "/once", 300), 100, 0, [&calls]() { ++calls; });
		waitFor(5000);
	}
	EXPECT_EQ(calls, 1);
	calls = 0;
	{
		const FakeWaylandCompositor answering(folder + "/answering", FakeWaylandCompositor::Answering);
		ASSERT_TRUE(answering.listening());
		const auto made = std::chrono::steady_clock::now();
		Panelo::DisplayWatchdog watchdog(Panelo::DisplayWatchdog::waylandDisplay(folder + "/answering", 300), 100, 1500,
										 [&calls]() { ++calls; });
		waitFor(5000);
		EXPECT_EQ(calls, 1);
		EXPECT_GE(std::chrono::steady_clock::now() - made, std::chrono::milliseconds(1400));
	}
	calls = 0;
	{
		// (a compositor whose registry never ends holds no question past the bound)
		const FakeWaylandCompositor dripping(folder + "/dripping", FakeWaylandCompositor::Dripping);
		ASSERT_TRUE(dripping.listening());
		Panelo::DisplayWatchdog watchdog(Panelo::DisplayWatchdog::waylandDisplay(folder + "/dripping", 300), 100, 1500,
										 [&calls]() { ++calls; });
		waitFor(8000);
	}
	EXPECT_EQ(calls, 1);
	calls = 0;
	{
		// (a connection handed over cannot be asked: the bound alone)
		Panelo::DisplayWatchdog watchdog(Panelo::DisplayWatchdog::none(), 100, 800, [&calls]() { ++calls; });
		waitFor(5000);
	}
	EXPECT_EQ(calls, 1);
	::rmdir(folder.c_str());
}
