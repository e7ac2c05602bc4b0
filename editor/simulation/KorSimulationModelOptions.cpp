/*
 * Links the form of model, initial condition, time frame and output settings with the project. A
 * user's edit is put into a copy of the project's Init, or into a set of output values, and pushed
 * as an undo command; the project is not written to directly. The way back is the handler's
 * modified signal, which makes onProjectModified() refill the widgets with their signals blocked,
 * so that showing a value does not store it again. Text fields store after typing, with one
 * exception for the duration's unit. The run's length is held as an end or as a duration, and
 * editing here turns an end into a duration.
 */
#include "KorSimulationModelOptions.h"
#include "ui_KorSimulationModelOptions.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include <KORVINA/KeywordList.h>
#include <KORVINA/PhysicalRange.h>
#include <KORVINA/Project.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Time.h>
#include <ZEK/UnitList.h>

#include "DateTimeValidator.h"
#include "KeywordListQt.h"
#include "KorGuiUtils.h"
#include "KorNewProjectWPCalculationType.h"
#include "KorProjectHandler.h"
#include "KorSaltModelOptionsDialog.h"
#include "KorSettings.h"
#include "KorUndoInit.h"
#include "KorUndoOutputs.h"
#include "KorVOCModelOptionsDialog.h"

namespace {

/*! Whether the user typed into the field since its text was last set; a field left without
	typing stores nothing, since its shown text may be rounded. */
bool typedInto(QLineEdit * edit) {
	// Qt sets this mark when the user edits the text and clears it in setText(), so values filled
	// in by the update methods do not count as typed.
	if (!edit->isModified())
		return false;
	// The mark is used up here: Return and the later loss of focus both report the end of editing,
	// and the second report then stores nothing. Call it once per report.
	edit->setModified(false);
	return true;
}

const char * const FLAG_CATEGORY = "Init::flag_t";
const char * const DIC_CATEGORY = "Init::defaultInitialCondition_t";
/*! Seconds of a year of 365 days. */
const double SECONDS_PER_YEAR = 31536000;

/*! Same name, same unit and exactly the same value: a typed value next to the stored one is a change. */
bool sameParameter(const ZEK::Parameter & a, const ZEK::Parameter & b) {
	// An unset parameter has an empty name and so differs from a named one even at equal values.
	// 24 h and 1 d differ too, by their unit, although both are 86400 s.
	if (a.name != b.name || a.IO_unit.id() != b.IO_unit.id())
		return false;
	return a.value == b.value;
}

// An unset flag has no name and counts as off, whatever its state says.
bool isOn(const ZEK::Flag & flag) {
	return !flag.name.empty() && flag.state;
}

KORVINA::Project & theProject() {
	// Needs a living handler that holds a project; a slot that may run after the project has gone
	// has to test this first.
	return KorProjectHandler::instance()->project();
}

/*! Pushes the output settings with one of them changed. */
void pushOutputs(const QString & text, const ZEK::Flag & binaryFormat, const ZEK::Unit & timeUnit,
	const ZEK::Parameter & maximumHygricRH, int asciiPrecision)
{
	// The command takes all four settings at once, so a caller passes the three it does not change
	// as the project holds them.
	KorUndoCommandBase::push(new KorUndoOutputs(text, binaryFormat, timeUnit, maximumHygricRH, asciiPrecision));
}

} // namespace


