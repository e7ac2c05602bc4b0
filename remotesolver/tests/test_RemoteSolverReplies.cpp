// Replies of a server that answers slowly, never, in pieces, too much or unasked: every one ends
// with the reply taken or with a message, within a bounded time and memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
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
	QString downloadFileName(int, const QString &, const QString &) override {
		// the save dialog runs an event loop of its own: whatever falls due meanwhile happens here
		if (m_whileAsking)
			m_whileAsking();
		return m_target;
	}
	QString					m_target;
	std::function<void()>	m_whileAsking;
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

// long enough that a loaded test machine delivers a header dripped at 5 ms a byte in time
const int SHORT_TIMEOUT = 800;
/*! The overall reply limit of the tests: SHORT_TIMEOUT plus the announced size at MIN_RATE. */
const qint64 MIN_RATE = 100;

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
		m_client.setReplyDeadline(SHORT_TIMEOUT, MIN_RATE);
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
		// a piece every 100 ms, in all longer than the time limit: a steady slow reply is no timeout
		{ "dripping job list", JobList, drip(list, 8, 100), "", "2 jobs for this user", true },
		{ "dripping archive", Results, drip(archiveMessage, 400, 100), "", "Downloading job #1", true },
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


namespace {

/*! Receives the upload's chunks and lets the event loop run after each, as the progress dialog does. */
class UploadEvents : public Cmd::ProgressNotification {
public:
	void notify(qint64 bytesSent, qint64 /*totalBytes*/) override {
		++m_calls;
		if (m_afterChunk)
			m_afterChunk(bytesSent);
		QCoreApplication::processEvents();
	}
	std::function<void(qint64)>	m_afterChunk;
	int							m_calls = 0;
};

const QByteArray SMALL_ARCHIVE("7z-archive of a few bytes");

QByteArray threeJobs() {
	return Server::list(102, { "Korvina_6.1\njob17/P.k6p\nProcessed\nReady for download: 1 kB",
		"Korvina_6.1\njob18/P.k6p\nRunning\nstep 4", "Korvina_6.1\njob19/P.k6p\nQueued\n" });
}

/*! A well-formed server message of the type (lists and archives with content). */
QByteArray replyOfType(qint64 type) {
	switch (type) {
		case Cmd::MSG_JOB_LIST :	return threeJobs();
		case Cmd::MSG_SOLVER_LIST :	return Server::list(107, { "Korvina_6.1" });
		case Cmd::MSG_DOWNLOAD :	return Server::message(104, SMALL_ARCHIVE);
		default:					return Server::message(type);
	}
}

qint64 answerTo(qint64 request) {
	const qint64 answers[] = { 0, 100, 101, 103, 102, 104, 105, 106, 107 };
	return answers[request];
}

const qint64 SERVER_TYPES[] = { 100, 101, 102, 103, 104, 105, 106, 107, 204, 205 };

} // namespace


