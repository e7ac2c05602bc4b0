/*
 * Draws a small wall in the real construction widget, selects two cells and saves the grabbed
 * picture as a PNG for people to look at. The test asserts that the picture could be saved, not
 * what it shows. It needs the xcb platform and is skipped on others.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>

#include "ConstructionTestFixtures.h"
#include "EditorTestPaths.h"
#include "KorConstructionGraphicsView.h"
#include "KorConstructionWidget.h"

using namespace ConstructionTest;
using KORVINA::Assignment;

namespace {

class KorConstructionScreenshots : public ConstructionFixture {
protected:
	void SetUp() override {
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
	}
};

} // namespace


TEST_F(KorConstructionScreenshots, WidgetWithSelection) {
	KORVINA::Project p = wallProject();
	p.m_disc.XSteps.m_data = { 0.015, 0.2, 0.06, 0.175, 0.01 };
	p.m_disc.YSteps.m_data = { 0.3, 0.4, 0.3 };
	p.m_assignments.m_assignments = {
		assignment(Assignment::AT_Material, "Brick", 0, 0, 4, 2),
		assignment(Assignment::AT_Material, "Insulation", 2, 0, 2, 2),
		assignment(Assignment::AT_Interface, "Outside", 0, 0, 0, 2, Assignment::AL_Left),
		assignment(Assignment::AT_ContactCondition, "Gap", 3, 1, 3, 1, Assignment::AL_Left),
		coordinate(0.1, 0.5)
	};
	p.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, "VOID", 4, 2, 4, 2));
	KorConstructionWidget widget(nullptr);
	widget.resize(1396, 520);
	widget.show();
	loadProject(p);
	QCoreApplication::processEvents();
	// The four numbers are left, top, right and bottom, so this marks columns 1 and 2 of row 1.
	// The event loop runs before and after, so that pending layout and paint work is done before
	// the grab.
	widget.constructionView()->selectCells(ZEK::rectangle<unsigned int>(1, 1, 2, 1));
	QCoreApplication::processEvents();
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(widget.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorConstructionWidget.png"));
}
