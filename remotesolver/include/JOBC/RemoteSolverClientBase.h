#ifndef JOBC_RemoteSolverClientBaseH
#define JOBC_RemoteSolverClientBaseH

#include <memory>

#include <QAbstractSocket>
#include <QByteArray>
#include <QElapsedTimer>
#include <QStringList>
#include <QWidget>

#include <ZEK/SafeFileReplacement.h>

#include "JOBC/RemoteSolverClientCommands.h"

class QTcpSocket;
class QTimer;

namespace JOBC {

/*! The connection to the remote solver server.

	Assembles the received bytes into whole messages, dispatches them by type through signals
	and guards the connection and every request with a time limit. The login and status widgets
	act on the client through a pointer to it; the editor's remote solver page derives from it.

	connectionStateChanged(true) means that the logged-in client is ready for a command (a
	complete reply has just arrived); false that it is not. A failure reply (204, 205) to the
	login or the logout ends the login: the connection is closed and the client is not ready. A
	failure reply to any other request leaves the client ready; the status messages say what was
	not done (for the solver list asked for after the login: "Solver list not available").
*/
class RemoteSolverClientBase : public QWidget {
	Q_OBJECT
public:
	/*! Time allowed for the connection to stand, in ms. */
	static const int CONNECT_TIMEOUT = 5000;
	/*! Time allowed without a received byte while a reply is awaited, in ms (the interval of
		m_replyTimer). The time limits of a reply count from the moment the server has received
		the request's last byte: while the request is still on its way (a large upload on a slow
		link) they start anew whenever the server has received more of it. */
	static const int REPLY_TIMEOUT = 10000;
	/*! Time allowed for a reply as a whole beyond what its announced size takes at
		MIN_TRANSFER_RATE, in ms. */
	static const int REPLY_DEADLINE = 10000;
	/*! The slowest transfer a reply may take, in bytes per second: a reply dripping in more
		slowly is given up even though its bytes keep coming. */
	static const qint64 MIN_TRANSFER_RATE = 8192;

	explicit RemoteSolverClientBase(QWidget * parent = nullptr);
	~RemoteSolverClientBase() override;

	/*! Connects to the server; the login is sent once the connection stands. Until the login
		has been sent, every byte the server sends is refused. */
	void connectToServer(const QString & host, quint16 port);
	/*! Called before a command is sent that takes longer than one write (the upload of a job):
		the client is no longer ready, no other command may be sent, and what the server sends
		meanwhile stays unread until waitForReply() (or is dropped with the connection when the
		sending fails, see sendingFailed()); the client holds at most MAX_MESSAGE_SIZE bytes of
		it, the rest waits in the system. */
	void beginSending();
	/*! Called after the command request has been sent: resets the receive state, reports "not
		ready" and starts the reply time limits unless withoutTimeout is set. Only a reply to that
		request (or a failure reply 204/205) is taken; any other is refused and ends the
		connection. Replies that arrived while the command was being sent are read now. */
	void waitForReply(RemoteSolverClientCommands::ClientMessage request, bool withoutTimeout = false);
	/*! Called when the sending begun with beginSending() failed or was cancelled: the request
		is given up and the connection, which holds part of a message, is closed. */
	void sendingFailed();
	/*! Called after the results of a job were asked for: waits for the result archive with the
		reply time limit, and only now may a reply be a result archive, as large as
		MAX_DOWNLOAD_MESSAGE_SIZE; until then, and again after the archive, every reply is held to
		MAX_MESSAGE_SIZE and an archive is refused. The archive's bytes are written to targetFile
		as they arrive; the file is replaced only once the archive is complete. */
	void waitForDownload(const QString & targetFile);
	/*! True from waitForDownload() until the archive has arrived or the download was given up. */
	bool isDownloading() const { return m_downloadRequested; }
	/*! True from connectToServer(), beginSending() or waitForReply() until the reply has arrived
		or the request was given up: no other command may be sent meanwhile, and cancelRequest()
		gives the request up. */
	bool isAwaitingReply() const { return m_awaiting; }
	/*! Gives up the download under way: the bytes received are dropped, and the connection, on
		which the rest of the archive would arrive, is closed. */
	void cancelDownload();
	/*! Gives up the request under way (a download included): what arrived of its reply is
		dropped and the connection, on which the rest would still arrive, is closed. */
	void cancelRequest();
	/*! Sets the overall time limit of a reply: baseMs plus the time its announced size takes at
		minBytesPerSecond (the defaults: REPLY_DEADLINE and MIN_TRANSFER_RATE). */
	void setReplyDeadline(int baseMs, qint64 minBytesPerSecond);
	/*! The file holding the last complete archive; empty when it could not be written. */
	const QString & downloadedFile() const { return m_downloadedFile; }
	/*! The message being received (complete when msgReceived() is emitted), header included;
		it holds the bytes received so far. Of a result archive it holds the header only. */
	const QByteArray & message() const { return m_message; }

