#include "JOBC/RemoteSolverClientBase.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTcpSocket>
#include <QTimer>

#include <Panelo/Dialogs.h>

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

} // namespace

RemoteSolverClientBase::RemoteSolverClientBase(QWidget * parent) :
	QWidget(parent),
	m_tcpSocket(new QTcpSocket(this)),
	m_replyTimer(new QTimer(this)),
	m_connectTimer(new QTimer(this))
{
	m_replyTimer->setSingleShot(true);
	m_replyTimer->setInterval(REPLY_TIMEOUT);
	m_connectTimer->setSingleShot(true);
	m_connectTimer->setInterval(CONNECT_TIMEOUT);
	connect(m_tcpSocket, &QTcpSocket::readyRead, this, &RemoteSolverClientBase::onReadyRead);
	connect(m_tcpSocket, &QTcpSocket::connected, this, &RemoteSolverClientBase::onSocketConnected);
	connect(m_tcpSocket, &QTcpSocket::errorOccurred, this, &RemoteSolverClientBase::onSocketError);
	connect(m_tcpSocket, &QTcpSocket::disconnected, this, &RemoteSolverClientBase::onSocketDisconnected);
	connect(m_connectTimer, &QTimer::timeout, this, &RemoteSolverClientBase::onSocketTimeout);
	connect(m_replyTimer, &QTimer::timeout, this, &RemoteSolverClientBase::onServerReplyTimeout);
}


RemoteSolverClientBase::~RemoteSolverClientBase() {
	// the socket, a child, goes after this part of the object: its last signals must not reach it
	disconnect(m_tcpSocket, nullptr, this, nullptr);
}


void RemoteSolverClientBase::connectToServer(const QString & host, quint16 port) {
	m_connectTimer->start();
	m_tcpSocket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
	waitForReply(false);
}


void RemoteSolverClientBase::waitForDownload(const QString & targetFile) {
	waitForReply(false);
	m_downloadedFile.clear();
	m_downloadFile.reset(new QSaveFile(targetFile));
	// a file that cannot be written is reported when the archive has arrived
	if (!m_downloadFile->open(QIODevice::WriteOnly))
		m_downloadFile.reset();
	m_downloadRequested = true;
	emit downloadStateChanged(true);
}


