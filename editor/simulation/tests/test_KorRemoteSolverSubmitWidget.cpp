// The remote solver page: solver choice, submission of the project package and downloads into
// the private temporary directory, against a stand-in server on the loopback interface.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTimer>

#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>

#include <JOBC/SubmitProgressDialog.h>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>

#include "KorProjectHandler.h"
#include "KorRemoteSolverStatusWidget.h"
#include "KorRemoteSolverSubmitWidget.h"
#include "SimulationTestEnvironment.h"
#include "../../../remotesolver/tests/LoopbackSolverServer.h"

using Server = LoopbackSolverServer;

namespace {

/*! Stands in for the main window: the project counts as saved, the package is a file of
	m_packageSize bytes. */
class PackagingApp : public SimulationTest::TestAppInterface {
public:
	// Submitting asks for a saved project first. Answering true here lets tests go straight to
	// packing; single tests replace the function to refuse or to do something in between.
	PackagingApp() { m_ensureProjectSaved = []() { return true; }; }
	// The path is recorded before the file is opened, so m_packages shows that packing was asked
	// for even if writing fails. The bytes run through a to z again and again, which lets a test
	// recognise the start of the package as "abc" within a received message.
	bool createProjectPackage(const QString & packageFile, bool topFolder) override {
		m_packages << packageFile;
		EXPECT_TRUE(topFolder);
		QFile f(packageFile);
		if (!f.open(QIODevice::WriteOnly))
			return false;
		QByteArray bytes;
		for (int i = 0; i < m_packageSize; ++i)
			bytes.append(char('a' + i % 26));
		return f.write(bytes) == bytes.size();
	}
	QStringList		m_packages;
	int				m_packageSize = 1000;
};

// Fixture with a loaded project, a server and a page that is filled in but not logged in. Tests
// register further replies, call logIn() and then compare the server's recorded messages with
// m_boxes and m_app.m_packages. The page's internals, such as its reply timer and socket, are read
// directly.
class KorRemoteSolverPage : public ::testing::Test {
protected:
	// Replies for login and job list are set here, but none for the solver list (type 8): that one
	// differs between tests and comes from logIn() or from the test itself.
	void SetUp() override {
		// the project file "Project.final.k6p": its packages are named "Project.<n>.k6pp"
		const QString wall = m_objects.openWall1D(m_dir.path("project"));
		m_projectDir = QFileInfo(wall).absolutePath();
		ASSERT_TRUE(QFile::copy(wall, m_projectDir + "/Project.final.k6p"));
		m_objects.m_handler->loadProject(nullptr, m_projectDir + "/Project.final.k6p", true);
		ASSERT_EQ(m_objects.m_handler->projectFile(), m_projectDir + "/Project.final.k6p");

		// Both kinds of message box are recorded as "title|text" instead of being shown, so no
		// test blocks on one and the order of the boxes can be checked.
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & t, const QString & x) { m_boxes << t + "|" + x; };
		Panelo::Dialogs::hooks().information = Panelo::Dialogs::hooks().critical;
		m_page.reset(new KorRemoteSolverSubmitWidget);
		// Two seconds is the page's limit for an answer here. Tests that provoke a time-out check
		// shorten it further.
		m_page->m_replyTimer->setInterval(2000);
		m_page->findChild<QComboBox *>("comboBoxServerIP")->setEditText("127.0.0.1");
		m_page->findChild<QLineEdit *>("lineEditServerPort")->setText(QString::number(m_server.port()));
		m_page->findChild<QLineEdit *>("lineEditUser")->setText("anna");
		m_page->findChild<QLineEdit *>("lineEditPassword")->setText("secret");
		m_server.reply(1, Server::message(100));
		m_server.reply(4, Server::list(102, {}));
	}
	void TearDown() override {
		// The page goes while the server, the app and m_boxes still exist. Left to the member
		// order, m_boxes would be destroyed before the page, although the hooks write into it.
		m_page.reset();
	}

	/*! Logs in; the server offers the solvers and an empty job list. */
	void logIn(const QList<QByteArray> & solvers) {
		m_server.reply(8, Server::list(107, solvers));
		m_page->findChild<QPushButton *>("pushButtonLogin")->click();
		// Recorded types pile up over the whole test, so on a second login the 4 of the first one
		// already counts and the enabled button alone decides. A failed ASSERT leaves only this
		// helper; the calling test goes on.
		ASSERT_TRUE(Server::waitFor([&]() { return m_server.types().contains(4) && submitButton()->isEnabled(); }));
	}
	QComboBox * solvers() { return m_page->findChild<QComboBox *>("comboBoxSolver"); }
	QPushButton * submitButton() { return m_page->findChild<QPushButton *>("pushButtonSubmit"); }
	QTableWidget * jobTable() { return m_page->findChild<QTableWidget *>("tableWidgetStatus"); }

	KorvinaTest::ScratchDir						m_dir;
	SimulationTest::EditorObjects				m_objects;
	PackagingApp								m_app;
	Server										m_server;
	std::unique_ptr<KorRemoteSolverSubmitWidget>	m_page;
	QString										m_projectDir;
	QStringList									m_boxes;
};

} // namespace


