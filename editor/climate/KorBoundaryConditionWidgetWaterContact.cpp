/*
 * Edits the climate references of a water contact condition. setKind() enables the row that fits
 * the kind, setData() fills the rows, checkData() validates them and storeData() writes them back
 * into the record. All rows live in one selector widget, whose edit signal leads to
 * updateCCSelector(). A climate condition type serves both as row key and as index into
 * m_ccReferences, so the two tables below have to name the same types.
 */
#include "KorBoundaryConditionWidgetWaterContact.h"
#include "ui_KorBoundaryConditionWidgetWaterContact.h"

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

namespace {

/*! Rows of the page, in the order they are added. */
const int ROW_TYPES[] = {
	ClimateCond::CT_Temperature, ClimateCond::CT_PressureHead, ClimateCond::CT_WaterFlux
};
/*! Rows in the order they are filled, checked and read. */
const int DATA_TYPES[] = {
	ClimateCond::CT_Temperature, ClimateCond::CT_WaterFlux, ClimateCond::CT_PressureHead
};

} // namespace


KorBoundaryConditionWidgetWaterContact::KorBoundaryConditionWidgetWaterContact(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetWaterContact)
{
	// The generated child widgets exist only after setupUi(), so adding rows and connecting the
	// selector have to follow it.
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
	for (int t : ROW_TYPES)
		addClimateConditionRow(m_ui->widgetCCSelect, t);
	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetWaterContact::onClimateConditionEdited);
}


KorBoundaryConditionWidgetWaterContact::~KorBoundaryConditionWidgetWaterContact() {
	delete m_ui;
}


void KorBoundaryConditionWidgetWaterContact::setKind(int kind) {
	KorCCSelectorWidget * sel = m_ui->widgetCCSelect;
	// Both rows are switched off first, so a change of kind leaves no row of the former kind
	// enabled. A kind not named below ends with both off.
	sel->setClimateConditionEnabled(ClimateCond::CT_PressureHead, false);
	sel->setClimateConditionEnabled(ClimateCond::CT_WaterFlux, false);
	if (kind == BoundaryCond::BK_SurfaceValue || kind == BoundaryCond::BK_HydrostaticProfile)
		sel->setClimateConditionEnabled(ClimateCond::CT_PressureHead, true);
	else if (kind == BoundaryCond::BK_ImposedFlux)
		sel->setClimateConditionEnabled(ClimateCond::CT_WaterFlux, true);
}


void KorBoundaryConditionWidgetWaterContact::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->setClimateCondition(t, bc.m_ccReferences[t]);
}


bool KorBoundaryConditionWidgetWaterContact::checkData() {
	for (int t : DATA_TYPES) {
		// The first failing row ends the check, so later rows are not looked at in that pass.
		if (!m_ui->widgetCCSelect->checkClimateCondition(t))
			return false;
	}
	return true;
}


void KorBoundaryConditionWidgetWaterContact::storeData(KORVINA::BoundaryCond & bc) {
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->climateCondition(t, bc.m_ccReferences[t]);
}


void KorBoundaryConditionWidgetWaterContact::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}
