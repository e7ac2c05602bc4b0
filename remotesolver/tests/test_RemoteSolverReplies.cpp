// Replies of a server that answers slowly, never, in pieces, too much or unasked: every one ends
// with the reply taken or with a message, within a bounded time and memory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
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
namespace Cmd = JOBC::RemoteSolverClientCommands;

namespace {

/*! Stores downloads at a fixed path. */
class FixedTargetStatusWidget : public JOBC::StatusWidget {
public:
	QString downloadFileName(int, const QString &, const QString &) override { return m_target; }
	QString		m_target;
};

/*! Sends bytes to the client in pieces, one piece per interval, from the event loop. */
class Dripper {
public:
	Dripper(Server & server, const QByteArray & bytes, int pieceSize, int intervalMs) :
		m_server(server), m_bytes(bytes), m_pieceSize(pieceSize)
	{
		QObject::connect(&m_timer, &QTimer::timeout, [this]() {
			m_server.send(m_bytes.mid(m_sent, m_pieceSize));
			m_sent += m_pieceSize;
			if (m_sent >= m_bytes.size())
				m_timer.stop();
		});
		m_timer.start(intervalMs);
	}
	bool done() const { return m_sent >= m_bytes.size(); }
private:
	Server &		m_server;
	QByteArray		m_bytes;
	int				m_pieceSize;
	int				m_sent = 0;
	QTimer			m_timer;
};

const int SHORT_TIMEOUT = 300;

/*! A logged-in client with its login and status widgets; the server lists one job whose results
	can be fetched. The reply time limit is short. */
class RemoteSolverReplies : public ::testing::Test {
protected:
	void SetUp() override {
		JobcTest::recordBoxes();
		m_login.setClientBase(&m_client);
		m_status.setClientBase(&m_client);
		m_status.m_target = QString::fromStdString(m_dir.path("job17.7z"));
		logIn();
	}

	/*! Logs in to a fresh server and selects its one job. */
	void logIn() {
		m_client.m_replyTimer->setInterval(SHORT_TIMEOUT);
		m_server = std::make_unique<Server>();
		m_server->reply(1, Server::message(100));
		m_server->reply(8, Server::list(107, { "Korvina_6.1" }));
		m_server->reply(4, Server::list(102, { "Korvina_6.1\njob17/P.k6p\nProcessed\nReady for download: 1 kB" }));
		m_client.connectToServer("127.0.0.1", m_server->port());
		ASSERT_TRUE(Server::waitFor([&]() {
			return m_server->types().contains(8) && button(m_status, "pushButtonStatus")->isEnabled(); }));
		askForJobList();
		QTableWidget * table = m_status.findChild<QTableWidget *>();
		ASSERT_TRUE(Server::waitFor([&]() { return table->rowCount() == 1 && button(m_status, "pushButtonStatus")->isEnabled(); }));
		table->selectRow(0);
		m_server->m_replies.clear();
		m_server->m_messages.clear();
		JobcTest::shownBoxes().clear();
	}

	static QPushButton * button(QWidget & w, const char * name) { return w.findChild<QPushButton *>(name); }
	QString lastStatusLine() {
		return m_login.findChild<QPlainTextEdit *>("plainTextEditStatus")->toPlainText().split('\n').back();
	}
	void askForJobList() { button(m_status, "pushButtonStatus")->click(); }
	void askForResults() {
		button(m_status, "pushButtonDownload")->click();
		ASSERT_TRUE(Server::waitFor([&]() { return m_server->types().contains(5); }));
	}

	KorvinaTest::ScratchDir			m_dir;
	std::unique_ptr<Server>			m_server;
	JOBC::RemoteSolverClientBase	m_client;
	JOBC::LoginWidget				m_login;
	FixedTargetStatusWidget			m_status;
};

} // namespace