KorSimulationModelOptions::KorSimulationModelOptions(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorSimulationModelOptions)
{
	// Also connects the on_<widget>_<signal> slots by name, which is why few connections are
	// written out below.
	m_ui->setupUi(this);

	m_ui->groupBoxBalanceEnergy->setToolTip(tr("Enables energy balance equation."));
	m_ui->groupBoxBalanceMoisture->setToolTip(tr("Enables moisture balance equation."));
	m_ui->groupBoxBalanceAir->setToolTip(tr("Enables air mass balance equation/pressure field computation."));
	m_ui->groupBoxBalanceSalt->setToolTip(tr("Enables salt mass balance equation(s)."));
	m_ui->groupBoxBalanceVOC->setToolTip(tr("Enables VOC/pollutant mass balance equation(s)."));
	m_ui->checkBoxUseAnisotropy->setToolTip(tr("If turned on anisotropic transport model calculations are enabled."));
	m_ui->radioButtonMoistureDependent->setToolTip(tr("Considers the effect of moisture in materials on thermal "
		"conductivity and thermal storage capacity. Moisture content is constant and can be defined via initial "
		"conditions."));
	m_ui->checkBoxUseKirchoffPotential->setToolTip(
		KeywordListQt::description(FLAG_CATEGORY, KORVINA::Init::F_UseKirchhoffPotential));
	m_ui->checkBoxMoistureFlowUseGravity->setToolTip(
		KeywordListQt::description(FLAG_CATEGORY, KORVINA::Init::F_UseBouyancyLiquid));
	m_ui->checkBoxAirFlowUseGravity->setToolTip(
		KeywordListQt::description(FLAG_CATEGORY, KORVINA::Init::F_UseBouyancyGas));
	m_ui->checkBoxPreventOverfilling->setToolTip(
		KeywordListQt::description(FLAG_CATEGORY, KORVINA::Init::F_PreventOverfilling));

	// up to the solver's highest temperature (in C, as shown)
	const double highestTemperature = KORVINA::PhysicalRange::maximum(KORVINA::PhysicalRange::Temperature) - 273.15;
	// As the message says, the lower limit is excluded and the upper one included. The range is in
	// C, hence the 273.15 taken off the Kelvin maximum: 373.15 K would give 100.
	m_ui->lineEditInitialTemperature->setup(-100, highestTemperature,
		tr("Default initial temperature must be > -100 C and at most %1 C.").arg(highestTemperature), false, true);
	const QString rhError = tr("Default initial relative humidity must be between 0 and 100 %.");
	m_ui->lineEditInitialRelativeHumidityT->setup(0, 100, rhError, false, true);
	m_ui->lineEditInitialRelativeHumidity->setup(0, 100, rhError, false, true);
	m_ui->lineEditOverHygRH->setup(0, 100, tr("Relative humidity must be between 0 and 100 %."), false, true);

	m_ui->lineEditStartDate->setValidator(new DateTimeValidator(m_ui->lineEditStartDate));
	m_ui->lineEditEndDate->setValidator(new DateTimeValidator(m_ui->lineEditEndDate));
	KorDurationRule::setup(m_ui->lineEditDuration, m_ui->comboBoxUnitDuration);

	std::vector<ZEK::Unit> timeUnits;
	// Collects the units convertible to seconds. Their ids become the item data, by which the box
	// is read and set later.
	ZEK::UnitList::instance().convertibleUnits(timeUnits, ZEK::Unit("s"), false);
	// The first item added to an empty box makes it current and would send currentIndexChanged,
	// whose slot reads the project and may push a command.
	m_ui->comboBoxOutputTimeUnit->blockSignals(true);
	for (const ZEK::Unit & u : timeUnits)
		m_ui->comboBoxOutputTimeUnit->addItem(QString::fromStdString(u.name()), u.id());
	m_ui->comboBoxOutputTimeUnit->blockSignals(false);

	// clicked comes from the user alone, while toggled would also come from setChecked() and twice
	// per switch, once for the button going off and once for the one going on.
	for (QRadioButton * radio : { m_ui->radioButtonLambdaDry, m_ui->radioButtonLambdaDesign,
		 m_ui->radioButtonMoistureDependent })
	{
		connect(radio, &QRadioButton::clicked, this, &KorSimulationModelOptions::onRadioButtonLambdaSwitched);
	}
	if (KorProjectHandler * handler = KorProjectHandler::instance())
		connect(handler, &KorProjectHandler::modified, this, &KorSimulationModelOptions::onProjectModified);
}


KorSimulationModelOptions::~KorSimulationModelOptions() {
	// Frees the struct of pointers; the widgets themselves are children of this widget.
	delete m_ui;
}


void KorSimulationModelOptions::onProjectModified(int modificationType, void * /*data*/) {
	// A change of the outputs leaves the model and time fields alone; updateUi() covers the time
	// frame as well. Other kinds of modification show nothing here and are ignored.
	switch (modificationType) {
		case KorProjectHandler::ProjectSettingsModified:
		case KorProjectHandler::AllModified:
			updateUi();
			updateOutputs();
			break;
		case KorProjectHandler::OutputsModified:
			updateOutputs();
			break;
		default:
			break;
	}
}


void KorSimulationModelOptions::on_groupBoxBalanceEnergy_clicked(bool) {
	// The thermal conductivity options depend on the energy and moisture boxes, so these two slots
	// refresh them and the slots of the other balances do not.
	updateLambdaOptionsEnabled();
	updateBalanceEquationModule();
}


void KorSimulationModelOptions::on_groupBoxBalanceMoisture_clicked(bool) {
	updateLambdaOptionsEnabled();
	updateBalanceEquationModule();
}


void KorSimulationModelOptions::on_groupBoxBalanceAir_clicked(bool) {
	updateBalanceEquationModule();
}


