/*
 * Tests the way of an update from the text that announces it to the start of its installer:
 * parsing the header, accepting the address, checking for a version, downloading in the dialog and
 * installing at the next start. Requests go to a loopback server, and no window opens, because
 * each test puts its own functions into Dialogs::hooks() before it starts what would show one.
 * These functions note what was shown and press the buttons, while spinUntil or waitFor runs the
 * event loop for the network. What joins download and installation is the MD5 digest: the dialog
 * computes it, the updater keeps it, and installDownloadedUpdate starts only a file that has it.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QNetworkAccessManager>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTimer>
#include <QUrl>

#include <KorvinaTest/LoopbackHttpServer.h>
#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>
#include <ZEK/MD5Context.h>

#include <Panelo/AutoUpdateDialog.h>
#include <Panelo/AutoUpdater.h>
#include <Panelo/Dialogs.h>
#include <Panelo/Directories.h>
#include <Panelo/ProcessStarter.h>
#include <Panelo/UpdateInfo.h>
#include <Panelo/UpdateUrlPolicy.h>

#include "PaneloTestEnvironment.h"

using Panelo::AutoUpdater;
using Panelo::Dialogs;

namespace {

const int TIMEOUT_MS = 5000;

QString q(const std::string & s) { return QString::fromStdString(s); }

// The win64 entry stands before the line under test, so a parser that took the first installer of
// any platform would be noticed. The expectations built on this text want the linux64 entry.
QByteArray updateInfo(const QByteArray & platformLine) {
	return "version:6.2.0\nwin64:a_6.2.0_setup.exe\n" + platformLine + "\n---HeaderEnd---\nCHANGES 6.2.0\n- faster\n";
}

/*! Runs the event loop until the spy has a signal or the time is up. */
bool waitFor(QSignalSpy & spy) {
	// The count is looked at first because a signal may have come within the call that started the
	// check; QSignalSpy::wait only returns true for a further one and would run into the time
	// limit.
	return spy.count() > 0 || spy.wait(TIMEOUT_MS);
}

/*! Runs the event loop until the flag is set or the time is up. */
void spinUntil(const bool & flag) {
	// For flags set by the dialog hooks, which send no signal to wait for: a timer looks at the
	// flag every 5 ms. It returns nothing and ends the same way when the time is up, so the caller
	// has to check what it waited for.
	QEventLoop loop;
	QTimer timeout;
	timeout.setSingleShot(true);
	QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
	timeout.start(TIMEOUT_MS);
	QTimer poll;
	QObject::connect(&poll, &QTimer::timeout, &loop, [&]() { if (flag) loop.quit(); });
	poll.start(5);
	loop.exec();
}

} // namespace

TEST(UpdateInfoTest, HeaderEntriesAndChangeLog) {
	struct Case {
		const char *	text;
		bool			installer;
		const char *	version;
		const char *	fileName;
		bool			hasChangeLog;
		const char *	changeLog;
	};
	// The version is the part of the file name between the first two underscores:
	// "a_6.2.0_setup.run" gives "6.2.0". Without a second underscore it runs to the end, suffix
	// included ("6.2.0.run"); without any, the entry is no installer. Two underscores in a row
	// still make an installer, with an empty version. Of two linux64 entries the later one counts,
	// and the change log is all that follows the header's end mark, its line break included.
	const Case cases[] = {
		{ "linux64:a_6.2.0_setup.run\n---HeaderEnd---\nlog", true, "6.2.0", "a_6.2.0_setup.run", true, "\nlog" },
		{ "  linux64:a_6.2.0.run  \r\n---HeaderEnd---", true, "6.2.0.run", "a_6.2.0.run", true, "" },
		{ "linux64:setup.run\n---HeaderEnd---\n", false, "", "", true, "\n" },
		{ "linux64 : a_6.2.0\n", false, "", "", false, "" },
		{ "linux64:https://host/a_6.2.0.run\n", false, "", "", false, "" },
		{ "linux64:a_6.1.0_x.run\nlinux64:b_6.2.1_x.run\n", true, "6.2.1", "b_6.2.1_x.run", false, "" },
		{ "linux64:\n", false, "", "", false, "" },
		{ "win64:a_6.2.0_setup.exe\n", false, "", "", false, "" },
		{ "linux64:a__x.run", true, "", "a__x.run", false, "" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.text);
		Panelo::UpdateInfo info;
		info.parse(c.text);
		EXPECT_EQ(info.m_hasInstaller, c.installer);
		EXPECT_EQ(info.m_newVersion, c.version);
		EXPECT_EQ(info.m_installerFileName, c.fileName);
		EXPECT_EQ(info.m_hasChangeLog, c.hasChangeLog);
		EXPECT_EQ(info.m_changeLog, c.changeLog);
	}
}