TEST_F(KorRemoteSolverPage, solverChoiceMarksCompatibleVersions) {
	EXPECT_FALSE(submitButton()->isEnabled());
	logIn({ "Korvina_6.1", "Korvina_6.0", "Korvina_7.0", "Other_6.1", "Korvina_6.1_beta", "Korvina_6.x" });
	// The order is part of the check: login, then solver list, then job list, each sent once.
	EXPECT_EQ(m_server.types(), QList<qint64>() << 1 << 8 << 4);
	ASSERT_EQ(solvers()->count(), 6);
	// Expected marks for the first five entries: 6.1 is bold and usable, the older 6.0 usable but
	// coloured, and the newer 7.0, the foreign name and the suffixed version are grey, italic and
	// unusable. The shown text has blanks where the server's name has underscores.
	const struct { const char * text; bool usable; bool bold; bool italic; QColor colour; } expected[] = {
		{ "Korvina 6.1", true, true, false, QColor(Qt::black) },
		{ "Korvina 6.0", true, false, false, QColor(128, 60, 60) },
		{ "Korvina 7.0", false, false, true, QColor(Qt::gray) },
		{ "Other 6.1", false, false, true, QColor(Qt::gray) },
		{ "Korvina 6.1 beta", false, false, true, QColor(Qt::gray) },
	};
	for (int i = 0; i < 5; ++i) {
		SCOPED_TRACE(expected[i].text);
		EXPECT_EQ(solvers()->itemText(i), expected[i].text);
		EXPECT_EQ(solvers()->itemData(i, Qt::UserRole + 1).toBool(), expected[i].usable);
		const QFont f = solvers()->itemData(i, Qt::FontRole).value<QFont>();
		EXPECT_EQ(f.bold(), expected[i].bold);
		EXPECT_EQ(f.italic(), expected[i].italic);
		EXPECT_EQ(solvers()->itemData(i, Qt::ForegroundRole).value<QColor>(), expected[i].colour);
	}
	// The server's own spelling is kept beside the shown text, because that is what a submission
	// must send back: "Korvina_6.0", not "Korvina 6.0".
	EXPECT_EQ(solvers()->itemData(1, Qt::UserRole).toString(), "Korvina_6.0");
	// a version that is no pair of numbers gets no marks and cannot be used
	EXPECT_FALSE(solvers()->itemData(5, Qt::UserRole + 1).toBool());
	EXPECT_FALSE(solvers()->itemData(5, Qt::FontRole).isValid());

	// the newest version is preselected, even when this editor cannot use it
	EXPECT_EQ(solvers()->currentText(), "Korvina 7.0");
	// Submit is enabled even with an unusable solver selected; the click itself has to refuse.
	// That no package was made and no further request was recorded shows that the check comes
	// before both.
	submitButton()->click();
	EXPECT_EQ(m_boxes, QStringList() << "Submission error|Server does not provide a suitable KORVINA solver or suitable version.");
	EXPECT_TRUE(m_app.m_packages.isEmpty());
	EXPECT_EQ(m_server.types(), QList<qint64>() << 1 << 8 << 4);
}


TEST_F(KorRemoteSolverPage, solverNamesWithBlanksOrControlCharactersAreNotUsable) {
	// every control character, a blank and a no-break space, at every end of every part of the
	// name: the number reader alone would pass some of them, and the name goes back to the server
	// in the submit head, whose values are separated by line feeds
	QList<QByteArray> names;
	QList<char> bytes;
	// Codes 0 to 31 with 0x7f and the blank make 34 characters. Put at six positions each, they
	// give 204 names.
	for (int c = 0; c < 0x20; ++c)
		bytes << char(c);
	bytes << char(0x7f) << ' ';
	for (char c : bytes)
		for (int at : { 0, 7, 8, 9, 10, 11 }) {
			// In "Korvina_6.1" the underscore is at index 7 and the point at 9. The positions are
			// thus before the name, before and after the underscore, before and after the point,
			// and after the last digit.
			QByteArray name("Korvina_6.1");
			name.insert(at, c);
			names << name;
		}
	// These four are not covered by the loop: a multi-byte blank, a digit outside ASCII, and two
	// signs that a lenient number reader could accept as part of a version.
	names << "Korvina_6.1\xc2\xa0" << "Korvina_\xef\xbc\x96.1" << "Korvina_+6.1" << "Korvina_6.-1";
	// The one proper name must stay last: the loop below stops one entry short of the end, and the
	// checks after it address this entry by names.size() - 1.
	names << "Korvina_6.1";
	logIn(names);
	ASSERT_EQ(solvers()->count(), names.size());
	for (int i = 0; i + 1 < names.size(); ++i) {
		SCOPED_TRACE(names[i].toHex().toStdString());
		EXPECT_FALSE(solvers()->itemData(i, Qt::UserRole + 1).toBool());
		// An entry may have no font at all. The value is then a default QFont, which is not bold,
		// so the check holds for entries with and without marks.
		EXPECT_NE(solvers()->itemData(i, Qt::FontRole).value<QFont>().bold(), true);
	}
	EXPECT_TRUE(solvers()->itemData(names.size() - 1, Qt::UserRole + 1).toBool());
	EXPECT_EQ(solvers()->currentIndex(), names.size() - 1);

	// chosen anyway: nothing is packed or sent
	solvers()->setCurrentIndex(names.indexOf("Korvina_6.1\n"));
	submitButton()->click();
	EXPECT_EQ(m_boxes, QStringList() << "Submission error|Server does not provide a suitable KORVINA solver or suitable version.");
	EXPECT_TRUE(m_app.m_packages.isEmpty());
	EXPECT_FALSE(m_server.types().contains(3));
}


