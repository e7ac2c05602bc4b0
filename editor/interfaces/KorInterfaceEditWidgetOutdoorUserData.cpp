/*
 * Edits an outdoor interface with user-given surface coefficients and a rain sheltering
 * coefficient, and supplies the surface presets and the vapour default that the ASHRAE 160 editor
 * uses as well. A check box toggles its slot, the slot sets the enabled state of the inputs, and
 * storeInterface() writes just the processes whose input is enabled. h_c, h_r and the effective
 * coefficient are kept together by m_heatTransfer, which has to be told about each change of the
 * long-wave box. The climate model itself is not written here, so the caller has to set it.
 */
#include "KorInterfaceEditWidgetOutdoorUserData.h"
#include "ui_KorInterfaceEditWidgetOutdoorUserData.h"

#include <algorithm>
#include <limits>

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/KeywordList.h>
#include <Panelo/Dialogs.h>
#include <ZEK/Exception.h>
#include <ZEK/Unit.h>
#include <ZEK/Flag.h>
#include <ZEK/MessageRouter.h>

#include "KorBoundaryConditionWidgetLongWaveRadiation.h"
#include "KorBoundaryConditionWidgetShortWaveRadiation.h"
#include "KorPresetList.h"

using KORVINA::Interface;

namespace {

/*! Lewis relation: vapour transfer coefficient per convective heat transfer coefficient, in s/m per W/m2K. */
const double LEWIS_FACTOR = 6.1e-9;
/*! The typical vapour transfer coefficient of the presets, in s/m. */
const double TYPICAL_VAPOR_TRANSFER_COEFFICIENT = 7.5e-8;

// Takes the stored name from the keyword list, so that it cannot drift away from the enum.
std::string paraName(Interface::para_t p) {
	return KORVINA::KeywordList::Keyword("Interface::para_t", p);
}

} // namespace


KorInterfaceEditWidgetOutdoorUserData::KorInterfaceEditWidgetOutdoorUserData(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetOutdoorUserData),
	m_heatTransfer(nullptr, nullptr, nullptr)
{
	m_ui->setupUi(this);
	// Replaces the null pointers of the initializer list now that the widgets exist; a slot that
	// calls update() relies on them.
	m_heatTransfer = KorOutdoorHeatTransfer(m_ui->comboBoxOutdoorHc, m_ui->lineEditOutdoorHr, m_ui->lineEditOutdoorAlpha);
	m_ui->lineEditOutdoorHr->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
	m_ui->lineEditOutdoorAlpha->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
	// a negative radiant coefficient would reach the solver
	setupCoefficient(*m_ui->lineEditOutdoorHr);

	addSurfacePresets(m_ui->comboBoxOutdoorHc, m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient,
		m_ui->comboBoxOutdoorSdValue, m_ui->comboBoxOutdoorSolarAbsorptionCoefficient, m_ui->comboBoxOutdoorLongWaveEmissivity);
	static const KorPresetList::Preset shelteringPresets[] = {
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorUserData", "0.7 - vertical wall"), 0.7 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorUserData", "1.0 - horizontal surface/roof"), 1 }
	};
	KorPresetList::append(m_ui->comboBoxOutdoorShelteringCoefficient, "KorInterfaceEditWidgetOutdoorUserData", shelteringPresets);
	// Found by type, so a value box added to the form is covered without a change here; its range
	// still needs a line of its own below.
	for (Panelo::ValueInputComboBox * box : findChildren<Panelo::ValueInputComboBox *>())
		keepTypedText(box);
	// each box with its range: a value beyond it (also a stored one) is marked
	const QString fraction = tr("Value must be between 0 and 1.");
	for (Panelo::ValueInputComboBox * box : { m_ui->comboBoxOutdoorHc, m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient,
		m_ui->comboBoxOutdoorSdValue })
		setupCoefficient(*box);
	setupBox(m_ui->comboBoxOutdoorSolarAbsorptionCoefficient, 0, 1, fraction);
	setupBox(m_ui->comboBoxOutdoorLongWaveEmissivity, 0, 1, fraction);
	setupBox(m_ui->comboBoxOutdoorShelteringCoefficient, 0, 1, fraction);
}


