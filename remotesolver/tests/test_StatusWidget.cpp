// The job table of the remote solver client: listing, selection rules, commands and download.
#include <gtest/gtest.h>

#include <algorithm>

#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTcpSocket>
#include <QTimer>

#include <KorvinaTest/ScratchDir.h>

#include "JOBC/RemoteSolverClientBase.h"
#include "JOBC/RemoteSolverClientCommands.h"
#include "JOBC/StatusWidget.h"
#include "JobcTestEnvironment.h"
#include "LoopbackSolverServer.h"

using Server = LoopbackSolverServer;

namespace {

/*! Stores downloads at a fixed path and records what it was asked. */
class RecordingStatusWidget : public JOBC::StatusWidget {
public:
	QString downloadFileName(int row, const QString & suggestedFileName, const QString & jobPath) override {
		m_asked << QString("%1|%2|%3").arg(row).arg(suggestedFileName, jobPath);
		return m_target;
	}
	QStringList		m_asked;
	QString			m_target;
};

QByteArray job(const QString & path, const QString & status, const QString & progress, const QString & user = QString(),
	bool accessible = true)
{
	if (user.isEmpty())
		return QString("Korvina_6.1\n%1\n%2\n%3").arg(path, status, progress).toUtf8();
	return QString("%1\nKorvina_6.1\n%2\n%3\n%4\n%5").arg(user, path, status, progress, accessible ? "yes" : "no").toUtf8();
}

class RemoteSolverJobs : public ::testing::Test {
protected:
	void SetUp() override {
		JobcTest::recordBoxes();
		m_status.setClientBase(&m_client);
		m_status.readSettings("KorvinaTest", "JOBCStatusTests");
		m_client.connectToServer("127.0.0.1", m_server.port());
		ASSERT_TRUE(Server::waitFor([&]() { return m_server.m_client != nullptr
			&& m_client.m_tcpSocket->state() == QAbstractSocket::ConnectedState; }));
		// logged in (the client takes only replies to its requests): the solver list follows
		m_server.reply(8, Server::list(107, {}));
		m_client.waitForReply(JOBC::RemoteSolverClientCommands::MSG_LOGIN);
		m_server.send(Server::message(100));
		ASSERT_TRUE(Server::waitFor([&]() { return button("pushButtonStatus")->isEnabled(); }));
		m_server.m_messages.clear();
	}

	/*! Refresh, answered by the server with the job list. */
	void listJobs(const QByteArray & list, int line) {
		SCOPED_TRACE(line);
		m_server.reply(4, list);
		QSignalSpy received(&m_client, &JOBC::RemoteSolverClientBase::msgReceived);
		button("pushButtonStatus")->click();
		ASSERT_TRUE(Server::waitFor([&]() { return received.count() >= 1; }));
		m_server.m_messages.clear();
	}

	/*! The server sends the message; returns once the client has dispatched it (and maybe the
		reply to a request sent on it). */
	void deliver(const QByteArray & msg, int line) {
		SCOPED_TRACE(line);
		QSignalSpy received(&m_client, &JOBC::RemoteSolverClientBase::msgReceived);
		m_server.send(msg);
		ASSERT_TRUE(Server::waitFor([&]() { return received.count() >= 1; }));
	}
	QTableWidget * table() { return m_status.findChild<QTableWidget *>("tableWidgetStatus"); }
	QPushButton * button(const char * name) { return m_status.findChild<QPushButton *>(name); }
	QString progressText() { return m_status.findChild<QPlainTextEdit *>("plainTextEdit")->toPlainText(); }
	/*! Kill, Remove, Get Results as "KRG" with "-" for disabled buttons. */
	QString actions() {
		return QString(button("pushButtonKill")->isEnabled() ? "K" : "-")
			+ (button("pushButtonRemove")->isEnabled() ? "R" : "-")
			+ (button("pushButtonDownload")->isEnabled() ? "G" : "-");
	}
	/*! The row in which column 3 shows the path. */
	int rowOf(const QString & path) {
		for (int r = 0; r < table()->rowCount(); ++r)
			if (table()->item(r, 3)->text() == path)
				return r;
		return -1;
	}

	Server							m_server;
	JOBC::RemoteSolverClientBase	m_client;
	RecordingStatusWidget			m_status;
};

} // namespace


