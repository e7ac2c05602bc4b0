/*
 * Plays the whole path of a remote station against an HTTP server on the loopback interface: the
 * selector fetches the catalogue, the dialog shows it as a tree, and its Add button downloads the
 * climate file and stores it in the user database. Replies arrive through the Qt event loop, so
 * the tests wait after a click until a message box is recorded. shownBoxes() collects these boxes
 * as title and text joined with a bar; the list is shared, and tests with several rounds clear it
 * before each. Failure tests check the message and also that nothing was stored or kept.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSslConfiguration>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <KorvinaTest/ScratchDir.h>
#include <Panelo/Dialogs.h>
#include <WTXGUI/AddClimateDataDialog.h>
#include <WTXGUI/ClimateTreeModelDatabase.h>
#include <WTXGUI/ClimateTreeModelRemote.h>
#include <WTXGUI/ClimateTreeSelector.h>

#include "LoopbackCatalogueServer.h"
#include "WtxguiTestEnvironment.h"

using namespace WTXGUI;
using namespace WtxguiTest;

namespace {

// The same constants serve as the server's login and as the texts that expectNoPasswordShown()
// searches for.
const char * const USER = "abc12345678";
const char * const PASSWORD = "Secret99";

QByteArray climateFileBytes(const KorvinaTest::ScratchDir & dir) {
	// Writes a complete climate file below download/, apart from userdb, and returns its bytes, so
	// the server delivers something that can really be read as climate data.
	const std::string path = writeClimateFile(dir.path("download/Station 1.c6b"), completeYear("Station city"));
	QFile f(QString::fromStdString(path));
	f.open(QIODevice::ReadOnly);
	return f.readAll();
}

QByteArray catalogue(const char * name, const char * city, const char * province = "BB") {
	// The placeholders are numbered by argument, not by position: %1 is the name, %2 the city and
	// %3 the province. The file name is the same for every station, so the download path does not
	// depend on the name or city under test.
	return QString(R"([{"name": "%1", "country": "DEU", "province": "%3", "city": "%2", "filename": "Station 1.c6b",
		"contains_temperature": true, "average_temperature": 8.5, "annual_precipitation": 590}])")
		.arg(name, city, province).toUtf8();
}

/*! Settings pointing at the server and a user database in the scratch directory. */
ClimateGuiSettings settingsFor(const LoopbackCatalogueServer & server, const KorvinaTest::ScratchDir & dir) {
	ClimateGuiSettings s;
	s.m_remoteServerUrl = server.url("/files");
	s.m_remoteUserName = USER;
	s.m_remotePassword = PASSWORD;
	s.m_userClimateDatabaseDir = QString::fromStdString(dir.path("userdb"));
	return s;
}

bool waitFor(const std::function<bool()> & condition, int ms = 5000) {
	// Processes events while it waits, without which no reply would be handled; after ms
	// milliseconds it gives up and returns false.
	return QTest::qWaitFor(condition, ms);
}

/*! Selects the first station of the remote tree and shows the remote tab. */
void selectFirstRemoteStation(AddClimateDataDialog & dlg) {
	QModelIndex i;
	// Goes down the first rows from the root, p being the parent of the index looked at. It ends
	// at the first station, or with an invalid index when the branch has none.
	for (QModelIndex p; ; p = i) {
		i = dlg.remoteModel()->index(0, 0, p);
		if (!i.isValid() || dlg.remoteModel()->stationInformation(i) != nullptr)
			break;
	}
	// A failed ASSERT leaves only this helper; the calling test goes on.
	ASSERT_TRUE(i.isValid());
	dlg.ui().tabWidget->setCurrentIndex(0);
	dlg.ui().treeViewRemote->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

/*! Nothing in the recorded requests, boxes or texts holds the password. */
void expectNoPasswordShown(const LoopbackCatalogueServer & server) {
	// The login must not travel in the address, so neither user name nor password may appear in a
	// path.
	for (const LoopbackCatalogueServer::Request & r : server.m_requests) {
		EXPECT_FALSE(r.m_path.contains(PASSWORD)) << r.m_path.toStdString();
		EXPECT_FALSE(r.m_path.contains(USER)) << r.m_path.toStdString();
	}
	for (const QString & box : shownBoxes())
		EXPECT_FALSE(box.contains(PASSWORD)) << box.toStdString();
}

} // namespace

