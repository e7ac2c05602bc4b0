/*
 * Edits a heat conduction boundary condition of one of four kinds with a single set of inputs.
 * setKind() enables what the chosen kind uses, and the check of the line edits passes over
 * disabled ones, so a number is demanded just where the kind needs it. setData() fills the inputs
 * whatever the kind is and remembers the record, and storeData() writes them back, using the
 * remembered record to keep a flow mode the user did not change. Records of the pipe collector
 * kind are not shown here.
 */
#include "KorBoundaryConditionWidgetHeatCond.h"
#include "ui_KorBoundaryConditionWidgetHeatCond.h"

#include <algorithm>
#include <limits>

#include <QLabel>

#include <ZEK/Unit.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/KeywordList.h>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>


KorBoundaryConditionWidgetHeatCond::KorBoundaryConditionWidgetHeatCond(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetHeatCond)
{
	m_ui->setupUi(this);
	m_ui->verticalLayout->setContentsMargins(0, 0, 0, 0);

	addClimateConditionRow(m_ui->widgetCCSelect, KORVINA::ClimateCond::CT_Temperature);
	addClimateConditionRow(m_ui->widgetCCSelect, KORVINA::ClimateCond::CT_HeatFlux);
	addClimateConditionRow(m_ui->widgetCCSelect, KORVINA::ClimateCond::CT_WindVelocity);

	const double maxVal = std::numeric_limits<double>::max();
	// 0 (an adiabatic surface) and no upper limit, as the solver: it takes the large coefficients
	// of a nearly ideal contact
	m_ui->lineEditExchange->setup(0, maxVal, tr("A numeric value of 0 or more is required."), true, true);
	// the solver takes a slope of 0 (no wind dependence)
	m_ui->lineEditExchangeSlope->setup(0, maxVal, tr("A numeric value of 0 or more is required."), true, false);
	// The exponent may be negative or 0, so the range is open to both sides.
	m_ui->lineEditExchangeExp->setup(-maxVal, maxVal, tr("A numeric value is required."), false, false);

	// checkField() finds the name for its message in this map. A line edit without an entry gets
	// the general refusal text instead.
	m_labels[m_ui->lineEditExchange] = m_ui->labelExchange;
	m_labels[m_ui->lineEditExchangeSlope] = m_ui->labelExchangeSlope;
	m_labels[m_ui->lineEditExchangeExp] = m_ui->labelExchangeExp;

	setParaLabel(m_ui->labelExchange, KORVINA::BoundaryCond::BP_ExchangeCoefficient, "W/m2K");
	setParaLabel(m_ui->labelExchangeSlope, KORVINA::BoundaryCond::BP_ExchangeSlope, "J/m3K");
	setParaLabel(m_ui->labelExchangeExp, KORVINA::BoundaryCond::BP_ExchangeExponent, "---");

	// the index of the flow mode is the value of HeatingCooling
	m_ui->comboBoxHeatFlowMode->clear();
	// setData() uses the stored number as the index and storeData() writes the index as the
	// number, so the order of these items must follow the stored values 0, 1 and 2.
	m_ui->comboBoxHeatFlowMode->addItem(tr("All flows"), 0);
	m_ui->comboBoxHeatFlowMode->addItem(tr("Only heating"), 1);
	m_ui->comboBoxHeatFlowMode->addItem(tr("Only cooling"), 2);
	m_ui->comboBoxHeatFlowMode->setCurrentIndex(0);

	connect(m_ui->widgetCCSelect, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetHeatCond::onClimateConditionEdited);
}


KorBoundaryConditionWidgetHeatCond::~KorBoundaryConditionWidgetHeatCond() {
	delete m_ui;
}


