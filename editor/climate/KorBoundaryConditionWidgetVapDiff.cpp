/*
 * Edits the vapour diffusion part of a boundary condition: climate references, exchange
 * parameters, and either an sd-value or a foil contact condition of the project. setData fills the
 * page and remembers the record and the choice shown, checkData validates, and storeData compares
 * against that memory so that an untouched contact choice keeps its stored name. setKind enables
 * inputs by kind and picks between relative humidity and vapour pressure by the check box, which
 * setData fills from the record.
 */
#include "KorBoundaryConditionWidgetVapDiff.h"
#include "ui_KorBoundaryConditionWidgetVapDiff.h"

#include <limits>

#include <ZEK/Unit.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>

#include "core/KorProjectHandler.h"

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

namespace {

/*! Rows in the order they are filled, checked and read. */
const int DATA_TYPES[] = {
	ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity, ClimateCond::CT_WindVelocity, ClimateCond::CT_VaporPressure
};

} // namespace


KorBoundaryConditionWidgetVapDiff::KorBoundaryConditionWidgetVapDiff(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetVapDiff)
{
	// Also connects the on_..._toggled slots by name, which the setChecked call further down
	// relies on.
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

	for (int t : { ClimateCond::CT_Temperature, ClimateCond::CT_RelativeHumidity, ClimateCond::CT_VaporPressure,
		ClimateCond::CT_WindVelocity })
	{
		addClimateConditionRow(m_ui->widgetCCSelect, t);
	}

	const double maxVal = std::numeric_limits<double>::max();
	// the exchange coefficient stays above 0, the sd-value may be 0; neither has an upper limit
	m_ui->lineEditExchange->setup(0, maxVal, tr("A positive numeric value is required."), false, false);
	// the solver takes a slope of 0 (no wind dependence)
	m_ui->lineEditExchangeSlope->setup(0, maxVal, tr("A numeric value of 0 or more is required."), true, false);
	// The exponent may be negative, hence -maxVal as the lower limit;
	// numeric_limits<double>::min() would be the smallest positive normal number instead.
	m_ui->lineEditExchangeExp->setup(-maxVal, maxVal, tr("A numeric value is required."), false, false);
	m_ui->lineEditSdValue->setup(0, maxVal, tr("A positive numeric value is required."), true, false);

	m_labels[m_ui->lineEditExchange] = m_ui->labelExchange;
	m_labels[m_ui->lineEditExchangeSlope] = m_ui->labelExchangeSlope;
	m_labels[m_ui->lineEditExchangeExp] = m_ui->labelExchangeExp;
	m_labels[m_ui->lineEditSdValue] = m_ui->labelSdValue;

	// The units shown in the labels are those in which setData and storeData exchange the numbers,
	// so a unit has to be changed in all three places.
	setParaLabel(m_ui->labelExchange, BoundaryCond::BP_ExchangeCoefficient, "s/m");
	setParaLabel(m_ui->labelExchangeSlope, BoundaryCond::BP_ExchangeSlope, "s2/m2");
	setParaLabel(m_ui->labelExchangeExp, BoundaryCond::BP_ExchangeExponent, "---");
	setParaLabel(m_ui->labelSdValue, BoundaryCond::BP_SDValue, "m");

	m_ui->radioButtonSdValue->setChecked(true); // its slot enables the sd-value row

	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetVapDiff::onClimateConditionEdited);
}


KorBoundaryConditionWidgetVapDiff::~KorBoundaryConditionWidgetVapDiff() {
	delete m_ui;
}


