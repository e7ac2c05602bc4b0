// The 3D view on a display that goes while GL is set up for it: the program ends with the message
// of a lost display and 1, never with a crash in GL's or the display's libraries.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>

#include <Panelo/Directories.h>

#include "Kor3DSceneView.h"
#include "KorDisplayLossCrashGuard.h"
#include "../../../solverui/tests/OwnXServer.h"

namespace {

/*! Set in the environment of the program the test starts (the probe below). */
const char * const PROBE_VARIABLE = "KORVINA_TEST_GL_DISPLAY_LOSS_PROBE";

/*! True once the process has mapped a library whose path holds the text. */
bool mapsHold(qint64 pid, const char * text) {
	QFile maps(QString("/proc/%1/maps").arg(pid));
	return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(text);
}

bool processIsStopped(qint64 pid) {
	QFile stat(QString("/proc/%1/stat").arg(pid));
	if (!stat.open(QIODevice::ReadOnly))
		return false;
	const QByteArray text = stat.readAll();
	const int close = text.lastIndexOf(')');
	return close >= 0 && close + 2 < text.size() && text[close + 2] == 'T';
}

/*! The server closes the connection of the client of the oldest window below the root (the
	probe's window that Qt makes first and keeps, on a server of its own). */
void killFirstClient(const QString & display) {
	QProcess xwininfo;
	xwininfo.start("xwininfo", { "-display", display, "-root", "-children" });
	xwininfo.waitForFinished(10000);
	const QString tree = QString::fromLocal8Bit(xwininfo.readAllStandardOutput());
	QRegularExpressionMatchIterator it = QRegularExpression("^\\s+0x([0-9a-f]+) ", QRegularExpression::MultilineOption).globalMatch(tree);
	qulonglong oldest = 0;
	while (it.hasNext()) {
		const qulonglong id = it.next().captured(1).toULongLong(nullptr, 16);
		if (oldest == 0 || id < oldest)
			oldest = id;
	}
	ASSERT_NE(oldest, 0u) << tree.toStdString();
	EXPECT_EQ(QProcess::execute("xkill", { "-display", display, "-id", "0x" + QString::number(oldest, 16) }), 0);
}

/*! Qt's warning that the connection broke ends the probe as the program's own handler does. */
void probeMessageHandler(QtMsgType type, const QMessageLogContext &, const QString & text) {
	if (type == QtWarningMsg && text.startsWith("The X11 connection broke")) {
		const std::string message = KorDisplayLossCrashGuard::lossMessage("Korvina6", std::getenv("DISPLAY"));
		std::fprintf(stderr, "%s\n", message.c_str());
		std::fflush(nullptr);
		std::_Exit(1);
	}
	std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace


TEST(Kor3DPreviewDisplayLoss, TheMessageOfALostDisplay) {
	EXPECT_EQ(KorDisplayLossCrashGuard::lossMessage("Korvina6", ":3"), "Korvina6 ended: the display ':3' was lost.");
}


/*! A fault of the program's own while the display is there reaches the handler that was there
	before the guard (a sanitizer's, or the default that ends the program). */
TEST(Kor3DPreviewDisplayLoss, AFaultOnAPresentDisplayReachesTheHandlerBefore) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	OwnXServer server;
	ASSERT_FALSE(server.display().isEmpty());
	const qint64 pid = ::fork();
	ASSERT_GE(pid, 0);
	if (pid == 0) {
		struct sigaction before = {};
		before.sa_handler = [](int) { static const char text[] = "handler before\n"; (void)::write(2, text, sizeof(text) - 1); ::_exit(7); };
		sigemptyset(&before.sa_mask);
		::sigaction(SIGSEGV, &before, nullptr);
		KorDisplayLossCrashGuard guard("display lost", Panelo::XDisplayName(server.display().toStdString()));
		if (KorDisplayLossCrashGuard::displayLost())
			::_exit(3);
		volatile int * volatile nowhere = nullptr;
		*nowhere = 1;
		::_exit(0);
	}
	int status = 0;
	ASSERT_EQ(::waitpid(pid_t(pid), &status, 0), pid_t(pid));
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 7) << "3: the present display was taken for lost";

	// the same fault once the server has gone ends with the message and 1
	server.end();
	int pipeEnds[2];
	ASSERT_EQ(::pipe(pipeEnds), 0);
	const qint64 lost = ::fork();
	ASSERT_GE(lost, 0);
	if (lost == 0) {
		::dup2(pipeEnds[1], 2);
		KorDisplayLossCrashGuard guard("display lost", Panelo::XDisplayName(server.display().toStdString()));
		volatile int * volatile nowhere = nullptr;
		*nowhere = 1;
		::_exit(0);
	}
	::close(pipeEnds[1]);
	std::string written;
	char buffer[4096];
	for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
		written.append(buffer, std::size_t(n));
	::close(pipeEnds[0]);
	ASSERT_EQ(::waitpid(pid_t(lost), &status, 0), pid_t(lost));
	ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
	EXPECT_EQ(WEXITSTATUS(status), 1);
	EXPECT_EQ(written, "display lost\n");
}


