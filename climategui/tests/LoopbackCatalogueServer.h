#ifndef LoopbackCatalogueServerH
#define LoopbackCatalogueServerH

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace WtxguiTest {

/*! A small HTTP/1.1 server on 127.0.0.1 for the catalogue tests, optionally over TLS.

	Requests without the expected Basic credentials get an authentication challenge; answers
	come from a table of paths (404 otherwise). The server stops by itself after a few seconds
	or a bounded number of requests.
*/
class LoopbackCatalogueServer : public QTcpServer {
public:
	struct Request {
		QString		m_path;
		QByteArray	m_raw;
	};

	explicit LoopbackCatalogueServer(int lifetimeMs = 15000, int maxRequests = 40) :
		m_maxRequests(maxRequests)
	{
		listen(QHostAddress::LocalHost, 0);
		m_stopTimer.setSingleShot(true);
		QObject::connect(&m_stopTimer, &QTimer::timeout, this, [this]() { close(); });
		m_stopTimer.start(lifetimeMs);
	}

	/*! Serves TLS with the certificate and key. */
	void useTls(const QSslCertificate & cert, const QSslKey & key) {
		m_cert = cert;
		m_key = key;
		m_tls = true;
	}

	/*! Requests must carry these Basic credentials; the first one of each connection without them is challenged. */
	void setCredentials(const QString & user, const QString & password) {
		m_expectedAuth = "Basic " + (user + ":" + password).toUtf8().toBase64();
	}

	void setResponse(const QString & path, const QByteArray & body, int status = 200) {
		m_responses[path] = qMakePair(status, body);
	}

	/*! Answers the path with a header that announces more bytes than the body holds. */
	void setAnnouncedLength(const QString & path, qint64 length) {
		m_announced[path] = length;
	}

	QString url(const QString & path) const {
		return QString("%1://127.0.0.1:%2%3").arg(m_tls ? "https" : "http").arg(serverPort()).arg(path);
	}

	QList<Request>	m_requests;
	int				m_challenges = 0;

protected:
	void incomingConnection(qintptr descriptor) override {
		QTcpSocket * socket = nullptr;
		if (m_tls) {
			QSslSocket * ssl = new QSslSocket(this);
			ssl->setSocketDescriptor(descriptor);
			ssl->setLocalCertificate(m_cert);
			ssl->setPrivateKey(m_key);
			ssl->startServerEncryption();
			socket = ssl;
		}
		else {
			socket = new QTcpSocket(this);
			socket->setSocketDescriptor(descriptor);
		}
		QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket]() { onReadyRead(socket); });
		QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
	}

private:
	void onReadyRead(QTcpSocket * socket) {
		QByteArray & buffer = m_buffers[socket];
		buffer += socket->readAll();
		const int end = buffer.indexOf("\r\n\r\n");
		if (end < 0)
			return;
		const QByteArray head = buffer.left(end);
		buffer.remove(0, end + 4);
		const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
		Request r;
		r.m_path = requestLine.size() > 1 ? QString::fromLatin1(requestLine[1]) : QString();
		r.m_raw = head;
		m_requests << r;
		if (m_requests.size() >= m_maxRequests)
			close();

		QByteArray auth;
		for (const QByteArray & line : head.split('\n'))
			if (line.toLower().startsWith("authorization:"))
				auth = line.mid(14).trimmed();
		QByteArray out;
		if (!m_expectedAuth.isEmpty() && auth != m_expectedAuth) {
			++m_challenges;
			const QByteArray body = "login required";
			out = "HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"climate\"\r\n"
				  "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
		}
		else {
			const QPair<int, QByteArray> resp = m_responses.value(r.m_path, qMakePair(404, QByteArray("not found")));
			out = "HTTP/1.1 " + QByteArray::number(resp.first) + (resp.first == 200 ? " OK" : " Not Found")
				+ "\r\nContent-Type: application/octet-stream\r\nContent-Length: "
				+ QByteArray::number(m_announced.value(r.m_path, resp.second.size())) + "\r\n\r\n" + resp.second;
		}
		socket->write(out);
	}

	int									m_maxRequests;
	QTimer								m_stopTimer;
	bool								m_tls = false;
	QSslCertificate						m_cert;
	QSslKey								m_key;
	QByteArray							m_expectedAuth;
	QMap<QString, QPair<int, QByteArray> >	m_responses;
	QMap<QString, qint64>				m_announced;
	QMap<QTcpSocket *, QByteArray>		m_buffers;
};

} // namespace WtxguiTest

#endif // LoopbackCatalogueServerH
