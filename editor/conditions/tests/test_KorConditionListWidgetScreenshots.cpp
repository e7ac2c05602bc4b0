/*
 * Shows the field condition list beside the construction view, lets the current row highlight its
 * assignments there, and saves a picture of the window.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>

#include "EditorTestPaths.h"
#include "test_KorConditionListWidgetFixture.h"

using namespace ConditionListTest;

namespace {

class KorConditionListWidgetScreenshots : public ConditionListFixture {
protected:
	void SetUp() override {
		// Skipping in SetUp() also skips the test body, so no project is loaded on other
		// platforms.
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "screenshots are taken under xvfb-run";
		ConditionListFixture::SetUp();
	}
};

} // namespace


TEST_F(KorConditionListWidgetScreenshots, SourcesDockWithHighlightedAssignments) {
	project().m_assignments.m_assignments.push_back(assignment(Assignment::AT_FieldCondition, "Rain leak", 4, 0, 5, 1));
	QWidget window;
	QHBoxLayout * layout = new QHBoxLayout(&window);
	KorConditionListWidget * list = new KorConditionListWidget(&window, 3, m_view.get());
	layout->addWidget(m_view.get(), 3);
	layout->addWidget(list, 2);
	window.resize(1100, 400);
	// From here the fixture's AppInterface passes highlights on to the view, where they become
	// items.
	m_app.m_view = m_view.get();
	reportAll();
	window.show();
	list->setAssignmentWindowVisible(true);
	table(*list)->setCurrentCell(1, 1);
	for (int i = 0; i < 3; ++i)
		QCoreApplication::processEvents();
	m_view->resetZoom();	// fit the laid-out view
	QCoreApplication::processEvents();

	// One item for the fixture's cell (2, 2) and one for the block added above.
	EXPECT_EQ(m_view->highlightItems().size(), 2);
	EXPECT_TRUE(table(*list)->item(1, 1)->isSelected());
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(window.grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/KorConditionListWidgetSources.png"));

	// The layout made the view a child of the window, but m_view owns it. Without detaching it
	// here, the window's destructor would delete it and the fixture would delete it again.
	m_app.m_view = nullptr;
	layout->removeWidget(m_view.get());
	m_view->setParent(nullptr);
}
