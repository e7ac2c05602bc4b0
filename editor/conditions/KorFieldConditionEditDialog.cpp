/*
 * Edits one field condition on a stack of pages, one page per condition type. edit() points m_fc
 * at the caller's record, fills the pages and runs the dialog; accept() checks the name, the
 * schedule and the current page; then resultRecord() builds a new record through storePage() and
 * edit() copies it over the original. The numeric fields are driven by the table m_fields, which
 * filling, checking and storing all walk through. A field the user leaves alone in a stored record
 * keeps its parameter as it was read, so m_shownTexts and m_edited track what was shown and typed.
 */
#include "KorFieldConditionEditDialog.h"
#include "ui_KorFieldConditionEditDialog.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/FieldCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KORVINA/Schedule.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

#include "KeywordListQt.h"
#include "KorCCSelectorWidget.h"
#include "KorIDName.h"
#include "KorNameCompletion.h"
#include "KorProjectHandler.h"
#include "KorRangeRule.h"
#include "KorScheduleEditDialog.h"
#include "KorSettings.h"
#include "KorWebPage.h"

using KORVINA::ClimateCond;
using KORVINA::FieldCond;

namespace {

const char * const TYPE_CATEGORY = "FieldCond::condition_t";

/*! The keyword of a parameter, integer parameter or flag. */
std::string keyword(const char * category, int value) {
	return KORVINA::KeywordList::Keyword(category, value);
}

std::string paraKeyword(FieldCond::para_t p) { return keyword("FieldCond::para_t", p); }

const KORVINA::Project & project() {
	return KorProjectHandler::instance()->project();
}

// This translated text serves as the first list entry and as the marker for "no schedule", so the
// box text must be compared with this function and not with a literal.
QString noScheduleText() {
	return KorFieldConditionEditDialog::tr("<no schedule/always enabled>");
}

/*! The value of the parameter in the unit, or the default when it is unset or its unit does
	not convert. */
double valueOrDefault(const ZEK::Parameter & p, const char * unit, double defaultValue) {
	// An empty name marks a parameter, integer parameter or flag as unset throughout this dialog;
	// the number it holds then means nothing.
	if (p.name.empty())
		return defaultValue;
	try {
		const ZEK::Unit target(unit);
		// the dimensionless spellings ("-", "---", "%") are one quantity: a value stored in the
		// other one shows as it is
		const auto dimensionless = [](unsigned int baseId) {
			return baseId == ZEK::Unit("-").baseId() || baseId == ZEK::Unit("---").baseId();
		};
		// The conversion below does not cover two different dimensionless base units, so the value
		// is read in its own base unit instead. A value of 0.02 stays 0.02 in a "-" or "---" field
		// and becomes 2 when the target is "%".
		if (p.IO_unit.baseId() != target.baseId() && dimensionless(p.IO_unit.baseId()) && dimensionless(target.baseId()))
			return p.get_value(ZEK::Unit(p.IO_unit.baseId())) * (target.name() == "%" ? 100 : 1);
		return p.get_value(target);
	}
	catch (ZEK::Exception &) {
		return defaultValue;
	}
}

/*! Stores the last valid value of the edit as parameter in the unit. */
void storeParameter(FieldCond & fc, FieldCond::para_t p, const Panelo::ValidatingLineEdit * edit, const char * unit) {
	// The edit must have passed its check first: the number comes from the last valid value and
	// not from the text on the screen. accept() checks the page's fields before the record is
	// built, which meets this condition.
	fc.m_para[p].set(paraKeyword(p), edit->m_lastValidValue, ZEK::Unit(unit));
}

/*! The axis (0 X, 1 Y, 2 Z) that a stored flow direction selects on the axis pages. */
int axisOfFlowDirection(const ZEK::IntParameter & p) {
	// Two neighbouring directions share an axis: 0 and 1 give X, 2 and 3 give Y, 4 and 5 give Z.
	// An unset direction gives X. A value outside 0..5 would end up at X, Y or Z as well, mostly
	// at Z, so callers test the range before they rely on the result.
	if (p.name.empty())
		return 0;
	if (p.value == 0 || p.value == 1)
		return 0;
	if (p.value == 2 || p.value == 3)
		return 1;
	return 2;
}

/*! The flow direction stored for an axis. */
int flowDirectionOfAxis(const std::array<QRadioButton *, 3> & buttons) {
	// Gives the first of the two directions of the axis, so the sense of flow is lost: a stored 3
	// selects Y and comes back as 2. resultRecord() puts the stored 3 back when the axis was not
	// changed. With no button checked the result is 0, a case that checkFlowDirection() refuses
	// beforehand.
	if (buttons[1]->isChecked())
		return 2;
	if (buttons[2]->isChecked())
		return 4;
	return 0;
}

/*! Selects the entry of a flow-direction list for the stored value; a value outside 0..5, or
	none when none may be assumed, selects no entry. */
void selectFlowDirection(QComboBox * combo, const ZEK::IntParameter & p, bool assumeDefault) {
	if (p.name.empty()) {
		// Index -1 leaves the list without a selection, which checkPage() later reports as a
		// missing flow direction. Otherwise an unset direction is shown as direction 0.
		combo->setCurrentIndex(assumeDefault ? combo->findData(0) : -1);
		return;
	}
	combo->setCurrentIndex(combo->findData(p.value)); // -1 for a value outside 0..5
}

/*! Checks the axis of the stored flow direction; a value outside 0..5 checks none. */
void selectAxis(const std::array<QRadioButton *, 3> & buttons, const ZEK::IntParameter & p) {
	if (!p.name.empty() && (p.value < 0 || p.value > 5)) {
		// Qt does not let the checked button of an exclusive group be unchecked on its own, so
		// exclusiveness is switched off around the change. Without this the axis of the record
		// shown before would stay checked and hide the bad value.
		for (QRadioButton * b : buttons) {
			b->setAutoExclusive(false);
			b->setChecked(false);
			b->setAutoExclusive(true);
		}
		return;
	}
	buttons[axisOfFlowDirection(p)]->setChecked(true);
}

bool axisChecked(const std::array<QRadioButton *, 3> & buttons) {
	return buttons[0]->isChecked() || buttons[1]->isChecked() || buttons[2]->isChecked();
}

void fillFlowDirections(QComboBox * combo) {
	const QSignalBlocker block(combo);
	combo->clear();
	const char * const texts[6] = { "Right to left", "Left to right", "Top to bottom", "Bottom to top",
		"Front to back", "Back to front" };
	// The item data is the flow direction that gets stored, so a text and its number belong
	// together. selectFlowDirection() finds entries by this data and storePage() reads it back.
	for (int i = 0; i < 6; ++i)
		combo->addItem(KorFieldConditionEditDialog::tr(texts[i]), i);
}

/*! True when the interface can carry rain: an outdoor interface with the standard rain or a
	detailed one that names a wind-driven-rain boundary condition. */
bool carriesRain(const KORVINA::Interface & iface) {
	// For the outdoor type the flag alone decides; the boundary conditions are not looked at.
	if (iface.m_type == KORVINA::Interface::IT_EngineeringOutdoor)
		return iface.flagOn(KORVINA::Interface::IF_UseStandardRain);
	if (iface.m_type != KORVINA::Interface::IT_Detailed)
		return false;
	const std::vector<KORVINA::BoundaryCond> & bcs = project().m_conditions.m_boundaryConditions;
	// References are resolved by name. One that matches no boundary condition adds nothing, and
	// the search goes on with the next reference.
	for (const std::string & ref : iface.m_bcReferences) {
		for (const KORVINA::BoundaryCond & bc : bcs) {
			if (bc.m_name != ref)
				continue;
			if (bc.m_type == KORVINA::BoundaryCond::BT_WindDrivenRain)
				return true;
			break; // the first condition of that name counts
		}
	}
	return false;
}

/*! The axis check boxes X, Y, Z of the long-wave page. */
std::array<QCheckBox *, 3> axisChecks(const Ui::KorFieldConditionEditDialog * ui) {
	// The position in the array is the axis number that setAxisEnabled() and the flag arrays use:
	// 0 for X, 1 for Y, 2 for Z.
	return { ui->checkBox_XDirection, ui->checkBox_YDirection, ui->checkBox_ZDirection };
}

/*! The emission-coefficient captions, sides left, right, bottom, top, back, front. */
std::array<QLabel *, 6> emissionCaptions(const Ui::KorFieldConditionEditDialog * ui) {
	// The sides of axis n stand at 2n and 2n + 1, which setAxisEnabled() relies on. This order
	// must also match the list of parameters in the constructor, otherwise a coefficient would be
	// stored for the wrong side.
	return { ui->labelCaptionLeftEmission, ui->labelCaptionRightEmission, ui->labelCaptionBottomEmission,
			 ui->labelCaptionTopEmission, ui->labelCaptionBackEmission, ui->labelCaptionFrontEmission };
}

/*! The emission-coefficient edits in the same order. */
std::array<Panelo::ValidatingLineEdit *, 6> emissionEdits(const Ui::KorFieldConditionEditDialog * ui) {
	return { ui->lineEdit_LeftEmissionCoefficient, ui->lineEdit_RightEmissionCoefficient,
			 ui->lineEdit_BottomEmissionCoefficient, ui->lineEdit_TopEmissionCoefficient,
			 ui->lineEdit_BackEmissionCoefficient, ui->lineEdit_FrontEmissionCoefficient };
}

/*! The axis radio buttons X, Y, Z of the leakage page. */
std::array<QRadioButton *, 3> convectionAxes(const Ui::KorFieldConditionEditDialog * ui) {
	return { ui->radioButton_WTAConvXDirection, ui->radioButton_WTAConvYDirection, ui->radioButton_WTAConvZDirection };
}

/*! The axis radio buttons X, Y, Z of the rain page. */
std::array<QRadioButton *, 3> rainAxes(const Ui::KorFieldConditionEditDialog * ui) {
	return { ui->radioButton_RainSourceXDirection, ui->radioButton_RainSourceYDirection, ui->radioButton_RainSourceZDirection };
}

} // namespace