void KorSimulationModelOptions::on_groupBoxBalanceSalt_clicked(bool) {
	updateBalanceEquationModule();
}


void KorSimulationModelOptions::on_groupBoxBalanceVOC_clicked(bool) {
	updateBalanceEquationModule();
}


void KorSimulationModelOptions::on_checkBoxUseAnisotropy_clicked(bool) {
	updateBalanceEquationModule();
}


void KorSimulationModelOptions::on_checkBoxUseKirchoffPotential_clicked(bool checked) {
	// The message informs but does not decide: the flag is stored below whatever the user does
	// with it.
	if (checked)
		KorSettings::instance()->showDoNotShowAgainMessage(this, "NoShowInfo_KirchhoffPotentialWarning",
			tr("Model warning"), tr("Do not use the Kirchhoff-potential when ice or salt model is enabled!"));
	storeFlag(KORVINA::Init::F_UseKirchhoffPotential, m_ui->checkBoxUseKirchoffPotential);
}


void KorSimulationModelOptions::on_checkBoxMoistureFlowUseGravity_clicked(bool) {
	// The flag index and check box paired here must match the pair in updateUi(), or the box would
	// show another flag than it stores.
	storeFlag(KORVINA::Init::F_UseBouyancyLiquid, m_ui->checkBoxMoistureFlowUseGravity);
}


void KorSimulationModelOptions::on_checkBoxAirFlowUseGravity_clicked(bool) {
	storeFlag(KORVINA::Init::F_UseBouyancyGas, m_ui->checkBoxAirFlowUseGravity);
}


void KorSimulationModelOptions::on_checkBoxPreventOverfilling_clicked(bool) {
	storeFlag(KORVINA::Init::F_PreventOverfilling, m_ui->checkBoxPreventOverfilling);
}


void KorSimulationModelOptions::on_checkBoxMoistureFlowUseIce_clicked(bool) {
	storeFlag(KORVINA::Init::F_UseIce, m_ui->checkBoxMoistureFlowUseIce);
}


void KorSimulationModelOptions::on_checkBoxMoistureUseStrictMaterialChecks_clicked(bool) {
	storeFlag(KORVINA::Init::F_UseStrictMaterialChecks, m_ui->checkBoxMoistureUseStrictMaterialChecks);
}


void KorSimulationModelOptions::on_checkBoxUpperTemperatureRange_clicked(bool) {
	storeFlag(KORVINA::Init::F_UseUpperTemperatureLimit, m_ui->checkBoxUpperTemperatureRange);
}


void KorSimulationModelOptions::on_lineEditInitialTemperature_editingFinishedSuccessfully() {
	if (!typedInto(m_ui->lineEditInitialTemperature))
		return;
	// Changed on a copy, which then goes to the undo action with the other settings of Init as
	// they stand.
	KORVINA::Init init = theProject().m_init;
	KorGuiUtils::setParameterFromLineEdit(m_ui->lineEditInitialTemperature, DIC_CATEGORY,
		KORVINA::Init::DIC_DefaultTemperature, init.m_defaultInitialCondition, "C");
	KorUndoInit::createUndoAction(tr("Initial temperature changed"), init);
}


void KorSimulationModelOptions::on_lineEditInitialRelativeHumidityT_editingFinishedSuccessfully() {
	if (!typedInto(m_ui->lineEditInitialRelativeHumidityT))
		return;
	// Two fields show the same default humidity, and both store it through this one method;
	// updateUi() fills both, so they agree after a change.
	storeRelativeHumidity(m_ui->lineEditInitialRelativeHumidityT);
}


void KorSimulationModelOptions::on_lineEditInitialRelativeHumidity_editingFinishedSuccessfully() {
	if (!typedInto(m_ui->lineEditInitialRelativeHumidity))
		return;
	storeRelativeHumidity(m_ui->lineEditInitialRelativeHumidity);
}


void KorSimulationModelOptions::onRadioButtonLambdaSwitched() {
	KORVINA::Init init = theProject().m_init;
	// Asks the buttons rather than the sender, so one slot serves all three; with neither of the
	// first two checked the dry value is taken.
	if (m_ui->radioButtonLambdaDesign->isChecked())
		init.m_lambdaSelection = KORVINA::Init::LS_LambdaDesign;
	else if (m_ui->radioButtonMoistureDependent->isChecked())
		init.m_lambdaSelection = KORVINA::Init::LS_LambdaMoistureDependent;
	else
		init.m_lambdaSelection = KORVINA::Init::LS_LambdaDry;
	KorUndoInit::createUndoAction(tr("Thermal transport setting changed"), init);
}


