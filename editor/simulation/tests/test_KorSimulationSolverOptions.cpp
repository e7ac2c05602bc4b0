/*
 * Checks that the solver and performance pages write their inputs into the project's solver
 * settings as undo commands, and that they follow the project when it changes. The tests type a
 * text or switch a combo box, then compare the length of the undo stack and the stored parameter;
 * an input that is refused or changes nothing must leave both alone. Stored time steps are
 * compared in seconds, while IO_unit holds the unit the user chose. Message boxes are caught
 * through the Panelo::Dialogs hooks, so a refusal can be checked by its text.
 */
#include <gtest/gtest.h>

#include <QComboBox>

#include <KORVINA/Project.h>

#include <KorvinaTest/ScratchDir.h>
#include <Panelo/Dialogs.h>

#include "KorProjectHandler.h"
#include "KorSimulationPerformanceOptions.h"
#include "KorSimulationSolverOptions.h"
#include "SimulationTestEnvironment.h"
#include "ui_KorSimulationPerformanceOptions.h"
#include "ui_KorSimulationSolverOptions.h"

namespace {

using KORVINA::SolverSettings;

/*! Types the text into the edit and finishes editing, as the user does. */
void type(Panelo::ValidatingLineEdit * edit, const QString & text) {
	edit->setText(text);
	// setText() resets the modified mark of a QLineEdit, so the mark must be set after it.
	edit->setModified(true);	// as typing does
	// Emitted by hand, as there is no Return key or loss of focus here to cause it.
	emit edit->editingFinished();
}

/*! Wall1D open, with both option pages following it. */
class SolverPagesTest : public ::testing::Test {
protected:
	void SetUp() override {
		// Runs after the members are constructed, so both pages already exist when the project is
		// opened and have to fill themselves from it.
		m_objects.openWall1D(m_dir.path("project"));
	}
	SolverSettings & settings() const {
		// The reference is writable: a change made through it goes straight into the project, with
		// no undo command and no refresh of the pages.
		return m_objects.m_handler->project().m_init.m_solverSettings;
	}
	// QUndoStack::count() includes undone commands, so the number does not fall after undo().
	// Compare it before undoing, or use index() to see the current position.
	int commands() const { return m_app.m_undoStack.count(); }

	// The order matters: members are destroyed in reverse, so the pages go before the application
	// interface and the editor objects, and the scratch directory goes last.
	KorvinaTest::ScratchDir				m_dir;
	SimulationTest::EditorObjects		m_objects;
	SimulationTest::TestAppInterface	m_app;
	KorSimulationSolverOptions			m_solver;
	KorSimulationPerformanceOptions		m_performance;
};


// Does without the fixture because the page must be looked at before a project is open.
TEST(SolverOptionsPage, InputsStayEmptyUntilAProjectIsLoaded) {
	KorvinaTest::ScratchDir dir;
	SimulationTest::EditorObjects objects;
	KorSimulationSolverOptions page;
	EXPECT_TRUE(page.ui()->lineEditRelTol->text().isEmpty());
	EXPECT_TRUE(page.ui()->lineEditMaxDT->text().isEmpty());
	objects.openWall1D(dir.path("project"));
	EXPECT_EQ(page.ui()->lineEditRelTol->text(), QString("1e-05"));
	EXPECT_EQ(page.ui()->lineEditMaxDT->text(), QString("60"));
	EXPECT_EQ(page.ui()->comboBoxMaxDT->currentText(), QString("min"));
}


TEST_F(SolverPagesTest, ToleranceLimitsAndUnchangedValues) {
	// The rows build on each other: commands is the running total, not the number added by the
	// row. 1 and 1e-15 are refused, 1e-05 equals the stored value, the first 0.5 pushes one
	// command and its repetition none.
	const struct {
		const char *	text;
		int				commands;		// after this entry
		double			relTol;
	} cases[] = {
		{ "1", 0, 1e-5 },
		{ "1e-15", 0, 1e-5 },
		{ "1e-05", 0, 1e-5 },	// the stored value
		{ "0.5", 1, 0.5 },
		{ "0.5", 1, 0.5 },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.text);
		type(m_solver.ui()->lineEditRelTol, c.text);
		EXPECT_EQ(commands(), c.commands);
		EXPECT_DOUBLE_EQ(settings().m_para[SolverSettings::P_RelTol].value, c.relTol);
	}
	EXPECT_EQ(settings().m_para[SolverSettings::P_RelTol].name, "RelTol");
	EXPECT_EQ(settings().m_para[SolverSettings::P_RelTol].IO_unit.name(), "---");
	EXPECT_EQ(m_app.m_undoStack.text(0), QString("Solver parameter changed"));