KorFieldConditionEditDialog::KorFieldConditionEditDialog(QWidget * parent) :
	KorBasicEditDialog(parent),
	m_ui(new Ui::KorFieldConditionEditDialog)
{
	m_ui->setupUi(this);
	KorNameCompletion::makeCaseSensitive(m_ui->comboBoxSchedule);
	m_ui->stackedWidget->setContentsMargins(0, 0, 0, 0);
	m_ui->buttonBox->button(QDialogButtonBox::Help)->setEnabled(false);	// only the leakage page has help
	{
		const QSignalBlocker block(m_ui->comboBoxType);
		// The entry's position is the type's number: it selects the page in the stacked widget and
		// is cast back to condition_t when the record is built. Entries must therefore stay
		// complete and in the order of the enumeration.
		for (int type = 0; type < FieldCond::NUM_FT; ++type)
			m_ui->comboBoxType->addItem(QString("%1 [%2]").arg(KeywordListQt::description(TYPE_CATEGORY, type),
				QString::fromUtf8(KORVINA::KeywordList::Keyword(TYPE_CATEGORY, type))));
	}

	// climate-data rows
	KorCCSelectorWidget * s = m_ui->widgetCCSelectEnergySource;
	// The two rows are alternatives of which one is visible at a time. The start state set here is
	// replaced by setEnergyPair() as soon as a record is shown.
	s->addClimateCondition(ClimateCond::CT_EnergySource);
	s->addClimateCondition(ClimateCond::CT_Power);
	s->setClimateConditionVisible(ClimateCond::CT_EnergySource, true);
	s->setClimateConditionVisible(ClimateCond::CT_Power, false);

	s = m_ui->widgetCCSelectMoistureSource;
	s->addClimateCondition(ClimateCond::CT_WaterSource);
	s->addClimateCondition(ClimateCond::CT_MassFlowRate);
	s->setClimateConditionVisible(ClimateCond::CT_WaterSource, true);
	s->setClimateConditionVisible(ClimateCond::CT_MassFlowRate, false);

	s = m_ui->widgetCCSelectAirChange;
	s->addClimateCondition(ClimateCond::CT_FluidChangeRate);
	s->addClimateCondition(ClimateCond::CT_FluidFlowRate);
	s->addClimateCondition(ClimateCond::CT_Temperature);
	s->addClimateCondition(ClimateCond::CT_RelativeHumidity);
	s->addClimateCondition(ClimateCond::CT_VOCDensity);
	s->setClimateConditionVisible(ClimateCond::CT_FluidChangeRate, true);
	s->setClimateConditionVisible(ClimateCond::CT_FluidFlowRate, false);

	s = m_ui->widgetCCSelectWTAConvection;
	s->addClimateCondition(ClimateCond::CT_Temperature, tr("Indoor air temperature"));
	s->addClimateCondition(ClimateCond::CT_RelativeHumidity, tr("Indoor relative humidity"));
	// The indoor temperature already uses the row CT_Temperature, so the outdoor one is an
	// additional row. Its number comes from another enumeration and indexes
	// m_additionalCCReferences, not m_ccReferences.
	s->addAdditionalClimateCondition(FieldCond::AC_AmbientTemperature, tr("Outdoor air temperature"));

	s = m_ui->widgetCCSelectGroundWaterFlow;
	s->addClimateCondition(ClimateCond::CT_Temperature, tr("Inlet temperature"));
	s->addClimateCondition(ClimateCond::CT_Velocity, tr("Fluid velocity w.r.t. porous media"));

	m_ui->widgetCCSelectVOCSource->addClimateCondition(ClimateCond::CT_VOCSource);
	m_ui->widgetCCSelectHeatExchangerTemperature->addClimateCondition(ClimateCond::CT_Temperature);
	m_ui->widgetCCSelectVolumeAbsorptionShortwaveRadiation->addClimateCondition(ClimateCond::CT_SWRadiationImposed);
	m_ui->widgetCCSelectVolumeAbsorptionShortwaveRadiation->setClimateConditionVisible(ClimateCond::CT_SWRadiationImposed, true);

	// The lists must be filled before a record is shown, since selectFlowDirection() can find only
	// entries that exist.
	fillFlowDirections(m_ui->comboBoxGroundWaterFlowDirections);
	fillFlowDirections(m_ui->comboBoxVolumeAbsorptionFlowDirections);
	m_ui->radioButton_RainSourceXDirection->setChecked(true);

	// limits and rules of the value edits: the solver's own bounds, in the unit each shows
	const double maxDouble = std::numeric_limits<double>::max();
	const QString between01 = tr("Value must be between 0 and 1.");
	const QString notNegative = tr("A numeric value of 0 or more is required.");
	// the thermostat's limit is a temperature as any other (in C, as shown)
	KorRangeRule::setup(*m_ui->lineEditEnergySourceLimitT, KORVINA::PhysicalRange::Temperature, "C");
	// the switching span lies above 0 K and within the span of the temperature range
	KorRangeRule::setup(*m_ui->lineEditEnergySourceLimitDeltaT, KORVINA::PhysicalRange::TemperatureDifference, "K", false);
	m_ui->lineEditMoistureSourceDefaultMinimum->setup(0, 1, between01, false, true);
	m_ui->lineEditMoistureSourceDefaultMaximum->setup(0, 1, between01, false, true);
	// The same rule goes to all six sides; fields of an axis that is switched off are skipped by
	// the check because they are disabled.
	for (Panelo::ValidatingLineEdit * edit : emissionEdits(m_ui))
		edit->setup(0, 1, between01, true, true);
	// values far beyond any building make the run abort or stall
	KorRangeRule::setup(*m_ui->lineEdit_WTAConvectionKCL, KORVINA::PhysicalRange::AirPermeance, "m3/m2hPa");
	KorRangeRule::setup(*m_ui->lineEdit_WTAConvectionBuildingHeight, KORVINA::PhysicalRange::BuildingHeight, "m");
	KorRangeRule::setup(*m_ui->lineEdit_WTAConvectionMechPressure, KORVINA::PhysicalRange::MechanicalPressure, "Pa");
	m_ui->lineEditRainSourceFraction->setup(0, 1, between01, true, true);
	// a larger exchanger makes the run too stiff to solve; 0 W/K switches it off
	KorRangeRule::setup(*m_ui->lineEditHeatExchangerTransferCoefficient, KORVINA::PhysicalRange::HeatExchangerCoefficient);
	m_ui->lineEditWaterConvectionDampingFactor->setup(0, 1, between01, true, true);
	m_ui->lineEditWaterConvectionPhysicalHeight->setup(0, maxDouble, notNegative, true, true);
	m_ui->lineEditVolumeAbsorptionSurfaceReflection->setup(0, 1, between01, true, true);
	m_ui->lineEditVolumeAbsorptionExtinction->setup(0, maxDouble, notNegative, true, true);
	m_ui->lineEditVolumeAbsorptionExtinction2->setup(0, maxDouble, notNegative, true, true);
	m_ui->lineEditVolumeAbsorptionExtinction2Weight->setup(0, 1, between01, true, true);

	// the parameter fields of the pages: what each shows, how a new record starts and the text
	// that names it when OK refuses it
	const double none = std::numeric_limits<double>::quiet_NaN();
	// Same order of sides as emissionEdits(), because the loop below pairs parameter, field and
	// message by index.
	const std::array<FieldCond::para_t, 6> sides = { FieldCond::FP_LeftEmissionCoefficient,
		FieldCond::FP_RightEmissionCoefficient, FieldCond::FP_BottomEmissionCoefficient, FieldCond::FP_TopEmissionCoefficient,
		FieldCond::FP_BackEmissionCoefficient, FieldCond::FP_FrontEmissionCoefficient };
	const QString sideMessages[6] = { tr("Invalid emission coefficient left."), tr("Invalid emission coefficient right."),
		tr("Invalid emission coefficient bottom."), tr("Invalid emission coefficient top."),
		tr("Invalid emission coefficient back."), tr("Invalid emission coefficient front.") };
	// Each row ties a type and parameter to its field, the unit shown, the error text, the start
	// value of a new record and whether the field may stay empty. NaN as start value means that a
	// new record starts with an empty field. Checks walk the rows from top to bottom, so among
	// several bad fields of a page the upper row is reported first.
	m_fields = {
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitT, m_ui->lineEditEnergySourceLimitT, "C",
		  tr("Temperature limit value is invalid."), none, false },
		{ FieldCond::FT_EnergySource, FieldCond::FP_LimitDeltaT, m_ui->lineEditEnergySourceLimitDeltaT, "K",
		  tr("Delta T is invalid."), none, false },
		{ FieldCond::FT_WaterSource, FieldCond::FP_MinWaterContent, m_ui->lineEditMoistureSourceDefaultMinimum, "m3/m3",
		  tr("Invalid minimum moisture content."), none, false },
		{ FieldCond::FT_WaterSource, FieldCond::FP_MaxWaterContent, m_ui->lineEditMoistureSourceDefaultMaximum, "m3/m3",
		  tr("Invalid maximum moisture content."), none, false }
	};
	for (int side = 0; side < 6; ++side)
		m_fields.push_back({ FieldCond::FT_LongWaveRadiation, sides[side], emissionEdits(m_ui)[side], "-",
							 sideMessages[side], none, false });
	// These rows have a start value, so a new record of such a type can be accepted without typing
	// numbers. The two rows marked as optional, the second extinction and its weight, may be
	// emptied; storePage() then removes the parameter.
	const std::vector<ParameterField> more = {
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourceHeight, m_ui->lineEdit_WTAConvectionBuildingHeight,
		  "m", tr("Invalid value for building height."), 3, false },
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourcePressure, m_ui->lineEdit_WTAConvectionMechPressure,
		  "Pa", tr("Invalid value for additional pressure."), 0, false },
		{ FieldCond::FT_ConvectiveSource, FieldCond::FP_ConvectiveSourcekCL, m_ui->lineEdit_WTAConvectionKCL,
		  "m3/m2hPa", tr("Invalid value for permeability."), 0.007, false },
		{ FieldCond::FT_RainSource, FieldCond::FP_RainFraction, m_ui->lineEditRainSourceFraction,
		  "---", tr("Invalid value for fraction."), 0.01, false },
		{ FieldCond::FT_HeatExchanger, FieldCond::FP_HeatTransferCoefficient, m_ui->lineEditHeatExchangerTransferCoefficient,
		  "W/K", tr("Invalid value for transfer coefficient."), 200, false },
		{ FieldCond::FT_WaterConvection, FieldCond::FP_Damping, m_ui->lineEditWaterConvectionDampingFactor,
		  "---", tr("Invalid value for damping factor."), 0.02, false },
		{ FieldCond::FT_WaterConvection, FieldCond::FP_PhysicalHeight, m_ui->lineEditWaterConvectionPhysicalHeight,
		  "m", tr("Invalid value for physical height."), 0.05, false },
		{ FieldCond::FT_VolumeAbsorption, FieldCond::FP_Reflection, m_ui->lineEditVolumeAbsorptionSurfaceReflection,
		  "---", tr("Invalid value for reflection coefficient."), 0.06, false },
		{ FieldCond::FT_VolumeAbsorption, FieldCond::FP_Extinction, m_ui->lineEditVolumeAbsorptionExtinction,
		  "1/m", tr("Invalid value for extinction."), 1, false },
		{ FieldCond::FT_VolumeAbsorption, FieldCond::FP_Extinction2, m_ui->lineEditVolumeAbsorptionExtinction2,
		  "1/m", tr("Invalid value for second extinction."), 1, true },
		{ FieldCond::FT_VolumeAbsorption, FieldCond::FP_Extinction2Weight, m_ui->lineEditVolumeAbsorptionExtinction2Weight,
		  "---", tr("Invalid value for second band weight."), 0, true }
	};
	m_fields.insert(m_fields.end(), more.begin(), more.end());
	// Both vectors run parallel to m_fields and are addressed by row number, so they get the
	// table's final size here, once the last rows are in.
	m_shownTexts.resize(m_fields.size());
	m_edited.assign(m_fields.size(), false);
	// The row number is captured by value in the connection below. Inserting or reordering rows
	// after this loop would make typing in one field mark another one as edited.
	for (std::size_t row = 0; row < m_fields.size(); ++row) {
		if (!std::isnan(m_fields[row].newValue))
			showExactly(m_fields[row].edit, m_fields[row].newValue);
		// (only the user's typing, not a text the dialog sets)
		connect(m_fields[row].edit, &QLineEdit::textEdited, this, [this, row]() { m_edited[row] = true; });
	}

	// One slot serves the selectors of all pages; it finds out through sender() which one was
	// edited.
	for (KorCCSelectorWidget * selector : selectors())
		connect(selector, &KorCCSelectorWidget::climateConditionEdited,
				this, &KorFieldConditionEditDialog::onClimateConditionEdited);
	connect(m_ui->widgetCCSelectWTAConvection, &KorCCSelectorWidget::additionalClimateConditionEdited,
			this, &KorFieldConditionEditDialog::onAdditionalClimateConditionEdited);
}


