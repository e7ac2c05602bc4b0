#include "JOBC/RemoteSolverClientBase.h"

#include <algorithm>
#include <limits>

#ifdef Q_OS_LINUX
#include <linux/sockios.h>
#include <sys/ioctl.h>
#endif

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

#include <Panelo/Dialogs.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>

#include "JOBC/RemoteSolverClientCommands.h"

namespace JOBC {

namespace Cmd = RemoteSolverClientCommands;

namespace {

/*! True for the message types the server sends. */
bool isServerMessage(qint64 msgType) {
	switch (msgType) {
		case Cmd::MSG_LOGGED_IN :
		case Cmd::MSG_LOGGED_OUT :
		case Cmd::MSG_JOB_LIST :
		case Cmd::MSG_JOB_SUBMITTED :
		case Cmd::MSG_DOWNLOAD :
		case Cmd::MSG_JOB_KILLED :
		case Cmd::MSG_JOB_REMOVED :
		case Cmd::MSG_SOLVER_LIST :
		case Cmd::MSG_COMMAND_FAILED :
		case Cmd::MSG_COMMAND_FAILED2 :
			return true;
		default:
			return false;
	}
}

/*! The reply that answers the request (204 and 205 answer every request as well). */
qint64 expectedReply(qint64 request) {
	switch (request) {
		case Cmd::MSG_LOGIN :				return Cmd::MSG_LOGGED_IN;
		case Cmd::MSG_LOGOUT :				return Cmd::MSG_LOGGED_OUT;
		case Cmd::MSG_SUBMIT_JOB :			return Cmd::MSG_JOB_SUBMITTED;
		case Cmd::MSG_REQUEST_JOB_LIST :	return Cmd::MSG_JOB_LIST;
		case Cmd::MSG_FETCH_RESULTS :		return Cmd::MSG_DOWNLOAD;
		case Cmd::MSG_KILL_JOB :			return Cmd::MSG_JOB_KILLED;
		case Cmd::MSG_REMOVE_JOB :			return Cmd::MSG_JOB_REMOVED;
		case Cmd::MSG_REQUEST_SOLVER_LIST :	return Cmd::MSG_SOLVER_LIST;
		default:							return 0;
	}
}

/*! Pause between two looks at the bytes the server has not received yet, in ms. */
const int HANDOVER_CHECK_INTERVAL = 100;

/*! Where a failed download write is reported from. */
const char * const DOWNLOAD_ID = "[RemoteSolverClientBase::download]";

void logError(const QString & text, const char * functionId) {
	ZEK::postMessage(text.toStdString(), ZEK::MessageType::Error, functionId, -1);
}

} // namespace

RemoteSolverClientBase::RemoteSolverClientBase(QWidget * parent) :
	QWidget(parent),
	m_tcpSocket(new QTcpSocket(this)),
	m_replyTimer(new QTimer(this)),
	m_connectTimer(new QTimer(this)),
	m_replyDeadlineTimer(new QTimer(this)),
	m_handoverTimer(new QTimer(this))
{
	m_replyTimer->setSingleShot(true);
	m_replyTimer->setInterval(REPLY_TIMEOUT);
	m_connectTimer->setSingleShot(true);
	m_connectTimer->setInterval(CONNECT_TIMEOUT);
	m_replyDeadlineTimer->setSingleShot(true);
	m_handoverTimer->setInterval(HANDOVER_CHECK_INTERVAL);
	connect(m_tcpSocket, &QTcpSocket::readyRead, this, &RemoteSolverClientBase::onReadyRead);
	connect(m_tcpSocket, &QTcpSocket::connected, this, &RemoteSolverClientBase::onSocketConnected);
	connect(m_tcpSocket, &QTcpSocket::errorOccurred, this, &RemoteSolverClientBase::onSocketError);
	connect(m_tcpSocket, &QTcpSocket::disconnected, this, &RemoteSolverClientBase::onSocketDisconnected);
	connect(m_tcpSocket, &QTcpSocket::bytesWritten, this, &RemoteSolverClientBase::onBytesWritten);
	connect(m_connectTimer, &QTimer::timeout, this, &RemoteSolverClientBase::onSocketTimeout);
	connect(m_replyTimer, &QTimer::timeout, this, &RemoteSolverClientBase::onServerReplyTimeout);
	connect(m_replyDeadlineTimer, &QTimer::timeout, this, &RemoteSolverClientBase::onServerReplyTimeout);
	connect(m_handoverTimer, &QTimer::timeout, this, &RemoteSolverClientBase::watchHandover);
}


RemoteSolverClientBase::~RemoteSolverClientBase() {
	// the socket, a child, goes after this part of the object: its last signals must not reach it
	disconnect(m_tcpSocket, nullptr, this, nullptr);
}


void RemoteSolverClientBase::setReplyDeadline(int baseMs, qint64 minBytesPerSecond) {
	m_deadlineBase = baseMs;
	m_minTransferRate = std::max<qint64>(minBytesPerSecond, 1);
}


void RemoteSolverClientBase::connectToServer(const QString & host, quint16 port) {
	// a connection still closing is given up: the new login starts from a closed socket
	if (m_tcpSocket->state() != QAbstractSocket::UnconnectedState)
		m_tcpSocket->abort();
	// nothing is asked yet: what the server sends before the login is refused
	startWaiting(0, true);
	m_connectTimer->start();
	m_tcpSocket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
}


void RemoteSolverClientBase::beginSending() {
	resetReceiveState();
	m_awaiting = true;
	m_sending = true;
	m_request = 0;
	m_timeLimited = false;
	m_replyTimer->stop();
	m_replyDeadlineTimer->stop();
	m_handoverTimer->stop();
	// what the server sends meanwhile is not read: beyond the largest reply it waits in the system
	m_tcpSocket->setReadBufferSize(Cmd::MAX_MESSAGE_SIZE);
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::sendingFailed() {
	if (!m_awaiting)
		return;		// the connection failed meanwhile, and that was reported
	endRequest();
	resetReceiveState();
	// the server holds part of a message: only a new connection can carry the next one
	if (m_tcpSocket->state() != QAbstractSocket::UnconnectedState)
		m_tcpSocket->disconnectFromHost();
	emit addStatusMessage(tr("Job not submitted"));
	emit progress(0, false);
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::waitForDownload(const QString & targetFile) {
	waitForReply(Cmd::MSG_FETCH_RESULTS, false);
	m_downloadedFile.clear();
	m_downloadTarget = targetFile;
	m_downloadFile.reset(new ZEK::SafeFileReplacement(ZEK::Path(targetFile.toStdString())));
	// a file that cannot be written is reported when the archive has arrived
	try {
		m_downloadStream = &m_downloadFile->open(DOWNLOAD_ID);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		m_downloadFile.reset();
		m_downloadStream = nullptr;
	}
	m_downloadRequested = true;
	emit downloadStateChanged(true);
}


void RemoteSolverClientBase::cancelDownload() {
	if (m_downloadRequested)
		cancelRequest();
}


void RemoteSolverClientBase::cancelRequest() {
	if (!m_awaiting && !m_downloadRequested)
		return;
	const bool downloading = m_downloadRequested;
	endRequest();
	resetReceiveState();
	m_tcpSocket->abort();
	emit addStatusMessage(downloading ? tr("Download cancelled") : tr("Request cancelled"));
	emit progress(0, false);
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::waitForReply(Cmd::ClientMessage request, bool withoutTimeout) {
	startWaiting(request, !withoutTimeout);
	// a reply that came while the request was being sent is read now, from the event loop
	if (m_tcpSocket->bytesAvailable() > 0)
		QMetaObject::invokeMethod(this, &RemoteSolverClientBase::readHeldReply, Qt::QueuedConnection);
}


void RemoteSolverClientBase::startWaiting(qint64 request, bool withTimeout) {
	resetReceiveState();
	m_awaiting = true;
	m_sending = false;
	m_request = request;
	m_timeLimited = withTimeout;
	m_replyTimer->stop();
	m_replyDeadlineTimer->stop();
	m_tcpSocket->setReadBufferSize(0);
	m_requestClock.start();
	m_handoverTimer->stop();
	m_handoverClock.invalidate();
	if (withTimeout) {
		m_replyTimer->start();
		m_unsent = unsentBytes();
		m_replyDeadlineTimer->start(m_unsent > 0 ? deadlineWhileSending(m_unsent) : m_deadlineBase);
		if (m_unsent > 0)
			m_handoverTimer->start();
	}
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::endRequest() {
	m_awaiting = false;
	m_sending = false;
	m_request = 0;
	m_bytesHandedOver = 0;
	m_connectTimer->stop();
	m_replyTimer->stop();
	m_replyDeadlineTimer->stop();
	m_handoverTimer->stop();
	m_tcpSocket->setReadBufferSize(0);
}


void RemoteSolverClientBase::onBytesWritten(qint64 bytes) {
	m_bytesHandedOver += bytes;
	watchHandover();
}


qint64 RemoteSolverClientBase::unsentBytes() {
	const qint64 inQt = m_tcpSocket->bytesToWrite();
#ifdef Q_OS_LINUX
	// the system's send queue: bytes not sent yet and those the server has not acknowledged
	int queued = 0;
	const qintptr fd = m_tcpSocket->socketDescriptor();
	if (fd != -1 && ::ioctl(static_cast<int>(fd), SIOCOUTQ, &queued) == 0 && queued > 0)
		return inQt + queued;
	return inQt;
#else
	const qint64 sendBuffer = std::min(m_bytesHandedOver,
		m_tcpSocket->socketOption(QAbstractSocket::SendBufferSizeSocketOption).toLongLong());
	if (inQt > 0) {
		m_handoverClock.invalidate();
		return inQt + std::max<qint64>(sendBuffer, 0);
	}
	if (!m_handoverClock.isValid())
		m_handoverClock.start();
	return std::max<qint64>(0, sendBuffer - m_handoverClock.elapsed() * m_minTransferRate / 1000);
#endif
}


int RemoteSolverClientBase::deadlineWhileSending(qint64 unsent) const {
	const qint64 allowed = m_deadlineBase + unsent * 1000 / m_minTransferRate;
	return static_cast<int>(std::min<qint64>(allowed, std::numeric_limits<int>::max()));
}


void RemoteSolverClientBase::watchHandover() {
	if (!m_awaiting || m_sending || !m_timeLimited || m_messageSize != 0) {
		m_handoverTimer->stop();
		return;
	}
	const qint64 unsent = unsentBytes();
	if (unsent < m_unsent) {
		// the server goes on receiving: no time-out while it does; once it has the last byte
		// the limits of the reply count from there
		m_unsent = unsent;
		m_replyTimer->start();
		if (unsent == 0) {
			m_requestClock.start();
			m_replyDeadlineTimer->start(m_deadlineBase);
		}
	}
	else if (unsent > m_unsent) {
		// more bytes of the request (a second write): the overall limit grows with them
		m_unsent = unsent;
		m_replyTimer->start();
		m_replyDeadlineTimer->start(deadlineWhileSending(unsent));
	}
	if (unsent == 0)
		m_handoverTimer->stop();
	else if (!m_handoverTimer->isActive())
		m_handoverTimer->start();
}


void RemoteSolverClientBase::readHeldReply() {
	if (!m_sending && m_tcpSocket->bytesAvailable() > 0)
		readBlock();
}


void RemoteSolverClientBase::resetReceiveState() {
	m_messageSize = 0;
	m_bytesReceived = 0;
	// clear() gives the memory back, however large the message had grown
	m_message.clear();
	m_downloadFile.reset();		// an archive not committed leaves no file behind
	m_downloadStream = nullptr;
	if (m_downloadRequested) {
		m_downloadRequested = false;
		emit downloadStateChanged(false);
	}
}


void RemoteSolverClientBase::onReadyRead() {
	if (sender() != m_tcpSocket)
		return;
	readBlock();
}


QString RemoteSolverClientBase::replyProblem(qint64 msgType) const {
	if (msgType == Cmd::MSG_DOWNLOAD && !m_downloadRequested)
		return tr("result archive not asked for.");
	if (!m_awaiting || m_request == 0)
		return tr("reply of type %1 not asked for.").arg(msgType);
	if (msgType == Cmd::MSG_COMMAND_FAILED || msgType == Cmd::MSG_COMMAND_FAILED2)
		return QString();
	if (msgType != expectedReply(m_request))
		return tr("reply of type %1 does not answer the request of type %2.").arg(msgType).arg(m_request);
	return QString();
}


void RemoteSolverClientBase::readBlock() {
	// the request is still being sent: its reply is read once it has been handed over
	if (m_sending)
		return;
	if (m_tcpSocket->bytesAvailable() <= 0)
		return;
	// the time limit counts from the last byte received: a slow reply that keeps coming is no timeout
	// (the overall limit of the reply still holds)
	if (m_replyTimer->isActive())
		m_replyTimer->start();

	if (m_messageSize == 0) {
		// nothing asked: the server never speaks unasked, whatever the bytes are
		if (!m_awaiting || m_request == 0) {
			if (m_tcpSocket->bytesAvailable() < Cmd::HEADER_SIZE) {
				refuseReply(tr("reply not asked for."));
				return;
			}
			qint64 totalSize = 0;
			qint64 msgType = 0;
			Cmd::readHeader(m_tcpSocket->peek(Cmd::HEADER_SIZE), totalSize, msgType);
			refuseReply(isServerMessage(msgType) ? replyProblem(msgType) : tr("unknown message type %1.").arg(msgType));
			return;
		}
		// a header arriving in pieces is completed by the next ones
		if (m_tcpSocket->bytesAvailable() < Cmd::HEADER_SIZE)
			return;
		const QByteArray header = m_tcpSocket->read(Cmd::HEADER_SIZE);
		qint64 totalSize = 0;
		qint64 msgType = 0;
		Cmd::readHeader(header, totalSize, msgType);
		// Only the reply to the request is taken. Only a result archive the client asked for may
		// be large (and it goes to its file); every other reply is small and held in memory. A
		// size the header cannot have, or one beyond the limit of its type, is refused before
		// anything is allocated.
		if (!isServerMessage(msgType)) {
			refuseReply(tr("unknown message type %1.").arg(msgType));
			return;
		}
		const QString problem = replyProblem(msgType);
		if (!problem.isEmpty()) {
			refuseReply(problem);
			return;
		}
		const qint64 limit = msgType == Cmd::MSG_DOWNLOAD ? Cmd::MAX_DOWNLOAD_MESSAGE_SIZE : Cmd::MAX_MESSAGE_SIZE;
		if (totalSize < Cmd::HEADER_SIZE || totalSize > limit) {
			refuseReply(tr("announced size of %1 bytes is outside the range of %2 to %3 bytes.")
				.arg(totalSize).arg(Cmd::HEADER_SIZE).arg(limit));
			return;
		}
		// the whole reply may take the time its size needs at the slowest rate allowed
		if (m_timeLimited) {
			const qint64 allowed = m_deadlineBase + totalSize * 1000 / m_minTransferRate;
			const qint64 remaining = allowed - m_requestClock.elapsed();
			m_replyDeadlineTimer->start(static_cast<int>(qBound<qint64>(0, remaining, std::numeric_limits<int>::max())));
		}
		emit newMessageReceived(static_cast<int>(msgType), totalSize);
		m_messageSize = totalSize;
		m_messageType = static_cast<int>(msgType);
		// the buffer grows with the bytes that arrive, not with the size the header claims
		Cmd::buildHeader(m_message, totalSize, msgType);
		m_bytesReceived = Cmd::HEADER_SIZE;
	}

	if (m_bytesReceived < m_messageSize) {
		const qint64 rest = m_messageSize - m_bytesReceived;
		if (m_tcpSocket->bytesAvailable() > rest) {
			// the server never sends a second message before the first has been received
			refuseReply(tr("more bytes than the header announced."));
			return;
		}
		const QByteArray data = m_tcpSocket->readAll();
		if (m_messageType != Cmd::MSG_DOWNLOAD)
			m_message.append(data);
		else if (m_downloadFile != nullptr)
			m_downloadStream->write(data.constData(), data.size());		// checked by the commit
		m_bytesReceived += data.size();
	}
	else if (m_tcpSocket->bytesAvailable() > 0) {
		refuseReply(tr("more bytes than the header announced."));
		return;
	}

	emit progress(static_cast<int>(m_bytesReceived), true);

	if (m_bytesReceived == m_messageSize) {
		m_messageSize = 0;
		// the reply to the download request, the archive or a failure, ends the download
		const bool endsDownload = m_downloadRequested;
		// the commit checks every write and the last flush before the archive replaces the file
		if (m_messageType == Cmd::MSG_DOWNLOAD && m_downloadFile != nullptr) {
			try {
				m_downloadFile->commit(DOWNLOAD_ID);
				m_downloadedFile = m_downloadTarget;
			}
			catch (ZEK::Exception & ex) {
				ex.writeMessageStack();
			}
		}
		m_downloadFile.reset();
		m_downloadStream = nullptr;
		m_downloadRequested = false;
		processMessage();
		if (endsDownload)
			emit downloadStateChanged(false);
	}
}


void RemoteSolverClientBase::refuseReply(const QString & reason) {
	const QString text = tr("Server reply refused: %1").arg(reason);
	logError(text, "[RemoteSolverClientBase::readBlock]");
	endRequest();
	resetReceiveState();
	m_tcpSocket->abort();
	emit addStatusMessage(text);
	emit progress(0, false);
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::processMessage() {
	const int msgType = m_messageType;
	const qint64 request = m_request;
	endRequest();
	emit progress(0, false);
	const bool failed = msgType == Cmd::MSG_COMMAND_FAILED || msgType == Cmd::MSG_COMMAND_FAILED2;
	if (failed && (request == Cmd::MSG_LOGIN || request == Cmd::MSG_LOGOUT)) {
		// A refused login ends the login, and a logout the server could not process ends it as
		// well: the client is not logged in either way, and the next login opens a new connection.
		m_tcpSocket->abort();
		if (request == Cmd::MSG_LOGIN) {
			logError(tr("Login failed"), "[RemoteSolverClientBase::processMessage]");
			emit addStatusMessage(tr("Login failed"));
			emit connectionStateChanged(false);
			Panelo::Dialogs::critical(this, tr("Login failed"), tr("The server refused the login, see server log."));
		}
		else {
			emit addStatusMessage(tr("Not connected"));
			emit connectionStateChanged(false);
			Panelo::Dialogs::critical(this, tr("Command failed"), tr("Error processing command, see server log."));
		}
		return;
	}
	if (msgType == Cmd::MSG_LOGGED_IN) {
		// not ready yet: the solver list is asked for at once, and until it has been sent no
		// other command goes out and no reply is taken
		m_awaiting = true;
		emit addStatusMessage(tr("Login successful"));
		emit msgReceived(msgType);
		emit addStatusMessage(tr("Requesting solver list..."));
		QCoreApplication::processEvents();
		if (!m_awaiting)
			return;		// given up meanwhile
		m_solverNames.clear();
		if (Cmd::sendCommand(m_tcpSocket, Cmd::MSG_REQUEST_SOLVER_LIST))
			waitForReply(Cmd::MSG_REQUEST_SOLVER_LIST, false);
		else {
			endRequest();
			emit addStatusMessage(tr("Not connected"));
			emit connectionStateChanged(false);
		}
		return;
	}
	emit connectionStateChanged(true);
	switch (msgType) {
		case Cmd::MSG_LOGGED_OUT :
			emit addStatusMessage(tr("Logged out"));
			emit msgReceived(msgType);
			// the login has ended, and so has its connection: the next login opens a new one
			m_tcpSocket->disconnectFromHost();
			emit connectionStateChanged(false);
			break;
		case Cmd::MSG_JOB_LIST :
		case Cmd::MSG_JOB_SUBMITTED :
		case Cmd::MSG_DOWNLOAD :
		case Cmd::MSG_JOB_KILLED :
		case Cmd::MSG_JOB_REMOVED :
		case Cmd::MSG_SOLVER_LIST :
			emit msgReceived(msgType);
			break;
		case Cmd::MSG_COMMAND_FAILED :
		case Cmd::MSG_COMMAND_FAILED2 : {
			// the status line says what was not done; the solver list is asked for by the client
			// itself after the login, so its box names it (without it there is nothing to submit with)
			QString undone;
			switch (request) {
				case Cmd::MSG_SUBMIT_JOB :			undone = tr("Job not submitted"); break;
				case Cmd::MSG_REQUEST_JOB_LIST :	undone = tr("Job list not available"); break;
				case Cmd::MSG_FETCH_RESULTS :		undone = tr("Results not downloaded"); break;
				case Cmd::MSG_KILL_JOB :			undone = tr("Job not killed"); break;
				case Cmd::MSG_REMOVE_JOB :			undone = tr("Job not removed"); break;
				case Cmd::MSG_REQUEST_SOLVER_LIST :	undone = tr("Solver list not available"); break;
				default: ;
			}
			if (!undone.isEmpty())
				emit addStatusMessage(undone);
			if (request == Cmd::MSG_REQUEST_SOLVER_LIST)
				Panelo::Dialogs::critical(this, tr("Command failed"), tr("The server's solver list is not available, see server log."));
			else
				Panelo::Dialogs::critical(this, tr("Command failed"), tr("Error processing command, see server log."));
			break;
		}
		default: ;
	}
}


void RemoteSolverClientBase::onSocketConnected() {
	m_connectTimer->stop();
	// the reply time limits go on: the login widget sends the login now and waits for its reply
	emit connectionEstablished();
}


void RemoteSolverClientBase::onSocketTimeout() {
	logError(tr("Timeout on server connection."), "[RemoteSolverClientBase::onSocketTimeout]");
	endRequest();
	m_tcpSocket->abort();
	m_connectTimer->stop();
	Panelo::Dialogs::critical(this, tr("Connection timeout"), tr("Timeout on server connection."));
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::onSocketError(QAbstractSocket::SocketError socketError) {
	m_connectTimer->stop();
	endRequest();
	QString text;
	switch (socketError) {
		case QAbstractSocket::ConnectionRefusedError :
			text = tr("The connection was refused by the peer. Make sure the server is running.");
			break;
		case QAbstractSocket::RemoteHostClosedError :
			text = tr("Remote host closed the connection.");
			break;
		case QAbstractSocket::HostNotFoundError :
			text = tr("The host was not found.");
			break;
		default:
			text = tr("The following error occurred: %1.").arg(m_tcpSocket->errorString());
	}
	logError(text, "[RemoteSolverClientBase::onSocketError]");
	// what arrived of a reply is of no use any more, and the connection cannot carry the next one
	resetReceiveState();
	if (m_tcpSocket->state() != QAbstractSocket::UnconnectedState)
		m_tcpSocket->abort();
	Panelo::Dialogs::information(this, tr("Client"), text);
	emit addStatusMessage(tr("Not connected"));
	emit progress(0, false);
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::onServerReplyTimeout() {
	logError(tr("Server timed out."), "[RemoteSolverClientBase::onServerReplyTimeout]");
	endRequest();
	// what arrived of the reply is of no use any more
	resetReceiveState();
	m_tcpSocket->abort();
	emit progress(0, false);
	emit addStatusMessage(tr("Server timeout"));
	emit connectionStateChanged(false);
	Panelo::Dialogs::critical(this, tr("Server timeout"), tr("Server timed out."));
}


void RemoteSolverClientBase::onSocketDisconnected() {
	// an upload stopped by its sender closes the connection itself: sendingFailed() follows
	if (m_sending)
		return;
	const bool wasAwaiting = m_awaiting;
	endRequest();
	resetReceiveState();
	if (wasAwaiting)
		emit connectionStateChanged(false);
}

} // namespace JOBC
