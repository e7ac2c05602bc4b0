#include "KorBoundaryConditionWidgetWindDrivenRain.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetWindDrivenRain::KorBoundaryConditionWidgetWindDrivenRain(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetWindDrivenRain::~KorBoundaryConditionWidgetWindDrivenRain() {
}

void KorBoundaryConditionWidgetWindDrivenRain::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetWindDrivenRain::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetWindDrivenRain::checkData() {
	return true;
}

void KorBoundaryConditionWidgetWindDrivenRain::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetWindDrivenRain::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}
