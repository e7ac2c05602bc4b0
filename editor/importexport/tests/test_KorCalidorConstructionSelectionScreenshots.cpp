// A picture of the Calidor construction selection for a person to look at; only on a virtual X server.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include "EditorTestPaths.h"
#include "KorCalidorConstructionSelectionDialog.h"
#include "KorCalidorProjectReader_v3_4_3_5.h"

TEST(KorCalidorConstructionSelectionScreenshots, RoomConstructionsOfTwoRooms) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorCalidorProjectReader_v3_4_3_5 reader;
	KorCalidorProject project;
	QVector<KorImportMessage> messages;
	QString error;
	ASSERT_TRUE(reader.readProject(KORVINA_EDITOR_TEST_DATA_DIR "/imp/house.rmxml", project, messages, error));

	KorCalidorConstructionSelectionDialog dialog(nullptr);
	dialog.setProjectData(project);
	dialog.show();
	QCoreApplication::processEvents();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(dialog.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorCalidorConstructionSelectionDialog.png"));
}
