/*
 * Shows one air convection boundary condition as four climate condition rows and an exchange
 * coefficient, and writes the edited values back. setData() fills the inputs from a record and
 * remembers it, checkData() stops at input that cannot be accepted, and storeData() transfers the
 * inputs into a record. The remembered record supplies what has no input on the page, so
 * storeData() relies on the setData() that ran before it. The label map and the remembered record
 * live in the base class.
 */
#include "KorBoundaryConditionWidgetAirConvection.h"
#include "ui_KorBoundaryConditionWidgetAirConvection.h"

#include <limits>

#include <ZEK/Unit.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

namespace {

// Drives the creation, filling and storing of the rows, and each value also indexes
// m_ccReferences. checkData() names the types one by one, because two of them are optional, so a
// type added here needs a line there as well.
const int CC_TYPES[] = {
	KORVINA::ClimateCond::CT_GasPressure, KORVINA::ClimateCond::CT_Temperature,
	KORVINA::ClimateCond::CT_RelativeHumidity, KORVINA::ClimateCond::CT_VOCDensity
};

} // namespace


KorBoundaryConditionWidgetAirConvection::KorBoundaryConditionWidgetAirConvection(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetAirConvection)
{
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

	for (int t : CC_TYPES)
		addClimateConditionRow(m_ui->widgetCCSelect, t);

	// The limit 0 itself is refused, in line with the message that asks for a positive value.
	m_ui->lineEditExchange->setup(0, std::numeric_limits<double>::max(),
		tr("A positive numeric value is required."), false, false);
	m_labels[m_ui->lineEditExchange] = m_ui->labelExchange;
	setParaLabel(m_ui->labelExchange, KORVINA::BoundaryCond::BP_ExchangeCoefficient, "s/m");

	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetAirConvection::onClimateConditionEdited);
}


KorBoundaryConditionWidgetAirConvection::~KorBoundaryConditionWidgetAirConvection() {
	delete m_ui;
}


void KorBoundaryConditionWidgetAirConvection::setKind(int /*kind*/) {
	// one kind only (Exchange)
}


void KorBoundaryConditionWidgetAirConvection::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
	for (int t : CC_TYPES)
		m_ui->widgetCCSelect->setClimateCondition(t, bc.m_ccReferences[t]);
	m_ui->lineEditExchange->setFromParameterOrClear(bc.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient], ZEK::Unit("s/m"));
	rememberShownRecord(bc);
}


// The chain stops at the first refused input, so the ones after it are not checked in that call.
bool KorBoundaryConditionWidgetAirConvection::checkData() {
	// relative humidity and VOC density may be left empty
	return m_ui->widgetCCSelect->checkClimateCondition(KORVINA::ClimateCond::CT_GasPressure)
		&& m_ui->widgetCCSelect->checkClimateCondition(KORVINA::ClimateCond::CT_Temperature)
		&& m_ui->widgetCCSelect->checkOptionalClimateCondition(KORVINA::ClimateCond::CT_RelativeHumidity)
		&& m_ui->widgetCCSelect->checkOptionalClimateCondition(KORVINA::ClimateCond::CT_VOCDensity)
		&& checkLineEdit(m_ui->lineEditExchange);
}


void KorBoundaryConditionWidgetAirConvection::storeData(KORVINA::BoundaryCond & bc) {
	for (int t : CC_TYPES)
		m_ui->widgetCCSelect->climateCondition(t, bc.m_ccReferences[t]);
	storeLineEditParameter(m_ui->lineEditExchange, KORVINA::BoundaryCond::BP_ExchangeCoefficient, "s/m", bc);
	// the moisture carried by the air taken from a vapour pressure, which the page has no row for
	// (older and imported projects hold it, the solver uses it): a stored record keeps it as read
	if (bc.m_type == m_shownRecord.m_type) {
		// Both entries replace what the passed record held, even when the remembered ones are
		// empty. With a different type neither is touched.
		bc.m_flag[KORVINA::BoundaryCond::BF_UseVaporPressure] = m_shownRecord.m_flag[KORVINA::BoundaryCond::BF_UseVaporPressure];
		bc.m_ccReferences[KORVINA::ClimateCond::CT_VaporPressure] =
			m_shownRecord.m_ccReferences[KORVINA::ClimateCond::CT_VaporPressure];
	}
}


void KorBoundaryConditionWidgetAirConvection::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}