	// undo brings the old value back into the input
	m_app.m_undoStack.undo();
	EXPECT_EQ(m_solver.ui()->lineEditRelTol->text(), QString("1e-05"));

	// an absolute tolerance is stored in its default unit
	type(m_solver.ui()->lineEditAbsTolVOC, "2e-9");
	// Choosing no unit is enough here: the input has no unit list in this test, and kg must come
	// from the parameter itself.
	EXPECT_EQ(settings().m_para[SolverSettings::P_AbsTolPollutant].IO_unit.name(), "kg");
	EXPECT_DOUBLE_EQ(settings().m_para[SolverSettings::P_AbsTolPollutant].value, 2e-9);
}


TEST_F(SolverPagesTest, MaximumTimeStepKeepsItsUnit) {
	Panelo::ParameterEdit * edit = m_solver.ui()->lineEditMaxDT;
	type(edit, "60");				// as stored: 60 min
	EXPECT_EQ(commands(), 0);

	// another unit shows and stores the same duration in that unit
	m_solver.ui()->comboBoxMaxDT->setCurrentText("s");
	// The duration stays 3600 s, but the unit it is kept in changes from min to s, and that alone
	// is an undoable step.
	EXPECT_EQ(commands(), 1);
	EXPECT_EQ(edit->text(), QString("3600"));
	const ZEK::Parameter & p = settings().m_para[SolverSettings::P_MaxTimeStep];
	EXPECT_EQ(p.IO_unit.name(), "s");
	EXPECT_DOUBLE_EQ(p.value, 3600);

	type(edit, "3600");
	EXPECT_EQ(commands(), 1);
	type(edit, "1800");
	EXPECT_EQ(commands(), 2);
	EXPECT_DOUBLE_EQ(settings().m_para[SolverSettings::P_MaxTimeStep].value, 1800);

	// The first undo takes 1800 s back to 3600 s, the second takes the unit back from s to min, so
	// the input shows 60 again.
	m_app.m_undoStack.undo();
	m_app.m_undoStack.undo();
	EXPECT_EQ(edit->text(), QString("60"));
	EXPECT_EQ(m_solver.ui()->comboBoxMaxDT->currentText(), QString("min"));
}


