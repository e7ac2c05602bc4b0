/*
 * Saves pictures of KorClimateTreeSelector on prepared scratch databases into
 * KORVINA_SCREENSHOT_DIR. The files are written first, then the selector is built, shown and
 * grabbed. Only the saving is checked, not how the picture looks.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QTreeWidget>

#include "EditorTestPaths.h"
#include "KorClimateTreeSelector.h"
#include "test_KorClimateTreeFixtures.h"

using namespace ClimateTreeTest;
using C = WTX::ClimateDataLoader;

namespace {

class KorClimateTreeScreenshots : public ClimateDbFixture {
protected:
	// Skipping here keeps the test bodies from running on platforms other than xcb.
	void SetUp() override {
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
	}
};

} // namespace


TEST_F(KorClimateTreeScreenshots, BothDatabasesWithQuantityBars) {
	writeClimateFile(builtIn("Europe/Germany/Dresden.c6b"));
	ClimateFile fileDef;
	fileDef.missing = bit(C::Rain);
	writeClimateFile(builtIn("Europe/Germany/Potsdam.c6b"), fileDef);
	// Replaces the mask instead of adding to it, so Oslo has rain values but lacks the wind
	// direction that driving rain also needs.
	fileDef.missing = bit(C::LongWaveCounterRadiation) | bit(C::WindDirection);
	writeClimateFile(builtIn("Europe/Norway/Oslo.c6b"), fileDef);
	writeClimateFile(builtIn("North America/Canada/Ottawa.c6b"));
	fileDef.missing = bit(C::RelativeHumidity) | bit(C::Rain);
	writeClimateFile(user("Europe/Germany/Holzkirchen measured 2019.c6b"), fileDef);
	writeClimateFile(user("Test site.c6b"));

	KorClimateTreeSelector selector(nullptr);
	selector.resize(600, 309);
	selector.show();
	ASSERT_TRUE(selector.selectClimateByName("Potsdam"));
	// Lets pending layout and paint events run before the widget is grabbed.
	QCoreApplication::processEvents();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(selector.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorClimateTreeSelector.png"));
}


TEST_F(KorClimateTreeScreenshots, UnreadableFilesNamedBelowTheTree) {
	writeClimateFile(builtIn("Europe/Germany/Dresden.c6b"));
	writeClimateFile(user("Test site.c6b"));
	m_dir.write("user/Europe/Broken measurement.c6b", "no climate data");
	// Starts like a climate file but ends at once, unlike the file above, which is wrong from its
	// first characters.
	m_dir.write("user/Europe/Half copied.c6b", "CLDF");

	KorClimateTreeSelector selector(nullptr);
	selector.resize(600, 309);
	selector.show();
	QCoreApplication::processEvents();
	// Saving a pixmap does not create directories, so the target must exist first.
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(selector.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorClimateTreeSelectorUnreadable.png"));
}