TEST(UpdateUrlPolicyTest, HttpsOrLoopbackOnly) {
	struct Case { const char * url; bool trusted; };
	// Plain HTTP passes for the numeric loopback addresses alone. The name "localhost" is refused,
	// as it has to be resolved first, and the host is compared as a whole, so that
	// "127.0.0.1.example.org" gains nothing by its beginning. Another scheme is refused even with
	// a loopback address.
	const Case cases[] = {
		{ "https://updates.example.org/info.txt", true },
		{ "http://127.0.0.1:8080/info.txt", true },
		{ "http://[::1]/info.txt", true },
		{ "http://updates.example.org/info.txt", false },
		{ "http://localhost/info.txt", false },
		{ "http://127.0.0.1.example.org/info.txt", false },
		{ "ftp://127.0.0.1/info.txt", false },
		{ "file:///tmp/info.txt", false },
		{ "", false },
	};
	for (const Case & c : cases)
		EXPECT_EQ(Panelo::isTrustedUpdateUrl(QUrl(c.url)), c.trusted) << c.url;
}

class AutoUpdaterTest : public ::testing::Test {
protected:
	/*! Starts a background check against the server and waits for the result. */
	QList<QVariant> backgroundCheck(const QByteArray & info, const char * currentVersion) {
		m_server.setResponse("/updates/info.txt", info);
		AutoUpdater updater;
		QSignalSpy spy(&updater, &AutoUpdater::updateInfoRetrieved);
		updater.checkForUpdateInfo(m_server.url("/updates/info.txt"), currentVersion, false, QString(), QString());
		EXPECT_TRUE(waitFor(spy));
		// Copied here because the updater ends with this call, while the tests look at the address
		// afterwards.
		m_lastInstallerUrl = updater.m_installerUrl;
		// After a timeout the list is empty, which is why the callers assert its size before they
		// read the code and the version from it.
		return spy.isEmpty() ? QList<QVariant>() : spy.takeFirst();
	}

	KorvinaTest::LoopbackHttpServer	m_server;
	QString							m_lastInstallerUrl;
};

TEST_F(AutoUpdaterTest, BackgroundCheckReportsByCode) {
	QList<QVariant> res = backgroundCheck(updateInfo("linux64:a_6.2.0_setup.run"), "6.1.8");
	ASSERT_EQ(res.size(), 2);
	EXPECT_EQ(res[0].toInt(), 0);
	EXPECT_EQ(res[1].toString(), "6.2.0");
	// The header names only a file; its address is built from the directory of the information
	// file, so "/updates/info.txt" leads to "/updates/a_6.2.0_setup.run".
	EXPECT_EQ(m_lastInstallerUrl, m_server.url("/updates/a_6.2.0_setup.run"));

	// The blank before the colon keeps the entry from being recognized. The text itself was
	// retrieved, so the result is code 1 with an empty version, not the 2 of a failed request.
	res = backgroundCheck(updateInfo("linux64 : a_6.2.0"), "6.1.8");
	ASSERT_EQ(res.size(), 2);
	EXPECT_EQ(res[0].toInt(), 1);
	EXPECT_EQ(res[1].toString(), "");

	// the background path compares nothing, so a two-part version cannot fail
	res = backgroundCheck(updateInfo("linux64:a_6.2_setup.run"), "6.1.8");
	ASSERT_EQ(res.size(), 2);
	EXPECT_EQ(res[0].toInt(), 0);
	EXPECT_EQ(res[1].toString(), "6.2");
}

