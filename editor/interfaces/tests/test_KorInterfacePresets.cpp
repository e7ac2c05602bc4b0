// The indoor, outdoor and ground pages of the interface editor: preset lists, the page shown
// for each model, which editor is filled or reset when, and what the pages store.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStackedWidget>

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <Panelo/Dialogs.h>

#include "test_KorInterfaceEditWidgetBaseFixture.h"
#include "KorInterfaceEditWidgetGround.h"
#include "KorInterfaceEditWidgetIndoor.h"
#include "KorInterfaceEditWidgetOutdoor.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

// Finds the widgets by the object names in their forms. A widget renamed in a form therefore
// breaks these tests when they run, not when they are compiled.
class PresetTest : public InterfaceEditorFixture {
protected:
	// Hooks are shared by all tests of the program, so each test puts the defaults back when it
	// ends.
	~PresetTest() override { Panelo::Dialogs::restoreDefaults(); }

	// Gives the object name of the page, not its index, so pages may be reordered in the form
	// without changing the tests.
	static QString currentPage(QWidget & w, const char * stack) {
		return child<QStackedWidget>(w, stack)->currentWidget()->objectName();
	}
	static Panelo::ValidatingLineEdit * edit(QWidget & w, const char * editor, const char * name) {
		// The search goes through the editor first, because the same field name occurs in several
		// editors. "lineEditOutdoorAlpha", for example, exists in both the user data and the
		// ASHRAE 160 editor of the outdoor page.
		QWidget * e = child<QWidget>(w, editor);
		return e == nullptr ? nullptr : child<Panelo::ValidatingLineEdit>(*e, name);
	}
	/*! Chooses the preset with that item data as the user does. */
	static void choose(QWidget & w, const char * combo, int value) {
		// Looks the entry up by its data, so the order of the presets does not matter. findData()
		// gives -1 for a value that is not offered, and the combo box then has no current entry.
		// Choosing the entry that is already current emits no change signal.
		QComboBox * c = child<QComboBox>(w, combo);
		c->setCurrentIndex(c->findData(value));
	}
	/*! An interface without any parameter (a new one holds orientation and inclination). */
	static Interface cleared() {
		Interface iface;
		// With every parameter cleared, whatever is set after storeInterface() was written by the
		// page under test.
		for (ZEK::Parameter & p : iface.m_para)
			p.clear();
		return iface;
	}
};

} // namespace


TEST_F(PresetTest, NewInterfaceShowsTheDefaultModelsOnTheirConstantPages) {
	// One default interface fills all three pages, although its type can match only one of them.
	// Each page must fall back to its own default model.
	const Interface iface;
	KorInterfaceEditWidgetIndoor indoor;
	KorInterfaceEditWidgetOutdoor outdoor;
	KorInterfaceEditWidgetGround ground;
	indoor.populateUi(iface);
	outdoor.populateUi(iface);
	ground.populateUi(iface);

	// One row for each page: the number of presets, the model expected to be current, and the
	// stacked widget with the page that belongs to the model.
	const struct { QWidget * w; const char * combo; int count; int data; const char * stack; const char * page; } rows[] = {
		{ &indoor, "comboBoxIndoorPresets", 8, Interface::CTI_IndoorDIN4108_2001Horizontal, "stackedWidgetIndoorConditions", "page_indoorPresets" },
		{ &outdoor, "comboBoxOutdoorPresets", 3, Interface::CTO_OutdoorDIN4108, "stackedWidget", "pageOutdoorConstData" },
		{ &ground, "comboBoxGroundPresets", 4, Interface::CTG_GroundDIN4108_B2_G1M, "stackedWidgetGround", "pageGroundConstData" },
	};
	for (const auto & row : rows) {
		SCOPED_TRACE(row.combo);
		QComboBox * combo = child<QComboBox>(*row.w, row.combo);
		EXPECT_EQ(combo->count(), row.count);
		EXPECT_EQ(combo->currentData().toInt(), row.data);
		EXPECT_EQ(currentPage(*row.w, row.stack), row.page);
	}
	EXPECT_EQ(child<QComboBox>(indoor, "comboBoxIndoorPresets")->itemText(1),
		"German Standard DIN 4108-3 from 2001, heat flow direction horizontal and upwards [IndoorDIN4108_2001Horizontal]");
	EXPECT_EQ(child<QComboBox>(outdoor, "comboBoxOutdoorPresets")->itemText(1), "Location climate");
	// The constant pages are filled by populateUi() alone, as no preset has been chosen yet.
	EXPECT_DOUBLE_EQ(edit(indoor, "widgetConstConditions", "lineEditTemperature")->text().toDouble(), 20);
	EXPECT_DOUBLE_EQ(edit(outdoor, "widgetOutdoorConst", "lineEditTemperature")->text().toDouble(), -10);
	EXPECT_DOUBLE_EQ(edit(ground, "widgetGroundConst", "lineEditTemperature")->text().toDouble(), 10);
}


