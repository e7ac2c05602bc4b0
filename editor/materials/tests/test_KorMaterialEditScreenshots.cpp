#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QLocale>
#include <QTabWidget>

#include "EditorTestPaths.h"
#include "KorMaterialEditDialog.h"
#include "KorMaterialEditWidget.h"
#include "KorSettings.h"
#include "MaterialEditFixtures.h"

using namespace MaterialEditFixtures;

TEST(KorMaterialEditScreenshots, EditorOnItsMoistureStoragePage) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken under xvfb-run only";
	std::unique_ptr<KorSettings> settings = makeSettings(QString(), QString());
	// numbers as the language handler shows them
	const QLocale previous;
	QLocale english(QLocale::English);
	english.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
	QLocale::setDefault(english);
	KorMaterialEditDialog dialog(nullptr);
	dialog.setLanguage("en");
	dialog.resize(1200, 800);
	PORA::Material brick = hygrothermalMaterial();
	brick.m_identification.m_producer.setString("Example brickworks", "en");
	brick.m_identification.m_date = "05.03.2019";
	brick.m_identification.m_comments.setString("Solid clay brick, fired, for masonry walls.", "en");
	dialog.editWidget()->setMaterial(brick);
	QTabWidget * tabs = dialog.findChild<QTabWidget *>("tabWidget");
	tabs->setCurrentWidget(dialog.findChild<QWidget *>("tabMoistureStorage"));
	dialog.show();
	QCoreApplication::processEvents();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(dialog.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorMaterialEditDialog_moistureStorage.png"));

	tabs->setCurrentIndex(0);
	QCoreApplication::processEvents();
	EXPECT_TRUE(dialog.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorMaterialEditDialog_identification.png"));
	dialog.hide();
	QLocale::setDefault(previous);
}
