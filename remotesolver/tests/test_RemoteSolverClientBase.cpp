// Connection, login, framing of received messages and time limits of the remote solver client.
#include <gtest/gtest.h>

#include <filesystem>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTimer>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "JOBC/LoginWidget.h"
#include "JOBC/RemoteSolverClientBase.h"
#include "JOBC/RemoteSolverClientCommands.h"
#include "JOBC/StatusWidget.h"
#include "JobcTestEnvironment.h"
#include "LoopbackSolverServer.h"

using Server = LoopbackSolverServer;

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "JOBCLoginTests";

/*! A client with its login widget, pointed at a loopback server. */
class RemoteSolverLogin : public ::testing::Test {
protected:
	void SetUp() override {
		QSettings(ORGANIZATION, APPLICATION).clear();
		JobcTest::recordBoxes();
		m_login.setClientBase(&m_client);
		m_login.readSettings(ORGANIZATION, APPLICATION);
		// short enough for the test of a server that never answers, long enough for a loaded
		// machine to answer a login on the loopback (at 200 ms a busy sanitised run timed out)
		m_client.m_replyTimer->setInterval(1500);
		emit m_client.connectionStateChanged(false);
		combo()->setEditText("127.0.0.1");
		edit("lineEditServerPort")->setText(QString::number(m_server.port()));
		edit("lineEditUser")->setText("anna");
		edit("lineEditPassword")->setText("Pa55-w0rd!");
	}
	void TearDown() override {
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	QLineEdit * edit(const char * name) { return m_login.findChild<QLineEdit *>(name); }
	QComboBox * combo() { return m_login.findChild<QComboBox *>("comboBoxServerIP"); }
	QPushButton * button(const char * name) { return m_login.findChild<QPushButton *>(name); }
	QStringList statusLines() {
		return m_login.findChild<QPlainTextEdit *>("plainTextEditStatus")->toPlainText().split('\n');
	}
	void clickLogin() { button("pushButtonLogin")->click(); }
	/*! Logs in against a server that accepts the login. */
	void logIn() {
		m_server.reply(1, Server::message(100));
		clickLogin();
		ASSERT_TRUE(Server::waitFor([&]() { return m_server.types().contains(8); }));
	}

	Server							m_server;
	JOBC::RemoteSolverClientBase	m_client;
	JOBC::LoginWidget				m_login;
};

} // namespace


TEST_F(RemoteSolverLogin, loginSendsDigestAndRequestsSolvers) {
	KorvinaTest::MessageRecorder log;
	QSignalSpy received(&m_client, &JOBC::RemoteSolverClientBase::msgReceived);
	logIn();
	ASSERT_GE(m_server.m_messages.size(), 2);
	EXPECT_EQ(m_server.m_messages[0].mid(16), QByteArray("anna\n") + JOBC::RemoteSolverClientCommands::passwordDigest("Pa55-w0rd!").toLatin1());
	EXPECT_EQ(m_server.types(), QList<qint64>() << 1 << 8);
	ASSERT_EQ(received.count(), 1);
	EXPECT_EQ(received[0][0].toInt(), 100);
	const QStringList lines = statusLines();
	EXPECT_TRUE(lines.contains("Connecting to server..."));
	EXPECT_TRUE(lines.contains("Connected"));
	EXPECT_TRUE(lines.contains("Login successful"));
	EXPECT_EQ(lines.back(), "Requesting solver list...");

	// the password goes nowhere but into its digest: no settings file, log line or box holds it
	m_login.writeSettings();
	QDirIterator it(JobcTest::processRoot(), QDir::Files, QDirIterator::Subdirectories);
	while (it.hasNext()) {
		QFile f(it.next());
		ASSERT_TRUE(f.open(QIODevice::ReadOnly));
		EXPECT_FALSE(f.readAll().contains("Pa55-w0rd!")) << f.fileName().toStdString();
	}
	for (const auto & e : log.m_entries)
		EXPECT_EQ(e.msg.find("Pa55-w0rd!"), std::string::npos);
	EXPECT_FALSE(m_server.m_raw.contains("Pa55-w0rd!"));
	EXPECT_TRUE(JobcTest::shownBoxes().isEmpty());
	QSettings s(ORGANIZATION, APPLICATION);
	EXPECT_EQ(s.value("RemoteSolverServerLoginData/UserName").toString(), "anna");
	EXPECT_EQ(s.value("RemoteSolverServerLoginData/Port").toUInt(), m_server.port());
	EXPECT_EQ(s.value("RemoteSolverServerLoginData/IPAddresses").toStringList().front(), "127.0.0.1");
}


