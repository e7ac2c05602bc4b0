#include "JOBC/RemoteSolverClientBase.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

#include <Panelo/Dialogs.h>

#include <ZEK/MessageRouter.h>

#include "JOBC/RemoteSolverClientCommands.h"

namespace JOBC {

namespace Cmd = RemoteSolverClientCommands;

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
	connect(m_connectTimer, &QTimer::timeout, this, &RemoteSolverClientBase::onSocketTimeout);
	connect(m_replyTimer, &QTimer::timeout, this, &RemoteSolverClientBase::onServerReplyTimeout);
}


void RemoteSolverClientBase::connectToServer(const QString & host, quint16 port) {
	m_connectTimer->start();
	m_tcpSocket->connectToHost(host, port, QIODevice::ReadWrite, QAbstractSocket::AnyIPProtocol);
	waitForReply(false);
}


void RemoteSolverClientBase::waitForDownload() {
	waitForReply(true);
	m_downloadRequested = true;
}


void RemoteSolverClientBase::waitForReply(bool withoutTimeout) {
	m_messageSize = 0;
	m_bytesReceived = 0;
	m_message.clear();
	m_downloadRequested = false;
	emit connectionStateChanged(false);
	m_replyTimer->stop();
	if (!withoutTimeout)
		m_replyTimer->start();
}


void RemoteSolverClientBase::onReadyRead() {
	if (sender() != m_tcpSocket)
		return;
	readBlock();
}


void RemoteSolverClientBase::readBlock() {
	if (m_messageSize == 0) {
		const qint64 available = m_tcpSocket->bytesAvailable();
		if (available < Cmd::HEADER_SIZE) {
			Panelo::Dialogs::critical(this, tr("Receiving message"),
				tr("Minimum message size of %1 Bytes expected, only got %2 Bytes.")
					.arg(Cmd::HEADER_SIZE).arg(available));
			return;
		}
		const QByteArray header = m_tcpSocket->read(Cmd::HEADER_SIZE);
		qint64 totalSize = 0;
		qint64 msgType = 0;
		Cmd::readHeader(header, totalSize, msgType);
		// The whole message is held in memory: a size the header cannot have, or one beyond
		// the limit of its type, is refused before anything is allocated. Only a result
		// archive the client asked for may be large; every other reply is small.
		const qint64 limit = m_downloadRequested ? Cmd::maxMessageSize(msgType) : Cmd::MAX_MESSAGE_SIZE;
		if (totalSize < Cmd::HEADER_SIZE || totalSize > limit) {
			rejectFrame();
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
			rejectFrame();
			return;
		}
		const QByteArray data = m_tcpSocket->readAll();
		m_message.append(data);
		m_bytesReceived += data.size();
	}

	emit progress(static_cast<int>(m_bytesReceived), true);

	if (m_bytesReceived == m_messageSize) {
		m_messageSize = 0;
		if (m_messageType == Cmd::MSG_DOWNLOAD)
			m_downloadRequested = false;
		processMessage();
	}
}


void RemoteSolverClientBase::rejectFrame() {
	ZEK::postMessage("Bad request, message size mismatch.", ZEK::MessageType::Debug,
		"[RemoteSolverClientBase::readBlock]", 1);
	m_replyTimer->stop();
	m_messageSize = 0;
	m_bytesReceived = 0;
	m_message.clear();
	m_downloadRequested = false;
	m_tcpSocket->abort();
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
	Panelo::Dialogs::critical(this, tr("Connection time out"), tr("Timeout on server connection."));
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
	Panelo::Dialogs::critical(this, tr("Server timeout"), tr("Server timed out."));
	emit addStatusMessage(tr("Server timeout"));
	m_tcpSocket->disconnectFromHost();
	emit connectionStateChanged(false);
}

} // namespace JOBC