TEST_F(RemoteSolverReplies, everyRequestAgainstEveryKindOfReply) {
	// Every request the client sends, answered rightly, by every other type, not at all, a byte
	// at a time (each byte within the inactivity limit, the whole beyond the overall one), cut
	// off, given up with Logout, or failed (204, 205); and every reply type unasked. Each ends
	// within a bounded time, Logout usable while the reply is awaited, with a visible message,
	// in the state the outcome means: a refused login or logout leaves no login behind.
	enum Kind { Right, Wrong, Silent, Drip, Cut, LogoutWhileWaiting, Failed, Unasked };
	struct Case { qint64 request; Kind kind; qint64 type; };
	QList<Case> cases;
	for (qint64 r = Cmd::MSG_LOGIN; r <= Cmd::MSG_REQUEST_SOLVER_LIST; ++r) {
		if (r == Cmd::MSG_SUBMIT_JOB)
			continue;		// the upload has its own table below
		for (Kind k : { Right, Silent, Drip, Cut, LogoutWhileWaiting })
			cases << Case{ r, k, answerTo(r) };
		for (qint64 t : { Cmd::MSG_COMMAND_FAILED, Cmd::MSG_COMMAND_FAILED2 })
			cases << Case{ r, Failed, t };
		for (qint64 t : SERVER_TYPES)
			if (t != answerTo(r) && t != Cmd::MSG_COMMAND_FAILED && t != Cmd::MSG_COMMAND_FAILED2)
				cases << Case{ r, Wrong, t };
	}
	for (qint64 t : SERVER_TYPES)
		cases << Case{ 0, Unasked, t };
	const char * const kindNames[] = { "right", "wrong", "silent", "drip", "cut", "logout", "failed", "unasked" };

	std::unique_ptr<Dripper> dripper;
	QTableWidget * table = m_status.findChild<QTableWidget *>();
	auto selectJob = [&](const QString & path) {
		for (int row = 0; row < table->rowCount(); ++row)
			if (table->item(row, 3)->text() == path)
				table->selectRow(row);
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(QString("request %1, %2 reply of type %3").arg(c.request).arg(kindNames[c.kind]).arg(c.type).toStdString());
		dripper.reset();
		m_client.m_tcpSocket->abort();
		logIn();
		if (HasFatalFailure())
			return;
		m_server->reply(4, threeJobs());
		askForJobList();
		ASSERT_TRUE(Server::waitFor([&]() { return table->rowCount() == 3 && button(m_status, "pushButtonStatus")->isEnabled(); }));
		m_server->m_messages.clear();
		m_server->m_replies.clear();
		// the refresh that follows a 103, 105 or 106 is answered
		if (c.request != Cmd::MSG_REQUEST_JOB_LIST)
			m_server->reply(4, threeJobs());
		// the reply under test
		const QByteArray right = replyOfType(answerTo(c.request));
		Server::Reply reply;
		switch (c.kind) {
			case Right :	reply = [=](const QByteArray &) { return right; }; break;
			case Wrong :
			case Failed :	reply = [=](const QByteArray &) { return replyOfType(c.type); }; break;
			case Drip :
				reply = [&, right](const QByteArray &) {
					dripper = std::make_unique<Dripper>(*m_server, right, 1, SHORT_TIMEOUT / 2);
					return QByteArray();
				};
				break;
			case Cut :
				reply = [&, right](const QByteArray &) {
					m_server->send(right.left(right.size() > 16 ? 20 : 9));
					QTimer::singleShot(20, m_server.get(), [&]() { m_server->m_client->disconnectFromHost(); });
					return QByteArray();
				};
				break;
			default: ;
		}
		KorvinaTest::MessageRecorder log;
		const QString statusBefore = lastStatusLine();
		QElapsedTimer clock;
		clock.start();
		if (c.request == Cmd::MSG_LOGIN || c.request == Cmd::MSG_REQUEST_SOLVER_LIST) {
			// a new login: the reply under test answers the login or the solver list that follows it
			m_client.m_tcpSocket->abort();
			ASSERT_TRUE(Server::waitFor([&]() { return m_server->m_client == nullptr; }));
			m_server->m_replies.clear();
			m_server->reply(1, Server::message(100));
			m_server->reply(8, Server::list(107, { "Korvina_6.1" }));
			m_server->reply(4, threeJobs());
			if (reply)
				m_server->reply(c.request, reply);
			else
				m_server->m_replies.erase(c.request);
			m_client.connectToServer("127.0.0.1", m_server->port());
		}
		else if (c.kind == Unasked) {
			m_server->send(replyOfType(c.type));
		}
		else {
			if (reply)
				m_server->reply(c.request, reply);
			switch (c.request) {
				case Cmd::MSG_LOGOUT :			button(m_login, "pushButtonLogout")->click(); break;
				case Cmd::MSG_REQUEST_JOB_LIST :	askForJobList(); break;
				case Cmd::MSG_FETCH_RESULTS :	selectJob("job17/P.k6p"); button(m_status, "pushButtonDownload")->click(); break;
				case Cmd::MSG_KILL_JOB :		selectJob("job18/P.k6p"); button(m_status, "pushButtonKill")->click(); break;
				case Cmd::MSG_REMOVE_JOB :		selectJob("job19/P.k6p"); button(m_status, "pushButtonRemove")->click(); break;
				default: ;
			}
		}
		if (c.kind != Unasked) {
			// awaited: Logout is usable, Login is not, no other command goes out
			ASSERT_TRUE(m_client.isAwaitingReply());
			EXPECT_TRUE(button(m_login, "pushButtonLogout")->isEnabled());
			EXPECT_FALSE(button(m_login, "pushButtonLogin")->isEnabled());
			EXPECT_FALSE(button(m_status, "pushButtonStatus")->isEnabled());
		}
		if (c.kind == LogoutWhileWaiting) {
			ASSERT_TRUE(Server::waitFor([&]() { return m_server->types().contains(c.request); }));
			if (c.request == Cmd::MSG_REQUEST_SOLVER_LIST) {
				ASSERT_TRUE(Server::waitFor([&]() { return m_client.isAwaitingReply() && m_client.m_tcpSocket->bytesToWrite() == 0; }));
			}
			button(m_login, "pushButtonLogout")->click();
		}
		// the end: the reply taken, or the request ended with a message; bounded in time
		if (c.kind == Unasked) {
			ASSERT_TRUE(Server::waitFor([&]() { return m_client.m_tcpSocket->state() == QAbstractSocket::UnconnectedState; }, 5000));
		}
		ASSERT_TRUE(Server::waitFor([&]() { return !m_client.isAwaitingReply(); }, 5000));
		Server::waitFor([]() { return false; }, 30);		// what follows at once (a refresh) is sent
		ASSERT_TRUE(Server::waitFor([&]() { return !m_client.isAwaitingReply(); }, 5000));
		EXPECT_LT(clock.elapsed(), 4000);
		const QString boxes = JobcTest::shownBoxes().join("\n");
		const QString status = lastStatusLine();
		const bool connected = m_client.m_tcpSocket->state() == QAbstractSocket::ConnectedState;
		QString expectedBox;
		QString expectedStatus;
		bool expectConnected = false;
		switch (c.kind) {
			case Right :
				expectConnected = c.request != Cmd::MSG_LOGOUT;
				if (c.request == Cmd::MSG_KILL_JOB)
					expectedBox = "Job Kill|Job terminated via signal (may take a second to actually stop).";
				if (c.request == Cmd::MSG_LOGOUT)
					expectedStatus = "Logged out";
				break;
			case Wrong :
			case Unasked :
				expectedStatus = "Server reply refused: " + (c.type == Cmd::MSG_DOWNLOAD ? QString("result archive not asked for.")
					: c.kind == Unasked ? QString("reply of type %1 not asked for.").arg(c.type)
					: QString("reply of type %1 does not answer the request of type %2.").arg(c.type).arg(c.request));
				break;
			case Silent :
			case Drip :
				expectedBox = "Server timeout|Server timed out.";
				expectedStatus = "Server timeout";
				break;
			case Cut :
				expectedBox = "Client|Remote host closed the connection.";
				expectedStatus = "Not connected";
				break;
			case LogoutWhileWaiting :
				expectedStatus = c.request == Cmd::MSG_FETCH_RESULTS ? "Download cancelled" : "Request cancelled";
				break;
			case Failed :
				// the login (and the logout) has ended; any other command failed, the client is ready
				expectConnected = c.request != Cmd::MSG_LOGIN && c.request != Cmd::MSG_LOGOUT;
				if (c.request == Cmd::MSG_LOGIN) {
					expectedBox = "Login failed|The server refused the login, see server log.";
					expectedStatus = "Login failed";
				}
				else if (c.request == Cmd::MSG_REQUEST_SOLVER_LIST) {
					// asked for by the client itself after the login: the box says what failed
					expectedBox = "Command failed|The server's solver list is not available, see server log.";
					expectedStatus = "Solver list not available";
				}
				else {
					expectedBox = "Command failed|Error processing command, see server log.";
					switch (c.request) {
						case Cmd::MSG_LOGOUT :				expectedStatus = "Not connected"; break;
						case Cmd::MSG_REQUEST_JOB_LIST :	expectedStatus = "Job list not available"; break;
						case Cmd::MSG_FETCH_RESULTS :		expectedStatus = "Results not downloaded"; break;
						case Cmd::MSG_KILL_JOB :			expectedStatus = "Job not killed"; break;
						case Cmd::MSG_REMOVE_JOB :			expectedStatus = "Job not removed"; break;
						default: ;
					}
				}
				break;
		}
		EXPECT_EQ(boxes.toStdString(), expectedBox.toStdString());
		if (!expectedStatus.isEmpty()) {
			EXPECT_EQ(status.toStdString(), expectedStatus.toStdString());
		}
		EXPECT_EQ(connected, expectConnected);
		// a visible outcome: a box, a new status line or the effect of the reply
		EXPECT_TRUE(!boxes.isEmpty() || status != statusBefore || c.kind == Right);
		// the buttons of the state reached: ready, or free to log in again
		EXPECT_EQ(button(m_login, "pushButtonLogout")->isEnabled(), expectConnected);
		EXPECT_EQ(button(m_login, "pushButtonLogin")->isEnabled(), !expectConnected);
		EXPECT_EQ(button(m_status, "pushButtonStatus")->isEnabled(), expectConnected);
		// failures of the connection, refusals and a refused login are errors in the log
		const int errors = log.count(ZEK::MessageType::Error, "");
		EXPECT_EQ(errors > 0, c.kind == Wrong || c.kind == Unasked || c.kind == Silent || c.kind == Drip || c.kind == Cut
			|| (c.kind == Failed && c.request == Cmd::MSG_LOGIN));
		if (c.kind == Drip) {
			// given up by the overall limit, long before the last byte would have come
			ASSERT_NE(dripper, nullptr);
			EXPECT_FALSE(dripper->done());
		}
		if (c.kind == Right && c.request == Cmd::MSG_FETCH_RESULTS) {
			QFile f(m_status.m_target);
			ASSERT_TRUE(f.open(QIODevice::ReadOnly));
			EXPECT_EQ(f.readAll(), SMALL_ARCHIVE);
		}
		JobcTest::shownBoxes().clear();
	}
	dripper.reset();
}