void KorSimulationModelOptions::on_pushButtonSaltOptions_clicked() {
	// Created at first use and kept for later calls; as a child of this widget it is deleted with
	// it.
	if (m_saltDialog == nullptr)
		m_saltDialog = new KorSaltModelOptionsDialog(this);
	// The dialog edits the copy, so on rejection it is simply dropped and no undo action arises.
	KORVINA::Init init = theProject().m_init;
	if (m_saltDialog->edit(init.m_modelSettingsSalt) == QDialog::Accepted)
		KorUndoInit::createUndoAction("Salt parameter changed", init);
}


void KorSimulationModelOptions::on_pushButtonVOCOptions_clicked() {
	if (m_vocDialog == nullptr)
		m_vocDialog = new KorVOCModelOptionsDialog(this);
	KORVINA::Init init = theProject().m_init;
	if (m_vocDialog->edit(init.m_modelSettingsVOC) == QDialog::Accepted)
		KorUndoInit::createUndoAction("VOC parameter changed", init);
}


void KorSimulationModelOptions::on_lineEditStartDate_editingFinished() {
	if (!typedInto(m_ui->lineEditStartDate))
		return;
	// The date is split into a year and the seconds since that year began, which are stored in two
	// places: 2 January 2021, 00:00 gives 2021 and 86400 s.
	const ZEK::Time t = ZEK::Time::fromDateTimeString(m_ui->lineEditStartDate->text().toStdString());
	if (!t.isValid())
		return;
	KORVINA::Init init = theProject().m_init;
	// Collects changes of year and offset so that a date typed again unchanged pushes nothing, and
	// a change of both makes one undo step.
	bool changed = false;
	ZEK::IntParameter & startYear = init.m_intpara[KORVINA::Init::IP_StartYear];
	if (t.m_year != startYear.value) {
		startYear.set(KORVINA::KeywordList::Keyword("Init::intpara_t", KORVINA::Init::IP_StartYear), t.m_year);
		changed = true;
	}
	const ZEK::Parameter start("Start", t.m_secondsOfYear, ZEK::Unit("s"));
	ZEK::Parameter & storedStart = init.m_interval.m_para[KORVINA::Interval::IP_START];
	if (!sameParameter(start, storedStart)) {
		storedStart = start;
		changed = true;
	}
	// an interval given by its end keeps its length, as the end's road does: the end becomes a
	// duration, so a start typed after the end cannot leave an end before the start
	ZEK::Parameter & storedEnd = init.m_interval.m_para[KORVINA::Interval::IP_END];
	ZEK::Parameter & storedDuration = init.m_interval.m_para[KORVINA::Interval::IP_DURATION];
	// Measured on the project's interval, since the copy already holds the new start. With a start
	// at day 0, an end at day 10 and a new start at day 2, the copy would give 8 days, while 10
	// are to be kept.
	const double length = theProject().m_init.m_interval.duration();
	// Applies to an interval given by its end alone. A stored duration keeps the length by itself,
	// and a length the solver's range refuses is not turned into a duration.
	if (changed && storedDuration.name.empty() && !storedEnd.name.empty()
		&& KORVINA::PhysicalRange::problem(KORVINA::PhysicalRange::SimulationDuration, length).empty())
	{
		const ZEK::Unit unit(ZEK::Time::bestTimeUnit(length));
		double shown = length;
		// The constructor below takes the value in the given unit, so the seconds are converted
		// first: 864000 s become 10 when the unit is d.
		ZEK::UnitList::instance().convert(ZEK::Unit("s").id(), unit.id(), shown);
		storedDuration = ZEK::Parameter("Duration", shown, unit);
		// The end goes once the duration stands, so that the interval is not described twice.
		storedEnd.clear();
	}
	if (changed)
		KorUndoInit::createUndoAction(tr("Simulation start time changed"), init);
}


