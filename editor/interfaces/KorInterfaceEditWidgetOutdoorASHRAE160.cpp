/*
 * Edits the surface exchange of an outdoor interface whose rain load is set by an exposure and a
 * deposition factor. Five check boxes switch the processes; their slots enable or disable the
 * inputs, and storeInterface() reads that enabled state, not the boxes, to decide what to write.
 * The heat inputs go through m_heatTransfer, which derives the effective coefficient from h_c, h_r
 * and the long-wave switch. populateUi() therefore sets the boxes first, then the numbers, and
 * runs the slots last. storeInterface() reports no bad input, so checkInput() has to come before
 * it.
 */
#include "KorInterfaceEditWidgetOutdoorASHRAE160.h"
#include "ui_KorInterfaceEditWidgetOutdoorASHRAE160.h"

#include <QLabel>
#include <QResizeEvent>

#include <algorithm>
#include <limits>

#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValueInputComboBox.h>
#include <ZEK/Exception.h>
#include <ZEK/Unit.h>
#include <ZEK/Flag.h>
#include <ZEK/MessageRouter.h>

#include "KorBoundaryConditionWidgetLongWaveRadiation.h"
#include "KorBoundaryConditionWidgetShortWaveRadiation.h"
#include "KorInterfaceEditWidgetOutdoorUserData.h"
#include "KorPresetList.h"

using KORVINA::Interface;

namespace {

// Stands for an open upper end in the boxes that have only a lower limit.
const double MAX_VALUE = std::numeric_limits<double>::max();
/*! Lewis relation: vapour transfer coefficient per convective heat transfer coefficient, in s/m per W/m2K. */
const double LEWIS_FACTOR = 6.1e-9;

std::string paraName(Interface::para_t p) {
	return KORVINA::KeywordList::Keyword("Interface::para_t", p);
}

} // namespace


KorInterfaceEditWidgetOutdoorASHRAE160::KorInterfaceEditWidgetOutdoorASHRAE160(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetOutdoorASHRAE160),
	m_heatTransfer(nullptr, nullptr, nullptr)
{
	m_ui->setupUi(this);
	// The widgets exist only after setupUi(), hence the null pointers in the initializer list.
	// This has to come before the presets are added: setupUi() connects the slots by name, and a
	// text change in the h_c box runs updateHeatTransferControls(), which uses m_heatTransfer.
	m_heatTransfer = KorOutdoorHeatTransfer(m_ui->comboBoxOutdoorHc, m_ui->lineEditOutdoorHr, m_ui->lineEditOutdoorAlpha);
	m_ui->lineEditOutdoorHr->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
	m_ui->lineEditOutdoorAlpha->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
	// a negative radiant coefficient would reach the solver
	setupCoefficient(*m_ui->lineEditOutdoorHr);

	// Each text repeats its number, so text and value have to be changed together.
	// QT_TRANSLATE_NOOP only marks the text for translation; the context passed to append() has to
	// match the one named here.
	static const KorPresetList::Preset exposurePresets[] = {
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorASHRAE160", "1.4 - severe exposure, building height < 10 m"), 1.4 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorASHRAE160", "1.4 - severe exposure, building height 10 m to 20 m"), 1.4 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorASHRAE160", "1.0 - medium exposure, building height < 10 m"), 1.0 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorASHRAE160", "1.2 - medium exposure, building height 10 m to 20 m"), 1.2 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorASHRAE160", "0.7 - sheltered exposure, building height < 10 m"), 0.7 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorASHRAE160", "1.0 - sheltered exposure, building height 10 m to 20 m"), 1.0 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorASHRAE160", "1.5 - building height > 20 m, all exposure types"), 1.5 }
	};
	static const KorPresetList::Preset depositionPresets[] = {
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorASHRAE160", "0.35 - wall below steep-slope roof"), 0.35 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorASHRAE160", "0.5 - wall below low-slope roof"), 0.5 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorASHRAE160", "1.0 - wall subject to rain runoff"), 1.0 }
	};
	const char * context = "KorInterfaceEditWidgetOutdoorASHRAE160";
	KorInterfaceEditWidgetOutdoorUserData::addSurfacePresets(m_ui->comboBoxOutdoorHc,
		m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient, m_ui->comboBoxOutdoorSdValue,
		m_ui->comboBoxOutdoorSolarAbsorptionCoefficient, m_ui->comboBoxOutdoorLongWaveEmissivity);
	KorPresetList::append(m_ui->comboBoxOutdoorRainExposureFactor, context, exposurePresets);
	KorPresetList::append(m_ui->comboBoxOutdoorRainDepositionFactor, context, depositionPresets);
	for (Panelo::ValueInputComboBox * box : findChildren<Panelo::ValueInputComboBox *>())
		keepTypedText(box);
	// each box with its range: a value beyond it (also a stored one) is marked
	const QString fraction = tr("Value must be between 0 and 1.");
	const QString positive = tr("A positive numeric value is required.");
	for (Panelo::ValueInputComboBox * box : { m_ui->comboBoxOutdoorHc, m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient,
		m_ui->comboBoxOutdoorSdValue })
		setupCoefficient(*box);
	setupBox(m_ui->comboBoxOutdoorSolarAbsorptionCoefficient, 0, 1, fraction);
	setupBox(m_ui->comboBoxOutdoorLongWaveEmissivity, 0, 1, fraction);
	setupBox(m_ui->comboBoxOutdoorRainExposureFactor, 0, MAX_VALUE, positive);
	setupBox(m_ui->comboBoxOutdoorRainDepositionFactor, 0, MAX_VALUE, positive);
}