TEST_F(RemoteSolverReplies, repliesDuringAnUploadWaitUntilItHasBeenHandedOver) {
	// the upload as the remote page streams it; the server answers after the first chunk, and the
	// auto-refresh falls due meanwhile: nothing is written into the upload, the reply is taken
	// (or refused) only after the last chunk
	const QString package = QString::fromStdString(m_dir.path("P.1.k6pp"));
	{
		QFile f(package);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly));
		f.write(QByteArray(200000, 'p'));
	}
	QTableWidget * table = m_status.findChild<QTableWidget *>();
	for (qint64 type : SERVER_TYPES) {
		SCOPED_TRACE(type);
		m_client.m_tcpSocket->abort();
		logIn();
		if (HasFatalFailure())
			return;
		m_server->reply(4, threeJobs());
		KorvinaTest::MessageRecorder log;
		UploadEvents events;
		bool aborted = false;
		events.m_afterChunk = [&](qint64 sent) {
			if (sent == Cmd::SUBMIT_CHUNK_SIZE) {
				m_server->send(replyOfType(type));
				m_status.m_autoRefreshTimer->start(1);
				ASSERT_TRUE(Server::waitFor([&]() { return m_client.m_tcpSocket->bytesAvailable() > 0; }, 2000));
			}
			// not taken yet, and nothing sent but the upload
			EXPECT_TRUE(m_client.isAwaitingReply());
			EXPECT_EQ(m_client.message().size(), 0);
			EXPECT_TRUE(JobcTest::shownBoxes().isEmpty());
		};
		const int rawBefore = m_server->m_raw.size();
		m_server->m_messages.clear();
		m_client.beginSending();
		EXPECT_FALSE(button(m_status, "pushButtonStatus")->isEnabled());
		const bool sent = Cmd::submitJob(m_client.m_tcpSocket, package, false, "P.k6p", "--verbosity-level=0", "Korvina_6.1",
			&aborted, &events);
		ASSERT_TRUE(sent);
		EXPECT_EQ(events.m_calls, 5);
		m_status.m_autoRefreshTimer->stop();
		m_client.waitForReply(Cmd::MSG_SUBMIT_JOB);
		ASSERT_TRUE(Server::waitFor([&]() { return !m_client.isAwaitingReply(); }, 5000));
		Server::waitFor([]() { return false; }, 30);
		ASSERT_TRUE(Server::waitFor([&]() { return !m_client.isAwaitingReply(); }, 5000));
		// the server received the upload whole, and after it at most the refresh a 103 asks for
		ASSERT_GE(m_server->m_messages.size(), 1);
		const QByteArray & upload = m_server->m_messages.front();
		EXPECT_EQ(Server::typeOf(upload), 3);
		EXPECT_EQ(upload.right(200000), QByteArray(200000, 'p'));
		qint64 framed = 0;
		for (const QByteArray & m : m_server->m_messages)
			framed += m.size();
		EXPECT_EQ(framed, m_server->m_raw.size() - rawBefore);
		const QList<qint64> after = m_server->types().mid(1);
		if (type == Cmd::MSG_JOB_SUBMITTED) {
			EXPECT_EQ(after, QList<qint64>() << 4);
			ASSERT_TRUE(Server::waitFor([&]() { return table->rowCount() == 3; }));
			EXPECT_TRUE(JobcTest::shownBoxes().isEmpty());
			EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::ConnectedState);
		}
		else if (type == Cmd::MSG_COMMAND_FAILED || type == Cmd::MSG_COMMAND_FAILED2) {
			// the failure answers the upload: one box, no time-out after it
			EXPECT_TRUE(after.isEmpty());
			Server::waitFor([]() { return false; }, 2 * SHORT_TIMEOUT);
			EXPECT_EQ(JobcTest::shownBoxes(), QStringList("Command failed|Error processing command, see server log."));
			EXPECT_EQ(lastStatusLine(), "Job not submitted");
			EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::ConnectedState);
			EXPECT_TRUE(button(m_login, "pushButtonLogout")->isEnabled());
		}
		else {
			EXPECT_TRUE(after.isEmpty());
			EXPECT_EQ(lastStatusLine(), "Server reply refused: " + (type == Cmd::MSG_DOWNLOAD ? QString("result archive not asked for.")
				: QString("reply of type %1 does not answer the request of type 3.").arg(type)));
			EXPECT_EQ(log.count(ZEK::MessageType::Error, "Server reply refused: "), 1);
			EXPECT_TRUE(button(m_login, "pushButtonLogin")->isEnabled());
		}
	}

	// a cancelled upload gives the request up and closes the connection
	m_client.m_tcpSocket->abort();
	logIn();
	UploadEvents events;
	bool aborted = false;
	events.m_afterChunk = [&](qint64) { aborted = true; };
	m_client.beginSending();
	EXPECT_FALSE(Cmd::submitJob(m_client.m_tcpSocket, package, false, "P.k6p", "", "Korvina_6.1", &aborted, &events));
	m_client.sendingFailed();
	EXPECT_FALSE(m_client.isAwaitingReply());
	EXPECT_EQ(lastStatusLine(), "Job not submitted");
	ASSERT_TRUE(Server::waitFor([&]() { return m_client.m_tcpSocket->state() == QAbstractSocket::UnconnectedState; }));
	EXPECT_TRUE(button(m_login, "pushButtonLogin")->isEnabled());
}