// Shared with the ASHRAE 160 editor, so a preset changed here changes on both pages. The texts
// stay in the translation context of this class whichever page shows them. The boxes are only
// appended to, so calling this twice for the same box would list the presets twice.
void KorInterfaceEditWidgetOutdoorUserData::addSurfacePresets(QComboBox * hc, QComboBox * vapor, QComboBox * sd,
	QComboBox * absorption, QComboBox * emissivity)
{
	static const KorPresetList::Preset hcPresets[] = {
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorUserData", "12 - typical value according to EN ISO 15026/WTA 6.2/DIN 4108-3"), 12 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorUserData", "20 - high exposure/wind situation (EN ISO 6946)"), 20 }
	};
	// Uses the named constant because a new interface starts with the same number, which keeps the
	// default and the listed preset equal.
	static const KorPresetList::Preset vaporPresets[] = {
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorUserData", "7.5e-8 - typical value according to EN ISO 15026/WTA 6.2/DIN 4108-3"),
			TYPICAL_VAPOR_TRANSFER_COEFFICIENT }
	};
	static const KorPresetList::Preset sdPresets[] = {
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorUserData", "0 - no additional resistance"), 0 },
		{ QT_TRANSLATE_NOOP("KorInterfaceEditWidgetOutdoorUserData", "5 - regular paint"), 5 }
	};
	const char * context = "KorInterfaceEditWidgetOutdoorUserData";
	KorPresetList::append(hc, context, hcPresets);
	KorPresetList::append(vapor, context, vaporPresets);
	KorPresetList::append(sd, context, sdPresets);
	KorBoundaryConditionWidgetShortWaveRadiation::addAbsorptionPresets(absorption);
	KorBoundaryConditionWidgetLongWaveRadiation::addEmissivityPresets(emissivity);
}


// Gives the value to show when the interface holds no vapour coefficient. A new interface gets the
// typical 7.5e-8 s/m; one stored before gets the default of InterfaceDataOutdoorUser, so that the
// page does not present the preset as if it had been stored.
double KorInterfaceEditWidgetOutdoorUserData::defaultVaporTransferCoefficient(bool storedBefore) {
	return storedBefore ? KORVINA::InterfaceDataOutdoorUser().m_vaporTransferCoefficient : TYPICAL_VAPOR_TRANSFER_COEFFICIENT;
}


KorInterfaceEditWidgetOutdoorUserData::~KorInterfaceEditWidgetOutdoorUserData() {
	delete m_ui;
}


// Sets the check boxes, then the numbers, then the enabled states. The order matters because
// m_heatTransfer.populate() takes the long-wave state from its box, and the slots at the end work
// on the numbers just filled in.
void KorInterfaceEditWidgetOutdoorUserData::populateUi(const KORVINA::Interface & iface) {
	m_interface = &iface;

	const Interface::flag_t flags[] = { Interface::IF_UseHeatCond, Interface::IF_UseVapDiff,
		Interface::IF_UseShortWaveRadiation, Interface::IF_UseLongWaveRadiation, Interface::IF_UseStandardRain };
	QCheckBox * boxes[] = { m_ui->checkBoxOutdoorHeatConduction, m_ui->checkBoxOutdoorVaporDiffusion,
		m_ui->checkBoxOutdoorShortWaveRadiation, m_ui->checkBoxOutdoorLongWaveRadiation, m_ui->checkBoxOutdoorWindDrivenRain };
	// a new interface (none of the flags named) gets every process
	const bool storedBefore = std::any_of(std::begin(flags), std::end(flags),
		[&iface](Interface::flag_t f) { return !iface.m_flag[f].name.empty(); });
	// An interface stored with all processes off still has named flags, so storedBefore is true
	// and the five boxes reopen unchecked; with no named flag they would all be checked.
	for (int i = 0; i < 5; ++i) {
		const bool checked = !storedBefore || iface.flagOn(flags[i]);
		const bool blocked = boxes[i] == m_ui->checkBoxOutdoorLongWaveRadiation;
		// Only the long-wave box is silenced here, since its slot would update the heat transfer
		// before the new h_c and h_r are in place. The former blocking state is put back
		// afterwards.
		const bool wasBlocked = boxes[i]->blockSignals(blocked);
		boxes[i]->setChecked(checked);
		boxes[i]->blockSignals(wasBlocked);
	}

	try {
		m_heatTransfer.populate(iface, m_ui->checkBoxOutdoorLongWaveRadiation->isChecked(),
			KorOutdoorHeatTransfer::DefaultTotal::AsConvective);
		// Drops the number held for this box, so that heldNumber() does not return one that
		// belongs to the interface shown before.
		forgetNumber(m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient);
		m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient->setFromParameter(
			iface.m_para[Interface::IP_OutdoorVaporTransferCoefficient], "s/m", defaultVaporTransferCoefficient(storedBefore));
		m_ui->comboBoxOutdoorSdValue->setFromParameter(iface.m_para[Interface::IP_OutdoorSdValue], "m", 0);
		m_ui->comboBoxOutdoorSolarAbsorptionCoefficient->setFromParameter(
			iface.m_para[Interface::IP_OutdoorAdsorptionCoefficient], "-", 0.7);
		m_ui->comboBoxOutdoorLongWaveEmissivity->setFromParameter(
			iface.m_para[Interface::IP_OutdoorEmissionCoefficient], "-", 0.9);
		m_ui->comboBoxOutdoorShelteringCoefficient->setFromParameter(
			iface.m_para[Interface::IP_OutdoorRainShelteringCoefficient], "-", 0.7);
		updateHeatTransferControls();
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		ZEK::postMessage("Invalid parameter unit in Interface definition.", ZEK::MessageType::Error,
			"[KorInterfaceEditWidgetOutdoorUserData::populateUi]", -1);
	}

	// Needed even if no box changed: toggled() is not emitted for an unchanged state, and the
	// enabled states decide what storeInterface() writes.
	on_checkBoxOutdoorHeatConduction_toggled(m_ui->checkBoxOutdoorHeatConduction->isChecked());
	on_checkBoxOutdoorVaporDiffusion_toggled(m_ui->checkBoxOutdoorVaporDiffusion->isChecked());
	on_checkBoxOutdoorShortWaveRadiation_toggled(m_ui->checkBoxOutdoorShortWaveRadiation->isChecked());
	on_checkBoxOutdoorLongWaveRadiation_toggled(m_ui->checkBoxOutdoorLongWaveRadiation->isChecked());
	on_checkBoxOutdoorWindDrivenRain_toggled(m_ui->checkBoxOutdoorWindDrivenRain->isChecked());
}


