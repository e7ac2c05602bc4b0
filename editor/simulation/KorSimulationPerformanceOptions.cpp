/*
 * Connects the input widgets of a form with the solver settings of the open project, in both
 * directions. Combo boxes and check boxes change a copy of the settings and push it as an undo
 * command, while line edits are handed to a helper in KorSimulationSolverOptions. The way back
 * starts at the project handler's modified signal and ends in updateUi, which shows the stored
 * values with widget signals blocked, so that a refresh doesn't count as user input. Construction
 * reads no project values, so they appear with the first matching signal.
 */
#include "KorSimulationPerformanceOptions.h"
#include "ui_KorSimulationPerformanceOptions.h"

#include <limits>

#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KORVINA/SolverParameterRanges.h>
#include <KORVINA/SolverSettings.h>

#include "KeywordListQt.h"
#include "KorProjectHandler.h"
#include "KorSimulationSolverOptions.h"
#include "KorUndoSolverSettings.h"

namespace {

const char * const PARA_CATEGORY = "SolverSettings::para_t";

/*! Fills the combo box with every keyword of the category: "description [keyword]", the index as data. */
void fillChoices(QComboBox * combo, const char * category, int count) {
	// Items are added in index order to an empty box, so row and enumeration value are the same
	// number: a count of 3 gives rows 0, 1 and 2. currentIndexChanged and updateUi rely on this
	// and use the row directly, so sorting the box or putting an item in front would store wrong
	// choices.
	for (int i = 0; i < count; ++i)
		combo->addItem(QString("%1 [%2]").arg(KeywordListQt::description(category, i))
			.arg(KORVINA::KeywordList::Keyword(category, i)), i);
}

} // namespace


KorSimulationPerformanceOptions::KorSimulationPerformanceOptions(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorSimulationPerformanceOptions)
{
	// Creates the widgets, so it must come before any use of them. It also connects the
	// on_<widget>_<signal> slots by object name; renaming a widget or a slot alone drops that
	// connection without a compile error.
	m_ui->setupUi(this);
	// The boxes are filled before their signals are connected below. The first item added to an
	// empty box moves its index from -1 to 0, which would otherwise push an undo command during
	// construction.
	fillChoices(m_ui->comboBoxIntegrator, "SolverSettings::integrator_t", KORVINA::SolverSettings::NUM_I);
	fillChoices(m_ui->comboBoxLesSolver, "SolverSettings::lesSolver_t", KORVINA::SolverSettings::NUM_LES);
	fillChoices(m_ui->comboBoxPreCond, "SolverSettings::precond_t", KORVINA::SolverSettings::NUM_PC);

	struct Input {
		Panelo::ValidatingLineEdit *	edit;
		KORVINA::SolverSettings::para_t	index;
	};
	// the ranges the project reader applies as well
	const Input inputs[] = {
		{ m_ui->lineEditMaxOrder, KORVINA::SolverSettings::P_MaxOrder },
		{ m_ui->lineEditNonLin, KORVINA::SolverSettings::P_NonlinSolverConvCoeff },
		{ m_ui->lineEditMaxKry, KORVINA::SolverSettings::P_MaxKrylovDim },
		{ m_ui->lineEditIterative, KORVINA::SolverSettings::P_IterativeSolverConvCoeff },
		{ m_ui->lineEditPreBand, KORVINA::SolverSettings::P_PreBandWidth },
		{ m_ui->lineEditPreILU, KORVINA::SolverSettings::P_PreILUWidth },
	};
	for (const Input & input : inputs) {
		const KORVINA::SolverParameterRanges::Range & range = KORVINA::SolverParameterRanges::range(input.index);
		const QString description = KeywordListQt::description(PARA_CATEGORY, input.index);
		input.edit->setup(range.minimum, range.maximum, description, range.minInclusive, range.maxInclusive);
		input.edit->m_acceptOnlyInteger = range.integer;
		// The second text is a hint for translators and isn't displayed.
		input.edit->setEmptyAllowed(true, tr("auto", "as in automatic"));
		input.edit->setToolTip(description);
	}
	const double largest = std::numeric_limits<double>::max();
	m_ui->lineEditInitialDT->setup(m_ui->comboBoxInitialDT, ZEK::Unit("s"), 0, largest,
		KeywordListQt::description(PARA_CATEGORY, KORVINA::SolverSettings::P_InitialTimeStep), false, false);
	m_ui->lineEditMinDT->setup(m_ui->comboBoxMinDT, ZEK::Unit("s"), 0, largest,
		KeywordListQt::description(PARA_CATEGORY, KORVINA::SolverSettings::P_MinTimeStep), false, false);

	// Without a handler the page is still built but gets no refreshes. The methods that read the
	// project use the handler unchecked, so one must exist before the user edits anything.
	if (KorProjectHandler * handler = KorProjectHandler::instance())
		connect(handler, &KorProjectHandler::modified, this, &KorSimulationPerformanceOptions::onProjectModified);
	// The three boxes share one slot, which reads them all and so needn't know the sender.
	for (QComboBox * combo : { m_ui->comboBoxIntegrator, m_ui->comboBoxLesSolver, m_ui->comboBoxPreCond })
		connect(combo, SIGNAL(currentIndexChanged(int)), this, SLOT(currentIndexChanged(int)));
}