KorFieldConditionEditDialog::~KorFieldConditionEditDialog() {
	// The form object is a plain class without a Qt parent, so it must be deleted here; the
	// widgets it points to belong to the dialog.
	delete m_ui;
}


std::vector<KorCCSelectorWidget *> KorFieldConditionEditDialog::selectors() const {
	return { m_ui->widgetCCSelectEnergySource, m_ui->widgetCCSelectMoistureSource, m_ui->widgetCCSelectAirChange,
			 m_ui->widgetCCSelectWTAConvection, m_ui->widgetCCSelectGroundWaterFlow, m_ui->widgetCCSelectVOCSource,
			 m_ui->widgetCCSelectHeatExchangerTemperature, m_ui->widgetCCSelectVolumeAbsorptionShortwaveRadiation };
}


std::vector<int> KorFieldConditionEditDialog::rowsOf(const KorCCSelectorWidget * selector) const {
	// The lists must name the rows that the constructor added to the same selector, apart from
	// additional rows. A row missing here would not be filled on opening or refreshed after a
	// climate condition was edited. An unknown selector gives an empty list, so loops over it do
	// nothing.
	if (selector == m_ui->widgetCCSelectEnergySource)
		return { ClimateCond::CT_EnergySource, ClimateCond::CT_Power };
	if (selector == m_ui->widgetCCSelectMoistureSource)
		return { ClimateCond::CT_WaterSource, ClimateCond::CT_MassFlowRate };
	if (selector == m_ui->widgetCCSelectAirChange)
		return { ClimateCond::CT_FluidChangeRate, ClimateCond::CT_FluidFlowRate, ClimateCond::CT_Temperature,
				 ClimateCond::CT_RelativeHumidity, ClimateCond::CT_VOCDensity };
	if (selector == m_ui->widgetCCSelectWTAConvection)
		return { ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity };
	if (selector == m_ui->widgetCCSelectGroundWaterFlow)
		return { ClimateCond::CT_Temperature, ClimateCond::CT_Velocity };
	if (selector == m_ui->widgetCCSelectVOCSource)
		return { ClimateCond::CT_VOCSource };
	if (selector == m_ui->widgetCCSelectHeatExchangerTemperature)
		return { ClimateCond::CT_Temperature };
	if (selector == m_ui->widgetCCSelectVolumeAbsorptionShortwaveRadiation)
		return { ClimateCond::CT_SWRadiationImposed };
	return {};
}


bool KorFieldConditionEditDialog::edit(KORVINA::FieldCond & fc, int index, bool copyOfStored) {
	// m_fc, m_index and m_stored must be set before any page is filled: with m_fc null the page
	// filling returns at once, and storedAs() needs all but the index.
	m_fc = &fc;
	m_index = index;
	// A copy of a stored record has no position in the project but is still treated as stored, so
	// what it lacks shows as empty instead of as a start value.
	m_stored = index >= 0 || copyOfStored;

	m_ui->lineEditName->setText(QString::fromStdString(fc.m_name));

	// A type outside the known range is shown as type 0. storedAs(0) then stays false because the
	// record's own type differs, so the result is built as a new record of the type chosen.
	const int type = (fc.m_type >= 0 && fc.m_type < FieldCond::NUM_FT) ? static_cast<int>(fc.m_type) : 0;
	{
		const QSignalBlocker block(m_ui->comboBoxType);
		m_ui->comboBoxType->setCurrentIndex(type);
		// Called directly because the blocked combo box sends no signal. Without the blocker Qt
		// would also stay silent when the index happens to be the same as in the last run.
		on_comboBoxType_currentIndexChanged(type);
	}

	{
		const QSignalBlocker block(m_ui->comboBoxSchedule);
		m_ui->comboBoxSchedule->clear();
		m_ui->comboBoxSchedule->addItem(noScheduleText());
		for (const KORVINA::Schedule & schedule : project().m_conditions.m_schedules)
			m_ui->comboBoxSchedule->addItem(QString::fromStdString(schedule.m_name));
		// A stored name that the project does not list is still shown as typed text, so accept()
		// can name it instead of the reference being dropped unnoticed.
		if (!fc.m_scheduleName.empty())
			m_ui->comboBoxSchedule->setEditText(QString::fromStdString(fc.m_scheduleName));
		on_comboBoxSchedule_editTextChanged(m_ui->comboBoxSchedule->currentText());
	}

	// Pages of the other types are prepared too, since the user may switch to them. Climate-data
	// rows and the sensor and interface lists are filled only here, so choices made in them
	// survive a change of type; the numeric fields are reset to the record on each such change.
	fillPagesOnOpening();

	const bool accepted = Panelo::Dialogs::exec(*this) == QDialog::Accepted;
	if (accepted) {
		// resultRecord() reads the original through m_fc, so it must run while the pointer is set,
		// and the result is complete before the caller's record is overwritten.
		const FieldCond result = resultRecord();
		fc = result;
	}
	// The record belongs to the caller and the pointer is valid only during this call. The
	// functions that test it for null then do nothing.
	m_fc = nullptr;
	return accepted;
}