TEST_F(AutoUpdaterTest, FailedRequestGivesCodeTwo) {
	// Listening on port 0 lets the system choose a free port; once closed, nothing answers there
	// and the connection is refused at once, without a wait for a timeout.
	QTcpServer closed;
	ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
	const quint16 port = closed.serverPort();
	closed.close();

	KorvinaTest::MessageRecorder rec;
	AutoUpdater updater;
	QSignalSpy spy(&updater, &AutoUpdater::updateInfoRetrieved);
	updater.checkForUpdateInfo(QString("http://127.0.0.1:%1/info.txt").arg(port), "6.1.8", false, QString(), QString());
	ASSERT_TRUE(waitFor(spy));
	EXPECT_EQ(spy.first()[0].toInt(), 2);
	const auto * e = rec.find(ZEK::MessageType::Error, "Network error: ");
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->msg, "Network error: ConnectionRefusedError");
	EXPECT_EQ(e->fid, "[AutoUpdater::downloadFinished]");
	EXPECT_EQ(AutoUpdater::networkErrorName(203), "ContentNotFoundError");
	EXPECT_EQ(AutoUpdater::networkErrorName(12345), "");

	// interactive: a message box instead of the signal
	QString box;
	bool gotBox = false;
	Dialogs::hooks().critical = [&](QWidget *, const QString & t, const QString & x) {
		box = t + "|" + x;
		gotBox = true;
	};
	updater.checkForUpdateInfo(QString("http://127.0.0.1:%1/info.txt").arg(port), "6.1.8", true, QString(), QString());
	spinUntil(gotBox);
	EXPECT_EQ(box, "Connection error|Could not retrieve update information.");
	// Still the one signal of the background check above: the interactive check reported its
	// failure in the box alone.
	EXPECT_EQ(spy.count(), 1);
}

TEST_F(AutoUpdaterTest, InsecureAddressIsNeverRequested) {
	KorvinaTest::MessageRecorder rec;
	AutoUpdater updater;
	QSignalSpy spy(&updater, &AutoUpdater::updateInfoRetrieved);
	updater.checkForUpdateInfo("http://updates.example.org/info.txt", "6.1.8", false, QString(), QString());
	// Asserted without running the event loop: the refusal is signalled within checkForUpdateInfo,
	// before any request could have been answered.
	ASSERT_EQ(spy.count(), 1);
	EXPECT_EQ(spy.first()[0].toInt(), 2);
	EXPECT_EQ(rec.count(ZEK::MessageType::Error, "only HTTPS is accepted"), 1);
}

TEST_F(AutoUpdaterTest, InteractiveCheckFollowsTheSkippedVersion) {
	enum Shown { Nothing, UpdateDialog, NoUpdateWindow, ErrorBox };
	struct Case { const char * current; const char * skipped; const char * newVersion; Shown shown; };
	// The new version is compared with the current one and with the skipped one. Skipping 6.2.0
	// silences 6.2.0 but not 6.2.1, and an equal or older version leads to the window without an
	// update. A version of two parts, as "6.2", cannot be compared and ends in the error box.
	const Case cases[] = {
		{ "6.1.8", "", "6.2.0", UpdateDialog },
		{ "6.1.8", "6.2.0", "6.2.0", Nothing },
		{ "6.1.8", "6.2.0", "6.2.1", UpdateDialog },
		{ "6.1.8", "6.1.5", "6.2.0", UpdateDialog },	// a skipped version below the current one is ignored
		{ "6.2.0", "", "6.1.9", NoUpdateWindow },
		{ "6.2.0", "", "6.2.0", NoUpdateWindow },
		{ "6.1.8", "", "6.2", ErrorBox },				// "Bad version numbers." never reaches the event loop
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.current) + " / " + c.skipped + " / " + c.newVersion);
		// The "version:" line of the text says 6.2.0 in every case; only the installer's file name
		// changes. So the dialog for 6.2.1 with 6.2.0 skipped shows that the version is taken from
		// the file name.
		m_server.setResponse("/info.txt", updateInfo(QByteArray("linux64:a_") + c.newVersion + "_setup.run"));
		Shown shown = Nothing;
		QString dialogText;
		bool done = false;
		Dialogs::hooks().exec = [&](QDialog & dlg) {
			shown = (dlg.objectName() == "AutoUpdateDialog") ? UpdateDialog : NoUpdateWindow;
			dialogText = dlg.windowTitle();
			if (shown == NoUpdateWindow) {
				// the change log is shown from "CHANGES" on
				QPlainTextEdit * log = dlg.findChild<QPlainTextEdit *>();
				EXPECT_TRUE(log != nullptr && log->toPlainText().startsWith("CHANGES 6.2.0"));
			}
			return 0;
		};
		Dialogs::hooks().critical = [&](QWidget *, const QString &, const QString & text) {
			shown = ErrorBox;
			dialogText = text;
		};
		AutoUpdater updater;
		// A skipped version shows nothing at all, so no hook could end the wait. The end of the
		// request is the one event that all cases have in common.
		QObject::connect(updater.findChild<QNetworkAccessManager *>(), &QNetworkAccessManager::finished,
			[&]() { done = true; });
		updater.checkForUpdateInfo(m_server.url("/info.txt"), c.current, true, QString(), c.skipped);
		spinUntil(done);
		ASSERT_TRUE(done);
		EXPECT_EQ(shown, c.shown) << dialogText.toStdString();
		if (c.shown == NoUpdateWindow) {
			EXPECT_EQ(dialogText, "No update available");
		}
		if (c.shown == ErrorBox) {
			EXPECT_EQ(dialogText, "Bad version numbers.");
		}
	}
}

