/*
 * Edits the short-wave radiation part of a boundary condition: one climate condition reference and
 * the surface absorption coefficient. The constructor prepares the row and the presets, then
 * setData fills the widgets from a record, checkData validates them and storeData writes both
 * values back. setKind changes only what is visible and leaves the values alone, so it does not
 * depend on the record shown.
 */
#include "KorBoundaryConditionWidgetShortWaveRadiation.h"
#include "ui_KorBoundaryConditionWidgetShortWaveRadiation.h"

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>

#include "KorPresetList.h"

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

KorBoundaryConditionWidgetShortWaveRadiation::KorBoundaryConditionWidgetShortWaveRadiation(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetShortWaveRadiation)
{
	// Creates the child widgets, so every access through m_ui has to follow it.
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

	addClimateConditionRow(m_ui->widgetCCSelect, ClimateCond::CT_SWRadiationImposed);

	addAbsorptionPresets(m_ui->comboBoxAbsorptionCoeff);
	// Both limits are accepted, so 0 (nothing absorbed) and 1 (everything absorbed) pass.
	m_ui->comboBoxAbsorptionCoeff->setup(0, 1, tr("The value must be >= 0 and <= 1."), true, true);
	// The start value equals the default given to showComboBoxParameter in setData; keep the two
	// in step.
	m_ui->comboBoxAbsorptionCoeff->setValue(0.6);
	setParaLabel(m_ui->labelAbsorptionCoeff, BoundaryCond::BP_SurfaceAbsorptionCoefficient, "-");
	m_labels[m_ui->comboBoxAbsorptionCoeff] = m_ui->labelAbsorptionCoeff;

	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetShortWaveRadiation::onClimateConditionEdited);
}


KorBoundaryConditionWidgetShortWaveRadiation::~KorBoundaryConditionWidgetShortWaveRadiation() {
	delete m_ui;
}


void KorBoundaryConditionWidgetShortWaveRadiation::addAbsorptionPresets(QComboBox * combo) {
	// Values repeat: 0.6 stands for muted paint, a brick-colored roof and sanded bitumen alike. A
	// stored coefficient therefore cannot tell which preset was picked. The context string has to
	// match the one passed to append, or the translations are not found.
	static const KorPresetList::Preset presets[] = {
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetShortWaveRadiation", "Light colored paint - 0.4"), 0.4 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetShortWaveRadiation", "Muted paint - 0.6"), 0.6 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetShortWaveRadiation", "Dark paint - 0.8"), 0.8 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetShortWaveRadiation", "Clinker brickwork - 0.8"), 0.8 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetShortWaveRadiation", "Light colored exposed brickwork - 0.4"), 0.4 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetShortWaveRadiation", "Roof: brick color - 0.6"), 0.6 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetShortWaveRadiation", "Roof: dark surface - 0.8"), 0.8 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetShortWaveRadiation", "Roof: bare metal - 0.2"), 0.2 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetShortWaveRadiation", "Roof: bitumen (sanded) - 0.6"), 0.6 }
	};
	KorPresetList::append(combo, "KorBoundaryConditionWidgetShortWaveRadiation", presets);
}


// Starts with the row and the info label visible, then hides one of them at most: the label for an
// imposed flux, the row for the standard model. Resetting both first undoes what an earlier kind
// has hidden.
void KorBoundaryConditionWidgetShortWaveRadiation::setKind(int kind) {
	m_ui->widgetCCSelect->setClimateConditionVisible(ClimateCond::CT_SWRadiationImposed, true);
	m_ui->labelShwRadCCInfo->setVisible(true);
	if (kind == BoundaryCond::BK_ImposedFlux)
		m_ui->labelShwRadCCInfo->setVisible(false);
	else if (kind == BoundaryCond::BK_StandardRadiationModel)
		m_ui->widgetCCSelect->setClimateConditionVisible(ClimateCond::CT_SWRadiationImposed, false);
}


void KorBoundaryConditionWidgetShortWaveRadiation::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
	m_ui->widgetCCSelect->setClimateCondition(ClimateCond::CT_SWRadiationImposed,
		bc.m_ccReferences[ClimateCond::CT_SWRadiationImposed]);
	// the solver needs the coefficient: a stored record without it shows none
	showComboBoxParameter(m_ui->comboBoxAbsorptionCoeff, bc.m_para[BoundaryCond::BP_SurfaceAbsorptionCoefficient], "-", 0.6,
		isStoredRecord(bc, BoundaryCond::BT_ShortWaveRadiation));
	// Called last, when the widgets already show the record.
	rememberShownRecord(bc);
}


// The coefficient is checked only after the climate condition has passed, so one call stops at the
// first failing input.
bool KorBoundaryConditionWidgetShortWaveRadiation::checkData() {
	return m_ui->widgetCCSelect->checkClimateCondition(ClimateCond::CT_SWRadiationImposed)
		&& checkComboBox(m_ui->comboBoxAbsorptionCoeff);
}


// Changes the record in place and touches no flags or other references itself. The unit "-" has to
// match the one used in setData, since the number is read back in it.
void KorBoundaryConditionWidgetShortWaveRadiation::storeData(KORVINA::BoundaryCond & bc) {
	m_ui->widgetCCSelect->climateCondition(ClimateCond::CT_SWRadiationImposed,
		bc.m_ccReferences[ClimateCond::CT_SWRadiationImposed]);
	storeComboBoxParameter(m_ui->comboBoxAbsorptionCoeff, BoundaryCond::BP_SurfaceAbsorptionCoefficient, "-", bc);
}


void KorBoundaryConditionWidgetShortWaveRadiation::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}
