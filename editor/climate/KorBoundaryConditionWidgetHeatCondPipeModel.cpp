/*
 * Edits a pipe collector boundary condition under one of three model types. The model is not a
 * value of its own in the record: it is derived from the power reference and the fluid settings
 * flag, and storeData() adjusts these two so that the chosen model is found again. The slots of
 * the model box and of the interface check box show, hide, enable and disable inputs, and checking
 * and storing depend on that state. setData() remembers the record it shows, which later tells
 * whether the model changed and which values stay as read. The choice of other interfaces is built
 * from the current project whenever a record is shown.
 */
#include "KorBoundaryConditionWidgetHeatCondPipeModel.h"
#include "ui_KorBoundaryConditionWidgetHeatCondPipeModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <ZEK/Parameter.h>
#include <ZEK/Unit.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>

#include <Panelo/Dialogs.h>

#include "core/KeywordListQt.h"
#include "core/KorProjectHandler.h"

namespace {

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

/*! Model types (item data of the model type combo box). */
enum ModelType {
	// These numbers are the item data and not the position in the box, where the entries stand in
	// the order 1, 2, 0. Select an entry through findData() and read it through
	// currentModelType().
	MT_HeatLossDefined = 0,
	MT_SupplyTemperatureParameter = 1,
	MT_SupplyTemperatureAdaptive = 2
};

/*! The model a stored record is shown with: a power reference selects the heat loss model, the
	fluid settings flag the adaptive one. */
int storedModelType(const BoundaryCond & bc) {
	// The order of the two tests matters: a record with both a power reference and the flag counts
	// as heat loss. This is why storeData() clears the power reference when the user moves away
	// from that model.
	if (!bc.m_ccReferences[ClimateCond::CT_Power].empty())
		return MT_HeatLossDefined;
	if (bc.flagOn(BoundaryCond::BF_FluidSettingsHeatPipe))
		return MT_SupplyTemperatureAdaptive;
	// Also the result for a new record, which has neither of the two marks.
	return MT_SupplyTemperatureParameter;
}


/*! The decimals that show the percentage as it is (at most 6). */
int decimalsShowing(double percent) {
	// Multiplies by 10 until the number is whole within a small tolerance. 37.5 is not whole, 375
	// is, so the result is 1; 12.25 needs two steps and gives 2. A third never becomes whole and
	// stops at 6. The tolerance absorbs rounding errors of the multiplication by 100: 0.07 * 100
	// comes out slightly above 7 and still gives 0 decimals.
	int decimals = 0;
	double scaled = percent;
	while (decimals < 6 && std::fabs(scaled - std::round(scaled)) > 1e-9 * std::max(1.0, std::fabs(scaled))) {
		++decimals;
		scaled *= 10;
	}
	return decimals;
}

} // namespace