TEST(RemoteCatalogue, AddStationTwiceAgainstTheLoopbackServer) {
	KorvinaTest::ScratchDir dir;
	LoopbackCatalogueServer server;
	server.setCredentials(USER, PASSWORD);
	server.setResponse("/files/complete_climate.json", catalogue("Station 1", "Potsdam"));
	server.setResponse("/files/climate/Station%201.c6b", climateFileBytes(dir));

	ClimateTreeSelector sel;
	// The button waits for the catalogue, the delegate for the settings from which it takes its
	// colours.
	EXPECT_FALSE(sel.ui().toolButtonAddClimateFile->isEnabled());
	EXPECT_EQ(sel.ui().treeView->itemDelegateForColumn(0), nullptr);
	sel.setSettings(settingsFor(server, dir));
	EXPECT_NE(sel.ui().treeView->itemDelegateForColumn(0), nullptr);
	ASSERT_TRUE(waitFor([&sel]() { return sel.ui().toolButtonAddClimateFile->isEnabled(); }));
	EXPECT_GE(server.m_challenges, 1) << "the first request is answered with a login challenge";

	std::vector<StationInformation> added;
	const QString target = QString::fromStdString(dir.path("userdb/Europe/Germany/Brandenburg/Potsdam/Station 1.c6b"));
	// Runs in place of the modal dialog. The selector created the dialog, so the connection made
	// here comes in addition to the selector's own handling of the new station.
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		AddClimateDataDialog & dlg = static_cast<AddClimateDataDialog &>(d);
		QObject::connect(&dlg, &AddClimateDataDialog::addStation, [&added](StationInformation s) { added.push_back(s); });
		selectFirstRemoteStation(dlg);
		EXPECT_EQ(dlg.ui().labelMeanTemperature->text(), "8.50 C");
		EXPECT_EQ(dlg.ui().labelRainSum->text(), "590.00 L");
		EXPECT_TRUE(dlg.ui().pushButtonAdd->isEnabled());
		dlg.ui().pushButtonAdd->click();
		// The first download has to be finished before the second click, because the refusal
		// depends on the file already being in the user database.
		EXPECT_TRUE(waitFor([]() { return !shownBoxes().isEmpty(); }));
		dlg.ui().pushButtonAdd->click();
		EXPECT_TRUE(waitFor([]() { return shownBoxes().size() >= 2; }));
		return 0;
	};
	QMetaObject::invokeMethod(&sel, "on_toolButtonAddClimateFile_clicked");

	ASSERT_EQ(shownBoxes().size(), 2);
	EXPECT_EQ(shownBoxes()[0], "Climate data import|Climate added to user database.");
	EXPECT_EQ(shownBoxes()[1], "Climate data import|Climate file already exists. Climate not added.");
	EXPECT_TRUE(QFileInfo::exists(target));
	// Two clicks, but one signal: the refused second attempt must not announce the station again.
	ASSERT_EQ(added.size(), 1u);
	EXPECT_EQ(added[0].m_categories, QStringList({ "Europe", "Germany", "Brandenburg", "Potsdam" }));
	EXPECT_TRUE(added[0].hasUsableData());
	EXPECT_EQ(added[0].m_type, 1);

	// the selector shows the new station in its tree
	const QModelIndex i = sel.model()->indexOfFile(QFileInfo(target).absoluteFilePath());
	ASSERT_TRUE(i.isValid());
	EXPECT_EQ(i.parent().data().toString(), "Potsdam");
	EXPECT_TRUE(sel.ui().treeView->isExpanded(i.parent()));

	bool requested = false;
	// The space in the file name has to be sent percent-encoded.
	for (const LoopbackCatalogueServer::Request & r : server.m_requests)
		requested = requested || r.m_path == "/files/climate/Station%201.c6b";
	EXPECT_TRUE(requested);
	expectNoPasswordShown(server);
}