TEST_F(KorRemoteSolverPage, aProjectFileNameWithALineFeedIsNotSubmitted) {
	// its name would shift the values of the submit head
	const QString odd = m_projectDir + "/Pro\nject.k6p";
	ASSERT_TRUE(QFile::copy(m_projectDir + "/Project.final.k6p", odd));
	// The handler has to take the odd name as it stands, which the next line asserts; otherwise
	// the refusal below would be tested with the wrong project.
	m_objects.m_handler->loadProject(nullptr, odd, true);
	ASSERT_EQ(m_objects.m_handler->projectFile(), odd);
	logIn({ "Korvina_6.1" });
	submitButton()->click();
	// The box shows the line feed as a question mark, so the name stays on one line of the
	// message.
	EXPECT_EQ(m_boxes, QStringList() << "Submission error|The project file name 'Pro?ject.k6p' holds a line break or "
		"another control character.");
	EXPECT_TRUE(m_app.m_packages.isEmpty());
	EXPECT_FALSE(m_server.types().contains(3));
	// the client stays ready and logged in
	EXPECT_TRUE(submitButton()->isEnabled());
	// The refusal happens on the client before anything goes out, so there is no reason to drop
	// the connection.
	EXPECT_EQ(m_page->m_tcpSocket->state(), QAbstractSocket::ConnectedState);
}


TEST_F(KorRemoteSolverPage, aRefusedLoginLeavesNothingToSubmit) {
	bool refuse = true;
	// The handler reads the flag at each request, so the same server refuses the first login and
	// accepts the second without a new registration.
	m_server.reply(1, [&](const QByteArray &) { return Server::message(refuse ? 204 : 100); });
	m_server.reply(8, Server::list(107, { "Korvina_6.1" }));
	QPushButton * login = m_page->findChild<QPushButton *>("pushButtonLogin");
	login->click();
	// The box alone is not enough to wait for: the states checked below hold only once the page no
	// longer expects a reply.
	ASSERT_TRUE(Server::waitFor([&]() { return !m_boxes.isEmpty() && !m_page->isAwaitingReply(); }));
	EXPECT_EQ(m_boxes, QStringList() << "Login failed|The server refused the login, see server log.");
	EXPECT_EQ(m_page->findChild<QPlainTextEdit *>("plainTextEditStatus")->toPlainText().split('\n').back(), "Login failed");
	EXPECT_EQ(m_page->m_tcpSocket->state(), QAbstractSocket::UnconnectedState);
	EXPECT_TRUE(login->isEnabled());
	for (const char * name : { "pushButtonLogout", "pushButtonStatus", "pushButtonSubmit" }) {
		SCOPED_TRACE(name);
		EXPECT_FALSE(m_page->findChild<QPushButton *>(name)->isEnabled());
	}
	// the next Login goes through
	m_boxes.clear();
	refuse = false;
	login->click();
	ASSERT_TRUE(Server::waitFor([&]() { return m_server.types().contains(4) && submitButton()->isEnabled(); }));
	// The list holds both attempts. The single 1 at its front is the refused login, after which
	// neither the solver list nor the job list was asked for.
	EXPECT_EQ(m_server.types(), QList<qint64>() << 1 << 1 << 8 << 4);
	EXPECT_TRUE(m_boxes.isEmpty());
}


