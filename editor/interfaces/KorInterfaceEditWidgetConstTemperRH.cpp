/*
 * Puts a constant surface climate into line edits and writes the edited numbers back into an
 * interface. setData() first locks the widget and hides the ground controls, then fills it by the
 * key's type: indoor and ground through a helper each, outdoor directly. storeInterface() reads
 * the fields and picks its branch by the type of the interface it receives, so that type must
 * agree with the last setData() call. For ground models the capillary pressure is the quantity
 * that is stored; the relative humidity only mirrors it, and two slots keep both fields in step
 * after typing.
 */
#include "KorInterfaceEditWidgetConstTemperRH.h"
#include "ui_KorInterfaceEditWidgetConstTemperRH.h"

#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Unit.h>
#include <KORVINA/DefaultClimateData.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/InterfaceModelKey.h>

using KORVINA::Interface;

KorInterfaceEditWidgetConstTemperRH::KorInterfaceEditWidgetConstTemperRH(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetConstTemperRH)
{
	m_ui->setupUi(this);
	m_ui->lineEditTemperature->setup(-40, 100, tr("Must be a value between -40 and 100 °C."), true, true);
	m_ui->lineEditRelativeHumidity->setup(0, 100, tr("Must be a value between 0 and 100 %."), true, true);
	// Four decimals matter near saturation: by the Kelvin equation at 20 °C, -10000 Pa corresponds
	// to about 99.9926 %, which two decimals would show as 99.99.
	m_ui->lineEditRelativeHumidity->setFormat('f', 4);
	m_ui->lineEditGroundCapillaryPressure->setup(-1e9, -1, tr("Must be a value between -1e9 and -1 Pa."), true, true);
	m_ui->lineEditGroundCapillaryPressure->setFormat('f', 0);
	setupCoefficient(*m_ui->lineEditHeatConductionCoefficient);
	setupCoefficient(*m_ui->lineEditVaporDiffusionCoefficient);

	// The ground controls stay hidden until setData() receives a ground key.
	m_ui->checkBoxGroundLiquidTransport->setVisible(false);
	m_ui->labelGroundCapillaryPressure->setVisible(false);
	m_ui->lineEditGroundCapillaryPressure->setVisible(false);
	m_ui->checkBoxGroundLiquidTransport->setEnabled(false);
	m_ui->labelGroundCapillaryPressure->setEnabled(false);
	m_ui->lineEditGroundCapillaryPressure->setEnabled(true);
	m_ui->lineEditGroundCapillaryPressure->setReadOnly(true);

	// toggled() also fires when setGroundData() changes the check mark, so the lock of the
	// pressure field follows both the user and the loaded interface.
	connect(m_ui->checkBoxGroundLiquidTransport, &QCheckBox::toggled,
			this, &KorInterfaceEditWidgetConstTemperRH::updateGroundLiquidControls);
	connect(m_ui->lineEditRelativeHumidity, &Panelo::ValidatingLineEdit::editingFinishedSuccessfully,
			this, &KorInterfaceEditWidgetConstTemperRH::updateGroundMoistureFieldsFromRelativeHumidity);
	connect(m_ui->lineEditGroundCapillaryPressure, &Panelo::ValidatingLineEdit::editingFinishedSuccessfully,
			this, &KorInterfaceEditWidgetConstTemperRH::updateGroundMoistureFieldsFromCapillaryPressure);
}


KorInterfaceEditWidgetConstTemperRH::~KorInterfaceEditWidgetConstTemperRH() {
	delete m_ui;
}


void KorInterfaceEditWidgetConstTemperRH::populateUi(const KORVINA::Interface & /*iface*/) {
}