TEST_F(PresetTest, ChoosingWTAResetsItsEditorOpeningAStoredOneKeepsItsValues) {
	KorInterfaceEditWidgetIndoor indoor;
	Interface stored = newInterface(Interface::IT_EngineeringIndoor);
	stored.m_climateTypeIndoor = Interface::CTI_IndoorWTA;
	stored.m_indoorWTAType = Interface::IWTA_IndoorWTAHighLoad;
	// The value 6 is followed through the whole test. The WTA page must not show it, but it must
	// still be there when the user data model is chosen at the end.
	setPara(stored, Interface::IP_CustomIndoorHeatTransferCoefficient, 6, "W/m2K");
	indoor.populateUi(stored);
	EXPECT_EQ(currentPage(indoor, "stackedWidgetIndoorConditions"), "pageIndoorWTA2014");
	QWidget * wta = child<QWidget>(indoor, "widgetInterfaceWTA2014");
	QComboBox * classes = child<QComboBox>(*wta, "comboBoxWTAModelType");
	// The index is compared with the enum value directly, so the entries of this combo box must
	// stay in the order of the enum.
	EXPECT_EQ(classes->currentIndex(), Interface::IWTA_IndoorWTAHighLoad);
	// the class's run takes its own coefficient, not the stored one: the field shows it, read-only
	const QLineEdit * heat = edit(indoor, "widgetInterfaceWTA2014", "lineEditIndoorHeatConductionCoefficientWTA");
	// The expected number is taken from the library's own data class, so the test follows it if
	// the coefficient of the class changes.
	EXPECT_DOUBLE_EQ(heat->text().toDouble(), KORVINA::InterfaceDataIndoorWTA2014(Interface::IWTA_IndoorWTAHighLoad).m_heatTransferCoefficient);
	EXPECT_TRUE(heat->isReadOnly());

	// the user picks another model and WTA again: the editor starts from class 2
	choose(indoor, "comboBoxIndoorPresets", Interface::CTI_IndoorDIN4108_2014);
	// Leaving WTA does not touch its editor. The reset happens on the way back in, which the next
	// two lines show.
	EXPECT_EQ(classes->currentIndex(), Interface::IWTA_IndoorWTAHighLoad);
	choose(indoor, "comboBoxIndoorPresets", Interface::CTI_IndoorWTA);
	EXPECT_EQ(classes->currentIndex(), Interface::IWTA_IndoorWTANormalp5Load);

	Interface out = cleared();
	indoor.storeInterface(out);
	// The page also writes the type and the other side, so the caller does not have to set them to
	// match.
	EXPECT_EQ(out.m_type, Interface::IT_EngineeringIndoor);
	EXPECT_EQ(out.m_otherSideType, Interface::OST_SideIndoor);
	EXPECT_EQ(out.m_climateTypeIndoor, Interface::CTI_IndoorWTA);
	EXPECT_EQ(out.m_indoorWTAType, Interface::IWTA_IndoorWTANormalp5Load);

	// user data after DIN 2014: editable, with the stored custom values or the defaults
	choose(indoor, "comboBoxIndoorPresets", Interface::CTI_IndoorDIN4108_2014);
	// Both models share this editor. Under the DIN model its fields only display values, and the
	// user data model makes the same fields editable.
	EXPECT_TRUE(edit(indoor, "widgetConstConditions", "lineEditTemperature")->isReadOnly());
	choose(indoor, "comboBoxIndoorPresets", Interface::CTI_IndoorUserData);
	EXPECT_FALSE(edit(indoor, "widgetConstConditions", "lineEditTemperature")->isReadOnly());
	// The coefficient 6 was stored in the interface and comes back. No temperature was set for
	// this test, so that field shows the default of 20.
	EXPECT_DOUBLE_EQ(edit(indoor, "widgetConstConditions", "lineEditHeatConductionCoefficient")->text().toDouble(), 6);
	EXPECT_DOUBLE_EQ(edit(indoor, "widgetConstConditions", "lineEditTemperature")->text().toDouble(), 20);
}


