/*
 * Edits driving rain by the ASHRAE 160 model, with climate rows, two factors chosen from preset
 * lists or set as numbers, and two plain numeric parameters. As there is one kind only, the
 * constructor enables everything and setKind() does nothing. setData() shows a record and tells a
 * new one from a stored one when a parameter is unset. checkData() validates rows first and
 * parameters after them, and storeData() writes both groups back into the record.
 */
#include "KorBoundaryConditionWidgetWindDrivenRainASHRAE160.h"
#include "ui_KorBoundaryConditionWidgetWindDrivenRainASHRAE160.h"

#include <limits>

#include <ZEK/Unit.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

#include "KorPresetList.h"

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

namespace {

/*! Rows in the order they are filled, checked and read. */
const int DATA_TYPES[] = {
	ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity, ClimateCond::CT_RainFluxHorizontal,
	ClimateCond::CT_WindVelocity, ClimateCond::CT_WindDirection
};

// A value does not identify its entry here: 1.4 and 1.0 each occur twice, for different exposures
// or heights. Only the number goes into the parameter, so the chosen description cannot be
// recovered from it.
const KorPresetList::Preset EXPOSURE_PRESETS[] = {
	{ QT_TRANSLATE_NOOP("QObject", "1.4 - severe exposure, building height < 10 m"), 1.4 },
	{ QT_TRANSLATE_NOOP("QObject", "1.4 - severe exposure, building height 10 m to 20 m"), 1.4 },
	{ QT_TRANSLATE_NOOP("QObject", "1.0 - medium exposure, building height < 10 m"), 1.0 },
	{ QT_TRANSLATE_NOOP("QObject", "1.2 - medium exposure, building height 10 m to 20 m"), 1.2 },
	{ QT_TRANSLATE_NOOP("QObject", "0.7 - sheltered exposure, building height < 10 m"), 0.7 },
	{ QT_TRANSLATE_NOOP("QObject", "1.0 - sheltered exposure, building height 10 m to 20 m"), 1.0 },
	{ QT_TRANSLATE_NOOP("QObject", "1.5 - building height > 20 m, all exposure types"), 1.5 }
};

// The number at the start of each text repeats the value beside it, so the two have to be changed
// together.
const KorPresetList::Preset DEPOSITION_PRESETS[] = {
	{ QT_TRANSLATE_NOOP("QObject", "0.35 - below steep-slope roof"), 0.35 },
	{ QT_TRANSLATE_NOOP("QObject", "0.50 - below low-slope roof"), 0.5 },
	{ QT_TRANSLATE_NOOP("QObject", "1.00 - subject to runoff"), 1.0 }
};

} // namespace


KorBoundaryConditionWidgetWindDrivenRainASHRAE160::KorBoundaryConditionWidgetWindDrivenRainASHRAE160(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetWindDrivenRainASHRAE160)
{
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

	for (int t : { ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity, ClimateCond::CT_RainFluxHorizontal,
		ClimateCond::CT_WindDirection, ClimateCond::CT_WindVelocity })
	{
		addClimateConditionRow(m_ui->widgetCCSelect, t);
	}

	const double maxVal = std::numeric_limits<double>::max();
	// The context "QObject" has to match the one in the QT_TRANSLATE_NOOP entries above, otherwise
	// the translations of the preset texts are not found.
	KorPresetList::append(m_ui->comboBoxRainExposureFactor, "QObject", EXPOSURE_PRESETS);
	m_ui->comboBoxRainExposureFactor->setup(0, maxVal, tr("A positive numeric value is required."), true, true);
	m_ui->comboBoxRainExposureFactor->setValue(1);
	KorPresetList::append(m_ui->comboBoxRainDepositionFactor, "QObject", DEPOSITION_PRESETS);
	m_ui->comboBoxRainDepositionFactor->setup(0, maxVal, tr("A positive numeric value is required."), true, true);
	// This is the value of the low-slope roof preset. setData() repeats 0.5, and 1 for the
	// exposure factor, as defaults, so a change has to be made in both places.
	m_ui->comboBoxRainDepositionFactor->setValue(0.5);

	m_ui->lineEditMinRainTemp->setup(-maxVal, maxVal, tr("A numeric value is required."), false, false);
	m_ui->lineEditMinRainTemp->setValue(-2);
	// values below 1 would be raised to 1 by the solver
	m_ui->lineEditSurfaceLiquidFraction->setup(1, maxVal, tr("A positive numeric value >= 1.0 is required."), true, false);
	m_ui->lineEditSurfaceLiquidFraction->setValue(1);

	m_labels[m_ui->lineEditMinRainTemp] = m_ui->labelMinRainTemp;
	m_labels[m_ui->lineEditSurfaceLiquidFraction] = m_ui->labelDecreaseLiquidTransport;
	m_labels[m_ui->comboBoxRainExposureFactor] = m_ui->labelRainExposureFactor;
	m_labels[m_ui->comboBoxRainDepositionFactor] = m_ui->labelRainDepositionFactor;

	setParaLabel(m_ui->labelRainExposureFactor, BoundaryCond::BP_RainExposureFactor, "-");
	setParaLabel(m_ui->labelRainDepositionFactor, BoundaryCond::BP_RainDepositionFactor, "-");
	setParaLabel(m_ui->labelMinRainTemp, BoundaryCond::BP_MinRainTemperature, "C");
	setParaLabel(m_ui->labelDecreaseLiquidTransport, BoundaryCond::BP_SurfaceLiquidFraction, "-");

	// No row depends on a kind on this page, so the whole table is enabled once and stays so.
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->setClimateConditionEnabled(t, true);
	setLineEditEnabled(m_ui->lineEditMinRainTemp, true);
	setLineEditEnabled(m_ui->lineEditSurfaceLiquidFraction, true);

	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetWindDrivenRainASHRAE160::onClimateConditionEdited);
}