TEST_F(RemoteSolverJobs, actionsFollowTheSelectedJob) {
	EXPECT_EQ(actions(), "---");
	listJobs(Server::list(102, {
		job("job1/P.k6p", "Processed", "started\\|Ready for download: 2 MB"),
		job("job2/P.k6p", "Processed (error)", "started\\|Solver failed"),
		job("job3/P.k6p", "Queued at 3", ""),
		job("job4/P.k6p", "Running", "step 5"),
		job("job5/P.k6p", "Running", "step 9", "bert", false),
		job("job6/P.k6p", "Processed", "Ready for download:", "anna", true),
		// the decision is taken on the whole last piece, however long; only the cell shows its end
		job("job7/P.k6p", "Processed", "started\\|Ready for download: " + QString(100, 'x')),
		job("job8/P.k6p", "Processed", "started\\|" + QString(10, 'y') + "Ready for download:" + QString(61, 'z')) }), __LINE__);
	ASSERT_EQ(table()->rowCount(), 8);
	ASSERT_EQ(table()->columnCount(), 5);
	EXPECT_EQ(table()->horizontalHeaderItem(4)->text(), "Progress Msg");
	EXPECT_EQ(table()->item(rowOf("job4/P.k6p"), 2)->foreground().color(), QColor(200, 0, 0));
	EXPECT_EQ(table()->item(rowOf("job3/P.k6p"), 2)->foreground().color(), QColor(0, 200, 0));
	EXPECT_EQ(table()->item(rowOf("job1/P.k6p"), 4)->text(), "Ready for download: 2 MB");
	EXPECT_EQ(table()->item(rowOf("job7/P.k6p"), 4)->text(), QString(80, 'x'));
	EXPECT_EQ(table()->item(rowOf("job8/P.k6p"), 4)->text(), "Ready for download:" + QString(61, 'z'));

	const struct { const char * path; const char * actions; } cases[] = {
		{ "job1/P.k6p", "-RG" }, { "job2/P.k6p", "-R-" }, { "job3/P.k6p", "-R-" },
		{ "job4/P.k6p", "K--" }, { "job6/P.k6p", "-RG" }, { "job7/P.k6p", "-RG" }, { "job8/P.k6p", "-R-" },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.path);
		table()->selectRow(rowOf(c.path));
		EXPECT_EQ(actions(), c.actions);
	}
	// another user's job cannot be selected
	table()->clearSelection();
	table()->selectRow(rowOf("job5/P.k6p"));
	EXPECT_TRUE(table()->selectedItems().isEmpty());
	EXPECT_EQ(actions(), "---");
	EXPECT_FALSE(table()->item(rowOf("job5/P.k6p"), 0)->flags() & Qt::ItemIsSelectable);

	// not ready: no action at all, whatever is selected
	table()->selectRow(rowOf("job4/P.k6p"));
	emit m_client.connectionStateChanged(false);
	EXPECT_EQ(actions(), "---");
	EXPECT_FALSE(button("pushButtonStatus")->isEnabled());
	emit m_client.connectionStateChanged(true);
	EXPECT_EQ(actions(), "K--");
}