KorSimulationPerformanceOptions::~KorSimulationPerformanceOptions() {
	// The form object is no QObject and has no parent, so it is deleted by hand. The widgets it
	// points to are children of this page and go with it.
	delete m_ui;
}


void KorSimulationPerformanceOptions::onProjectModified(int modificationType, void * /*data*/) {
	if (modificationType == KorProjectHandler::SolverSettingsModified
		|| modificationType == KorProjectHandler::AllModified)
	{
		updateUi();
	}
}


void KorSimulationPerformanceOptions::currentIndexChanged(int /*index*/) {
	// Works on a copy, so the project keeps its old values until the command applies the new ones.
	KORVINA::SolverSettings settings = KorProjectHandler::instance()->project().m_init.m_solverSettings;
	// All three rows are written, including the two that didn't change, so the boxes must show the
	// project's state before a user picks something.
	settings.m_integrator = m_ui->comboBoxIntegrator->currentIndex();
	settings.m_lesSolver = m_ui->comboBoxLesSolver->currentIndex();
	settings.m_preconditioner = m_ui->comboBoxPreCond->currentIndex();
	KorUndoCommandBase::push(new KorUndoSolverSettings("Solver parameter changed...", settings));
}


// Each line edit slot pairs a parameter index with its edit. The same pairs appear in updateUi,
// and the ranges are set by them in the constructor, so the places must be changed together.
void KorSimulationPerformanceOptions::on_lineEditMaxOrder_editingFinishedSuccessfully() {
	KorSimulationSolverOptions::parameterEditingFinished(KORVINA::SolverSettings::P_MaxOrder, m_ui->lineEditMaxOrder);
}


void KorSimulationPerformanceOptions::on_lineEditNonLin_editingFinishedSuccessfully() {
	KorSimulationSolverOptions::parameterEditingFinished(KORVINA::SolverSettings::P_NonlinSolverConvCoeff,
		m_ui->lineEditNonLin);
}


void KorSimulationPerformanceOptions::on_lineEditMaxKry_editingFinishedSuccessfully() {
	KorSimulationSolverOptions::parameterEditingFinished(KORVINA::SolverSettings::P_MaxKrylovDim, m_ui->lineEditMaxKry);
}


void KorSimulationPerformanceOptions::on_lineEditIterative_editingFinishedSuccessfully() {
	KorSimulationSolverOptions::parameterEditingFinished(KORVINA::SolverSettings::P_IterativeSolverConvCoeff,
		m_ui->lineEditIterative);
}


void KorSimulationPerformanceOptions::on_lineEditPreBand_editingFinishedSuccessfully() {
	KorSimulationSolverOptions::parameterEditingFinished(KORVINA::SolverSettings::P_PreBandWidth, m_ui->lineEditPreBand);
}


void KorSimulationPerformanceOptions::on_lineEditPreILU_editingFinishedSuccessfully() {
	KorSimulationSolverOptions::parameterEditingFinished(KORVINA::SolverSettings::P_PreILUWidth, m_ui->lineEditPreILU);
}


void KorSimulationPerformanceOptions::on_lineEditInitialDT_editingFinishedSuccessfully() {
	KorSimulationSolverOptions::parameterEditingFinished(KORVINA::SolverSettings::P_InitialTimeStep,
		m_ui->lineEditInitialDT);
}


void KorSimulationPerformanceOptions::on_lineEditMinDT_editingFinishedSuccessfully() {
	KorSimulationSolverOptions::parameterEditingFinished(KORVINA::SolverSettings::P_MinTimeStep, m_ui->lineEditMinDT);
}


void KorSimulationPerformanceOptions::on_checkBoxEnableStabilityLimitDetection_stateChanged(int arg1) {
	storeFlag(KORVINA::SolverSettings::F_UseStabilityLimitDetection, arg1);
}


// The spelling of the slot has to match the widget's object name in the form, since the connection
// is made by name.
void KorSimulationPerformanceOptions::on_checkBoxStabiliyDetection_stateChanged(int arg1) {
	storeFlag(KORVINA::SolverSettings::F_EnableAutoIntegratorReinitHeuristic, arg1);
}