void KorBoundaryConditionWidgetHeatCond::setKind(int kind) {
	// Everything is switched off first, so each case below lists just what its kind needs. A kind
	// without a case leaves all inputs disabled and the flow mode hidden.
	KorCCSelectorWidget * sel = m_ui->widgetCCSelect;
	sel->setClimateConditionEnabled(KORVINA::ClimateCond::CT_Temperature, false);
	sel->setClimateConditionEnabled(KORVINA::ClimateCond::CT_HeatFlux, false);
	sel->setClimateConditionEnabled(KORVINA::ClimateCond::CT_WindVelocity, false);
	setLineEditEnabled(m_ui->lineEditExchange, false);
	setLineEditEnabled(m_ui->lineEditExchangeExp, false);
	setLineEditEnabled(m_ui->lineEditExchangeSlope, false);
	bool flowModeShown = false;

	switch (kind) {
		case KORVINA::BoundaryCond::BK_SurfaceValue :
			sel->setClimateConditionEnabled(KORVINA::ClimateCond::CT_Temperature, true);
			flowModeShown = true;
			break;
		case KORVINA::BoundaryCond::BK_ImposedFlux :
			sel->setClimateConditionEnabled(KORVINA::ClimateCond::CT_HeatFlux, true);
			break;
		case KORVINA::BoundaryCond::BK_Exchange :
			sel->setClimateConditionEnabled(KORVINA::ClimateCond::CT_Temperature, true);
			setLineEditEnabled(m_ui->lineEditExchange, true);
			flowModeShown = true;
			break;
		// The one kind that uses all three line edits. It does not offer a flow mode, so the box
		// stays hidden.
		case KORVINA::BoundaryCond::BK_ExchangeVelocity :
			sel->setClimateConditionEnabled(KORVINA::ClimateCond::CT_Temperature, true);
			sel->setClimateConditionEnabled(KORVINA::ClimateCond::CT_WindVelocity, true);
			setLineEditEnabled(m_ui->lineEditExchange, true);
			setLineEditEnabled(m_ui->lineEditExchangeExp, true);
			setLineEditEnabled(m_ui->lineEditExchangeSlope, true);
			break;
		default : ;
	}
	// Hiding leaves the selected mode in the box, and storeData() still handles it.
	m_ui->labelFlowMode->setVisible(flowModeShown);
	m_ui->comboBoxHeatFlowMode->setVisible(flowModeShown);
}


// For a pipe collector the method returns before anything changes, so the inputs and the
// remembered record stay those of the record shown before.
void KorBoundaryConditionWidgetHeatCond::setData(const KORVINA::BoundaryCond & bc) {
	// the pipe collector has its own page
	if (bc.m_kind == KORVINA::BoundaryCond::BK_PipeCollectorModel)
		return;
	m_bcName = bc.m_name;

	for (int t : { KORVINA::ClimateCond::CT_Temperature, KORVINA::ClimateCond::CT_HeatFlux,
		KORVINA::ClimateCond::CT_WindVelocity })
	{
		m_ui->widgetCCSelect->setClimateCondition(t, bc.m_ccReferences[t]);
	}

	m_ui->lineEditExchange->setFromParameterOrClear(bc.m_para[KORVINA::BoundaryCond::BP_ExchangeCoefficient], ZEK::Unit("W/m2K"));
	m_ui->lineEditExchangeSlope->setFromParameterOrClear(bc.m_para[KORVINA::BoundaryCond::BP_ExchangeSlope], ZEK::Unit("J/m3K"));
	m_ui->lineEditExchangeExp->setFromParameterOrClear(inUnit(bc.m_para[KORVINA::BoundaryCond::BP_ExchangeExponent], "---"), ZEK::Unit("---"));

	const ZEK::IntParameter & heatingCooling = bc.m_intPara[KORVINA::BoundaryCond::BI_HeatingCooling];
	int index = 0;
	// With the three entries of the box, 0 to 2 are taken as they are. A stored 5, or a parameter
	// without a name, shows "All flows"; as long as the user leaves the box alone, storeData()
	// puts the stored value back.
	if (!heatingCooling.name.empty() && heatingCooling.value >= 0 && heatingCooling.value < m_ui->comboBoxHeatFlowMode->count())
		index = heatingCooling.value;
	m_ui->comboBoxHeatFlowMode->setCurrentIndex(index);
	// storeData() needs this copy to tell an untouched flow mode from a changed one.
	rememberShownRecord(bc);
}


