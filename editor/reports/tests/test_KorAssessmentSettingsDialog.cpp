// The switches of the standard assessments and their undo commands.
#include <gtest/gtest.h>

#include <QCheckBox>

#include <KORVINA/Project.h>

#include "KorAssessmentSettingsDialog.h"
#include "KorProjectHandler.h"
#include "core/tests/EditorTestAppInterface.h"

namespace {

using A = KORVINA::Assessment;
using Types = std::set<A::AssessmentType>;

// Drives the dialog through a project handler and an undo stack, without showing it. The dialog
// gets neither as an argument, so open() must have created the project before a test constructs
// the dialog.
class AssessmentSettingsDialog : public ::testing::Test {
protected:
	/*! Opens a new project of the grid with the types. */
	void open(const std::vector<double> & x, const std::vector<double> & y, const Types & types) {
		// Takes the place of the wizard, so newProject() needs no user input. It captures copies,
		// so the callback stays valid after open() has returned and its reference parameters are
		// gone.
		m_handler.setNewProjectWizard([=](QWidget *, KORVINA::Project & p, const KorWizardSeed *) {
			p.m_disc.XSteps.m_data = x;
			p.m_disc.YSteps.m_data = y;
			p.m_assessment.m_selectedTypes = types;
			return true;
		});
		ASSERT_TRUE(m_handler.newProject(nullptr));
	}
	Types types() const { return m_handler.project().m_assessment.m_selectedTypes; }
	// Looks the box up by its Qt object name; a name the dialog does not use gives a null pointer.
	static QCheckBox * box(const KorAssessmentSettingsDialog & d, const char * name) {
		return d.findChild<QCheckBox *>(name);
	}

	EditorTest::TestAppInterface	m_app;
	KorProjectHandler				m_handler;
};

} // namespace


TEST_F(AssessmentSettingsDialog, everyClickIsOneUndoCommand) {
	open({ 0.1, 0.1 }, { 1 }, { A::AT_MoistureAccumulation, A::AT_WoodDegradation68800 });
	KorAssessmentSettingsDialog dialog(nullptr);
	EXPECT_TRUE(box(dialog, "checkBoxMoisteningCheckTotal")->isChecked());
	EXPECT_FALSE(box(dialog, "checkBoxFrostCheck")->isChecked());
	EXPECT_TRUE(box(dialog, "checkBoxMouldGrowth")->isEnabled());
	EXPECT_EQ(m_app.m_undoStack.count(), 0);

	// click() emits the signals of a user's click. The first two switch types on, the third
	// switches the total moisture check off.
	box(dialog, "checkBoxFrostCheck")->click();
	box(dialog, "checkBoxMouldGrowth")->click();
	box(dialog, "checkBoxMoisteningCheckTotal")->click();
	ASSERT_EQ(m_app.m_undoStack.count(), 3);
	EXPECT_EQ(m_app.m_undoStack.text(0), "Project information modified");
	// the wood-degradation type the dialog does not show stays
	EXPECT_EQ(types(), (Types{ A::AT_IceCriteriaDIN4108, A::AT_MoldGrowth, A::AT_WoodDegradation68800 }));

	// Undo runs backwards: the total check returns first, then mould and frost go again.
	m_app.m_undoStack.undo();
	EXPECT_EQ(types(), (Types{ A::AT_MoistureAccumulation, A::AT_IceCriteriaDIN4108, A::AT_MoldGrowth,
							   A::AT_WoodDegradation68800 }));
	m_app.m_undoStack.undo();
	m_app.m_undoStack.undo();
	EXPECT_EQ(types(), (Types{ A::AT_MoistureAccumulation, A::AT_WoodDegradation68800 }));
}


TEST_F(AssessmentSettingsDialog, twoDimensionalProjectDropsLayerAndMouldChecks) {
	open({ 0.1, 0.1 }, { 0.1, 0.1 }, { A::AT_MoistureAccumulationSingle, A::AT_MoldGrowth });
	KorAssessmentSettingsDialog dialog(nullptr);
	EXPECT_FALSE(box(dialog, "checkBoxMoisteningCheckSingle")->isEnabled());
	EXPECT_FALSE(box(dialog, "checkBoxMouldGrowth")->isEnabled());
	// The disabled box still shows the stored choice; opening the dialog alone drops nothing.
	EXPECT_TRUE(box(dialog, "checkBoxMouldGrowth")->isChecked());
	// A click on an unrelated box also removes the two types whose boxes are disabled, so only the
	// frost type remains.
	box(dialog, "checkBoxFrostCheck")->click();
	EXPECT_EQ(types(), (Types{ A::AT_IceCriteriaDIN4108 }));
}


TEST_F(AssessmentSettingsDialog, openingAndClosingChangesNothing) {
	open({ 0.1 }, { 1 }, { A::AT_MoldGrowth });
	{
		KorAssessmentSettingsDialog dialog(nullptr);
		dialog.reject();
	}
	EXPECT_EQ(m_app.m_undoStack.count(), 0);
	EXPECT_EQ(types(), (Types{ A::AT_MoldGrowth }));
}