TEST_F(RemoteSolverLogin, failuresOfTheConnection) {
	QSignalSpy state(&m_client, &JOBC::RemoteSolverClientBase::connectionStateChanged);

	// the server takes the connection but never answers the login
	clickLogin();
	ASSERT_TRUE(Server::waitFor([&]() { return !JobcTest::shownBoxes().isEmpty(); }));
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList() << "Server timeout|Server timed out.");
	EXPECT_EQ(statusLines().back(), "Server timeout");
	ASSERT_TRUE(Server::waitFor([&]() { return m_client.m_tcpSocket->state() == QAbstractSocket::UnconnectedState; }));
	EXPECT_TRUE(button("pushButtonLogin")->isEnabled());
	EXPECT_FALSE(state.back()[0].toBool());

	// a port nobody listens on
	JobcTest::shownBoxes().clear();
	QTcpServer closed;
	ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
	const quint16 closedPort = closed.serverPort();
	closed.close();
	edit("lineEditServerPort")->setText(QString::number(closedPort));
	clickLogin();
	ASSERT_TRUE(Server::waitFor([&]() { return !JobcTest::shownBoxes().isEmpty(); }));
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList()
		<< "Client|The connection was refused by the peer. Make sure the server is running.");
	EXPECT_EQ(statusLines().back(), "Not connected");
	EXPECT_TRUE(button("pushButtonLogin")->isEnabled());
	EXPECT_FALSE(state.back()[0].toBool());
}


TEST_F(RemoteSolverLogin, failedCommandLeavesTheClientReady) {
	logIn();
	QSignalSpy state(&m_client, &JOBC::RemoteSolverClientBase::connectionStateChanged);
	// the failure answers the solver list the client asked for after the login: it says so
	m_server.send(Server::message(204));
	ASSERT_TRUE(Server::waitFor([&]() { return !JobcTest::shownBoxes().isEmpty(); }));
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList() << "Command failed|The server's solver list is not available, see server log.");
	EXPECT_EQ(statusLines().back(), "Solver list not available");
	ASSERT_GE(state.count(), 1);
	EXPECT_TRUE(state.back()[0].toBool());
	EXPECT_TRUE(button("pushButtonLogout")->isEnabled());
	EXPECT_FALSE(button("pushButtonLogin")->isEnabled());

	// logout: 101 ends the login
	m_server.reply(2, Server::message(101));
	button("pushButtonLogout")->click();
	ASSERT_TRUE(Server::waitFor([&]() { return statusLines().back() == "Logged out"; }));
	EXPECT_FALSE(state.back()[0].toBool());
	EXPECT_TRUE(button("pushButtonLogin")->isEnabled());
}


TEST_F(RemoteSolverLogin, aRefusedLoginEndsTheLogin) {
	// the job table and its Refresh follow the client's state as on the editor's page
	JOBC::StatusWidget status;
	status.setClientBase(&m_client);
	QPushButton * refresh = status.findChild<QPushButton *>("pushButtonStatus");
	for (qint64 failure : { 204, 205 }) {
		SCOPED_TRACE(failure);
		bool refuse = true;
		m_server.reply(1, [&](const QByteArray &) { return Server::message(refuse ? failure : 100); });
		m_server.reply(8, Server::list(107, { "Korvina_6.1" }));
		QSignalSpy state(&m_client, &JOBC::RemoteSolverClientBase::connectionStateChanged);
		clickLogin();
		ASSERT_TRUE(Server::waitFor([&]() { return !JobcTest::shownBoxes().isEmpty(); }));
		EXPECT_EQ(JobcTest::shownBoxes(), QStringList() << "Login failed|The server refused the login, see server log.");
		EXPECT_EQ(statusLines().back(), "Login failed");
		EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::UnconnectedState);
		EXPECT_FALSE(m_client.isAwaitingReply());
		// never ready in between
		for (const QList<QVariant> & s : state)
			EXPECT_FALSE(s[0].toBool());
		EXPECT_TRUE(button("pushButtonLogin")->isEnabled());
		EXPECT_FALSE(button("pushButtonLogout")->isEnabled());
		EXPECT_FALSE(refresh->isEnabled());
		// the server has seen the connection close, and nothing but the login came
		ASSERT_TRUE(Server::waitFor([&]() { return m_server.m_client == nullptr; }));
		EXPECT_EQ(m_server.types(), QList<qint64>() << 1);

		// the next Login is a new login, straight away
		JobcTest::shownBoxes().clear();
		refuse = false;
		clickLogin();
		ASSERT_TRUE(Server::waitFor([&]() { return refresh->isEnabled(); }));
		EXPECT_EQ(m_server.types(), QList<qint64>() << 1 << 1 << 8);
		EXPECT_TRUE(JobcTest::shownBoxes().isEmpty());
		EXPECT_FALSE(button("pushButtonLogin")->isEnabled());
		EXPECT_TRUE(button("pushButtonLogout")->isEnabled());
		m_client.m_tcpSocket->abort();
		ASSERT_TRUE(Server::waitFor([&]() { return m_server.m_client == nullptr; }));
		emit m_client.connectionStateChanged(false);
		m_server.m_messages.clear();
	}
}