void RemoteSolverClientBase::cancelDownload() {
	if (!m_downloadRequested)
		return;
	m_replyTimer->stop();
	resetReceiveState();
	m_tcpSocket->abort();
	emit addStatusMessage(tr("Download cancelled"));
	emit progress(0, false);
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::waitForReply(bool withoutTimeout) {
	resetReceiveState();
	emit connectionStateChanged(false);
	m_replyTimer->stop();
	if (!withoutTimeout)
		m_replyTimer->start();
}


void RemoteSolverClientBase::resetReceiveState() {
	m_messageSize = 0;
	m_bytesReceived = 0;
	// clear() gives the memory back, however large the message had grown
	m_message.clear();
	m_downloadFile.reset();		// an archive not committed leaves no file behind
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


void RemoteSolverClientBase::readBlock() {
	// the time limit counts from the last byte received: a slow reply that keeps coming is no timeout
	if (m_replyTimer->isActive() && m_tcpSocket->bytesAvailable() > 0)
		m_replyTimer->start();

	if (m_messageSize == 0) {
		// a header arriving in pieces is completed by the next ones
		if (m_tcpSocket->bytesAvailable() < Cmd::HEADER_SIZE)
			return;
		const QByteArray header = m_tcpSocket->read(Cmd::HEADER_SIZE);
		qint64 totalSize = 0;
		qint64 msgType = 0;
		Cmd::readHeader(header, totalSize, msgType);
		// Only a result archive the client asked for may be large (and it goes to its file);
		// every other reply is small and held in memory. A size the header cannot have, or one
		// beyond the limit of its type, is refused before anything is allocated.
		if (!isServerMessage(msgType)) {
			refuseReply(tr("unknown message type %1.").arg(msgType));
			return;
		}
		if (msgType == Cmd::MSG_DOWNLOAD && !m_downloadRequested) {
			refuseReply(tr("result archive not asked for."));
			return;
		}
		const qint64 limit = msgType == Cmd::MSG_DOWNLOAD ? Cmd::MAX_DOWNLOAD_MESSAGE_SIZE : Cmd::MAX_MESSAGE_SIZE;
		if (totalSize < Cmd::HEADER_SIZE || totalSize > limit) {
			refuseReply(tr("announced size of %1 bytes is outside the range of %2 to %3 bytes.")
				.arg(totalSize).arg(Cmd::HEADER_SIZE).arg(limit));
			return;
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
		else if (m_downloadFile != nullptr && m_downloadFile->write(data) != data.size())
			m_downloadFile->cancelWriting();		// reported when the archive is complete
		m_bytesReceived += data.size();
	}

	emit progress(static_cast<int>(m_bytesReceived), true);

	if (m_bytesReceived == m_messageSize) {
		m_messageSize = 0;
		// the reply to the download request, the archive or a failure, ends the download
		const bool endsDownload = m_downloadRequested;
		if (m_messageType == Cmd::MSG_DOWNLOAD && m_downloadFile != nullptr && m_downloadFile->commit())
			m_downloadedFile = m_downloadFile->fileName();
		m_downloadFile.reset();
		m_downloadRequested = false;
		processMessage();
		if (endsDownload)
			emit downloadStateChanged(false);
	}
}


void RemoteSolverClientBase::refuseReply(const QString & reason) {
	const QString text = tr("Server reply refused: %1").arg(reason);
	ZEK::postMessage(text.toStdString(), ZEK::MessageType::Error, "[RemoteSolverClientBase::readBlock]", -1);
	m_replyTimer->stop();
	resetReceiveState();
	m_tcpSocket->abort();
	emit addStatusMessage(text);
	emit progress(0, false);
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::processMessage() {
	emit progress(0, false);
	emit connectionStateChanged(true);
	m_replyTimer->stop();
	switch (m_messageType) {
		case Cmd::MSG_LOGGED_IN :
			emit addStatusMessage(tr("Login successful"));
			emit msgReceived(m_messageType);
			emit addStatusMessage(tr("Requesting solver list..."));
			QCoreApplication::processEvents();
			m_solverNames.clear();
			if (Cmd::sendCommand(m_tcpSocket, Cmd::MSG_REQUEST_SOLVER_LIST))
				waitForReply(false);
			break;
		case Cmd::MSG_LOGGED_OUT :
			emit addStatusMessage(tr("Logged out"));
			emit msgReceived(m_messageType);
			emit connectionStateChanged(false);
			break;
		case Cmd::MSG_JOB_LIST :
		case Cmd::MSG_JOB_SUBMITTED :
		case Cmd::MSG_DOWNLOAD :
		case Cmd::MSG_JOB_KILLED :
		case Cmd::MSG_JOB_REMOVED :
		case Cmd::MSG_SOLVER_LIST :
			emit msgReceived(m_messageType);
			break;
		case Cmd::MSG_COMMAND_FAILED :
		case Cmd::MSG_COMMAND_FAILED2 :
			Panelo::Dialogs::critical(this, tr("Command failed"), tr("Error processing command, see server log."));
			break;
		default: ;
	}
}


void RemoteSolverClientBase::onSocketConnected() {
	m_connectTimer->stop();
	m_replyTimer->stop();
	emit connectionEstablished();
}


void RemoteSolverClientBase::onSocketTimeout() {
	m_tcpSocket->abort();
	m_connectTimer->stop();
	m_replyTimer->stop();
	Panelo::Dialogs::critical(this, tr("Connection timeout"), tr("Timeout on server connection."));
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::onSocketError(QAbstractSocket::SocketError socketError) {
	m_connectTimer->stop();
	m_replyTimer->stop();
	switch (socketError) {
		case QAbstractSocket::ConnectionRefusedError :
			Panelo::Dialogs::information(this, tr("Client"),
				tr("The connection was refused by the peer. Make sure the server is running."));
			break;
		case QAbstractSocket::RemoteHostClosedError :
			Panelo::Dialogs::information(this, tr("Client"), tr("Remote host closed the connection."));
			break;
		case QAbstractSocket::HostNotFoundError :
			Panelo::Dialogs::information(this, tr("Client"), tr("The host was not found."));
			break;
		default:
			Panelo::Dialogs::information(this, tr("Client"),
				tr("The following error occurred: %1.").arg(m_tcpSocket->errorString()));
	}
	emit addStatusMessage(tr("Not connected"));
	emit connectionStateChanged(false);
}


void RemoteSolverClientBase::onServerReplyTimeout() {
	// what arrived of the reply is of no use any more
	resetReceiveState();
	m_tcpSocket->abort();
	emit progress(0, false);
	emit addStatusMessage(tr("Server timeout"));
	emit connectionStateChanged(false);
	Panelo::Dialogs::critical(this, tr("Server timeout"), tr("Server timed out."));
}


void RemoteSolverClientBase::onSocketDisconnected() {
	m_replyTimer->stop();
	resetReceiveState();
}

} // namespace JOBC
