/*
 * Backs the form for an indoor climate of the intermediate ASHRAE 160 model and plots the indoor
 * temperature and humidity that the current inputs produce. Values travel from an interface
 * through readInterfaceData() into m_data and on through showData() into the form;
 * storeInterface() takes them back by way of readForm(). The bedroom count has its own path
 * through m_storedBedrooms and showBedrooms(), because a stored number may be fractional or lie
 * outside the box's range. Programmatic changes must not start the preview, so signals are blocked
 * while selectors and the bedroom box are filled, and the dependent states are then updated by
 * explicit calls.
 */
#include "KorInterfaceEditWidgetIndoorASHRAE160Intermediate.h"
#include "ui_KorInterfaceEditWidgetIndoorASHRAE160Intermediate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QSpinBox>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <Panelo/Dialogs.h>
#include <Panelo/NumberLocale.h>
#include <Panelo/Style.h>
#include <ZEK/Unit.h>

#include "KorGeneratedIndoorClimatePreview.h"
#include "KorIndoorClimateCharts.h"
#include "KorInterfaceData.h"

using KORVINA::Interface;
using GRAFO::AbstractCartesianChartModel;

namespace {

/*! Delay of the edits' report after the last keystroke, in ms. */
const int EDIT_DELAY = 600;
/*! The range of the bedroom box for typed counts. */
const int BEDROOMS_MIN = 1;
// showBedrooms() may widen the box beyond these limits, so code that judges a count has to compare
// with the constants and not with the box's own minimum and maximum.
const int BEDROOMS_MAX = 20;

std::string paraName(Interface::para_t p) {
	return KORVINA::KeywordList::Keyword("Interface::para_t", p);
}

std::string flagName(Interface::flag_t f) {
	return KORVINA::KeywordList::Keyword("Interface::flag_t", f);
}

/*! Selects the item with the data, signals blocked. */
void selectData(QComboBox * combo, int data) {
	// findData() returns -1 for a value without an item, and std::max turns that into 0, so an
	// unknown value shows the first item instead of an empty box. The earlier blocking state is
	// restored rather than cleared, so a block set by a caller stays in force.
	const bool blocked = combo->blockSignals(true);
	combo->setCurrentIndex(std::max(0, combo->findData(data)));
	combo->blockSignals(blocked);
}

} // namespace