KorBoundaryConditionWidgetHeatCondPipeModel::KorBoundaryConditionWidgetHeatCondPipeModel(QWidget * parent) :
	KorBoundaryConditionAbstractWidget(parent),
	m_ui(new Ui::KorBoundaryConditionWidgetHeatCondPipeModel)
{
	// setupUi() connects the slots named on_<object>_<signal> by the object names of the form.
	// Renaming an input there without its slot would cut the connection silently at compile time.
	m_ui->setupUi(this);
	m_ui->gridLayout->setContentsMargins(0, 0, 0, 0);

	KorCCSelectorWidget * sel = m_ui->widgetCCSelect;
	addClimateConditionRow(sel, ClimateCond::CT_Temperature);
	addClimateConditionRow(sel, ClimateCond::CT_MassFlowRate);
	addClimateConditionRow(sel, ClimateCond::CT_HeatTransferCoefficient);
	// All four rows are created once. The slot of the model box decides which of them are visible.
	addClimateConditionRow(sel, ClimateCond::CT_Power);

	const double maxVal = std::numeric_limits<double>::max();
	const QString positive = tr("A positive numeric value is required.");
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditPipeCollectorLength, m_ui->lineEditPipeCollectorThickness,
		m_ui->lineEditPipeCollectorDiameter, m_ui->lineEditPipeCollectorThermalConductivity,
		m_ui->lineEditPipeCollectorFluidHeatCapacity })
	{
		// One rule for all five fields: any number above 0, with 0 itself refused.
		edit->setup(0, maxVal, positive, false, false);
	}

	m_labels[m_ui->lineEditPipeCollectorLength] = m_ui->labelPipeCollectorLength;
	m_labels[m_ui->lineEditPipeCollectorThickness] = m_ui->labelPipeCollectorThickness;
	m_labels[m_ui->lineEditPipeCollectorDiameter] = m_ui->labelPipeCollectorDiameter;
	m_labels[m_ui->lineEditPipeCollectorThermalConductivity] = m_ui->labelPipeCollectorThermalConductivity;
	m_labels[m_ui->lineEditPipeCollectorFluidHeatCapacity] = m_ui->labelPipeCollectorFluidHeatCapacity;

	setParaLabel(m_ui->labelPipeCollectorLength, BoundaryCond::BP_PipeCollectorLength, "m");
	setParaLabel(m_ui->labelPipeCollectorThickness, BoundaryCond::BP_PipeCollectorThickness, "mm");
	setParaLabel(m_ui->labelPipeCollectorDiameter, BoundaryCond::BP_PipeCollectorDiameter, "mm");
	setParaLabel(m_ui->labelPipeCollectorThermalConductivity, BoundaryCond::BP_PipeCollectorThermalConductivity, "W/mK");
	setParaLabel(m_ui->labelPipeCollectorFluidHeatCapacity, BoundaryCond::BP_PipeCollectorFluidHeatCapacity, "J/kgK");
	setParaLabel(m_ui->labelPipeCollectorModelFraction, BoundaryCond::BP_PipeCollectorModelFraction, "%");
	setParaLabel(m_ui->labelPipeCollectorGlycolContent, BoundaryCond::BP_PipeCollectorGlycolContent, "%");
	setIntParaLabel(m_ui->labelPipeCollectorGlycolKind, BoundaryCond::BI_HP_GlycolKind);

	// The check boxes take their text from the keyword list, and the tool tip adds the keyword in
	// brackets.
	for (const auto & o : outputCheckBoxes()) {
		const QString description = KeywordListQt::description("BoundaryCond::output_t", o.second);
		o.first->setText(description);
		o.first->setToolTip(QString("%1 [%2]").arg(description,
			QString::fromUtf8(KORVINA::KeywordList::Keyword("BoundaryCond::output_t", o.second))));
	}

	// the slots run on these changes and bring the page into the state of model type 1
	m_ui->comboBoxPipeModelType->clear();
	// The first item added to an empty box becomes the current one, which already runs the model
	// slot. The parameter model therefore has to stay first for the page to start in that state.
	m_ui->comboBoxPipeModelType->addItem(tr("Supply temperature - defined parameter"), MT_SupplyTemperatureParameter);
	m_ui->comboBoxPipeModelType->addItem(tr("Supply temperature - adaptive model"), MT_SupplyTemperatureAdaptive);
	m_ui->comboBoxPipeModelType->addItem(tr("Heat loss defined"), MT_HeatLossDefined);
	m_ui->comboBoxPipeModelType->setCurrentIndex(0);

	m_ui->comboBoxGlycolKind->clear();
	// Index and item data are equal here, and this must stay so: glycolKindIndex() returns a
	// stored value as an index, while storeData() writes the item data.
	m_ui->comboBoxGlycolKind->addItem(tr("Pure water"), 0);
	m_ui->comboBoxGlycolKind->addItem(tr("With Ethylene Glycol"), 1);
	m_ui->comboBoxGlycolKind->addItem(tr("With Propylene Glycol"), 2);
	m_ui->comboBoxGlycolKind->setCurrentIndex(0);

	connect(sel, &KorCCSelectorWidget::climateConditionEdited,
		this, &KorBoundaryConditionWidgetHeatCondPipeModel::onClimateConditionEdited);
}


KorBoundaryConditionWidgetHeatCondPipeModel::~KorBoundaryConditionWidgetHeatCondPipeModel() {
	delete m_ui;
}


void KorBoundaryConditionWidgetHeatCondPipeModel::setKind(int /*kind*/) {
	// one kind only (PipeCollectorModel)
}