// The two pages differ on purpose. Coming back to a ground model fills its editor from the stored
// interface again and drops what was typed, while the outdoor editors keep their text.
TEST_F(PresetTest, GroundSwitchRepopulatesOutdoorSwitchKeepsEdits) {
	Interface iface = newInterface(Interface::IT_GroundContact);
	iface.m_climateTypeGround = Interface::CTG_GroundWTA_6_2_2025;
	KorInterfaceEditWidgetGround ground;
	ground.populateUi(iface);
	EXPECT_EQ(currentPage(ground, "stackedWidgetGround"), "pageGroundDynamicData");
	Panelo::ValidatingLineEdit * depth = edit(ground, "widgetGroundWTA2025", "lineEditDepth");
	// Remembered before the edit, so the test does not depend on the default depth.
	const QString stored = depth->text();
	enterText(depth, "7.5");
	choose(ground, "comboBoxGroundPresets", Interface::CTG_GroundDIN4108_3_Critical);
	EXPECT_EQ(currentPage(ground, "stackedWidgetGround"), "pageGroundCriticalData");
	choose(ground, "comboBoxGroundPresets", Interface::CTG_GroundWTA_6_2_2025);
	// The typed 7.5 is lost on the way over the critical model and the text from populateUi() is
	// back.
	EXPECT_EQ(depth->text(), stored);

	Interface out = cleared();
	ground.storeInterface(out);
	EXPECT_EQ(out.m_type, Interface::IT_GroundContact);
	EXPECT_EQ(out.m_otherSideType, Interface::OST_SideGround);
	EXPECT_EQ(out.m_climateTypeGround, Interface::CTG_GroundWTA_6_2_2025);
	EXPECT_TRUE(out.paraSet(Interface::IP_GroundDepth));

	Interface outdoorIface = newInterface(Interface::IT_EngineeringOutdoor);
	outdoorIface.m_climateTypeOutdoor = Interface::CTO_OutdoorUserData;
	KorInterfaceEditWidgetOutdoor outdoor;
	outdoor.populateUi(outdoorIface);
	EXPECT_EQ(currentPage(outdoor, "stackedWidget"), "pageOutdoorUserData");
	// Both fields have the same object name but sit in different editors. The different values
	// 19.5 and 21.5 show that the editors do not share or overwrite their text.
	Panelo::ValidatingLineEdit * userAlpha = edit(outdoor, "widgetOutdoorUserData", "lineEditOutdoorAlpha");
	Panelo::ValidatingLineEdit * ashraeAlpha = edit(outdoor, "widgetOutdoorASHRAE160", "lineEditOutdoorAlpha");
	userAlpha->setText("19.5");
	choose(outdoor, "comboBoxOutdoorPresets", Interface::CTO_OutdoorASHRAE160);
	EXPECT_EQ(currentPage(outdoor, "stackedWidget"), "pageOutdoorASHRAE160");
	ashraeAlpha->setText("21.5");
	choose(outdoor, "comboBoxOutdoorPresets", Interface::CTO_OutdoorUserData);
	EXPECT_EQ(userAlpha->text(), "19.5");
	choose(outdoor, "comboBoxOutdoorPresets", Interface::CTO_OutdoorASHRAE160);
	EXPECT_EQ(ashraeAlpha->text(), "21.5");
}


// The constant outdoor model is fully described by its type and writes neither parameters nor
// flags. The indoor DIN model also writes its four climate values.
TEST_F(PresetTest, StoredModelsWriteOnlyWhatTheyNeed) {
	KorInterfaceEditWidgetOutdoor outdoor;
	const Interface none;
	outdoor.populateUi(none);
	Interface out = cleared();
	out.m_type = Interface::IT_EngineeringOutdoor;
	outdoor.storeInterface(out);
	EXPECT_TRUE(outdoor.checkInput());
	EXPECT_EQ(out.m_climateTypeOutdoor, Interface::CTO_OutdoorDIN4108);
	EXPECT_EQ(out.m_otherSideType, Interface::OST_SideOutdoor);
	EXPECT_TRUE(setParameters(out).empty());
	// An empty name marks a flag that was not set.
	for (const ZEK::Flag & f : out.m_flag)
		EXPECT_TRUE(f.name.empty());

	KorInterfaceEditWidgetIndoor indoor;
	indoor.populateUi(none);
	choose(indoor, "comboBoxIndoorPresets", Interface::CTI_IndoorDIN4108_2001Downwards);
	Interface in = cleared();
	indoor.storeInterface(in);
	EXPECT_EQ(in.m_climateTypeIndoor, Interface::CTI_IndoorDIN4108_2001Downwards);
	EXPECT_EQ(in.m_otherSideType, Interface::OST_SideIndoor);
	// The comparison is exact: a fifth parameter or a different order fails as well.
	EXPECT_EQ(setParameters(in), (std::vector<std::string>{ "CustomIndoorTemperature", "CustomIndoorRelativeHumidity",
		"CustomIndoorHeatTransferCoefficient", "CustomIndoorVaporTransferCoefficient" }));
	EXPECT_DOUBLE_EQ(paraValue(in, Interface::IP_CustomIndoorVaporTransferCoefficient, "s/m"), 5e-6);
}


TEST_F(PresetTest, CheckGoesToTheShownEditor) {
	KorInterfaceEditWidgetIndoor indoor;
	const Interface none;
	indoor.populateUi(none);
	choose(indoor, "comboBoxIndoorPresets", Interface::CTI_IndoorUserData);
	// "abc" is not a number, so the check must fail, and with exactly one message rather than one
	// for each field.
	enterText(edit(indoor, "widgetConstConditions", "lineEditTemperature"), "abc");
	EXPECT_FALSE(indoor.checkInput());
	EXPECT_EQ(m_criticals.size(), 1u);
	// another model's page does not look at the constant page
	choose(indoor, "comboBoxIndoorPresets", Interface::CTI_IndoorWTA2025);
	// A wrong entry on a page the user has left must not keep the dialog from being accepted,
	// because that page's values are not the ones in use.
	EXPECT_TRUE(indoor.checkInput());
}