KorInterfaceEditWidgetIndoorASHRAE160Intermediate::KorInterfaceEditWidgetIndoorASHRAE160Intermediate(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetIndoorASHRAE160Intermediate),
	m_data(defaultData()),
	m_chartModelIndoorT(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelIndoorRH(new GRAFO::LineSeriesContentModel(nullptr))
{
	// setupUi() also connects the slots named on_<object>_<signal>. From here on the combo boxes
	// and the bedroom box can trigger the preview, hence the blocked signals further down.
	m_ui->setupUi(this);

	struct EditSetup {
		Panelo::ValidatingLineEdit *	edit;
		double							maximum;
		bool							minimumIncluded;
		QString							error;
		double							value;
	};
	// The lower limit is 0 for every field. Only the building volume excludes it: 0 m3 is refused
	// there, while an air change of 0 1/h is accepted. The start values match those in
	// defaultData(), which resetDefaults() shows again at the end of the constructor.
	const EditSetup edits[] = {
		{ m_ui->lineEditHeatConductionCoefficient, std::numeric_limits<double>::max(), true,
			coefficientRule(), 8 },
		{ m_ui->lineEditVaporDiffusionCoefficient, std::numeric_limits<double>::max(), true,
			coefficientRule(), 2.5e-8 },
		{ m_ui->lineEditAirChangeUser, 10000, true, tr("Must be a value between 0 and 10000 1/h."), 0.2 },
		{ m_ui->lineEditMoistureLoadUserDefined, 10000, true, tr("Must be a value between 0 and 10000 g/h."), 288 },
		{ m_ui->lineEditBuildingVolume, 100000, false, tr("Must be a value greater than 0."), 250 },
		{ m_ui->lineEditMaxHumiditySetPoint, 100, true, tr("Must be a value between 0 and 100 %."), 50 }
	};
	for (const EditSetup & e : edits) {
		e.edit->setup(0, e.maximum, e.error, e.minimumIncluded, true);
		// With delayed signals the preview waits for a pause in typing, so entering "250" does not
		// generate a climate for 2 and 25 on the way.
		e.edit->setDelayedSignalsEnabled(true);
		e.edit->setDelayInterval(EDIT_DELAY);
		showValue(e.edit, e.value);
		connect(e.edit, &Panelo::ValidatingLineEdit::delayedEditingFinishedSuccessfully,
			this, &KorInterfaceEditWidgetIndoorASHRAE160Intermediate::onInputEdited);
	}

	// The first item added to an empty combo box moves its index from -1 to 0. Unblocked, that
	// would run the preview before the other selector and the charts are ready. The item data is
	// the enum value itself, which readForm() and the isUserDefined methods rely on.
	const bool occupancyBlocked = m_ui->comboBoxOccupancyType->blockSignals(true);
	for (int i = 0; i < Interface::NUM_IAO; ++i)
		m_ui->comboBoxOccupancyType->addItem(KorInterfaceData::occupancyTypeName(i), i);
	m_ui->comboBoxOccupancyType->blockSignals(occupancyBlocked);
	const bool ventilationBlocked = m_ui->comboBoxVentilationMode->blockSignals(true);
	for (int i = 0; i < Interface::NUM_IAV; ++i)
		m_ui->comboBoxVentilationMode->addItem(KorInterfaceData::ventilationTypeName(i), i);
	m_ui->comboBoxVentilationMode->blockSignals(ventilationBlocked);

	KorIndoorClimateCharts::setupChart(m_ui->widgetChartIndoorTemperature, m_chartModelIndoorT,
		tr("Indoor air temperature"), tr("Time [d]"), tr("Indoor temperature [°C]"), false);
	KorIndoorClimateCharts::setupChart(m_ui->widgetChartIndoorRelativeHumidity, m_chartModelIndoorRH,
		tr("Indoor relative humidity"), tr("Time [d]"), tr("Relative humidity [%]"), false);
	// Autoscaling has to be off for the limits to hold. The axis then spans the full 0 to 100 %,
	// so humidity curves of successive inputs can be compared by eye.
	m_chartModelIndoorRH->setAxisData(false, AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisAutoscale);
	m_chartModelIndoorRH->setAxisData(0, AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMinimum);
	m_chartModelIndoorRH->setAxisData(100, AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMaximum);

	// Comes last because it fills the form and runs the preview, which need the selector items and
	// the chart models set up above.
	resetDefaults();
}


KorInterfaceEditWidgetIndoorASHRAE160Intermediate::~KorInterfaceEditWidgetIndoorASHRAE160Intermediate() {
	// the charts go before their models
	delete m_ui;
	// Deleting m_ui frees only the struct of pointers. The widgets are children of this editor and
	// would live until the base destructor runs, after the models are gone, so the charts are
	// deleted here by hand. A deleted child removes itself from its parent, so nothing is deleted
	// twice.
	qDeleteAll(findChildren<GRAFO::Chart *>(QString(), Qt::FindDirectChildrenOnly));
	delete m_chartModelIndoorT;
	delete m_chartModelIndoorRH;
}


// The single source for both a reset and the gaps in a loaded interface. The numbers are in form
// units, not SI: 288 g/h is 8e-5 kg/s, so they must be paired with the units used in
// readInterfaceData() and storeInterface().
KORVINA::InterfaceDataIndoorASHRAE160Intermediate KorInterfaceEditWidgetIndoorASHRAE160Intermediate::defaultData() {
	KORVINA::InterfaceDataIndoorASHRAE160Intermediate d;
	d.m_occupancy = Interface::IAO_ASHRAE160Residential;
	d.m_ventilation = Interface::IAV_ASHRAE160VentDefaultStandard;
	d.m_useIndoorCooling = false;
	d.m_dehumidify = false;
	d.m_bedrooms = 1;
	d.m_jettedTub = false;
	d.m_moistureGenerationRate = 288;	// g/h
	d.m_buildingVolume = 250;
	d.m_airChangeRate = 0.2;
	d.m_humiditySetpoint = 50;			// %
	d.m_heatTransferCoefficient = 8;
	d.m_vaporTransferCoefficient = 2.5e-8;
	return d;
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::readInterfaceData(const KORVINA::Interface & iface) {
	m_data = defaultData();
	// The NUM_ values stand for a selector that was never set. They are no list entries, so they
	// become 0, the first item of the combo box.
	m_data.m_occupancy = iface.m_indoorASHRAE160OccupancyType == Interface::NUM_IAO ? 0 : iface.m_indoorASHRAE160OccupancyType;
	m_data.m_ventilation = iface.m_indoorASHRAE160VentilationType == Interface::NUM_IAV ? 0 : iface.m_indoorASHRAE160VentilationType;
	m_data.m_useIndoorCooling = iface.flagOn(Interface::IF_UseIndoorCooling);
	m_data.m_dehumidify = iface.flagOn(Interface::IF_ASHRAE160Dehumidify);
	m_data.m_jettedTub = iface.flagOn(Interface::IF_ASHRAE160JettedTub);

	// Leaves the value untouched when the parameter is not set, which is how the defaults assigned
	// above survive. A set parameter is converted to the form's unit, for example 8e-5 kg/s to 288
	// g/h.
	const auto read = [&iface](Interface::para_t p, const char * unit, double & value) {
		if (iface.paraSet(p))
			value = iface.m_para[p].get_value(ZEK::Unit(unit));
	};
	read(Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K", m_data.m_heatTransferCoefficient);
	read(Interface::IP_CustomIndoorVaporTransferCoefficient, "s/m", m_data.m_vaporTransferCoefficient);
	// The count is kept as a double so that a stored 2.7 or a negative number is not lost before
	// showBedrooms() decides how to show it. m_data.m_bedrooms keeps its default until readForm()
	// takes the count from the box.
	m_storedBedrooms = m_data.m_bedrooms;
	read(Interface::IP_ASHRAE160Bedrooms, "---", m_storedBedrooms);
	read(Interface::IP_ASHRAE160MoistureGenerationRate, "g/h", m_data.m_moistureGenerationRate);
	read(Interface::IP_ASHRAE160BuildingVolume, "m3", m_data.m_buildingVolume);
	read(Interface::IP_ASHRAE160AirChangeRate, "1/h", m_data.m_airChangeRate);
	read(Interface::IP_ASHRAE160HumiditySetpoint, "%", m_data.m_humiditySetpoint);
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::showData() {
	// The selectors come first, since updateOccupancy() and updateVentilation() read the combo
	// boxes. Those calls are needed because the blocked signals keep the slots, which would
	// otherwise make them, from running.
	selectData(m_ui->comboBoxOccupancyType, m_data.m_occupancy);
	selectData(m_ui->comboBoxVentilationMode, m_data.m_ventilation);
	updateOccupancy();
	updateVentilation();

	// Follows updateOccupancy(), because the error mark set at the end of showBedrooms() depends
	// on whether the box is enabled.
	showBedrooms(m_storedBedrooms);
	m_ui->checkBoxJettedTub->setChecked(m_data.m_jettedTub);
	// setChecked() does not emit clicked(), so the checkbox slots stay silent here and the
	// enabling rule has to be applied explicitly. The same holds for dehumidification below.
	m_ui->checkBoxAirConditioning->setChecked(m_data.m_useIndoorCooling);
	updateAirConditioning();
	m_ui->checkBoxDehumidification->setChecked(m_data.m_dehumidify);
	updateDehumidification();

	showValue(m_ui->lineEditHeatConductionCoefficient, m_data.m_heatTransferCoefficient);
	showValue(m_ui->lineEditVaporDiffusionCoefficient, m_data.m_vaporTransferCoefficient);
	showValue(m_ui->lineEditAirChangeUser, m_data.m_airChangeRate);
	showValue(m_ui->lineEditBuildingVolume, m_data.m_buildingVolume);
	showValue(m_ui->lineEditMaxHumiditySetPoint, m_data.m_humiditySetpoint);
	showValue(m_ui->lineEditMoistureLoadUserDefined, m_data.m_moistureGenerationRate);
}


// The preview runs once, after the whole form is filled, so it never sees a mixture of old and new
// inputs.
void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::populateUi(const KORVINA::Interface & iface) {
	readInterfaceData(iface);
	showData();
	updateASHRAE160View();
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::resetDefaults() {
	m_data = defaultData();
	// Without this line showData() would show the bedroom count of the interface loaded last.
	m_storedBedrooms = m_data.m_bedrooms;
	showData();
	updateASHRAE160View();
}


// The result is a position in the inputs table, and checkInput() uses it as an index into its own
// two arrays, so all three must keep the same order: an invalid building volume gives 3. Fields
// not in use are skipped, so leftover text in the air change field does not count while another
// ventilation mode is selected. The preview passes false and is therefore stricter than
// checkInput().
int KorInterfaceEditWidgetIndoorASHRAE160Intermediate::firstInvalidInput(bool judgedOnly) {
	// the inputs in checking order, each while it is in use
	const std::pair<Panelo::ValidatingLineEdit *, bool> inputs[] = {
		{ m_ui->lineEditHeatConductionCoefficient, true },
		{ m_ui->lineEditVaporDiffusionCoefficient, true },
		{ m_ui->lineEditAirChangeUser, isUserDefinedVentilation() },
		{ m_ui->lineEditBuildingVolume, true },
		{ m_ui->lineEditMaxHumiditySetPoint, m_ui->checkBoxDehumidification->isChecked() },
		{ m_ui->lineEditMoistureLoadUserDefined, isUserDefinedMoistureLoad() } };
	for (int i = 0; i < static_cast<int>(sizeof(inputs) / sizeof(inputs[0])); ++i) {
		Panelo::ValidatingLineEdit * edit = inputs[i].first;
		if (inputs[i].second && (!judgedOnly || judgedByField(edit)) && !edit->isValid())
			return i;
	}
	return -1;
}


bool KorInterfaceEditWidgetIndoorASHRAE160Intermediate::checkInput() {
	// The bedroom box is a spin box without the isValid() rule of the line edits, so it is checked
	// apart from firstInvalidInput().
	if (!bedroomsValid()) {
		m_ui->spinBoxBedrooms->setFocus();
		m_ui->spinBoxBedrooms->selectAll();
		Panelo::Dialogs::critical(this, tr("Input error"), bedroomsRule());
		return false;
	}
	const int invalid = firstInvalidInput(true);
	if (invalid < 0)
		return true;
	// Must list the fields in the order of the table in firstInvalidInput(), and so must the
	// messages; otherwise the focus and the message would belong to another field.
	Panelo::ValidatingLineEdit * const edits[] = { m_ui->lineEditHeatConductionCoefficient,
		m_ui->lineEditVaporDiffusionCoefficient, m_ui->lineEditAirChangeUser, m_ui->lineEditBuildingVolume,
		m_ui->lineEditMaxHumiditySetPoint, m_ui->lineEditMoistureLoadUserDefined };
	const QString messages[] = { tr("A valid heat transfer coefficient is required."),
		tr("A valid vapor diffusion coefficient is required."), tr("A valid air change rate is required."),
		tr("A valid building volume is required."), tr("A valid relative humidity is required."),
		tr("A valid moisture load is required.") };
	edits[invalid]->setFocus();
	edits[invalid]->selectAll();
	Panelo::Dialogs::critical(this, tr("Input error"), messages[invalid]);
	return false;
}


bool KorInterfaceEditWidgetIndoorASHRAE160Intermediate::bedroomsValid() const {
	// a count left as it shows the stored one is judged as stored, by the solver's check
	const QSpinBox * box = m_ui->spinBoxBedrooms;
	// The box passes if it is disabled, if its content is not up for judgement, or if the count is
	// within 1 to 20. A stored 25 left alone passes, while stepping it down to 24 is refused.
	return !box->isEnabled() || !judgedByField(box) || (box->value() >= BEDROOMS_MIN && box->value() <= BEDROOMS_MAX);
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::readForm() {
	m_data.m_occupancy = m_ui->comboBoxOccupancyType->currentData().toInt();
	m_data.m_ventilation = m_ui->comboBoxVentilationMode->currentData().toInt();
	m_data.m_useIndoorCooling = m_ui->checkBoxAirConditioning->isChecked();
	m_data.m_dehumidify = m_ui->checkBoxDehumidification->isChecked();
	m_data.m_jettedTub = m_ui->checkBoxJettedTub->isChecked();
	// The box can hold a negative stored count. Cast directly, -1 would wrap to 4294967295, so it
	// is raised to 0 first.
	m_data.m_bedrooms = static_cast<std::uint32_t>(std::max(0, m_ui->spinBoxBedrooms->value()));
	// Takes the last valid number and not the text, so a field with invalid content still yields a
	// usable value.
	m_data.m_heatTransferCoefficient = m_ui->lineEditHeatConductionCoefficient->m_lastValidValue;
	m_data.m_vaporTransferCoefficient = m_ui->lineEditVaporDiffusionCoefficient->m_lastValidValue;
	m_data.m_airChangeRate = m_ui->lineEditAirChangeUser->m_lastValidValue;
	m_data.m_buildingVolume = m_ui->lineEditBuildingVolume->m_lastValidValue;
	m_data.m_humiditySetpoint = m_ui->lineEditMaxHumiditySetPoint->m_lastValidValue;
	m_data.m_moistureGenerationRate = m_ui->lineEditMoistureLoadUserDefined->m_lastValidValue;
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::storeInterface(KORVINA::Interface & iface) {
	// every entry, also while another is invalid: the editor keeps what the user left as shown
	readForm();
	iface.m_type = Interface::IT_EngineeringIndoor;
	iface.m_otherSideType = Interface::OST_SideIndoor;
	iface.m_climateTypeIndoor = Interface::CTI_IndoorASHRAE160Intermediate;
	iface.m_indoorASHRAE160OccupancyType = static_cast<Interface::indoorASHRAE160Occupancy_t>(m_data.m_occupancy);
	iface.m_indoorASHRAE160VentilationType = static_cast<Interface::indoorASHRAE160Ventilation_t>(m_data.m_ventilation);

	// Each flag is written in both states, so an unchecked box overwrites a flag that was on in
	// the given interface.
	iface.m_flag[Interface::IF_UseIndoorCooling].set(flagName(Interface::IF_UseIndoorCooling), m_data.m_useIndoorCooling);
	iface.m_flag[Interface::IF_ASHRAE160Dehumidify].set(flagName(Interface::IF_ASHRAE160Dehumidify), m_data.m_dehumidify);
	iface.m_flag[Interface::IF_ASHRAE160JettedTub].set(flagName(Interface::IF_ASHRAE160JettedTub), m_data.m_jettedTub);

	// The unit must match the one readInterfaceData() uses for the same parameter. A mismatch
	// would rescale the value on every round of storing and loading.
	const auto write = [&iface](Interface::para_t p, double value, const char * unit) {
		iface.m_para[p].set(paraName(p), value, ZEK::Unit(unit));
	};
	write(Interface::IP_CustomIndoorHeatTransferCoefficient, m_data.m_heatTransferCoefficient, "W/m2K");
	write(Interface::IP_CustomIndoorVaporTransferCoefficient, m_data.m_vaporTransferCoefficient, "s/m");
	// the box's count (the stored one left as shown stays as stored in the editor's record)
	write(Interface::IP_ASHRAE160Bedrooms, m_ui->spinBoxBedrooms->value(), "---");
	// Values of disabled fields are written too, so a user-defined moisture load is still there
	// when that occupancy type is chosen again later.
	write(Interface::IP_ASHRAE160MoistureGenerationRate, m_data.m_moistureGenerationRate, "g/h");
	write(Interface::IP_ASHRAE160BuildingVolume, m_data.m_buildingVolume, "m3");
	write(Interface::IP_ASHRAE160AirChangeRate, m_data.m_airChangeRate, "1/h");
	write(Interface::IP_ASHRAE160HumiditySetpoint, m_data.m_humiditySetpoint, "%");
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::updateASHRAE160View() {
	KorGeneratedIndoorClimatePreview preview;
	preview.m_labelCalculationError = m_ui->labelCalculationError;
	preview.m_chartModelIndoorT = m_chartModelIndoorT;
	preview.m_chartModelIndoorRH = m_chartModelIndoorRH;
	preview.m_indoorType = Interface::CTI_IndoorASHRAE160Intermediate;
	// Passing false makes any invalid field in use count, including one that checkInput() leaves
	// to the solver's check.
	preview.m_inputsValid = [this]() { return firstInvalidInput(false) < 0; };
	preview.m_beforeClimateFile = [this]() { readForm(); };
	// The preview gets its inputs through the same method that saves them, so a new parameter
	// added to storeInterface() reaches the preview as well.
	preview.m_storeInterface = [this](Interface & iface) { storeInterface(iface); };
	preview.m_setChartsVisible = [this](bool visible) { setChartsVisible(visible); };
	preview.run();
}


// Asks the combo box and not m_data, which is only brought up to date by readForm() and may be
// stale when a slot has just reacted to a new selection.
bool KorInterfaceEditWidgetIndoorASHRAE160Intermediate::isUserDefinedVentilation() const {
	return m_ui->comboBoxVentilationMode->currentData().toInt() == Interface::IAV_ASHRAE160VentUserDefined;
}


bool KorInterfaceEditWidgetIndoorASHRAE160Intermediate::isUserDefinedMoistureLoad() const {
	return m_ui->comboBoxOccupancyType->currentData().toInt() == Interface::IAO_ASHRAE160UserDefinedMoisture;
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::setChartsVisible(bool visible) {
	m_ui->widgetChartIndoorTemperature->setVisible(visible);
	m_ui->widgetChartIndoorRelativeHumidity->setVisible(visible);
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::updateAirConditioning() {
	// In Qt a disabled group box also disables the widgets inside it. Once it is enabled again,
	// children that were disabled on their own stay disabled.
	m_ui->groupBoxNoHVAC->setEnabled(!m_ui->checkBoxAirConditioning->isChecked());
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::updateDehumidification() {
	// The same condition decides in firstInvalidInput() whether the setpoint counts, so a
	// greyed-out setpoint cannot hold up the input check.
	const bool on = m_ui->checkBoxDehumidification->isChecked();
	m_ui->labelMaxHumiditySetPoint->setEnabled(on);
	m_ui->lineEditMaxHumiditySetPoint->setEnabled(on);
}


// The moisture source is either the user's load or the number of bedrooms, so exactly one of the
// two inputs is switched on. The mark is refreshed last because it is shown only on an enabled
// box.
void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::updateOccupancy() {
	const bool user = isUserDefinedMoistureLoad();
	m_ui->labelUserDefinedMoistureLoad->setEnabled(user);
	m_ui->lineEditMoistureLoadUserDefined->setEnabled(user);
	m_ui->labelBedrooms->setEnabled(!user);
	m_ui->spinBoxBedrooms->setEnabled(!user);
	updateBedroomsMark();
}


QString KorInterfaceEditWidgetIndoorASHRAE160Intermediate::bedroomsRule() {
	return tr("Must be a number of bedrooms between %1 and %2.").arg(BEDROOMS_MIN).arg(BEDROOMS_MAX);
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::showBedrooms(double stored) {
	QSpinBox * box = m_ui->spinBoxBedrooms;
	const bool blocked = box->blockSignals(true);
	// Qt shows the special text whenever the value equals the minimum. Text left from an earlier
	// call would otherwise appear in place of a normal count of 1.
	box->setSpecialValueText(QString());
	// a run takes the count truncated towards zero
	const double count = std::trunc(stored);
	// The limits are tested before the cast, as converting a double outside the range of int is
	// undefined. NaN and infinity fail the first test.
	if (std::isfinite(count) && count > std::numeric_limits<int>::min() && count <= std::numeric_limits<int>::max()) {
		const int n = static_cast<int>(count);
		// The range is set first because setValue() clamps to it. A stored 2.7 shows as 2 in the
		// range 1 to 20, 25 widens the range to 1 to 25, and -3 to -3 to 20.
		box->setRange(std::min(BEDROOMS_MIN, n), std::max(BEDROOMS_MAX, n));
		box->setValue(n);
	}
	else {
		// no count a box holds: the stored number as the text of a value below the range
		box->setRange(BEDROOMS_MIN - 1, BEDROOMS_MAX);
		// Used for numbers such as 3e9 or NaN. The box then holds 0, its minimum, so the text is
		// shown instead of a digit, and readForm() reads a count of 0.
		box->setSpecialValueText(Panelo::numberLocale().toString(stored, 'g', 15));
		box->setValue(BEDROOMS_MIN - 1);
	}
	box->blockSignals(blocked);
	// The slot that normally refreshes the mark did not run while the signals were blocked.
	updateBedroomsMark();
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::updateBedroomsMark() {
	QSpinBox * box = m_ui->spinBoxBedrooms;
	// A count in a disabled box is not in use and is therefore not marked. The 0 that stands for
	// an unshowable number lies below the minimum and is marked like any other.
	const bool beyond = box->isEnabled() && (box->value() < BEDROOMS_MIN || box->value() > BEDROOMS_MAX);
	if (beyond) {
		// Starts from the box's own palette so that only the background changes. In the other
		// branch an empty QPalette drops these settings and the box returns to its inherited
		// colours.
		QPalette palette = box->palette();
		for (QPalette::ColorGroup group : { QPalette::Active, QPalette::Inactive, QPalette::Disabled })
			palette.setColor(group, QPalette::Base, QColor(Panelo::Style::ErrorEditFieldBackground));
		box->setPalette(palette);
	}
	else
		box->setPalette(QPalette());
	box->setToolTip(beyond ? bedroomsRule() : QString());
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::updateVentilation() {
	const bool user = isUserDefinedVentilation();
	m_ui->labelUserDefinedAirChange->setEnabled(user);
	m_ui->lineEditAirChangeUser->setEnabled(user);
}


// No enabling rule depends on the text fields, so a new preview is enough.
void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::onInputEdited() {
	updateASHRAE160View();
}


// clicked() comes from the user and not from setChecked(), so filling the form does not start a
// preview here.
void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::on_checkBoxAirConditioning_clicked() {
	updateAirConditioning();
	updateASHRAE160View();
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::on_comboBoxOccupancyType_currentIndexChanged(int /*index*/) {
	updateOccupancy();
	updateASHRAE160View();
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::on_comboBoxVentilationMode_currentIndexChanged(int /*index*/) {
	updateVentilation();
	updateASHRAE160View();
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::on_checkBoxDehumidification_clicked() {
	updateDehumidification();
	updateASHRAE160View();
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::on_spinBoxBedrooms_valueChanged(int /*value*/) {
	// Besides typing and stepping, this runs for each unblocked change of the value;
	// showBedrooms() blocks the signal and updates the mark itself.
	updateBedroomsMark();
	updateASHRAE160View();
}


void KorInterfaceEditWidgetIndoorASHRAE160Intermediate::on_checkBoxJettedTub_clicked() {
	updateASHRAE160View();
}
