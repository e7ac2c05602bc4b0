/*
 * Shows the material list dock at a fixed size with a small wall project loaded and saves a grab
 * of it as a PNG; on a platform other than xcb the fixture skips, so no picture is written.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QTableWidget>

#include "EditorTestPaths.h"
#include "KorConstructionGraphicsView.h"
#include "KorMaterialListWidget.h"
#include "test_KorMaterialListWidgetFixture.h"
#include "ui_KorMaterialListWidget.h"

using namespace MaterialListTest;

namespace {

class KorMaterialListWidgetScreenshots : public MaterialListFixture {
protected:
	void SetUp() override {
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
	}
};

} // namespace


TEST_F(KorMaterialListWidgetScreenshots, DockWithAssignmentTable) {
	KorConstructionGraphicsView view;
	KorMaterialListWidget widget(nullptr, &view);
	widget.resize(400, 466);
	widget.show();
	KORVINA::Project p = project({ 0.015, 0.24, 0.1, 0.01 }, { 1.0 }, { reference("Lime plaster", "plaster.m6", ZEK::Color(230, 220, 200)),
		reference("Solid brick", "brick.m6", ZEK::Color(200, 90, 60)),
		reference("Mineral wool", "wool.m6", ZEK::Color(250, 230, 120)), reference("Gypsum board", "board.m6", ZEK::Color(180, 200, 230)) });
	// Three of the four references are assigned; Gypsum board stays in the list without an
	// assignment.
	p.m_assignments.m_assignments = { material("Lime plaster", 0, 0, 0, 0), material("Solid brick", 1, 0, 1, 0),
		material("Mineral wool", 2, 0, 2, 0) };
	loadProject(p);
	widget.setAssignmentWindowVisible(true);
	widget.ui()->tableWidget->setCurrentCell(1, 1);
	// Lets pending layout and paint events run, so the grab shows the table with its current cell.
	QCoreApplication::processEvents();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorMaterialListWidget.png"));
}