namespace {

/*! A package file of the size, beside the other scratch files. */
QString writePackage(KorvinaTest::ScratchDir & dir, qint64 size) {
	const QString package = QString::fromStdString(dir.path("P.1.k6pp"));
	QFile f(package);
	EXPECT_TRUE(f.open(QIODevice::WriteOnly));
	f.write(QByteArray(static_cast<int>(size), 'p'));
	return package;
}

} // namespace


TEST_F(RemoteSolverReplies, uploadLimitsCountWhatTheServerHasReceived) {
	// The server takes the package slowly, 32 kB at a time: long after Qt has handed the last byte
	// to the system, most of the package still waits in the system's send queue. A steady uplink,
	// however slow, is no time-out; one that stops is.
	const qint64 size = 3 * 1024 * 1024;
	const QString package = writePackage(m_dir, size);
	const struct { const char * label; qint64 stallAfter; } cases[] = {
		{ "steady", -1 },
		{ "stalled", 512 * 1024 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.label);
		m_client.m_tcpSocket->abort();
		logIn();
		if (HasFatalFailure())
			return;
		// a send queue larger than what the server takes within the reply time limit
		m_client.m_tcpSocket->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 2 * 1024 * 1024);
		QTcpSocket * peer = m_server->m_client;
		ASSERT_NE(peer, nullptr);
		QObject::disconnect(peer, &QTcpSocket::readyRead, nullptr, nullptr);
		peer->setReadBufferSize(32 * 1024);
		qint64 received = 0;
		qint64 expected = -1;
		QTimer reader;
		QObject::connect(&reader, &QTimer::timeout, [&]() {
			if (c.stallAfter >= 0 && received >= c.stallAfter)
				return;
			if (received == 0 && peer->bytesAvailable() >= 8)
				expected = Server::readInt64(peer->peek(8), 0);
			received += peer->read(32 * 1024).size();
			if (received == expected) {
				peer->write(Server::message(103));
				peer->flush();
			}
		});
		reader.start(20);
		// the 103 taken (the job list it asks for is not answered here)
		bool taken = false;
		QObject::connect(&m_client, &JOBC::RemoteSolverClientBase::msgReceived, &reader, [&](int type) {
			if (type == Cmd::MSG_JOB_SUBMITTED)
				taken = true;
		});
		bool aborted = false;
		m_client.beginSending();
		ASSERT_TRUE(Cmd::submitJob(m_client.m_tcpSocket, package, false, "P.k6p", "", "Korvina_6.1", &aborted, nullptr));
		m_client.waitForReply(Cmd::MSG_SUBMIT_JOB);
		ASSERT_TRUE(Server::waitFor([&]() { return taken || !m_client.isAwaitingReply(); }, 30000));
		reader.stop();
		if (c.stallAfter < 0) {
			EXPECT_TRUE(taken);
			EXPECT_GE(received, expected);
			EXPECT_TRUE(JobcTest::shownBoxes().isEmpty());
			EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::ConnectedState);
		}
		else {
			EXPECT_LT(received, size);
			EXPECT_EQ(JobcTest::shownBoxes(), QStringList("Server timeout|Server timed out."));
			EXPECT_TRUE(button(m_login, "pushButtonLogin")->isEnabled());
		}
		JobcTest::shownBoxes().clear();
	}
}