// every time-step input in every unit its list offers: a negative number is never stored, also not
// after the unit is switched (a square-root unit squared it into a positive step before)
TEST_F(SolverPagesTest, NegativeStepsInEveryUnitAreNeverStored) {
	QStringList boxes;
	// The hook refers to the local list, so the defaults must be restored before the test returns;
	// otherwise a later message box would write to a list that no longer exists.
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & t, const QString & x) { boxes << t + ": " + x; };
	const std::pair<Panelo::ParameterEdit *, QComboBox *> inputs[] = {
		{ m_solver.ui()->lineEditMaxDT, m_solver.ui()->comboBoxMaxDT },
		{ m_performance.ui()->lineEditMinDT, m_performance.ui()->comboBoxMinDT },
		{ m_performance.ui()->lineEditInitialDT, m_performance.ui()->comboBoxInitialDT },
	};
	int roots = 0;
	for (const auto & input : inputs) {
		for (int u = 0; u < input.second->count(); ++u) {
			const QString unit = input.second->itemText(u);
			// The bool counts as 0 or 1, which makes this a tally of the square-root units met.
			roots += unit.startsWith("sqrt(");
			for (int target = 0; target < input.second->count(); ++target) {
				SCOPED_TRACE((input.first->objectName() + " -2 " + unit + " -> " + input.second->itemText(target)).toStdString());
				input.second->setCurrentIndex(u);	// a shown valid value may be stored in that unit
				// The snapshot is taken after the unit is selected, since that switch may itself
				// push a command. What follows is then measured on its own.
				const SolverSettings before = settings();
				const int commandsBefore = commands();
				type(input.first, "-2");
				// The refused -2 is still the last entry when the unit changes, so the switch must
				// not convert and store it. Where target equals u the index does not change and
				// only the typing is tested.
				input.second->setCurrentIndex(target);
				EXPECT_EQ(commands(), commandsBefore);
				EXPECT_TRUE(settings() == before);
			}
		}
	}
	// Two units in each of three lists. Without this count the test would still pass if the lists
	// lost their root units, and the case it is meant for would no longer be covered.
	EXPECT_EQ(roots, 6) << "both root units in all three lists";
	// A negative number is turned down without a message box, unlike the conflict between two
	// limits in the next test.
	EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
	Panelo::Dialogs::restoreDefaults();
}


// the smallest step may not exceed the largest: CVODE drops both, and the run reports success
TEST_F(SolverPagesTest, SmallestStepAboveTheLargestIsRefusedNamingBoth) {
	QStringList boxes;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & t, const QString & x) { boxes << t + ": " + x; };
	// Wall1D: MaxTimeStep 60 min
	m_performance.ui()->comboBoxMinDT->setCurrentText("h");
	m_solver.ui()->comboBoxMaxDT->setCurrentText("min");
	const int base = commands();	// the unit switches may store the shown values in their units
	type(m_performance.ui()->lineEditMinDT, "2");
	// 2 h is 7200 s against a largest step of 3600 s. The message gives each value in the unit of
	// its own input.
	EXPECT_EQ(boxes, QStringList({ "Input error: MinTimeStep 2 h is larger than MaxTimeStep 60 min." }));
	EXPECT_EQ(commands(), base);
	// After the refusal the input no longer shows the refused text.
	EXPECT_NE(m_performance.ui()->lineEditMinDT->text(), QString("2"));

	boxes.clear();
	type(m_performance.ui()->lineEditMinDT, "1");	// equal limits are allowed
	EXPECT_TRUE(boxes.isEmpty());
	EXPECT_EQ(commands(), base + 1);
	EXPECT_DOUBLE_EQ(settings().m_para[SolverSettings::P_MinTimeStep].value, 3600);

	// The same rule from the other side: 59 min is 3540 s, below the smallest step of 3600 s just
	// stored. The refused entry is replaced by the stored 60.
	type(m_solver.ui()->lineEditMaxDT, "59");
	EXPECT_EQ(boxes, QStringList({ "Input error: MinTimeStep 1 h is larger than MaxTimeStep 59 min." }));
	EXPECT_EQ(commands(), base + 1);
	EXPECT_DOUBLE_EQ(settings().m_para[SolverSettings::P_MaxTimeStep].value, 3600);
	EXPECT_EQ(m_solver.ui()->lineEditMaxDT->text(), QString("60"));
	Panelo::Dialogs::restoreDefaults();
}


TEST_F(SolverPagesTest, HiddenEnergyToleranceIsStillFilled) {
	// isHidden() tells whether the widget itself was hidden explicitly. isVisible() would prove
	// nothing, as the page is never shown in this test.
	EXPECT_TRUE(m_solver.ui()->lineEditAbsTolEnergy->isHidden());
	EXPECT_TRUE(m_solver.ui()->labelAbsTolEnergy->isHidden());
	EXPECT_EQ(m_solver.ui()->lineEditAbsTolEnergy->text(), QString("1"));
}