void KorSimulationModelOptions::on_lineEditEndDate_editingFinished() {
	if (!typedInto(m_ui->lineEditEndDate))
		return;
	// The end date is not stored as such: it is turned into a duration, put into the duration
	// field and stored from there.
	ZEK::Time t = ZEK::Time::fromDateTimeString(m_ui->lineEditEndDate->text().toStdString());
	if (!t.isValid())
		return;
	const KORVINA::Init & init = theProject().m_init;
	const ZEK::Time start(init.m_intpara[KORVINA::Init::IP_StartYear].value,
		init.m_interval.m_para[KORVINA::Interval::IP_START].value);
	// Leaves the span as years and remaining seconds; an end before the start makes it invalid.
	t -= start;
	if (!t.isValid()) {
		m_ui->lineEditDuration->setValue(0);	// marked invalid, nothing stored
		return;
	}
	// A span of one year and 86400 s gives 31536000 + 86400 = 31622400 s, which the duration field
	// shows as 366 when its unit is d.
	double duration = t.m_year * SECONDS_PER_YEAR + t.m_secondsOfYear;
	const unsigned int unitId = m_ui->comboBoxUnitDuration->currentData().toUInt();
	ZEK::UnitList::instance().convert(ZEK::Unit("s").id(), unitId, duration);
	m_ui->lineEditDuration->setValue(duration);
	// The field's own check comes first; storeDuration() then applies the solver's range and skips
	// an unchanged value.
	if (m_ui->lineEditDuration->isValid())
		storeDuration();
}


void KorSimulationModelOptions::on_lineEditDuration_editingFinishedSuccessfully() {
	// another unit chosen for the shown duration is a change, as is a typed one
	const ZEK::Parameter shown = m_ui->lineEditDuration->toParameter("Duration");
	const ZEK::Parameter & stored = theProject().m_init.m_interval.m_para[KORVINA::Interval::IP_DURATION];
	// False without a stored duration: the unit shown is then just a suitable one, and leaving the
	// field must not turn a stored end into a duration.
	const bool otherUnit = !stored.name.empty() && shown.IO_unit.id() != stored.IO_unit.id();
	// typedInto() stands first so that the typed mark is used up even when the unit alone has
	// changed.
	if (!typedInto(m_ui->lineEditDuration) && !otherUnit)
		return;
	storeDuration();
}


void KorSimulationModelOptions::on_checkBoxBinaryOutputs_toggled(bool checked) {
	const KORVINA::Outputs & outputs = theProject().m_outputs;
	ZEK::Flag binaryFormat;
	// Off is stored as a named flag with state false, unlike the model flags, which storeFlag()
	// leaves unset when off.
	binaryFormat.set("BinaryFormat", checked);
	pushOutputs(tr("Output format (binary/ASCII) changed."), binaryFormat, outputs.m_timeUnit,
		outputs.m_para[KORVINA::Outputs::P_MaximumHygricRH], outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value);
}


void KorSimulationModelOptions::on_comboBoxOutputTimeUnit_currentIndexChanged(int index) {
	ZEK::Unit unit;
	try {
		unit = ZEK::Unit(m_ui->comboBoxOutputTimeUnit->itemData(index).toUInt());
	}
	catch (ZEK::Exception & ex) {
		// Rethrown with the place added, as an item whose id is no unit means the box was filled
		// wrongly, not that the user erred.
		throw ZEK::Exception(ex, "Invalid combo box setup for Output time unit.",
			"[KorSimulationModelOptions::on_comboBoxOutputTimeUnit_currentIndexChanged]");
	}
	const KORVINA::Outputs & outputs = theProject().m_outputs;
	// Choosing the unit already stored makes no undo step.
	if (unit.id() == outputs.m_timeUnit.id())
		return;
	pushOutputs(tr("Output time unit changed."), outputs.m_binaryFormat, unit,
		outputs.m_para[KORVINA::Outputs::P_MaximumHygricRH], outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value);
}


void KorSimulationModelOptions::on_lineEditOverHygRH_editingFinishedSuccessfully() {
	if (!typedInto(m_ui->lineEditOverHygRH))
		return;
	const KORVINA::Outputs & outputs = theProject().m_outputs;
	const ZEK::Parameter limit("MaximumHygricRH", m_ui->lineEditOverHygRH->m_lastValidValue, ZEK::Unit("%"));
	// Typing the shown default of 95 % while no limit is stored still counts as a change, since
	// the stored parameter then has no name.
	if (sameParameter(limit, outputs.m_para[KORVINA::Outputs::P_MaximumHygricRH]))
		return;
	pushOutputs(tr("Hygroscopic moisture content limit changed."), outputs.m_binaryFormat, outputs.m_timeUnit,
		limit, outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value);
}


void KorSimulationModelOptions::on_spinBoxOutputASCIIPrecision_valueChanged(int) {
	// The end of editing calls the same method again; its comparison with the stored value keeps
	// that from making a second undo step.
	storeAsciiPrecision();
}


void KorSimulationModelOptions::on_spinBoxOutputASCIIPrecision_editingFinished() {
	// the box loses its focus also while the window goes, after the project
	KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler == nullptr || !handler->isValid())
		return;
	storeAsciiPrecision();
}