TEST_F(KorRemoteSolverPage, theSolverChoiceBelongsToTheServerLoggedInTo) {
	// Logged in to one server, the user leaves it (Logout, a Logout the server fails, the server
	// closing the connection) and logs in to another, whose solver list fails, cannot be read,
	// is empty or offers nothing this editor can use: nothing of the first server's choice is
	// offered or submitted, and Submit says why it has nothing to send.
	const QString notAvailable("Submission error|The server's solver list is not available. Log in again to ask for it.");
	const QString noSolver("Submission error|Server does not provide a suitable KORVINA solver or suitable version.");
	const QString listFailed("Command failed|The server's solver list is not available, see server log.");
	enum Leave { Logout, FailedLogout, Closed };
	const char * const leaveNames[] = { "logout", "failed logout", "connection closed" };
	// Each row gives the second server's answer to request 8, the box expected at login, whether
	// the list counts as read, and the box expected on Submit. An empty or useless list is still a
	// list that was read, so it brings no box at login and a different one on Submit.
	const struct { const char * label; QByteArray answer; QString loginBox; bool listRead; QString submitBox; } answers[] = {
		{ "204", Server::message(204), listFailed, false, notAvailable },
		{ "205", Server::message(205), listFailed, false, notAvailable },
		{ "count 1, two entries", Server::message(107, Server::int64(1) + Server::int64(11) + "Korvina_6.1"
			+ Server::int64(11) + "Korvina_6.2"), QString(), false, notAvailable },
		{ "empty list", Server::list(107, {}), QString(), true, noSolver },
		{ "nothing usable", Server::list(107, { "Other_6.1" }), QString(), true, noSolver },
	};
	QPushButton * login = m_page->findChild<QPushButton *>("pushButtonLogin");
	QPlainTextEdit * statusBox = m_page->findChild<QPlainTextEdit *>("plainTextEditStatus");
	// Looks for the server's own name of the solver in the item data, since the shown text is
	// spelled with a blank.
	auto offersFirstServersSolver = [&]() {
		for (int i = 0; i < solvers()->count(); ++i)
			if (solvers()->itemData(i, Qt::UserRole).toString() == "Korvina_6.1")
				return true;
		return false;
	};
	for (Leave leave : { Logout, FailedLogout, Closed })
		for (const auto & b : answers) {
			SCOPED_TRACE(QString("%1, then %2").arg(leaveNames[leave], b.label).toStdString());
			// Both servers are new in each of the 15 rounds (three ways to leave, five answers),
			// so their recorded types start empty and a check cannot be met by an earlier round.
			Server first;
			first.reply(1, Server::message(100));
			first.reply(8, Server::list(107, { "Korvina_6.1" }));
			first.reply(4, Server::list(102, {}));
			// Even a logout answered with a failure has to end in a closed connection, which the
			// wait below demands for all three ways.
			first.reply(2, Server::message(leave == FailedLogout ? 204 : 101));
			m_page->findChild<QLineEdit *>("lineEditServerPort")->setText(QString::number(first.port()));
			login->click();
			ASSERT_TRUE(Server::waitFor([&]() { return first.types().contains(4) && submitButton()->isEnabled(); }));
			ASSERT_EQ(solvers()->currentData().toString(), "Korvina_6.1");
			if (leave == Closed)
				first.m_client->disconnectFromHost();
			else
				m_page->findChild<QPushButton *>("pushButtonLogout")->click();
			ASSERT_TRUE(Server::waitFor([&]() {
				return !m_page->isAwaitingReply() && m_page->m_tcpSocket->state() == QAbstractSocket::UnconnectedState; }));
			// The choice is emptied on leaving, not only when the next list arrives. A next list
			// that fails would otherwise leave the old entries standing.
			EXPECT_EQ(solvers()->count(), 0);

			Server second;
			second.reply(1, Server::message(100));
			second.reply(8, b.answer);
			second.reply(4, Server::list(102, {}));
			second.reply(3, Server::message(103));
			m_page->findChild<QLineEdit *>("lineEditServerPort")->setText(QString::number(second.port()));
			m_boxes.clear();
			login->click();
			// The job list is awaited only where the solver list was read. In the other rows an
			// enabled Submit button with no pending reply marks the end of the login.
			ASSERT_TRUE(Server::waitFor([&]() {
				return second.types().contains(8) && !m_page->isAwaitingReply() && submitButton()->isEnabled()
					&& (!b.listRead || second.types().contains(4)); }));
			// The condition is never true, so this just runs the event loop for 30 ms. A late box
			// or request would show up before the checks.
			Server::waitFor([]() { return false; }, 30);
			ASSERT_FALSE(m_page->isAwaitingReply());
			EXPECT_EQ(m_boxes.join("\n"), b.loginBox);
			if (!b.listRead) {
				EXPECT_EQ(statusBox->toPlainText().split('\n').back(), "Solver list not available");
			}
			EXPECT_FALSE(offersFirstServersSolver());
			m_boxes.clear();
			m_app.m_packages.clear();
			submitButton()->click();
			EXPECT_EQ(m_boxes, QStringList() << b.submitBox);
			EXPECT_TRUE(m_app.m_packages.isEmpty());
			// Gives a wrongly sent package 200 ms to arrive. The result of the wait is ignored
			// because the next line does the check.
			Server::waitFor([&]() { return second.types().contains(3); }, 200);
			EXPECT_FALSE(second.types().contains(3));
			// The logout reply is registered before the click. The round must end logged out, with
			// Login enabled, because the next one starts with a click on it.
			second.reply(2, Server::message(101));
			m_page->findChild<QPushButton *>("pushButtonLogout")->click();
			ASSERT_TRUE(Server::waitFor([&]() { return login->isEnabled(); }));
		}
}


