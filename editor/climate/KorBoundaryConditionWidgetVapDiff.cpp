#include "KorBoundaryConditionWidgetVapDiff.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetVapDiff::KorBoundaryConditionWidgetVapDiff(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetVapDiff::~KorBoundaryConditionWidgetVapDiff() {
}

void KorBoundaryConditionWidgetVapDiff::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetVapDiff::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetVapDiff::checkData() {
	return true;
}

void KorBoundaryConditionWidgetVapDiff::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetVapDiff::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}

void KorBoundaryConditionWidgetVapDiff::on_checkBoxVapPress_toggled(bool /*checked*/) {
}

void KorBoundaryConditionWidgetVapDiff::on_radioButtonSdValue_toggled(bool /*checked*/) {
}
