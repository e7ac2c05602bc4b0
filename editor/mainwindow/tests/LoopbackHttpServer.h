/*
 * Serves canned HTTP answers to tests from within their own process. A test registers bodies with
 * setResponse(), passes url() to the code under test and runs the event loop. Each connection
 * collects its bytes in a buffer of its own until the request head is complete, gets one answer
 * and is closed.
 */
#ifndef LoopbackHttpServerH
#define LoopbackHttpServerH

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

namespace MainWindowTest {

/*! A minimal HTTP/1.0 server on 127.0.0.1 that answers GET requests from a table of paths
	(404 for others) and counts the requests. It answers in this process's event loop. */
class LoopbackHttpServer : public QObject {
public:
	LoopbackHttpServer() {
		// Port 0 lets the system choose a free port, so parallel test runs do not collide; url()
		// reads the chosen one back.
		m_server.listen(QHostAddress::LocalHost, 0);
		connect(&m_server, &QTcpServer::newConnection, this, [this]() {
			while (QTcpSocket * socket = m_server.nextPendingConnection()) {
				socket->setParent(this);
				connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { answer(socket); });
			}
		});
	}

	void setResponse(const QString & path, const QByteArray & body, int status = 200) {
		m_responses[path] = Response{ status, body };
	}
	QString url(const QString & path) const {
		return QString("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
	}

	/*! Number of requests answered so far. */
	int	m_requests = 0;

private:
	struct Response {
		int			status;
		QByteArray	body;
	};

	void answer(QTcpSocket * socket) {
		QByteArray & buffer = m_buffers[socket];
		buffer += socket->readAll();
		// A request may arrive in pieces. Until the blank line ends the head, the bytes stay in
		// the buffer for the next readyRead.
		if (!buffer.contains("\r\n\r\n"))
			return;
		++m_requests;
		const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
		const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
		const Response r = m_responses.value(path, Response{ 404, "not found" });
		QByteArray out = "HTTP/1.0 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Error") + "\r\n";
		out += "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\n";
		out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n\r\n" + r.body;
		socket->write(out);
		// Closes after the written bytes have been sent, so the answer is not cut off.
		socket->disconnectFromHost();
		m_buffers.remove(socket);
	}

	QTcpServer						m_server;
	QMap<QString, Response>			m_responses;
	QMap<QTcpSocket *, QByteArray>	m_buffers;
};

} // namespace MainWindowTest

#endif // LoopbackHttpServerH