TEST_F(RemoteSolverJobs, refreshKeepsRowsAndProgressTogether) {
	const QString longPiece = QString(20, 'a') + QString(80, 'z');
	listJobs(Server::list(102, {
		job("b/P.k6p", "Running", "first\\|" + longPiece),
		job("a/P.k6p", "Queued", "wait\\|\\|queued"),
		job("c/P.k6p", "Running", "c1") }), __LINE__);
	table()->selectRow(rowOf("b/P.k6p"));
	EXPECT_EQ(table()->item(rowOf("b/P.k6p"), 4)->text(), QString(80, 'z'));
	EXPECT_EQ(progressText(), "first\n" + QString(80, 'z'));

	// the user sorts by path: every job's cells stay in one row and its messages follow it
	table()->horizontalHeader()->setSortIndicator(3, Qt::AscendingOrder);
	ASSERT_EQ(rowOf("a/P.k6p"), 0);
	table()->selectRow(0);
	EXPECT_EQ(progressText(), "wait\n\nqueued");
	EXPECT_EQ(table()->item(0, 2)->text(), "Queued");

	m_server.reply(4, Server::list(102, {
		job("c/P.k6p", "Running", "c2"),
		job("a/P.k6p", "Running", "a2"),
		job("b/P.k6p", "Processed", "done") }));
	button("pushButtonStatus")->click();
	ASSERT_TRUE(Server::waitFor([&]() { return button("pushButtonStatus")->isEnabled(); }));
	for (const char * path : { "a/P.k6p", "b/P.k6p", "c/P.k6p" }) {
		SCOPED_TRACE(path);
		const int r = rowOf(path);
		ASSERT_NE(r, -1);
		const QString status = table()->item(r, 2)->text();
		const QString progress = table()->item(r, 4)->text();
		EXPECT_EQ(status == "Processed", progress == "done");
		EXPECT_EQ(QString(path) == "a/P.k6p", progress == "a2");
	}
	// the job selected before is selected again, and its messages are shown
	ASSERT_FALSE(table()->selectedItems().isEmpty());
	EXPECT_EQ(table()->item(table()->selectedItems().front()->row(), 3)->text(), "a/P.k6p");
	EXPECT_EQ(progressText(), "a2");

	// a list without it selects nothing
	table()->selectRow(rowOf("c/P.k6p"));
	m_server.reply(4, Server::list(102, { job("a/P.k6p", "Running", "a3") }));
	button("pushButtonStatus")->click();
	ASSERT_TRUE(Server::waitFor([&]() { return button("pushButtonStatus")->isEnabled(); }));
	ASSERT_EQ(table()->rowCount(), 1);
	EXPECT_TRUE(table()->selectedItems().isEmpty());
	EXPECT_EQ(progressText(), "");
	EXPECT_EQ(actions(), "---");

	// an invalid list empties the table
	m_server.reply(4, Server::list(102, { "one\ntwo" }));
	button("pushButtonStatus")->click();
	ASSERT_TRUE(Server::waitFor([&]() { return !JobcTest::shownBoxes().isEmpty(); }));
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList()
		<< "Invalid server reply|Invalid server reply (mismatching versions of server and client?).");
	EXPECT_EQ(table()->rowCount(), 0);
	EXPECT_EQ(table()->columnCount(), 0);
	EXPECT_TRUE(progressText().isEmpty());
}


TEST_F(RemoteSolverJobs, refreshKeepsTheSelectedJobNotItsRow) {
	// Three jobs; the user selects one; the refresh lists the three and a new one in every order
	// (the table sorted in one of three ways), or lists the others without it. Afterwards the
	// same job is selected, its messages shown, and Kill, Remove or Get Results name it; a job
	// that is gone leaves nothing selected.
	const QStringList names = { "jobA", "jobB", "jobC", "jobNEW" };
	const struct { const char * button; qint64 request; const char * status; const char * progress; } actionCases[] = {
		{ "pushButtonKill", 6, "Running", "step" },
		{ "pushButtonRemove", 7, "Queued", "waiting" },
		{ "pushButtonDownload", 5, "Processed", "Ready for download: 1 kB" },
	};
	const struct { int column; Qt::SortOrder order; } sortings[] = {
		{ 0, Qt::DescendingOrder }, { 3, Qt::AscendingOrder }, { 3, Qt::DescendingOrder } };
	KorvinaTest::ScratchDir dir;
	m_status.m_target = QString::fromStdString(dir.path("results.7z"));
	auto listOf = [&](const QStringList & order, const char * status, const char * progress) {
		QList<QByteArray> jobs;
		for (const QString & n : order)
			jobs << job(n + "/P.k6p", status, n + "\\|" + progress);
		return Server::list(102, jobs);
	};
	auto selectedPath = [&]() {
		const QList<QTableWidgetItem *> sel = table()->selectedItems();
		return sel.isEmpty() ? QString() : table()->item(sel.front()->row(), 3)->text();
	};
	// every command fails: the client stays ready and the table as it is
	for (qint64 r : { 5, 6, 7 })
		m_server.reply(r, Server::message(204));
	int cases = 0;
	for (const auto & a : actionCases) {
		for (int selected = 0; selected < 3; ++selected) {
			const QString path = names[selected] + "/P.k6p";
			QStringList order = names;
			std::sort(order.begin(), order.end());
			int permutation = 0;
			do {
				SCOPED_TRACE(QString("%1, %2 selected, list %3").arg(a.button, path, order.join(",")).toStdString());
				listJobs(listOf(names.mid(0, 3), a.status, a.progress), __LINE__);
				table()->selectRow(rowOf(path));
				ASSERT_EQ(selectedPath(), path);
				const auto & sorting = sortings[permutation++ % 3];
				table()->horizontalHeader()->setSortIndicator(sorting.column, sorting.order);
				listJobs(listOf(order, a.status, a.progress), __LINE__);
				ASSERT_EQ(table()->rowCount(), 4);
				EXPECT_EQ(selectedPath(), path);
				EXPECT_EQ(progressText(), names[selected] + "\n" + a.progress);
				button(a.button)->click();
				ASSERT_TRUE(Server::waitFor([&]() { return !JobcTest::shownBoxes().isEmpty() && !m_client.isAwaitingReply(); }));
				JobcTest::shownBoxes().clear();
				ASSERT_EQ(m_server.types(), QList<qint64>() << a.request);
				EXPECT_EQ(m_server.m_messages.back().mid(24), path.toUtf8());
				m_server.m_messages.clear();
				++cases;
			} while (std::next_permutation(order.begin(), order.end()));

			// the job is gone: nothing is selected, no action is offered
			SCOPED_TRACE(QString("%1 gone").arg(path).toStdString());
			listJobs(listOf(names.mid(0, 3), a.status, a.progress), __LINE__);
			table()->selectRow(rowOf(path));
			QStringList others = names;
			others.removeAt(selected);
			listJobs(listOf(others, a.status, a.progress), __LINE__);
			EXPECT_EQ(selectedPath(), QString());
			EXPECT_EQ(progressText(), "");
			EXPECT_EQ(actions(), "---");
			// and a later refresh does not bring an old selection back
			listJobs(listOf(names, a.status, a.progress), __LINE__);
			EXPECT_EQ(selectedPath(), QString());
		}
	}
	EXPECT_EQ(cases, 3 * 3 * 24);
}