/*! The update dialog against the loopback server, downloads into a scratch directory. */
class AutoUpdateDialogTest : public ::testing::Test {
protected:
	/*! Runs the dialog through the exec hook: clicks the download button and waits until one of
		the download's message boxes was answered. Returns "title|text" of that box. */
	QString download(Panelo::AutoUpdateDialog & dlg, const QString & installerUrl, bool okInBox = false) {
		QString box;
		bool finished = false;
		Dialogs::hooks().informationOkClose = [&](QWidget *, const QString & t, const QString & x, const QString &) {
			box = t + "|" + x;
			finished = true;
			return okInBox;
		};
		Dialogs::hooks().information = [&](QWidget *, const QString & t, const QString & x) {
			box = t + "|" + x;
			finished = true;
		};
		// Failures come as critical boxes. With the same function for both, they end the wait too,
		// and the text tells the cases apart.
		Dialogs::hooks().critical = Dialogs::hooks().information;
		// Takes the place of the dialog's modal loop: when it returns, the dialog counts as
		// closed. The download therefore has to be finished in here, with spinUntil running the
		// event loop.
		Dialogs::hooks().exec = [&](QDialog & d) {
			QPushButton * button = d.findChild<QPushButton *>("pushButtonDownload");
			QProgressBar * bar = d.findChild<QProgressBar *>("progressBarDownload");
			EXPECT_FALSE(bar->isVisibleTo(&d));
			// The maximum is read together with each value, since it may change once the size of
			// the download is known. A complete download of 200000 bytes has to end with the pair
			// (200000, 200000).
			QObject::connect(bar, &QProgressBar::valueChanged, [&, bar](int v) {
				m_progress << qMakePair(v, bar->maximum());
			});
			button->click();
			// No event has been handled since the click, so this is the state during the download:
			// the button is locked against a second start. It has to be free again after success
			// and failure alike.
			EXPECT_FALSE(button->isEnabled());
			EXPECT_TRUE(bar->isVisibleTo(&d));
			spinUntil(finished);
			EXPECT_TRUE(button->isEnabled());
			EXPECT_FALSE(bar->isVisibleTo(&d));
			return 0;
		};
		dlg.run("6.1.8", "6.2.0", "CHANGES", installerUrl, m_downloadDir);
		return box;
	}

	KorvinaTest::ScratchDir				m_scratch;
	// Initialized from m_scratch, which must therefore stay declared before it.
	QString								m_downloadDir = q(m_scratch.path("cache/updates"));
	KorvinaTest::LoopbackHttpServer		m_server;
	QList<QPair<int, int>>				m_progress;
};

