/*
 * Tests the interfaces page of the new project wizard, which adds an inside and an outside
 * interface to a project. A test sets the geometry type and the no-climate choice as wizard
 * fields, enters the page, works its controls and then either asks validatePage() for a verdict or
 * lets createInterfaces() change a layered project. The results are read from that project: grid
 * steps, assignments, interface parameters and flags. Message boxes are read from m_criticals as
 * pairs of title and text. The wizard is not shown; initializePage() is called directly.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QWizard>

#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <Panelo/ValueInputComboBox.h>
#include <ZEK/Unit.h>

#include "KorNewProjectWPInterfaces.h"
#include "test_KorNewProjectWizardFixtures.h"

using namespace WizardTest;

namespace {

// Holds a wizard with the page under test and gives the tests short ways to its controls. The page
// lives as long as the wizard, so a test that calls enter() several times also checks that each
// entry replaces the state left by the one before.
class InterfacesPageTest : public SettingsFixture {
protected:
	InterfacesPageTest() {
		// QWizard::setField() works only for registered fields, so a page given these two names
		// has to be in the wizard before enter() sets them.
		m_wizard.addPage(new FieldPage({ KorWizardField::LocationSetType }, { KorWizardField::GeometryType }));
		m_page = new KorNewProjectWPInterfaces(&m_wizard);
		m_wizard.addPage(m_page);
	}

	/*! Enters the page with the geometry type and the no-climate choice. */
	void enter(int geometryType, bool noClimate = false) {
		// Both fields are set before initializePage(), which sets the page up from them; the other
		// order would show the state of the previous entry.
		m_wizard.setField(KorWizardField::GeometryType, geometryType);
		m_wizard.setField(KorWizardField::LocationSetType, noClimate);
		m_page->initializePage();
	}

	QCheckBox * sideBox() { return child<QCheckBox>(*m_page, "checkBoxLeftSideOutside"); }
	QCheckBox * skipBox() { return child<QCheckBox>(*m_page, "checkBoxSkip"); }
	Panelo::ValueInputComboBox * orientation() {
		return child<Panelo::ValueInputComboBox>(*m_page, "comboBoxOrientation");
	}
	Panelo::ValueInputComboBox * inclination() {
		return child<Panelo::ValueInputComboBox>(*m_page, "comboBoxInclination");
	}
	void choose(const char * radioButton) { child<QRadioButton>(*m_page, radioButton)->setChecked(true); }

	// Returns the first interface of that name, or nullptr if there is none. The pointer leads
	// into the project's own vector, so it is valid only while the project lives and its interface
	// list is not changed.
	static const KORVINA::Interface * interfaceNamed(const KORVINA::Project & p, const std::string & name) {
		for (const KORVINA::Interface & i : p.m_conditions.m_interfaces)
			if (i.m_name == name)
				return &i;
		return nullptr;
	}

	QWizard						m_wizard;
	KorNewProjectWPInterfaces *	m_page = nullptr;
};


TEST_F(InterfacesPageTest, PageStatePerGeometryType) {
	struct Case {
		int			m_type;
		bool		m_sideEnabled;
		QString		m_sideText;
		QString		m_inclination;
		bool		m_warningShown;
		QString		m_comment;
	};
	// An empty text means that the label is not compared, not that it has to be empty. The
	// inclination goes 90, 0, 90, 90 over the cases, so the value of the roof must not linger when
	// a free grid follows.
	const Case cases[] = {
		{ 0, true, "Left side is outside", "90", false,
		  "We have a vertical wall. The interfaces will be assigned to left and right." },
		{ 1, true, "Top side is outside", "0", false,
		  "We have a horizontal construction (roof or ceiling). The interfaces will be assigned to top and bottom." },
		{ 2, false, "", "90", true, "We don't have a simple 1D construction. Interfaces will be created but not assigned. "
		  "Please assign them later in the main view." },
		{ 5, false, "", "90", true, "" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_type);
		enter(c.m_type);
		EXPECT_FALSE(skipBox()->isChecked());
		EXPECT_EQ(sideBox()->isEnabled(), c.m_sideEnabled);
		if (!c.m_sideText.isEmpty()) {
			EXPECT_EQ(sideBox()->text(), c.m_sideText);
		}
		EXPECT_EQ(inclination()->currentText(), c.m_inclination);
		EXPECT_EQ(!child<QLabel>(*m_page, "labelWarning")->isHidden(), c.m_warningShown);
		if (!c.m_comment.isEmpty()) {
			EXPECT_EQ(child<QLabel>(*m_page, "labelComment")->text(), c.m_comment);
		}
		// skipping and coming back never enables the side box of a free grid
		skipBox()->setChecked(true);
		EXPECT_FALSE(sideBox()->isEnabled());
		EXPECT_FALSE(child<QWidget>(*m_page, "groupBoxIndoorConditions")->isEnabled());
		skipBox()->setChecked(false);
		EXPECT_EQ(sideBox()->isEnabled(), c.m_sideEnabled);
	}
	// The orientation does not depend on the geometry type: it is still 270 after all four
	// entries.
	EXPECT_EQ(orientation()->currentText(), "270");
}