TEST_F(SolverPagesTest, PerformanceInputsClearAndCheckTheirLimits) {
	// The order of the rows counts, because a stored row must differ from the value held at that
	// moment to push its one command. The refused rows lie just outside the limits or, with 2.5
	// for the order, between whole numbers.
	const struct {
		Panelo::ValidatingLineEdit *	edit;
		SolverSettings::para_t			para;
		const char *					text;
		bool							stored;
	} cases[] = {
		{ m_performance.ui()->lineEditMaxOrder, SolverSettings::P_MaxOrder, "0", false },
		{ m_performance.ui()->lineEditMaxOrder, SolverSettings::P_MaxOrder, "6", false },
		{ m_performance.ui()->lineEditMaxOrder, SolverSettings::P_MaxOrder, "2.5", false },
		{ m_performance.ui()->lineEditMaxOrder, SolverSettings::P_MaxOrder, "1", true },
		{ m_performance.ui()->lineEditMaxOrder, SolverSettings::P_MaxOrder, "4", true },
		{ m_performance.ui()->lineEditMaxKry, SolverSettings::P_MaxKrylovDim, "100000", false },
		{ m_performance.ui()->lineEditMaxKry, SolverSettings::P_MaxKrylovDim, "99999", true },
		{ m_performance.ui()->lineEditNonLin, SolverSettings::P_NonlinSolverConvCoeff, "1", false },
		{ m_performance.ui()->lineEditNonLin, SolverSettings::P_NonlinSolverConvCoeff, "0.1", true },
		{ m_performance.ui()->lineEditPreILU, SolverSettings::P_PreILUWidth, "1", true },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.text);
		const int before = commands();
		type(c.edit, c.text);
		EXPECT_EQ(commands(), before + (c.stored ? 1 : 0));
		if (c.stored) {
			EXPECT_DOUBLE_EQ(settings().m_para[c.para].value, QString(c.text).toDouble());
			EXPECT_EQ(settings().m_para[c.para].IO_unit.name(), "---");
		}
	}
	// an empty text removes the parameter once
	const int before = commands();
	type(m_performance.ui()->lineEditMaxOrder, "");
	EXPECT_EQ(commands(), before + 1);
	EXPECT_TRUE(settings().m_para[SolverSettings::P_MaxOrder].name.empty());
	EXPECT_EQ(m_performance.ui()->lineEditMaxOrder->placeholderText(), QString("auto"));
	// A blank text counts as empty, and the parameter is already gone, so there is nothing left to
	// push.
	type(m_performance.ui()->lineEditMaxOrder, " ");
	EXPECT_EQ(commands(), before + 1);

	// time steps: 0 is invalid, any positive value in any unit is taken
	type(m_performance.ui()->lineEditInitialDT, "0");
	EXPECT_EQ(commands(), before + 1);
	m_performance.ui()->comboBoxInitialDT->setCurrentText("ms");
	// The commands are not counted from here on, since the unit switch may have stored the shown
	// value. 5 ms is held as 0.005 s.
	type(m_performance.ui()->lineEditInitialDT, "5");
	EXPECT_EQ(settings().m_para[SolverSettings::P_InitialTimeStep].IO_unit.name(), "ms");
	EXPECT_DOUBLE_EQ(settings().m_para[SolverSettings::P_InitialTimeStep].value, 0.005);
}