void KorBoundaryConditionWidgetHeatCondPipeModel::setData(const KORVINA::BoundaryCond & bc) {
	m_bcName = bc.m_name;

	const int modelType = storedModelType(bc);
	const int modelIndex = m_ui->comboBoxPipeModelType->findData(modelType);
	// Done before the rows are filled, so that visibility and enabling already fit the model. If
	// the model is the same as before, the index does not change and the page keeps its state.
	m_ui->comboBoxPipeModelType->setCurrentIndex(modelIndex); // the model slot runs on a change

	KorCCSelectorWidget * sel = m_ui->widgetCCSelect;
	// Set outside the switch because all three models show the mass flow rate.
	sel->setClimateCondition(ClimateCond::CT_MassFlowRate, bc.m_ccReferences[ClimateCond::CT_MassFlowRate]);
	switch (modelType) {
		case MT_HeatLossDefined :
			sel->setClimateCondition(ClimateCond::CT_Power, bc.m_ccReferences[ClimateCond::CT_Power]);
			sel->setClimateCondition(ClimateCond::CT_HeatTransferCoefficient, bc.m_ccReferences[ClimateCond::CT_HeatTransferCoefficient]);
			break;
		case MT_SupplyTemperatureParameter :
			sel->setClimateCondition(ClimateCond::CT_Temperature, bc.m_ccReferences[ClimateCond::CT_Temperature]);
			sel->setClimateCondition(ClimateCond::CT_HeatTransferCoefficient, bc.m_ccReferences[ClimateCond::CT_HeatTransferCoefficient]);
			break;
		default :
			sel->setClimateCondition(ClimateCond::CT_Temperature, bc.m_ccReferences[ClimateCond::CT_Temperature]);
	}

	// interfaces that hold another pipe collector condition
	QComboBox * interfaces = m_ui->comboBoxConnectedInterface;
	{
		// Clearing and refilling the box would announce index changes that are no choice of the
		// user. The braces end the blocker as soon as the selection is restored.
		const QSignalBlocker blocker(interfaces);
		interfaces->clear();
		// Stays -1 when the stored reference matches no listed interface. The box then shows no
		// selection, and checkData() asks for one if the check box is set.
		int selectIndex = -1;
		const KORVINA::Project & prj = KorProjectHandler::instance()->project();
		const std::vector<KORVINA::Interface> & ifaces = prj.m_conditions.m_interfaces;
		const std::vector<BoundaryCond> & bcs = prj.m_conditions.m_boundaryConditions;
		for (std::size_t i = 0; i < ifaces.size(); ++i) {
			for (const std::string & ref : ifaces[i].m_bcReferences) {
				// The condition being edited does not count, so an interface that holds no other
				// pipe collector is not offered.
				if (ref == bc.m_name)
					continue;
				bool isPipeCollector = false;
				// Resolves the reference by name, and the first condition with that name decides.
				// A name that is not found counts as no pipe collector.
				for (const BoundaryCond & other : bcs) {
					if (other.m_name == ref) {
						isPipeCollector = other.m_kind == BoundaryCond::BK_PipeCollectorModel;
						break;
					}
				}
				if (!isPipeCollector)
					continue;
				const QString name = QString::fromStdString(ifaces[i].m_name);
				// The reference is stored by name, so interfaces of the same name share one entry.
				// The item data is the position in the interface list of the project.
				if (interfaces->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive) == -1)
					interfaces->addItem(name, static_cast<int>(i));
				if (ifaces[i].m_name == bc.m_otherInterfaceReference)
					selectIndex = interfaces->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
				// One other pipe collector is enough to list the interface, so its remaining
				// references are not looked at.
				break;
			}
		}
		interfaces->setCurrentIndex(selectIndex);
	}

	if (modelType != MT_HeatLossDefined)
		m_ui->checkBoxPipeCollectorOtherInterfaceSelection->setChecked(!bc.m_otherInterfaceReference.empty());

	m_ui->lineEditPipeCollectorDiameter->setFromParameterOrClear(bc.m_para[BoundaryCond::BP_PipeCollectorDiameter], ZEK::Unit("mm"));
	m_ui->lineEditPipeCollectorLength->setFromParameterOrClear(bc.m_para[BoundaryCond::BP_PipeCollectorLength], ZEK::Unit("m"));
	m_ui->lineEditPipeCollectorThickness->setFromParameterOrClear(bc.m_para[BoundaryCond::BP_PipeCollectorThickness], ZEK::Unit("mm"));

	// fluid heat capacity and conductivity have defaults; a stored value of another quantity shows the default
	const std::pair<Panelo::ValidatingLineEdit *, ZEK::Parameter> defaults[] = {
		{ m_ui->lineEditPipeCollectorFluidHeatCapacity, ZEK::Parameter("PipeCollectorFluidHeatCapacity", 4180, ZEK::Unit("J/kgK")) },
		{ m_ui->lineEditPipeCollectorThermalConductivity, ZEK::Parameter("PipeCollectorThermalConductivity", 0.4, ZEK::Unit("W/mK")) }
	};
	// Must keep the order of the defaults above, since the loop pairs the two arrays by index.
	const ZEK::Parameter * stored[] = {
		&bc.m_para[BoundaryCond::BP_PipeCollectorFluidHeatCapacity],
		&bc.m_para[BoundaryCond::BP_PipeCollectorThermalConductivity]
	};
	for (int i = 0; i < 2; ++i) {
		const ZEK::Parameter & p = *stored[i];
		// Comparing the base units lets a value through that is stored in another unit of the same
		// quantity, while an unnamed value or one of another quantity falls back to the default.
		const bool usable = !p.name.empty() && p.IO_unit.baseId() == defaults[i].second.IO_unit.baseId();
		defaults[i].first->setFromParameterOrDefault(usable ? p : ZEK::Parameter(), defaults[i].second);
	}

	// the stored fraction is shown as it is (the steps of the box offer quarters), so that what is
	// shown is what is stored
	const ZEK::Parameter & fraction = bc.m_para[BoundaryCond::BP_PipeCollectorModelFraction];
	// The box rounds to its decimals and clamps to its range, so both have to be set before the
	// value. A stored 0.375 is 37.5 percent and needs 1 decimal within 25 to 100. A stored 0.1
	// lowers the minimum to 10, and 1.2 raises the maximum to 120. A value of 0 or less keeps the
	// minimum at 25 and is shown as 25.
	QDoubleSpinBox * fractionBox = m_ui->doubleSpinBoxModelFraction;
	const double percent = fraction.name.empty() ? 100 : fraction.value * 100;
	fractionBox->setDecimals(decimalsShowing(percent));
	fractionBox->setMinimum(percent > 0 ? std::min(25.0, percent) : 25.0);
	fractionBox->setMaximum(std::max(100.0, percent));
	fractionBox->setValue(percent);

	const int glycolIndex = glycolKindIndex(bc);
	m_ui->comboBoxGlycolKind->setCurrentIndex(glycolIndex);
	// The enabled state is set here as well as in the slot of the box, because the slot does not
	// run when the index stays the same. The content is stored as a fraction, so 0.3 shows as 30.
	if (glycolIndex != 0) {
		const ZEK::Parameter & content = bc.m_para[BoundaryCond::BP_PipeCollectorGlycolContent];
		m_ui->doubleSpinBoxGlycolContent->setValue(content.name.empty() ? 0 : content.value * 100);
		m_ui->doubleSpinBoxGlycolContent->setEnabled(true);
	}
	else {
		m_ui->doubleSpinBoxGlycolContent->setValue(0);
		m_ui->doubleSpinBoxGlycolContent->setEnabled(false);
	}

	for (const auto & o : outputCheckBoxes())
		o.first->setChecked(outputOn(bc, o.second));
	// storeData() compares with this copy to find a changed model, glycol kind or output.
	rememberShownRecord(bc);
}


