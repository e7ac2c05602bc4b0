/*
 * Checks that report settings survive a round trip through an INI file, that damaged or missing
 * entries are tolerated, and that the font size box lists and selects sizes properly. The settings
 * tests write with one object and read with another, both on the same file in a scratch folder.
 * The font size test compares the box with the sizes Qt itself reports for a font.
 */
#include <Panelo/ComboBoxFontSize.h>
#include <Panelo/ReportSettingsBase.h>

#include "ReportTestSupport.h"

#include <KorvinaTest/ScratchDir.h>

#include <QFontDatabase>
#include <QSettings>

#include <gtest/gtest.h>

#include <memory>

using namespace Panelo;

namespace {

class ReportSettingsTest : public ::testing::Test {
protected:
	void SetUp() override { PaneloTest::ensureApplication(); }

	// Opens the same file at each call. The caller owns the object, and its destruction writes
	// pending changes to disk.
	std::unique_ptr<QSettings> settings() {
		return std::unique_ptr<QSettings>(new QSettings(QString::fromStdString(m_dir.path("settings.ini")),
														QSettings::IniFormat));
	}

	KorvinaTest::ScratchDir m_dir;
};

} // namespace

TEST_F(ReportSettingsTest, DefaultsAreWrittenAndReadBack) {
	ReportSettingsBase defaults;
	EXPECT_EQ(defaults.m_activatedFrames, (std::set<int>{0, 1}));
	EXPECT_EQ(defaults.m_reportFont.family(), QString("Verdana"));
	EXPECT_EQ(defaults.m_reportFont.pointSize(), 8);
	EXPECT_EQ(defaults.m_outerBorderWidth, 1.5);
	EXPECT_EQ(defaults.m_innerBorderWidth, 0.7);
	EXPECT_EQ(defaults.numberOfFrameTypes(), 0);
	{
		// The block ends the writer's life before the file is opened again for reading.
		auto s = settings();
		defaults.write(*s);
	}
	auto s = settings();
	// Each number is followed by a blank, the last one too.
	EXPECT_EQ(s->value("ReportSettings/ActivatedFrames").toString(), QString("0 1 "));
	EXPECT_EQ(s->value("ReportSettings/CurrentPageNumbersVisible").toBool(), true);
	EXPECT_EQ(s->value("ReportSettings/ReportFont").value<QFont>(), defaults.m_reportFont);

	ReportSettingsBase read;
	// Starts from values unlike the defaults, so equality below proves that read() replaced them.
	read.m_activatedFrames = {5};
	read.m_showPageNumbers = false;
	read.m_reportFont = QFont("DejaVu Serif", 12);
	read.read(*s);
	EXPECT_EQ(read.m_activatedFrames, (std::set<int>{0, 1}));
	EXPECT_TRUE(read.m_showPageNumbers);
	EXPECT_EQ(read.m_reportFont, defaults.m_reportFont);
}

TEST_F(ReportSettingsTest, ActivatedFramesSkipUnreadablePartsAndMissingKeysKeepDefaults) {
	struct Case { const char * text; std::set<int> expected; };
	// Parts that are not whole numbers are dropped entirely: "1.5 4" gives just 4, not 1. A
	// present but empty entry means no frames, unlike a missing key.
	const Case cases[] = {
		{ " 2  x 3", {2, 3} },
		{ "", {} },
		{ "7 ", {7} },
		{ "1.5 4", {4} },
	};
	for (const Case & c : cases) {
		auto s = settings();
		s->setValue("ReportSettings/ActivatedFrames", QString(c.text));
		ReportSettingsBase read;
		read.read(*s);
		EXPECT_EQ(read.m_activatedFrames, c.expected) << "'" << c.text << "'";
		EXPECT_EQ(read.isFrameActivated(0), c.expected.count(0) > 0);
	}
	auto s = settings();
	// Removes the frame entry left by the last case, so the key is really missing.
	s->clear();
	s->setValue("ReportSettings/ReportFont", QString("no font"));
	ReportSettingsBase read;
	read.m_showPageNumbers = true;
	read.read(*s);
	EXPECT_EQ(read.m_activatedFrames, (std::set<int>{0, 1})) << "a missing key keeps every frame";
	EXPECT_TRUE(read.m_showPageNumbers);
}

TEST_F(ReportSettingsTest, FontSizeBoxInsertsTheFontSizeAndSelectsNearestSizes) {
	QFont font("DejaVu Sans");
	ASSERT_TRUE(QFontDatabase().isScalable("DejaVu Sans"));
	const QList<int> standard = QFontDatabase().pointSizes("DejaVu Sans", QString());
	// The test needs a gap at 13 with neighbours 12 and 14.
	ASSERT_TRUE(standard.contains(12) && standard.contains(14) && !standard.contains(13));
	font.setPointSize(13);
	ComboBoxFontSize box;
	box.setFontSizes(font);
	EXPECT_EQ(box.count(), standard.size() + 1);
	const int index = box.findData(13);
	ASSERT_GT(index, 0);
	EXPECT_EQ(box.itemData(index - 1).toInt(), 12);
	EXPECT_EQ(box.itemData(index + 1).toInt(), 14);
	EXPECT_EQ(box.itemText(index), QString("13"));
	EXPECT_EQ(box.currentIndex(), index);
	EXPECT_EQ(box.fontSize(), 13);

	font.setPointSize(12);
	box.setFontSizes(font);
	// The 13 inserted before is gone again, as the list is rebuilt for each font.
	EXPECT_EQ(box.count(), standard.size());
	EXPECT_EQ(box.fontSize(), 12);
	// Sizes beyond the list select its nearest end: 100 the last entry, 1 the first.
	box.setFontSize(100);
	EXPECT_EQ(box.currentIndex(), box.count() - 1);
	box.setFontSize(1);
	EXPECT_EQ(box.currentIndex(), 0);
	box.setFontSize(13);
	// 13 is equally far from 12 and 14; the larger one is expected.
	EXPECT_EQ(box.fontSize(), 14);
}