TEST_F(SolverPagesTest, ChoicesAreOneCommandAndEnableTheIterativeInputs) {
	Ui::KorSimulationPerformanceOptions * ui = m_performance.ui();
	// The enum values serve as combo box indices throughout this test, so the entries must stand
	// in the order of the enum.
	EXPECT_EQ(ui->comboBoxLesSolver->itemText(SolverSettings::LES_GMRES), QString("GMRES iterative solver [GMRES]"));
	EXPECT_EQ(ui->comboBoxIntegrator->count(), static_cast<int>(SolverSettings::NUM_I));
	EXPECT_EQ(ui->comboBoxPreCond->count(), static_cast<int>(SolverSettings::NUM_PC));
	EXPECT_EQ(ui->comboBoxPreCond->itemData(SolverSettings::PC_ILU), QVariant(static_cast<int>(SolverSettings::PC_ILU)));

	const QList<QWidget *> iterativeInputs = { ui->lineEditIterative, ui->lineEditMaxKry, ui->lineEditPreBand,
		ui->lineEditPreILU, ui->comboBoxPreCond };
	auto enabledInputs = [&]() {
		int n = 0;
		for (QWidget * w : iterativeInputs)
			n += w->isEnabled() ? 1 : 0;
		return n;
	};
	EXPECT_EQ(enabledInputs(), 0);		// Auto
	// Kept to show later that disabling the input leaves its text alone.
	const QString krylov = ui->lineEditMaxKry->text();

	for (int solver : { SolverSettings::LES_GMRES, SolverSettings::LES_BiCGStab }) {
		ui->comboBoxLesSolver->setCurrentIndex(solver);
		EXPECT_EQ(enabledInputs(), 5);
		EXPECT_EQ(settings().m_lesSolver, solver);
	}
	ui->comboBoxIntegrator->setCurrentIndex(SolverSettings::I_ImplicitEuler);
	ui->comboBoxPreCond->setCurrentIndex(SolverSettings::PC_ILU);
	// Two commands from the solver loop, one for the integrator and one for the preconditioner.
	EXPECT_EQ(commands(), 4);
	EXPECT_EQ(m_app.m_undoStack.text(3), QString("Solver parameter changed..."));
	EXPECT_EQ(settings().m_integrator, SolverSettings::I_ImplicitEuler);
	EXPECT_EQ(settings().m_preconditioner, SolverSettings::PC_ILU);

	// The fifth command. Going back to Auto disables the iterative inputs but must not reset what
	// was chosen in them.
	ui->comboBoxLesSolver->setCurrentIndex(SolverSettings::LES_Auto);
	EXPECT_EQ(enabledInputs(), 0);
	EXPECT_EQ(ui->lineEditMaxKry->text(), krylov);
	EXPECT_EQ(settings().m_preconditioner, SolverSettings::PC_ILU);

	// undo restores all three choices and the enabled state
	m_app.m_undoStack.undo();
	// The undone step was the change to Auto, so the solver before it is back. The next two undos
	// take back the preconditioner and then the integrator.
	EXPECT_EQ(ui->comboBoxLesSolver->currentIndex(), static_cast<int>(SolverSettings::LES_BiCGStab));
	EXPECT_EQ(enabledInputs(), 5);
	m_app.m_undoStack.undo();
	m_app.m_undoStack.undo();
	EXPECT_EQ(settings().m_integrator, SolverSettings::I_Auto);
	EXPECT_EQ(ui->comboBoxIntegrator->currentIndex(), static_cast<int>(SolverSettings::I_Auto));
	EXPECT_EQ(ui->comboBoxPreCond->currentIndex(), static_cast<int>(SolverSettings::PC_Auto));
}