// Checks the climate conditions, then the single fields, then the rules that span several inputs,
// and stops at the first refusal. The later rules can thus work with fields that passed on their
// own.
bool KorBoundaryConditionWidgetHeatCondPipeModel::checkData() {
	for (int t : { ClimateCond::CT_Power, ClimateCond::CT_MassFlowRate, ClimateCond::CT_HeatTransferCoefficient,
		ClimateCond::CT_Temperature })
	{
		if (!m_ui->widgetCCSelect->checkClimateCondition(t))
			return false;
	}
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditPipeCollectorDiameter, m_ui->lineEditPipeCollectorLength,
		m_ui->lineEditPipeCollectorThickness, m_ui->lineEditPipeCollectorFluidHeatCapacity,
		m_ui->lineEditPipeCollectorThermalConductivity })
	{
		if (!checkLineEdit(edit))
			return false;
	}
	// both are shown in mm; the solver refuses a pipe whose wall fills it
	double diameter = 0;
	double thickness = 0;
	// Both fields must be enabled and readable for the comparison. A diameter of 20 with a wall of
	// 2 passes, as 20 is more than 4. A diameter of 10 with a wall of 5 is refused, because
	// equality leaves no opening.
	if (m_ui->lineEditPipeCollectorDiameter->isEnabled() && m_ui->lineEditPipeCollectorThickness->isEnabled()
		&& m_ui->lineEditPipeCollectorDiameter->parseValue(diameter)
		&& m_ui->lineEditPipeCollectorThickness->parseValue(thickness) && diameter <= 2 * thickness)
	{
		Panelo::Dialogs::critical(this, tr("Invalid input"), tr("Pipe diameter must be larger than twice the thickness!"));
		m_ui->lineEditPipeCollectorDiameter->selectAll();
		m_ui->lineEditPipeCollectorDiameter->setFocus();
		return false;
	}
	// The check box counts just for the two supply temperature models, as in storeData().
	if (currentModelType() != MT_HeatLossDefined
		&& m_ui->checkBoxPipeCollectorOtherInterfaceSelection->isChecked()
		&& m_ui->comboBoxConnectedInterface->currentText().isEmpty())
	{
		Panelo::Dialogs::critical(this, tr("Invalid input"),
			tr("Please select the interface whose return temperature is used."));
		m_ui->comboBoxConnectedInterface->setFocus();
		return false;
	}
	return true;
}


