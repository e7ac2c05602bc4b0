#ifndef SolverUI_Tests_OwnXServerH
#define SolverUI_Tests_OwnXServerH

#include <filesystem>
#include <string>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QFile>
#include <QThread>

#include "TestDisplayRange.h"

/*! An X server of its own (Xvfb) on the first free display from 150 on (KORVINA_TEST_X_DISPLAYS="first-last"
	names other numbers); ended by end() or with the object. */
class OwnXServer {
public:
	/*! screen: the size and depth of its screen ("1366x768x24"). */
	explicit OwnXServer(const QString & screen = "1366x768x24") {
		const std::pair<int, int> range = testDisplayRange();
		const int first = range.first;
		const int last = range.second;
		for (int n = first; n <= last && m_display.isEmpty(); ++n) {
			const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
			if (std::filesystem::exists(socket) || std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
				continue;
			m_server.setProcessChannelMode(QProcess::MergedChannels);
			m_server.setStandardOutputFile(QProcess::nullDevice());
			m_server.start("Xvfb", { ":" + QString::number(n), "-screen", "0", screen, "-nolisten", "tcp" });
			if (!m_server.waitForStarted(10000))
				return;
			for (int i = 0; i < 1000 && !std::filesystem::exists(socket) && m_server.state() == QProcess::Running; ++i)
				QThread::msleep(10);
			// (two tests may start a server on one free number at once: the display is this one's only
			// when its lock file names this server; the other ends and tries the next number)
			if (std::filesystem::exists(socket) && lockHolder(n) == m_server.processId() && m_server.state() == QProcess::Running)
				m_display = ":" + QString::number(n);
			else
				end();
		}
	}
	~OwnXServer() { end(); }
	OwnXServer(const OwnXServer &) = delete;
	OwnXServer & operator=(const OwnXServer &) = delete;

	/*! Empty when no server could be started. */
	const QString & display() const { return m_display; }
	/*! The server's process (to stop it, as a server that hangs). */
	qint64 processId() const { return m_server.processId(); }
	/*! Ends the server as a desktop session that closes does. */
	void end() {
		if (m_server.state() == QProcess::NotRunning)
			return;
		m_server.terminate();
		if (!m_server.waitForFinished(10000)) {
			m_server.kill();
			m_server.waitForFinished();
		}
	}

private:
	/*! The process id the lock file of display n names (Xvfb writes it as ten characters). */
	static qint64 lockHolder(int n) {
		QFile lock(QString("/tmp/.X%1-lock").arg(n));
		if (!lock.open(QIODevice::ReadOnly))
			return -1;
		bool ok = false;
		const qint64 pid = QString::fromLatin1(lock.readAll()).trimmed().toLongLong(&ok);
		return ok ? pid : -1;
	}

	QProcess	m_server;
	QString		m_display;
};

/*! True when Xvfb can be started. */
inline bool xvfbAvailable() {
	return QProcess::execute("sh", { "-c", "command -v Xvfb >/dev/null" }) == 0;
}

#endif // SolverUI_Tests_OwnXServerH
