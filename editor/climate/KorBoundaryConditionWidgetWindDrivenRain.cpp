/*
 * Edits driving rain either as an imposed normal flux or by the standard rain model, using climate
 * rows and three numeric parameters. The constructor sets limits, presets, labels and the fields
 * common to both kinds; setKind() then switches only the rain and wind rows. setData() fills rows
 * and edits from a record, checkData() validates them and storeData() writes them back. Labels,
 * display and storage have to use the same unit for a parameter: "C" for the minimum rain
 * temperature and "-" for the other two.
 */
#include "KorBoundaryConditionWidgetWindDrivenRain.h"
#include "ui_KorBoundaryConditionWidgetWindDrivenRain.h"

#include <limits>

#include <ZEK/Unit.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

namespace {

/*! Rows in the order they are filled, checked and read. */
const int DATA_TYPES[] = {
	ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity, ClimateCond::CT_RainFluxHorizontal,
	ClimateCond::CT_RainFluxNormal, ClimateCond::CT_WindVelocity, ClimateCond::CT_WindDirection
};

} // namespace


KorBoundaryConditionWidgetWindDrivenRain::KorBoundaryConditionWidgetWindDrivenRain(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetWindDrivenRain)
{
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

	// This is the display order, while filling, checking and reading follow DATA_TYPES. A new row
	// has to be entered in both lists.
	for (int t : { ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity, ClimateCond::CT_RainFluxNormal,
		ClimateCond::CT_RainFluxHorizontal, ClimateCond::CT_WindDirection, ClimateCond::CT_WindVelocity })
	{
		addClimateConditionRow(m_ui->widgetCCSelect, t);
	}

	// The largest double stands for "no upper limit", and its negative for "no lower limit".
	// numeric_limits::min() would not do for the latter, as it is the smallest positive normal
	// double.
	const double maxVal = std::numeric_limits<double>::max();
	m_ui->lineEditExposureCoefficient->setup(0, maxVal, tr("A positive numeric value is required."), false, false);
	m_ui->lineEditExposureCoefficient->setValue(1);
	m_ui->lineEditMinRainTemp->setup(-maxVal, maxVal, tr("A numeric value is required."), false, false);
	m_ui->lineEditMinRainTemp->setValue(-2);
	// values below 1 would be raised to 1 by the solver
	m_ui->lineEditSurfaceLiquidFraction->setup(1, maxVal, tr("A positive numeric value >= 1.0 is required."), true, false);
	m_ui->lineEditSurfaceLiquidFraction->setValue(1);

	m_labels[m_ui->lineEditExposureCoefficient] = m_ui->labelExposureCoefficient;
	m_labels[m_ui->lineEditMinRainTemp] = m_ui->labelMinRainTemp;
	m_labels[m_ui->lineEditSurfaceLiquidFraction] = m_ui->labelDecreaseLiquidTransport;

	setParaLabel(m_ui->labelExposureCoefficient, BoundaryCond::BP_ExposureCoefficient, "-");
	setParaLabel(m_ui->labelMinRainTemp, BoundaryCond::BP_MinRainTemperature, "C");
	setParaLabel(m_ui->labelDecreaseLiquidTransport, BoundaryCond::BP_SurfaceLiquidFraction, "-");

	// These fields do not depend on the kind, so they are enabled once here and setKind() leaves
	// them alone.
	m_ui->widgetCCSelect->setClimateConditionEnabled(ClimateCond::CT_Temperature, true);
	setLineEditEnabled(m_ui->lineEditExposureCoefficient, true);
	setLineEditEnabled(m_ui->lineEditMinRainTemp, true);
	setLineEditEnabled(m_ui->lineEditSurfaceLiquidFraction, true);

	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetWindDrivenRain::onClimateConditionEdited);
}


KorBoundaryConditionWidgetWindDrivenRain::~KorBoundaryConditionWidgetWindDrivenRain() {
	delete m_ui;
}