void KorSimulationModelOptions::updateBalanceEquationModule() {
	// The name is put together from the checked boxes in this fixed order: energy, moisture and
	// salt give "BEHeatMoistureSalt", no box at all gives "BE". updateUi() finds the parts again
	// by searching for the words, so a new word must not occur within another one.
	std::string module = "BE";
	if (m_ui->groupBoxBalanceEnergy->isChecked())
		module += "Heat";
	if (m_ui->groupBoxBalanceAir->isChecked())
		module += "Air";
	if (m_ui->groupBoxBalanceMoisture->isChecked())
		module += "Moisture";
	if (m_ui->groupBoxBalanceVOC->isChecked())
		module += "Pollutant";
	if (m_ui->groupBoxBalanceSalt->isChecked())
		module += "Salt";
	if (m_ui->checkBoxUseAnisotropy->isChecked())
		module += "Anisotropic";
	KORVINA::Init init = theProject().m_init;
	init.m_balanceEquationModule = module;
	KorUndoInit::createUndoAction(tr("Balance equation combination changed"), init);
}


void KorSimulationModelOptions::storeFlag(int index, const QAbstractButton * checkBox) {
	// An unchecked box leaves the flag without name and state, which isOn() reads as off.
	ZEK::Flag flag;
	if (checkBox->isChecked())
		flag.set(KORVINA::KeywordList::Keyword(FLAG_CATEGORY, index), true);
	KORVINA::Init init = theProject().m_init;
	// Compares name and state, so nothing is pushed when the project already holds this flag.
	if (flag.name == init.m_flags[index].name && flag.state == init.m_flags[index].state)
		return;
	init.m_flags[index] = flag;
	KorUndoInit::createUndoAction(tr("Model parameter changed"), init);
}


void KorSimulationModelOptions::storeRelativeHumidity(const Panelo::ValidatingLineEdit * edit) {
	// Both callers have already asked typedInto(), so this stores without asking again.
	KORVINA::Init init = theProject().m_init;
	KorGuiUtils::setParameterFromLineEdit(edit, DIC_CATEGORY, KORVINA::Init::DIC_DefaultRelativeHumidity,
		init.m_defaultInitialCondition, "%");
	KorUndoInit::createUndoAction(tr("Initial relative humidity changed"), init);
}


