#include "KorBoundaryConditionWidgetVOCDiffusion.h"
#include "ui_KorBoundaryConditionWidgetVOCDiffusion.h"

#include <limits>

#include <ZEK/Unit.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/PhysicalRange.h>

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

KorBoundaryConditionWidgetVOCDiffusion::KorBoundaryConditionWidgetVOCDiffusion(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetVOCDiffusion)
{
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
	addClimateConditionRow(m_ui->widgetCCSelect, ClimateCond::CT_VOCDensity);
	addClimateConditionRow(m_ui->widgetCCSelect, ClimateCond::CT_Temperature);
	// the solver's range of VOC transfer coefficients (the field shows m/s, the base unit)
	const double maxExchange = KORVINA::PhysicalRange::maximum(KORVINA::PhysicalRange::VOCTransferCoefficient);
	m_ui->lineEditExchange->setup(0, maxExchange,
		tr("A positive value of at most %1 m/s is required.").arg(maxExchange), false, true);
	m_labels[m_ui->lineEditExchange] = m_ui->labelExchange;
	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetVOCDiffusion::onClimateConditionEdited);
}


KorBoundaryConditionWidgetVOCDiffusion::~KorBoundaryConditionWidgetVOCDiffusion() {
	delete m_ui;
}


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
	m_ui->lineEditExchange->setFromParameterOrClear(bc.m_para[BoundaryCond::BP_ExchangeCoefficient], ZEK::Unit("m/s"));
	rememberShownRecord(bc);
}


bool KorBoundaryConditionWidgetVOCDiffusion::checkData() {
	// the temperature is optional
	return m_ui->widgetCCSelect->checkClimateCondition(ClimateCond::CT_VOCDensity)
		&& checkLineEdit(m_ui->lineEditExchange);
}


void KorBoundaryConditionWidgetVOCDiffusion::storeData(KORVINA::BoundaryCond & bc) {
	m_ui->widgetCCSelect->climateCondition(ClimateCond::CT_VOCDensity, bc.m_ccReferences[ClimateCond::CT_VOCDensity]);
	m_ui->widgetCCSelect->climateCondition(ClimateCond::CT_Temperature, bc.m_ccReferences[ClimateCond::CT_Temperature]);
	storeLineEditParameter(m_ui->lineEditExchange, BoundaryCond::BP_ExchangeCoefficient, "m/s", bc);
}


void KorBoundaryConditionWidgetVOCDiffusion::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}