KorBoundaryConditionWidgetWindDrivenRainASHRAE160::~KorBoundaryConditionWidgetWindDrivenRainASHRAE160() {
	delete m_ui;
}


// The base interface hands over a kind, but it makes no difference here. A second kind on this
// page would need its row switching added in this method.
void KorBoundaryConditionWidgetWindDrivenRainASHRAE160::setKind(int /*kind*/) {
	// one kind only (ASHRAE160RainModel)
}


void KorBoundaryConditionWidgetWindDrivenRainASHRAE160::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->setClimateCondition(t, bc.m_ccReferences[t]);

	// a stored record of this model lacking a factor shows none (without it the model puts no rain
	// on the surface); one lacking the minimum rain temperature shows the 0 C the solver takes then;
	// new records start from the presets
	const bool stored = isStoredRecord(bc, BoundaryCond::BT_WindDrivenRain);
	// The factors are left empty only for a stored record of this very model. Example with unset
	// parameters: a record stored under the standard rain model gives stored = true and
	// storedModel = false, so it shows the factors 1 and 0.5 but a minimum rain temperature of 0
	// C. A new record shows 1, 0.5 and -2 C.
	const bool storedModel = stored && bc.m_kind == BoundaryCond::BK_ASHRAE160RainModel;
	showComboBoxParameter(m_ui->comboBoxRainExposureFactor, bc.m_para[BoundaryCond::BP_RainExposureFactor], "-", 1,
		storedModel);
	showComboBoxParameter(m_ui->comboBoxRainDepositionFactor, bc.m_para[BoundaryCond::BP_RainDepositionFactor], "-", 0.5,
		storedModel);

	const struct {
		Panelo::ValidatingLineEdit *	edit;
		int								para;
		const char *					unit;
		double							defaultValue;
	} params[] = {
		{ m_ui->lineEditMinRainTemp, BoundaryCond::BP_MinRainTemperature, "C", stored ? 0.0 : -2.0 },
		{ m_ui->lineEditSurfaceLiquidFraction, BoundaryCond::BP_SurfaceLiquidFraction, "-", 1 }
	};
	for (const auto & p : params) {
		// The name tells whether the parameter is set. A set value is converted to the unit of the
		// edit, and an unset one gives way to the default from the table above.
		if (bc.m_para[p.para].name.empty())
			p.edit->setValue(p.defaultValue);
		else
			p.edit->setFromParameterOrClear(inUnit(bc.m_para[p.para], p.unit), ZEK::Unit(p.unit));
	}
	// Called with the record as it was passed in, after the rows, combo boxes and edits have been
	// filled from it.
	rememberShownRecord(bc);
}


bool KorBoundaryConditionWidgetWindDrivenRainASHRAE160::checkData() {
	for (int t : DATA_TYPES) {
		if (!m_ui->widgetCCSelect->checkClimateCondition(t))
			return false;
	}
	// Evaluation ends at the first failing field, so the factors are checked before the
	// temperature and the liquid fraction.
	return checkComboBox(m_ui->comboBoxRainExposureFactor)
		&& checkComboBox(m_ui->comboBoxRainDepositionFactor)
		&& checkLineEdit(m_ui->lineEditMinRainTemp)
		&& checkLineEdit(m_ui->lineEditSurfaceLiquidFraction);
}


void KorBoundaryConditionWidgetWindDrivenRainASHRAE160::storeData(KORVINA::BoundaryCond & bc) {
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->climateCondition(t, bc.m_ccReferences[t]);
	// Each unit here has to equal the one used for the same parameter in setData(), or a value
	// would change its meaning between showing and storing.
	storeComboBoxParameter(m_ui->comboBoxRainExposureFactor, BoundaryCond::BP_RainExposureFactor, "-", bc);
	storeComboBoxParameter(m_ui->comboBoxRainDepositionFactor, BoundaryCond::BP_RainDepositionFactor, "-", bc);
	storeLineEditParameter(m_ui->lineEditMinRainTemp, BoundaryCond::BP_MinRainTemperature, "C", bc);
	storeLineEditParameter(m_ui->lineEditSurfaceLiquidFraction, BoundaryCond::BP_SurfaceLiquidFraction, "-", bc);
}


void KorBoundaryConditionWidgetWindDrivenRainASHRAE160::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}