TEST_F(RemoteSolverLogin, aUserNameWithAControlCharacterIsNotSent) {
	// it would shift the digest in the login message (user name, line feed, digest)
	m_server.reply(1, Server::message(100));
	int tried = 0;
	for (const QString & name : { QString("anna\nb"), QString("anna\r"), QString("an\tna"), QString("anna") + QChar(0x2028),
		QString("anna") + QChar(0) })
	{
		SCOPED_TRACE(name.toUtf8().toHex().toStdString());
		JobcTest::shownBoxes().clear();
		edit("lineEditUser")->setText(name);
		if (edit("lineEditUser")->text() != name)
			continue;		// the field itself took it out
		++tried;
		clickLogin();
		EXPECT_EQ(JobcTest::shownBoxes(), QStringList()
			<< "Login failure|The user name holds a line break or another control character.");
		EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::UnconnectedState);
		EXPECT_TRUE(button("pushButtonLogin")->isEnabled());
	}
	EXPECT_EQ(tried, 5);
	// and the command function refuses it as well
	QTcpSocket socket;
	socket.connectToHost("127.0.0.1", m_server.port());
	ASSERT_TRUE(Server::waitFor([&]() { return socket.state() == QAbstractSocket::ConnectedState; }));
	EXPECT_FALSE(JOBC::RemoteSolverClientCommands::sendLogin(&socket, "anna\nb", "digest"));
	EXPECT_EQ(JOBC::RemoteSolverClientCommands::lastErrorText(), "The user name holds a line break or another control character.");
	Server::waitFor([]() { return false; }, 50);
	EXPECT_TRUE(m_server.m_messages.isEmpty());
}


TEST_F(RemoteSolverLogin, headerInPiecesIsReadWhenComplete) {
	logIn();
	QSignalSpy received(&m_client, &JOBC::RemoteSolverClientBase::msgReceived);
	const QByteArray reply = Server::list(107, { "Korvina_6.1" });
	// split headers are normal on TCP: the client waits for the rest, without a word
	m_server.send(reply.left(10));
	ASSERT_TRUE(Server::waitFor([&]() { return m_client.m_tcpSocket->bytesAvailable() == 10; }));
	QCoreApplication::processEvents();
	m_server.send(reply.mid(10, 6));
	ASSERT_TRUE(Server::waitFor([&]() { return m_client.m_tcpSocket->bytesAvailable() == 0; }));
	m_server.send(reply.mid(16));
	ASSERT_TRUE(Server::waitFor([&]() { return received.count() == 1; }));
	EXPECT_EQ(received[0][0].toInt(), 107);
	EXPECT_EQ(m_client.message(), reply);
	EXPECT_TRUE(JobcTest::shownBoxes().isEmpty()) << JobcTest::shownBoxes().join("\n").toStdString();
}


TEST_F(RemoteSolverLogin, malformedFramesDropTheConnection) {
	struct Case {
		const char *	name;
		QByteArray		bytes;
	};
	const Case cases[] = {
		{ "header announcing 2^40 bytes", Server::int64(qint64(1) << 40) + Server::int64(102) },
		{ "header announcing fewer than 16 bytes", Server::int64(8) + Server::int64(102) },
		{ "list header beyond 16 MiB", Server::int64(16*1024*1024 + 1) + Server::int64(107) },
		{ "more bytes than announced", Server::message(107, Server::int64(0)) + "extra" },
		// a result archive nobody asked for is held to the limit of every other reply
		{ "archive header of 0x7FFFFFE0 bytes, not asked for", Server::int64(0x7FFFFFE0) + Server::int64(104) },
		{ "archive header of 16 MiB + 1 bytes, not asked for", Server::int64(16*1024*1024 + 1) + Server::int64(104) },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::MessageRecorder log;
		Server server;
		m_server.m_replies.clear();
		server.reply(1, Server::message(100));
		edit("lineEditServerPort")->setText(QString::number(server.port()));
		clickLogin();
		ASSERT_TRUE(Server::waitFor([&]() { return server.types().contains(8); }));
		QSignalSpy state(&m_client, &JOBC::RemoteSolverClientBase::connectionStateChanged);
		QSignalSpy received(&m_client, &JOBC::RemoteSolverClientBase::msgReceived);
		server.send(c.bytes);
		ASSERT_TRUE(Server::waitFor([&]() { return m_client.m_tcpSocket->state() == QAbstractSocket::UnconnectedState; }));
		// refused, and said so: in the status box and in the log
		EXPECT_EQ(log.count(ZEK::MessageType::Error, "Server reply refused: "), 1);
		EXPECT_TRUE(statusLines().back().startsWith("Server reply refused: ")) << statusLines().back().toStdString();
		EXPECT_EQ(received.count(), 0);
		ASSERT_GE(state.count(), 1);
		EXPECT_FALSE(state.back()[0].toBool());
		EXPECT_TRUE(m_client.message().isEmpty());
		EXPECT_TRUE(button("pushButtonLogin")->isEnabled());
	}
	EXPECT_TRUE(JobcTest::shownBoxes().isEmpty());
}


