// A picture of the FMU export dialog for a person to look at; only on a virtual X server.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include <KORVINA/Project.h>

#include <Panelo/Dialogs.h>

#include <ZEK/QuantityManager.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorFMIExportDialog.h"
#include "KorSettings.h"

TEST(KorFMIExportDialogScreenshots, InputsOutputsAndPipeOutputs) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	KorSettings settings("KorvinaTest", "EditorImportexportScreenshots");
	settings.m_quantityManager.read(ZEK::QuantityManager::builtInQuantityList());

	// the pipe wall: two inputs, three scalar outputs, four pipe outputs
	KORVINA::Project project;
	project.readXML(KORVINA_EDITOR_TEST_DATA_DIR "/fmu/PipeWall.k6p");
	project.clean();

	KorFMIExportDialog dialog(nullptr);
	Panelo::Dialogs::hooks().exec = [](QDialog & d) {
		d.show();
		QCoreApplication::processEvents();
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		EXPECT_TRUE(d.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorFMIExportDialog.png"));
		d.reject();
		return d.result();
	};
	EXPECT_EQ(dialog.edit(ZEK::Path("/home/user/Projects/Pipe Wall.k6p"), project), QDialog::Rejected);
	EXPECT_EQ(dialog.m_variables.size(), 9u);
}
