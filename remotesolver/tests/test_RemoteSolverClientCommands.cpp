// Message layout, list readers and the upload of the remote solver protocol.
#include <gtest/gtest.h>

#include <filesystem>

#include <sys/stat.h>

#include <QFile>
#include <QRegularExpression>
#include <QTcpSocket>

#include <ZEK/MD5Context.h>

#include <KorvinaTest/ScratchDir.h>

#include "JOBC/RemoteSolverClientCommands.h"
#include "LoopbackSolverServer.h"

using namespace JOBC;
namespace Cmd = JOBC::RemoteSolverClientCommands;
using Server = LoopbackSolverServer;

namespace {

// Exercises the client side of the solver protocol byte by byte. The message builders are compared
// with byte strings assembled independently through Server's helpers, and the list and download
// readers are fed replies made the same way, both well-formed and damaged. The upload tests share
// a fixture holding a package file and a socket connected to a loopback server, and compare what
// that server received with the file. A Recorder logs the upload's progress calls and can raise
// the abort flag from inside one of them.
qint64 totalOf(const QByteArray & msg) { return Server::readInt64(msg, 0); }

} // namespace


TEST(RemoteSolverMessages, builtMessagesHaveTheirLayout) {
	QByteArray msg;
	Cmd::buildHeaderOnlyMessage(msg, Cmd::MSG_REQUEST_JOB_LIST);
	// A message starts with two 64-bit integers, its total size including these 16 bytes and then
	// its type, so one without payload announces 16.
	EXPECT_EQ(msg, Server::int64(16) + Server::int64(4));

	// user "a": 16 + "a" + line feed + 32 hex digits
	const QString digest = Cmd::passwordDigest("secret");
	EXPECT_EQ(digest.toStdString(), ZEK::md5_hex(std::string("secret")));
	Cmd::buildLoginMessage(msg, "a", digest);
	EXPECT_EQ(msg.size(), 50);
	EXPECT_EQ(totalOf(msg), 50);
	EXPECT_EQ(Server::typeOf(msg), 1);
	EXPECT_EQ(msg.mid(16), QByteArray("a\n") + digest.toLatin1());
	EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(digest).hasMatch());

	// a path outside ASCII: the length field counts bytes
	const QString path = QString::fromUtf8("J\xc3\xb6" "b/\xe2\x82\xac.k6p");	// "Jöb/€.k6p"
	// The nine characters take 12 bytes in UTF-8, because ö needs two and € three; a length taken
	// from the QString would be 9 and cut the path short.
	Cmd::buildJobCommandMessage(msg, path, Cmd::MSG_KILL_JOB);
	const QByteArray utf8 = path.toUtf8();
	ASSERT_EQ(utf8.size(), 12);
	EXPECT_EQ(msg, Server::int64(16 + 8 + 12) + Server::int64(6) + Server::int64(12) + utf8);

	SubmitJobData data;
	data.packageFileName = "Project.3.k6pp";
	data.solverName = "Korvina_6.1";
	data.projectFileName = "Project.k6p";
	data.solverArguments = "--verbosity-level=0";
	data.slowQueue = 0;
	// The head carries the text's length separately from the total, so the receiver can tell where
	// the text ends and package bytes begin. No package size is set here, so the total covers the
	// head alone: 16 + 8 + 60 = 84.
	data.buildMessageHead(msg);
	const QByteArray text("Project.3.k6pp\nKorvina_6.1\nProject.k6p\n--verbosity-level=0\n0");
	EXPECT_EQ(msg, Server::int64(16 + 8 + text.size()) + Server::int64(3) + Server::int64(text.size()) + text);
}


