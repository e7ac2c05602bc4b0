#include "KorBoundaryConditionWidgetWaterContact.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetWaterContact::KorBoundaryConditionWidgetWaterContact(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetWaterContact::~KorBoundaryConditionWidgetWaterContact() {
}

void KorBoundaryConditionWidgetWaterContact::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetWaterContact::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetWaterContact::checkData() {
	return true;
}

void KorBoundaryConditionWidgetWaterContact::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetWaterContact::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}
