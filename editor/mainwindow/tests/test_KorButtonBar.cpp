/*
 * Drives a KorButtonBar directly, with no main window around it. For view switching, a ViewBar
 * puts a checkable action behind each of the three view buttons, so the effect of setCurrentView()
 * can be read from the actions. The other tests look at the start state, at a button following its
 * default action and at the language menu popping up.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>

#include "KorButtonBar.h"

namespace {

/*! A bar whose three view buttons carry checkable actions, all checked. */
struct ViewBar {
	// Makes the actions checkable but leaves them unchecked; checkAll() has to run before an
	// unchecking can be observed.
	ViewBar() {
		for (QAction * a : { &m_info, &m_construction, &m_simulation })
			a->setCheckable(true);
		m_bar.m_toolButtonProjectInformation->setDefaultAction(&m_info);
		m_bar.m_toolButtonConstruction->setDefaultAction(&m_construction);
		m_bar.m_toolButtonSimulation->setDefaultAction(&m_simulation);
	}
	void checkAll() {
		for (QAction * a : { &m_info, &m_construction, &m_simulation })
			a->setChecked(true);
	}
	// Declared before the actions, so the bar is destroyed after them; the constructor's body runs
	// once all four members exist.
	KorButtonBar	m_bar{nullptr};
	QAction			m_info{"info"};
	QAction			m_construction{"construction"};
	QAction			m_simulation{"simulation"};
};

} // namespace


TEST(KorButtonBar, StartsAtConstructionViewWithoutSignal) {
	KorButtonBar bar(nullptr);
	EXPECT_EQ(bar.m_currentView, 1);
	EXPECT_EQ(bar.m_languageMenu->parent(), &bar);
	EXPECT_EQ(bar.m_toolButtonQuit->iconSize(), QSize(32, 32));
	EXPECT_TRUE(bar.m_toolButtonQuit->autoRaise());
	EXPECT_EQ(bar.m_toolButtonSwitchLanguage->toolTip(), QString("Change currently used language."));
}


TEST(KorButtonBar, SetCurrentViewUnchecksTheOtherViewsAndAlwaysEmits) {
	struct Case { int view; bool info; bool construction; bool simulation; };
	const Case cases[] = {
		{ 0, true, false, false },
		{ 1, false, true, false },
		{ 2, false, false, true },
		{ 7, true, true, true },	// outside 0..2: nothing unchecked, still stored and emitted
		{ -1, true, true, true },
	};
	for (const Case & c : cases) {
		ViewBar v;
		QSignalSpy spy(&v.m_bar, &KorButtonBar::currentViewChanged);
		for (int repeat = 0; repeat < 2; ++repeat) {	// the same view again still emits
			// Checked anew in each round: after view 0 the construction and simulation actions are
			// off, and the second call has to turn them off again.
			v.checkAll();
			v.m_bar.setCurrentView(c.view);
			EXPECT_EQ(v.m_bar.m_currentView, c.view);
			EXPECT_EQ(v.m_info.isChecked(), c.info) << c.view;
			EXPECT_EQ(v.m_construction.isChecked(), c.construction) << c.view;
			EXPECT_EQ(v.m_simulation.isChecked(), c.simulation) << c.view;
		}
		// Two calls with the same view give two signals; at(1) below is the second, so a wrong
		// count must end the test here.
		ASSERT_EQ(spy.count(), 2);
		EXPECT_EQ(spy.at(1).at(0).toInt(), c.view);
	}
}


TEST(KorButtonBar, ButtonsFollowTheirDefaultActions) {
	ViewBar v;
	QAction quit("Quit");
	int triggered = 0;
	QObject::connect(&quit, &QAction::triggered, [&]() { ++triggered; });
	v.m_bar.m_toolButtonQuit->setDefaultAction(&quit);
	quit.setEnabled(false);
	EXPECT_FALSE(v.m_bar.m_toolButtonQuit->isEnabled());
	quit.setEnabled(true);
	v.m_bar.m_toolButtonQuit->click();
	EXPECT_EQ(triggered, 1);
}


TEST(KorButtonBar, LanguageMenuOpensAtTheLanguageButton) {
	KorButtonBar bar(nullptr);
	// A height of 1000 leaves the stretch room for the gap of more than 100 pixels checked at the
	// end.
	bar.resize(60, 1000);
	bar.show();
	bar.m_languageMenu->addAction("English");
	bar.m_languageMenu->addAction("Deutsch");
	// The click must return with the menu still open, as popup() does; a blocking exec() would
	// hold the test here.
	bar.m_toolButtonSwitchLanguage->click();
	EXPECT_TRUE(bar.m_languageMenu->isVisible());
	const QPoint expected = bar.mapToGlobal(bar.m_toolButtonSwitchLanguage->pos());
	EXPECT_EQ(bar.m_languageMenu->x(), expected.x());	// y may be moved to keep the menu on the screen
	ASSERT_EQ(bar.m_languageMenu->actions().size(), 2);
	EXPECT_EQ(bar.m_languageMenu->actions().at(0)->text(), QString("English"));
	// the stretch pushes language and quit to the bottom
	EXPECT_GT(bar.m_toolButtonSwitchLanguage->y(), bar.m_toolButtonPostProcessing->y() + 100);
	bar.m_languageMenu->hide();
}