TEST_F(KorRemoteSolverPage, submissionSendsThePackage) {
	logIn({ "Korvina_6.1" });
	EXPECT_EQ(solvers()->currentText(), "Korvina 6.1");
	// Opening for writing creates the two files, empty. With the numbers 1 and 2 taken, the next
	// free package name is Project.3.k6pp.
	QFile(m_projectDir + "/Project.1.k6pp").open(QIODevice::WriteOnly);
	QFile(m_projectDir + "/Project.2.k6pp").open(QIODevice::WriteOnly);
	const QString package = m_projectDir + "/Project.3.k6pp";

	QByteArray received;
	// The whole message is kept so its layout can be checked later, and 103 is answered to accept
	// the submission.
	m_server.reply(3, [&](const QByteArray & msg) { received = msg; return Server::message(103); });
	m_server.reply(4, Server::list(102, { "Korvina_6.1\njob1/Project.final.k6p\nQueued\n" }));
	submitButton()->click();
	EXPECT_EQ(m_app.m_packages, QStringList() << package);
	ASSERT_TRUE(Server::waitFor([&]() { return jobTable()->rowCount() == 1; }));
	// The submit head has five values separated by line feeds: package name, solver name, project
	// file name, solver option and queue. The last is 0 here and becomes 1 with the slow queue.
	const QByteArray text("Project.3.k6pp\nKorvina_6.1\nProject.final.k6p\n--verbosity-level=0\n0");
	ASSERT_GE(received.size(), 24 + text.size());
	// The head starts at byte 24, with its length as a 64-bit number at byte 16, and the package
	// follows without a gap. The head is 66 bytes long, so the message has 24 + 66 + 1000 = 1090
	// bytes.
	EXPECT_EQ(Server::readInt64(received, 16), text.size());
	EXPECT_EQ(received.mid(24, text.size()), text);
	EXPECT_EQ(received.size(), 24 + text.size() + 1000);
	EXPECT_EQ(received.mid(24 + text.size(), 3), "abc");
	// accepted: the package is deleted and the job list refreshed
	EXPECT_FALSE(QFileInfo::exists(package));
	EXPECT_TRUE(m_page->packageFile().isEmpty());
	// The first three types, 1, 8 and 4, belong to the login. After them come the submission and
	// the job list request that follows its acceptance.
	EXPECT_EQ(m_server.types().mid(3), QList<qint64>() << 3 << 4);
	EXPECT_TRUE(m_boxes.isEmpty());

	// the slow queue; a project the user does not save is not sent
	m_page->findChild<QRadioButton *>("radioButtonSlow")->setChecked(true);
	m_app.m_ensureProjectSaved = []() { return false; };
	submitButton()->click();
	// Still the one package from before: the question about saving comes ahead of packing, so a
	// refusal leaves no file behind.
	EXPECT_EQ(m_app.m_packages.size(), 1);
	m_app.m_ensureProjectSaved = []() { return true; };
	submitButton()->click();
	ASSERT_TRUE(Server::waitFor([&]() { return m_server.types().count(3) == 2 && submitButton()->isEnabled(); }));
	// The number 3 is free again because the accepted package was deleted. Only the final digit of
	// the head differs from the first submission.
	EXPECT_TRUE(received.mid(24).startsWith("Project.3.k6pp\nKorvina_6.1\nProject.final.k6p\n--verbosity-level=0\n1"));

	// a package that cannot be written
	class NoPackageApp : public PackagingApp {
	public:
		bool createProjectPackage(const QString &, bool) override { return false; }
	};
	{
		// A newly made app object takes over as the application interface, so this submission goes
		// to the one that fails.
		NoPackageApp failing;
		submitButton()->click();
		EXPECT_EQ(m_boxes, QStringList() << "Submission error|Error exporting project package, see logfile for details.");
	}
	// The failing app went out of scope with the block above, so the fixture's own app is made the
	// current one again.
	KorAppInterface::setInstance(&m_app);
}


TEST_F(KorRemoteSolverPage, cancelledUploadKeepsThePackage) {
	logIn({ "Korvina_6.1" });
	m_app.m_packageSize = 200000;
	// the user cancels as soon as the progress dialog appears
	QTimer::singleShot(0, [&]() {
		for (QWidget * w : QApplication::topLevelWidgets())
			if (JOBC::SubmitProgressDialog * dlg = qobject_cast<JOBC::SubmitProgressDialog *>(w))
				dlg->findChild<QPushButton *>()->click();
	});
	// The timer was set before this click because the upload runs inside it. The progress dialog's
	// event loop is what lets the cancelling function run.
	submitButton()->click();
	const QString package = m_projectDir + "/Project.1.k6pp";
	EXPECT_EQ(m_app.m_packages, QStringList() << package);
	EXPECT_TRUE(QFileInfo::exists(package));
	// The page no longer holds the package name although the file stays on disk, and the stopped
	// reply timer shows that it does not wait for an answer to the broken-off upload.
	EXPECT_TRUE(m_page->packageFile().isEmpty());
	EXPECT_FALSE(m_page->m_replyTimer->isActive());
	ASSERT_TRUE(Server::waitFor([&]() { return m_page->m_tcpSocket->state() == QAbstractSocket::UnconnectedState; }));
	// the upload stopped after its first chunk
	EXPECT_LT(m_server.m_raw.size(), 150000);
	EXPECT_TRUE(m_boxes.isEmpty());
}