TEST_F(AutoUpdateDialogTest, DownloadStoresTheInstallerAndItsDigest) {
	const QByteArray installer(200000, 'i');
	m_server.setResponse("/a_6.2.0_setup.run", installer);
	KorvinaTest::MessageRecorder rec;
	Panelo::AutoUpdateDialog dlg;
	const QString box = download(dlg, m_server.url("/a_6.2.0_setup.run"));
	const QString target = m_downloadDir + "/a_6.2.0_setup.run";
	EXPECT_EQ(box, "Download complete|The software updater has downloaded the update installer (to '" + target
		+ "').\nYou must restart the program to apply the update!");
	QFile f(target);
	ASSERT_TRUE(f.open(QIODevice::ReadOnly));
	EXPECT_EQ(f.readAll(), installer);
	EXPECT_EQ(dlg.m_md5, ZEK::md5_hex(installer.toStdString()));
	ASSERT_FALSE(m_progress.isEmpty());
	EXPECT_EQ(m_progress.last(), qMakePair(200000, 200000));
	EXPECT_NE(rec.find(ZEK::MessageType::Progress, "Downloading update installer to '" + m_downloadDir.toStdString()
		+ "'."), nullptr);
	EXPECT_FALSE(dlg.m_updateSkipped);
}

TEST_F(AutoUpdateDialogTest, DownloadsThatCannotBeStored) {
	m_server.setResponse("/empty_6.2.0.run", QByteArray());
	m_server.setResponse("/dir/", QByteArray("data"));
	m_server.setResponse("/evil%2F..%2F..%2Fx_6.2.0.run", QByteArray("data"));
	const QString notStored = "Download complete|The update installer could not be stored on the machine, possibly "
		"through access restrictions. Please download and install the update manually.";
	struct Case { const char * path; QString box; };
	// An empty body and an address without a file name are transfers that succeed but leave
	// nothing to store, hence the title "Download complete" with a text that says otherwise. Only
	// the missing file is a download error. No case may leave a digest, as that would vouch for an
	// installer that is not there.
	const Case cases[] = {
		{ "/empty_6.2.0.run", notStored },
		{ "/dir/", notStored },
		{ "/missing.run", "Download error|Couldn't download update installer." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.path);
		Panelo::AutoUpdateDialog dlg;
		EXPECT_EQ(download(dlg, m_server.url(c.path)), c.box);
		EXPECT_TRUE(dlg.m_md5.empty());
	}

	// encoded separators in the address never lead out of the download directory
	Panelo::AutoUpdateDialog dlg;
	// Decoded, the last part of the address reads "evil/../../x_6.2.0.run". Only what follows its
	// last slash is used as the file name, so the file lies directly in the download directory.
	EXPECT_TRUE(download(dlg, m_server.url("/evil%2F..%2F..%2Fx_6.2.0.run")).startsWith("Download complete|The software"));
	EXPECT_TRUE(QFileInfo(m_downloadDir + "/x_6.2.0.run").isFile());
	EXPECT_FALSE(QFileInfo::exists(q(m_scratch.path("x_6.2.0.run"))));
}

TEST_F(AutoUpdateDialogTest, AnInstallerCutByAFullDiskIsNotReportedAsDownloaded) {
	const QString notStored = "Download complete|The update installer could not be stored on the machine, possibly "
		"through access restrictions. Please download and install the update manually.";
	// small enough to sit in the file's buffer until the last flush, and one larger than it
	for (const int size : { 10000, 200000 }) {
		SCOPED_TRACE(size);
		m_server.setResponse("/b_6.2.0_setup.run", QByteArray(size, 'i'));
		QDir().mkpath(m_downloadDir);
		const QString target = m_downloadDir + "/b_6.2.0_setup.run";
		// A file left by the previous size would spoil the check that no installer remains.
		// Directory and removal come before the disk is made full, so that only the download meets
		// the failure.
		QFile::remove(target);
		Panelo::AutoUpdateDialog dlg;
		QString box;
		{
			// Held in a block of its own so that the disk is back to normal before the results are
			// checked.
			KorvinaTest::FullDisk disk(64);
			box = download(dlg, m_server.url("/b_6.2.0_setup.run"));
		}
		EXPECT_EQ(box, notStored);
		EXPECT_TRUE(dlg.m_md5.empty());
		EXPECT_FALSE(QFileInfo::exists(target)) << "no cut installer is left to be started";
	}
}

TEST_F(AutoUpdateDialogTest, InsecureInstallerAddressIsRefused) {
	QString box;
	Dialogs::hooks().critical = [&](QWidget *, const QString & t, const QString & x) { box = t + "|" + x; };
	// Nothing is waited for after the click: the address is refused before a request is made, so
	// the box has already been shown when click() returns.
	Dialogs::hooks().exec = [&](QDialog & d) {
		d.findChild<QPushButton *>("pushButtonDownload")->click();
		return 0;
	};
	Panelo::AutoUpdateDialog dlg;
	dlg.run("6.1.8", "6.2.0", "", "http://updates.example.org/a_6.2.0.run", m_downloadDir);
	EXPECT_EQ(box, "Download error|Couldn't download update installer.");
	EXPECT_TRUE(m_server.m_requests.isEmpty());
}

