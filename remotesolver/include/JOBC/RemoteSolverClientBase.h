#ifndef JOBC_RemoteSolverClientBaseH
#define JOBC_RemoteSolverClientBaseH

#include <QAbstractSocket>
#include <QByteArray>
#include <QStringList>
#include <QWidget>

class QTcpSocket;
class QTimer;

namespace JOBC {

/*! The connection to the remote solver server.

	Assembles the received bytes into whole messages, dispatches them by type through signals
	and guards the connection and every request with a time limit. The login and status widgets
	act on the client through a pointer to it; the editor's remote solver page derives from it.

	connectionStateChanged(true) means that the logged-in client is ready for a command (a
	complete reply has just arrived); false that it is not.
*/
class RemoteSolverClientBase : public QWidget {
	Q_OBJECT
public:
	/*! Time allowed for the connection to stand, in ms. */
	static const int CONNECT_TIMEOUT = 5000;
	/*! Time allowed for a reply, in ms. */
	static const int REPLY_TIMEOUT = 10000;

	explicit RemoteSolverClientBase(QWidget * parent = nullptr);

	/*! Connects to the server; the login is sent once the connection stands. */
	void connectToServer(const QString & host, quint16 port);
	/*! Called after a command has been sent: resets the receive state, reports "not ready" and
		starts the reply time limit unless withoutTimeout is set. */
	void waitForReply(bool withoutTimeout = false);
	/*! Called after the results of a job were asked for: waits without a time limit, and only
		now may a reply be as large as a result archive (MAX_DOWNLOAD_MESSAGE_SIZE); until then,
		and again after the archive, every reply is held to MAX_MESSAGE_SIZE. */
	void waitForDownload();
	/*! The message being received (complete when msgReceived() is emitted), header included;
		it holds the bytes received so far. */
	const QByteArray & message() const { return m_message; }

	/*! The connection. */
	QTcpSocket *		m_tcpSocket;
	/*! Solver names of the last solver list. */
	QStringList			m_solverNames;
	/*! Reply time limit (single shot). */
	QTimer *			m_replyTimer;
	/*! Connection time limit (single shot). */
	QTimer *			m_connectTimer;

signals:
	void connectionStateChanged(bool connected);
	void newMessageReceived(int msgType, qint64 totalSize);
	void progress(int bytesSoFar, bool enabled);
	void addStatusMessage(QString);
	void connectionEstablished();
	void msgReceived(int msgType);

public slots:
	void onReadyRead();
	void onSocketConnected();
	void onSocketTimeout();
	void onSocketError(QAbstractSocket::SocketError socketError);
	void onServerReplyTimeout();

protected:
	/*! Dispatch of a completed message. */
	void processMessage();

private:
	void readBlock();
	/*! Drops the connection after a malformed frame. */
	void rejectFrame();

	/*! Total size of the message being received; 0 while waiting for a header. */
	qint64				m_messageSize = 0;
	int					m_messageType = 0;
	QByteArray			m_message;
	qint64				m_bytesReceived = 0;
	/*! Set by waitForDownload() until the archive has arrived or another command was sent. */
	bool				m_downloadRequested = false;
};

} // namespace JOBC

#endif // JOBC_RemoteSolverClientBaseH
