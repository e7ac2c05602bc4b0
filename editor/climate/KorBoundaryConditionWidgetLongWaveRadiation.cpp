/*
 * Edits the long-wave radiation part of a boundary condition: climate condition references,
 * surface emissivity and the ground emission flag. The constructor adds the selector rows and
 * presets, setData copies a record into the widgets, checkData validates them and storeData writes
 * them back. setData sets the ground row's visibility from the flag alone, setKind from the kind
 * and the check box together, so setKind has to run after setData for the row to fit both.
 */
#include "KorBoundaryConditionWidgetLongWaveRadiation.h"
#include "ui_KorBoundaryConditionWidgetLongWaveRadiation.h"

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/KeywordList.h>

#include "KorPresetList.h"

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

KorBoundaryConditionWidgetLongWaveRadiation::KorBoundaryConditionWidgetLongWaveRadiation(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetLongWaveRadiation)
{
	// Has to come first: it creates the child widgets used below and connects
	// on_checkBoxGroundEmission_toggled by its name. Renaming the check box or the slot alone
	// breaks that link without a compile error.
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

	addClimateConditionRow(m_ui->widgetCCSelect, ClimateCond::CT_LWRadiationFlux);
	addClimateConditionRow(m_ui->widgetCCSelect, ClimateCond::CT_LWRadiationSkyEmission);
	addClimateConditionRow(m_ui->widgetCCSelect, ClimateCond::CT_LWRadiationGroundEmission);

	addEmissivityPresets(m_ui->comboBoxSurfaceEmission);
	m_ui->comboBoxSurfaceEmission->setup(0, 1, tr("The value must be >= 0 and <= 1."), true, true);
	// The same 0.9 is handed to showComboBoxParameter in setData as the default; change both
	// together.
	m_ui->comboBoxSurfaceEmission->setValue(0.9);
	setParaLabel(m_ui->labelSurfaceEmission, BoundaryCond::BP_SurfaceEmissionCoefficient, "-");
	m_labels[m_ui->comboBoxSurfaceEmission] = m_ui->labelSurfaceEmission;

	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetLongWaveRadiation::onClimateConditionEdited);
}


// Frees only the struct of widget pointers; the widgets themselves are children of the page and
// are deleted by Qt.
KorBoundaryConditionWidgetLongWaveRadiation::~KorBoundaryConditionWidgetLongWaveRadiation() {
	delete m_ui;
}


void KorBoundaryConditionWidgetLongWaveRadiation::addEmissivityPresets(QComboBox * combo) {
	// The macro only marks the texts for translation and leaves them untranslated here. Qt finds a
	// translation by context and text, so the context in each entry has to equal the one passed to
	// append. The number in a text is separate from the value beside it, so both must be edited
	// together.
	static const KorPresetList::Preset presets[] = {
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.9 - most surfaces"), 0.9 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.94 - Cardboard"), 0.94 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.93 - Brick red"), 0.93 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.88 - Varnish white"), 0.88 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.95 - Varnish dull black"), 0.95 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.11 - Aluminum polished"), 0.11 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.8 - Aluminum heavily oxidized"), 0.8 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.04 - Copper polished"), 0.04 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.74 - Copper black oxidized"), 0.74 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.78 - Steel sheet thick rugged oxide layer"), 0.78 },
		{ QT_TRANSLATE_NOOP("KorBoundaryConditionWidgetLongWaveRadiation", "0.27 - Iron sheet lined with zinc"), 0.27 }
	};
	KorPresetList::append(combo, "KorBoundaryConditionWidgetLongWaveRadiation", presets);
}