TEST_F(RemoteSolverReplies, whatTheServerSendsDuringAnUploadStaysBounded) {
	// 4 MiB after every chunk: the client holds no more than the largest message it takes, the
	// rest waits with the system
	const QString package = writePackage(m_dir, 12 * Cmd::SUBMIT_CHUNK_SIZE);
	const QByteArray push(4 * 1024 * 1024, 'x');
	qint64 mostHeld = 0;
	UploadEvents events;
	events.m_afterChunk = [&](qint64) {
		m_server->send(push);
		Server::waitFor([]() { return false; }, 20);
		mostHeld = std::max(mostHeld, m_client.m_tcpSocket->bytesAvailable());
	};
	bool aborted = false;
	m_client.beginSending();
	ASSERT_TRUE(Cmd::submitJob(m_client.m_tcpSocket, package, false, "P.k6p", "", "Korvina_6.1", &aborted, &events));
	EXPECT_GT(mostHeld, 0);
	EXPECT_LE(mostHeld, Cmd::MAX_MESSAGE_SIZE);
	m_client.waitForReply(Cmd::MSG_SUBMIT_JOB);
	ASSERT_TRUE(Server::waitFor([&]() { return !m_client.isAwaitingReply(); }, 5000));
	EXPECT_TRUE(lastStatusLine().startsWith("Server reply refused: unknown message type"));
	EXPECT_TRUE(button(m_login, "pushButtonLogin")->isEnabled());
}