TEST_F(RemoteSolverJobs, aRefreshSelectsTheSameJobNotAnotherOfTheSamePath) {
	// Jobs of other users may carry the same path. The user's job stays selected, wherever the
	// refresh places it, and never passes to a job of another user (selectable or not).
	const QByteArray mine = job("jobX/P.k6p", "Processed", "Ready for download: 1 kB", "anna", true);
	const QByteArray othersLocked = job("jobX/P.k6p", "Running", "step 2", "bert", false);
	const QByteArray othersOpen = job("jobX/P.k6p", "Running", "step 3", "carl", true);
	const struct { const char * label; QList<QByteArray> before; QList<QByteArray> after; } cases[] = {
		{ "locked one first", { othersLocked, mine }, { othersLocked, mine } },
		{ "locked one moves first", { mine, othersLocked }, { othersLocked, mine } },
		{ "selectable one first", { othersOpen, mine }, { othersOpen, mine } },
		{ "all three, reordered", { mine, othersOpen, othersLocked }, { othersLocked, othersOpen, mine } },
	};
	auto selectedUser = [&]() {
		const QList<QTableWidgetItem *> sel = table()->selectedItems();
		return sel.isEmpty() ? QString() : table()->item(sel.front()->row(), 0)->text();
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.label);
		listJobs(Server::list(102, c.before), __LINE__);
		for (int r = 0; r < table()->rowCount(); ++r)
			if (table()->item(r, 0)->text() == "anna")
				table()->selectRow(r);
		ASSERT_EQ(selectedUser(), "anna");
		listJobs(Server::list(102, c.after), __LINE__);
		EXPECT_EQ(selectedUser(), "anna");
		EXPECT_EQ(actions(), "-RG");
		EXPECT_EQ(progressText(), "Ready for download: 1 kB");
	}
}


TEST_F(RemoteSolverJobs, pathsThatAreNoUtf8GoBackAsTheServerSentThem) {
	// two paths that show alike (a replacement character): each job is told apart by its bytes,
	// and its commands send those bytes back
	const QByteArray first("\xff/P.k6p");
	const QByteArray second("\xfe/P.k6p");
	auto entry = [](const QByteArray & path) { return QByteArray("Korvina_6.1\n") + path + "\nRunning\nstep"; };
	m_server.reply(6, Server::message(204));
	auto kill = [&]() {
		m_server.m_messages.clear();
		button("pushButtonKill")->click();
		EXPECT_TRUE(Server::waitFor([&]() { return m_server.types().contains(6) && !m_client.isAwaitingReply(); }));
		JobcTest::shownBoxes().clear();
		const QByteArray msg = m_server.m_messages.isEmpty() ? QByteArray() : m_server.m_messages.back();
		return msg.mid(24);
	};
	QList<QByteArray> sent;
	for (int row = 0; row < 2; ++row) {
		SCOPED_TRACE(row);
		listJobs(Server::list(102, { entry(first), entry(second), entry("ok/P.k6p") }), __LINE__);
		ASSERT_EQ(rowOf(QString::fromUtf8(first)), rowOf(QString::fromUtf8(second)));	// the same text
		int shown = -1;
		for (int r = 0; r < table()->rowCount(); ++r)
			if (table()->item(r, 3)->text() == QString::fromUtf8(first) && shown++ == row - 1) {
				table()->selectRow(r);
				break;
			}
		const QByteArray bytes = kill();
		EXPECT_TRUE(bytes == first || bytes == second) << bytes.toHex().constData();
		sent << bytes;
		// after a refresh in another order the same job is selected
		listJobs(Server::list(102, { entry("new/P.k6p"), entry(second), entry("ok/P.k6p"), entry(first) }), __LINE__);
		EXPECT_EQ(kill(), bytes);
	}
	ASSERT_EQ(sent.size(), 2);
	EXPECT_NE(sent[0], sent[1]);
}


