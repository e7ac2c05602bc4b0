#include "KorBoundaryConditionWidgetVOCDiffusion.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetVOCDiffusion::KorBoundaryConditionWidgetVOCDiffusion(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetVOCDiffusion::~KorBoundaryConditionWidgetVOCDiffusion() {
}

void KorBoundaryConditionWidgetVOCDiffusion::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetVOCDiffusion::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetVOCDiffusion::checkData() {
	return true;
}

void KorBoundaryConditionWidgetVOCDiffusion::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetVOCDiffusion::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}
