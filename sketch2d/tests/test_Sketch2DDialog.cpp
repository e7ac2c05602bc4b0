/*
 * Checks how settings travel through the sketch dialog: they are set as one structure, spread to
 * the sketch widget, its scene and the visibility panel, and gathered again by settings(). The
 * cases differ in what is present: data without settings, data followed by settings, and settings
 * without data. The scene comes with the data, so the order of setData() and setSettings() decides
 * which settings come back.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QSignalSpy>

#include <PLANO/GraphicsScene2D.h>
#include <PLANO/ItemVisibilityWidget.h>
#include <PLANO/SidePanel.h>
#include <PLANO/Sketch2DDialog.h>
#include <PLANO/ToolBar.h>
#include <PLANO/Widget2DView.h>

#include "SketchFixtures.h"

using namespace PLANO;

namespace {

// The numbers are Qt::CheckState values: 0 is unchecked, 1 partially checked (greyed) and 2
// checked.
ObjectVisibilities visibilities(int materials, int interfaces, int contacts, int initials, int sources, int outputs) {
	ObjectVisibilities v;
	v.m_materials = materials;
	v.m_interfaces = interfaces;
	v.m_contactConditions = contacts;
	v.m_initialConditions = initials;
	v.m_fieldConditions = sources;
	v.m_outputs = outputs;
	return v;
}


/*! Settings with everything away from the defaults. */
ConstructionViewSettings customSettings() {
	ConstructionViewSettings s;
	s.m_viewProperties.m_objectVisibilities = visibilities(1, 2, 0, 0, 1, 0);
	s.m_viewProperties.m_gridVisible = true;
	s.m_viewProperties.m_gridColor = QColor(1, 2, 3);
	s.m_chainProperties.m_unit = "cm";
	s.m_chainProperties.m_space = 30;
	MeasurementChainInfo chain;
	MeasurementChainElementInfo a;
	a.m_xEnd = 2;
	chain.m_elements = { a };
	s.m_measurementChains = { chain };
	// One style goes into all three maps under different names, so a mix-up of the maps shows in
	// the keys.
	AreaStyle style;
	style.m_alpha = 50;
	s.m_outputStyles["Out"] = style;
	s.m_sourceStyles["Src"] = style;
	s.m_initialStyles["Init"] = style;
	s.m_reportScaleFactor = 2.5;
	s.m_reportLabelScaleFactor = 0.3;
	return s;
}

} // namespace


TEST(Sketch2DDialog, DefaultsWithDataAndNoSettings) {
	Sketch2DDialog dialog;
	EXPECT_TRUE(dialog.m_toolBar->isHidden());
	EXPECT_NE(dialog.m_widgetView->parentWidget(), &dialog);	// sits in the container beside the panel
	dialog.setData(SketchFixtures::twoMaterialsInARow());
	const ConstructionViewSettings s = dialog.settings();
	// With data and no settings, the two kinds of condition and the outputs start checked, while
	// materials, interfaces and contact conditions start unchecked.
	EXPECT_EQ(s.m_viewProperties.m_objectVisibilities, visibilities(0, 0, 0, 2, 2, 2));
	EXPECT_TRUE(s.m_outputStyles.empty());
	EXPECT_TRUE(s.m_sourceStyles.empty());
	EXPECT_TRUE(s.m_initialStyles.empty());
	EXPECT_EQ(s.m_reportScaleFactor, 1.0);
	EXPECT_EQ(s.m_reportLabelScaleFactor, 4.5);
	EXPECT_TRUE(s.m_measurementChains.empty());
	EXPECT_EQ(s.m_chainProperties, dialog.m_widgetView->scene()->measurementChainProperties());
	EXPECT_EQ(s.m_viewProperties.m_gridVisible, dialog.m_widgetView->scene()->gridVisible());
}


TEST(Sketch2DDialog, SettingsPassThroughAndReachTheSketch) {
	Sketch2DDialog dialog;
	dialog.setData(SketchFixtures::twoMaterialsInARow());
	// Attached before setSettings(), so the count of 0 further down shows that filling the panel
	// from settings does not send valueChanged as a user's click does.
	QSignalSpy panelSignals(dialog.m_visibilityWidget, &ItemVisibilityWidget::valueChanged);
	const ConstructionViewSettings given = customSettings();
	dialog.setSettings(given);
	dialog.setSidePanelVisible(false);
	EXPECT_TRUE(dialog.m_widgetView->m_sidePanel->isHidden());
	EXPECT_FALSE(dialog.m_widgetView->m_toolBar->isHidden());

	EXPECT_EQ(panelSignals.count(), 0);
	GraphicsScene2D * scene = dialog.m_widgetView->scene();
	EXPECT_EQ(scene->objectVisibilities(), given.m_viewProperties.m_objectVisibilities);
	EXPECT_EQ(dialog.m_visibilityWidget->visibilities(), given.m_viewProperties.m_objectVisibilities);

	const ConstructionViewSettings back = dialog.settings();
	EXPECT_EQ(back, given);
	EXPECT_EQ(back.m_reportScaleFactor, 2.5);
	EXPECT_EQ(back.m_reportLabelScaleFactor, 0.3);
	EXPECT_EQ(dialog.viewProperties(), given.m_viewProperties);
	EXPECT_EQ(dialog.measurementChains(), given.m_measurementChains);
	EXPECT_EQ(dialog.measurementChainProperties(), given.m_chainProperties);

	// a click in the panel changes the sketch at once; the settings follow the panel
	QCheckBox * first = dialog.m_visibilityWidget->findChildren<QCheckBox *>().first();
	ASSERT_EQ(first->checkState(), Qt::PartiallyChecked);	// materials greyed
	// The first check box found must be the one for materials; the check before the click guards
	// this. The click takes the materials from 1 to 0.
	first->click();
	EXPECT_EQ(panelSignals.count(), 1);
	EXPECT_EQ(scene->objectVisibilities().m_materials, 0);
	EXPECT_EQ(dialog.settings().m_viewProperties.m_objectVisibilities.m_materials, 0);
	// The widget's own view properties still hold the default visibilities, not the given 1, 2, 0,
	// 0, 1, 0. The dialog's settings therefore have to take the visibilities from the panel.
	EXPECT_EQ(dialog.m_widgetView->viewProperties().m_objectVisibilities, visibilities(0, 0, 0, 2, 2, 2));
	EXPECT_EQ(dialog.settings().m_reportScaleFactor, 2.5);
}


TEST(Sketch2DDialog, SettingsBeforeDataKeepStylesAndVisibilities) {
	Sketch2DDialog dialog;
	const ConstructionViewSettings given = customSettings();
	dialog.setSettings(given);
	const ConstructionViewSettings back = dialog.settings();
	// Chains and their properties live in the scene, which is not there before setData(), so they
	// come back as defaults. Styles, visibilities and the label scale are kept outside the scene
	// and come back as given.
	EXPECT_TRUE(back.m_measurementChains.empty());
	EXPECT_EQ(back.m_chainProperties, MeasurementChainProperties());
	EXPECT_EQ(back.m_outputStyles, given.m_outputStyles);
	EXPECT_EQ(back.m_sourceStyles, given.m_sourceStyles);
	EXPECT_EQ(back.m_initialStyles, given.m_initialStyles);
	EXPECT_EQ(back.m_viewProperties.m_objectVisibilities, given.m_viewProperties.m_objectVisibilities);
	EXPECT_EQ(back.m_reportLabelScaleFactor, 0.3);
}