TEST_F(RemoteSolverJobs, commandsSendTheJobPath) {
	KorvinaTest::ScratchDir dir;
	listJobs(Server::list(102, {
		job("job17/Project.k6p", "Processed", "Ready for download: yes"),
		job(QString::fromUtf8("Gr\xc3\xbc" "n/P.k6p"), "Running", "r"),
		job("job9/P.k6p", "Queued", "") }), __LINE__);

	// Get Results: named after the job's directory; the time limit counts from the last byte received
	m_status.m_target = QString::fromStdString(dir.path("job17.7z"));
	QSignalSpy complete(&m_status, &JOBC::StatusWidget::downloadComplete);
	table()->selectRow(rowOf("job17/Project.k6p"));
	button("pushButtonDownload")->click();
	EXPECT_EQ(m_status.m_asked, QStringList() << QString("%1|job17.7z|job17/Project.k6p").arg(rowOf("job17/Project.k6p")));
	ASSERT_TRUE(Server::waitFor([&]() { return m_server.types().contains(5); }));
	EXPECT_EQ(m_server.m_messages.back(), Server::message(5, Server::int64(17) + "job17/Project.k6p"));
	EXPECT_TRUE(m_client.m_replyTimer->isActive());
	const QByteArray archive(3000, 'A');
	deliver(Server::message(104, archive), __LINE__);
	ASSERT_EQ(complete.count(), 1);
	EXPECT_EQ(complete[0][0].toString(), m_status.m_target);
	QFile f(m_status.m_target);
	ASSERT_TRUE(f.open(QIODevice::ReadOnly));
	EXPECT_EQ(f.readAll(), archive);

	// a target that cannot be written drops the archive
	m_status.m_target = QString::fromStdString(dir.path("missing/job17.7z"));
	button("pushButtonDownload")->click();
	deliver(Server::message(104, archive), __LINE__);
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList() << "Download failed|Job download failed.");
	EXPECT_EQ(complete.count(), 1);

	// Kill: the path in UTF-8; the reply is confirmed and the list refreshed
	JobcTest::shownBoxes().clear();
	m_server.reply(4, Server::list(102, {}));
	table()->selectRow(rowOf(QString::fromUtf8("Gr\xc3\xbc" "n/P.k6p")));
	button("pushButtonKill")->click();
	ASSERT_TRUE(Server::waitFor([&]() { return m_server.types().contains(6); }));
	EXPECT_EQ(m_server.m_messages.back().mid(24), QString::fromUtf8("Gr\xc3\xbc" "n/P.k6p").toUtf8());
	deliver(Server::message(105), __LINE__);
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList()
		<< "Job Kill|Job terminated via signal (may take a second to actually stop).");
	ASSERT_TRUE(Server::waitFor([&]() { return table()->rowCount() == 0; }));
	EXPECT_EQ(m_server.types().back(), 4);
}