// Writes the common values first and then those of the chosen model. Whether the model changed is
// judged against the remembered record and not against bc, which is being rewritten here.
void KorBoundaryConditionWidgetHeatCondPipeModel::storeData(KORVINA::BoundaryCond & bc) {
	const int modelType = currentModelType();
	// a model the user chose removes what would select another one when the record is read again
	const bool modelChanged = modelType != storedModelType(m_shownRecord);

	for (int t : { ClimateCond::CT_Temperature, ClimateCond::CT_MassFlowRate, ClimateCond::CT_HeatTransferCoefficient,
		ClimateCond::CT_Power })
	{
		m_ui->widgetCCSelect->climateCondition(t, bc.m_ccReferences[t]);
	}

	storeLineEditParameter(m_ui->lineEditPipeCollectorDiameter, BoundaryCond::BP_PipeCollectorDiameter, "mm", bc);
	storeLineEditParameter(m_ui->lineEditPipeCollectorLength, BoundaryCond::BP_PipeCollectorLength, "m", bc);
	storeLineEditParameter(m_ui->lineEditPipeCollectorThickness, BoundaryCond::BP_PipeCollectorThickness, "mm", bc);
	storeSpinBoxParameter(m_ui->doubleSpinBoxModelFraction, BoundaryCond::BP_PipeCollectorModelFraction, "%", bc);
	storeLineEditParameter(m_ui->lineEditPipeCollectorThermalConductivity, BoundaryCond::BP_PipeCollectorThermalConductivity, "W/mK", bc);
	// the solver needs these: a record without them gets the defaults the page shows
	storeShownDefault(m_ui->doubleSpinBoxModelFraction->isEnabled(), BoundaryCond::BP_PipeCollectorModelFraction,
		m_ui->doubleSpinBoxModelFraction->value(), "%", bc);
	// Has to follow the normal store of the same parameter, because it fills in a value just where
	// that step left the parameter without a name.
	storeShownDefault(m_ui->lineEditPipeCollectorThermalConductivity->isEnabled(), BoundaryCond::BP_PipeCollectorThermalConductivity,
		m_ui->lineEditPipeCollectorThermalConductivity->m_lastValidValue, "W/mK", bc);

	if (modelType == MT_SupplyTemperatureAdaptive) {
		storeSpinBoxParameter(m_ui->doubleSpinBoxGlycolContent, BoundaryCond::BP_PipeCollectorGlycolContent, "%", bc);
		// the kind as read while the user keeps the one shown for it (pure water when it was not stored)
		if (m_ui->comboBoxGlycolKind->currentIndex() == glycolKindIndex(m_shownRecord))
			bc.m_intPara[BoundaryCond::BI_HP_GlycolKind] = m_shownRecord.m_intPara[BoundaryCond::BI_HP_GlycolKind];
		else
			bc.m_intPara[BoundaryCond::BI_HP_GlycolKind].set(
				KORVINA::KeywordList::Keyword("BoundaryCond::intpara_t", BoundaryCond::BI_HP_GlycolKind),
				m_ui->comboBoxGlycolKind->currentData().toInt());
		// Set on each store of the adaptive model, since storedModelType() recognises the model by
		// this flag.
		bc.m_flag[BoundaryCond::BF_FluidSettingsHeatPipe].set(
			KORVINA::KeywordList::Keyword("BoundaryCond::flag_t", BoundaryCond::BF_FluidSettingsHeatPipe), true);
	}
	else {
		// the flag selects the adaptive model when the record is read again
		if (modelChanged && bc.flagOn(BoundaryCond::BF_FluidSettingsHeatPipe)) {
			// An empty name marks an entry as not stored, so the name is cleared together with the
			// state. Otherwise a record changed to the parameter model would be shown as adaptive
			// the next time.
			bc.m_flag[BoundaryCond::BF_FluidSettingsHeatPipe].name.clear();
			bc.m_flag[BoundaryCond::BF_FluidSettingsHeatPipe].state = false;
		}
		storeLineEditParameter(m_ui->lineEditPipeCollectorFluidHeatCapacity, BoundaryCond::BP_PipeCollectorFluidHeatCapacity, "J/kgK", bc);
		storeShownDefault(m_ui->lineEditPipeCollectorFluidHeatCapacity->isEnabled(), BoundaryCond::BP_PipeCollectorFluidHeatCapacity,
			m_ui->lineEditPipeCollectorFluidHeatCapacity->m_lastValidValue, "J/kgK", bc);
		// with the return temperature of another interface the capacity is not used (the input is
		// disabled): it stays as read
		if (!m_ui->lineEditPipeCollectorFluidHeatCapacity->isEnabled())
			bc.m_para[BoundaryCond::BP_PipeCollectorFluidHeatCapacity] =
				m_shownRecord.m_para[BoundaryCond::BP_PipeCollectorFluidHeatCapacity];
	}

	// the heat loss model does not use another interface's return temperature
	// (where it does, a cleared choice removes the reference; the heat loss model keeps it as read)
	if (modelType != MT_HeatLossDefined) {
		// The interface is kept by its name as shown in the box. setData() later finds it through
		// the same name, and a non-empty reference sets the check box again.
		if (m_ui->checkBoxPipeCollectorOtherInterfaceSelection->isChecked())
			bc.m_otherInterfaceReference = m_ui->comboBoxConnectedInterface->currentText().toStdString();
		else
			bc.m_otherInterfaceReference.clear();
		// a power reference selects the heat loss model when the record is read again
		if (modelChanged)
			bc.m_ccReferences[ClimateCond::CT_Power].clear();
	}

	// isHidden() asks whether the group itself was hidden, not whether the page is on screen at
	// the moment. The outputs are therefore also stored while a parent widget is not visible.
	if (!m_ui->groupBoxOutputs->isHidden()) {
		// an output left as shown stays as read (an output that was not stored is not added)
		for (const auto & o : outputCheckBoxes()) {
			if (o.first->isChecked() == outputOn(m_shownRecord, o.second))
				bc.m_outputs[o.second] = m_shownRecord.m_outputs[o.second];
			else
				bc.m_outputs[o.second].set(KORVINA::KeywordList::Keyword("BoundaryCond::output_t", o.second), o.first->isChecked());
		}
	}
}