TEST_F(SolverPagesTest, StabilityFlagsAreStoredFalseRatherThanRemoved) {
	// The flags are emptied directly in the project, past the undo stack. The setModified() call
	// is what makes the pages take over the change.
	for (ZEK::Flag & f : settings().m_flags)
		f = ZEK::Flag();
	m_objects.m_handler->setModified(KorProjectHandler::SolverSettingsModified, nullptr);
	QCheckBox * box = m_performance.ui()->checkBoxEnableStabilityLimitDetection;
	EXPECT_FALSE(box->isChecked());

	box->setChecked(true);
	box->setChecked(false);			// through the refresh the box follows the project
	EXPECT_EQ(commands(), 2);
	const ZEK::Flag & flag = settings().m_flags[SolverSettings::F_UseStabilityLimitDetection];
	// Unchecking keeps the flag under its name with the value false, so a deliberate "off" can be
	// told from a flag that was never set.
	EXPECT_EQ(flag.name, "UseStabilityLimitDetection");
	EXPECT_FALSE(flag.state);

	// a never-set flag unchecked: nothing to do
	QCheckBox * heuristic = m_performance.ui()->checkBoxStabiliyDetection;
	// With signals blocked the box is checked without the page noticing, so box and project
	// disagree. Unchecking it then does emit a signal, but asks for the state the project already
	// has.
	heuristic->blockSignals(true);
	heuristic->setChecked(true);
	heuristic->blockSignals(false);
	heuristic->setChecked(false);
	EXPECT_EQ(commands(), 2);
	heuristic->setChecked(true);
	EXPECT_EQ(commands(), 3);
	EXPECT_EQ(settings().m_flags[SolverSettings::F_EnableAutoIntegratorReinitHeuristic].name,
		"EnableAutoIntegratorReinitHeuristic");
	m_app.m_undoStack.undo();
	EXPECT_FALSE(heuristic->isChecked());
	// Undo brings back the unset flag, not a named one with the value false.
	EXPECT_TRUE(settings().m_flags[SolverSettings::F_EnableAutoIntegratorReinitHeuristic].name.empty());
}

} // namespace


// the pages apply the solver's rule for the step parameters: a first step the integrators cannot
// take (5e-324 s ended every run at t = 0 after --test-init passed) is refused with the solver's
// text; step limits equal within rounding are one step size
TEST_F(SolverPagesTest, StepParametersFollowTheSolversRule) {
	QStringList boxes;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & t, const QString & x) { boxes << t + ": " + x; };
	m_performance.ui()->comboBoxInitialDT->setCurrentText("s");
	// Read after the unit switch, which may push a command of its own. The same holds where base
	// is read again below.
	int base = commands();
	type(m_performance.ui()->lineEditInitialDT, "5e-324");
	// 5e-324 is read as the smallest positive double, printed as 4.94066e-324. It is above zero,
	// so a check for positive numbers alone would let it through.
	EXPECT_EQ(boxes, QStringList({ "Input error: SolverParameter 'InitialTimeStep' 4.94066e-324 s is below the smallest "
								   "initial step of 1e-12 s." }));
	EXPECT_EQ(commands(), base);
	EXPECT_DOUBLE_EQ(settings().m_para[SolverSettings::P_InitialTimeStep].value, 0.01);
	EXPECT_EQ(settings().timeStepsProblem(), "");

	boxes.clear();
	// The limit itself is allowed.
	type(m_performance.ui()->lineEditInitialDT, "1e-12");
	EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
	EXPECT_EQ(commands(), base + 1);

	// MaxTimeStep 0.011 h and MinTimeStep 39.6 s are the same step; so are 1 h and 1/24 d
	boxes.clear();
	m_solver.ui()->comboBoxMaxDT->setCurrentText("h");
	m_performance.ui()->comboBoxMinDT->setCurrentText("s");
	base = commands();
	// 0.011 h is 39.6 s, but the conversion may differ from the typed 39.6 in the last digits; a
	// plain comparison could then take the smallest step for the larger one.
	type(m_solver.ui()->lineEditMaxDT, "0.011");
	type(m_performance.ui()->lineEditMinDT, "39.6");
	EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
	EXPECT_EQ(commands(), base + 2);
	// The largest step has to be raised first: 1/24 d is 3600 s and would be refused against the
	// 39.6 s still stored.
	type(m_solver.ui()->lineEditMaxDT, "1");
	m_performance.ui()->comboBoxMinDT->setCurrentText("d");
	// 17 significant digits are enough to carry a double through text unchanged, so only the
	// conversion of units can add rounding.
	type(m_performance.ui()->lineEditMinDT, QString::number(1.0/24, 'g', 17));
	EXPECT_TRUE(boxes.isEmpty()) << boxes.join("|").toStdString();
	EXPECT_EQ(settings().timeStepsProblem(), "");
	Panelo::Dialogs::restoreDefaults();
}
