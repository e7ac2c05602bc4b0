#include "KorBoundaryConditionWidgetHeatCondPipeModel.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetHeatCondPipeModel::KorBoundaryConditionWidgetHeatCondPipeModel(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetHeatCondPipeModel::~KorBoundaryConditionWidgetHeatCondPipeModel() {
}

void KorBoundaryConditionWidgetHeatCondPipeModel::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetHeatCondPipeModel::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetHeatCondPipeModel::checkData() {
	return true;
}

void KorBoundaryConditionWidgetHeatCondPipeModel::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetHeatCondPipeModel::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}

void KorBoundaryConditionWidgetHeatCondPipeModel::on_comboBoxPipeModelType_currentIndexChanged(int /*index*/) {
}

void KorBoundaryConditionWidgetHeatCondPipeModel::on_checkBoxPipeCollectorOtherInterfaceSelection_stateChanged(int /*arg1*/) {
}

void KorBoundaryConditionWidgetHeatCondPipeModel::on_comboBoxGlycolKind_currentIndexChanged(int /*index*/) {
}