// Layer A is 0.2 wide, B 0.1 and C 0.05. A wall with its left side outside keeps this order, so A
// stays in column 0. Unticked, the steps become 0.05, 0.1, 0.2 and A moves to column 2, with
// Outside following it to the right. For a roof the index runs along y and row 2 is the top:
// ticked, A and Outside are both there. In every case the outside interface lies on layer A.
TEST_F(InterfacesPageTest, SideChoiceMirrorsTheLayersAndAssignsTheInterfaces) {
	struct Case {
		int							m_type;
		bool						m_firstLayerOutside;
		std::vector<double>			m_steps;			// x steps for type 0, y steps for type 1
		std::string					m_materialA;		// where layer A ends up
		std::vector<std::string>	m_sides;
		double						m_inclination;
	};
	// The number after @ is the location of the assignment: 0 for a material, 1 and 2 for the left
	// and right side, 3 and 4 for bottom and top. The brackets hold the first and last cell as
	// x,y,z, so [2,0,0-2,0,0] is the third column alone.
	const Case cases[] = {
		{ 0, true, { 0.2, 0.1, 0.05 }, "A@0[0,0,0-0,0,0]",
		  { "Outside@1[0,0,0-0,0,0]", "Inside@2[2,0,0-2,0,0]" }, 90 },
		{ 0, false, { 0.05, 0.1, 0.2 }, "A@0[2,0,0-2,0,0]",
		  { "Inside@1[0,0,0-0,0,0]", "Outside@2[2,0,0-2,0,0]" }, 90 },
		{ 1, true, { 0.05, 0.1, 0.2 }, "A@0[0,2,0-0,2,0]",
		  { "Inside@3[0,0,0-0,0,0]", "Outside@4[0,2,0-0,2,0]" }, 0 },
		{ 1, false, { 0.2, 0.1, 0.05 }, "A@0[0,0,0-0,0,0]",
		  { "Outside@3[0,0,0-0,0,0]", "Inside@4[0,2,0-0,2,0]" }, 180 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::to_string(c.m_type) + (c.m_firstLayerOutside ? " checked" : " unchecked"));
		enter(c.m_type);
		sideBox()->setChecked(c.m_firstLayerOutside);
		KORVINA::Project p = layeredProject(c.m_type);
		m_page->createInterfaces(p);

		EXPECT_EQ(c.m_type == 0 ? p.m_disc.XSteps.m_data : p.m_disc.YSteps.m_data, c.m_steps);
		const std::vector<KORVINA::Assignment> materials = assignmentsOfType(p, KORVINA::Assignment::AT_Material);
		ASSERT_EQ(materials.size(), 3u);
		EXPECT_EQ(describe(materials[0]), c.m_materialA);
		std::vector<std::string> sides;
		for (const KORVINA::Assignment & a : assignmentsOfType(p, KORVINA::Assignment::AT_Interface))
			sides.push_back(describe(a));
		EXPECT_EQ(sides, c.m_sides);

		// The interface list has Inside first whichever side is outside; only the assignments are
		// ordered by position. Index 1 below is therefore the outside interface in each case.
		ASSERT_EQ(p.m_conditions.m_interfaces.size(), 2u);
		EXPECT_EQ(p.m_conditions.m_interfaces[0].m_name, "Inside");
		EXPECT_EQ(p.m_conditions.m_interfaces[1].m_name, "Outside");
		EXPECT_DOUBLE_EQ(p.m_conditions.m_interfaces[1].m_para[KORVINA::Interface::IP_Inclination].get_value(
			ZEK::Unit("Deg")), c.m_inclination);
		// Each later case is entered with a ticked box, whatever this one left behind.
		sideBox()->setChecked(true);
	}
}


