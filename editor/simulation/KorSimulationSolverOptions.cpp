/*
 * Lets the user edit solver tolerances and the maximum time step. Each field's slot hands its
 * input and parameter index to one of two parameterEditingFinished() overloads: one takes a bare
 * number, the other a number with a unit and also applies the solver's step rules. Both change a
 * local copy of the solver settings and push the whole copy as an undo command, so the project is
 * not written here directly. The way back is onProjectModified(), which refills the fields through
 * updateUi().
 */
#include "KorSimulationSolverOptions.h"
#include "ui_KorSimulationSolverOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KORVINA/SolverParameterRanges.h>

#include <Panelo/Dialogs.h>

#include "KeywordListQt.h"
#include "KorProjectHandler.h"
#include "KorUndoSolverSettings.h"

namespace {

// The keyword list category under which descriptions, keywords and default units are looked up;
// the para_t value is the index within it.
const char * const PARA_CATEGORY = "SolverSettings::para_t";

/*! Same name, same unit and exactly the same value: a typed value next to the stored one is a change. */
bool sameParameter(const ZEK::Parameter & a, const ZEK::Parameter & b) {
	// An unset parameter has an empty name, so clearing a set one counts as a change, and so does
	// another unit with an equal number.
	if (a.name != b.name || a.IO_unit.id() != b.IO_unit.id())
		return false;
	return a.value == b.value;
}

} // namespace


KorSimulationSolverOptions::KorSimulationSolverOptions(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorSimulationSolverOptions)
{
	m_ui->setupUi(this);
	const double largest = std::numeric_limits<double>::max();
	// Ties each input to the parameter whose range and description it gets. The pairing must match
	// the one in the slots and in updateUi(), or a field would check one parameter and store
	// another.
	struct Input {
		Panelo::ValidatingLineEdit *	edit;
		KORVINA::SolverSettings::para_t	index;
	};
	// the ranges the project reader applies as well
	const Input inputs[] = {
		{ m_ui->lineEditRelTol, KORVINA::SolverSettings::P_RelTol },
		{ m_ui->lineEditAbsTolEnergy, KORVINA::SolverSettings::P_AbsTolEnergy },
		{ m_ui->lineEditAbsTolMoisture, KORVINA::SolverSettings::P_AbsTolMoisture },
		{ m_ui->lineEditAbsTolAir, KORVINA::SolverSettings::P_AbsTolAir },
		{ m_ui->lineEditAbsTolSalt, KORVINA::SolverSettings::P_AbsTolSalt },
		{ m_ui->lineEditAbsTolVOC, KORVINA::SolverSettings::P_AbsTolPollutant },
	};
	for (const Input & input : inputs) {
		const KORVINA::SolverParameterRanges::Range & range = KORVINA::SolverParameterRanges::range(input.index);
		const QString description = KeywordListQt::description(PARA_CATEGORY, input.index);
		input.edit->setup(range.minimum, range.maximum, description, range.minInclusive, range.maxInclusive);
		input.edit->setToolTip(description);
	}
	m_ui->lineEditMaxDT->setup(m_ui->comboBoxMaxDT, ZEK::Unit("s"), 1e-15, largest,
		KeywordListQt::description(PARA_CATEGORY, KORVINA::SolverSettings::P_MaxTimeStep), false, false);
	// The energy tolerance is only hidden: it is still set up, filled and connected like the
	// others.
	m_ui->lineEditAbsTolEnergy->setVisible(false);
	m_ui->labelAbsTolEnergy->setVisible(false);

	// Without a handler the page can be built but gets no refresh; editing a field and updateUi()
	// both need one.
	if (KorProjectHandler * handler = KorProjectHandler::instance())
		connect(handler, &KorProjectHandler::modified, this, &KorSimulationSolverOptions::onProjectModified);
}


KorSimulationSolverOptions::~KorSimulationSolverOptions() {
	delete m_ui;
}