// The reset must come before the switch, because the branches only change what differs from it.
// Without it, going from a ground model to an outdoor one would leave the ground controls visible
// and the humidity editable.
void KorInterfaceEditWidgetConstTemperRH::setData(const KORVINA::Interface * iface, const KORVINA::InterfaceModelKey & key) {
	// common start: everything read-only, the ground controls hidden
	m_ui->label_4->setText(tr("Temperature [C]:"));
	m_ui->lineEditTemperature->setVisible(true);
	m_ui->lineEditTemperature->setEnabled(true);
	m_ui->lineEditTemperature->setReadOnly(true);
	m_ui->lineEditRelativeHumidity->setReadOnly(true);
	m_ui->lineEditHeatConductionCoefficient->setReadOnly(true);
	m_ui->lineEditVaporDiffusionCoefficient->setReadOnly(true);
	m_ui->checkBoxGroundLiquidTransport->setVisible(false);
	m_ui->checkBoxGroundLiquidTransport->setEnabled(false);
	m_ui->labelGroundCapillaryPressure->setVisible(false);
	m_ui->labelGroundCapillaryPressure->setEnabled(false);
	m_ui->lineEditGroundCapillaryPressure->setVisible(false);
	m_ui->lineEditGroundCapillaryPressure->setEnabled(false);
	m_ui->lineEditGroundCapillaryPressure->setReadOnly(true);

	switch (key.m_type) {
		case Interface::IT_EngineeringIndoor:
			setIndoorData(iface, key.m_climateTypeIndoor);
			break;

		case Interface::IT_EngineeringOutdoor: {
			const KORVINA::DefaultClimateData d = KORVINA::defaultOutdoorClimateData(key.m_climateTypeOutdoor);
			// The defaults hold kelvin and fractions while the fields show °C and percent: 268.15
			// K appears as -5 and 0.8 as 80.
			showValue(m_ui->lineEditTemperature, d.m_temperature - 273.15);
			showValue(m_ui->lineEditRelativeHumidity, d.m_relativeHumidity * 100);
			// One field shows the total surface coefficient, so the convective and radiant parts
			// are added; storeInterface() writes nothing back for outdoor interfaces.
			showValue(m_ui->lineEditHeatConductionCoefficient, d.m_convectiveHeatTransferCoefficient
															  + d.m_radiantHeatTransferCoefficient);
			showValue(m_ui->lineEditVaporDiffusionCoefficient, d.m_vaporTransferCoefficient);
		} break;

		case Interface::IT_GroundContact:
			setGroundData(iface, key.m_climateTypeGround);
			break;

		// Other types keep the texts of the previous model, locked by the reset above.
		default:
			break;
	}
}


// Shows the defaults of the indoor model and, for the user-data model only, replaces them with the
// custom parameters that the interface has set. A parameter that is not set keeps its default, so
// a partly filled interface still gives four values.
void KorInterfaceEditWidgetConstTemperRH::setIndoorData(const KORVINA::Interface * iface, int climateTypeIndoor) {
	const bool userData = climateTypeIndoor == Interface::CTI_IndoorUserData;
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditTemperature, m_ui->lineEditRelativeHumidity,
			m_ui->lineEditHeatConductionCoefficient, m_ui->lineEditVaporDiffusionCoefficient })
		edit->setReadOnly(!userData);

	const KORVINA::InterfaceDataIndoorUser defaults(climateTypeIndoor);
	double temperature = defaults.m_temperature - 273.15;
	double relHum = defaults.m_relativeHumidity * 100;
	double heatTransfer = defaults.m_heatTransferCoefficient;
	double vaporTransfer = defaults.m_vaporTransferCoefficient;
	// Custom parameters of an interface are ignored while a standard model is selected, even if
	// they are set.
	if (userData && iface != nullptr) {
		try {
			const ZEK::Parameter * para = iface->m_para;
			// The values are read into temporaries and taken over together after the last
			// conversion. If the third one throws, the first two are dropped as well and all four
			// fields show defaults, never a mixture.
			double t = temperature, rh = relHum, h = heatTransfer, b = vaporTransfer;
			if (iface->paraSet(Interface::IP_CustomIndoorTemperature))
				t = para[Interface::IP_CustomIndoorTemperature].get_value(ZEK::Unit("C"));
			if (iface->paraSet(Interface::IP_CustomIndoorRelativeHumidity))
				rh = para[Interface::IP_CustomIndoorRelativeHumidity].get_value(ZEK::Unit("%"));
			if (iface->paraSet(Interface::IP_CustomIndoorHeatTransferCoefficient))
				h = para[Interface::IP_CustomIndoorHeatTransferCoefficient].get_value(ZEK::Unit("W/m2K"));
			if (iface->paraSet(Interface::IP_CustomIndoorVaporTransferCoefficient))
				b = para[Interface::IP_CustomIndoorVaporTransferCoefficient].get_value(ZEK::Unit("s/m"));
			temperature = t;
			relHum = rh;
			heatTransfer = h;
			vaporTransfer = b;
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			ZEK::postMessage(tr("Invalid data in Interface definition.").toStdString(), ZEK::MessageType::Error,
							 "[KorInterfaceEditWidgetConstTemperRH::setData]", -1);
		}
	}
	showValue(m_ui->lineEditTemperature, temperature);
	showValue(m_ui->lineEditRelativeHumidity, relHum);
	showValue(m_ui->lineEditHeatConductionCoefficient, heatTransfer);
	showValue(m_ui->lineEditVaporDiffusionCoefficient, vaporTransfer);
}


