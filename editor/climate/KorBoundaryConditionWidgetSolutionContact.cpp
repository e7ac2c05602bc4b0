#include "KorBoundaryConditionWidgetSolutionContact.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetSolutionContact::KorBoundaryConditionWidgetSolutionContact(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetSolutionContact::~KorBoundaryConditionWidgetSolutionContact() {
}

void KorBoundaryConditionWidgetSolutionContact::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetSolutionContact::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetSolutionContact::checkData() {
	return true;
}

void KorBoundaryConditionWidgetSolutionContact::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetSolutionContact::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}