TEST(RemoteCatalogue, AddButtonOfTheRemoteTab) {
	KorvinaTest::ScratchDir dir;
	LoopbackCatalogueServer server;
	AddClimateDataDialog dlg(settingsFor(server, dir));
	// Handing over the catalogue directly needs no request, so the test is about the button alone.
	dlg.setCatalogue(catalogue("Station 1", "Potsdam"), nullptr);
	QPushButton & add = *dlg.ui().pushButtonAdd;
	QItemSelectionModel & selection = *dlg.ui().treeViewRemote->selectionModel();
	auto select = [&selection](const QModelIndex & i) {
		selection.select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
	};
	QModelIndex group = dlg.remoteModel()->index(0, 0);
	QModelIndex station;
	// Stations have no children, so the last valid index of this descent is a station, while group
	// stays at the continent where it began.
	for (QModelIndex i = group; i.isValid(); i = dlg.remoteModel()->index(0, 0, i))
		station = i;
	ASSERT_NE(dlg.remoteModel()->stationInformation(station), nullptr);
	ASSERT_EQ(dlg.remoteModel()->stationInformation(group), nullptr);

	dlg.ui().tabWidget->setCurrentIndex(0);
	EXPECT_FALSE(add.isEnabled()) << "nothing selected";
	EXPECT_FALSE(dlg.ui().groupBoxData->isHidden());
	select(group);
	EXPECT_FALSE(add.isEnabled()) << "a group is no station";
	select(station);
	EXPECT_TRUE(add.isEnabled());
	EXPECT_EQ(dlg.ui().lineEditSelectedFile->text(), "Station 1");
	// the file tab has no complete entry; back on the remote tab the selected station counts again
	dlg.ui().tabWidget->setCurrentIndex(1);
	EXPECT_FALSE(add.isEnabled());
	EXPECT_TRUE(dlg.ui().groupBoxData->isHidden());
	dlg.ui().tabWidget->setCurrentIndex(0);
	EXPECT_TRUE(add.isEnabled());
	// Without a selection the field falls back to None and the labels are cleared, not left with
	// the previous station's values.
	selection.clearSelection();
	EXPECT_FALSE(add.isEnabled());
	EXPECT_EQ(dlg.ui().lineEditSelectedFile->text(), "None");
	EXPECT_TRUE(dlg.ui().labelMeanTemperature->text().isEmpty());
}

TEST(RemoteCatalogue, StationWithoutProvince) {
	KorvinaTest::ScratchDir dir;
	LoopbackCatalogueServer server;
	server.setResponse("/files/climate/Station%201.c6b", climateFileBytes(dir));
	AddClimateDataDialog dlg(settingsFor(server, dir));
	dlg.setCatalogue(catalogue("Station 1", "Potsdam", ""), nullptr);
	std::vector<StationInformation> added;
	QObject::connect(&dlg, &AddClimateDataDialog::addStation, [&added](StationInformation s) { added.push_back(s); });
	selectFirstRemoteStation(dlg);
	dlg.ui().pushButtonAdd->click();
	ASSERT_TRUE(waitFor([]() { return !shownBoxes().isEmpty(); }));
	// The empty province adds no directory level, so the path has three levels, but m_categories
	// keeps an empty third entry and with it the fixed positions of the four levels.
	EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(dir.path("userdb/Europe/Germany/Potsdam/Station 1.c6b"))));
	ASSERT_EQ(added.size(), 1u);
	EXPECT_EQ(added[0].m_categories, QStringList({ "Europe", "Germany", "", "Potsdam" }));
}

TEST(RemoteCatalogue, UnusableNamesWriteNothing) {
	// Each case spoils either the name or the city; shown is the spoilt part, which the message
	// has to quote.
	const struct { const char * name; const char * city; const char * shown; } cases[] = {
		{ "../../x", "Potsdam", "../../x" }, { "a/b", "Potsdam", "a/b" },
		{ "Station 1", "../../x", "../../x" }, { "Station 1", "a/b", "a/b" }, { "..", "Potsdam", ".." },
	};
	for (const auto & c : cases) {
		KorvinaTest::ScratchDir dir;
		LoopbackCatalogueServer server;
		server.setResponse("/files/climate/Station%201.c6b", climateFileBytes(dir));
		AddClimateDataDialog dlg(settingsFor(server, dir));
		dlg.setCatalogue(catalogue(c.name, c.city), nullptr);
		int addedCount = 0;
		QObject::connect(&dlg, &AddClimateDataDialog::addStation, [&addedCount](StationInformation) { ++addedCount; });
		shownBoxes().clear();
		selectFirstRemoteStation(dlg);
		dlg.ui().pushButtonAdd->click();
		// Leaves time for a late request or a second box, which would otherwise go unnoticed by
		// the checks below.
		QTest::qWait(50);
		ASSERT_EQ(shownBoxes().size(), 1) << c.name << " " << c.city;
		EXPECT_EQ(shownBoxes()[0].toStdString(), std::string("Climate data import|Station name or location '") + c.shown
			+ "' cannot be used as a directory or file name. Climate not added.");
		EXPECT_EQ(addedCount, 0);
		EXPECT_TRUE(server.m_requests.isEmpty()) << "refused before any request";
		EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.path("userdb"))));
		EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.path("x"))));
		EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.path("x.c6b"))));
	}
}

