#ifndef SolverUI_Tests_OwnXServerH
#define SolverUI_Tests_OwnXServerH

#include <filesystem>
#include <string>

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

/*! An X server of its own (Xvfb) on the first free display from 150 on (KORVINA_TEST_X_DISPLAYS="first-last"
	names other numbers); ended by end() or with the object. */
class OwnXServer {
public:
	/*! screen: the size and depth of its screen ("1366x768x24"). */
	explicit OwnXServer(const QString & screen = "1366x768x24") {
		int first = 150;
		int last = 249;
		const QStringList range = qEnvironmentVariable("KORVINA_TEST_X_DISPLAYS").split('-');
		if (range.size() == 2 && range[0].toInt() > 0 && range[1].toInt() >= range[0].toInt()) {
			first = range[0].toInt();
			last = range[1].toInt();
		}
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
			if (std::filesystem::exists(socket))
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
	QProcess	m_server;
	QString		m_display;
};

/*! True when Xvfb can be started. */
inline bool xvfbAvailable() {
	return QProcess::execute("sh", { "-c", "command -v Xvfb >/dev/null" }) == 0;
}

#endif // SolverUI_Tests_OwnXServerH