TEST_F(AutoUpdateDialogTest, SkipAsksFirst) {
	// Both answers are tried, as the click alone must not skip the version: after a no,
	// m_updateSkipped has to stay false.
	for (bool yes : { false, true }) {
		int asked = 0;
		Dialogs::hooks().question = [&](QWidget *, const QString & t, const QString & x) {
			++asked;
			EXPECT_EQ(t, "Skip update");
			EXPECT_EQ(x, "Would you like to skip this update and not be reminded again for this version?");
			return yes;
		};
		Dialogs::hooks().exec = [&](QDialog & d) {
			d.findChild<QPushButton *>("pushButtonSkipUpdate")->click();
			return d.result();
		};
		Panelo::AutoUpdateDialog dlg;
		dlg.run("6.1.8", "6.2.0", "", m_server.url("/a.run"), m_downloadDir);
		EXPECT_EQ(asked, 1);
		EXPECT_EQ(dlg.m_updateSkipped, yes);
	}
}

TEST_F(AutoUpdateDialogTest, UpdaterRecordsDigestAndEmitsRejection) {
	const QByteArray installer = "#!/bin/sh\necho installer\n";
	m_server.setResponse("/up/info.txt", updateInfo("linux64:k_6.2.0_setup.run"));
	m_server.setResponse("/up/k_6.2.0_setup.run", installer);
	// Download and skip follow each other in the same dialog, so one run shows both results that
	// the updater takes over from it: the digest of the stored installer and the rejected version.
	AutoUpdater updater;
	QSignalSpy rejected(&updater, &AutoUpdater::updateRejected);
	bool done = false;
	QObject::connect(updater.findChild<QNetworkAccessManager *>(), &QNetworkAccessManager::finished,
		[&]() { done = true; });

	QString box;
	bool finished = false;
	Dialogs::hooks().informationOkClose = [&](QWidget *, const QString & t, const QString &, const QString &) {
		box = t;
		finished = true;
		// Declines the offer in the box, so that the dialog stays in use for the click on the skip
		// button.
		return false;
	};
	Dialogs::hooks().question = [](QWidget *, const QString &, const QString &) { return true; };
	Dialogs::hooks().exec = [&](QDialog & d) {
		EXPECT_EQ(d.findChild<QLabel *>("labelNewVersionNumber")->text(), "6.2.0");
		d.findChild<QPushButton *>("pushButtonDownload")->click();
		// A loop within a loop: this hook runs while the spinUntil at the end of the test is
		// waiting, and the download needs events of its own before the version can be skipped.
		spinUntil(finished);
		d.findChild<QPushButton *>("pushButtonSkipUpdate")->click();
		return 0;
	};
	updater.checkForUpdateInfo(m_server.url("/up/info.txt"), "6.1.8", true, m_downloadDir, QString());
	spinUntil(done);
	EXPECT_EQ(box, "Download complete");
	EXPECT_EQ(updater.m_installerMd5, ZEK::md5_hex(installer.toStdString()));
	ASSERT_EQ(rejected.count(), 1);
	EXPECT_EQ(rejected.first()[0].toString(), "6.2.0");
}

/*! Installing a downloaded update at program start. */
class InstallUpdateTest : public ::testing::Test {
protected:
	// The directory for TMPDIR has to be made here, since m_tmp only sets the variable. The start
	// function replaces the real start of a process, so the installers can be plain text.
	void SetUp() override {
		m_updates = q(m_scratch.path("updates"));
		QDir().mkpath(m_updates);
		QDir().mkpath(q(m_scratch.path("tmp")));
		Panelo::ProcessStarter::setStartFunction([this](const QString & program, const QStringList & args) {
			m_started << program;
			EXPECT_TRUE(args.isEmpty());
			// The files are written without execute permission, so this holds only if the
			// installation sets it before the start.
			EXPECT_TRUE(QFileInfo(program).isExecutable());
			// Read at each start through the object, so a test can still set m_startWorks to false
			// after SetUp.
			return m_startWorks;
		});
	}
	// The file is closed, and its content written out, when f ends with this function; only then
	// can its digest be computed from the disk.
	QString write(const QString & name, const QByteArray & bytes) {
		QFile f(m_updates + "/" + name);
		EXPECT_TRUE(f.open(QIODevice::WriteOnly));
		f.write(bytes);
		return f.fileName();
	}