void KorSimulationModelOptions::updateUi() {
	const KORVINA::Init & init = theProject().m_init;
	// Has to name each control whose value is set below; one left out could send its signals while
	// the form is half filled and store what it shows. The time fields are blocked in
	// updateTimeFrame().
	const QList<QWidget *> controls = { m_ui->checkBoxUseAnisotropy, m_ui->groupBoxBalanceEnergy,
		m_ui->groupBoxBalanceMoisture, m_ui->groupBoxBalanceAir, m_ui->groupBoxBalanceSalt, m_ui->groupBoxBalanceVOC,
		m_ui->radioButtonLambdaDry, m_ui->radioButtonLambdaDesign, m_ui->radioButtonMoistureDependent,
		m_ui->checkBoxUseKirchoffPotential, m_ui->checkBoxMoistureFlowUseGravity, m_ui->checkBoxAirFlowUseGravity,
		m_ui->checkBoxPreventOverfilling, m_ui->checkBoxMoistureFlowUseIce, m_ui->checkBoxMoistureUseStrictMaterialChecks,
		m_ui->checkBoxUpperTemperatureRange, m_ui->lineEditInitialTemperature, m_ui->lineEditInitialRelativeHumidityT,
		m_ui->lineEditInitialRelativeHumidity };
	for (QWidget * w : controls)
		w->blockSignals(true);

	const QString module = QString::fromStdString(init.m_balanceEquationModule);
	// The reverse of updateBalanceEquationModule(): a box is checked when its word occurs anywhere
	// in the name, in any order. "BEHeatAir" checks energy and air and unchecks the rest.
	m_ui->groupBoxBalanceEnergy->setChecked(module.contains("Heat"));
	m_ui->groupBoxBalanceMoisture->setChecked(module.contains("Moisture"));
	m_ui->groupBoxBalanceAir->setChecked(module.contains("Air"));
	m_ui->groupBoxBalanceSalt->setChecked(module.contains("Salt"));
	m_ui->groupBoxBalanceVOC->setChecked(module.contains("Pollutant"));
	m_ui->checkBoxUseAnisotropy->setChecked(module.contains("Anisotropic"));

	m_ui->checkBoxUseKirchoffPotential->setChecked(isOn(init.m_flags[KORVINA::Init::F_UseKirchhoffPotential]));
	m_ui->checkBoxMoistureFlowUseGravity->setChecked(isOn(init.m_flags[KORVINA::Init::F_UseBouyancyLiquid]));
	m_ui->checkBoxAirFlowUseGravity->setChecked(isOn(init.m_flags[KORVINA::Init::F_UseBouyancyGas]));
	m_ui->checkBoxPreventOverfilling->setChecked(isOn(init.m_flags[KORVINA::Init::F_PreventOverfilling]));
	m_ui->checkBoxMoistureFlowUseIce->setChecked(isOn(init.m_flags[KORVINA::Init::F_UseIce]));
	m_ui->checkBoxMoistureUseStrictMaterialChecks->setChecked(isOn(init.m_flags[KORVINA::Init::F_UseStrictMaterialChecks]));
	m_ui->checkBoxUpperTemperatureRange->setChecked(isOn(init.m_flags[KORVINA::Init::F_UseUpperTemperatureLimit]));

	m_ui->lineEditInitialTemperature->setFromParameterOrClear(
		init.m_defaultInitialCondition[KORVINA::Init::DIC_DefaultTemperature], ZEK::Unit("C"));
	const ZEK::Parameter & rh = init.m_defaultInitialCondition[KORVINA::Init::DIC_DefaultRelativeHumidity];
	m_ui->lineEditInitialRelativeHumidityT->setFromParameterOrClear(rh, ZEK::Unit("%"));
	m_ui->lineEditInitialRelativeHumidity->setFromParameterOrClear(rh, ZEK::Unit("%"));

	switch (init.m_lambdaSelection) {
		case KORVINA::Init::LS_LambdaDesign:
			m_ui->radioButtonLambdaDesign->setChecked(true);
			break;
		case KORVINA::Init::LS_LambdaMoistureDependent:
			m_ui->radioButtonMoistureDependent->setChecked(true);
			break;
		// Takes the dry value and any other selection, so one button is set in each case.
		default:
			m_ui->radioButtonLambdaDry->setChecked(true);
	}
	// Reads the energy and moisture boxes, so it has to follow their setChecked() calls above.
	updateLambdaOptionsEnabled();

	for (QWidget * w : controls)
		w->blockSignals(false);
	updateTimeFrame();
}


void KorSimulationModelOptions::updateOutputs() {
	const KORVINA::Outputs & outputs = theProject().m_outputs;

	const bool binary = isOn(outputs.m_binaryFormat);
	m_ui->checkBoxBinaryOutputs->blockSignals(true);
	// Blocked around the call because the slot listens to toggled, which setChecked() sends too;
	// it would push the value just read as a new command.
	m_ui->checkBoxBinaryOutputs->setChecked(binary);
	m_ui->checkBoxBinaryOutputs->blockSignals(false);
	// The number of digits matters for text output alone.
	m_ui->spinBoxOutputASCIIPrecision->setEnabled(!binary);
	m_ui->labelOutputASCIIPrecision->setEnabled(!binary);

	m_ui->comboBoxOutputTimeUnit->blockSignals(true);
	int index = m_ui->comboBoxOutputTimeUnit->findData(outputs.m_timeUnit.id());
	// A unit missing from the box is reported and "h" is shown instead. With the signals blocked
	// the project keeps its own unit until the user picks another.
	if (index == -1) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Invalid unit '%1' set as time unit for outputs, "
			"defaulting to 'h'.").arg(outputs.m_timeUnit.name()), ZEK::MessageType::Error,
			"[KorSimulationModelOptions::onProjectModified]", -1);
		index = m_ui->comboBoxOutputTimeUnit->findText("h");
	}
	m_ui->comboBoxOutputTimeUnit->setCurrentIndex(index);
	m_ui->comboBoxOutputTimeUnit->blockSignals(false);

	m_ui->lineEditOverHygRH->blockSignals(true);
	// An unset limit is shown as 95 % but not stored; that takes typing in the field.
	m_ui->lineEditOverHygRH->setFromParameterOrDefault(outputs.m_para[KORVINA::Outputs::P_MaximumHygricRH],
		ZEK::Parameter("MaximumHygricRH", 95, "%"));
	m_ui->lineEditOverHygRH->blockSignals(false);

	m_ui->spinBoxOutputASCIIPrecision->blockSignals(true);
	// valueChanged is also sent for values set by code, hence the blocking here.
	m_ui->spinBoxOutputASCIIPrecision->setValue(outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value);
	m_ui->spinBoxOutputASCIIPrecision->blockSignals(false);
}