FieldCond KorFieldConditionEditDialog::resultRecord() const {
	const FieldCond & original = *m_fc;
	FieldCond fc = original;
	const FieldCond::condition_t editedType = static_cast<FieldCond::condition_t>(m_ui->comboBoxType->currentIndex());

	// a stored record of the type it was stored with starts from the record as stored: the
	// page changes only what it shows; a new record or one of another type starts from nothing
	// but what no page shows
	if (!storedAs(editedType)) {
		// Everything that belongs to the former type is dropped here: a stored rain source turned
		// into a heat exchanger loses its interface and its rain fraction. The four parameters and
		// the integer parameter copied next have no field on any page, so without the copy they
		// would vanish without the user having seen them.
		fc = FieldCond();
		for (FieldCond::para_t p : { FieldCond::FP_AirPressure, FieldCond::FP_GasConvectionGastype,
									 FieldCond::FP_GasConvectionProportion, FieldCond::FP_GasConvectionInclination })
			fc.m_para[p] = original.m_para[p];
		fc.m_intPara[FieldCond::FI_HeatingCooling] = original.m_intPara[FieldCond::FI_HeatingCooling];
	}

	fc.m_name = KorIDName::fromTyped(m_ui->lineEditName->text()).toStdString();
	fc.m_type = editedType;
	const QString schedule = m_ui->comboBoxSchedule->currentText().trimmed();
	// An entry left at "no schedule" must clear the name, because fc may still carry the one from
	// the original record.
	if (schedule != noScheduleText())
		fc.m_scheduleName = schedule.toStdString();
	else
		fc.m_scheduleName.clear();
	// Runs after the type and the base record are settled, since it writes only the parts that the
	// page shows on top of them.
	storePage(editedType, fc);

	// a stored record keeps what the user left as it was in the form it was read in: flags
	// that were not set stay unset while off, and the axis pages keep the direction along the
	// axis they show (the parameter fields keep theirs in storePage())
	if (storedAs(fc.m_type)) {
		// storePage() gives a flag its name even when it is off. Example: a record without the
		// flag FF_UseSource, left at the density option, comes back with the flag set to false;
		// resetting it here makes the record equal to the one read. A flag that was stored as off
		// keeps its entry.
		for (int i = 0; i < FieldCond::NUM_FF; ++i) {
			if (original.m_flag[i].name.empty() && !fc.m_flag[i].name.empty() && !fc.m_flag[i].state)
				fc.m_flag[i] = ZEK::Flag();
		}
		// The axis pages know only 0, 2 and 4. With 3 stored and Y still checked, storePage()
		// wrote 2; both lie on axis 1, so 3 is put back. If the user picks Z, 4 lies on axis 2 and
		// stays. The two pages with a direction list store the exact value and need no such
		// repair.
		const ZEK::IntParameter & direction = original.m_intPara[FieldCond::FI_FlowDirection];
		// (a direction the record lacks shows as the x axis, the solver's default; left so, it stays unset)
		if ((fc.m_type == FieldCond::FT_ConvectiveSource || fc.m_type == FieldCond::FT_RainSource)
			&& (direction.name.empty() || (direction.value >= 0 && direction.value <= 5))
			&& axisOfFlowDirection(direction) == axisOfFlowDirection(fc.m_intPara[FieldCond::FI_FlowDirection]))
		{
			fc.m_intPara[FieldCond::FI_FlowDirection] = direction;
		}
	}
	return fc;
}


void KorFieldConditionEditDialog::accept() {
	// The project's field conditions are searched for the name; m_index is handed on as the
	// position of the edited record itself.
	const auto taken = [this](const QString & name) {
		return KorIDName::isTaken(name, project().m_conditions.m_fieldConditions, m_index);
	};
	if (!KorIDName::accept(this, m_ui->lineEditName, taken, KorIDName::Highlight::Focus))
		return;

	const QString schedule = m_ui->comboBoxSchedule->currentText().trimmed();
	// A box that was emptied by hand is not the same as the "no schedule" entry: the empty text is
	// looked up like a name and refused when no schedule has it.
	if (schedule != noScheduleText() && KorScheduleEditDialog::projectScheduleIndex(schedule.toStdString()) < 0) {
		Panelo::Dialogs::critical(this, tr("Input error"),
			tr("There is no schedule with the ID name '%1' defined.").arg(schedule));
		m_ui->comboBoxSchedule->setFocus();
		return;
	}

	// The page check must come first, because checkParameterFields() builds the complete record
	// and that needs a chosen flow direction and interface. Each check shows its own message, so
	// the dialog just stays open on failure.
	if (!checkPage(m_ui->comboBoxType->currentIndex()) || !checkParameterFields(m_ui->comboBoxType->currentIndex()))
		return;
	QDialog::accept();
}


void KorFieldConditionEditDialog::on_comboBoxType_currentIndexChanged(int index) {
	m_ui->stackedWidget->setCurrentIndex(index);
	// Help is switched off before the page is filled, because filling the leakage page switches it
	// on again. In the opposite order the button would be dead on that page too.
	m_ui->buttonBox->button(QDialogButtonBox::Help)->setEnabled(false);
	fillPageOnSelection(index);
}


void KorFieldConditionEditDialog::on_comboBoxSchedule_editTextChanged(const QString & arg1) {
	const QString text = arg1.trimmed();
	// Uses the same test as accept(), so a caption other than "Edit..." also tells that the typed
	// name would be refused on OK, unless it is the "no schedule" entry.
	if (text != noScheduleText() && KorScheduleEditDialog::projectScheduleIndex(text.toStdString()) >= 0)
		m_ui->pushButtonEditSchedule->setText(tr("Edit..."));
	else
		m_ui->pushButtonEditSchedule->setText(tr("Create new..."));
}


void KorFieldConditionEditDialog::on_pushButtonEditSchedule_clicked() {
	// Created at first use and then kept for later clicks; this dialog is passed as its parent.
	if (m_scheduleEditDialog == nullptr)
		m_scheduleEditDialog = new KorScheduleEditDialog(this);
	const QString text = m_ui->comboBoxSchedule->currentText().trimmed();
	// The marker text must not be passed on as a name, so it becomes an empty string. The variable
	// is read again after the call, so the entry selected afterwards is whatever name it holds by
	// then.
	std::string name = text == noScheduleText() ? std::string() : text.toStdString();
	if (!m_scheduleEditDialog->editOrCreateProjectSchedule(name))
		return;
	refillSchedules(QString::fromStdString(name));
}


void KorFieldConditionEditDialog::refillSchedules(const QString & selectName) {
	const QSignalBlocker block(m_ui->comboBoxSchedule);
	m_ui->comboBoxSchedule->clear();
	m_ui->comboBoxSchedule->addItem(noScheduleText());
	for (const KORVINA::Schedule & s : project().m_conditions.m_schedules)
		m_ui->comboBoxSchedule->addItem(QString::fromStdString(s.m_name));
	const int item = m_ui->comboBoxSchedule->findText(selectName, Qt::MatchExactly | Qt::MatchCaseSensitive);
	// A name that is not in the new list falls back to entry 0, which means no schedule.
	m_ui->comboBoxSchedule->setCurrentIndex(item < 0 ? 0 : item);
	// The signals are blocked, so the button caption has to be brought up to date by hand.
	on_comboBoxSchedule_editTextChanged(m_ui->comboBoxSchedule->currentText());
}


bool KorFieldConditionEditDialog::rainInterfaceListed() const {
	const std::string name = m_ui->comboBoxRainSourceInterface->currentText().toStdString();
	// Looks on after an interface of that name that carries no rain, so with duplicate names one
	// that does is enough. sensorListed() differs: there the first output of the name decides.
	for (const KORVINA::Interface & iface : project().m_conditions.m_interfaces)
		if (iface.m_name == name && carriesRain(iface))
			return true;
	return false;
}


bool KorFieldConditionEditDialog::recordIsInProject() const {
	if (m_fc == nullptr)
		return false;
	// Compares the name the record had when it was opened, not the text now in the name field, so
	// renaming in the dialog does not change the answer.
	for (const FieldCond & fc : project().m_conditions.m_fieldConditions)
		if (fc.m_name == m_fc->m_name)
			return true;
	return false;
}


void KorFieldConditionEditDialog::onClimateConditionEdited(int ccType, const QString & newName) {
	KorCCSelectorWidget * selector = qobject_cast<KorCCSelectorWidget *>(sender());
	// The slot depends on sender() and therefore works only when called through a signal of a
	// selector; a direct call ends here.
	if (selector == nullptr)
		return;
	const bool stored = recordIsInProject();
	// The edited row takes the new name. The others are set again as well: from the record when
	// the project holds one of that name, otherwise from what the selector shows, so that entries
	// of a new record are not emptied.
	for (int row : rowsOf(selector)) {
		if (row == ccType) {
			selector->setClimateCondition(row, newName.trimmed().toStdString());
			continue;
		}
		std::string reference;
		if (stored)
			reference = m_fc->m_ccReferences[row];
		else
			selector->climateCondition(row, reference);
		selector->setClimateCondition(row, reference);
	}
}