	/*! The connection. */
	QTcpSocket *		m_tcpSocket;
	/*! Solver names of the last solver list. */
	QStringList			m_solverNames;
	/*! Reply time limit without a received byte (single shot). */
	QTimer *			m_replyTimer;
	/*! Connection time limit (single shot). */
	QTimer *			m_connectTimer;
	/*! Overall reply time limit (single shot), set anew once the reply's size is known. */
	QTimer *			m_replyDeadlineTimer;
	/*! Watches the request's bytes leave while the server has not received them all. */
	QTimer *			m_handoverTimer;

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
	/*! The reason a reply of that type cannot be taken now; empty when it can. */
	QString replyProblem(qint64 msgType) const;
	/*! Forgets the message being received; a download under way is given up (its bytes dropped). */
	void resetReceiveState();
	/*! Marks the client as waiting for the reply to request (0: no reply may come yet). */
	void startWaiting(qint64 request, bool withTimeout);
	/*! Ends the request: no reply is awaited any more, every time limit stops. */
	void endRequest();
	/*! Counts the bytes handed to the system for the request. */
	void onBytesWritten(qint64 bytes);
	/*! The time limits of a reply count from the moment the server has received the request's
		last byte: while the bytes not yet received keep getting fewer, they start anew. */
	void watchHandover();
	/*! Bytes of the request the server has not received yet: those Qt still holds and those in
		the system's send queue (where the system cannot tell, an allowance of the send buffer
		that drains at the slowest transfer rate allowed). */
	qint64 unsentBytes();
	/*! The overall time limit of a reply while bytes of the request are still on their way. */
	int deadlineWhileSending(qint64 unsent) const;
	/*! Reads replies that came while the request was being sent. */
	void readHeldReply();

	/*! Total size of the message being received; 0 while waiting for a header. */
	qint64				m_messageSize = 0;
	int					m_messageType = 0;
	QByteArray			m_message;
	qint64				m_bytesReceived = 0;
	/*! Set by waitForDownload() until the archive has arrived or another command was sent. */
	bool				m_downloadRequested = false;
	/*! The file the archive being received goes to (replaced only once complete; a link followed,
		a write-protected, hard-linked or special file refused); null when it cannot be written. */
	std::unique_ptr<ZEK::SafeFileReplacement>	m_downloadFile;
	/*! The stream of m_downloadFile. */
	std::ostream *		m_downloadStream = nullptr;
	/*! The file name m_downloadFile was made for. */
	QString				m_downloadTarget;
	QString				m_downloadedFile;
	/*! A request is outstanding (see isAwaitingReply()). */
	bool				m_awaiting = false;
	/*! The request being sent (beginSending()): replies wait in the socket. */
	bool				m_sending = false;
	/*! The request whose reply may be taken; 0: none. */
	qint64				m_request = 0;
	/*! The time limits run for the request. */
	bool				m_timeLimited = false;
	int					m_deadlineBase = REPLY_DEADLINE;
	qint64				m_minTransferRate = MIN_TRANSFER_RATE;
	/*! Runs from the request's last byte received by the server; the overall limit counts from there. */
	QElapsedTimer		m_requestClock;
	/*! The bytes of the request the server had not received at the last look. */
	qint64				m_unsent = 0;
	/*! Bytes handed to the system since the last request ended. */
	qint64				m_bytesHandedOver = 0;
	/*! Runs from the moment Qt handed the request's last byte to the system (where the system's
		send queue cannot be seen). */
	QElapsedTimer		m_handoverClock;
};

} // namespace JOBC

#endif // JOBC_RemoteSolverClientBaseH