// Other kinds of modification are ignored, so an unrelated change does not overwrite a text still
// being typed.
void KorSimulationSolverOptions::onProjectModified(int modificationType, void * /*data*/) {
	if (modificationType == KorProjectHandler::SolverSettingsModified
		|| modificationType == KorProjectHandler::AllModified)
	{
		updateUi();
	}
}


void KorSimulationSolverOptions::parameterEditingFinished(KORVINA::SolverSettings::para_t index,
	Panelo::ParameterEdit * edit)
{
	const ZEK::Parameter p = edit->toParameter(KORVINA::KeywordList::Keyword(PARA_CATEGORY, index));
	KORVINA::SolverSettings settings = KorProjectHandler::instance()->project().m_init.m_solverSettings;
	// a field left without typing stores nothing (its shown text may be rounded); another unit
	// chosen for the shown value is a change
	const ZEK::Parameter & stored = settings.m_para[index];
	// With 30 min stored, an untouched field that still gives min returns here, while one that now
	// gives h goes on. An unset parameter has no unit to compare with, so only typing counts.
	if (!edit->isModified() && (stored.name.empty() || p.IO_unit.id() == stored.IO_unit.id()))
		return;
	// a text that gives no value of the quantity (a negative number in a root unit) stores nothing
	if (p.name.empty() && !edit->text().trimmed().isEmpty())
		return;
	// From here the text counts as dealt with, so leaving the field again without typing does not
	// evaluate it a second time.
	edit->setModified(false);
	if (sameParameter(p, settings.m_para[index]))
		return;
	// A real copy is needed: stored refers into settings, where the new value is about to
	// overwrite it, and a refusal has to show the old one.
	const ZEK::Parameter before = stored;
	// the solver's rule for the step parameters; a problem the stored settings already have
	// does not block mending another value
	// (a fixed step far below the run's duration would never end)
	const double duration = KorProjectHandler::instance()->project().m_init.m_interval.duration();
	// Gives the first problem as text, or an empty string; the step count is looked at only when
	// the step parameters themselves raise no problem.
	auto problemOf = [duration](const KORVINA::SolverSettings & s) {
		const std::string problem = s.timeStepsProblem();
		return problem.empty() ? s.fixedStepCountProblem(duration) : problem;
	};
	// Must be taken before the new value goes into settings, as it is the baseline for the
	// comparison.
	const std::string problemBefore = problemOf(settings);
	settings.m_para[index] = p;
	const std::string stepProblem = problemOf(settings);
	// Problems are compared by their text: if the settings already had problem A, an edit that
	// leaves A passes, but one that turns A into B is refused. Only the local copy has changed by
	// then, so refusing just means putting the field back.
	if (!stepProblem.empty() && stepProblem != problemBefore) {
		Panelo::Dialogs::critical(edit, tr("Input error"), QString::fromStdString(stepProblem));
		edit->setFromParameter(before);	// the stored value again
		return;
	}
	KorUndoCommandBase::push(new KorUndoSolverSettings(tr("Solver parameter changed"), settings));
}


void KorSimulationSolverOptions::parameterEditingFinished(KORVINA::SolverSettings::para_t index,
	Panelo::ValidatingLineEdit * edit)
{
	// a field left without typing stores nothing (its shown text may be rounded)
	if (!edit->isModified())
		return;
	KORVINA::SolverSettings settings = KorProjectHandler::instance()->project().m_init.m_solverSettings;
	// Refers into the local copy, so clear() and set() below change what the undo command will
	// carry.
	ZEK::Parameter & para = settings.m_para[index];
	if (!edit->isValid())
		return;
	if (edit->text().trimmed().isEmpty()) {
		// Already unset, so an undo command would change nothing.
		if (para.name.empty())
			return;
		para.clear();	// the solver takes its default
	}
	else {
		// Read only after isValid() has passed, because this value can stem from an earlier text
		// while the current one is invalid.
		const double value = edit->m_lastValidValue;
		if (value == para.value)
			return;
		// Keyword and unit are set along with the number, since a parameter that was unset has no
		// name yet.
		para.set(KORVINA::KeywordList::Keyword(PARA_CATEGORY, index), value,
			ZEK::Unit(KORVINA::KeywordList::Unit(PARA_CATEGORY, index)));
	}
	KorUndoCommandBase::push(new KorUndoSolverSettings(tr("Solver parameter changed"), settings));
}


