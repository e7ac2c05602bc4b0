// Pictures of the remote solver page and the result dialog for a person to look at.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorRemoteSolverResultDownloadDialog.h"
#include "KorRemoteSolverSubmitWidget.h"
#include "SimulationTestEnvironment.h"
#include "../../../remotesolver/tests/LoopbackSolverServer.h"

using Server = LoopbackSolverServer;

namespace {

// The directory is made first because saving a pixmap does not create missing folders. A failed
// save is a non-fatal failure, so the remaining picture is still taken.
void saveRemoteScreenshot(QWidget & widget, const QString & name) {
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name));
}

} // namespace


TEST(KorRemoteSolverScreenshots, PageAndResultDialog) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorvinaTest::ScratchDir dir;
	SimulationTest::EditorObjects objects;
	SimulationTest::TestAppInterface app;
	objects.openWall1D(dir.path("project"));

	Server server;
	// Replies are registered by request type: 1 is the login, 8 the solver list and 4 the job
	// list. They have to be in place before the Login click below sets off these requests.
	server.reply(1, Server::message(100));
	server.reply(8, Server::list(107, { "Korvina_6.1", "Korvina_6.0", "Korvina_7.0" }));
	// The fourth job has one line more in front and one more at the end than the first three. It
	// must still give a row, as the wait below expects four.
	server.reply(4, Server::list(102, {
		"Korvina_6.1\njob17/Wall1D.k6p\nProcessed\nstarted\\|Ready for download: 2.4 MB",
		"Korvina_6.1\njob18/Roof with a long project name.k6p\nRunning\nt = 12.5 d (25 %)",
		"Korvina_6.0\njob19/Wall1D.k6p\nQueued (position 2)\n",
		"bert\nKorvina_6.1\njob20/Other.k6p\nRunning\nt = 3 d\nno" }));
	KorRemoteSolverSubmitWidget page;
	page.resize(720, 620);
	page.show();
	page.findChild<QComboBox *>("comboBoxServerIP")->setEditText("127.0.0.1");
	page.findChild<QLineEdit *>("lineEditServerPort")->setText(QString::number(server.port()));
	page.findChild<QLineEdit *>("lineEditUser")->setText("anna");
	page.findChild<QLineEdit *>("lineEditPassword")->setText("secret");
	page.findChild<QPushButton *>("pushButtonLogin")->click();
	QTableWidget * table = page.findChild<QTableWidget *>("tableWidgetStatus");
	// The page fills through the event loop, so the picture has to wait for the four rows and an
	// enabled Submit button.
	ASSERT_TRUE(Server::waitFor([&]() { return table->rowCount() == 4
		&& page.findChild<QPushButton *>("pushButtonSubmit")->isEnabled(); }));
	table->selectRow(0);
	QCoreApplication::processEvents();
	saveRemoteScreenshot(page, "remote_solver_page.png");

	// The hook replaces the modal run of the dialog, which would otherwise wait for a person. It
	// shows the dialog just long enough to grab it and answers Rejected, as if the user had
	// cancelled.
	Panelo::Dialogs::hooks().exec = [](QDialog & dialog) {
		dialog.show();
		QCoreApplication::processEvents();
		saveRemoteScreenshot(dialog, "remote_solver_result_dialog.png");
		dialog.hide();
		return static_cast<int>(QDialog::Rejected);
	};
	KorRemoteSolverResultDownloadDialog dlg(&page);
	// The test creates no archive at this path; the picture needs only its name.
	dlg.processDownloadedFile(QString::fromStdString(dir.path("job17.7z")));
}