TEST_F(KorRemoteSolverPage, repliesDuringTheUploadAreTakenOnlyAfterIt) {
	// the server answers after the first chunk and the auto-refresh falls due meanwhile: the
	// package arrives whole, no command inside it, and the answer is taken once it has been sent
	logIn({ "Korvina_6.1" });
	// A short reply limit makes a timer wrongly left running show itself: the 700 ms wait further
	// down is more than twice as long.
	m_page->m_replyTimer->setInterval(300);
	m_app.m_packageSize = 200000;
	m_server.reply(4, Server::list(102, { "Korvina_6.1\njob1/Project.final.k6p\nQueued\n" }));
	KorRemoteSolverStatusWidget * status = m_page->findChild<KorRemoteSolverStatusWidget *>();
	ASSERT_NE(status, nullptr);
	const QByteArray text("Project.1.k6pp\nKorvina_6.1\nProject.final.k6p\n--verbosity-level=0\n0");
	// Acceptance has to come first. It deletes Project.1.k6pp, so the second round uses the same
	// name and the same head text; after the refusal the file stays, and a further round would get
	// number 2.
	for (qint64 early : { 103, 204 }) {
		SCOPED_TRACE(early);
		m_boxes.clear();
		const int rawBefore = m_server.m_raw.size();
		const int messagesBefore = m_server.m_messages.size();
		bool sentEarly = false;
		// Runs as data arrives at the server. Past 64000 bytes of the 200000 it sends the answer
		// early and makes the auto-refresh due 1 ms later, once per round, while the client is
		// still uploading.
		m_server.m_onData = [&]() {
			if (!sentEarly && m_server.m_raw.size() - rawBefore > 64000) {
				sentEarly = true;
				m_server.send(Server::message(early));
				status->m_autoRefreshTimer->start(1);
			}
		};
		submitButton()->click();
		status->m_autoRefreshTimer->stop();
		EXPECT_TRUE(sentEarly);
		// The click can return before the server has read everything, so the byte count is awaited
		// as well as the button.
		ASSERT_TRUE(Server::waitFor([&]() { return submitButton()->isEnabled() && m_server.m_raw.size() - rawBefore >= 200000; }));
		m_server.m_onData = nullptr;
		// a false time-out would come by now
		Server::waitFor([]() { return false; }, 700);
		ASSERT_GT(m_server.m_messages.size(), messagesBefore);
		const QByteArray upload = m_server.m_messages[messagesBefore];
		EXPECT_EQ(Server::typeOf(upload), 3);
		EXPECT_EQ(upload.size(), 24 + text.size() + 200000);
		EXPECT_EQ(upload.mid(24, text.size()), text);
		// The lengths of the complete messages must add up to the bytes received. A command
		// slipped into the package, or bytes outside a message, would break the sum or the
		// upload's size of 24 + 66 + 200000.
		qint64 framed = 0;
		for (int i = messagesBefore; i < m_server.m_messages.size(); ++i)
			framed += m_server.m_messages[i].size();
		EXPECT_EQ(framed, m_server.m_raw.size() - rawBefore);
		// What follows the upload: after acceptance just one job list request, since the refresh
		// that fell due during the upload must not add another; after the failure nothing.
		const QList<qint64> after = m_server.types().mid(messagesBefore + 1);
		if (early == 103) {
			EXPECT_EQ(after, QList<qint64>() << 4);
			EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
			EXPECT_FALSE(QFileInfo::exists(m_projectDir + "/Project.1.k6pp"));
			ASSERT_TRUE(Server::waitFor([&]() { return jobTable()->rowCount() == 1; }));
		}
		else {
			// the failure answers the upload: its box, and no time-out after it
			EXPECT_TRUE(after.isEmpty());
			EXPECT_EQ(m_boxes, QStringList() << "Command failed|Error processing command, see server log.");
			EXPECT_TRUE(QFileInfo::exists(m_projectDir + "/Project.1.k6pp"));
		}
		EXPECT_EQ(m_page->m_tcpSocket->state(), QAbstractSocket::ConnectedState);
	}
}


TEST_F(KorRemoteSolverPage, downloadsGoIntoThePrivateTemporaryDirectory) {
	const QString tmp = Panelo::Directories::tmpDir();
	ASSERT_TRUE(Panelo::Directories::makePrivateDir(tmp));
	// archives that could not be installed stay there for the user: those of earlier runs go first
	for (const QString & left : QDir(tmp).entryList(QStringList() << "job17*.7z", QDir::Files))
		QFile::remove(tmp + "/" + left);
	// Two empty files take the names job17.7z and job17.1.7z, so the function has to count on to
	// job17.2.7z instead of overwriting them.
	QFile(tmp + "/job17.7z").open(QIODevice::WriteOnly);
	QFile(tmp + "/job17.1.7z").open(QIODevice::WriteOnly);
	KorRemoteSolverStatusWidget status;
	const QString first = status.downloadFileName(0, "job17.7z", "job17/Project.k6p");
	EXPECT_EQ(first, tmp + "/job17.2.7z");
	QFile::remove(tmp + "/job17.7z");
	QFile::remove(tmp + "/job17.1.7z");

	// no private temporary directory: the user is asked, starting beside the project
	{
		const QString appname = Panelo::Directories::appname;
		// The temporary directory's path depends on this global name. A name used only here lets
		// the test block that path without touching the real directory.
		Panelo::Directories::appname = "KorvinaBlockedTmp";
		const QString blocked = Panelo::Directories::tmpDir();
		QFile(blocked).open(QIODevice::WriteOnly);		// a file where the directory should be
		QStringList asked;
		// The empty answer stands for a cancelled file dialog, which downloadFileName() passes on
		// as an empty name.
		Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString & caption, const QString & start,
			const QString & filter, QFileDialog::Options) { asked << caption << start << filter; return QString(); };
		KorvinaTest::MessageRecorder log;
		EXPECT_TRUE(status.downloadFileName(0, "job17.7z", "job17/Project.k6p").isEmpty());
		// The name is put back before the checks. The ASSERT below can leave the test early, and
		// later tests would then work with the blocked directory.
		Panelo::Directories::appname = appname;
		QFile::remove(blocked);
		EXPECT_EQ(asked, QStringList() << "Save results file" << m_projectDir + "/job17.7z" << "All files (*.*)");
		const auto * warning = log.find(ZEK::MessageType::Warning, "Cannot write to temporary file '");
		ASSERT_NE(warning, nullptr);
		EXPECT_EQ(warning->fid, "[KorRemoteSolverStatusWidget::downloadFileName]");
	}

	// the whole way: names from hostile job paths stay inside the temporary directory
	logIn({ "Korvina_6.1" });
	// The archive is named after the folder that holds the project file: "../../x/y" gives x.7z
	// and "/etc/z" gives etc.7z. The rest of the path is dropped.
	m_server.reply(4, Server::list(102, {
		"Korvina_6.1\n../../x/y\nProcessed\nReady for download: 1 kB",
		"Korvina_6.1\n/etc/z\nProcessed\nReady for download: 1 kB" }));
	m_page->findChild<QPushButton *>("pushButtonStatus")->click();
	ASSERT_TRUE(Server::waitFor([&]() { return jobTable()->rowCount() == 2 && submitButton()->isEnabled(); }));
	m_server.reply(5, Server::message(104, "7z archive"));
	// the result dialog, cancelled here, is offered the archive in the temporary directory
	QString path;
	QList<QByteArray> offered;
	// The archive has to be read while the dialog would be open, because cancelling removes it. An
	// unreadable file is recorded as "<missing>", so the comparison fails with a clear text.
	Panelo::Dialogs::hooks().exec = [&](QDialog &) {
		QFile f(path);
		offered << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>"));
		return static_cast<int>(QDialog::Rejected);
	};
	for (const char * expected : { "x.7z", "etc.7z" }) {
		SCOPED_TRACE(expected);
		path = tmp + "/" + expected;
		// A file left from an earlier run would push the download to a numbered name, and the hook
		// would then look at the wrong file.
		QFile::remove(path);
		offered.clear();
		// The row is found by the job path in column 3, so the test does not depend on the order
		// in which the table shows the jobs.
		for (int r = 0; r < jobTable()->rowCount(); ++r)
			if (QString(expected).startsWith(jobTable()->item(r, 3)->text() == "/etc/z" ? "etc" : "x"))
				jobTable()->selectRow(r);
		m_page->findChild<QPushButton *>("pushButtonDownload")->click();
		ASSERT_TRUE(Server::waitFor([&]() { return !offered.isEmpty() && submitButton()->isEnabled(); }));
		EXPECT_EQ(offered, QList<QByteArray>() << "7z archive");
		// cancelled: nothing offers it again, so it does not stay
		EXPECT_FALSE(QFileInfo::exists(path));
	}
	EXPECT_FALSE(QFileInfo::exists(m_dir.path("x.7z").c_str()));
}