KorInterfaceEditWidgetOutdoorASHRAE160::~KorInterfaceEditWidgetOutdoorASHRAE160() {
	delete m_ui;
}


// Works in three steps that build on each other: the check boxes, the numbers (which need the
// long-wave state) and the enabled states. One named flag is enough for the interface to count as
// stored; from then on each box follows its own flag instead of being checked by default.
void KorInterfaceEditWidgetOutdoorASHRAE160::populateUi(const KORVINA::Interface & iface) {
	m_interface = &iface;

	const Interface::flag_t flags[] = { Interface::IF_UseHeatCond, Interface::IF_UseVapDiff,
		Interface::IF_UseShortWaveRadiation, Interface::IF_UseLongWaveRadiation, Interface::IF_UseStandardRain };
	// Paired with flags by index: a new process needs an entry in both arrays and a higher count
	// in the loop below.
	QCheckBox * boxes[] = { m_ui->checkBoxOutdoorHeatConduction, m_ui->checkBoxOutdoorVaporDiffusion,
		m_ui->checkBoxOutdoorShortWaveRadiation, m_ui->checkBoxOutdoorLongWaveRadiation, m_ui->checkBoxOutdoorWindDrivenRain };
	// a new interface (none of the flags named) gets every process
	const bool storedBefore = std::any_of(std::begin(flags), std::end(flags),
		[&iface](Interface::flag_t f) { return !iface.m_flag[f].name.empty(); });
	for (int i = 0; i < 5; ++i) {
		const bool checked = !storedBefore || iface.flagOn(flags[i]);
		// True for the long-wave box alone. Its slot would recompute the heat transfer with the
		// new long-wave state while h_c and h_r still show the previous interface.
		const bool blocked = boxes[i] == m_ui->checkBoxOutdoorLongWaveRadiation;
		const bool wasBlocked = boxes[i]->blockSignals(blocked);
		boxes[i]->setChecked(checked);
		boxes[i]->blockSignals(wasBlocked);
	}

	try {
		// Needs the long-wave box already set. The user-data editor passes AsConvective here, so
		// the two pages ask for different handling of a default total.
		m_heatTransfer.populate(iface, m_ui->checkBoxOutdoorLongWaveRadiation->isChecked(),
			KorOutdoorHeatTransfer::DefaultTotal::SplitToo);
		forgetNumber(m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient);
		m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient->setFromParameter(
			iface.m_para[Interface::IP_OutdoorVaporTransferCoefficient], "s/m",
			KorInterfaceEditWidgetOutdoorUserData::defaultVaporTransferCoefficient(storedBefore));
		m_ui->comboBoxOutdoorSdValue->setFromParameter(iface.m_para[Interface::IP_OutdoorSdValue], "m", 0);
		m_ui->comboBoxOutdoorSolarAbsorptionCoefficient->setFromParameter(
			iface.m_para[Interface::IP_OutdoorAdsorptionCoefficient], "-", 0.7);
		m_ui->comboBoxOutdoorLongWaveEmissivity->setFromParameter(
			iface.m_para[Interface::IP_OutdoorEmissionCoefficient], "-", 0.9);
		m_ui->comboBoxOutdoorRainExposureFactor->setFromParameter(
			iface.m_para[Interface::IP_ASHRAE160RainExposureFactor], "-", 1);
		m_ui->comboBoxOutdoorRainDepositionFactor->setFromParameter(
			iface.m_para[Interface::IP_ASHRAE160RainDepositionFactor], "-", 0.5);
		updateHeatTransferControls();
	}
	catch (ZEK::Exception & ex) {
		// A failing parameter ends the try block, so the boxes after it keep their former
		// contents. The slots below still run, and the enabled states match the check boxes even
		// then.
		ex.writeMessageStack();
		ZEK::postMessage("Invalid parameter unit in Interface definition.", ZEK::MessageType::Error,
			"[KorInterfaceEditWidgetOutdoorASHRAE160::populateUi]", -1);
	}

	// setChecked() emits toggled() only when the state changes, and the long-wave box was
	// silenced, so the slots are called directly to bring the inputs in line in either case.
	on_checkBoxOutdoorHeatConduction_toggled(m_ui->checkBoxOutdoorHeatConduction->isChecked());
	on_checkBoxOutdoorVaporDiffusion_toggled(m_ui->checkBoxOutdoorVaporDiffusion->isChecked());
	on_checkBoxOutdoorShortWaveRadiation_toggled(m_ui->checkBoxOutdoorShortWaveRadiation->isChecked());
	on_checkBoxOutdoorLongWaveRadiation_toggled(m_ui->checkBoxOutdoorLongWaveRadiation->isChecked());
	on_checkBoxOutdoorWindDrivenRain_toggled(m_ui->checkBoxOutdoorWindDrivenRain->isChecked());
}


