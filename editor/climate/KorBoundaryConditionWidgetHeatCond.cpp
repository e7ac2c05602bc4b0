#include "KorBoundaryConditionWidgetHeatCond.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetHeatCond::KorBoundaryConditionWidgetHeatCond(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetHeatCond::~KorBoundaryConditionWidgetHeatCond() {
}

void KorBoundaryConditionWidgetHeatCond::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetHeatCond::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetHeatCond::checkData() {
	return true;
}

void KorBoundaryConditionWidgetHeatCond::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetHeatCond::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}