// Sets type and side but not m_climateTypeOutdoor, unlike the ASHRAE 160 editor; the outdoor page
// writes the model before it calls this. Flags are rebuilt from scratch, while parameters of a
// process that is off keep what iface already had.
void KorInterfaceEditWidgetOutdoorUserData::storeInterface(KORVINA::Interface & iface) {
	iface.m_type = Interface::IT_EngineeringOutdoor;
	iface.m_otherSideType = Interface::OST_SideOutdoor;
	for (Interface::flag_t f : { Interface::IF_UseHeatCond, Interface::IF_UseVapDiff,
		Interface::IF_UseShortWaveRadiation, Interface::IF_UseLongWaveRadiation, Interface::IF_UseStandardRain })
	{
		// Cleared first so that no flag from an earlier state survives for a process that is now
		// off.
		iface.m_flag[f] = ZEK::Flag();
	}

	if (m_ui->comboBoxOutdoorHc->isEnabled()) {
		setFlag(iface, Interface::IF_UseHeatCond, true);
		iface.m_para[Interface::IP_OutdoorHeatTransferCoefficient].set(paraName(Interface::IP_OutdoorHeatTransferCoefficient),
			m_heatTransfer.effective(), ZEK::Unit("W/m2K"));
		iface.m_para[Interface::IP_OutdoorConvectiveHeatTransferCoefficient].set(
			paraName(Interface::IP_OutdoorConvectiveHeatTransferCoefficient), m_heatTransfer.convective(), ZEK::Unit("W/m2K"));
		// An invalid h_r is skipped, and a radiant coefficient already in iface then stays. A
		// valid one is stored even while long-wave radiation keeps the field disabled.
		if (m_ui->lineEditOutdoorHr->isValid())
			iface.m_para[Interface::IP_OutdoorRadiantHeatTransferCoefficient].set(
				paraName(Interface::IP_OutdoorRadiantHeatTransferCoefficient), m_heatTransfer.radiant(), ZEK::Unit("W/m2K"));
	}
	if (m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient->isEnabled()) {
		setFlag(iface, Interface::IF_UseVapDiff, true);
		// Not value(): after the Lewis button the box may show fewer digits than the product that
		// is to be stored.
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
	// Sets the same rain flag as the ASHRAE 160 editor but stores a different parameter, so the
	// flag alone does not tell which rain factors apply.
	if (m_ui->comboBoxOutdoorShelteringCoefficient->isEnabled()) {
		setFlag(iface, Interface::IF_UseStandardRain, true);
		iface.m_para[Interface::IP_OutdoorRainShelteringCoefficient].set(paraName(Interface::IP_OutdoorRainShelteringCoefficient),
			m_ui->comboBoxOutdoorShelteringCoefficient->value(), ZEK::Unit("-"));
	}
	// a record with every process switched off says so (without any flag it would reopen as new)
	nameProcessesOffWhenNoneOn(iface, { Interface::IF_UseHeatCond, Interface::IF_UseVapDiff,
		Interface::IF_UseShortWaveRadiation, Interface::IF_UseLongWaveRadiation, Interface::IF_UseStandardRain });
}


// Goes through the inputs in a fixed order and returns at the first failure, so the user deals
// with one input at a time.
bool KorInterfaceEditWidgetOutdoorUserData::checkInput() {
	m_heatTransfer.judgeWhenChanged(m_ui->checkBoxOutdoorLongWaveRadiation->isChecked());
	if (!checkCoefficient(m_ui->comboBoxOutdoorHc))
		return false;
	// h_r counts only while it is enabled, that is with heat exchange on and long-wave radiation
	// off.
	if (m_ui->lineEditOutdoorHr->isEnabled() && judgedByField(m_ui->lineEditOutdoorHr)
		&& !m_ui->lineEditOutdoorHr->isValid())
	{
		// Selected and focused before the message, so that typing after it replaces the bad
		// number.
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
		&& checkBox(m_ui->comboBoxOutdoorShelteringCoefficient);
}


// The one place where the two check boxes are combined. Heat on and long-wave off enables h_r;
// heat on and long-wave on leaves h_c and the effective coefficient enabled without it; heat off
// disables all three.
void KorInterfaceEditWidgetOutdoorUserData::updateHeatTransferControls() {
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


void KorInterfaceEditWidgetOutdoorUserData::on_checkBoxOutdoorHeatConduction_toggled(bool checked) {
	m_ui->labelOutdoorAlpha->setEnabled(checked);
	m_ui->comboBoxOutdoorHc->setEnabled(checked);
	updateHeatTransferControls();
}


// The sd value and the Lewis button have no switch of their own and follow the vapour box.
void KorInterfaceEditWidgetOutdoorUserData::on_checkBoxOutdoorVaporDiffusion_toggled(bool checked) {
	m_ui->labelOutdoorVaporDiffusionExchangeCoefficient->setEnabled(checked);
	m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient->setEnabled(checked);
	m_ui->labelOutdoorVaporDiffusionSdValue->setEnabled(checked);
	m_ui->comboBoxOutdoorSdValue->setEnabled(checked);
	m_ui->pushButtonApplyLewis->setEnabled(checked);
}


void KorInterfaceEditWidgetOutdoorUserData::on_checkBoxOutdoorShortWaveRadiation_toggled(bool checked) {
	m_ui->labelOutdoorSolarAbsorptionCoefficient->setEnabled(checked);
	m_ui->comboBoxOutdoorSolarAbsorptionCoefficient->setEnabled(checked);
}


// Has to update the heat controls as well, because this box also decides whether h_r is editable
// and counted.
void KorInterfaceEditWidgetOutdoorUserData::on_checkBoxOutdoorLongWaveRadiation_toggled(bool checked) {
	m_ui->labelOutdoorLongWaveEmissivity->setEnabled(checked);
	m_ui->comboBoxOutdoorLongWaveEmissivity->setEnabled(checked);
	updateHeatTransferControls();
}


// storeInterface() takes the rain process as on exactly when the sheltering box is enabled, so
// this slot must stay in step with the check box.
void KorInterfaceEditWidgetOutdoorUserData::on_checkBoxOutdoorWindDrivenRain_toggled(bool checked) {
	m_ui->labelOutdoorShelteringCoefficient->setEnabled(checked);
	m_ui->comboBoxOutdoorShelteringCoefficient->setEnabled(checked);
}


// With h_c = 20 W/m2K this gives 20 * 6.1e-9 = 1.22e-7 s/m, about 1.6 times the typical preset.
// Only the convective part enters, so h_r has no influence on the result.
void KorInterfaceEditWidgetOutdoorUserData::on_pushButtonApplyLewis_clicked() {
	// the product of the number h_c holds, kept in full while the box shows it
	showNumber(m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient, m_heatTransfer.convective() * LEWIS_FACTOR);
	markTyped(m_ui->comboBoxOutdoorVaporDiffusionExchangeCoefficient);	// the user's choice
}


void KorInterfaceEditWidgetOutdoorUserData::on_comboBoxOutdoorHc_currentTextChanged(const QString & /*arg1*/) {
	updateHeatTransferControls();
}


// Unlike h_c, h_r takes effect when its edit ends, not with each keystroke.
void KorInterfaceEditWidgetOutdoorUserData::on_lineEditOutdoorHr_editingFinishedSuccessfully() {
	updateHeatTransferControls();
}