TEST_F(KorRemoteSolverPage, downloadedArchivesThatCannotBeInstalledAreReported) {
	// archives as the server sends them, each refused by the result dialog with a box
	const QString stage = QString::fromStdString(m_dir.path("stage"));
	// Creates missing folders on the way, as the stage directory is removed after each archive is
	// packed.
	auto write = [&](const QString & rel, const QByteArray & bytes) {
		QDir().mkpath(QFileInfo(stage + "/" + rel).absolutePath());
		QFile f(stage + "/" + rel);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly));
		f.write(bytes);
	};
	// Packs all that is in the stage directory, returns the archive's bytes and clears the stage
	// for the next one. The archive itself lies beside the stage, so the removal does not touch
	// it. EXPECT is used because a fatal ASSERT cannot stand in a function that returns a value.
	auto pack = [&](const QString & name) {
		const QString archive = QString::fromStdString(m_dir.path(name.toStdString()));
		QProcess p;
		p.setWorkingDirectory(stage);
		// With no input to read, 7z cannot stop at a question and wait for an answer.
		p.setStandardInputFile(QProcess::nullDevice());
		p.start("7z", QStringList() << "a" << archive
			<< QDir(stage).entryList(QDir::AllEntries | QDir::NoDotAndDotDot));
		EXPECT_TRUE(p.waitForFinished(60000) && p.exitCode() == 0);
		QFile f(archive);
		EXPECT_TRUE(f.open(QIODevice::ReadOnly));
		QDir(stage).removeRecursively();
		return f.readAll();
	};
	write("X/Project.final.k6p", "project");
	write("X/Project.final/log/screenlog.txt", "log");
	// 40 MiB of zeros pack down to a tiny archive, which gives the extreme ratio between unpacked
	// and packed size that the dialog must refuse.
	write("X/Project.final/results/zeros.d6o", QByteArray(40 * 1024 * 1024, '\0'));
	const QByteArray bomb = pack("bomb.7z");
	write("X/Project.final.k6p", "project");
	write("X/Project.final/log/screenlog.txt", "log");
	// The second top-level folder is the only thing wrong here; the first has the usual project
	// file and log.
	write("Y/Project.final.k6p", "project");
	const QByteArray twoTops = pack("two.7z");

	const struct { const char * label; QByteArray archive; QString box; } cases[] = {
		{ "bomb", bomb, "' would unpack to more than results can plausibly take up and was not extracted." },
		{ "two top-level folders", twoTops, "Expected a single top-level directory within the archive, found 2." },
	};
	logIn({ "Korvina_6.1" });
	m_server.reply(4, Server::list(102, { "Korvina_6.1\njob17/Project.final.k6p\nProcessed\nReady for download: 1 kB" }));
	m_page->findChild<QPushButton *>("pushButtonStatus")->click();
	ASSERT_TRUE(Server::waitFor([&]() { return jobTable()->rowCount() == 1 && submitButton()->isEnabled(); }));
	// Accepted this time, so the installation really starts and has to fail on the archive itself.
	Panelo::Dialogs::hooks().exec = [&](QDialog &) { return static_cast<int>(QDialog::Accepted); };
	for (const auto & c : cases) {
		SCOPED_TRACE(c.label);
		m_boxes.clear();
		m_server.reply(5, Server::message(104, c.archive));
		jobTable()->selectRow(0);
		m_page->findChild<QPushButton *>("pushButtonDownload")->click();
		// The limit is 30 s because the archive has to be downloaded and examined before the box
		// appears.
		ASSERT_TRUE(Server::waitFor([&]() { return !m_boxes.isEmpty(); }, 30000));
		ASSERT_EQ(m_boxes.size(), 1);
		EXPECT_TRUE(m_boxes[0].startsWith("Download error|")) << m_boxes[0].toStdString();
		// the box names an archive that goes with it: it says so
		EXPECT_TRUE(m_boxes[0].contains(c.box)) << m_boxes[0].toStdString();
		EXPECT_TRUE(m_boxes[0].endsWith("\n\nThe downloaded archive has been removed; Get Results fetches it again from "
			"the server.")) << m_boxes[0].toStdString();
		EXPECT_FALSE(QFileInfo::exists(Panelo::Directories::tmpDir() + "/job17.7z"));
		// the project's own results directory was not touched
		EXPECT_FALSE(QFileInfo::exists(m_projectDir + "/Project.final"));
	}
}


