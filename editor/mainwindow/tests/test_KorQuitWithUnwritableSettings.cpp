#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include <Panelo/Dialogs.h>

#include "EditorTestPaths.h"
#include "KorMainWindow.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "MainWindowTestEnvironment.h"
#include "ui_KorMainWindow.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorQuitSettingsTests";

} // namespace


/*! Quitting with a settings folder that cannot be written: the window tells the user the file and
	why before it goes (the preferences of the session are lost); a writable folder says nothing. */
TEST(KorQuitWithUnwritableSettings, TheUserIsToldTheFileAndTheReason) {
	KorResources::init();
	QStringList boxes;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + "|" + text;
	};
	const QString file = QSettings(ORGANIZATION, APPLICATION).fileName();
	const QString folder = QFileInfo(file).absolutePath();

	for (const bool blocked : { false, true }) {
		SCOPED_TRACE(blocked ? "folder replaced by a file" : "writable folder");
		boxes.clear();
		std::unique_ptr<KorSettings> settings = MainWindowTest::freshSettings(ORGANIZATION, APPLICATION);
		if (blocked) {
			ASSERT_TRUE(QDir(folder).removeRecursively());
			QFile blocker(folder);
			ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
		}
		{
			KorMainWindow window;
			window.show();
			window.ui()->actionFileQuit->trigger();
			EXPECT_FALSE(window.isVisible());
		}
		if (!blocked) {
			EXPECT_TRUE(boxes.isEmpty()) << boxes.join("/").toStdString();
			continue;
		}
		ASSERT_EQ(1, boxes.size());
		EXPECT_EQ("Settings not saved|The settings could not be saved in '" + file + "': '" + folder
			+ "' is no folder. The changes of this session are lost.", boxes[0]);

		// the box as the user sees it
		const QString text = boxes[0].section('|', 1);
		QMessageBox box(QMessageBox::Critical, "Settings not saved", text, QMessageBox::Ok);
		box.show();
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		EXPECT_TRUE(box.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorMainWindow_SettingsNotSaved.png"));
		QFile::remove(folder);
	}
	Panelo::Dialogs::restoreDefaults();
	QSettings(ORGANIZATION, APPLICATION).clear();
}