// Disables everything first and then enables what the kind needs, so nothing stays open from an
// earlier kind.
void KorBoundaryConditionWidgetVapDiff::setKind(int kind) {
	KorCCSelectorWidget * sel = m_ui->widgetCCSelect;
	for (int t : DATA_TYPES)
		sel->setClimateConditionEnabled(t, false);
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditExchange, m_ui->lineEditExchangeSlope,
		m_ui->lineEditExchangeExp, m_ui->lineEditSdValue })
	{
		setLineEditEnabled(edit, false);
	}
	// Any other kind ends here with all rows and line edits disabled.
	if (kind != BoundaryCond::BK_Exchange && kind != BoundaryCond::BK_ExchangeVelocity)
		return;

	const bool vaporPressure = m_ui->checkBoxVapPress->isChecked();
	sel->setClimateConditionEnabled(ClimateCond::CT_Temperature, true);
	sel->setClimateConditionEnabled(ClimateCond::CT_RelativeHumidity, !vaporPressure);
	sel->setClimateConditionEnabled(ClimateCond::CT_VaporPressure, vaporPressure);
	setLineEditEnabled(m_ui->lineEditExchange, true);
	setLineEditEnabled(m_ui->lineEditSdValue, true);
	// Wind velocity, slope and exponent come on top of the inputs of BK_Exchange. With plain
	// BK_Exchange these three stay disabled.
	if (kind == BoundaryCond::BK_ExchangeVelocity) {
		sel->setClimateConditionEnabled(ClimateCond::CT_WindVelocity, true);
		setLineEditEnabled(m_ui->lineEditExchangeExp, true);
		setLineEditEnabled(m_ui->lineEditExchangeSlope, true);
	}
}


void KorBoundaryConditionWidgetVapDiff::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->setClimateCondition(t, bc.m_ccReferences[t]);

	m_ui->lineEditExchange->setFromParameterOrClear(bc.m_para[BoundaryCond::BP_ExchangeCoefficient], ZEK::Unit("s/m"));
	m_ui->lineEditExchangeSlope->setFromParameterOrClear(bc.m_para[BoundaryCond::BP_ExchangeSlope], ZEK::Unit("s2/m2"));
	m_ui->lineEditExchangeExp->setFromParameterOrClear(inUnit(bc.m_para[BoundaryCond::BP_ExchangeExponent], "---"), ZEK::Unit("---"));
	m_ui->lineEditSdValue->setFromParameterOrClear(bc.m_para[BoundaryCond::BP_SDValue], ZEK::Unit("m"));

	// foil contact conditions of the project
	QComboBox * contacts = m_ui->comboBoxContactCondition;
	{
		// Clearing and refilling would otherwise emit index changes for half-built lists.
		const QSignalBlocker blocker(contacts);
		contacts->clear();
		// The data -1 marks the entry without a condition; storeData tests for it to clear the
		// name.
		contacts->addItem(tr("None"), -1);
		const std::vector<KORVINA::ContactCond> & ccs =
			KorProjectHandler::instance()->project().m_conditions.m_contactConditions;
		// Only foils are listed, so the position in the combo box and the index in the project
		// differ: if the third condition is the only foil, it gets position 1 and data 2.
		for (std::size_t i = 0; i < ccs.size(); ++i) {
			if (ccs[i].m_type == KORVINA::ContactCond::CT_Foil || ccs[i].m_type == KORVINA::ContactCond::CT_FoilAdaptive)
				contacts->addItem(QString::fromStdString(ccs[i].m_name), static_cast<int>(i));
		}
		contacts->setCurrentIndex(0);
	}
	int contactIndex = -1;
	// Starts at 1 so that a condition name equal to the text of the first entry cannot match that
	// entry. An empty name skips the loop, and among equal names the first one wins.
	for (int i = 1; i < contacts->count() && !bc.m_contactConditionName.empty(); ++i) {
		if (contacts->itemText(i) == QString::fromStdString(bc.m_contactConditionName)) {
			contactIndex = i;
			break;
		}
	}
	if (contactIndex > 0) {
		m_ui->radioButtonContactCondition->setChecked(true);
		contacts->setCurrentIndex(contactIndex);
	}
	else {
		// no reference, or one to a condition that is gone or no foil
		m_ui->radioButtonSdValue->setChecked(true);
	}

	// a stored vapour record lacking an exchange value the solver needs shows an empty field,
	// which the check refuses; other records start from the presets
	const bool storedRecord = bc.m_type == BoundaryCond::BT_VaporDiffusion && isInProject(bc.m_name);
	// The flag tells which values a stored record must bring itself. A stored record without an
	// exchange coefficient keeps that field empty, while a new one gets 1e-8; a missing sd-value
	// becomes 0 in both cases.
	const struct { Panelo::ValidatingLineEdit * edit; double preset; bool needed; } defaults[] = {
		{ m_ui->lineEditExchange, 1e-8, true }, { m_ui->lineEditExchangeSlope, 0, true },
		{ m_ui->lineEditExchangeExp, 0, true }, { m_ui->lineEditSdValue, 0, false }
	};
	for (const auto & d : defaults) {
		// Has to run after the fields were set from the record, since an empty text is the sign of
		// a missing value.
		if (d.edit->text().isEmpty() && !(storedRecord && d.needed))
			d.edit->setValue(d.preset);
	}

	const bool vaporPressure = bc.flagOn(BoundaryCond::BF_UseVaporPressure);
	{
		// The slot stays silent here; the two calls below do its work, also when the check state
		// does not change.
		const QSignalBlocker blocker(m_ui->checkBoxVapPress);
		m_ui->checkBoxVapPress->setChecked(vaporPressure);
	}
	m_ui->widgetCCSelect->setClimateConditionEnabled(ClimateCond::CT_VaporPressure, vaporPressure);
	m_ui->widgetCCSelect->setClimateConditionEnabled(ClimateCond::CT_RelativeHumidity, !vaporPressure);
	// Taken after the radio buttons are settled; storeData compares against it to see whether the
	// user switched between sd-value and contact condition.
	m_shownContactChosen = m_ui->radioButtonContactCondition->isChecked();
	rememberShownRecord(bc);
}