TEST_F(InterfacesPageTest, FreeGridsGetBothInterfacesWithoutAssignments) {
	for (int type : { 2, 3, 4, 5 }) {
		SCOPED_TRACE(type);
		enter(type);
		// The project is the layered wall even though the page is set to a free grid. Steps and
		// material ranges must come out as they went in, which shows that nothing is mirrored.
		KORVINA::Project p = layeredProject(0);
		m_page->createInterfaces(p);
		EXPECT_EQ(p.m_disc.XSteps.m_data, std::vector<double>({ 0.2, 0.1, 0.05 }));
		EXPECT_EQ(p.m_conditions.m_interfaces.size(), 2u);
		EXPECT_TRUE(assignmentsOfType(p, KORVINA::Assignment::AT_Interface).empty());
		EXPECT_EQ(describe(p.m_assignments.m_assignments[0]), "A@0[0,0,0-0,0,0]");
	}
}


TEST_F(InterfacesPageTest, NoClimateDataSkipsTheGeneration) {
	enter(0);
	// Kept from the wall to prove below that entering as a roof without climate still renews the
	// text.
	const QString comment = child<QLabel>(*m_page, "labelComment")->text();
	enter(1, true);
	EXPECT_TRUE(skipBox()->isChecked());
	EXPECT_FALSE(sideBox()->isEnabled());
	EXPECT_FALSE(child<QWidget>(*m_page, "groupBoxIndoorConditions")->isEnabled());
	EXPECT_FALSE(child<QWidget>(*m_page, "groupBoxOutdoorConditions")->isEnabled());
	// the page is set up for the geometry all the same: unticking Skip shows it ready
	EXPECT_NE(child<QLabel>(*m_page, "labelComment")->text(), comment);
	EXPECT_EQ(child<QLabel>(*m_page, "labelComment")->text(), "We have a horizontal construction (roof or ceiling). "
		"The interfaces will be assigned to top and bottom.");
	EXPECT_EQ(inclination()->currentText(), "0");
	EXPECT_TRUE(m_page->validatePage());

	// With Skip ticked the project passes through unchanged: no interfaces, just the three
	// material assignments, and the steps in their order.
	KORVINA::Project p = layeredProject(0);
	m_page->createInterfaces(p);
	EXPECT_TRUE(p.m_conditions.m_interfaces.empty());
	EXPECT_EQ(p.m_assignments.m_assignments.size(), 3u);
	EXPECT_EQ(p.m_disc.XSteps.m_data, std::vector<double>({ 0.2, 0.1, 0.05 }));

	// Skip unticked on a wall without location: the wall's page, Next possible
	enter(0, true);
	// The no-climate field is still true here. It ticks Skip on entry but does not hold it, so
	// from now on the check box decides whether interfaces are created.
	skipBox()->setChecked(false);
	EXPECT_TRUE(sideBox()->isEnabled());
	EXPECT_EQ(sideBox()->text(), "Left side is outside");
	EXPECT_TRUE(child<QLabel>(*m_page, "labelWarning")->isHidden());
	EXPECT_EQ(child<QLabel>(*m_page, "labelComment")->text(),
		"We have a vertical wall. The interfaces will be assigned to left and right.");
	EXPECT_EQ(inclination()->currentText(), "90");
	choose("radioButtonInsideDIN");
	choose("radioButtonOutsideDIN");
	EXPECT_TRUE(m_page->validatePage());
	KORVINA::Project wall = layeredProject(0);
	m_page->createInterfaces(wall);
	EXPECT_EQ(wall.m_conditions.m_interfaces.size(), 2u);
	EXPECT_EQ(assignmentsOfType(wall, KORVINA::Assignment::AT_Interface).size(), 2u);
}