TEST_F(RemoteSolverJobs, suggestedNamesStayPlainFileNames) {
	// a directory name up to the protocol's limits is shortened to a name every file system takes
	const int longest = JOBC::StatusWidget::MAX_SUGGESTED_NAME_BYTES;
	const QString umlauts(300, QChar(0xFC));
	const struct { QString path; QString suggested; } cases[] = {
		{ "job17/Project.k6p", "job17.7z" },
		{ "../../x/y", "x.7z" },
		{ "/etc/z", "etc.7z" },
		{ "Project.k6p", "_.7z" },
		{ "users/.hidden/P.k6p", "_hidden.7z" },
		{ "a b/c;rm -rf/P.k6p", "c_rm_-rf.7z" },
		{ "/P.k6p", "_.7z" },
		{ QString(300, 'x') + "/P.k6p", QString(longest - 3, 'x') + ".7z" },
		{ QString(longest - 3, 'y') + "/P.k6p", QString(longest - 3, 'y') + ".7z" },
		{ QString(longest - 2, 'z') + "/P.k6p", QString(longest - 3, 'z') + ".7z" },
		{ umlauts + "/P.k6p", umlauts.left((longest - 3) / 2) + ".7z" },
		{ QString(4 * 1000 * 1000, 'w') + "/P.k6p", QString(longest - 3, 'w') + ".7z" },
	};
	KorvinaTest::ScratchDir dir;
	QList<QByteArray> jobs;
	for (const auto & c : cases)
		jobs << job(c.path, "Processed", "Ready for download: x");
	listJobs(Server::list(102, jobs), __LINE__);
	for (const auto & c : cases) {
		SCOPED_TRACE(c.path.toStdString());
		m_status.m_asked.clear();
		table()->selectRow(rowOf(c.path));
		button("pushButtonDownload")->click();		// no target: nothing is sent
		ASSERT_EQ(m_status.m_asked.size(), 1);
		const QString suggested = m_status.m_asked.front().section('|', 1, 1);
		EXPECT_EQ(suggested, c.suggested);
		// a file of that name, with a number added, can be made
		QFile f(QString::fromStdString(dir.path(QString(suggested).replace(".7z", ".999.7z").toStdString())));
		EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << f.errorString().toStdString();
	}
	EXPECT_FALSE(m_server.types().contains(5));
}


TEST_F(RemoteSolverJobs, refreshNeedsAConnectionAndReadyClient) {
	// the auto-refresh interval: from the settings, changed by the spin box, 0 switches it off
	QSettings("KorvinaTest", "JOBCStatusTests").setValue("ClientConfig/AutoRefreshInterval", 5u);
	RecordingStatusWidget other;
	other.readSettings("KorvinaTest", "JOBCStatusTests");
	QSettings("KorvinaTest", "JOBCStatusTests").clear();
	EXPECT_TRUE(other.m_autoRefreshTimer->isActive());
	EXPECT_EQ(other.m_autoRefreshTimer->interval(), 5000);
	other.findChild<QSpinBox *>("spinBoxAutoRefresh")->setValue(0);
	EXPECT_FALSE(other.m_autoRefreshTimer->isActive());

	// the timer refreshes only while the client is ready
	emit m_client.connectionStateChanged(false);
	m_status.onAutoRefreshTimeout();
	emit m_client.connectionStateChanged(true);
	m_status.onAutoRefreshTimeout();
	ASSERT_TRUE(Server::waitFor([&]() { return !m_server.m_messages.isEmpty(); }));
	EXPECT_EQ(m_server.types(), QList<qint64>() << 4);

	m_client.m_tcpSocket->abort();
	m_status.on_pushButtonStatus_clicked();
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList() << "Not connected|Login and connection required.");
}


TEST_F(RemoteSolverJobs, aLongListShowsItsFirstJobs) {
	// every entry is checked, the table holds the first MAX_JOBS_SHOWN
	const int shown = JOBC::StatusWidget::MAX_JOBS_SHOWN;
	const int n = shown + 2;
	QList<QByteArray> jobs;
	for (int i = 0; i < n; ++i)
		jobs << job(QString("job%1/P.k6p").arg(i), "Queued", "");
	listJobs(Server::list(102, jobs), __LINE__);
	EXPECT_EQ(table()->rowCount(), shown);
	EXPECT_NE(rowOf("job0/P.k6p"), -1);
	EXPECT_EQ(rowOf(QString("job%1/P.k6p").arg(n - 1)), -1);
	// the status line says so (the client's signal reaches the login widget)
	QSignalSpy lines(&m_client, &JOBC::RemoteSolverClientBase::addStatusMessage);
	jobs.back() = "one\ntwo";
	listJobs(Server::list(102, jobs), __LINE__);
	EXPECT_EQ(table()->rowCount(), 0);
	EXPECT_EQ(JobcTest::shownBoxes(), QStringList()
		<< "Invalid server reply|Invalid server reply (mismatching versions of server and client?).");
	JobcTest::shownBoxes().clear();
	jobs.back() = job("last/P.k6p", "Queued", "");
	listJobs(Server::list(102, jobs), __LINE__);
	ASSERT_FALSE(lines.isEmpty());
	EXPECT_EQ(lines.back()[0].toString(), QString("%1 jobs for this user, the first %2 shown").arg(n).arg(shown));
}