// Qt connects these slots by name in setupUi(), so renaming a slot or its form field alone breaks
// the link without a compile error.
void KorSimulationSolverOptions::on_lineEditRelTol_editingFinishedSuccessfully() {
	parameterEditingFinished(KORVINA::SolverSettings::P_RelTol, m_ui->lineEditRelTol);
}


void KorSimulationSolverOptions::on_lineEditAbsTolEnergy_editingFinishedSuccessfully() {
	parameterEditingFinished(KORVINA::SolverSettings::P_AbsTolEnergy, m_ui->lineEditAbsTolEnergy);
}


void KorSimulationSolverOptions::on_lineEditAbsTolMoisture_editingFinishedSuccessfully() {
	parameterEditingFinished(KORVINA::SolverSettings::P_AbsTolMoisture, m_ui->lineEditAbsTolMoisture);
}


void KorSimulationSolverOptions::on_lineEditAbsTolAir_editingFinishedSuccessfully() {
	parameterEditingFinished(KORVINA::SolverSettings::P_AbsTolAir, m_ui->lineEditAbsTolAir);
}


void KorSimulationSolverOptions::on_lineEditAbsTolSalt_editingFinishedSuccessfully() {
	parameterEditingFinished(KORVINA::SolverSettings::P_AbsTolSalt, m_ui->lineEditAbsTolSalt);
}


// The form says VOC where the solver settings say pollutant; both mean the same parameter here.
void KorSimulationSolverOptions::on_lineEditAbsTolVOC_editingFinishedSuccessfully() {
	parameterEditingFinished(KORVINA::SolverSettings::P_AbsTolPollutant, m_ui->lineEditAbsTolVOC);
}


// The type of lineEditMaxDT selects the overload with unit and step checks.
void KorSimulationSolverOptions::on_lineEditMaxDT_editingFinishedSuccessfully() {
	parameterEditingFinished(KORVINA::SolverSettings::P_MaxTimeStep, m_ui->lineEditMaxDT);
}


void KorSimulationSolverOptions::updateUi() {
	const KORVINA::SolverSettings & settings = KorProjectHandler::instance()->project().m_init.m_solverSettings;
	const QList<QWidget *> inputs = { m_ui->lineEditRelTol, m_ui->lineEditAbsTolEnergy, m_ui->lineEditAbsTolMoisture,
		m_ui->lineEditAbsTolAir, m_ui->lineEditAbsTolSalt, m_ui->lineEditAbsTolVOC, m_ui->lineEditMaxDT };
	// Filling a field must not look like user input, which could push a new undo command. A field
	// added to the fill below belongs in this list too.
	for (QWidget * w : inputs)
		w->blockSignals(true);
	m_ui->lineEditRelTol->setValue(settings.m_para[KORVINA::SolverSettings::P_RelTol].value);
	m_ui->lineEditAbsTolEnergy->setValue(settings.m_para[KORVINA::SolverSettings::P_AbsTolEnergy].value);
	m_ui->lineEditAbsTolMoisture->setValue(settings.m_para[KORVINA::SolverSettings::P_AbsTolMoisture].value);
	m_ui->lineEditAbsTolAir->setValue(settings.m_para[KORVINA::SolverSettings::P_AbsTolAir].value);
	m_ui->lineEditAbsTolSalt->setValue(settings.m_para[KORVINA::SolverSettings::P_AbsTolSalt].value);
	m_ui->lineEditAbsTolVOC->setValue(settings.m_para[KORVINA::SolverSettings::P_AbsTolPollutant].value);
	m_ui->lineEditMaxDT->setFromParameterInUnit(settings.m_para[KORVINA::SolverSettings::P_MaxTimeStep],
		ZEK::Unit("s"));
	for (QWidget * w : inputs)
		w->blockSignals(false);
}