// Adds the value to the record if the input is enabled and the parameter has no name yet. A
// parameter that is already there is not overwritten.
void KorBoundaryConditionWidgetHeatCondPipeModel::storeShownDefault(bool enabled, int para, double value,
	const char * unit, KORVINA::BoundaryCond & bc)
{
	if (enabled && bc.m_para[para].name.empty())
		bc.m_para[para].set(KORVINA::KeywordList::Keyword("BoundaryCond::para_t", para), value, ZEK::Unit(unit));
}


// An output that was not stored counts as off, the same as one stored as false. storeData() relies
// on this to leave an untouched box without a new entry.
bool KorBoundaryConditionWidgetHeatCondPipeModel::outputOn(const KORVINA::BoundaryCond & bc, int output) {
	const ZEK::Flag & flag = bc.m_outputs[output];
	return !flag.name.empty() && flag.state;
}


// Gives the index under which the kind of a record is shown: with three entries, 0 to 2 stand for
// themselves, and an unnamed or other value gives 0. setData() and storeData() both use it, so a
// stored 7 is shown as pure water and still kept as 7 while the user leaves that choice.
int KorBoundaryConditionWidgetHeatCondPipeModel::glycolKindIndex(const KORVINA::BoundaryCond & bc) const {
	const ZEK::IntParameter & glycolKind = bc.m_intPara[BoundaryCond::BI_HP_GlycolKind];
	if (!glycolKind.name.empty() && glycolKind.value >= 0 && glycolKind.value < m_ui->comboBoxGlycolKind->count())
		return glycolKind.value;
	return 0;
}