// Writes a process only if its input is enabled, which the slots tie to the check box. Qt also
// reports a widget as disabled when its parent is, so the page itself must be enabled when this
// runs. For a process that is off only the flag is cleared; its numbers already in iface are left
// as they are.
void KorInterfaceEditWidgetOutdoorASHRAE160::storeInterface(KORVINA::Interface & iface) {
	iface.m_type = Interface::IT_EngineeringOutdoor;
	iface.m_otherSideType = Interface::OST_SideOutdoor;
	iface.m_climateTypeOutdoor = Interface::CTO_OutdoorASHRAE160;
	for (Interface::flag_t f : { Interface::IF_UseHeatCond, Interface::IF_UseVapDiff,
		Interface::IF_UseShortWaveRadiation, Interface::IF_UseLongWaveRadiation, Interface::IF_UseStandardRain })
	{
		iface.m_flag[f] = ZEK::Flag();
	}

	if (m_ui->comboBoxOutdoorHc->isEnabled()) {
		setFlag(iface, Interface::IF_UseHeatCond, true);
		iface.m_para[Interface::IP_OutdoorHeatTransferCoefficient].set(paraName(Interface::IP_OutdoorHeatTransferCoefficient),
			m_heatTransfer.effective(), ZEK::Unit("W/m2K"));
		iface.m_para[Interface::IP_OutdoorConvectiveHeatTransferCoefficient].set(
			paraName(Interface::IP_OutdoorConvectiveHeatTransferCoefficient), m_heatTransfer.convective(), ZEK::Unit("W/m2K"));
		// The condition is validity, not the enabled state: with long-wave radiation on, h_r is
		// disabled, yet its number is still stored and is there again when that process is
		// switched off.
		if (m_ui->lineEditOutdoorHr->isValid())
			iface.m_para[Interface::IP_OutdoorRadiantHeatTransferCoefficient].set(
				paraName(Interface::IP_OutdoorRadiantHeatTransferCoefficient), m_heatTransfer.radiant(), ZEK::Unit("W/m2K"));
	}
	if (m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient->isEnabled()) {
		setFlag(iface, Interface::IF_UseVapDiff, true);
		iface.m_para[Interface::IP_OutdoorVaporTransferCoefficient].set(paraName(Interface::IP_OutdoorVaporTransferCoefficient),
			heldNumber(m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient), ZEK::Unit("s/m"));
		iface.m_para[Interface::IP_OutdoorSdValue].set(paraName(Interface::IP_OutdoorSdValue),
			m_ui->comboBoxOutdoorSdValue->value(), ZEK::Unit("m"));
	}
	if (m_ui->comboBoxOutdoorSolarAbsorptionCoefficient->isEnabled()) {
		setFlag(iface, Interface::IF_UseShortWaveRadiation, true);
		iface.m_para[Interface::IP_OutdoorAdsorptionCoefficient].set(paraName(Interface::IP_OutdoorAdsorptionCoefficient),
			m_ui->comboBoxOutdoorSolarAbsorptionCoefficient->value(), ZEK::Unit("-"));
	}
	if (m_ui->comboBoxOutdoorLongWaveEmissivity->isEnabled()) {
		setFlag(iface, Interface::IF_UseLongWaveRadiation, true);
		iface.m_para[Interface::IP_OutdoorEmissionCoefficient].set(paraName(Interface::IP_OutdoorEmissionCoefficient),
			m_ui->comboBoxOutdoorLongWaveEmissivity->value(), ZEK::Unit("-"));
	}
	// Both rain factors hang on one check box, so the state of the first stands for both.
	if (m_ui->comboBoxOutdoorRainExposureFactor->isEnabled()) {
		setFlag(iface, Interface::IF_UseStandardRain, true);
		iface.m_para[Interface::IP_ASHRAE160RainExposureFactor].set(paraName(Interface::IP_ASHRAE160RainExposureFactor),
			m_ui->comboBoxOutdoorRainExposureFactor->value(), ZEK::Unit("-"));
		iface.m_para[Interface::IP_ASHRAE160RainDepositionFactor].set(paraName(Interface::IP_ASHRAE160RainDepositionFactor),
			m_ui->comboBoxOutdoorRainDepositionFactor->value(), ZEK::Unit("-"));
	}
	// a record with every process switched off says so (without any flag it would reopen as new)
	nameProcessesOffWhenNoneOn(iface, { Interface::IF_UseHeatCond, Interface::IF_UseVapDiff,
		Interface::IF_UseShortWaveRadiation, Interface::IF_UseLongWaveRadiation, Interface::IF_UseStandardRain });
}