// Climate rows come before the line edits, and the first failure ends the check.
bool KorBoundaryConditionWidgetVapDiff::checkData() {
	for (int t : DATA_TYPES) {
		if (!m_ui->widgetCCSelect->checkClimateCondition(t))
			return false;
	}
	return checkLineEdit(m_ui->lineEditExchange)
		&& checkLineEdit(m_ui->lineEditExchangeSlope)
		&& checkLineEdit(m_ui->lineEditExchangeExp)
		&& checkLineEdit(m_ui->lineEditSdValue);
}


void KorBoundaryConditionWidgetVapDiff::storeData(KORVINA::BoundaryCond & bc) {
	for (int t : DATA_TYPES)
		m_ui->widgetCCSelect->climateCondition(t, bc.m_ccReferences[t]);

	storeLineEditParameter(m_ui->lineEditExchange, BoundaryCond::BP_ExchangeCoefficient, "s/m", bc);
	storeLineEditParameter(m_ui->lineEditExchangeSlope, BoundaryCond::BP_ExchangeSlope, "s2/m2", bc);
	storeLineEditParameter(m_ui->lineEditExchangeExp, BoundaryCond::BP_ExchangeExponent, "---", bc);
	storeLineEditParameter(m_ui->lineEditSdValue, BoundaryCond::BP_SDValue, "m", bc);

	// a choice left as shown keeps the name as read, also one of a condition that is not in the
	// project (or no foil), which the page shows as the sd-value choice
	if (m_ui->radioButtonContactCondition->isChecked() == m_shownContactChosen
		&& shownAsRead(m_ui->comboBoxContactCondition, bc))
	{
		// Example: the record names a foil that was deleted from the project. The page shows the
		// sd-value choice, and if the user leaves it so, the old name is written back rather than
		// cleared.
		bc.m_contactConditionName = m_shownRecord.m_contactConditionName;
	}
	else if (m_ui->radioButtonSdValue->isChecked() || m_ui->comboBoxContactCondition->currentData().toInt() == -1)
		bc.m_contactConditionName.clear();
	else
		bc.m_contactConditionName = m_ui->comboBoxContactCondition->currentText().toStdString();

	storeCheckBoxFlag(m_ui->checkBoxVapPress, BoundaryCond::BF_UseVaporPressure, bc);
}


void KorBoundaryConditionWidgetVapDiff::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}


// Keeps exactly one of the two rows enabled, since humidity and vapour pressure are alternatives
// for the same input.
void KorBoundaryConditionWidgetVapDiff::on_checkBoxVapPress_toggled(bool checked) {
	m_ui->widgetCCSelect->setClimateConditionEnabled(ClimateCond::CT_VaporPressure, checked);
	m_ui->widgetCCSelect->setClimateConditionEnabled(ClimateCond::CT_RelativeHumidity, !checked);
}


// Serves both directions: choosing the contact condition unchecks this button, so the slot runs
// with false and opens the combo box while closing the sd-value.
void KorBoundaryConditionWidgetVapDiff::on_radioButtonSdValue_toggled(bool checked) {
	setLineEditEnabled(m_ui->lineEditSdValue, checked);
	m_ui->labelContactCondition->setEnabled(!checked);
	m_ui->comboBoxContactCondition->setEnabled(!checked);
}
