/*
 * Checks which assessments the wizard page offers and which it writes into a project. The page
 * depends on choices made on two other pages, so the fixture puts three real pages into one
 * wizard, and enter() sets the geometry and simulation type there before it initialises the page
 * under test. stored() then reads the outcome as a set of types from a fresh project. The tests
 * reuse one page for several entries, so they also cover what a page remembers from one entry to
 * the next.
 */
#include <gtest/gtest.h>

#include <set>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QWizard>

#include <KORVINA/Project.h>

#include "KorNewProjectWPAssessments.h"
#include "KorNewProjectWPCalculationType.h"
#include "KorNewProjectWPGeometry.h"

namespace {

using AT = KORVINA::Assessment::AssessmentType;

/*! The assessment page with the calculation-type and geometry pages whose fields it reads. */
class AssessmentsPageTest : public ::testing::Test {
protected:
	AssessmentsPageTest() {
		// The wizard is the parent of the pages and deletes them. Fields that a page registers
		// reach the wizard with addPage(), so the two pages that are read from are added along
		// with the page under test.
		m_calculation = new KorNewProjectWPCalculationType(&m_wizard);
		m_geometry = new KorNewProjectWPGeometry(&m_wizard);
		m_page = new KorNewProjectWPAssessments(&m_wizard);
		m_wizard.addPage(m_calculation);
		m_wizard.addPage(m_geometry);
		m_wizard.addPage(m_page);
	}

	/*! Enters the page with that geometry type and simulation type. */
	void enter(int geometryType, bool pureThermal) {
		m_geometry->findChild<QComboBox *>("comboBoxGeometryType")->setCurrentIndex(geometryType);
		m_calculation->findChild<QRadioButton *>(pureThermal ? "radioButtonPureThermal"
															 : "radioButtonHygrothermalSimulation")->setChecked(true);
		// Called directly instead of stepping through the wizard, so the choices above must be set
		// first.
		m_page->initializePage();
	}

	QCheckBox * box(const char * name) const { return m_page->findChild<QCheckBox *>(name); }

	std::set<AT> stored() const {
		// A new project per call: its set holds just what this call added, with nothing left from
		// an earlier one.
		KORVINA::Project project;
		m_page->storeAssessments(project);
		return project.m_assessment.m_selectedTypes;
	}

	QWizard							m_wizard;
	KorNewProjectWPCalculationType *	m_calculation = nullptr;
	KorNewProjectWPGeometry *			m_geometry = nullptr;
	KorNewProjectWPAssessments *		m_page = nullptr;
};

} // namespace


TEST_F(AssessmentsPageTest, TypesFollowGeometryAndSimulationType) {
	struct Case {
		int				geometryType;
		bool			pureThermal;
		// Both boxes share one condition here: hygrothermal and geometry type 0, 1 or 4.
		bool			singleAndMouldEnabled;
		std::set<AT>	expected;
	};
	const Case cases[] = {
		{ 0, false, true, { AT::AT_MoistureAccumulation, AT::AT_IceCriteriaDIN4108, AT::AT_MoldGrowth } },
		{ 1, false, true, { AT::AT_MoistureAccumulation, AT::AT_IceCriteriaDIN4108, AT::AT_MoldGrowth } },
		{ 4, false, true, { AT::AT_MoistureAccumulation, AT::AT_IceCriteriaDIN4108, AT::AT_MoldGrowth } },
		// a disabled mould box adds nothing, although it stays checked
		{ 2, false, false, { AT::AT_MoistureAccumulation, AT::AT_IceCriteriaDIN4108 } },
		{ 3, false, false, { AT::AT_MoistureAccumulation, AT::AT_IceCriteriaDIN4108 } },
		{ 5, false, false, { AT::AT_MoistureAccumulation, AT::AT_IceCriteriaDIN4108 } },
		// every assessment needs the moisture balance
		{ 0, true, false, {} },
		{ 2, true, false, {} },
	};
	// The same page runs through all the cases, so each entry has to replace the box states of the
	// one before.
	for (const Case & c : cases) {
		SCOPED_TRACE(testing::Message() << "type " << c.geometryType << (c.pureThermal ? " thermal" : " hygrothermal"));
		enter(c.geometryType, c.pureThermal);
		EXPECT_EQ(box("checkBoxMoldGrowth")->isEnabled(), c.singleAndMouldEnabled);
		EXPECT_EQ(box("checkBoxAssMoisteningSingle")->isEnabled(), c.singleAndMouldEnabled);
		EXPECT_EQ(box("checkBoxAssMoistening")->isEnabled(), !c.pureThermal);
		EXPECT_EQ(stored(), c.expected);
		// An empty set does not block the page either, as the pure thermal cases show.
		EXPECT_TRUE(m_page->isComplete());
	}
}


TEST_F(AssessmentsPageTest, PureThermalUnchecksBoxesAndBackToHygrothermalOffersThemAgain) {
	enter(0, true);
	for (const char * name : { "checkBoxAssMoistening", "checkBoxAssMoisteningSingle", "checkBoxFrostDamages", "checkBoxMoldGrowth" })
		EXPECT_FALSE(box(name)->isChecked()) << name;
	// skip and back does not sneak the boxes in
	box("checkBoxSkip")->setChecked(true);
	box("checkBoxSkip")->setChecked(false);
	EXPECT_TRUE(stored().empty());

	enter(0, false);
	EXPECT_EQ(stored(), (std::set<AT>{ AT::AT_MoistureAccumulation, AT::AT_IceCriteriaDIN4108, AT::AT_MoldGrowth }));
	// Ticking and unticking skip checks all the boxes, so the single-layer type, left out by
	// default, joins the three others.
	box("checkBoxSkip")->setChecked(true);
	box("checkBoxSkip")->setChecked(false);
	EXPECT_EQ(stored(), (std::set<AT>{ AT::AT_MoistureAccumulation, AT::AT_MoistureAccumulationSingle,
									  AT::AT_IceCriteriaDIN4108, AT::AT_MoldGrowth }));
}


TEST_F(AssessmentsPageTest, SkipKeepsTheProjectsSetAndUncheckingChecksAllBoxes) {
	enter(0, false);
	QCheckBox * skip = box("checkBoxSkip");
	skip->setChecked(true);
	EXPECT_FALSE(m_page->findChild<QGroupBox *>("groupBox")->isEnabled());
	KORVINA::Project project;
	// This type serves as a marker: it must still be alone in the set afterwards, so a skipped
	// page neither clears nor adds.
	project.m_assessment.m_selectedTypes.insert(AT::AT_WoodDegradation68800);
	m_page->storeAssessments(project);
	EXPECT_EQ(project.m_assessment.m_selectedTypes, std::set<AT>{ AT::AT_WoodDegradation68800 });

	skip->setChecked(false);
	EXPECT_TRUE(m_page->findChild<QGroupBox *>("groupBox")->isEnabled());
	EXPECT_TRUE(box("checkBoxAssMoisteningSingle")->isChecked());
	EXPECT_EQ(stored().size(), 4u);
}


TEST_F(AssessmentsPageTest, SingleLayerCheckAddsItsType) {
	enter(1, false);
	box("checkBoxAssMoisteningSingle")->setChecked(true);
	// Unticking the frost box takes out AT_IceCriteriaDIN4108, while the two other defaults stay.
	box("checkBoxFrostDamages")->setChecked(false);
	EXPECT_EQ(stored(), (std::set<AT>{ AT::AT_MoistureAccumulation, AT::AT_MoistureAccumulationSingle, AT::AT_MoldGrowth }));
}