// The note needs more height the narrower it gets, so its minimum height is worked out again from
// the current width on each resize. Nothing is set while the label has no width.
void KorInterfaceEditWidgetOutdoorASHRAE160::resizeEvent(QResizeEvent * event) {
	KorInterfaceEditWidgetBase::resizeEvent(event);
	QLabel * note = m_ui->labelRainModelNote;
	if (note->width() > 0)
		note->setMinimumHeight(note->heightForWidth(note->width()));
}


// Tests the inputs in turn and stops at the first that fails; the && chain at the end leaves the
// later boxes untested until the next call.
bool KorInterfaceEditWidgetOutdoorASHRAE160::checkInput() {
	m_heatTransfer.judgeWhenChanged(m_ui->checkBoxOutdoorLongWaveRadiation->isChecked());
	if (!checkCoefficient(m_ui->comboBoxOutdoorHc))
		return false;
	// A disabled h_r is not tested, so a bad number there cannot block the page while heat
	// exchange is off or long-wave radiation is modelled separately.
	if (m_ui->lineEditOutdoorHr->isEnabled() && judgedByField(m_ui->lineEditOutdoorHr)
		&& !m_ui->lineEditOutdoorHr->isValid())
	{
		m_ui->lineEditOutdoorHr->selectAll();
		m_ui->lineEditOutdoorHr->setFocus();
		Panelo::Dialogs::critical(this, tr("Invalid input"),
			coefficientRule());
		return false;
	}
	return checkCoefficient(m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient)
		&& checkCoefficient(m_ui->comboBoxOutdoorSdValue)
		&& checkBox(m_ui->comboBoxOutdoorSolarAbsorptionCoefficient)
		&& checkBox(m_ui->comboBoxOutdoorLongWaveEmissivity)
		&& checkBox(m_ui->comboBoxOutdoorRainExposureFactor)
		&& checkBox(m_ui->comboBoxOutdoorRainDepositionFactor);
}


