/*
 * Gives a test a local server whose replies it sets beforehand. Each connection gets a read
 * handler that gathers the request head, records the path, sends the stored reply or a 404, and
 * closes. This runs in signal handlers, so the object's thread must process events while a client
 * waits.
 */
#ifndef KorvinaTest_LoopbackHttpServerH
#define KorvinaTest_LoopbackHttpServerH

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace KorvinaTest {

/*! A minimal HTTP/1.0 server on 127.0.0.1 that answers GET requests from a table of paths. */
class LoopbackHttpServer : public QObject {
public:
	struct Response {
		int			status = 200;
		QByteArray	body;
		/*! False: no Content-Length header, the end of the body is the end of the connection. */
		bool		sendLength = true;
	};

	LoopbackHttpServer() {
		// Port 0 lets the system pick a free port, which url() reads back.
		m_server.listen(QHostAddress::LocalHost, 0);
		QObject::connect(&m_server, &QTcpServer::newConnection, this, [this]() { onNewConnection(); });
	}

	void setResponse(const QString & path, const QByteArray & body, int status = 200, bool sendLength = true) {
		m_responses[path] = Response{ status, body, sendLength };
	}

	QString url(const QString & path) const {
		return QString("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
	}

	/*! Paths requested so far. */
	QStringList m_requests;

private:
	void onNewConnection() {
		while (QTcpSocket * socket = m_server.nextPendingConnection()) {
			socket->setParent(this);
			QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
		}
	}

	void onReadyRead(QTcpSocket * socket) {
		// A request may arrive in pieces, so its bytes are kept per socket until the blank line
		// ending the headers.
		QByteArray & buffer = m_buffers[socket];
		buffer += socket->readAll();
		if (!buffer.contains("\r\n\r\n"))
			return;
		// "GET /a HTTP/1.0" gives the path "/a"; a line without a space gives an empty path.
		const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
		const QString path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
		m_requests << path;
		Response r;
		if (m_responses.contains(path))
			r = m_responses[path];
		else
			r = Response{ 404, "not found", true };
		QByteArray out = "HTTP/1.0 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Error") + "\r\n";
		out += "Content-Type: application/octet-stream\r\nConnection: close\r\n";
		if (r.sendLength)
			out += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\n";
		out += "\r\n" + r.body;
		socket->write(out);
		// Closes once the written bytes are sent.
		socket->disconnectFromHost();
		// Ends the life of what buffer refers to, so it comes last.
		m_buffers.remove(socket);
	}

	QTcpServer						m_server;
	QMap<QString, Response>			m_responses;
	QMap<QTcpSocket *, QByteArray>	m_buffers;
};

} // namespace KorvinaTest

#endif // KorvinaTest_LoopbackHttpServerH
