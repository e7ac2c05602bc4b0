#include "KorBoundaryConditionWidgetAirConvection.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetAirConvection::KorBoundaryConditionWidgetAirConvection(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetAirConvection::~KorBoundaryConditionWidgetAirConvection() {
}

void KorBoundaryConditionWidgetAirConvection::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetAirConvection::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetAirConvection::checkData() {
	return true;
}

void KorBoundaryConditionWidgetAirConvection::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetAirConvection::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}