TEST_F(InterfacesPageTest, IndoorClimateChoices) {
	struct Case {
		const char *								m_radioButton;
		KORVINA::Interface::climateTypeIndoor_t		m_climate;
		KORVINA::Interface::indoorWTAType_t			m_load;
		bool										m_coefficients;
	};
	// The DIN climate has no WTA load, so the load is expected at NUM_IWTA and the custom
	// coefficients stay unset. Both WTA loads bring the same two coefficients, 8 W/m2K and 2.5e-8
	// s/m.
	const Case cases[] = {
		{ "radioButtonInsideDIN", KORVINA::Interface::CTI_IndoorDIN4108_2014, KORVINA::Interface::NUM_IWTA, false },
		{ "radioButtonInsideWTANormal", KORVINA::Interface::CTI_IndoorWTA, KORVINA::Interface::IWTA_IndoorWTANormalLoad, true },
		{ "radioButtonInsideWTANormalPlus5", KORVINA::Interface::CTI_IndoorWTA,
		  KORVINA::Interface::IWTA_IndoorWTANormalp5Load, true },
	};
	enter(0);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_radioButton);
		choose(c.m_radioButton);
		KORVINA::Project p = layeredProject(0);
		m_page->createInterfaces(p);
		const KORVINA::Interface * inside = interfaceNamed(p, "Inside");
		ASSERT_NE(inside, nullptr);
		EXPECT_EQ(inside->m_type, KORVINA::Interface::IT_EngineeringIndoor);
		EXPECT_EQ(inside->m_otherSideType, KORVINA::Interface::OST_SideIndoor);
		EXPECT_EQ(inside->m_climateTypeIndoor, c.m_climate);
		EXPECT_EQ(inside->m_indoorWTAType, c.m_load);
		// createInterfaces() has to leave the interface with its model already in place, not only
		// with its parameters.
		EXPECT_NE(inside->interfaceModel(), nullptr);
		EXPECT_EQ(inside->paraSet(KORVINA::Interface::IP_CustomIndoorHeatTransferCoefficient), c.m_coefficients);
		if (c.m_coefficients) {
			EXPECT_DOUBLE_EQ(inside->m_para[KORVINA::Interface::IP_CustomIndoorHeatTransferCoefficient].get_value(
				ZEK::Unit("W/m2K")), 8);
			EXPECT_DOUBLE_EQ(inside->m_para[KORVINA::Interface::IP_CustomIndoorVaporTransferCoefficient].get_value(
				ZEK::Unit("s/m")), 2.5e-8);
		}
	}
}


TEST_F(InterfacesPageTest, OutdoorClimateChoices) {
	typedef KORVINA::Interface I;
	enter(0);
	{
		// No radio button is chosen here: the climate from user data is what the page offers after
		// entry.
		SCOPED_TRACE("dynamic");
		KORVINA::Project p = layeredProject(0);
		m_page->createInterfaces(p);
		const I * outside = interfaceNamed(p, "Outside");
		ASSERT_NE(outside, nullptr);
		EXPECT_EQ(outside->m_type, I::IT_EngineeringOutdoor);
		EXPECT_EQ(outside->m_otherSideType, I::OST_SideOutdoor);
		EXPECT_EQ(outside->m_climateTypeOutdoor, I::CTO_OutdoorUserData);
		EXPECT_NE(outside->interfaceModel(), nullptr);
		for (I::flag_t f : { I::IF_UseHeatCond, I::IF_UseVapDiff, I::IF_UseShortWaveRadiation,
			I::IF_UseLongWaveRadiation, I::IF_UseStandardRain })
		{
			EXPECT_TRUE(outside->flagOn(f)) << f;
		}
		EXPECT_FALSE(outside->flagOn(I::IF_UseIndoorCooling));
		const std::vector<std::pair<I::para_t, std::pair<double, const char *>>> values = {
			{ I::IP_OutdoorConvectiveHeatTransferCoefficient, { 12, "W/m2K" } },
			{ I::IP_OutdoorHeatTransferCoefficient, { 12, "W/m2K" } },
			{ I::IP_OutdoorVaporTransferCoefficient, { 7.5e-8, "s/m" } },
			{ I::IP_OutdoorAdsorptionCoefficient, { 0.7, "-" } },
			{ I::IP_OutdoorEmissionCoefficient, { 0.9, "-" } },
			{ I::IP_OutdoorRainShelteringCoefficient, { 0.7, "-" } },
			{ I::IP_Orientation, { 270, "Deg" } },
			{ I::IP_Inclination, { 90, "Deg" } },
		};
		for (const auto & v : values) {
			// The name is compared as well as the value, since a parameter has to carry the
			// keyword that belongs to its index.
			EXPECT_EQ(outside->m_para[v.first].name, KORVINA::KeywordList::Keyword("Interface::para_t", v.first));
			EXPECT_DOUBLE_EQ(outside->m_para[v.first].get_value(ZEK::Unit(v.second.second)), v.second.first) << v.first;
		}
	}
	{
		SCOPED_TRACE("standard");
		choose("radioButtonOutsideDIN");
		EXPECT_FALSE(orientation()->isEnabled());
		EXPECT_FALSE(child<QLabel>(*m_page, "labelInclination")->isEnabled());
		// With the user data climate, 400 would be refused as out of range.
		orientation()->setCurrentText("400");	// disabled boxes are not checked
		EXPECT_TRUE(m_page->validatePage());
		KORVINA::Project p = layeredProject(0);
		m_page->createInterfaces(p);
		const I * outside = interfaceNamed(p, "Outside");
		ASSERT_NE(outside, nullptr);
		EXPECT_EQ(outside->m_climateTypeOutdoor, I::CTO_OutdoorDIN4108);
		EXPECT_FALSE(outside->paraSet(I::IP_OutdoorHeatTransferCoefficient));
		EXPECT_FALSE(outside->flagOn(I::IF_UseStandardRain));
		// Neither the 400 typed above nor the 270 shown on entry reaches the interface; the
		// standard climate gets orientation 0. The inclination of the wall, 90, is kept.
		EXPECT_DOUBLE_EQ(outside->m_para[I::IP_Orientation].get_value(ZEK::Unit("Deg")), 0);
		EXPECT_DOUBLE_EQ(outside->m_para[I::IP_Inclination].get_value(ZEK::Unit("Deg")), 90);
	}
	EXPECT_TRUE(m_criticals.empty());
}