TEST(RemoteSolverMessages, listRepliesAreCheckedAgainstTheirSize) {
	const QByteArray four("Korvina_6.1\njob1/P.k6p\nRunning\nstep 1\\|step 2");
	const QByteArray sixYes("u1\nKorvina_6.1\njob2/P.k6p\nQueued\n\nyes");
	const QByteArray sixNo("u2\nKorvina_6.1\njob3/P.k6p\nQueued\nwaiting\nno");
	// The message is only 24 bytes long, so the count has to be refused on the evidence of the
	// size, not by trying to hold 2^40 entries.
	const QByteArray hugeCount = Server::message(102, Server::int64(qint64(1) << 40));
	const QByteArray lengthBeyond = Server::message(102, Server::int64(1) + Server::int64(1000) + "abc");
	QByteArray sizeMismatch = Server::list(102, { four });
	// Overwrites only the total in the first 8 bytes; the entry itself stays intact, so the header
	// is the sole reason for refusal.
	sizeMismatch.replace(0, 8, Server::int64(sizeMismatch.size() + 100));
	struct Case {
		const char *	name;
		QByteArray		msg;
		bool			valid;
		// Expected list size after the call, also for a refused message: entries read before the
		// bad one remain, so a caller must go by the return value and not by the list being empty.
		int				jobs;
	};
	// An entry has either four fields or six, the longer form adding the user in front and yes or
	// no at the end. A trailing line feed makes a fifth, empty field, which fits neither form.
	const Case cases[] = {
		{ "no jobs (total 24, count 0)", Server::list(102, {}), true, 0 },
		{ "header only (total 16)", Server::message(102), false, 0 },
		{ "four fields", Server::list(102, { four }), true, 1 },
		{ "six fields, yes and no", Server::list(102, { sixYes, sixNo }), true, 2 },
		{ "four fields and a trailing line feed", Server::list(102, { four + "\n" }), false, 0 },
		{ "valid entry, then three fields", Server::list(102, { four, "a\nb\nc" }), false, 1 },
		{ "count 2^40", hugeCount, false, 0 },
		{ "entry length beyond the message", lengthBeyond, false, 0 },
		{ "header size differs from the message", sizeMismatch, false, 0 },
		{ "negative count", Server::message(102, Server::int64(-1)), false, 0 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		QList<JobInfo> jobs;
		EXPECT_EQ(Cmd::readJobList(c.msg, jobs), c.valid);
		EXPECT_EQ(jobs.size(), c.jobs);
	}

	QList<JobInfo> jobs;
	// Both forms may be mixed in one reply. The short form names no user and has no access field,
	// which reads as an empty user and an accessible job.
	ASSERT_TRUE(Cmd::readJobList(Server::list(102, { four, sixYes, sixNo }), jobs));
	ASSERT_EQ(jobs.size(), 3);
	EXPECT_TRUE(jobs[0].accessible);
	EXPECT_TRUE(jobs[0].userId.isEmpty());
	EXPECT_EQ(jobs[0].solverId, "Korvina_6.1");
	EXPECT_EQ(jobs[0].path, "job1/P.k6p");
	EXPECT_EQ(jobs[0].status, "Running");
	EXPECT_EQ(jobs[0].progressMessages, "step 1\\|step 2");
	EXPECT_TRUE(jobs[1].accessible);
	EXPECT_EQ(jobs[1].userId, "u1");
	EXPECT_EQ(jobs[1].path, "job2/P.k6p");
	EXPECT_TRUE(jobs[1].progressMessages.isEmpty());
	EXPECT_FALSE(jobs[2].accessible);
	EXPECT_EQ(jobs[2].progressMessages, "waiting");

	QStringList solvers;
	EXPECT_TRUE(Cmd::readSolverList(Server::list(107, { "Korvina_6.1", QString::fromUtf8("L\xc3\xb6ser_1.0").toUtf8() }), solvers));
	EXPECT_EQ(solvers, QStringList() << "Korvina_6.1" << QString::fromUtf8("L\xc3\xb6ser_1.0"));
	// The list still holds the two names read above, so the final check also shows that refused
	// replies do not leave old names behind.
	EXPECT_FALSE(Cmd::readSolverList(Server::message(107), solvers));
	EXPECT_FALSE(Cmd::readSolverList(Server::message(107, Server::int64(qint64(1) << 40)), solvers));
	EXPECT_TRUE(solvers.isEmpty());
}


TEST(RemoteSolverMessages, listsWhoseBytesAreNotAllEntriesAreRefused) {
	// Both lists, with a count of 0 to 3 and 0 to 3 entries, followed by 0, 1, 8 or 9 further
	// bytes (a length field that leads beyond the message among them): only a list whose
	// counted entries end exactly at the end of the message is valid.
	const QByteArray entry[] = { "Korvina_6.1\njob1/P.k6p\nRunning\nstep 1", "Korvina_6.1\njob2/P.k6p\nQueued\n",
		"u\nKorvina_6.1\njob3/P.k6p\nQueued\n\nyes" };
	// What the tail means depends on the count. With one entry missing, the 1000 is read as the
	// length of the next entry and points beyond the message; with all entries present it is
	// surplus.
	const QByteArray extra[] = { QByteArray(), QByteArray("x"), Server::int64(1000), Server::int64(1000) + "x" };
	int valid = 0;
	for (qint64 type : { Cmd::MSG_JOB_LIST, Cmd::MSG_SOLVER_LIST })
		for (qint64 count = 0; count <= 3; ++count)
			for (int entries = 0; entries <= 3; ++entries)
				for (const QByteArray & tail : extra) {
					QByteArray payload = Server::int64(count);
					for (int i = 0; i < entries; ++i)
						payload += Server::int64(entry[i].size()) + entry[i];
					payload += tail;
					const QByteArray msg = Server::message(type, payload);
					// Too few entries, too many, or any tail make the message invalid. The solver
					// list gets the same job texts as names, since only the framing matters here.
					const bool expected = count == entries && tail.isEmpty();
					SCOPED_TRACE(QString("type %1, count %2, %3 entries, %4 more bytes").arg(type).arg(count).arg(entries)
						.arg(tail.size()).toStdString());
					QList<JobInfo> jobs;
					QStringList names;
					if (type == Cmd::MSG_JOB_LIST)
						EXPECT_EQ(Cmd::readJobList(msg, jobs), expected);
					else
						EXPECT_EQ(Cmd::readSolverList(msg, names), expected);
					valid += expected ? 1 : 0;
				}
	// Per list type only the counts 0, 1, 2 and 3 with matching entries and no tail are valid.
	// This guards against loops that quietly stop producing valid cases.
	EXPECT_EQ(valid, 2 * 4);
}


TEST(RemoteSolverMessages, downloadWritesTheArchiveBytes) {
	KorvinaTest::ScratchDir dir;
	const QByteArray archive = QByteArray::fromHex("377abcaf271c0004") + " archive bytes";
	const QString target = QString::fromStdString(dir.path("job.7z"));
	{
		// The inner scope closes the file, so its 100 bytes are on disk before the download. The
		// archive has 22 bytes; without truncation 78 old ones would follow it.
		QFile old(target);
		ASSERT_TRUE(old.open(QIODevice::WriteOnly));
		old.write(QByteArray(100, 'x'));		// a longer file is truncated
	}
	ASSERT_TRUE(Cmd::readDownload(Server::message(104, archive), target));
	QFile f(target);
	ASSERT_TRUE(f.open(QIODevice::ReadOnly));
	EXPECT_EQ(f.readAll(), archive);
	EXPECT_FALSE(Cmd::readDownload(Server::message(104, archive), QString::fromStdString(dir.path("missing/dir/job.7z"))));

	// a target with another hard link (a backup) or marked read-only, and a FIFO, are refused and
	// keep what they were; a symbolic link is followed and stays
	namespace fs = std::filesystem;
	// Yields an empty string if the file cannot be opened, so a vanished file also fails the
	// comparison with "old". Do not use it on the FIFO: opening that for reading would wait for a
	// writer.
	const auto fileBytes = [](const std::string & path) {
		QFile f(QString::fromStdString(path));
		return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
	};
	const std::string backup = dir.write("backup/job.7z", "old");
	const std::string linked = dir.path("linked.7z");
	// Both names now refer to the same file, so writing through one would change the backup as
	// well.
	fs::create_hard_link(backup, linked);
	const std::string protectedFile = dir.write("protected.7z", "old");
	fs::permissions(protectedFile, fs::perms::owner_read);
	const std::string fifo = dir.path("fifo.7z");
	// Nobody reads from this FIFO, and an ordinary open for writing would block until somebody
	// did. The refusal therefore has to come before such an open, or the test hangs.
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
	for (const std::string & refused : { linked, protectedFile, fifo })
		EXPECT_FALSE(Cmd::readDownload(Server::message(104, archive), QString::fromStdString(refused))) << refused;
	EXPECT_EQ(fileBytes(backup), "old");
	EXPECT_EQ(fileBytes(linked), "old");
	EXPECT_EQ(fileBytes(protectedFile), "old");
	EXPECT_TRUE(fs::is_fifo(fifo));
	const std::string symlink = dir.path("symlink.7z");
	// A relative link target is resolved from the link's own directory, so this leads to the
	// backup file in the scratch directory.
	fs::create_symlink("backup/job.7z", symlink);
	// The backup must be down to a single name first, otherwise the download through the symbolic
	// link would be refused for its second hard link.
	fs::remove(linked);
	ASSERT_TRUE(Cmd::readDownload(Server::message(104, archive), QString::fromStdString(symlink)));
	EXPECT_TRUE(fs::is_symlink(symlink));
	EXPECT_EQ(QByteArray::fromStdString(fileBytes(backup)), archive);
}


namespace {

/*! Records the notifications of an upload; sets the abort flag at the given call. */
struct Recorder : public Cmd::ProgressNotification {
	void notify(qint64 bytesSent, qint64 totalBytes) override {
		m_calls.append(qMakePair(bytesSent, totalBytes));
		// The call is already appended, so calls count from 1; the default of -1 never matches.
		if (m_abortFlag != nullptr && m_calls.size() == m_abortAtCall)
			*m_abortFlag = true;
	}
	QList<QPair<qint64, qint64>>	m_calls;
	bool *							m_abortFlag = nullptr;
	int								m_abortAtCall = -1;
};

class RemoteSolverUpload : public ::testing::Test {
protected:
	void SetUp() override {
		m_package = QString::fromStdString(m_dir.path("Project.1.k6pp"));
		QFile f(m_package);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly));
		// The pattern repeats every 251 bytes, which does not divide the chunk size: 64000 leaves
		// 246, so the second chunk starts with another value than the first. A repeated or swapped
		// chunk shows up in the comparison.
		for (int i = 0; i < 150000; ++i)
			m_bytes.append(char(i % 251));
		f.write(m_bytes);
		f.close();
		m_socket.connectToHost(QHostAddress::LocalHost, m_server.port());
		ASSERT_TRUE(m_socket.waitForConnected(5000));
	}

	bool submit(bool * abortFlag, Recorder * recorder) {
		return Cmd::submitJob(&m_socket, m_package, true, "Project.k6p", "--verbosity-level=0", "Korvina_6.1",
			abortFlag, recorder);
	}

	KorvinaTest::ScratchDir		m_dir;
	QString						m_package;
	QByteArray					m_bytes;
	// Declared before the socket and therefore destroyed after it, so the server outlives the
	// client's connection.
	Server						m_server;
	QTcpSocket					m_socket;
};

} // namespace