void KorSimulationPerformanceOptions::storeFlag(int index, int checkState) {
	KORVINA::SolverSettings settings = KorProjectHandler::instance()->project().m_init.m_solverSettings;
	ZEK::Flag & flag = settings.m_flags[index];
	// A flag without a name was never set and counts as off. Unchecking such a flag compares off
	// with off and returns without an undo command; checking it stores the keyword as name, so the
	// next read finds it on.
	const bool on = !flag.name.empty() && flag.state;
	// A partially checked state counts as off.
	const bool checked = checkState == Qt::Checked;
	if (checked == on)
		return;
	flag.set(KORVINA::KeywordList::Keyword("SolverSettings::flag_t", index), checked);
	KorUndoCommandBase::push(new KorUndoSolverSettings(tr("Solver parameter changed"), settings));
}


void KorSimulationPerformanceOptions::updateUi() {
	const KORVINA::SolverSettings & settings = KorProjectHandler::instance()->project().m_init.m_solverSettings;
	// Widgets that emit a connected signal when filled belong in this list. Unblocked, a change of
	// integrator from 0 to 1 and solver from 0 to 2 would call currentIndexChanged after the first
	// box was set, and push integrator 1 with the old solver 0.
	const QList<QWidget *> blocked = { m_ui->comboBoxIntegrator, m_ui->comboBoxLesSolver, m_ui->comboBoxPreCond,
		m_ui->lineEditMaxOrder, m_ui->lineEditNonLin, m_ui->lineEditMaxKry, m_ui->lineEditIterative,
		m_ui->lineEditPreBand, m_ui->lineEditPreILU, m_ui->lineEditInitialDT, m_ui->lineEditMinDT };
	for (QWidget * w : blocked)
		w->blockSignals(true);

	const ZEK::Unit dimensionless("---");
	m_ui->lineEditNonLin->setFromParameter(settings.m_para[KORVINA::SolverSettings::P_NonlinSolverConvCoeff], dimensionless);
	m_ui->lineEditIterative->setFromParameter(settings.m_para[KORVINA::SolverSettings::P_IterativeSolverConvCoeff],
		dimensionless);
	m_ui->lineEditMaxOrder->setFromParameter(settings.m_para[KORVINA::SolverSettings::P_MaxOrder], dimensionless);
	m_ui->lineEditMaxKry->setFromParameter(settings.m_para[KORVINA::SolverSettings::P_MaxKrylovDim], dimensionless);
	m_ui->lineEditPreBand->setFromParameter(settings.m_para[KORVINA::SolverSettings::P_PreBandWidth], dimensionless);
	m_ui->lineEditPreILU->setFromParameter(settings.m_para[KORVINA::SolverSettings::P_PreILUWidth], dimensionless);
	m_ui->lineEditMinDT->setFromParameter(settings.m_para[KORVINA::SolverSettings::P_MinTimeStep]);
	m_ui->lineEditInitialDT->setFromParameter(settings.m_para[KORVINA::SolverSettings::P_InitialTimeStep]);

	m_ui->comboBoxIntegrator->setCurrentIndex(settings.m_integrator);
	m_ui->comboBoxLesSolver->setCurrentIndex(settings.m_lesSolver);
	m_ui->comboBoxPreCond->setCurrentIndex(settings.m_preconditioner);

	// Decided by the stored solver, not by the box. Disabling an input leaves its stored value
	// alone, so it is shown again when an iterative solver is chosen.
	const bool iterative = settings.m_lesSolver == KORVINA::SolverSettings::LES_GMRES
		|| settings.m_lesSolver == KORVINA::SolverSettings::LES_BiCGStab;
	m_ui->lineEditIterative->setEnabled(iterative);
	m_ui->lineEditMaxKry->setEnabled(iterative);
	m_ui->lineEditPreBand->setEnabled(iterative);
	m_ui->lineEditPreILU->setEnabled(iterative);
	m_ui->comboBoxPreCond->setEnabled(iterative);

	for (QWidget * w : blocked)
		w->blockSignals(false);

	// The same test as in storeFlag, so that an unset flag shows as unchecked. Were the signals
	// not blocked, storeFlag would find box and project equal and return.
	const ZEK::Flag * flags = settings.m_flags;
	m_ui->checkBoxEnableStabilityLimitDetection->blockSignals(true);
	m_ui->checkBoxEnableStabilityLimitDetection->setChecked(
		!flags[KORVINA::SolverSettings::F_UseStabilityLimitDetection].name.empty()
		&& flags[KORVINA::SolverSettings::F_UseStabilityLimitDetection].state);
	m_ui->checkBoxEnableStabilityLimitDetection->blockSignals(false);
	m_ui->checkBoxStabiliyDetection->blockSignals(true);
	m_ui->checkBoxStabiliyDetection->setChecked(
		!flags[KORVINA::SolverSettings::F_EnableAutoIntegratorReinitHeuristic].name.empty()
		&& flags[KORVINA::SolverSettings::F_EnableAutoIntegratorReinitHeuristic].state);
	m_ui->checkBoxStabiliyDetection->blockSignals(false);
}
