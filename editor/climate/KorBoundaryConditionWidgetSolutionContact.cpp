/*
 * Edits a solution contact boundary condition, which on this page consists of four climate
 * condition references and no numeric parameters. The constructor adds the rows in display order;
 * setData, checkData and storeData then go through the same four types in a second order. setKind
 * enables the pressure head or the water flux row to suit the kind.
 */
#include "KorBoundaryConditionWidgetSolutionContact.h"
#include "ui_KorBoundaryConditionWidgetSolutionContact.h"

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

namespace {

/*! Rows of the page, in the order they are added. */
const int ROW_TYPES[] = {
	ClimateCond::CT_Temperature, ClimateCond::CT_PressureHead, ClimateCond::CT_WaterFlux, ClimateCond::CT_SolutionConcentration
};
/*! Rows in the order they are filled, checked and read. */
const int DATA_TYPES[] = {
	ClimateCond::CT_Temperature, ClimateCond::CT_WaterFlux, ClimateCond::CT_PressureHead, ClimateCond::CT_SolutionConcentration
};

} // namespace


KorBoundaryConditionWidgetSolutionContact::KorBoundaryConditionWidgetSolutionContact(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetSolutionContact)
{
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
	// This order sets the rows' place on the page; a type added here also belongs in DATA_TYPES,
	// or it would be shown but never filled, checked or stored.
	for (int t : ROW_TYPES)
		addClimateConditionRow(m_ui->widgetCCSelect, t);
	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetSolutionContact::onClimateConditionEdited);
}


KorBoundaryConditionWidgetSolutionContact::~KorBoundaryConditionWidgetSolutionContact() {
	delete m_ui;
}


// Enables at most one of the two moisture rows: the pressure head for a surface value or
// hydrostatic profile, the water flux for an imposed flux. Other kinds leave both disabled.
// Temperature and concentration are not touched here.
void KorBoundaryConditionWidgetSolutionContact::setKind(int kind) {
	KorCCSelectorWidget * sel = m_ui->widgetCCSelect;
	sel->setClimateConditionEnabled(ClimateCond::CT_PressureHead, false);
	sel->setClimateConditionEnabled(ClimateCond::CT_WaterFlux, false);
	if (kind == BoundaryCond::BK_SurfaceValue || kind == BoundaryCond::BK_HydrostaticProfile)
		sel->setClimateConditionEnabled(ClimateCond::CT_PressureHead, true);
	else if (kind == BoundaryCond::BK_ImposedFlux)
		sel->setClimateConditionEnabled(ClimateCond::CT_WaterFlux, true);
}


void KorBoundaryConditionWidgetSolutionContact::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->setClimateCondition(t, bc.m_ccReferences[t]);
}


// The first failing row in DATA_TYPES order ends the check, so water flux is tested before
// pressure head although it stands below it.
bool KorBoundaryConditionWidgetSolutionContact::checkData() {
	for (int t : DATA_TYPES) {
		if (!m_ui->widgetCCSelect->checkClimateCondition(t))
			return false;
	}
	return true;
}


void KorBoundaryConditionWidgetSolutionContact::storeData(KORVINA::BoundaryCond & bc) {
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->climateCondition(t, bc.m_ccReferences[t]);
}


void KorBoundaryConditionWidgetSolutionContact::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}