bool KorBoundaryConditionWidgetHeatCond::checkData() {
	for (int t : { KORVINA::ClimateCond::CT_Temperature, KORVINA::ClimateCond::CT_HeatFlux,
		KORVINA::ClimateCond::CT_WindVelocity })
	{
		if (!m_ui->widgetCCSelect->checkClimateCondition(t))
			return false;
	}
	// Evaluation ends at the first refused field, so the user gets one message at a time and the
	// focus stays on that field.
	return checkField(m_ui->lineEditExchange)
		&& checkField(m_ui->lineEditExchangeSlope)
		&& checkField(m_ui->lineEditExchangeExp);
}


// Passes a field that is disabled or valid. Otherwise it shows one message, puts the focus on the
// field with its text selected, so that typing replaces it, and returns false.
bool KorBoundaryConditionWidgetHeatCond::checkField(Panelo::ValidatingLineEdit * edit) {
	if (!edit->isEnabled() || edit->isValid())
		return true;
	const QLabel * label = m_labels.value(edit, nullptr);
	QString name = label != nullptr ? label->text().trimmed() : QString();
	// The label text ends in a colon on the form but is quoted inside a sentence here, so "Slope:"
	// becomes "Slope".
	if (name.endsWith(':'))
		name.chop(1);
	// Three cases: a field without a label text gets the general refusal, an empty field is
	// reported as required, and any other text is reported as invalid together with the rule held
	// in the tool tip.
	const QString message = name.isEmpty() ? refusalText(edit, edit->text())
		: edit->text().trimmed().isEmpty() ? tr("A value for '%1' is required.").arg(name)
		: tr("Invalid value for '%1': %2").arg(name, edit->m_toolTip);
	Panelo::Dialogs::critical(this, tr("Invalid input"), message);
	edit->selectAll();
	edit->setFocus();
	return false;
}


// The flow mode has to stay the last step, because its branch for an untouched mode leaves the
// method. A further value to store belongs before it.
void KorBoundaryConditionWidgetHeatCond::storeData(KORVINA::BoundaryCond & bc) {
	for (int t : { KORVINA::ClimateCond::CT_Temperature, KORVINA::ClimateCond::CT_HeatFlux,
		KORVINA::ClimateCond::CT_WindVelocity })
	{
		m_ui->widgetCCSelect->climateCondition(t, bc.m_ccReferences[t]);
	}

	storeLineEditParameter(m_ui->lineEditExchange, KORVINA::BoundaryCond::BP_ExchangeCoefficient, "W/m2K", bc);
	storeLineEditParameter(m_ui->lineEditExchangeSlope, KORVINA::BoundaryCond::BP_ExchangeSlope, "J/m3K", bc);
	storeLineEditParameter(m_ui->lineEditExchangeExp, KORVINA::BoundaryCond::BP_ExchangeExponent, "---", bc);

	// the flow mode is kept even while it is hidden; "All flows" is the default and not written
	// (a mode left as shown stays as read, also one the box has no entry for)
	ZEK::IntParameter & heatingCooling = bc.m_intPara[KORVINA::BoundaryCond::BI_HeatingCooling];
	if (shownAsRead(m_ui->comboBoxHeatFlowMode, bc)) {
		heatingCooling = m_shownRecord.m_intPara[KORVINA::BoundaryCond::BI_HeatingCooling];
		return;
	}
	// Without a selection the index is -1, which is stored as 0 if anything is written. Changing a
	// stored 1 to "All flows" writes 0, since the parameter has a name and would otherwise keep
	// the 1. A record without a stored mode gets no entry for index 0.
	const int index = m_ui->comboBoxHeatFlowMode->currentIndex();
	if (index > 0 || !heatingCooling.name.empty())
		heatingCooling.set(KORVINA::KeywordList::Keyword("BoundaryCond::intpara_t", KORVINA::BoundaryCond::BI_HeatingCooling),
			std::max(index, 0));
}


void KorBoundaryConditionWidgetHeatCond::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}