TEST_F(RemoteSolverReplies, givingUpARequestStopsEveryTimeLimit) {
	// Logout while connecting, while the login is awaited and while a job list is: afterwards no
	// time limit runs and no box appears
	m_client.m_connectTimer->setInterval(SHORT_TIMEOUT);
	enum Phase { Connecting, LoginAwaited, ListAwaited };
	for (Phase phase : { Connecting, LoginAwaited, ListAwaited }) {
		SCOPED_TRACE(phase);
		m_client.m_tcpSocket->abort();
		if (phase == ListAwaited) {
			logIn();
			if (HasFatalFailure())
				return;
			askForJobList();
			ASSERT_TRUE(Server::waitFor([&]() { return m_server->types().contains(4); }));
		}
		else {
			m_server = std::make_unique<Server>();
			m_client.connectToServer("127.0.0.1", m_server->port());
			if (phase == LoginAwaited) {
				ASSERT_TRUE(Server::waitFor([&]() { return m_server->types().contains(1); }));
			}
		}
		ASSERT_TRUE(m_client.isAwaitingReply());
		ASSERT_TRUE(button(m_login, "pushButtonLogout")->isEnabled());
		button(m_login, "pushButtonLogout")->click();
		EXPECT_EQ(lastStatusLine(), "Request cancelled");
		EXPECT_FALSE(m_client.m_connectTimer->isActive());
		EXPECT_FALSE(m_client.m_replyTimer->isActive());
		EXPECT_FALSE(m_client.m_replyDeadlineTimer->isActive());
		Server::waitFor([]() { return false; }, 3 * SHORT_TIMEOUT);
		EXPECT_TRUE(JobcTest::shownBoxes().isEmpty());
		EXPECT_EQ(lastStatusLine(), "Request cancelled");
		EXPECT_TRUE(button(m_login, "pushButtonLogin")->isEnabled());
		JobcTest::shownBoxes().clear();
	}
}