TEST_F(RemoteSolverLogin, anAskedForArchiveGrowsWithItsBytes) {
	struct Case {
		const char *	name;
		qint64			announced;
		bool			accepted;
	};
	const Case cases[] = {
		{ "0x7FFFFFE0 bytes", 0x7FFFFFE0, true },
		{ "the largest archive", JOBC::RemoteSolverClientCommands::MAX_DOWNLOAD_MESSAGE_SIZE, true },
		{ "one byte beyond the largest archive", JOBC::RemoteSolverClientCommands::MAX_DOWNLOAD_MESSAGE_SIZE + 1, false },
		{ "2^62 bytes", qint64(1) << 62, false },
	};
	KorvinaTest::ScratchDir dir;
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		KorvinaTest::MessageRecorder log;
		Server server;
		server.reply(1, Server::message(100));
		edit("lineEditServerPort")->setText(QString::number(server.port()));
		clickLogin();
		ASSERT_TRUE(Server::waitFor([&]() { return server.types().contains(8); }));
		QSignalSpy sizes(&m_client, &JOBC::RemoteSolverClientBase::newMessageReceived);
		const QString target = QString::fromStdString(dir.path("a.7z"));
		m_client.waitForDownload(target);		// as the status widget does after asking for the results
		const QByteArray payload(1000, 'z');
		server.send(Server::int64(c.announced) + Server::int64(104) + payload);
		if (c.accepted) {
			QSignalSpy progress(&m_client, &JOBC::RemoteSolverClientBase::progress);
			ASSERT_TRUE(Server::waitFor([&]() { return !progress.isEmpty() && progress.back()[0].toInt() == 16 + payload.size(); }));
			ASSERT_EQ(sizes.count(), 1);
			EXPECT_EQ(sizes[0][1].toLongLong(), c.announced);
			// nothing near the announced size was allocated: the archive goes to its file, the buffer holds the header
			EXPECT_EQ(m_client.message().size(), 16);
			EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::ConnectedState);
			EXPECT_EQ(log.count(ZEK::MessageType::Error, "Server reply refused: "), 0);
			// given up: not even the partial file stays
			m_client.m_tcpSocket->abort();
			EXPECT_FALSE(m_client.isDownloading());
			EXPECT_TRUE(QDir(QString::fromStdString(dir.path(""))).entryList(QDir::Files | QDir::Hidden).isEmpty());
		}
		else {
			ASSERT_TRUE(Server::waitFor([&]() { return m_client.m_tcpSocket->state() == QAbstractSocket::UnconnectedState; }));
			EXPECT_EQ(log.count(ZEK::MessageType::Error, "Server reply refused: "), 1);
			EXPECT_EQ(sizes.count(), 0);
			EXPECT_TRUE(m_client.message().isEmpty());
		}
	}
	EXPECT_TRUE(JobcTest::shownBoxes().isEmpty());
}


/*! The archive received replaces the chosen file only when that may be replaced: a file with
	another hard link (a backup) or marked read-only keeps its bytes, and no file counts as
	downloaded; a plain file gets the archive. */
