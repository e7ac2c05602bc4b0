/*
 * Runs login and logout through a RemoteSolverClientBase and keeps addresses, port and user name
 * in the settings. A click on Login only starts the connection; the login message goes out later,
 * from onConnectionEstablished(), once the client signals that the socket is connected. The
 * buttons follow the client's state, so the widget keeps no login state of its own.
 * setClientBase() must come before the first click, and readSettings() before writeSettings(),
 * which stores nothing while the organisation is empty.
 */
#include "JOBC/LoginWidget.h"
#include "ui_LoginWidget.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QIntValidator>
#include <QSettings>
#include <QStringListModel>
#include <QTcpSocket>

#include <Panelo/Dialogs.h>

#include "JOBC/RemoteSolverClientBase.h"
#include "JOBC/RemoteSolverClientCommands.h"

#include "ClientSettingsStore.h"

namespace JOBC {

namespace {
const char * const SETTINGS_GROUP = "RemoteSolverServerLoginData";
const unsigned int DEFAULT_PORT = 10000;
}

LoginWidget::LoginWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::LoginWidget),
	m_serverListModel(new QStringListModel(this))
{
	m_ui->setupUi(this);
	// The combo box shows this model directly: a new string list changes the drop-down entries and
	// what writeSettings() stores.
	m_ui->comboBoxServerIP->setModel(m_serverListModel);
	// The validator limits typing only: an empty field or 0 can stand as unfinished input, so
	// writeSettings() asks hasAcceptableInput() again.
	m_ui->lineEditServerPort->setValidator(new QIntValidator(1, 65535, this));
	m_ui->lineEditPassword->setEchoMode(QLineEdit::Password);
	QFont f = m_ui->plainTextEditStatus->font();
	f.setPointSize(9);
	m_ui->plainTextEditStatus->setFont(f);
	m_ui->plainTextEditStatus->setCenterOnScroll(true);
}


LoginWidget::~LoginWidget() {
	delete m_ui;
}


void LoginWidget::setClientBase(RemoteSolverClientBase * clientBase) {
	m_clientBase = clientBase;
	connect(m_clientBase, &RemoteSolverClientBase::addStatusMessage, this, &LoginWidget::onAddStatusMessage);
	connect(m_clientBase, &RemoteSolverClientBase::connectionStateChanged, this, &LoginWidget::onConnectionStateChanged);
	connect(m_clientBase, &RemoteSolverClientBase::connectionEstablished, this, &LoginWidget::onConnectionEstablished);
}


void LoginWidget::readSettings(const QString & organization, const QString & application) {
	m_organization = organization;
	m_application = application;
	const QStringList defaultAddresses = QStringList() << QHostAddress(QHostAddress::LocalHost).toString();
	// a store that is not to be opened reads as an empty one
	if (!ClientSettingsStore::readable(m_organization, m_application)) {
		m_serverListModel->setStringList(defaultAddresses);
		m_ui->comboBoxServerIP->setCurrentIndex(0);
		m_ui->lineEditServerPort->setText(QString::number(DEFAULT_PORT));
		m_ui->lineEditUser->clear();
		return;
	}
	QSettings settings(m_organization, m_application);
	settings.beginGroup(SETTINGS_GROUP);
	const QStringList addresses = settings.value("IPAddresses", defaultAddresses).toStringList();
	m_serverListModel->setStringList(addresses);
	if (!addresses.isEmpty())
		m_ui->comboBoxServerIP->setCurrentIndex(0);
	// A stored value that is no number is shown as 0, which writeSettings() does not write back.
	m_ui->lineEditServerPort->setText(QString::number(settings.value("Port", DEFAULT_PORT).toUInt()));
	m_ui->lineEditUser->setText(settings.value("UserName", QString()).toString());
}


void LoginWidget::writeSettings() const {
	const char * const FUNC_ID = "[LoginWidget::writeSettings]";
	if (m_organization.isEmpty())
		return;
	// a store that cannot keep the login data is named, here and in the log, and left as it is
	QString problem = ClientSettingsStore::writeRefusal(m_organization, m_application, FUNC_ID);
	if (problem.isEmpty()) {
		QSettings settings(m_organization, m_application);
		settings.beginGroup(SETTINGS_GROUP);
		settings.setValue("IPAddresses", m_serverListModel->stringList());
		bool ok = false;
		const unsigned int port = m_ui->lineEditServerPort->text().toUInt(&ok);
		// An empty field or 0 leaves the port stored earlier in place.
		if (ok && m_ui->lineEditServerPort->hasAcceptableInput())
			settings.setValue("Port", port);
		settings.setValue("UserName", m_ui->lineEditUser->text());
		settings.endGroup();
		// Must run while settings exists: its destructor writes too, but would report no failure.
		problem = ClientSettingsStore::sync(settings, FUNC_ID);
	}
	if (!problem.isEmpty())
		m_ui->plainTextEditStatus->appendPlainText(problem);
}