// The one place that ties the check boxes to their outputs. The constructor, setData() and
// storeData() loop over it, so an output added here gets its texts and is shown and stored without
// further code.
std::vector<std::pair<QCheckBox *, int> > KorBoundaryConditionWidgetHeatCondPipeModel::outputCheckBoxes() const {
	return {
		{ m_ui->checkBoxPipeCollectorT0, BoundaryCond::BO_PipeCollectorT0 },
		{ m_ui->checkBoxPipeCollectorTr, BoundaryCond::BO_PipeCollectorTr },
		{ m_ui->checkBoxPipeCollectorQdot, BoundaryCond::BO_PipeCollectorQdot },
		{ m_ui->checkBoxPipeCollectorHeatTransmission, BoundaryCond::BO_PipeCollectorHP }
	};
}


// Returns -1 when no item is selected. This equals none of the model types, so callers that
// compare with one simply do not match.
int KorBoundaryConditionWidgetHeatCondPipeModel::currentModelType() const {
	const QVariant data = m_ui->comboBoxPipeModelType->currentData();
	return data.isValid() ? data.toInt() : -1;
}


void KorBoundaryConditionWidgetHeatCondPipeModel::setGlycolControlsVisible(bool visible) {
	m_ui->labelPipeCollectorGlycolContent->setVisible(visible);
	m_ui->doubleSpinBoxGlycolContent->setVisible(visible);
	m_ui->labelPipeCollectorGlycolKind->setVisible(visible);
	m_ui->comboBoxGlycolKind->setVisible(visible);
	// Visibility and enabling are separate: the content follows the glycol kind even while the
	// controls are hidden, so it is in the right state once they appear.
	m_ui->doubleSpinBoxGlycolContent->setEnabled(m_ui->comboBoxGlycolKind->currentIndex() != 0);
}


