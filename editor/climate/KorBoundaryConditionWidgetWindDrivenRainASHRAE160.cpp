#include "KorBoundaryConditionWidgetWindDrivenRainASHRAE160.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetWindDrivenRainASHRAE160::KorBoundaryConditionWidgetWindDrivenRainASHRAE160(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetWindDrivenRainASHRAE160::~KorBoundaryConditionWidgetWindDrivenRainASHRAE160() {
}

void KorBoundaryConditionWidgetWindDrivenRainASHRAE160::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetWindDrivenRainASHRAE160::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetWindDrivenRainASHRAE160::checkData() {
	return true;
}

void KorBoundaryConditionWidgetWindDrivenRainASHRAE160::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetWindDrivenRainASHRAE160::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}