TEST(RemoteCatalogue, BodyThatIsNoClimateFile) {
	KorvinaTest::ScratchDir dir;
	LoopbackCatalogueServer server;
	// The request itself succeeds; the body fails only when it is read as climate data.
	server.setResponse("/files/climate/Station%201.c6b", "<html>surprise</html>");
	AddClimateDataDialog dlg(settingsFor(server, dir));
	dlg.setCatalogue(catalogue("Station 1", "Potsdam"), nullptr);
	selectFirstRemoteStation(dlg);
	dlg.ui().pushButtonAdd->click();
	ASSERT_TRUE(waitFor([]() { return !shownBoxes().isEmpty(); }));
	QTest::qWait(20);
	ASSERT_EQ(shownBoxes().size(), 1);
	EXPECT_EQ(shownBoxes()[0], "Climate data import|Cannot read climate data.");
	// Not even the directories for the categories may remain.
	EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.path("userdb/Europe"))));
}

TEST(RemoteCatalogue, FailedStationRequestWritesNothing) {
	KorvinaTest::ScratchDir dir;
	LoopbackCatalogueServer server; // no station file: 404
	AddClimateDataDialog dlg(settingsFor(server, dir));
	dlg.setCatalogue(catalogue("Station 1", "Potsdam"), nullptr);
	selectFirstRemoteStation(dlg);
	dlg.ui().pushButtonAdd->click();
	ASSERT_TRUE(waitFor([]() { return !shownBoxes().isEmpty(); }));
	QTest::qWait(50);
	ASSERT_EQ(shownBoxes().size(), 1) << "no second box after the error";
	EXPECT_TRUE(shownBoxes()[0].startsWith("Remote access error|")) << shownBoxes()[0].toStdString();
	// After a failure the same station can be tried again.
	EXPECT_TRUE(dlg.ui().pushButtonAdd->isEnabled());
	EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(dir.path("userdb/Europe"))));
}

TEST(RemoteCatalogue, CatalogueFailures) {
	KorvinaTest::ScratchDir dir;
	int closedPort = 0;
	{
		// The server gets a free port and gives it up at the end of the block, so the number
		// belongs to a port where nothing listens.
		LoopbackCatalogueServer probe;
		closedPort = probe.serverPort();
	}
	LoopbackCatalogueServer server; // 404 for the catalogue
	// Two kinds of failure: a server that answers 404 and a connection that is refused. Both have
	// to end in the same kind of box.
	const QString bases[] = { server.url("/files"), QString("http://127.0.0.1:%1/files").arg(closedPort) };
	for (const QString & base : bases) {
		ClimateGuiSettings s = settingsFor(server, dir);
		s.m_remoteServerUrl = base;
		ClimateTreeSelector sel;
		shownBoxes().clear();
		sel.setSettings(s);
		ASSERT_TRUE(waitFor([]() { return !shownBoxes().isEmpty(); })) << base.toStdString();
		QTest::qWait(20);
		EXPECT_TRUE(shownBoxes()[0].startsWith("Remote access error|")) << shownBoxes()[0].toStdString();
		// A title without any text behind it would pass the line above.
		EXPECT_GT(shownBoxes()[0].size(), int(strlen("Remote access error|")));
		EXPECT_TRUE(sel.catalogue().isEmpty());
		EXPECT_FALSE(sel.ui().toolButtonAddClimateFile->isEnabled());
	}
	expectNoPasswordShown(server);
}

TEST(RemoteCatalogue, RepliesAboveTheSizeLimitAreRefused) {
	KorvinaTest::ScratchDir dir;
	LoopbackCatalogueServer server;
	server.setResponse("/files/complete_climate.json", catalogue("Station 1", "Potsdam"));
	// Only the announced length is 65 MiB, 68157440 bytes against a limit of 67108864; the body is
	// small. The refusal thus comes from the announced length, not from bytes counted on arrival.
	server.setAnnouncedLength("/files/complete_climate.json", 65 * 1024 * 1024);
	ClimateTreeSelector sel;
	sel.setSettings(settingsFor(server, dir));
	ASSERT_TRUE(waitFor([]() { return !shownBoxes().isEmpty(); }));
	EXPECT_EQ(shownBoxes()[0], "Remote access error|The reply of the remote server exceeds 64 MiB.");
	EXPECT_TRUE(sel.catalogue().isEmpty());
	EXPECT_FALSE(sel.ui().toolButtonAddClimateFile->isEnabled());
}