	KorvinaTest::ScratchDir		m_scratch;
	// Declared after m_scratch because it needs its path, and thus also destroyed before it:
	// TMPDIR is restored before the directory it names goes away.
	PaneloTest::EnvGuard		m_tmp{ "TMPDIR", q(m_scratch.path("tmp")) };
	QString						m_updates;
	QStringList					m_started;
	bool						m_startWorks = true;
};

TEST_F(InstallUpdateTest, OnlyTheInstallerWithTheRecordedDigestIsStarted) {
	write("good_6.2.0.run", "good installer");
	write("bad_6.2.0.run", "other installer");
	write("notes.txt", "not an installer");
	// The link leads to a file with the right content and bears an installer's name, so only its
	// being a link can keep it from being taken.
	ASSERT_TRUE(QFile::link(q(m_scratch.write("elsewhere.run", "good installer")), m_updates + "/link_6.2.0.run"));

	EXPECT_TRUE(AutoUpdater::installDownloadedUpdate(m_updates, ZEK::md5_hex(std::string("good installer"))));
	const QString tmp = Panelo::Directories::tmpDir();
	ASSERT_EQ(m_started.size(), 1);
	// Started from the temporary directory, not from where it was downloaded: the installer is
	// moved away first, which leaves nothing behind for a second installation.
	EXPECT_EQ(m_started[0], tmp + "/good_6.2.0.run");
	EXPECT_FALSE(QFileInfo::exists(m_updates + "/good_6.2.0.run"));
	EXPECT_FALSE(QFileInfo::exists(m_updates + "/bad_6.2.0.run"));
	EXPECT_FALSE(QFileInfo::exists(tmp + "/bad_6.2.0.run")) << "a mismatching installer is deleted";
	EXPECT_TRUE(QFileInfo::exists(m_updates + "/notes.txt"));
	EXPECT_TRUE(QFileInfo(m_updates + "/link_6.2.0.run").isSymLink()) << "links are not taken";
	// The directory the installer is started from must not be readable for the group or for
	// others.
	EXPECT_EQ(QFileInfo(tmp).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
}

TEST_F(InstallUpdateTest, NothingIsStartedWithoutMatchingDigest) {
	write("a_6.2.0.run", "installer");
	KorvinaTest::MessageRecorder rec;
	// An empty digest stands for no recorded download and matches no file. The installer is
	// deleted with an error, so the next call finds an empty directory and returns false without a
	// message, as does the call with a missing one. The count of errors therefore stays at 1.
	EXPECT_FALSE(AutoUpdater::installDownloadedUpdate(m_updates, ""));
	EXPECT_TRUE(m_started.isEmpty());
	EXPECT_EQ(rec.count(ZEK::MessageType::Error, "Mismatching md5 hash of installer file."), 1);
	EXPECT_FALSE(QFileInfo::exists(m_updates + "/a_6.2.0.run"));
	EXPECT_FALSE(AutoUpdater::installDownloadedUpdate(m_updates, "x"));
	EXPECT_FALSE(AutoUpdater::installDownloadedUpdate(q(m_scratch.path("missing")), "x"));
	EXPECT_EQ(rec.count(ZEK::MessageType::Error), 1);
}

TEST_F(InstallUpdateTest, AnInstallerThatCannotStartIsReported) {
	write("a_6.2.0.run", "installer");
	// The digest matches here, so the installer gets as far as the start, which is tried once and
	// then reported as the only error.
	m_startWorks = false;
	KorvinaTest::MessageRecorder rec;
	EXPECT_FALSE(AutoUpdater::installDownloadedUpdate(m_updates, ZEK::md5_hex(std::string("installer"))));
	EXPECT_EQ(m_started.size(), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Error, "Error installing update."), 1);
	EXPECT_FALSE(QFileInfo::exists(m_updates + "/a_6.2.0.run")) << "the next start finds nothing to install";
}