// Fills the widget for a ground model. Temperature and both coefficients come from the model and
// stay locked; the moisture comes from the interface if it has a capillary pressure, otherwise
// from the model's humidity.
void KorInterfaceEditWidgetConstTemperRH::setGroundData(const KORVINA::Interface * iface, int climateTypeGround) {
	const KORVINA::DefaultClimateData d = KORVINA::defaultGroundClimateData(climateTypeGround);

	// For this model the label says where the temperature comes from and the field is hidden, so
	// no fixed number is displayed.
	const bool fromLocationClimate = climateTypeGround == Interface::CTG_GroundDIN4108_3_L1M;
	m_ui->label_4->setText(fromLocationClimate ? tr("Temperature (from outdoor location climate):") : tr("Temperature [C]:"));
	m_ui->lineEditTemperature->setVisible(!fromLocationClimate);
	m_ui->lineEditTemperature->setEnabled(!fromLocationClimate);
	m_ui->lineEditTemperature->setReadOnly(true);

	m_ui->lineEditRelativeHumidity->setReadOnly(false);
	m_ui->checkBoxGroundLiquidTransport->setVisible(true);
	m_ui->checkBoxGroundLiquidTransport->setEnabled(true);
	m_ui->labelGroundCapillaryPressure->setVisible(true);
	m_ui->lineEditGroundCapillaryPressure->setVisible(true);
	m_ui->lineEditHeatConductionCoefficient->setReadOnly(true);
	m_ui->lineEditVaporDiffusionCoefficient->setReadOnly(true);

	// Starting from the model's humidity gives a valid pressure for a null interface, an unset
	// parameter and a failed unit conversion: when get_value() throws, the assignment below does
	// not happen.
	double capillaryPressure = KORVINA::capillaryPressureFromRelHum(d.m_relativeHumidity);
	if (iface != nullptr && iface->paraSet(Interface::IP_GroundCapillaryPressure)) {
		try {
			capillaryPressure = iface->m_para[Interface::IP_GroundCapillaryPressure].get_value(ZEK::Unit("Pa"));
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			ZEK::postMessage(tr("Invalid data in Interface definition.").toStdString(), ZEK::MessageType::Error,
							 "[KorInterfaceEditWidgetConstTemperRH::setData]", -1);
		}
	}
	// Also filled while the field is hidden, since checkInput() passes it on for every model.
	showValue(m_ui->lineEditTemperature, d.m_temperature - 273.15);
	// The humidity is derived from the pressure and not taken from the model, so both fields
	// describe the same state when the interface brings its own pressure.
	showGroundRelativeHumidity(m_ui->lineEditRelativeHumidity, capillaryPressure);
	// A pressure that is shown as given goes through forgetNumber() and then showValue(), here and
	// in the pressure slot; one derived from typed humidity goes through showNumber().
	// storeInterface() reads the field through heldNumber(), so these calls belong together.
	forgetNumber(m_ui->lineEditGroundCapillaryPressure);
	showValue(m_ui->lineEditGroundCapillaryPressure, capillaryPressure);
	showValue(m_ui->lineEditHeatConductionCoefficient, d.m_convectiveHeatTransferCoefficient + d.m_radiantHeatTransferCoefficient);
	showValue(m_ui->lineEditVaporDiffusionCoefficient, d.m_vaporTransferCoefficient);

	m_ui->checkBoxGroundLiquidTransport->setChecked(iface != nullptr
		&& iface->flagOn(Interface::IF_UseGroundLiquidTransport));
	// setChecked() emits toggled() only when the state changes. The direct call sets the controls
	// in the other case too, after setData() has disabled them.
	updateGroundLiquidControls();
}