TEST_F(RemoteSolverUpload, packageLeavesInChunksWithProgress) {
	Recorder recorder;
	bool aborted = true;		// cleared by the upload
	ASSERT_TRUE(submit(&aborted, &recorder));
	EXPECT_FALSE(aborted);
	// One call comes before any data and one after each chunk: 64000 + 64000 + 22000. Both numbers
	// count package bytes only, without the message head.
	const QList<QPair<qint64, qint64>> expected = { {0, 150000}, {64000, 150000}, {128000, 150000}, {150000, 150000} };
	EXPECT_EQ(recorder.m_calls, expected);

	const QByteArray text("Project.1.k6pp\nKorvina_6.1\nProject.k6p\n--verbosity-level=0\n1");
	// The announced total includes the package, 16 + 8 + 60 + 150000 = 150084, although head and
	// chunks are written separately. The final 1 in the text is the slow queue flag that submit()
	// passes as true.
	const QByteArray head = Server::int64(16 + 8 + text.size() + 150000) + Server::int64(3) + Server::int64(text.size()) + text;
	ASSERT_TRUE(Server::waitFor([&]() { return m_server.m_raw.size() >= head.size() + 150000; }));
	EXPECT_EQ(m_server.m_raw, head + m_bytes);
	ASSERT_EQ(m_server.m_messages.size(), 1);
}


