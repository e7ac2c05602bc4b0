#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <memory>
#include <thread>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "../../../solverui/tests/CookieXServer.h"
#include "../../../solverui/tests/HungXServer.h"
#include "../../../solverui/tests/OnceAnsweringXServer.h"
#include "../../../solverui/tests/OwnXServer.h"
#include "../../../solverui/tests/TakenTcpPort.h"

namespace {

/*! The files below the folder with their contents. */
std::map<QString, QByteArray> filesBelow(const QString & root) {
	std::map<QString, QByteArray> files;
	QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
	while (it.hasNext()) {
		const QString path = it.next();
		QFile f(path);
		if (f.open(QIODevice::ReadOnly))
			files[path] = f.readAll();
	}
	return files;
}

/*! True once the process has mapped a library whose path holds the text. */
bool mapsHold(qint64 pid, const char * text) {
	QFile maps(QString("/proc/%1/maps").arg(pid));
	return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(text);
}

/*! The window tree of the display as xwininfo lists it (empty when the display cannot be reached). */
QString windowTree(const QString & display) {
	QProcess xwininfo;
	xwininfo.start("xwininfo", { "-display", display, "-root", "-tree" });
	xwininfo.waitForFinished(10000);
	return QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
}

bool processIsStopped(qint64 pid) {
	QFile stat(QString("/proc/%1/stat").arg(pid));
	if (!stat.open(QIODevice::ReadOnly))
		return false;
	const QByteArray text = stat.readAll();
	const int close = text.lastIndexOf(')');
	return close >= 0 && close + 2 < text.size() && text[close + 2] == 'T';
}

/*! When the display goes. */
enum class Moment {
	Delay,			// that many seconds after the start
	Connected,		// the program is held once it has reached the server (Qt's own window is there)
	GLSetUp,		// held once it sets up OpenGL (its GL libraries are loaded), or else at its main window
	MainWindow		// held once its main window is on the server
};

} // namespace


/*! The editor's X server ends at every moment of its start (before it is reached, while Qt sets up
	its platform on it, while the splash's window is made, while the main window is made and shown,
	once it runs): the editor never crashes, says which display it lost (or, before it reached it,
	that it cannot reach it), ends with 1 and leaves its settings as they were. */
TEST(Korvina6DisplayLoss, AServerEndingAtAnyMomentOfTheStartEndsTheEditorWithItsMessage) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	if (QProcess::execute("sh", { "-c", "command -v xwininfo >/dev/null" }) != 0)
		GTEST_SKIP() << "no xwininfo";
	const struct {
		Moment moment;
		double seconds;
	} rows[] = {
		{ Moment::Connected, 0 }, { Moment::GLSetUp, 0 }, { Moment::GLSetUp, 0 }, { Moment::GLSetUp, 0 },
		{ Moment::MainWindow, 0 },
		{ Moment::Delay, 0.05 }, { Moment::Delay, 0.15 }, { Moment::Delay, 0.2 }, { Moment::Delay, 0.25 },
		{ Moment::Delay, 0.3 }, { Moment::Delay, 0.4 }, { Moment::Delay, 0.6 }, { Moment::Delay, 1.0 },
		{ Moment::Delay, 2.0 },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.moment == Moment::Delay ? "after " + std::to_string(row.seconds) + " s"
			: row.moment == Moment::Connected ? "connected" : row.moment == Moment::GLSetUp ? "GL set-up" : "main window");
		KorvinaTest::ScratchDir dir;
		const QString root = QString::fromStdString(dir.str());
		// settings of a user's own, which a lost display leaves as they are
		QDir().mkpath(root + "/config/ZEK");
		{
			QFile settings(root + "/config/ZEK/Korvina 6.1.conf");
			ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
			settings.write("[General]\nFontPointSize=0\n");
		}
		QDir().mkpath(root + "/home");
		const std::map<QString, QByteArray> before = filesBelow(root + "/config");

		OwnXServer server;
		ASSERT_FALSE(server.display().isEmpty()) << "Xvfb did not start";
		QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
		env.insert("HOME", root + "/home");
		env.insert("XDG_CONFIG_HOME", root + "/config");
		env.insert("XDG_DATA_HOME", root + "/data");
		env.insert("XDG_CACHE_HOME", root + "/cache");
		env.remove("QT_QPA_PLATFORM");
		env.insert("DISPLAY", server.display());
		// (what the display's libraries hold when the program ends on a lost display is theirs)
		env.insert("ASAN_OPTIONS", "detect_leaks=0");
		QProcess editor;
		editor.setProcessEnvironment(env);
		editor.setProcessChannelMode(QProcess::MergedChannels);
		editor.start(KORVINA_EDITOR_PROGRAM, QStringList());
		ASSERT_TRUE(editor.waitForStarted(30000));
		const qint64 pid = editor.processId();
		const auto start = std::chrono::steady_clock::now();
		const auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
		bool held = false;
		if (row.moment == Moment::Delay) {
			while (elapsed() < row.seconds && editor.state() == QProcess::Running)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		else {
			int polls = 0;
			const auto due = [&] {
				if (row.moment == Moment::GLSetUp && (mapsHold(pid, "xcbglintegrations") || mapsHold(pid, "libGLX_mesa")))
					return true;
				// (the window tree less often: each look is a program of its own)
				if (row.moment == Moment::GLSetUp && ++polls % 20 != 0)
					return false;
				const QString tree = windowTree(server.display());
				return tree.contains(row.moment == Moment::Connected ? "\"Qt Selection Owner" : "\"Korvina 6.1.8\"");
			};
			bool came = false;
			while (!(came = due()) && editor.state() == QProcess::Running && elapsed() < 60)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			ASSERT_TRUE(came) << "the moment never came";
			ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGSTOP), 0);
			for (int i = 0; i < 2000 && !processIsStopped(pid) && editor.state() == QProcess::Running; ++i)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
			held = true;
		}
		ASSERT_EQ(editor.state(), QProcess::Running) << "the editor ended before its display";
		server.end();
		if (held)
			::kill(static_cast<pid_t>(pid), SIGCONT);
		ASSERT_TRUE(editor.waitForFinished(60000)) << "the editor outlives its display";
		const std::string output = QString::fromLocal8Bit(editor.readAll()).toStdString();
		ASSERT_EQ(editor.exitStatus(), QProcess::NormalExit) << output;
		EXPECT_EQ(editor.exitCode(), 1) << output;
		EXPECT_EQ(output.find("Sanitizer"), std::string::npos) << output;
		EXPECT_EQ(output.find("runtime error"), std::string::npos) << output;
		const std::string display = server.display().toStdString();
		const std::string lost = "Korvina6 ended: the display '" + display + "' was lost.";
		const std::string unreachable = "Korvina6 cannot be started: the display '" + display + "' cannot be reached.";
		// (lost while Qt sets up its platform on it, once reached: the program has not yet started)
		const std::string lostAtStart = "Korvina6 cannot be started: the display '" + display + "' was lost.";
		EXPECT_TRUE(output.find(lost) != std::string::npos || output.find(lostAtStart) != std::string::npos
			|| (row.moment == Moment::Delay && output.find(unreachable) != std::string::npos)) << output;
		EXPECT_EQ(filesBelow(root + "/config"), before) << output;
	}
}