TEST(RemoteCatalogue, InsecureOrMissingAddresses) {
	KorvinaTest::ScratchDir dir;
	// A user name and password in the address must not appear in the message. Plain http is
	// refused for this host although the loopback server is accepted with it. An empty address is
	// no error: there is no remote catalogue, and local files can still be added.
	const struct { const char * base; const char * box; } cases[] = {
		{ "ftp://user:pw@climate.example/files", "Remote access error|Insecure or unsupported remote address 'ftp://climate.example/files/complete_climate.json': https is required." },
		{ "http://climate.example/files", "Remote access error|Insecure or unsupported remote address 'http://climate.example/files/complete_climate.json': https is required." },
		{ "", "" },
	};
	for (const auto & c : cases) {
		ClimateGuiSettings s;
		s.m_remoteServerUrl = c.base;
		s.m_remotePassword = PASSWORD;
		ClimateTreeSelector sel;
		shownBoxes().clear();
		sel.setSettings(s);
		QTest::qWait(10);
		if (c.box[0] == 0) {
			EXPECT_TRUE(shownBoxes().isEmpty());
			EXPECT_TRUE(sel.ui().toolButtonAddClimateFile->isEnabled()) << "climate files can still be added";
		}
		else {
			ASSERT_EQ(shownBoxes().size(), 1) << c.base;
			EXPECT_EQ(shownBoxes()[0].toStdString(), c.box);
			EXPECT_FALSE(sel.ui().toolButtonAddClimateFile->isEnabled());
		}
	}
}

namespace {

/*! A self-signed certificate for 127.0.0.1 made with openssl; false when that is not possible. */
bool makeCertificate(const KorvinaTest::ScratchDir & dir, QSslCertificate & cert, QSslKey & key) {
	const QString keyFile = QString::fromStdString(dir.path("key.pem"));
	const QString certFile = QString::fromStdString(dir.path("cert.pem"));
	QProcess p;
	// -nodes leaves the key without a passphrase, so QSslKey can read it without one, and
	// subjectAltName carries the IP address that is compared with the host of the request.
	p.start("openssl", { "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
		"-keyout", keyFile, "-out", certFile, "-days", "1", "-subj", "/CN=127.0.0.1",
		"-addext", "subjectAltName=IP:127.0.0.1" });
	// Covers a missing openssl too: for a process that did not start, waitForFinished() returns
	// false.
	if (!p.waitForFinished(10000) || p.exitCode() != 0)
		return false;
	QFile kf(keyFile), cf(certFile);
	if (!kf.open(QIODevice::ReadOnly) || !cf.open(QIODevice::ReadOnly))
		return false;
	key = QSslKey(kf.readAll(), QSsl::Ec);
	cert = QSslCertificate(cf.readAll());
	return !key.isNull() && !cert.isNull();
}

} // namespace

TEST(RemoteCatalogue, Tls) {
	if (!QSslSocket::supportsSsl())
		GTEST_SKIP() << "no TLS support in Qt";
	KorvinaTest::ScratchDir dir;
	QSslCertificate cert;
	QSslKey key;
	ASSERT_TRUE(makeCertificate(dir, cert, key));
	// The default configuration holds for the whole process, so each round puts it back at its
	// end.
	const QSslConfiguration original = QSslConfiguration::defaultConfiguration();

	for (bool trusted : { true, false }) {
		LoopbackCatalogueServer server;
		server.useTls(cert, key);
		server.setCredentials(USER, PASSWORD);
		server.setResponse("/files/complete_climate.json", catalogue("Station 1", "Potsdam"));
		QSslConfiguration conf = original;
		// The certificate in the list of authorities is the only difference between the two
		// rounds; it has to be there before setSettings() starts the request.
		if (trusted)
			conf.setCaCertificates(conf.caCertificates() << cert);
		QSslConfiguration::setDefaultConfiguration(conf);
		ClimateTreeSelector sel;
		shownBoxes().clear();
		sel.setSettings(settingsFor(server, dir));
		ASSERT_TRUE(server.url("").startsWith("https://"));
		if (trusted) {
			EXPECT_TRUE(waitFor([&sel]() { return sel.ui().toolButtonAddClimateFile->isEnabled(); }));
			EXPECT_TRUE(sel.catalogue().contains("Station 1"));
			EXPECT_TRUE(shownBoxes().isEmpty());
		}
		else {
			EXPECT_TRUE(waitFor([]() { return !shownBoxes().isEmpty(); }));
			EXPECT_TRUE(shownBoxes().value(0).startsWith("Remote access error|"));
			EXPECT_FALSE(sel.ui().toolButtonAddClimateFile->isEnabled());
			EXPECT_TRUE(server.m_requests.isEmpty()) << "no request, hence no credentials, reached the server";
		}
		QSslConfiguration::setDefaultConfiguration(original);
	}
}