void KorSimulationModelOptions::updateTimeFrame() {
	const KORVINA::Init & init = theProject().m_init;
	const QList<QWidget *> edits = { m_ui->lineEditStartDate, m_ui->lineEditEndDate, m_ui->lineEditDuration };
	for (QWidget * w : edits)
		w->blockSignals(true);

	const ZEK::Parameter & startOffset = init.m_interval.m_para[KORVINA::Interval::IP_START];
	// An unset start counts as the beginning of the start year.
	const ZEK::Time start(init.m_intpara[KORVINA::Init::IP_StartYear].value,
		startOffset.name.empty() ? 0.0 : startOffset.value);
	m_ui->lineEditStartDate->setText(QString::fromStdString(start.toFullDateTimeString('.')));
	const double duration = init.m_interval.duration();
	// The end is worked out from start and duration, even if the project stores an end: 1 January
	// plus 30 days shows 31 January.
	ZEK::Time end = start;
	end += duration;
	// a duration the run cannot end has no end date to show
	const bool endKnown = KORVINA::PhysicalRange::problem(KORVINA::PhysicalRange::SimulationDuration, duration).empty();
	m_ui->lineEditEndDate->setText(endKnown ? QString::fromStdString(end.toFullDateTimeString('.')) : QString());

	const ZEK::Parameter & storedDuration = init.m_interval.m_para[KORVINA::Interval::IP_DURATION];
	if (!storedDuration.name.empty()) {
		// A stored duration is shown in the unit it was stored with; the other branch has to
		// choose one.
		m_ui->lineEditDuration->setFromParameter(storedDuration);
	}
	else {
		// Filled by member, because the value is already in seconds; the constructor with a unit
		// would take it as a number in that unit.
		ZEK::Parameter shown;
		shown.name = "Duration";
		// an end at or before the start (an old project) shows 0, marked, as a typed one does
		shown.value = std::max(duration, 0.0);	// seconds, the base unit of every time unit
		shown.IO_unit = ZEK::Unit(ZEK::Time::bestTimeUnit(duration));
		m_ui->lineEditDuration->setFromParameter(shown);
	}
	// Comes after the field has received its parameter, so that the box agrees with the new unit;
	// the end date slot takes its unit from there.
	KorDurationRule::followUnit(m_ui->lineEditDuration, m_ui->comboBoxUnitDuration);

	for (QWidget * w : edits)
		w->blockSignals(false);
}


void KorSimulationModelOptions::storeDuration() {
	// Reads the field, not an argument, so callers must have put the new duration there first.
	const ZEK::Parameter duration = m_ui->lineEditDuration->toParameter("Duration");
	// the solver's rule, in s after the unit's conversion
	if (duration.name.empty()
		|| !KORVINA::PhysicalRange::problem(KORVINA::PhysicalRange::SimulationDuration, duration.value).empty())
		return;
	KORVINA::Init init = theProject().m_init;
	ZEK::Parameter & stored = init.m_interval.m_para[KORVINA::Interval::IP_DURATION];
	// An interval given by its end has an unnamed duration here, so it is never equal and goes on
	// to be replaced.
	if (sameParameter(duration, stored))
		return;
	// The new duration takes the place of a stored end, which would otherwise contradict it. Both
	// changes are in one copy and make one undo step.
	init.m_interval.m_para[KORVINA::Interval::IP_END].clear();
	stored = duration;
	KorUndoInit::createUndoAction(tr("Simulation time frame changed"), init);
}


void KorSimulationModelOptions::storeAsciiPrecision() {
	const KORVINA::Outputs & outputs = theProject().m_outputs;
	const int precision = m_ui->spinBoxOutputASCIIPrecision->value();
	// Called for each change of the value and again when editing ends, so an equal value must stop
	// here.
	if (precision == outputs.m_intpara[KORVINA::Outputs::IP_AsciiPrecision].value)
		return;
	pushOutputs(tr("Output precision changed."), outputs.m_binaryFormat, outputs.m_timeUnit,
		outputs.m_para[KORVINA::Outputs::P_MaximumHygricRH], precision);
}


void KorSimulationModelOptions::updateLambdaOptionsEnabled() {
	// The choice applies to heat transport without a moisture balance: energy alone enables it,
	// energy with moisture or no energy disables it. The stored selection is not touched.
	m_ui->widgetLambdaOptions->setEnabled(m_ui->groupBoxBalanceEnergy->isChecked()
		&& !m_ui->groupBoxBalanceMoisture->isChecked());
}