/*! The editor that cannot reach its display names the one Qt tried: the last -display, DISPLAY's
	for an empty one, and for the X11 platform named in capitals or after another platform to try;
	one whose server hangs is not waited for; a platform that cannot be started (unknown, named
	empty, without a screen, one that ends the program itself; by -platform, QT_QPA_PLATFORM or in
	a list) is named instead, each once. */
TEST(Korvina6DisplayLoss, TheStartMessageNamesTheDisplayQtTried) {
	// a server that is there, and one that takes connections and never answers (it hangs)
	const bool servers = xvfbAvailable();
	std::unique_ptr<OwnXServer> live(servers ? new OwnXServer : nullptr);
	std::unique_ptr<HungXServer> hung(servers ? new HungXServer : nullptr);
	ASSERT_TRUE(!servers || (!live->display().isEmpty() && !hung->display().isEmpty())) << "Xvfb did not start";
	// (one that answers the first question and none after it)
	std::unique_ptr<OnceAnsweringXServer> once(servers ? new OnceAnsweringXServer(live->display()) : nullptr);
	ASSERT_TRUE(!servers || !once->display().isEmpty()) << "no display to take";
	// (one that refuses the program without its cookie)
	std::unique_ptr<CookieXServer> refusing(servers ? new CookieXServer : nullptr);
	ASSERT_TRUE(!servers || !refusing->display().isEmpty()) << "Xvfb did not start";
	// (a port another server has taken: the VNC platform cannot serve its screen there)
	const TakenTcpPort taken;
	ASSERT_NE(taken.port(), 0) << "no port to take";
	const QString port = QString::number(taken.port());
	enum class Server { Unreached, Live, Hung, Once, Refusing };	// the one DISPLAY names (Unreached: ':1998')
	const struct {
		QStringList arguments;		// (%1: the display DISPLAY names, %2: the port taken)
		const char * platform;		// QT_QPA_PLATFORM (null: not set; %2: the port taken)
		const char * told;			// (%1: the display DISPLAY names, %2: the port taken)
		Server server = Server::Unreached;
		const char * session = nullptr;	// XDG_SESSION_TYPE (null: not set)
	} rows[] = {
		{ { "-display", "" }, nullptr, "the display ':1998' cannot be reached." },
		{ { "-display", ":1997", "-display", ":1996" }, nullptr, "the display ':1996' cannot be reached." },
		{ { "--display", ":1997", "-display", "" }, nullptr, "the display ':1998' cannot be reached." },
		{ {}, "XCB", "the display ':1998' cannot be reached." },
		// (a name's line break and a terminal's escapes shown escaped: one line)
		{ { "-display", ":7799\n\x1b[2Jsecond line" }, nullptr, "the display ':7799\\n\\x1b[2Jsecond line' cannot be reached.\n" },
		{ {}, "wayland;xcb", "the display ':1998' cannot be reached." },
		{ { "-platform", "Xcb", "-display", ":1997" }, "offscreen", "the display ':1997' cannot be reached." },
		{ {}, nullptr, "the display '%1' does not answer.", Server::Hung },
		{ { "-display", "%1" }, nullptr, "the display '%1' does not answer.", Server::Hung },
		{ {}, nullptr, "the display '%1' does not answer.", Server::Once },
		{ {}, nullptr, "the display '%1' refuses the connection (not authorized).", Server::Refusing },
		{ { "-display", "%1.1" }, nullptr, "the display '%1.1' has no screen 1.", Server::Live },
		// (the EGL platforms open the X display too, and Qt goes on to X11 where it cannot start Wayland's)
		{ { "-platform", "eglfs" }, nullptr, "the display '%1' does not answer.", Server::Hung },
		{ {}, "minimalegl", "the display '%1' does not answer.", Server::Hung },
		{ {}, nullptr, "the display '%1' does not answer.", Server::Hung, "wayland" },
		{ { "-platform", "" }, nullptr, "no platform is named (the platform name is empty).", Server::Live },
		{ { "-platform", "nosuch" }, "xcb", "the platform 'nosuch' cannot be found.", Server::Live },
		{ { "-platform", "linuxfb:fb=/dev/null" }, nullptr, "the platform 'linuxfb' has no screen.", Server::Live },
		{ {}, "nosuch;linuxfb:fb=/dev/null", "the platform 'linuxfb' has no screen." },
		{ {}, ";;", "no platform is named (the platform name is empty).", Server::Live },
		{ {}, "nosuch;;NoSuch", "the platform 'nosuch' cannot be found.", Server::Live },
		// (no EGL window surface on the X server: the platform ends the program itself)
		{ { "-platform", "minimalegl" }, nullptr, "the platform 'minimalegl' cannot be started.", Server::Live },
		{ {}, "nosuch;minimalegl;xcb", "the platform 'nosuch' cannot be found; the platform 'minimalegl' cannot be started.",
		  Server::Live },
		{ { "-platform", "vnc:port=%2" }, nullptr, "the platform 'vnc' cannot be started (its port %2 is in use).", Server::Live },
		{ {}, "vnc:size=640x480:port=%2", "the platform 'vnc' cannot be started (its port %2 is in use)." },
	};
	for (const auto & row : rows) {
		if (row.server != Server::Unreached && !servers)
			continue;
		const QString display = row.server == Server::Live ? live->display() : row.server == Server::Hung ? hung->display()
			: row.server == Server::Once ? once->display() : row.server == Server::Refusing ? refusing->display() : ":1998";
		QStringList arguments;
		for (const QString & a : row.arguments)
			arguments << QString(a).replace("%1", display).replace("%2", port);
		SCOPED_TRACE((arguments.join(" ") + " QT_QPA_PLATFORM=" + (row.platform != nullptr ? row.platform : "(not set)")
			+ " DISPLAY=" + display + (row.session != nullptr ? QString(" XDG_SESSION_TYPE=") + row.session : QString()))
			.toStdString());
		KorvinaTest::ScratchDir dir;
		const QString root = QString::fromStdString(dir.str());
		QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
		env.insert("HOME", root);
		env.insert("XDG_CONFIG_HOME", root + "/config");
		env.insert("DISPLAY", display);
		env.remove("WAYLAND_DISPLAY");
		env.remove("XDG_SESSION_TYPE");
		env.insert("XAUTHORITY", root + "/no-cookies");
		if (row.session != nullptr) {
			env.insert("XDG_SESSION_TYPE", row.session);
			env.insert("XDG_CURRENT_DESKTOP", "KDE");
			env.remove("XDG_SESSION_DESKTOP");
		}
		env.remove("QT_QPA_PLATFORM");
		if (row.platform != nullptr)
			env.insert("QT_QPA_PLATFORM", QString(row.platform).replace("%2", port));
		QProcess editor;
		editor.setProcessEnvironment(env);
		editor.setProcessChannelMode(QProcess::MergedChannels);
		editor.start(KORVINA_EDITOR_PROGRAM, arguments);
		const bool finished = editor.waitForFinished(60000);
		if (!finished) {
			editor.kill();
			editor.waitForFinished();
		}
		const QString output = QString::fromLocal8Bit(editor.readAll());
		EXPECT_TRUE(finished) << "the editor waits: " << output.toStdString();
		if (!finished)
			continue;
		EXPECT_EQ(editor.exitStatus(), QProcess::NormalExit) << output.toStdString();
		EXPECT_EQ(editor.exitCode(), 1) << output.toStdString();
		EXPECT_TRUE(output.contains(QString("Korvina6 cannot be started: ") + QString(row.told).replace("%1", display).replace("%2", port)))
			<< output.toStdString();
	}
}
