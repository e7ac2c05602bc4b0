#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QSettings>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "KorMainWindow.h"
#include "KorNewProjectWizardDialog.h"
#include "KorResources.h"
#include "KorSettings.h"
#include "MainWindowTestEnvironment.h"

namespace {

const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMainwindowWizardTests";

/*! File > New runs the new-project wizard over the main window; cancelling it opens no project. */
TEST(KorNewProjectWizardWiring, FileNewRunsTheWizard) {
	KorResources::init();
	KorvinaTest::ScratchDir dir;
	QSettings(ORGANIZATION, APPLICATION).clear();
	std::unique_ptr<KorSettings> settings(new KorSettings(ORGANIZATION, APPLICATION));
	settings->setDefaults();
	settings->m_directories[0] = QString::fromStdString(dir.path("db"));
	settings->m_directories[1] = QString::fromStdString(dir.path("userdb"));
	MainWindowTest::declineDataUpgrade();
	{
		KorMainWindow window;
		int runs = 0;
		Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
			++runs;
			KorNewProjectWizardDialog * wizard = qobject_cast<KorNewProjectWizardDialog *>(&dialog);
			EXPECT_NE(wizard, nullptr) << dialog.metaObject()->className();
			EXPECT_EQ(dialog.parentWidget(), &window);
			return int(QDialog::Rejected);
		};
		QAction * fileNew = window.findChild<QAction *>("actionFileNew");
		ASSERT_NE(fileNew, nullptr);
		fileNew->trigger();
		EXPECT_EQ(runs, 1);
		EXPECT_FALSE(window.projectHandler().isValid());
		// the wizard is released after its run
		EXPECT_TRUE(window.findChildren<KorNewProjectWizardDialog *>().isEmpty());
		Panelo::Dialogs::restoreDefaults();
	}
	settings.reset();
	QSettings(ORGANIZATION, APPLICATION).clear();
}

} // namespace