void KorFieldConditionEditDialog::onAdditionalClimateConditionEdited(int accType, const QString & newName) {
	KorCCSelectorWidget * selector = qobject_cast<KorCCSelectorWidget *>(sender());
	// This is the one selector that has additional rows. The loop below follows the same pattern
	// as the one for ordinary rows, but reads m_additionalCCReferences.
	if (selector != m_ui->widgetCCSelectWTAConvection)
		return;
	const bool stored = recordIsInProject();
	for (int row = 0; row < FieldCond::NUM_AC; ++row) {
		if (row == accType) {
			selector->setAdditionalClimateCondition(row, newName.trimmed().toStdString());
			continue;
		}
		std::string reference;
		if (stored)
			reference = m_fc->m_additionalCCReferences[row];
		else
			selector->additionalClimateCondition(row, reference);
		selector->setAdditionalClimateCondition(row, reference);
	}
}


void KorFieldConditionEditDialog::on_buttonBox_clicked(QAbstractButton * button) {
	// The signal comes for OK and Cancel too; those are handled by accept() and reject(), so they
	// are ignored here.
	if (button != m_ui->buttonBox->button(QDialogButtonBox::Help))
		return;
	if (m_ui->comboBoxType->currentIndex() == FieldCond::FT_ConvectiveSource)
		KorWebPage::open(this, KorSettings::URLHelper_LeakageSource);
}


// ---- radio pairs and enabling ----

void KorFieldConditionEditDialog::setEnergyPair(bool power) {
	(power ? m_ui->radioButtonEnergySourcePower : m_ui->radioButtonEnergySourceDensity)->setChecked(true);
	// Checking a radio button from code does not emit clicked(), so the slots for the two buttons
	// do not run and the visible row has to be switched here. Otherwise the button and the row
	// shown could disagree after another record is opened.
	m_ui->widgetCCSelectEnergySource->setClimateConditionVisible(ClimateCond::CT_EnergySource, !power);
	m_ui->widgetCCSelectEnergySource->setClimateConditionVisible(ClimateCond::CT_Power, power);
}


void KorFieldConditionEditDialog::setMoisturePair(bool massFlow) {
	(massFlow ? m_ui->radioButtonMoistureMassFlow : m_ui->radioButtonMoistureSourceDensity)->setChecked(true);
	// The row that becomes hidden keeps its text. It is neither checked nor stored while the other
	// option is selected.
	m_ui->widgetCCSelectMoistureSource->setClimateConditionVisible(ClimateCond::CT_WaterSource, !massFlow);
	m_ui->widgetCCSelectMoistureSource->setClimateConditionVisible(ClimateCond::CT_MassFlowRate, massFlow);
}


void KorFieldConditionEditDialog::setAirChangePair(bool flowRate) {
	(flowRate ? m_ui->radioButtonAirVolumeFlow : m_ui->radioButtonAirChangeRate)->setChecked(true);
	m_ui->widgetCCSelectAirChange->setClimateConditionVisible(ClimateCond::CT_FluidChangeRate, !flowRate);
	m_ui->widgetCCSelectAirChange->setClimateConditionVisible(ClimateCond::CT_FluidFlowRate, flowRate);
}


void KorFieldConditionEditDialog::setAxisEnabled(int axis, bool enabled) {
	// Axis 1 covers the sides 2 and 3, which are bottom and top in the order of emissionEdits().
	for (int side = 2 * axis; side < 2 * axis + 2; ++side) {
		emissionCaptions(m_ui)[side]->setEnabled(enabled);
		// Enabling is more than appearance: checkParameterFields() and storePage() skip disabled
		// fields, so a bad coefficient of an axis that is off does not stop OK, and a stored one
		// stays in the record.
		emissionEdits(m_ui)[side]->setEnabled(enabled);
	}
}


void KorFieldConditionEditDialog::on_radioButtonEnergySourceDensity_clicked(bool checked) {
	m_ui->widgetCCSelectEnergySource->setClimateConditionVisible(ClimateCond::CT_EnergySource, checked);
	m_ui->widgetCCSelectEnergySource->setClimateConditionVisible(ClimateCond::CT_Power, !checked);
}


void KorFieldConditionEditDialog::on_radioButtonEnergySourcePower_clicked(bool checked) {
	m_ui->widgetCCSelectEnergySource->setClimateConditionVisible(ClimateCond::CT_Power, checked);
	m_ui->widgetCCSelectEnergySource->setClimateConditionVisible(ClimateCond::CT_EnergySource, !checked);
}


void KorFieldConditionEditDialog::on_comboBoxEneSourceSensorTemperature_currentIndexChanged(int index) {
	// Entry 0 is "no limit". Disabling the two fields takes them out of checking and storing, so
	// they may stay empty then.
	const bool enabled = index != 0;
	m_ui->lineEditEnergySourceLimitT->setEnabled(enabled);
	m_ui->lineEditEnergySourceLimitDeltaT->setEnabled(enabled);
	m_ui->labelEditEnergySourceLimitT->setEnabled(enabled);
	m_ui->labelEditEnergySourceLimitDeltaT->setEnabled(enabled);
}


void KorFieldConditionEditDialog::on_radioButtonMoistureSourceDensity_clicked(bool checked) {
	m_ui->widgetCCSelectMoistureSource->setClimateConditionVisible(ClimateCond::CT_WaterSource, checked);
	m_ui->widgetCCSelectMoistureSource->setClimateConditionVisible(ClimateCond::CT_MassFlowRate, !checked);
}


void KorFieldConditionEditDialog::on_radioButtonMoistureMassFlow_clicked(bool checked) {
	m_ui->widgetCCSelectMoistureSource->setClimateConditionVisible(ClimateCond::CT_MassFlowRate, checked);
	m_ui->widgetCCSelectMoistureSource->setClimateConditionVisible(ClimateCond::CT_WaterSource, !checked);
}


void KorFieldConditionEditDialog::on_checkBoxMoistureSourceDefaultMinimum_clicked(bool checked) {
	// A checked box means the default limit, hence the inverted state. Once it is unchecked the
	// field takes part in the check and needs a value.
	m_ui->lineEditMoistureSourceDefaultMinimum->setEnabled(!checked);
	m_ui->labelUserDefinedMinimum->setEnabled(!checked);
}


void KorFieldConditionEditDialog::on_checkBoxMoistureSourceDefaultMaximum_clicked(bool checked) {
	m_ui->lineEditMoistureSourceDefaultMaximum->setEnabled(!checked);
	m_ui->labelUserDefinedMaximum->setEnabled(!checked);
}


void KorFieldConditionEditDialog::on_checkBox_XDirection_clicked(bool checked) { setAxisEnabled(0, checked); }
void KorFieldConditionEditDialog::on_checkBox_YDirection_clicked(bool checked) { setAxisEnabled(1, checked); }
void KorFieldConditionEditDialog::on_checkBox_ZDirection_clicked(bool checked) { setAxisEnabled(2, checked); }


void KorFieldConditionEditDialog::on_radioButtonAirChangeRate_clicked(bool checked) {
	m_ui->widgetCCSelectAirChange->setClimateConditionVisible(ClimateCond::CT_FluidChangeRate, checked);
	m_ui->widgetCCSelectAirChange->setClimateConditionVisible(ClimateCond::CT_FluidFlowRate, !checked);
}


void KorFieldConditionEditDialog::on_radioButtonAirVolumeFlow_clicked(bool checked) {
	m_ui->widgetCCSelectAirChange->setClimateConditionVisible(ClimateCond::CT_FluidFlowRate, checked);
	m_ui->widgetCCSelectAirChange->setClimateConditionVisible(ClimateCond::CT_FluidChangeRate, !checked);
}


// ---- filling ----

void KorFieldConditionEditDialog::fillMoisturePage() {
	const FieldCond & fc = *m_fc;
	// The flag's meaning depends on the type: on this page it selects the mass flow, on the energy
	// page the power.
	setMoisturePair(fc.flagOn(FieldCond::FF_UseSource));
	struct Limit {
		FieldCond::para_t		para;
		QCheckBox *				check;
		Panelo::ValidatingLineEdit * edit;
		QLabel *				label;
	};
	const Limit limits[2] = {
		{ FieldCond::FP_MinWaterContent, m_ui->checkBoxMoistureSourceDefaultMinimum,
		  m_ui->lineEditMoistureSourceDefaultMinimum, m_ui->labelUserDefinedMinimum },
		{ FieldCond::FP_MaxWaterContent, m_ui->checkBoxMoistureSourceDefaultMaximum,
		  m_ui->lineEditMoistureSourceDefaultMaximum, m_ui->labelUserDefinedMaximum }
	};
	for (const Limit & l : limits) {
		// Whether the parameter is set decides between default and user-defined; there is no
		// separate flag for it. storePage() mirrors this by removing the parameter when the box is
		// checked.
		const bool set = fc.paraSet(l.para);
		l.check->setChecked(!set);
		l.edit->setEnabled(set);
		l.label->setEnabled(set);
	}
	fillParameterFields(FieldCond::FT_WaterSource);
}


