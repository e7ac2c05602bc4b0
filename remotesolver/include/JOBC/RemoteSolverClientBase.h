#ifndef JOBC_RemoteSolverClientBaseH
#define JOBC_RemoteSolverClientBaseH

#include <memory>

#include <QAbstractSocket>
#include <QByteArray>
#include <QStringList>
#include <QWidget>

class QSaveFile;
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
	/*! Time allowed without a received byte while a reply is awaited, in ms (the interval of
		m_replyTimer). */
	static const int REPLY_TIMEOUT = 10000;

	explicit RemoteSolverClientBase(QWidget * parent = nullptr);
	~RemoteSolverClientBase() override;

	/*! Connects to the server; the login is sent once the connection stands. */
	void connectToServer(const QString & host, quint16 port);
	/*! Called after a command has been sent: resets the receive state, reports "not ready" and
		starts the reply time limit unless withoutTimeout is set. */
	void waitForReply(bool withoutTimeout = false);
	/*! Called after the results of a job were asked for: waits for the result archive with the
		reply time limit, and only now may a reply be a result archive, as large as
		MAX_DOWNLOAD_MESSAGE_SIZE; until then, and again after the archive, every reply is held to
		MAX_MESSAGE_SIZE and an archive is refused. The archive's bytes are written to targetFile
		as they arrive; the file is replaced only once the archive is complete. */
	void waitForDownload(const QString & targetFile);
	/*! True from waitForDownload() until the archive has arrived or the download was given up. */
	bool isDownloading() const { return m_downloadRequested; }
	/*! Gives up the download under way: the bytes received are dropped, and the connection, on
		which the rest of the archive would arrive, is closed. */
	void cancelDownload();
	/*! The file holding the last complete archive; empty when it could not be written. */
	const QString & downloadedFile() const { return m_downloadedFile; }
	/*! The message being received (complete when msgReceived() is emitted), header included;
		it holds the bytes received so far. Of a result archive it holds the header only. */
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
	/*! True once a download has been asked for, false when it has ended in any way (after the
		archive's msgReceived()). */
	void downloadStateChanged(bool downloading);

public slots:
	void onReadyRead();
	void onSocketConnected();
	void onSocketTimeout();
	void onSocketError(QAbstractSocket::SocketError socketError);
	void onServerReplyTimeout();
	void onSocketDisconnected();

protected:
	/*! Dispatch of a completed message. */
	void processMessage();

private:
	void readBlock();
	/*! Drops the connection after a reply that cannot be taken, with the reason in the status
		messages and the log. */
	void refuseReply(const QString & reason);
	/*! Forgets the message being received; a download under way is given up (its bytes dropped). */
	void resetReceiveState();

	/*! Total size of the message being received; 0 while waiting for a header. */
	qint64				m_messageSize = 0;
	int					m_messageType = 0;
	QByteArray			m_message;
	qint64				m_bytesReceived = 0;
	/*! Set by waitForDownload() until the archive has arrived or another command was sent. */
	bool				m_downloadRequested = false;
	/*! The file the archive being received goes to; null when it cannot be written. */
	std::unique_ptr<QSaveFile>	m_downloadFile;
	QString				m_downloadedFile;
};

} // namespace JOBC

#endif // JOBC_RemoteSolverClientBaseH