TEST_F(RemoteSolverUpload, abortStopsAfterTheChunkAndDisconnects) {
	Recorder recorder;
	bool aborted = false;
	recorder.m_abortFlag = &aborted;
	// Call 1 reports 0 bytes, call 2 reports 64000.
	recorder.m_abortAtCall = 2;		// the first notification after a chunk
	EXPECT_FALSE(submit(&aborted, &recorder));
	EXPECT_EQ(Cmd::lastErrorText(), "User aborted sending.");
	EXPECT_EQ(recorder.m_calls.size(), 2);
	// the bytes already queued still leave, then the connection ends
	ASSERT_TRUE(Server::waitFor([&]() { return m_socket.state() == QAbstractSocket::UnconnectedState; }));
	ASSERT_TRUE(Server::waitFor([&]() { return m_server.m_closedConnections == 1; }));
	EXPECT_LT(m_server.m_raw.size(), 150000);
	// The 84 bytes of the head and the first chunk make 64084.
	EXPECT_GT(m_server.m_raw.size(), 64000);
}


TEST_F(RemoteSolverUpload, failedSendsSayWhy) {
	EXPECT_FALSE(Cmd::submitJob(&m_socket, m_package + ".missing", false, "P.k6p", "", "Korvina_6.1", nullptr, nullptr));
	EXPECT_EQ(Cmd::lastErrorText(), "File '" + m_package + ".missing' not found or cannot be accessed.");
	QFile(m_package).setPermissions(QFileDevice::WriteOwner);
	// Permission bits do not stop root from reading, so the check is made only where the file
	// really cannot be opened.
	if (!QFile(m_package).open(QIODevice::ReadOnly)) {		// running as root reads anyway
		EXPECT_FALSE(submit(nullptr, nullptr));
		EXPECT_EQ(Cmd::lastErrorText(), "Cannot open/access file '" + m_package + "'.");
	}
	// The package has to be readable again, so that the submit below fails because of the socket
	// and not the file.
	QFile(m_package).setPermissions(QFileDevice::WriteOwner | QFileDevice::ReadOwner);
	m_socket.abort();
	// The initializer list runs all four sends, from left to right, before the first pass of the
	// loop.
	for (bool sent : { Cmd::sendCommand(&m_socket, 4), Cmd::sendLogin(&m_socket, "a", "b"),
					   Cmd::sendJobCommand(&m_socket, 5, "p"), submit(nullptr, nullptr) })
	{
		EXPECT_FALSE(sent);
		EXPECT_EQ(Cmd::lastErrorText(), "Socket not connected.");
	}
	// A socket that was never connected is refused just like the aborted one above.
	QTcpSocket never;
	EXPECT_FALSE(Cmd::sendCommand(&never, 4));
}
