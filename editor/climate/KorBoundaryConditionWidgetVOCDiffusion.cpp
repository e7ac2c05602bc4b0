/*
 * Edits the VOC diffusion part of a boundary condition: the references for VOC density and
 * temperature and an exchange coefficient in m/s. setData fills the inputs from a record,
 * checkData validates them and storeData writes them back in the same unit. setKind opens or
 * closes all inputs together.
 */
#include "KorBoundaryConditionWidgetVOCDiffusion.h"
#include "ui_KorBoundaryConditionWidgetVOCDiffusion.h"

#include <limits>

#include <ZEK/Unit.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

KorBoundaryConditionWidgetVOCDiffusion::KorBoundaryConditionWidgetVOCDiffusion(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetVOCDiffusion)
{
	// Creates the selector, the line edit and the label that the rest of the constructor uses.
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
	addClimateConditionRow(m_ui->widgetCCSelect, ClimateCond::CT_VOCDensity);
	addClimateConditionRow(m_ui->widgetCCSelect, ClimateCond::CT_Temperature);
	// above 0 and no upper limit, as the solver takes it
	m_ui->lineEditExchange->setup(0, std::numeric_limits<double>::max(), tr("A positive numeric value is required."),
		false, false);
	m_labels[m_ui->lineEditExchange] = m_ui->labelExchange;
	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetVOCDiffusion::onClimateConditionEdited);
}


KorBoundaryConditionWidgetVOCDiffusion::~KorBoundaryConditionWidgetVOCDiffusion() {
	delete m_ui;
}


// A single condition drives all three inputs: BK_Exchange enables them, every other kind disables
// them.
void KorBoundaryConditionWidgetVOCDiffusion::setKind(int kind) {
	const bool exchange = kind == BoundaryCond::BK_Exchange;
	m_ui->widgetCCSelect->setClimateConditionEnabled(ClimateCond::CT_VOCDensity, exchange);
	m_ui->widgetCCSelect->setClimateConditionEnabled(ClimateCond::CT_Temperature, exchange);
	setLineEditEnabled(m_ui->lineEditExchange, exchange);
}


void KorBoundaryConditionWidgetVOCDiffusion::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
	m_ui->widgetCCSelect->setClimateCondition(ClimateCond::CT_VOCDensity, bc.m_ccReferences[ClimateCond::CT_VOCDensity]);
	m_ui->widgetCCSelect->setClimateCondition(ClimateCond::CT_Temperature, bc.m_ccReferences[ClimateCond::CT_Temperature]);
	// A record without a coefficient leaves the field empty; unlike the emissivity and absorption
	// inputs of the radiation pages, no default is filled in.
	m_ui->lineEditExchange->setFromParameterOrClear(bc.m_para[BoundaryCond::BP_ExchangeCoefficient], ZEK::Unit("m/s"));
	rememberShownRecord(bc);
}


// The order of the terms is the order in which problems are found: density, temperature, then
// coefficient.
bool KorBoundaryConditionWidgetVOCDiffusion::checkData() {
	// the temperature may be left empty
	return m_ui->widgetCCSelect->checkClimateCondition(ClimateCond::CT_VOCDensity)
		&& m_ui->widgetCCSelect->checkOptionalClimateCondition(ClimateCond::CT_Temperature)
		&& checkLineEdit(m_ui->lineEditExchange);
}


void KorBoundaryConditionWidgetVOCDiffusion::storeData(KORVINA::BoundaryCond & bc) {
	m_ui->widgetCCSelect->climateCondition(ClimateCond::CT_VOCDensity, bc.m_ccReferences[ClimateCond::CT_VOCDensity]);
	m_ui->widgetCCSelect->climateCondition(ClimateCond::CT_Temperature, bc.m_ccReferences[ClimateCond::CT_Temperature]);
	// The unit has to stay the one used in setData and expected by the label, otherwise the same
	// number would be stored as a different coefficient.
	storeLineEditParameter(m_ui->lineEditExchange, BoundaryCond::BP_ExchangeCoefficient, "m/s", bc);
}


void KorBoundaryConditionWidgetVOCDiffusion::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}