TEST_F(RemoteSolverLogin, aDownloadKeepsLinkedAndProtectedFiles) {
	namespace fs = std::filesystem;
	KorvinaTest::ScratchDir dir;
	const auto fileBytes = [](const std::string & path) {
		QFile f(QString::fromStdString(path));
		return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
	};
	const std::string backup = dir.write("backup/a.7z", "old");
	fs::create_hard_link(backup, dir.path("linked.7z"));
	const std::string protectedFile = dir.write("protected.7z", "old");
	fs::permissions(protectedFile, fs::perms::owner_read);
	const std::string plain = dir.write("plain.7z", "old");
	const QByteArray payload(1000, 'z');
	Server server;
	server.reply(1, Server::message(100));
	edit("lineEditServerPort")->setText(QString::number(server.port()));
	clickLogin();
	ASSERT_TRUE(Server::waitFor([&]() { return server.types().contains(8); }));
	for (const std::string & target : { dir.path("linked.7z"), protectedFile, plain }) {
		SCOPED_TRACE(target);
		m_client.waitForDownload(QString::fromStdString(target));
		server.send(Server::int64(16 + payload.size()) + Server::int64(104) + payload);
		ASSERT_TRUE(Server::waitFor([&]() { return !m_client.isDownloading(); }));
		const bool replaceable = target == plain;
		EXPECT_EQ(m_client.downloadedFile(), replaceable ? QString::fromStdString(target) : QString());
		EXPECT_EQ(fileBytes(target), replaceable ? payload : QByteArray("old"));
	}
	m_client.m_tcpSocket->abort();
	EXPECT_EQ(fileBytes(backup), QByteArray("old"));
	EXPECT_EQ(fs::hard_link_count(backup), 2u);
	EXPECT_EQ(fs::status(protectedFile).permissions(), fs::perms::owner_read);
	EXPECT_EQ(dir.entries().size(), 4u) << "no temporary file is left";
}


TEST_F(RemoteSolverLogin, addressesAndStatusLines) {
	// a new address goes to the top and is saved at once; one already listed is not added twice
	QSettings(ORGANIZATION, APPLICATION).setValue("RemoteSolverServerLoginData/IPAddresses", QStringList() << "10.0.0.5");
	m_login.readSettings(ORGANIZATION, APPLICATION);
	EXPECT_EQ(combo()->currentText(), "10.0.0.5");
	EXPECT_EQ(edit("lineEditServerPort")->text(), "10000");
	edit("lineEditServerPort")->setText(QString::number(m_server.port()));
	combo()->setEditText(" 127.0.0.1 ");
	m_server.reply(1, Server::message(100));
	m_server.reply(2, Server::message(101));
	m_server.reply(8, Server::list(107, {}));
	clickLogin();
	ASSERT_TRUE(Server::waitFor([&]() { return m_server.types().contains(8); }));
	const QStringList expected = QStringList() << "127.0.0.1" << "10.0.0.5";
	EXPECT_EQ(QSettings(ORGANIZATION, APPLICATION).value("RemoteSolverServerLoginData/IPAddresses").toStringList(), expected);
	button("pushButtonLogout")->click();
	ASSERT_TRUE(Server::waitFor([&]() { return statusLines().back() == "Logged out"; }));
	combo()->setEditText("127.0.0.1");
	m_login.writeSettings();
	EXPECT_EQ(QSettings(ORGANIZATION, APPLICATION).value("RemoteSolverServerLoginData/IPAddresses").toStringList(), expected);
	EXPECT_EQ(combo()->count(), 2);

	// the login has ended with its connection: the next login opens a new one
	ASSERT_TRUE(Server::waitFor([&]() { return m_server.m_client == nullptr; }));
	EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::UnconnectedState);
	EXPECT_TRUE(button("pushButtonLogin")->isEnabled());
	EXPECT_FALSE(button("pushButtonLogout")->isEnabled());
	m_server.m_messages.clear();
	clickLogin();
	ASSERT_TRUE(Server::waitFor([&]() { return m_server.types() == QList<qint64>() << 1 << 8; }));
	// a second login while connected is refused
	ASSERT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::ConnectedState);
	emit edit("lineEditPassword")->returnPressed();
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList() << "Already connected|Already connected, logout first.");

	for (int i = 1; i <= 11; ++i)
		m_login.onAddStatusMessage(QString("line %1").arg(i));
	const QStringList lines = statusLines();
	ASSERT_EQ(lines.size(), 10);
	EXPECT_EQ(lines.front(), "line 2");
	EXPECT_EQ(lines.back(), "line 11");

	// an empty or out-of-range port is not stored
	QSettings(ORGANIZATION, APPLICATION).setValue("RemoteSolverServerLoginData/Port", 4711u);
	edit("lineEditServerPort")->setText("");
	m_login.writeSettings();
	EXPECT_EQ(QSettings(ORGANIZATION, APPLICATION).value("RemoteSolverServerLoginData/Port").toUInt(), 4711u);
	edit("lineEditServerPort")->setText("70000");
	m_login.writeSettings();
	EXPECT_EQ(QSettings(ORGANIZATION, APPLICATION).value("RemoteSolverServerLoginData/Port").toUInt(), 4711u);
}
