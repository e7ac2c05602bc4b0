#include "KorBoundaryConditionWidgetShortWaveRadiation.h"

#include <KORVINA/BoundaryCond.h>

KorBoundaryConditionWidgetShortWaveRadiation::KorBoundaryConditionWidgetShortWaveRadiation(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(nullptr)
{
}

KorBoundaryConditionWidgetShortWaveRadiation::~KorBoundaryConditionWidgetShortWaveRadiation() {
}

void KorBoundaryConditionWidgetShortWaveRadiation::setKind(int /*kind*/) {
}

void KorBoundaryConditionWidgetShortWaveRadiation::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
}

bool KorBoundaryConditionWidgetShortWaveRadiation::checkData() {
	return true;
}

void KorBoundaryConditionWidgetShortWaveRadiation::storeData(KORVINA::BoundaryCond & /*bc*/) {
}

void KorBoundaryConditionWidgetShortWaveRadiation::onClimateConditionEdited(int /*ccType*/, const QString & /*newName*/) {
}

void KorBoundaryConditionWidgetShortWaveRadiation::addAbsorptionPresets(QComboBox * /*combo*/) {
}