void LoginWidget::onAddStatusMessage(QString text) {
	QStringList lines = m_ui->plainTextEditStatus->toPlainText().split('\n');
	lines.append(text);
	while (lines.size() > MAX_STATUS_LINES)
		lines.removeFirst();
	QStringList kept;
	// An empty box splits into one empty string; dropping blank lines keeps the first message from
	// starting below an empty one.
	for (const QString & line : lines)
		if (!line.trimmed().isEmpty())
			kept.append(line);
	m_ui->plainTextEditStatus->setPlainText(kept.join('\n'));
	// setPlainText() puts the cursor back at the start, so without this the newest message could
	// be out of view.
	m_ui->plainTextEditStatus->moveCursor(QTextCursor::End);
	m_ui->plainTextEditStatus->ensureCursorVisible();
}


void LoginWidget::onConnectionStateChanged(bool connected) {
	// while a reply is awaited (however long it takes) Logout gives the request up
	const bool awaiting = m_clientBase != nullptr && m_clientBase->isAwaitingReply();
	// The client also emits false while a request runs, so false alone does not mean logged out.
	// With connected false and awaiting true only Logout is enabled; with both false only Login
	// is.
	m_ui->pushButtonLogin->setEnabled(!connected && !awaiting);
	m_ui->pushButtonLogout->setEnabled(connected || awaiting);
}


void LoginWidget::onConnectionEstablished() {
	m_ui->pushButtonLogin->setEnabled(false);
	onAddStatusMessage(tr("Connected"));
	// Lets the message be painted, but also handles clicks and time-outs, hence the check that
	// follows.
	QCoreApplication::processEvents();
	if (!m_clientBase->isAwaitingReply())
		return;		// Logout was clicked meanwhile
	// the digest is built only for the message and not kept
	if (RemoteSolverClientCommands::sendLogin(m_clientBase->m_tcpSocket, m_ui->lineEditUser->text(),
		RemoteSolverClientCommands::passwordDigest(m_ui->lineEditPassword->text())))
	{
		// Names the request being answered: until this call the client refuses whatever the server
		// sends. The false keeps the reply time limits on.
		m_clientBase->waitForReply(RemoteSolverClientCommands::MSG_LOGIN, false);
	}
	else {
		// no reply can come: the connection is given up
		m_clientBase->cancelRequest();
		// cancelRequest() has already enabled Login again through connectionStateChanged.
		Panelo::Dialogs::critical(this, tr("Login failure"), tr("Error sending login message."));
		onAddStatusMessage(tr("Not connected"));
	}
}


void LoginWidget::on_pushButtonLogin_clicked() {
	const QString address = m_ui->comboBoxServerIP->currentText().trimmed();
	QStringList addresses = m_serverListModel->stringList();
	// A new address goes to the front, where the next readSettings() selects it; a known one keeps
	// its place. With A, B in the list, entering C gives C, A, B, while entering B changes nothing
	// and selects index 1.
	if (!addresses.contains(address)) {
		addresses.prepend(address);
		m_serverListModel->setStringList(addresses);
	}
	// blanks around the address would make the host lookup fail
	m_ui->comboBoxServerIP->setCurrentIndex(addresses.indexOf(address));
	if (m_clientBase->m_tcpSocket->state() == QAbstractSocket::ConnectedState) {
		Panelo::Dialogs::critical(this, tr("Already connected"), tr("Already connected, logout first."));
		return;
	}
	// the user name and the digest are separated by a line feed in the login message
	if (RemoteSolverClientCommands::holdsControlCharacter(m_ui->lineEditUser->text())) {
		// sendLogin() refuses such a name as well, but only after a connection has been opened for
		// it.
		Panelo::Dialogs::critical(this, tr("Login failure"),
			tr("The user name holds a line break or another control character."));
		return;
	}
	m_ui->pushButtonLogin->setEnabled(true);
	onAddStatusMessage(tr("Connecting to server..."));
	QCoreApplication::processEvents();
	// Returns before the connection stands; the client's signals bring the outcome.
	m_clientBase->connectToServer(m_ui->comboBoxServerIP->currentText(),
		static_cast<quint16>(m_ui->lineEditServerPort->text().toUInt()));
	// Stored whether or not the login succeeds, since the outcome is not known yet.
	writeSettings();
}


void LoginWidget::on_pushButtonLogout_clicked() {
	// the rest of the reply awaited (an archive, a dripping list) would come before any answer to
	// the logout: the request is given up and the connection closed
	if (m_clientBase->isAwaitingReply() || m_clientBase->isDownloading()) {
		// A second click while the logout reply is awaited ends here too and closes the connection
		// at once.
		m_clientBase->cancelRequest();
		return;
	}
	if (m_clientBase->m_tcpSocket->state() != QAbstractSocket::ConnectedState) {
		Panelo::Dialogs::critical(this, tr("Not connected"), tr("Login and connection required."));
		return;
	}
	if (RemoteSolverClientCommands::sendCommand(m_clientBase->m_tcpSocket, RemoteSolverClientCommands::MSG_LOGOUT))
		m_clientBase->waitForReply(RemoteSolverClientCommands::MSG_LOGOUT, false);
}


void LoginWidget::on_lineEditPassword_returnPressed() {
	m_ui->pushButtonLogin->setFocus();
	// Calls the handler directly, so Return works even while the Login button is disabled; an
	// attempt still connecting is then aborted and started anew by connectToServer().
	on_pushButtonLogin_clicked();
}

} // namespace JOBC