void KorFieldConditionEditDialog::fillPageOnSelection(int index) {
	// Without a record there is nothing to show; this is the case outside edit().
	if (m_fc == nullptr)
		return;
	// The record is read whatever its own type is. A power-driven energy source switched to the
	// moisture type thus starts with the mass-flow option, since both use FF_UseSource.
	const FieldCond & fc = *m_fc;
	switch (index) {
		case FieldCond::FT_EnergySource:
			setEnergyPair(fc.flagOn(FieldCond::FF_UseSource));
			break;
		case FieldCond::FT_WaterSource:
			fillMoisturePage();
			break;
		case FieldCond::FT_LongWaveRadiation: {
			const FieldCond::flag_t flags[3] = { FieldCond::FF_LongWaveRadiationX, FieldCond::FF_LongWaveRadiationY,
				FieldCond::FF_LongWaveRadiationZ };
			for (int axis = 0; axis < 3; ++axis) {
				const bool on = fc.flagOn(flags[axis]);
				axisChecks(m_ui)[axis]->setChecked(on);
				// Set by hand because setChecked() does not trigger the clicked slots of the
				// boxes.
				setAxisEnabled(axis, on);
			}
			fillParameterFields(FieldCond::FT_LongWaveRadiation);
		} break;
		case FieldCond::FT_AirChange:
			setAirChangePair(fc.flagOn(FieldCond::FF_UseFlowRate));
			break;
		case FieldCond::FT_ConvectiveSource:
			m_ui->buttonBox->button(QDialogButtonBox::Help)->setEnabled(true);
			fillParameterFields(FieldCond::FT_ConvectiveSource);
			selectAxis(convectionAxes(m_ui), fc.m_intPara[FieldCond::FI_FlowDirection]);
			break;
		case FieldCond::FT_GroundWaterFlow:
			// a stored record of this type that lacks the direction shows none: the solver needs one
			selectFlowDirection(m_ui->comboBoxGroundWaterFlowDirections, fc.m_intPara[FieldCond::FI_FlowDirection],
				!storedAs(FieldCond::FT_GroundWaterFlow));
			break;
		case FieldCond::FT_VOCSource:
			break;
		case FieldCond::FT_RainSource:
			// Shows the axis of the stored direction, X when there is none, and no axis for a
			// value outside 0..5, which the page check then refuses.
			selectAxis(rainAxes(m_ui), fc.m_intPara[FieldCond::FI_FlowDirection]);
			fillParameterFields(FieldCond::FT_RainSource);
			break;
		case FieldCond::FT_HeatExchanger:
			fillParameterFields(FieldCond::FT_HeatExchanger);
			break;
		case FieldCond::FT_WaterConvection:
			fillParameterFields(FieldCond::FT_WaterConvection);
			break;
		case FieldCond::FT_VolumeAbsorption:
			// a stored record of this type that lacks the direction shows none: the solver needs one
			selectFlowDirection(m_ui->comboBoxVolumeAbsorptionFlowDirections, fc.m_intPara[FieldCond::FI_FlowDirection],
				!storedAs(FieldCond::FT_VolumeAbsorption));
			fillParameterFields(FieldCond::FT_VolumeAbsorption);
			break;
		default:
			break;
	}
}


void KorFieldConditionEditDialog::fillParameterFields(int type) {
	for (std::size_t row = 0; row < m_fields.size(); ++row) {
		if (m_fields[row].type != type)
			continue;
		const ParameterField & f = m_fields[row];
		const ZEK::Parameter & p = m_fc->m_para[f.para];
		// NaN stands for "nothing to show", whether the parameter is unset or its unit does not
		// convert. The branches below tell the two apart by the name. Example: a new heat
		// exchanger has no coefficient and shows 200, a stored one without it shows an empty
		// field.
		const double value = valueOrDefault(p, f.unit, std::numeric_limits<double>::quiet_NaN());
		// a stored value in a unit the field cannot show, and a value a stored record of this
		// type lacks, show as an empty field: left so, the record keeps them as they are
		if (!std::isnan(value))
			showExactly(f.edit, value, givesStoredValue(p, ZEK::Unit(f.unit)));
		else if (!p.name.empty() || storedAs(f.type) || std::isnan(f.newValue))
			f.edit->setText(QString());
		else
			showExactly(f.edit, f.newValue);
		// Read back from the field after it was filled, since this exact text is what typedInto()
		// compares with. Filling also discards the mark for earlier typing, so the field counts as
		// untouched again.
		m_shownTexts[row] = f.edit->text();
		m_edited[row] = false;
	}
}


void KorFieldConditionEditDialog::fillPagesOnOpening() {
	const FieldCond & fc = *m_fc;
	// The references are indexed by climate-condition type, not by page. The same temperature
	// reference is therefore offered on the air-change, leakage, ground-water and heat-exchanger
	// pages.
	const std::string * refs = fc.m_ccReferences;

	// energy source
	setEnergyPair(fc.flagOn(FieldCond::FF_UseSource));
	m_ui->widgetCCSelectEnergySource->setClimateCondition(ClimateCond::CT_EnergySource, refs[ClimateCond::CT_EnergySource]);
	m_ui->widgetCCSelectEnergySource->setClimateCondition(ClimateCond::CT_Power, refs[ClimateCond::CT_Power]);
	{
		QComboBox * sensor = m_ui->comboBoxEneSourceSensorTemperature;
		const QSignalBlocker block(sensor);
		// The list is rebuilt for each run because the project's outputs may have changed; only
		// those for temperature are offered.
		sensor->clear();
		sensor->addItem(tr("No limit on energy source"));
		for (const KORVINA::OutputFile & of : project().m_outputs.m_outputFiles)
			if (of.m_quantity == "Temperature")
				sensor->addItem(QString::fromStdString(of.m_name));
		const QString stored = QString::fromStdString(fc.m_sensorOutputReference);
		// Not found gives -1 and entry 0 is "no limit", so both count as no match for a stored
		// name.
		int item = sensor->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
		// a stored output the project does not list (or that holds no temperatures) is shown as
		// it is, so that OK names it instead of dropping the limit unseen
		if (item <= 0 && !stored.isEmpty()) {
			sensor->addItem(stored);
			item = sensor->count() - 1;
		}
		sensor->setCurrentIndex(item > 0 ? item : 0);
		// The signals are blocked, so the two limit fields are enabled or disabled by this direct
		// call.
		on_comboBoxEneSourceSensorTemperature_currentIndexChanged(sensor->currentIndex());
	}
	fillParameterFields(FieldCond::FT_EnergySource);

	// moisture source
	fillMoisturePage();
	m_ui->widgetCCSelectMoistureSource->setClimateCondition(ClimateCond::CT_WaterSource, refs[ClimateCond::CT_WaterSource]);
	m_ui->widgetCCSelectMoistureSource->setClimateCondition(ClimateCond::CT_MassFlowRate, refs[ClimateCond::CT_MassFlowRate]);

	// air change
	setAirChangePair(fc.flagOn(FieldCond::FF_UseFlowRate));
	for (int row : rowsOf(m_ui->widgetCCSelectAirChange))
		m_ui->widgetCCSelectAirChange->setClimateCondition(row, refs[row]);

	// convective source
	for (int row : rowsOf(m_ui->widgetCCSelectWTAConvection))
		m_ui->widgetCCSelectWTAConvection->setClimateCondition(row, refs[row]);
	// The additional row is not part of rowsOf() and is filled separately.
	m_ui->widgetCCSelectWTAConvection->setAdditionalClimateCondition(FieldCond::AC_AmbientTemperature,
		fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature]);

	// ground-water flow, pollutant source
	for (int row : rowsOf(m_ui->widgetCCSelectGroundWaterFlow))
		m_ui->widgetCCSelectGroundWaterFlow->setClimateCondition(row, refs[row]);
	m_ui->widgetCCSelectVOCSource->setClimateCondition(ClimateCond::CT_VOCSource, refs[ClimateCond::CT_VOCSource]);

	// rain source
	fillParameterFields(FieldCond::FT_RainSource);
	{
		QComboBox * interfaces = m_ui->comboBoxRainSourceInterface;
		const QSignalBlocker block(interfaces);
		interfaces->clear();
		// Rebuilt for each run, as an interface may have gained or lost its rain since the last
		// one.
		for (const KORVINA::Interface & iface : project().m_conditions.m_interfaces)
			if (carriesRain(iface))
				interfaces->addItem(QString::fromStdString(iface.m_name));
		const QString stored = QString::fromStdString(fc.m_otherInterfaceReference);
		int item = interfaces->findText(stored, Qt::MatchExactly | Qt::MatchCaseSensitive);
		// a stored interface the project does not list (or that carries no rain) is shown as it
		// is, so that it is not replaced by another one
		if (item < 0 && !stored.isEmpty()) {
			interfaces->addItem(stored);
			item = interfaces->count() - 1;
		}
		// A record without an interface gets the first one in the list preselected. In an empty
		// list nothing can be selected, the text stays empty and checkPage() refuses it.
		interfaces->setCurrentIndex(item >= 0 ? item : 0);
	}

	// heat exchanger, water convection, volume absorption
	m_ui->widgetCCSelectHeatExchangerTemperature->setClimateCondition(ClimateCond::CT_Temperature, refs[ClimateCond::CT_Temperature]);
	// Completes the numeric fields of the types not handled above. Axis buttons and direction
	// lists are not set here; fillPageOnSelection() does that when their type is chosen.
	for (int type : { FieldCond::FT_LongWaveRadiation, FieldCond::FT_ConvectiveSource, FieldCond::FT_HeatExchanger,
					  FieldCond::FT_WaterConvection })
		fillParameterFields(type);
	m_ui->widgetCCSelectVolumeAbsorptionShortwaveRadiation->setClimateCondition(ClimateCond::CT_SWRadiationImposed,
		refs[ClimateCond::CT_SWRadiationImposed]);
	fillParameterFields(FieldCond::FT_VolumeAbsorption);
}


