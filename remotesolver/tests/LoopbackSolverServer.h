#ifndef JOBC_LoopbackSolverServerH
#define JOBC_LoopbackSolverServerH

#include <functional>
#include <map>

#include <QByteArray>
#include <QCoreApplication>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

/*! A stand-in remote solver server for tests: listens on an ephemeral port of 127.0.0.1,
	takes one connection at a time, frames what the client sends into messages and answers each with the
	reply registered for its type (none: no answer). It answers at most MAX_REQUESTS messages.
	Header-only (no other file); used by the library's and by the editor's tests. */
class LoopbackSolverServer : public QObject {
public:
	static const int MAX_REQUESTS = 200;

	/*! Builds the reply to a client message (whole message given); empty: no reply. */
	using Reply = std::function<QByteArray(const QByteArray & request)>;

	LoopbackSolverServer() {
		m_server.listen(QHostAddress::LocalHost, 0);
		QObject::connect(&m_server, &QTcpServer::newConnection, this, [this]() {
			QTcpSocket * s = m_server.nextPendingConnection();
			if (m_client != nullptr) {		// one client at a time
				s->abort();
				s->deleteLater();
				return;
			}
			m_client = s;
			m_buffer.clear();
			QObject::connect(s, &QTcpSocket::readyRead, this, [this]() { onReadyRead(); });
			// a closed connection makes room for the next login
			QObject::connect(s, &QTcpSocket::disconnected, this, [this, s]() {
				if (m_client == s)
					m_client = nullptr;
				s->deleteLater();
				++m_closedConnections;
			});
		});
	}

	quint16 port() const { return m_server.serverPort(); }

	/*! Registers the reply to messages of that type. */
	void reply(qint64 type, const QByteArray & bytes) { m_replies[type] = [bytes](const QByteArray &) { return bytes; }; }
	void reply(qint64 type, Reply r) { m_replies[type] = std::move(r); }

	/*! Sends bytes to the client. */
	void send(const QByteArray & bytes) {
		if (m_client != nullptr) {
			m_client->write(bytes);
			m_client->flush();
		}
	}

	/*! Types of the complete client messages received so far. */
	QList<qint64> types() const {
		QList<qint64> t;
		for (const QByteArray & m : m_messages)
			t << typeOf(m);
		return t;
	}

	// ---- message helpers ----

	static QByteArray int64(qint64 v) {
		QByteArray b;
		QDataStream out(&b, QIODevice::WriteOnly);
		out << v;
		return b;
	}
	static qint64 readInt64(const QByteArray & data, int offset) {
		QDataStream in(data.mid(offset, 8));
		qint64 v = 0;
		in >> v;
		return v;
	}
	static qint64 typeOf(const QByteArray & msg) { return readInt64(msg, 8); }
	/*! A message of the type with the payload; the header counts the payload's bytes. */
	static QByteArray message(qint64 type, const QByteArray & payload = QByteArray()) {
		return int64(16 + payload.size()) + int64(type) + payload;
	}
	/*! A list message (102, 107): count, then length-prefixed entries. */
	static QByteArray list(qint64 type, const QList<QByteArray> & entries) {
		QByteArray payload = int64(entries.size());
		for (const QByteArray & e : entries)
			payload += int64(e.size()) + e;
		return message(type, payload);
	}

	/*! Runs the event loop until the condition holds or the time is up. The default is long: a
		condition expected to hold ends the wait as soon as it does, and a sanitised run sharing two
		cores with other test programs was seen to take more than five seconds for its first login. */
	static bool waitFor(const std::function<bool()> & condition, int ms = 30000) {
		QDeadlineTimer deadline(ms);
		while (!condition()) {
			if (deadline.hasExpired())
				return false;
			QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
		}
		return true;
	}

	QTcpServer					m_server;
	QTcpSocket *				m_client = nullptr;
	/*! Every byte received. */
	QByteArray					m_raw;
	/*! The complete messages received, in order. */
	QList<QByteArray>			m_messages;
	std::map<qint64, Reply>		m_replies;
	/*! Called whenever bytes arrived (before they are framed). */
	std::function<void()>		m_onData;
	/*! Connections the client (or the server) has closed. */
	int							m_closedConnections = 0;

private:
	void onReadyRead() {
		const QByteArray data = m_client->readAll();
		m_raw += data;
		m_buffer += data;
		if (m_onData)
			m_onData();
		while (m_buffer.size() >= 16) {
			const qint64 total = readInt64(m_buffer, 0);
			if (total < 16 || m_buffer.size() < total)
				break;
			const QByteArray msg = m_buffer.left(static_cast<int>(total));
			m_buffer.remove(0, static_cast<int>(total));
			m_messages << msg;
			auto it = m_replies.find(typeOf(msg));
			if (it != m_replies.end() && m_messages.size() <= MAX_REQUESTS) {
				const QByteArray answer = it->second(msg);
				if (!answer.isEmpty())
					send(answer);
			}
		}
	}

	QByteArray					m_buffer;
};

#endif // JOBC_LoopbackSolverServerH
