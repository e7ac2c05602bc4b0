// A picture of the conversion log of a version-5 project with a renamed climate condition, an
// assignment beyond the grid and an output without grid; only on a virtual X server.
#include "test_KorProjectImportFixture.h"

#include <fstream>
#include <sstream>

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>

#include "EditorTestPaths.h"

class KorProjectImportDialogScreenshots : public KorProjectImportTest {};

TEST_F(KorProjectImportDialogScreenshots, LogWithRenamesAndRemovals) {
	if (QGuiApplication::platformName() != "xcb")
		GTEST_SKIP() << "screenshots are taken on a virtual X server only";
	std::ifstream in(KORVINA_EDITOR_TEST_DATA_DIR "/k5/Wall1D.kpj", std::ios::binary);
	std::ostringstream buffer;
	buffer << in.rdbuf();
	std::string text = buffer.str();
	const std::pair<std::string, std::string> edits[] = {
		{ "NAME          = Outside temperature", "NAME          = Ou/re" },
		{ "TEMPER        = Outside temperature", "TEMPER        = Ou/re" },
		{ "RANGE           = 10 0 15 0", "RANGE           = 10 0 40 0" },
		{ "OUTPUT_GRID   = hourly\n", "" },
	};
	for (const auto & e : edits)
		text.replace(text.find(e.first), e.first.size(), e.second);

	m_settings->m_directories[KorSettings::MaterialDatabase] = KORVINA_SOURCE_DIR "/examples/Wall1D/materials";
	QDir().mkpath(path("converted"));
	m_target = path("converted/Wall1D.k6p");
	Panelo::Dialogs::hooks().exec = [this](QDialog & d) {
		if (qobject_cast<KorProjectImportClimateSelectionDialog *>(&d) != nullptr)
			return int(QDialog::Accepted);
		d.show();
		QCoreApplication::processEvents();
		QDir().mkpath(KORVINA_SCREENSHOT_DIR);
		EXPECT_TRUE(d.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorProjectImportDialogLog.png"));
		m_openEnabled = d.findChild<QPushButton *>("pushButtonOpen")->isEnabled();
		return int(QDialog::Rejected);
	};
	convertBytes(text, "Wall1D.kpj");
	// the assignment outside the grid is removed, and the elements it covered are named: a wall
	// without them would be calculated cut in two, so the project is not offered
	EXPECT_EQ(errorCount(), 4) << log().toStdString();
	EXPECT_TRUE(log().contains("No material is assigned to 6 of the 16 elements")) << log().toStdString();
	EXPECT_FALSE(m_openEnabled);
}