TEST_F(RemoteSolverReplies, everyReplyIsTakenOrEndsWithAMessage) {
	const QByteArray archive = QByteArray("7z-archive ") + QByteArray(4000, 'A');
	const QByteArray list = Server::list(102, { "Korvina_6.1\njob17/P.k6p\nProcessed\nReady for download: 1 kB",
		"Korvina_6.1\njob18/P.k6p\nQueued\n" });
	const QString timedOut = "Server timeout|Server timed out.";
	enum Ask { Nothing, JobList, Results };
	struct Case {
		const char *	label;
		Ask				ask;
		std::function<std::unique_ptr<Dripper>(Server &)>	serve;
		QString			box;			// empty: none
		QString			statusLine;		// the last line of the status box afterwards
		bool			taken;			// the reply was taken (job table of two rows, or the archive stored)
	};
	auto sendAll = [](const QByteArray & bytes) {
		return [bytes](Server & s) { s.send(bytes); return std::unique_ptr<Dripper>(); };
	};
	auto drip = [](const QByteArray & bytes, int piece, int interval) {
		return [=](Server & s) { return std::make_unique<Dripper>(s, bytes, piece, interval); };
	};
	auto none = [](Server &) { return std::unique_ptr<Dripper>(); };
	const QByteArray archiveMessage = Server::message(104, archive);
	const Case cases[] = {
		{ "silent job list", JobList, none, timedOut, "Server timeout", false },
		{ "silent download", Results, none, timedOut, "Server timeout", false },
		{ "header stops halfway", JobList, sendAll(list.left(9)), timedOut, "Server timeout", false },
		{ "download stops halfway", Results, sendAll(archiveMessage.left(2000)), timedOut, "Server timeout", false },
		// a piece every 50 ms, in all longer than the time limit: a steady slow reply is no timeout
		{ "dripping job list", JobList, drip(list, 4, 50), "", "2 jobs for this user", true },
		{ "dripping archive", Results, drip(archiveMessage, 400, 50), "", "Downloading job #1", true },
		{ "header byte by byte", JobList, drip(list, 1, 5), "", "2 jobs for this user", true },
		{ "archive header byte by byte", Results, drip(archiveMessage.left(16), 1, 5)  , timedOut, "Server timeout", false },
		{ "job list announcing 2^40 bytes", JobList, sendAll(Server::int64(qint64(1) << 40) + Server::int64(102)), "",
			"Server reply refused: announced size of 1099511627776 bytes is outside the range of 16 to 16777216 bytes.", false },
		{ "archive announcing 2^40 bytes", Results, sendAll(Server::int64(qint64(1) << 40) + Server::int64(104)), "",
			"Server reply refused: announced size of 1099511627776 bytes is outside the range of 16 to 2147483647 bytes.", false },
		{ "header announcing less than itself", JobList, sendAll(Server::int64(8) + Server::int64(102)), "",
			"Server reply refused: announced size of 8 bytes is outside the range of 16 to 16777216 bytes.", false },
		{ "unknown type", JobList, sendAll(Server::message(150, "x")), "",
			"Server reply refused: unknown message type 150.", false },
		{ "archive not asked for", Nothing, sendAll(archiveMessage), "",
			"Server reply refused: result archive not asked for.", false },
		{ "archive instead of the job list", JobList, sendAll(archiveMessage), "",
			"Server reply refused: result archive not asked for.", false },
		{ "more bytes than announced", JobList, sendAll(list + "extra"), "",
			"Server reply refused: more bytes than the header announced.", false },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.label);
		if (m_client.m_tcpSocket->state() != QAbstractSocket::ConnectedState) {
			logIn();
			if (HasFatalFailure())
				return;
		}
		QFile::remove(m_status.m_target);
		JobcTest::shownBoxes().clear();
		KorvinaTest::MessageRecorder log;
		QSignalSpy complete(&m_status, &JOBC::StatusWidget::downloadComplete);
		QSignalSpy received(&m_client, &JOBC::RemoteSolverClientBase::msgReceived);
		m_status.findChild<QTableWidget *>()->selectRow(0);
		if (c.ask == JobList)
			askForJobList();
		else if (c.ask == Results)
			askForResults();
		const std::unique_ptr<Dripper> dripper = c.serve(*m_server);

		// the outcome: the reply taken, a box, or a refusal line; the client stays neither busy nor stuck
		ASSERT_TRUE(Server::waitFor([&]() {
			return (c.taken && received.count() >= 1) || !JobcTest::shownBoxes().isEmpty()
				|| m_client.m_tcpSocket->state() == QAbstractSocket::UnconnectedState;
		}, 10000));
		EXPECT_EQ(JobcTest::shownBoxes().join("\n"), c.box);
		EXPECT_EQ(lastStatusLine(), c.statusLine);
		EXPECT_EQ(complete.count(), c.taken && c.ask == Results ? 1 : 0);
		EXPECT_EQ(QFileInfo::exists(m_status.m_target), c.taken && c.ask == Results);
		if (c.taken && c.ask == Results) {
			QFile f(m_status.m_target);
			ASSERT_TRUE(f.open(QIODevice::ReadOnly));
			EXPECT_EQ(f.readAll(), archive);
		}
		if (c.taken && c.ask == JobList) {
			EXPECT_EQ(m_status.findChild<QTableWidget *>()->rowCount(), 2);
		}
		EXPECT_EQ(log.count(ZEK::MessageType::Error, "Server reply refused: "), c.statusLine.startsWith("Server reply refused: ") ? 1 : 0);
		EXPECT_FALSE(m_client.isDownloading());
		if (!c.taken) {
			EXPECT_TRUE(m_client.message().isEmpty());
			EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::UnconnectedState);
			EXPECT_TRUE(button(m_login, "pushButtonLogin")->isEnabled());
		}
		// no directory entries beside the target: no temporary file of a download stays behind
		EXPECT_LE(QDir(QFileInfo(m_status.m_target).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(),
			c.taken && c.ask == Results ? 1 : 0);
	}
}