// Hides all three rows first, so a kind without a branch here shows none. With
// BK_LongWaveComponents and the ground box unchecked, only the sky emission row appears.
void KorBoundaryConditionWidgetLongWaveRadiation::setKind(int kind) {
	KorCCSelectorWidget * sel = m_ui->widgetCCSelect;
	sel->setClimateConditionVisible(ClimateCond::CT_LWRadiationFlux, false);
	sel->setClimateConditionVisible(ClimateCond::CT_LWRadiationSkyEmission, false);
	sel->setClimateConditionVisible(ClimateCond::CT_LWRadiationGroundEmission, false);
	if (kind == BoundaryCond::BK_ImposedFlux) {
		sel->setClimateConditionVisible(ClimateCond::CT_LWRadiationFlux, true);
	}
	else if (kind == BoundaryCond::BK_LongWaveComponents) {
		sel->setClimateConditionVisible(ClimateCond::CT_LWRadiationSkyEmission, true);
		sel->setClimateConditionVisible(ClimateCond::CT_LWRadiationGroundEmission, m_ui->checkBoxGroundEmission->isChecked());
	}
}


void KorBoundaryConditionWidgetLongWaveRadiation::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
	for (int t : { ClimateCond::CT_LWRadiationFlux, ClimateCond::CT_LWRadiationSkyEmission,
		ClimateCond::CT_LWRadiationGroundEmission })
	{
		m_ui->widgetCCSelect->setClimateCondition(t, bc.m_ccReferences[t]);
	}
	// the solver needs the coefficient: a stored record without it shows none
	showComboBoxParameter(m_ui->comboBoxSurfaceEmission, bc.m_para[BoundaryCond::BP_SurfaceEmissionCoefficient], "-", 0.9,
		isStoredRecord(bc, BoundaryCond::BT_LongWaveRadiation));

	const bool includeGround = bc.flagOn(BoundaryCond::BF_IncludeGround);
	{
		// Keeps setChecked from running the toggled slot. The row is updated explicitly below,
		// which also covers an unchanged check state, for which Qt emits no signal.
		const QSignalBlocker blocker(m_ui->checkBoxGroundEmission);
		m_ui->checkBoxGroundEmission->setChecked(includeGround);
	}
	m_ui->widgetCCSelect->setClimateConditionVisible(ClimateCond::CT_LWRadiationGroundEmission, includeGround);
	rememberShownRecord(bc);
}


// Stops at the first input that fails, rows before the emissivity. The kind is not consulted here,
// so all three rows are passed to the selector whether they are visible or not.
bool KorBoundaryConditionWidgetLongWaveRadiation::checkData() {
	for (int t : { ClimateCond::CT_LWRadiationFlux, ClimateCond::CT_LWRadiationSkyEmission,
		ClimateCond::CT_LWRadiationGroundEmission })
	{
		if (!m_ui->widgetCCSelect->checkClimateCondition(t))
			return false;
	}
	return checkComboBox(m_ui->comboBoxSurfaceEmission);
}


void KorBoundaryConditionWidgetLongWaveRadiation::storeData(KORVINA::BoundaryCond & bc) {
	for (int t : { ClimateCond::CT_LWRadiationFlux, ClimateCond::CT_LWRadiationSkyEmission,
		ClimateCond::CT_LWRadiationGroundEmission })
	{
		// The reference in the record is the output here, the reverse of the call in setData.
		m_ui->widgetCCSelect->climateCondition(t, bc.m_ccReferences[t]);
	}
	storeComboBoxParameter(m_ui->comboBoxSurfaceEmission, BoundaryCond::BP_SurfaceEmissionCoefficient, "-", bc);

	storeCheckBoxFlag(m_ui->checkBoxGroundEmission, BoundaryCond::BF_IncludeGround, bc);
}


void KorBoundaryConditionWidgetLongWaveRadiation::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}


// Runs when the box changes state outside setData, which blocks the signal.
void KorBoundaryConditionWidgetLongWaveRadiation::on_checkBoxGroundEmission_toggled(bool checked) {
	m_ui->widgetCCSelect->setClimateConditionVisible(ClimateCond::CT_LWRadiationGroundEmission, checked);
}
