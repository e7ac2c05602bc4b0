#include "KorBoundaryConditionWidgetLongWaveRadiation.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetLongWaveRadiation::KorBoundaryConditionWidgetLongWaveRadiation(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetLongWaveRadiation::~KorBoundaryConditionWidgetLongWaveRadiation() {
}

void KorBoundaryConditionWidgetLongWaveRadiation::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetLongWaveRadiation::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetLongWaveRadiation::checkData() {
	return true;
}

void KorBoundaryConditionWidgetLongWaveRadiation::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetLongWaveRadiation::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}

void KorBoundaryConditionWidgetLongWaveRadiation::on_checkBoxGroundEmission_toggled(bool /*checked*/) {
}

void KorBoundaryConditionWidgetLongWaveRadiation::addEmissivityPresets(QComboBox * /*combo*/) {
}