/*! The program the next test starts: the 3D view's GL set-up (the check before the preview
	opens, the window shown and its first frame), again and again until the display goes. */
TEST(Kor3DPreviewDisplayLoss, Probe) {
	if (qEnvironmentVariableIsEmpty(PROBE_VARIABLE))
		GTEST_SKIP() << "started by GLSetUpOnALostDisplayEndsWithTheMessage";
	Panelo::Directories::appname = "Korvina6";
	qInstallMessageHandler(&probeMessageHandler);
	std::printf("probe ready\n");
	std::fflush(stdout);
	QElapsedTimer clock;
	clock.start();
	while (clock.elapsed() < 30000) {
		// (as the program does, it goes on with its events when there is no GL)
		if (!Kor3DSceneView::openGLAvailable()) {
			QCoreApplication::processEvents();
			QThread::msleep(10);
			continue;
		}
		Kor3DSceneView view;
		view.resize(240, 160);
		view.show();
		if (QTest::qWaitForWindowExposed(&view, 2000))
			view.grabImage();
		QCoreApplication::processEvents();
	}
	std::_Exit(0);
}


/*! The display goes at several moments of the GL set-up: held once the GL libraries are loaded
	(inside the context's creation), once Qt's GL integration is loaded, and at delays while the
	view is shown again and again; the server ends, or it closes the program's connection and
	goes on. */
TEST(Kor3DPreviewDisplayLoss, GLSetUpOnALostDisplayEndsWithTheMessage) {
	if (!xvfbAvailable())
		GTEST_SKIP() << "no Xvfb";
	const bool canKillClients = QProcess::execute("sh", { "-c", "command -v xkill && command -v xwininfo" }) == 0;
	const struct { const char * hold; int milliseconds; bool clientKilled; } rows[] = {
		{ "libGLX_mesa", 0, false }, { "libGLX_mesa", 0, false }, { "libGLX_mesa", 0, false },
		{ "xcb-glx-integration", 0, false },
		{ nullptr, 50, false }, { nullptr, 150, false }, { nullptr, 400, false }, { nullptr, 900, false },
		{ "libGLX_mesa", 0, true }, { "libGLX_mesa", 0, true }, { nullptr, 150, true }, { nullptr, 400, true },
	};
	for (const auto & row : rows) {
		if (row.clientKilled && !canKillClients)
			continue;
		const std::string name = (row.hold != nullptr ? std::string("held at ") + row.hold
			: std::to_string(row.milliseconds) + " ms") + (row.clientKilled ? ", client killed" : ", server ended");
		SCOPED_TRACE(name);
		OwnXServer server;
		ASSERT_FALSE(server.display().isEmpty());
		QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
		env.insert(PROBE_VARIABLE, "1");
		env.insert("DISPLAY", server.display());
		env.insert("QT_QPA_PLATFORM", "xcb");
		env.insert("LIBGL_ALWAYS_SOFTWARE", "1");
		env.insert("ASAN_OPTIONS", "detect_leaks=0");
		QProcess probe;
		probe.setProcessEnvironment(env);
		probe.setProcessChannelMode(QProcess::MergedChannels);
		probe.start(QCoreApplication::applicationFilePath(),
			{ "--gtest_filter=Kor3DPreviewDisplayLoss.Probe" });
		ASSERT_TRUE(probe.waitForStarted(10000));
		const qint64 pid = probe.processId();
		QByteArray output;
		if (row.hold != nullptr) {
			QElapsedTimer clock;
			clock.start();
			while (!mapsHold(pid, row.hold) && probe.state() == QProcess::Running && clock.elapsed() < 60000)
				std::this_thread::sleep_for(std::chrono::microseconds(200));
			::kill(pid_t(pid), SIGSTOP);
			for (int i = 0; i < 2000 && !processIsStopped(pid) && probe.state() == QProcess::Running; ++i)
				std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		else {
			while (!output.contains("probe ready") && probe.state() == QProcess::Running && probe.waitForReadyRead(60000))
				output += probe.readAll();
			std::this_thread::sleep_for(std::chrono::milliseconds(row.milliseconds));
		}
		ASSERT_EQ(probe.state(), QProcess::Running) << "the probe ended before its display: " << output.toStdString();
		if (row.clientKilled)
			killFirstClient(server.display());
		else
			server.end();
		::kill(pid_t(pid), SIGCONT);
		ASSERT_TRUE(probe.waitForFinished(120000));
		output += probe.readAll();
		const std::string text = output.toStdString();
		EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << text;
		EXPECT_EQ(probe.exitCode(), 1) << text;
		EXPECT_NE(text.find("Korvina6 ended: the display '" + server.display().toStdString() + "' was lost."),
			std::string::npos) << text;
		EXPECT_EQ(text.find("AddressSanitizer"), std::string::npos) << text;
		EXPECT_EQ(text.find("X connection to"), std::string::npos) << text;
	}
}