void KorInterfaceEditWidgetConstTemperRH::storeInterface(KORVINA::Interface & iface) {
	switch (iface.m_type) {
		case Interface::IT_EngineeringIndoor:
			// All four values are written whichever indoor model is selected, in the units the
			// fields show; setIndoorData() reads them back in the same units.
			setParameter(iface, Interface::IP_CustomIndoorTemperature, m_ui->lineEditTemperature->m_lastValidValue, "C");
			setParameter(iface, Interface::IP_CustomIndoorRelativeHumidity, m_ui->lineEditRelativeHumidity->m_lastValidValue, "%");
			setParameter(iface, Interface::IP_CustomIndoorHeatTransferCoefficient,
						 m_ui->lineEditHeatConductionCoefficient->m_lastValidValue, "W/m2K");
			setParameter(iface, Interface::IP_CustomIndoorVaporTransferCoefficient,
						 m_ui->lineEditVaporDiffusionCoefficient->m_lastValidValue, "s/m");
			break;

		case Interface::IT_GroundContact:
			// Only the pressure describes the ground moisture in the stored interface. A humidity
			// left from before is removed so that it cannot contradict the pressure.
			iface.m_para[Interface::IP_GroundRelativeHumidity].clear();
			setParameter(iface, Interface::IP_GroundCapillaryPressure,
						 heldNumber(m_ui->lineEditGroundCapillaryPressure), "Pa");
			setFlag(iface, Interface::IF_UseGroundLiquidTransport, m_ui->checkBoxGroundLiquidTransport->isChecked());
			break;

		default:
			break;
	}
}


bool KorInterfaceEditWidgetConstTemperRH::checkInput() {
	return checkLineEdits({ m_ui->lineEditTemperature, m_ui->lineEditRelativeHumidity,
		m_ui->lineEditGroundCapillaryPressure, m_ui->lineEditHeatConductionCoefficient,
		m_ui->lineEditVaporDiffusionCoefficient });
}


void KorInterfaceEditWidgetConstTemperRH::updateGroundLiquidControls() {
	const bool liquid = m_ui->checkBoxGroundLiquidTransport->isChecked();
	m_ui->labelGroundCapillaryPressure->setEnabled(liquid);
	// Without liquid transport the field is read-only but not disabled; only its label is greyed.
	m_ui->lineEditGroundCapillaryPressure->setEnabled(true);
	m_ui->lineEditGroundCapillaryPressure->setReadOnly(!liquid);
}


// Takes the typed humidity as the new ground moisture and derives the pressure from it.
void KorInterfaceEditWidgetConstTemperRH::updateGroundMoistureFieldsFromRelativeHumidity() {
	// a field left without typing recomputes nothing (its shown text is rounded)
	if (m_updating || !m_ui->lineEditRelativeHumidity->isModified())
		return;
	// Clearing the mark makes the next focus change without typing return at the check above.
	m_ui->lineEditRelativeHumidity->setModified(false);
	m_updating = true;
	const double relHum = m_ui->lineEditRelativeHumidity->m_lastValidValue;
	showValue(m_ui->lineEditRelativeHumidity, relHum);
	// The conversion expects a fraction: a typed 80 is passed as 0.8.
	showNumber(m_ui->lineEditGroundCapillaryPressure, KORVINA::capillaryPressureFromRelHum(relHum / 100));
	markDerived(m_ui->lineEditGroundCapillaryPressure, { m_ui->lineEditRelativeHumidity });
	m_updating = false;
}


// The reverse direction: the typed pressure is kept as it is and the humidity is recalculated for
// display.
void KorInterfaceEditWidgetConstTemperRH::updateGroundMoistureFieldsFromCapillaryPressure() {
	// a field left without typing recomputes nothing (its shown text is rounded)
	if (m_updating || !m_ui->lineEditGroundCapillaryPressure->isModified())
		return;
	m_ui->lineEditGroundCapillaryPressure->setModified(false);
	m_updating = true;
	// Read before the calls below rewrite the field it comes from.
	const double capillaryPressure = m_ui->lineEditGroundCapillaryPressure->m_lastValidValue;
	forgetNumber(m_ui->lineEditGroundCapillaryPressure);
	showValue(m_ui->lineEditGroundCapillaryPressure, capillaryPressure);
	showGroundRelativeHumidity(m_ui->lineEditRelativeHumidity, capillaryPressure);
	m_updating = false;
}