TEST_F(KorRemoteSolverPage, aRequestSentWhileTheProjectIsSavedComesFirst) {
	// saving the project can open Save As, whose event loop lets the auto-refresh send the job
	// list request: the package is then not sent on top of it
	logIn({ "Korvina_6.1" });
	m_server.reply(4, Server::list(102, { "Korvina_6.1\njob1/Project.final.k6p\nQueued\n" }));
	KorRemoteSolverStatusWidget * status = m_page->findChild<KorRemoteSolverStatusWidget *>();
	ASSERT_NE(status, nullptr);
	// Calling the slot directly stands for the refresh that falls due during Save As. The job list
	// request is then already under way when the page goes on with the submission.
	m_app.m_ensureProjectSaved = [&]() { status->on_pushButtonStatus_clicked(); return true; };
	const int messagesBefore = m_server.m_messages.size();
	submitButton()->click();
	ASSERT_TRUE(Server::waitFor([&]() { return jobTable()->rowCount() == 1 && submitButton()->isEnabled(); }));
	Server::waitFor([]() { return false; }, 50);
	// Just the job list request was sent. The 50 ms before this check give a wrongly sent package
	// time to arrive.
	EXPECT_EQ(m_server.types().mid(messagesBefore), QList<qint64>() << 4);
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("\n").toStdString();
	EXPECT_FALSE(QFileInfo::exists(m_projectDir + "/Project.1.k6pp"));
	EXPECT_EQ(m_page->m_tcpSocket->state(), QAbstractSocket::ConnectedState);
	EXPECT_TRUE(m_page->findChild<QPlainTextEdit *>("plainTextEditStatus")->toPlainText()
		.contains("Job not submitted: another request is under way."));
}


TEST_F(KorRemoteSolverPage, aSubmitThatFailsSaysSoAndKeepsItsPackage) {
	// refused after the upload, or the connection closed by the server during it
	enum End { Refused204, Refused205, ClosedDuringUpload };
	const char * const names[] = { "204", "205", "closed during the upload" };
	// The order matters for the package count below: each case leaves its file, so 1, 2 and 3
	// packages are expected in turn. The closed connection comes last.
	for (const End end : { Refused204, Refused205, ClosedDuringUpload }) {
		SCOPED_TRACE(names[end]);
		if (!submitButton()->isEnabled())
			logIn({ "Korvina_6.1" });
		// The large package makes sure that much of it is still to be sent when the server aborts
		// past 64000 bytes; the refused cases need only a small one.
		m_app.m_packageSize = end == ClosedDuringUpload ? 2000000 : 1000;
		m_boxes.clear();
		const int rawBefore = m_server.m_raw.size();
		if (end == ClosedDuringUpload) {
			m_server.reply(3, QByteArray());
			m_server.m_onData = [&]() {
				if (m_server.m_client != nullptr && m_server.m_raw.size() - rawBefore > 64000)
					m_server.m_client->abort();
			};
		}
		else
			m_server.reply(3, Server::message(end == Refused204 ? 204 : 205));
		submitButton()->click();
		ASSERT_TRUE(Server::waitFor([&]() { return !m_page->isAwaitingReply() && !m_boxes.isEmpty(); }));
		m_server.m_onData = nullptr;
		// the package stays beside the project, as after a cancelled upload
		EXPECT_EQ(int(end) + 1, QDir(m_projectDir).entryList({ "*.k6pp" }).size());
		const QStringList lines = m_page->findChild<QPlainTextEdit *>("plainTextEditStatus")->toPlainText().split('\n');
		// The line is looked for anywhere in the status box, because other messages can come
		// before or after it.
		EXPECT_TRUE(lines.contains("Job not submitted")) << lines.join(" / ").toStdString();
		ASSERT_EQ(1, m_boxes.size());
		// A lost connection is reported by the client itself under the title "Client", while a
		// refusal by the server has one fixed text for both 204 and 205. In each case there is a
		// single box.
		if (end == ClosedDuringUpload)
			EXPECT_TRUE(m_boxes.front().startsWith("Client|")) << m_boxes.front().toStdString();
		else
			EXPECT_EQ("Command failed|Error processing command, see server log.", m_boxes.front());
		// the status lines of the next case start afresh
		m_page->findChild<QPlainTextEdit *>("plainTextEditStatus")->clear();
	}
}
