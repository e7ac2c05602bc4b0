/*
 * Renders the climate condition editor with typical contents and saves the pictures as PNG files.
 * Each test prepares a condition and passes it to grabEditor(), which opens a dialog, grabs it
 * from within the replaced modal run and lets it end as rejected. The pictures are not compared
 * with anything; the tests fail when a project cannot be loaded or a file cannot be saved.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>

#include "EditorTestPaths.h"
#include "KorClimateConditionEditDialog.h"
#include "test_KorClimateConditionFixtures.h"

using KORVINA::ClimateCond;
using namespace ClimateTest;

namespace {

class KorClimateEditScreenshots : public ClimateEditorFixture {
protected:
	// Skipping in SetUp() keeps the test body from running, so no pictures are written on other
	// platforms.
	void SetUp() override {
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
	}

	/*! Opens the editor on the condition and saves it as PNG under the name. */
	void grabEditor(ClimateCond cc, const QString & name) {
		KorClimateConditionEditDialog dialog(nullptr);
		answerDialog([&](QDialog & d) {
			// The dialog has to be shown and its pending events handled before the grab, so that
			// layout and painting are done.
			d.show();
			QCoreApplication::processEvents();
			QDir().mkpath(KORVINA_SCREENSHOT_DIR);
			EXPECT_TRUE(d.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/" + name + ".png"));
			d.hide();
		});
		// OK is not pressed, so the result stays at Rejected.
		EXPECT_FALSE(dialog.edit(cc, -1));
	}
};

} // namespace


TEST_F(KorClimateEditScreenshots, DoubleSineWithPreview) {
	ClimateCond cc = climateCondition("Outdoor temperature", ClimateCond::CT_Temperature, ClimateCond::CK_DoubleSinus);
	cc.m_para[ClimateCond::CP_MeanValue] = ZEK::Parameter("MeanValue", 10, "C");
	cc.m_para[ClimateCond::CP_Amplitude1] = ZEK::Parameter("Amplitude1", 4, "K");
	cc.m_para[ClimateCond::CP_OscPeriod1] = ZEK::Parameter("OscPeriod1", 1, "d");
	cc.m_para[ClimateCond::CP_PhaseShift1] = ZEK::Parameter("PhaseShift1", 0.7, "d");
	cc.m_para[ClimateCond::CP_Amplitude2] = ZEK::Parameter("Amplitude2", 8, "K");
	cc.m_para[ClimateCond::CP_OscPeriod2] = ZEK::Parameter("OscPeriod2", 1, "a");
	cc.m_para[ClimateCond::CP_PhaseShift2] = ZEK::Parameter("PhaseShift2", 0.67, "a");
	grabEditor(cc, "KorClimateConditionEditDialogSine");
}


TEST_F(KorClimateEditScreenshots, DataFileWithColumnList) {
	ClimateCond cc = climateCondition("Measured indoor climate", ClimateCond::CT_Temperature, ClimateCond::CK_TabulatedData);
	// The ?1 suffix selects a column of the file, so the editor opens with a choice already made.
	cc.m_filename = ZEK::Path(KORVINA_EDITOR_TEST_DATA_DIR "/cc/unitColumns.tsv?1");
	cc.m_para[ClimateCond::CP_MaxClippingValue] = ZEK::Parameter("MaxClippingValue", 21.5, "C");
	grabEditor(cc, "KorClimateConditionEditDialogDataFile");
}


TEST_F(KorClimateEditScreenshots, DataFileOfAProjectWithItsOwnClimateFolder) {
	// the example WallHM: "Climate Database" is its own climate folder
	const std::string dir = m_dir.path("WallHM");
	// Works on a copy in the scratch folder, which leaves the example in the source tree
	// untouched.
	std::filesystem::copy(KORVINA_SOURCE_DIR "/examples/WallHM", dir, std::filesystem::copy_options::recursive);
	m_handler->loadProject(nullptr, QString::fromStdString(dir + "/WallHM.k6p"), true);
	// Both assertions guard what follows: front() needs a loaded, non-empty list, and the name
	// confirms that the picture shows the intended condition.
	ASSERT_TRUE(m_handler->isValid());
	ASSERT_EQ(climateConditions().front().m_name, "FacadeRadiation");
	grabEditor(climateConditions().front(), "KorClimateConditionEditDialogDataFileOwnFolder");
}