// h_c and the effective coefficient follow the heat box; h_r also needs the long-wave box to be
// off. With both boxes checked, h_c stays editable and h_r is greyed out; with the heat box off,
// all three are disabled whatever the long-wave box says.
void KorInterfaceEditWidgetOutdoorASHRAE160::updateHeatTransferControls() {
	const bool heat = m_ui->checkBoxOutdoorHeatConduction->isChecked();
	const bool longWave = m_ui->checkBoxOutdoorLongWaveRadiation->isChecked();
	m_ui->labelOutdoorHc->setEnabled(heat);
	m_ui->comboBoxOutdoorHc->setEnabled(heat);
	m_ui->labelOutdoorHr->setEnabled(heat && !longWave);
	m_ui->lineEditOutdoorHr->setEnabled(heat && !longWave);
	m_ui->labelOutdoorAlpha->setEnabled(heat);
	m_ui->lineEditOutdoorAlpha->setEnabled(heat);
	// with long-wave exchange modelled on its own, the radiant part is not counted
	m_heatTransfer.update(longWave);
}


void KorInterfaceEditWidgetOutdoorASHRAE160::on_checkBoxOutdoorHeatConduction_toggled(bool checked) {
	m_ui->labelOutdoorAlpha->setEnabled(checked);
	m_ui->comboBoxOutdoorHc->setEnabled(checked);
	updateHeatTransferControls();
}


// The enabled state set here is also what storeInterface() reads. The Lewis button goes with it
// because it writes into the vapour box.
void KorInterfaceEditWidgetOutdoorASHRAE160::on_checkBoxOutdoorVaporDiffusion_toggled(bool checked) {
	m_ui->labelOutdoorVaporDiffusionExchangeCoefficient->setEnabled(checked);
	m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient->setEnabled(checked);
	m_ui->labelOutdoorVaporDiffusionSdValue->setEnabled(checked);
	m_ui->comboBoxOutdoorSdValue->setEnabled(checked);
	m_ui->pushButtonApplyLewis->setEnabled(checked);
}


void KorInterfaceEditWidgetOutdoorASHRAE160::on_checkBoxOutdoorShortWaveRadiation_toggled(bool checked) {
	m_ui->labelOutdoorSolarAbsorptionCoefficient->setEnabled(checked);
	m_ui->comboBoxOutdoorSolarAbsorptionCoefficient->setEnabled(checked);
}


// Acts on two groups: emissivity is enabled as h_r is disabled, so that radiant exchange is not
// counted twice.
void KorInterfaceEditWidgetOutdoorASHRAE160::on_checkBoxOutdoorLongWaveRadiation_toggled(bool checked) {
	m_ui->labelOutdoorLongWaveEmissivity->setEnabled(checked);
	m_ui->comboBoxOutdoorLongWaveEmissivity->setEnabled(checked);
	updateHeatTransferControls();
}


void KorInterfaceEditWidgetOutdoorASHRAE160::on_checkBoxOutdoorWindDrivenRain_toggled(bool checked) {
	m_ui->labelOutdoorRainExposureFactor->setEnabled(checked);
	m_ui->comboBoxOutdoorRainExposureFactor->setEnabled(checked);
	m_ui->labelOutdoorRainDepositionFactor->setEnabled(checked);
	m_ui->comboBoxOutdoorRainDepositionFactor->setEnabled(checked);
	m_ui->labelRainModelNote->setEnabled(checked);
}


// With h_c = 12 W/m2K the result is 12 * 6.1e-9 = 7.32e-8 s/m, close to the typical preset of
// 7.5e-8. It is worked out once per click: a later change of h_c does not bring the vapour
// coefficient along.
void KorInterfaceEditWidgetOutdoorASHRAE160::on_pushButtonApplyLewis_clicked() {
	// the product of the number h_c holds, kept in full while the box shows it
	showNumber(m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient, m_heatTransfer.convective() * LEWIS_FACTOR);
	markTyped(m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient);	// the user's choice
}


// Follows the text itself, so the effective coefficient is already updated while a number is being
// typed.
void KorInterfaceEditWidgetOutdoorASHRAE160::on_comboBoxOutdoorHc_currentTextChanged(const QString & /*arg1*/) {
	updateHeatTransferControls();
}


void KorInterfaceEditWidgetOutdoorASHRAE160::on_lineEditOutdoorHr_editingFinishedSuccessfully() {
	updateHeatTransferControls();
}