void KorBoundaryConditionWidgetHeatCondPipeModel::on_comboBoxPipeModelType_currentIndexChanged(int index) {
	// Clearing the box reports index -1, for which there is no model to apply.
	if (index < 0)
		return;
	m_modelType = currentModelType();
	KorCCSelectorWidget * sel = m_ui->widgetCCSelect;
	switch (m_modelType) {
		case MT_SupplyTemperatureParameter :
			sel->setClimateConditionVisible(ClimateCond::CT_Temperature, true);
			sel->setClimateConditionVisible(ClimateCond::CT_MassFlowRate, true);
			sel->setClimateConditionVisible(ClimateCond::CT_HeatTransferCoefficient, true);
			sel->setClimateConditionVisible(ClimateCond::CT_Power, false);
			m_ui->labelPipeCollectorFluidHeatCapacity->setVisible(true);
			m_ui->lineEditPipeCollectorFluidHeatCapacity->setVisible(true);
			setGlycolControlsVisible(false);
			// Called directly because changing the model does not change the check box and so
			// emits no signal. The heat loss case may have set the enabled states differently, and
			// this brings them back in line with the check box.
			on_checkBoxPipeCollectorOtherInterfaceSelection_stateChanged(m_ui->checkBoxPipeCollectorOtherInterfaceSelection->checkState());
			break;
		case MT_SupplyTemperatureAdaptive :
			sel->setClimateConditionVisible(ClimateCond::CT_Temperature, true);
			sel->setClimateConditionVisible(ClimateCond::CT_MassFlowRate, true);
			sel->setClimateConditionVisible(ClimateCond::CT_HeatTransferCoefficient, false);
			sel->setClimateConditionVisible(ClimateCond::CT_Power, false);
			m_ui->labelPipeCollectorFluidHeatCapacity->setVisible(false);
			m_ui->lineEditPipeCollectorFluidHeatCapacity->setVisible(false);
			setGlycolControlsVisible(true);
			on_checkBoxPipeCollectorOtherInterfaceSelection_stateChanged(m_ui->checkBoxPipeCollectorOtherInterfaceSelection->checkState());
			break;
		case MT_HeatLossDefined :
			sel->setClimateConditionVisible(ClimateCond::CT_Temperature, false);
			sel->setClimateConditionVisible(ClimateCond::CT_MassFlowRate, true);
			sel->setClimateConditionVisible(ClimateCond::CT_HeatTransferCoefficient, true);
			sel->setClimateConditionVisible(ClimateCond::CT_Power, true);
			m_ui->labelPipeCollectorFluidHeatCapacity->setVisible(true);
			m_ui->lineEditPipeCollectorFluidHeatCapacity->setVisible(true);
			setGlycolControlsVisible(false);
			m_ui->labelConnectedInterface->setEnabled(false);
			m_ui->comboBoxConnectedInterface->setEnabled(false);
			// The check box may have disabled these two inputs under another model. Heat loss
			// ignores the check box and needs both, so they are enabled here explicitly.
			sel->setClimateConditionEnabled(ClimateCond::CT_MassFlowRate, true);
			setLineEditEnabled(m_ui->lineEditPipeCollectorFluidHeatCapacity, true);
			break;
		default : ;
	}
}


// Switches between own supply values and those of another interface. If checked, the interface box
// is enabled and the temperature, mass flow rate and heat capacity inputs are disabled; if
// unchecked, the reverse. For the heat loss model it returns at once, so that the states set by
// the model slot stay in force.
void KorBoundaryConditionWidgetHeatCondPipeModel::on_checkBoxPipeCollectorOtherInterfaceSelection_stateChanged(int arg1) {
	// the heat loss model ignores the other interface
	if (currentModelType() == MT_HeatLossDefined)
		return;
	const bool checked = arg1 == Qt::Checked;
	m_ui->labelConnectedInterface->setEnabled(checked);
	m_ui->comboBoxConnectedInterface->setEnabled(checked);
	m_ui->widgetCCSelect->setClimateConditionEnabled(ClimateCond::CT_Temperature, !checked);
	m_ui->widgetCCSelect->setClimateConditionEnabled(ClimateCond::CT_MassFlowRate, !checked);
	setLineEditEnabled(m_ui->lineEditPipeCollectorFluidHeatCapacity, !checked);
}


void KorBoundaryConditionWidgetHeatCondPipeModel::on_comboBoxGlycolKind_currentIndexChanged(int index) {
	// Index 0 is pure water, which has no glycol content to enter.
	m_ui->doubleSpinBoxGlycolContent->setEnabled(index != 0);
}


void KorBoundaryConditionWidgetHeatCondPipeModel::onClimateConditionEdited(int ccType, const QString & newName) {
	updateCCSelector(ccType, newName, m_ui->widgetCCSelect);
}
