#ifndef SolverUI_Tests_CookieXServerH
#define SolverUI_Tests_CookieXServerH

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

#include "TestDisplayRange.h"

/*! An X server of its own (Xvfb) that takes only the clients with the cookie of its authorization
	file (cookies()), on the first free display from 150 on (KORVINA_TEST_X_DISPLAYS="first-last"
	names other numbers); ended with the object. Needs xauth. */
class CookieXServer {
public:
	/*! tcp: it takes clients over TCP as well (its port 6000 + its number, "localhost:N"). */
	explicit CookieXServer(bool tcp = false) :
		m_cookies(QDir::temp().filePath(QString("korvina_%1_%2_cookies").arg(::getpid()).arg(reinterpret_cast<quintptr>(this))))
	{
		const std::pair<int, int> range = testDisplayRange();
		const int first = range.first;
		const int last = range.second;
		for (int n = first; n <= last && m_display.isEmpty(); ++n) {
			const QString socket = QString("/tmp/.X11-unix/X%1").arg(n);
			if (QFile::exists(socket) || QFile::exists(QString("/tmp/.X%1-lock").arg(n)))
				continue;
			QFile::remove(m_cookies);
			if (QProcess::execute("sh", { "-c", "xauth -q -f \"$0\" add \"$1\" . 0123456789abcdef0123456789abcdef 2>/dev/null",
										  m_cookies, QString(":%1").arg(n) }) != 0)
				return;
			m_server.setProcessChannelMode(QProcess::MergedChannels);
			m_server.setStandardOutputFile(QProcess::nullDevice());
			m_server.start("Xvfb", { QString(":%1").arg(n), "-screen", "0", "640x480x24", tcp ? "-listen" : "-nolisten", "tcp",
									 "-auth", m_cookies });
			if (!m_server.waitForStarted(10000))
				return;
			for (int i = 0; i < 1000 && !QFile::exists(socket) && m_server.state() == QProcess::Running; ++i)
				QThread::msleep(10);
			if (m_server.state() == QProcess::Running && QFile::exists(socket) && lockHolder(n) == m_server.processId())
				m_display = QString(":%1").arg(n);
			else
				end();
		}
	}
	~CookieXServer() {
		end();
		QFile::remove(m_cookies);
	}
	CookieXServer(const CookieXServer &) = delete;
	CookieXServer & operator=(const CookieXServer &) = delete;

	/*! Empty when no server could be started. */
	const QString & display() const { return m_display; }
	/*! The authorization file with the server's cookie (for XAUTHORITY). */
	const QString & cookies() const { return m_cookies; }

private:
	void end() {
		if (m_server.state() == QProcess::NotRunning)
			return;
		m_server.terminate();
		if (!m_server.waitForFinished(10000)) {
			m_server.kill();
			m_server.waitForFinished();
		}
	}

	static qint64 lockHolder(int n) {
		QFile lock(QString("/tmp/.X%1-lock").arg(n));
		if (!lock.open(QIODevice::ReadOnly))
			return -1;
		bool ok = false;
		const qint64 pid = QString::fromLatin1(lock.readAll()).trimmed().toLongLong(&ok);
		return ok ? pid : -1;
	}

	const QString	m_cookies;
	QProcess		m_server;
	QString			m_display;
};

#endif // SolverUI_Tests_CookieXServerH