void KorBoundaryConditionWidgetWindDrivenRain::setKind(int kind) {
	KorCCSelectorWidget * sel = m_ui->widgetCCSelect;
	// All four rows start switched off, so going from the rain model to an imposed flux leaves
	// only the normal flux enabled among them.
	for (int t : { ClimateCond::CT_RainFluxNormal, ClimateCond::CT_RainFluxHorizontal, ClimateCond::CT_WindDirection,
		ClimateCond::CT_WindVelocity })
	{
		sel->setClimateConditionEnabled(t, false);
	}
	if (kind == BoundaryCond::BK_ImposedFlux) {
		sel->setClimateConditionEnabled(ClimateCond::CT_RainFluxNormal, true);
	}
	else if (kind == BoundaryCond::BK_StandardRainModel) {
		sel->setClimateConditionEnabled(ClimateCond::CT_RainFluxHorizontal, true);
		sel->setClimateConditionEnabled(ClimateCond::CT_WindDirection, true);
		sel->setClimateConditionEnabled(ClimateCond::CT_WindVelocity, true);
	}
}


void KorBoundaryConditionWidgetWindDrivenRain::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->setClimateCondition(t, bc.m_ccReferences[t]);

	// a stored record of the rain model lacking its exposure coefficient shows none (without it the
	// model puts no rain on the surface); one lacking the minimum rain temperature shows the 0 C the
	// solver takes then; new records start from the presets
	const bool stored = isStoredRecord(bc, BoundaryCond::BT_WindDrivenRain);
	// Example with unset parameters: a stored rain model record shows an empty exposure
	// coefficient, 0 C and a fraction of 1, while a new record shows 1, -2 C and 1. A stored
	// imposed flux record shows 1 for the coefficient too, because needed is false for that kind.
	const struct {
		Panelo::ValidatingLineEdit *	edit;
		int								para;
		const char *					unit;
		double							defaultValue;
		bool							needed;
	} params[] = {
		{ m_ui->lineEditExposureCoefficient, BoundaryCond::BP_ExposureCoefficient, "-", 1,
		  stored && bc.m_kind == BoundaryCond::BK_StandardRainModel },
		{ m_ui->lineEditMinRainTemp, BoundaryCond::BP_MinRainTemperature, "C", stored ? 0.0 : -2.0, false },
		{ m_ui->lineEditSurfaceLiquidFraction, BoundaryCond::BP_SurfaceLiquidFraction, "-", 1, false }
	};
	for (const auto & p : params) {
		// An empty parameter name marks a value that is not set, so the name is tested and not the
		// number: a stored 0 is a valid entry and must not be replaced by the default.
		if (!bc.m_para[p.para].name.empty())
			p.edit->setFromParameterOrClear(inUnit(bc.m_para[p.para], p.unit), ZEK::Unit(p.unit));
		else if (p.needed)
			p.edit->setText(QString());
		else
			p.edit->setValue(p.defaultValue);
	}
	rememberShownRecord(bc);
}


bool KorBoundaryConditionWidgetWindDrivenRain::checkData() {
	for (int t : DATA_TYPES) {
		if (!m_ui->widgetCCSelect->checkClimateCondition(t))
			return false;
	}
	// The chain stops at the first edit that fails, and the edits are reached only after all
	// climate rows have passed.
	return checkLineEdit(m_ui->lineEditExposureCoefficient)
		&& checkLineEdit(m_ui->lineEditMinRainTemp)
		&& checkLineEdit(m_ui->lineEditSurfaceLiquidFraction);
}


// No check result is tested here, so checkData() has to succeed before the stored values can be
// relied on.
void KorBoundaryConditionWidgetWindDrivenRain::storeData(KORVINA::BoundaryCond & bc) {
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->climateCondition(t, bc.m_ccReferences[t]);
	storeLineEditParameter(m_ui->lineEditExposureCoefficient, BoundaryCond::BP_ExposureCoefficient, "-", bc);
	storeLineEditParameter(m_ui->lineEditMinRainTemp, BoundaryCond::BP_MinRainTemperature, "C", bc);
	storeLineEditParameter(m_ui->lineEditSurfaceLiquidFraction, BoundaryCond::BP_SurfaceLiquidFraction, "-", bc);
}


void KorBoundaryConditionWidgetWindDrivenRain::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}