// ---- checks ----

bool KorFieldConditionEditDialog::checkRow(KorCCSelectorWidget * selector, int ccType, const QString & quantity,
										   RowKind kind)
{
	// The number is read according to the kind: for an additional row it is an
	// additional-condition number, otherwise a climate-condition type. Mixing them up would test a
	// different row.
	const bool ok = kind == AdditionalRow ? selector->checkAdditionalClimateCondition(ccType)
				  : kind == OptionalRow ? selector->checkOptionalClimateCondition(ccType)
				  : selector->checkClimateCondition(ccType);
	if (ok)
		return true;
	Panelo::Dialogs::critical(this, tr("Input error"), tr("Climate data for %1 is missing or invalid.").arg(quantity));
	return false;
}


bool KorFieldConditionEditDialog::checkValue(Panelo::ValidatingLineEdit * edit, const QString & message) {
	if (edit->isValid())
		return true;
	// the text as typed (a long paste shortened, so that the box fits the screen) and the field's rule
	const int MAX_QUOTED = 60;
	// A text of 60 characters is quoted whole; one of 100 is cut to its first 60 and "...".
	const QString typed = edit->text().size() > MAX_QUOTED ? edit->text().left(MAX_QUOTED) + "..." : edit->text();
	Panelo::Dialogs::critical(this, tr("Input error"), message + "\n" + tr("'%1': %2").arg(typed, edit->m_toolTip));
	edit->selectAll();
	edit->setFocus();
	return false;
}


bool KorFieldConditionEditDialog::storedAs(int type) const {
	// Compares with the type the record was opened with. If the user changes the type, the new
	// type is not stored; going back to the first one makes the result true again.
	return m_fc != nullptr && m_stored && m_fc->m_type == type;
}


bool KorFieldConditionEditDialog::typedInto(std::size_t row) const {
	// Either sign is enough. The mark catches a user who retypes the very same text, and the
	// comparison catches a change that came without the user's typing. Retyping therefore stores
	// the value anew in the field's unit.
	return m_edited[row] || m_fields[row].edit->text() != m_shownTexts[row];
}


bool KorFieldConditionEditDialog::keptAsStored(std::size_t row) const {
	// Three things must hold: the record was stored with this type, the type is still selected and
	// the field is untouched. Checking and storing both ask here, so they cannot differ on which
	// fields count as left alone.
	const FieldCond::condition_t type = m_fields[row].type;
	return storedAs(type) && m_ui->comboBoxType->currentIndex() == type && !typedInto(row);
}


bool KorFieldConditionEditDialog::sensorListed() const {
	// Looked up by the text shown and not by position, because the list may contain a stored name
	// that the project lacks.
	const std::string name = m_ui->comboBoxEneSourceSensorTemperature->currentText().toStdString();
	for (const KORVINA::OutputFile & of : project().m_outputs.m_outputFiles)
		if (of.m_name == name)
			return of.m_quantity == "Temperature"; // the first output of that name counts
	return false;
}


bool KorFieldConditionEditDialog::checkParameterFields(int index) {
	// a field typed into is judged as typed by its rule; one left as it was must hold a value
	// unless it may stay empty (what it holds is judged below, as stored)
	for (std::size_t row = 0; row < m_fields.size(); ++row) {
		const ParameterField & f = m_fields[row];
		if (f.type != index || !f.edit->isEnabled())
			continue;
		if (keptAsStored(row)) {
			// The field's own rule is not applied to an untouched field: it may be empty because
			// the stored unit cannot be shown, although the parameter exists. A stored record
			// without a required parameter, for example after a default limit was unchecked and
			// nothing was typed, is stopped here.
			if (!m_fc->m_para[f.para].name.empty() || f.optional)
				continue;
			Panelo::Dialogs::critical(this, tr("Input error"), f.message + "\n" + tr("A value is required."));
			f.edit->setFocus();
			return false;
		}
		// Tested before the rule, so an emptied optional field passes without a message.
		if (f.optional && f.edit->text().trimmed().isEmpty())
			continue;
		if (!checkValue(f.edit, f.message))
			return false;
	}

	// the record as OK would store it must pass the solver's check of its parameters
	try {
		// Tests the very record that edit() would hand back, including values kept as stored and
		// rules that span several parameters. It can be built here because the fields in use have
		// passed the loop above.
		resultRecord().checkParameters();
	}
	catch (ZEK::Exception & ex) {
		// the innermost entry says why; the field of the parameter it names gets the cursor
		const QString cause = QString::fromStdString(ex.messageStack().empty() ? std::string(ex.what())
			: ex.messageStack().front().m_message);
		// Finds the field by the parameter keyword in the message, either in quotes or at its
		// start followed by a blank. The quotes and the blank keep a keyword from matching a
		// longer one that begins with it. The first matching row of the type is used.
		for (const ParameterField & f : m_fields) {
			if (f.type != index)
				continue;
			const QString name = QString::fromStdString(paraKeyword(f.para));
			if (!cause.contains("'" + name + "'") && !cause.startsWith(name + " "))
				continue;
			Panelo::Dialogs::critical(this, tr("Input error"), f.message + "\n" + cause);
			f.edit->selectAll();
			f.edit->setFocus();
			return false;
		}
		// Reached when the message names no parameter of this page, for instance one that was
		// carried over without a field.
		Panelo::Dialogs::critical(this, tr("Input error"), tr("Invalid parameter of the field condition.") + "\n" + cause);
		return false;
	}
	return true;
}


bool KorFieldConditionEditDialog::checkFlowDirection(bool chosen, QWidget * field) {
	// The caller passes false for a list without a selection or three unchecked axis buttons; both
	// arise from a stored record with a missing or impossible direction.
	if (chosen)
		return true;
	Panelo::Dialogs::critical(this, tr("Input error"), tr("Flow direction is missing or invalid."));
	field->setFocus();
	return false;
}


bool KorFieldConditionEditDialog::checkPage(int index) {
	switch (index) {
		case FieldCond::FT_EnergySource: {
			KorCCSelectorWidget * s = m_ui->widgetCCSelectEnergySource;
			// Only the option chosen is checked, matching storePage(), which reads only that row.
			// A leftover name in the hidden row does not stop OK.
			if (m_ui->radioButtonEnergySourcePower->isChecked()) {
				if (!checkRow(s, ClimateCond::CT_Power, tr("heating power")))
					return false;
			}
			else if (!checkRow(s, ClimateCond::CT_EnergySource, tr("energy source density")))
				return false;
			// a stored output the project does not list as holding temperatures is shown, but not taken
			if (m_ui->comboBoxEneSourceSensorTemperature->currentIndex() != 0 && !sensorListed()) {
				Panelo::Dialogs::critical(this, tr("Input error"), tr("Temperature sensor output is missing or invalid."));
				m_ui->comboBoxEneSourceSensorTemperature->setFocus();
				return false;
			}
			return true;
		}
		case FieldCond::FT_WaterSource: {
			KorCCSelectorWidget * s = m_ui->widgetCCSelectMoistureSource;
			if (m_ui->radioButtonMoistureMassFlow->isChecked()) {
				if (!checkRow(s, ClimateCond::CT_MassFlowRate, tr("mass flow rate")))
					return false;
			}
			else if (!checkRow(s, ClimateCond::CT_WaterSource, tr("moisture source")))
				return false;
			return true;
		}
		case FieldCond::FT_AirChange: {
			KorCCSelectorWidget * s = m_ui->widgetCCSelectAirChange;
			// the VOC density may be left empty
			if (!checkRow(s, ClimateCond::CT_Temperature, tr("temperature"))
				|| !checkRow(s, ClimateCond::CT_RelativeHumidity, tr("relative humidity"))
				|| !checkRow(s, ClimateCond::CT_VOCDensity, tr("VOC density"), OptionalRow))
				return false;
			if (m_ui->radioButtonAirChangeRate->isChecked())
				return checkRow(s, ClimateCond::CT_FluidChangeRate, tr("air change"));
			return checkRow(s, ClimateCond::CT_FluidFlowRate, tr("air flow rate"));
		}
		case FieldCond::FT_ConvectiveSource: {
			KorCCSelectorWidget * s = m_ui->widgetCCSelectWTAConvection;
			// The chain stops at the first failure, so the user gets one message at a time. The
			// additional row is passed with its own kind because its number would otherwise be
			// taken for a climate-condition type.
			return checkRow(s, ClimateCond::CT_Temperature, tr("inside temperature"))
				&& checkRow(s, ClimateCond::CT_RelativeHumidity, tr("inside relative humidity"))
				&& checkRow(s, FieldCond::AC_AmbientTemperature, tr("ambient temperature"), AdditionalRow)
				&& checkFlowDirection(axisChecked(convectionAxes(m_ui)), m_ui->radioButton_WTAConvXDirection);
		}
		case FieldCond::FT_GroundWaterFlow: {
			KorCCSelectorWidget * s = m_ui->widgetCCSelectGroundWaterFlow;
			return checkRow(s, ClimateCond::CT_Temperature, tr("temperature"))
				&& checkRow(s, ClimateCond::CT_Velocity, tr("flow speed"))
				&& checkFlowDirection(m_ui->comboBoxGroundWaterFlowDirections->currentIndex() >= 0,
									  m_ui->comboBoxGroundWaterFlowDirections);
		}
		case FieldCond::FT_VOCSource:
			return checkRow(m_ui->widgetCCSelectVOCSource, ClimateCond::CT_VOCSource, tr("VOC source density"));
		case FieldCond::FT_RainSource:
			// a stored interface the project does not list as carrying rain is shown, but not taken
			if (m_ui->comboBoxRainSourceInterface->currentText().isEmpty() || !rainInterfaceListed()) {
				Panelo::Dialogs::critical(this, tr("Input error"), tr("Interface for rain is missing or invalid."));
				m_ui->comboBoxRainSourceInterface->setFocus();
				return false;
			}
			return checkFlowDirection(axisChecked(rainAxes(m_ui)), m_ui->radioButton_RainSourceXDirection);
		case FieldCond::FT_HeatExchanger:
			return checkRow(m_ui->widgetCCSelectHeatExchangerTemperature, ClimateCond::CT_Temperature, tr("temperature"));
		case FieldCond::FT_VolumeAbsorption:
			return checkRow(m_ui->widgetCCSelectVolumeAbsorptionShortwaveRadiation, ClimateCond::CT_SWRadiationImposed,
							tr("shortwave radiation"))
				&& checkFlowDirection(m_ui->comboBoxVolumeAbsorptionFlowDirections->currentIndex() >= 0,
									  m_ui->comboBoxVolumeAbsorptionFlowDirections);
		// Long-wave radiation and water convection have no climate data or direction to check;
		// their numbers are judged by checkParameterFields().
		default:
			return true;
	}
}