TEST_F(RemoteSolverReplies, aRequestSentWhileTheSaveDialogIsOpenComesFirst) {
	// the auto-refresh falls due while the user picks the file: the results are not asked for
	// on top of the job list, and the job list is taken
	m_server->reply(4, threeJobs());
	m_status.m_whileAsking = [&]() { m_status.on_pushButtonStatus_clicked(); };
	KorvinaTest::MessageRecorder log;
	button(m_status, "pushButtonDownload")->click();
	QTableWidget * table = m_status.findChild<QTableWidget *>();
	ASSERT_TRUE(Server::waitFor([&]() { return table->rowCount() == 3 && !m_client.isAwaitingReply(); }));
	Server::waitFor([]() { return false; }, 50);
	EXPECT_EQ(m_server->types(), QList<qint64>() << 4);
	EXPECT_FALSE(m_client.isDownloading());
	EXPECT_EQ(log.count(ZEK::MessageType::Error, ""), 0);
	EXPECT_TRUE(JobcTest::shownBoxes().isEmpty());
	EXPECT_EQ(m_client.m_tcpSocket->state(), QAbstractSocket::ConnectedState);
	EXPECT_TRUE(m_login.findChild<QPlainTextEdit *>("plainTextEditStatus")->toPlainText()
		.contains("Results not asked for: another request is under way."));
}