TEST_F(RemoteSolverReplies, aLargeArchiveGoesToItsFileNotIntoMemory) {
	// the largest archive the client accepts: it is written as it arrives, the buffer holds the header only
	m_client.m_replyTimer->setInterval(3000);
	askForResults();
	QSignalSpy progress(&m_client, &JOBC::RemoteSolverClientBase::progress);
	const QByteArray chunk(1024 * 1024, 'z');
	m_server->send(Server::int64(Cmd::MAX_DOWNLOAD_MESSAGE_SIZE) + Server::int64(104));
	for (int i = 0; i < 24; ++i)
		m_server->send(chunk);
	// every byte arrives while the message buffer holds the header only (the bytes are in the file)
	ASSERT_TRUE(Server::waitFor([&]() {
		return !progress.isEmpty() && progress.back()[0].toLongLong() == 16 + 24 * chunk.size(); }, 20000));
	EXPECT_EQ(m_client.message().size(), 16);
	EXPECT_LE(m_client.message().capacity(), 1024);
	EXPECT_TRUE(m_client.isDownloading());
	// the server stops: the time limit gives up the download, and its bytes are gone
	ASSERT_TRUE(Server::waitFor([&]() { return !JobcTest::shownBoxes().isEmpty(); }, 10000));
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList("Server timeout|Server timed out."));
	EXPECT_FALSE(m_client.isDownloading());
	EXPECT_TRUE(QDir(QString::fromStdString(m_dir.path(""))).entryList(QDir::Files | QDir::Hidden).isEmpty());
}


TEST_F(RemoteSolverReplies, logoutGivesUpADownloadAndASecondArchiveIsRefused) {
	// during a download Logout stays usable; it closes the connection and drops what arrived
	askForResults();
	EXPECT_TRUE(button(m_login, "pushButtonLogout")->isEnabled());
	m_server->send(Server::int64(16 + 100000) + Server::int64(104) + QByteArray(5000, 'a'));
	ASSERT_TRUE(Server::waitFor([&]() { return m_client.isDownloading() && m_client.m_tcpSocket->bytesAvailable() == 0; }));
	button(m_login, "pushButtonLogout")->click();
	EXPECT_FALSE(m_client.isDownloading());
	EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::UnconnectedState);
	EXPECT_EQ(lastStatusLine(), "Download cancelled");
	EXPECT_TRUE(button(m_login, "pushButtonLogin")->isEnabled());
	EXPECT_TRUE(QDir(QString::fromStdString(m_dir.path(""))).entryList(QDir::Files | QDir::Hidden).isEmpty());
	EXPECT_TRUE(JobcTest::shownBoxes().isEmpty());

	// a second archive pushed after the one asked for neither replaces the file nor is installed again
	logIn();
	QSignalSpy complete(&m_status, &JOBC::StatusWidget::downloadComplete);
	askForResults();
	m_server->send(Server::message(104, "first"));
	ASSERT_TRUE(Server::waitFor([&]() { return complete.count() == 1; }));
	KorvinaTest::MessageRecorder log;
	m_server->send(Server::message(104, "second"));
	ASSERT_TRUE(Server::waitFor([&]() { return m_client.m_tcpSocket->state() == QAbstractSocket::UnconnectedState; }));
	EXPECT_EQ(complete.count(), 1);
	QFile f(m_status.m_target);
	ASSERT_TRUE(f.open(QIODevice::ReadOnly));
	EXPECT_EQ(f.readAll(), "first");
	EXPECT_EQ(lastStatusLine(), "Server reply refused: result archive not asked for.");
	EXPECT_EQ(log.count(ZEK::MessageType::Error, "Server reply refused: result archive not asked for."), 1);
}


TEST_F(RemoteSolverReplies, aFailedDownloadRequestEndsTheDownload) {
	askForResults();
	m_server->send(Server::message(204));
	ASSERT_TRUE(Server::waitFor([&]() { return !JobcTest::shownBoxes().isEmpty(); }));
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList("Command failed|Error processing command, see server log."));
	EXPECT_FALSE(m_client.isDownloading());
	EXPECT_FALSE(QFileInfo::exists(m_status.m_target));
	// Logout now logs out, over the connection that stays, and then closes it
	m_server->reply(2, Server::message(101));
	button(m_login, "pushButtonLogout")->click();
	ASSERT_TRUE(Server::waitFor([&]() { return lastStatusLine() == "Logged out"; }));
	EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::UnconnectedState);
	EXPECT_TRUE(button(m_login, "pushButtonLogin")->isEnabled());
}