// ---- storing ----

void KorFieldConditionEditDialog::storePage(int index, FieldCond & fc) const {
	// Points into the new record, so the selectors below write their names straight into the
	// result while m_fc stays as it was.
	std::string * refs = fc.m_ccReferences;
	// the parameter fields in use: one left as it was keeps the parameter exactly as stored (an
	// unset one stays unset), one typed into is stored as typed
	for (std::size_t row = 0; row < m_fields.size(); ++row) {
		// Disabled fields are passed over, so the record keeps what it already holds for them: the
		// stored value for a record of the same type, nothing for a new one. A value that was
		// typed is stored in the field's unit, so a limit read in K is written in C after editing.
		const ParameterField & f = m_fields[row];
		if (f.type != index || !f.edit->isEnabled())
			continue;
		if (keptAsStored(row))
			fc.m_para[f.para] = m_fc->m_para[f.para];
		else if (f.optional && f.edit->text().trimmed().isEmpty())
			fc.m_para[f.para] = ZEK::Parameter();
		else
			storeParameter(fc, f.para, f.edit, f.unit);
	}
	const std::string flowDirection = keyword("FieldCond::intpara_t", FieldCond::FI_FlowDirection);
	// Writes the flag with its name even when it is off; resultRecord() later takes back those
	// that the stored record did not have.
	auto setFlag = [&fc](FieldCond::flag_t f, bool on) {
		fc.m_flag[f].set(keyword("FieldCond::flag_t", f), on);
	};
	switch (index) {
		case FieldCond::FT_EnergySource: {
			const bool power = m_ui->radioButtonEnergySourcePower->isChecked();
			setFlag(FieldCond::FF_UseSource, power);
			// Only the chosen row is written. In a stored record of this type the reference of the
			// other option stays as read, so changing the option does not delete it.
			const int row = power ? ClimateCond::CT_Power : ClimateCond::CT_EnergySource;
			m_ui->widgetCCSelectEnergySource->climateCondition(row, refs[row]);
			QComboBox * sensor = m_ui->comboBoxEneSourceSensorTemperature;
			// With "no limit" the two fields are disabled and were skipped above, so the
			// parameters have to be removed here. This happens only if the record named an output;
			// limits stored without one are left as they were read.
			if (sensor->currentIndex() != 0) {
				fc.m_sensorOutputReference = sensor->currentText().toStdString();
			}
			else if (!fc.m_sensorOutputReference.empty()) {
				// "no limit" chosen instead of an output: the limits go with it
				fc.m_sensorOutputReference.clear();
				fc.m_para[FieldCond::FP_LimitT] = ZEK::Parameter();
				fc.m_para[FieldCond::FP_LimitDeltaT] = ZEK::Parameter();
			}
		} break;
		case FieldCond::FT_WaterSource: {
			const bool massFlow = m_ui->radioButtonMoistureMassFlow->isChecked();
			setFlag(FieldCond::FF_UseSource, massFlow);
			const int row = massFlow ? ClimateCond::CT_MassFlowRate : ClimateCond::CT_WaterSource;
			m_ui->widgetCCSelectMoistureSource->climateCondition(row, refs[row]);
			// a limit set to its default is left out
			if (m_ui->checkBoxMoistureSourceDefaultMinimum->isChecked())
				fc.m_para[FieldCond::FP_MinWaterContent] = ZEK::Parameter();
			if (m_ui->checkBoxMoistureSourceDefaultMaximum->isChecked())
				fc.m_para[FieldCond::FP_MaxWaterContent] = ZEK::Parameter();
		} break;
		case FieldCond::FT_LongWaveRadiation: {
			const FieldCond::flag_t flags[3] = { FieldCond::FF_LongWaveRadiationX, FieldCond::FF_LongWaveRadiationY,
				FieldCond::FF_LongWaveRadiationZ };
			for (int axis = 0; axis < 3; ++axis)
				setFlag(flags[axis], axisChecks(m_ui)[axis]->isChecked());
		} break;
		case FieldCond::FT_AirChange: {
			KorCCSelectorWidget * s = m_ui->widgetCCSelectAirChange;
			// These rows apply to both options; just the fifth, change rate or flow rate, depends
			// on the radio buttons.
			for (int row : { ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity, ClimateCond::CT_VOCDensity })
				s->climateCondition(row, refs[row]);
			const bool flowRate = m_ui->radioButtonAirVolumeFlow->isChecked();
			setFlag(FieldCond::FF_UseFlowRate, flowRate);
			const int row = flowRate ? ClimateCond::CT_FluidFlowRate : ClimateCond::CT_FluidChangeRate;
			s->climateCondition(row, refs[row]);
		} break;
		case FieldCond::FT_ConvectiveSource: {
			KorCCSelectorWidget * s = m_ui->widgetCCSelectWTAConvection;
			s->climateCondition(ClimateCond::CT_Temperature, refs[ClimateCond::CT_Temperature]);
			s->climateCondition(ClimateCond::CT_RelativeHumidity, refs[ClimateCond::CT_RelativeHumidity]);
			s->additionalClimateCondition(FieldCond::AC_AmbientTemperature,
				fc.m_additionalCCReferences[FieldCond::AC_AmbientTemperature]);
			// Stores 0, 2 or 4 for the axis; the stored sense of flow along an unchanged axis is
			// restored in resultRecord().
			fc.m_intPara[FieldCond::FI_FlowDirection].set(flowDirection, flowDirectionOfAxis(convectionAxes(m_ui)));
		} break;
		case FieldCond::FT_GroundWaterFlow: {
			KorCCSelectorWidget * s = m_ui->widgetCCSelectGroundWaterFlow;
			s->climateCondition(ClimateCond::CT_Temperature, refs[ClimateCond::CT_Temperature]);
			s->climateCondition(ClimateCond::CT_Velocity, refs[ClimateCond::CT_Velocity]);
			// With nothing selected the item data would turn into 0 and look like a real
			// direction; checkPage() has ruled that out before this runs.
			fc.m_intPara[FieldCond::FI_FlowDirection].set(flowDirection,
				m_ui->comboBoxGroundWaterFlowDirections->currentData().toInt());
		} break;
		case FieldCond::FT_VOCSource:
			m_ui->widgetCCSelectVOCSource->climateCondition(ClimateCond::CT_VOCSource, refs[ClimateCond::CT_VOCSource]);
			break;
		case FieldCond::FT_RainSource:
			// The name is taken from the text shown. accept() lets it through only if the project
			// lists an interface of that name that carries rain.
			fc.m_otherInterfaceReference = m_ui->comboBoxRainSourceInterface->currentText().toStdString();
			fc.m_intPara[FieldCond::FI_FlowDirection].set(flowDirection, flowDirectionOfAxis(rainAxes(m_ui)));
			break;
		case FieldCond::FT_HeatExchanger:
			m_ui->widgetCCSelectHeatExchangerTemperature->climateCondition(ClimateCond::CT_Temperature,
				refs[ClimateCond::CT_Temperature]);
			break;
		// This page consists of numeric fields alone, which the loop at the top has already
		// stored.
		case FieldCond::FT_WaterConvection:
			break;
		case FieldCond::FT_VolumeAbsorption:
			m_ui->widgetCCSelectVolumeAbsorptionShortwaveRadiation->climateCondition(ClimateCond::CT_SWRadiationImposed,
				refs[ClimateCond::CT_SWRadiationImposed]);
			fc.m_intPara[FieldCond::FI_FlowDirection].set(flowDirection,
				m_ui->comboBoxVolumeAbsorptionFlowDirections->currentData().toInt());
			break;
		default:
			break;
	}
}