TEST_F(InterfacesPageTest, AnglesAreChecked) {
	struct Case {
		QString	m_orientation;
		QString	m_inclination;
		QString	m_message;		// empty: accepted
	};
	// The limits themselves are accepted: 0 to 360 for the orientation and 0 to 180 for the
	// inclination. Each refused case has just one bad angle, so exactly one message is due.
	const Case cases[] = {
		{ "0", "0", "" },
		{ "360", "180", "" },
		{ "400", "90", "Orientation angle out of range." },
		{ "-1", "90", "Orientation angle out of range." },
		{ "90", "181", "Inclination angle out of range." },
		{ "abc", "90", "A valid numeric number is needed." },
	};
	enter(0);
	for (const Case & c : cases) {
		SCOPED_TRACE(c.m_orientation.toStdString() + " " + c.m_inclination.toStdString());
		// Messages add up over the cases, so the list is emptied before each to make the count of
		// one meaningful.
		m_criticals.clear();
		orientation()->setCurrentText(c.m_orientation);
		inclination()->setCurrentText(c.m_inclination);
		EXPECT_EQ(m_page->validatePage(), c.m_message.isEmpty());
		if (c.m_message.isEmpty()) {
			EXPECT_TRUE(m_criticals.empty());
		}
		else {
			ASSERT_EQ(m_criticals.size(), 1u);
			EXPECT_EQ(m_criticals[0].first, "Input error");
			EXPECT_EQ(m_criticals[0].second, c.m_message);
		}
	}
	// skipping accepts whatever the boxes hold
	m_criticals.clear();
	// The orientation box still holds "abc" from the last case, which was refused a moment ago;
	// only Skip makes the difference.
	skipBox()->setChecked(true);
	EXPECT_TRUE(m_page->validatePage());
	EXPECT_TRUE(m_criticals.empty());
}


TEST_F(InterfacesPageTest, ImportPresetAppliesWhileTheSideBoxIsEnabled) {
	// The preset is given before the entry, as entering the page is what applies it to the side
	// box.
	m_page->setLeftIsOutsidePreset(false);
	enter(0);
	EXPECT_FALSE(sideBox()->isChecked());
	EXPECT_FALSE(m_wizard.field(KorWizardField::LeftIsOutside).toBool());
	sideBox()->setChecked(true);
	enter(3);	// disabled: the preset is not applied
	EXPECT_TRUE(sideBox()->isChecked());
	// The box was ticked by hand above, and the entry as a roof unticks it again. The inclination
	// follows the preset: with the top not outside it is 180 instead of 0.
	enter(1);	// applied again on every entry
	EXPECT_FALSE(sideBox()->isChecked());
	EXPECT_EQ(inclination()->currentText(), "180");
}

} // namespace
