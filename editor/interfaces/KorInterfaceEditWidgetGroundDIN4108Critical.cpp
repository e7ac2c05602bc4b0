/*
 * Edits the ground moisture, the two surface transfer coefficients and the liquid-transport flag
 * of an interface whose ground temperature is a fixed annual sine. populateUi() fills the fields
 * from an interface, the user edits them, checkInput() tests them and storeInterface() writes them
 * back. Humidity and capillary pressure are two views of one quantity: an edit of either
 * recomputes the other under the m_updating guard, and only the pressure is stored. The chart is
 * computed from the constants of the sine wave alone, by running a temporary ClimateCond over one
 * year, so no field changes its curve.
 */
#include "KorInterfaceEditWidgetGroundDIN4108Critical.h"
#include "ui_KorInterfaceEditWidgetGroundDIN4108Critical.h"

#include <cstddef>
#include <utility>

#include <QLocale>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/DefaultClimateData.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <KORVINA/KeywordList.h>

#include <GRAFO/AbstractLineSeriesModel.h>
#include <GRAFO/LineSeriesContentModel.h>

using KORVINA::ClimateCond;
using KORVINA::Interface;

namespace {

// The fixed sine wave of the critical assumption.
const double T_MIN = 1;				// C
// Minimum and maximum only fill their read-only fields; the chart is computed from mean and
// amplitude. The four must agree: 9 - 8 = 1 and 9 + 8 = 17.
const double T_MAX = 17;			// C
const double T_MEAN = 9;			// C
const double AMPLITUDE = 8;			// K
const double DAY_OF_MINIMUM = 32;
const double PERIOD_DAYS = 365;
const double SECONDS_PER_DAY = 86400;
// Has to stay equal to PERIOD_DAYS * SECONDS_PER_DAY, 365 * 86400 = 31536000, because the preview
// takes the oscillation period from here but its sampled days from PERIOD_DAYS.
const double SECONDS_PER_YEAR = 31536000;

// Stores the value under index p and names the parameter with the keyword of that same index, so
// that name and slot cannot drift apart.
void setClimatePara(ClimateCond & cc, ClimateCond::para_t p, double value, const char * unit) {
	cc.m_para[p] = ZEK::Parameter(KORVINA::KeywordList::Keyword("ClimateCond::para_t", p), value, unit);
}

} // namespace


// Sets the range of each field first, then connects the slots, and only then shows values. The
// moisture and coefficient fields stay without values until populateUi() is called.
KorInterfaceEditWidgetGroundDIN4108Critical::KorInterfaceEditWidgetGroundDIN4108Critical(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_chartModel(new GRAFO::LineSeriesContentModel(nullptr)),
	m_ui(new Ui::KorInterfaceEditWidgetGroundDIN4108Critical)
{
	m_ui->setupUi(this);

	const QString temperatureRange = tr("Must be a value between -50 and 100 °C.");
	m_ui->lineEditTMin->setup(-50, 100, temperatureRange, true, true);
	m_ui->lineEditTMax->setup(-50, 100, temperatureRange, true, true);
	m_ui->lineEditTMean->setup(-50, 100, temperatureRange, true, true);
	m_ui->lineEditAmplitude->setup(0, 100, tr("Must be a value between 0 and 100 K."), true, true);
	m_ui->lineEditDayMin->setup(1, 365, tr("Must be a value between 1 and 365."), true, true);
	m_ui->lineEditPeriod->setup(1, 365, tr("Must be a value between 1 and 365 d."), true, true);
	setupCoefficient(*m_ui->lineEditAlpha);
	setupCoefficient(*m_ui->lineEditBeta);
	m_ui->lineEditGroundRH->setup(0, 100, tr("Must be a value between 0 and 100 %."), true, true);
	m_ui->lineEditGroundRH->setFormat('f', 4);
	m_ui->lineEditGroundCapillaryPressure->setup(-1e9, -1, tr("Must be a value between -1e9 and -1 Pa."), true, true);
	m_ui->lineEditGroundCapillaryPressure->setFormat('f', 0);

	connect(m_ui->lineEditGroundRH, &Panelo::ValidatingLineEdit::editingFinishedSuccessfully,
			this, &KorInterfaceEditWidgetGroundDIN4108Critical::onRelativeHumidityEdited);
	// Alpha and beta share the humidity slot. Its recomputation runs only if the humidity field
	// itself was modified, so an edit here leaves the moisture pair alone and merely refreshes the
	// preview.
	connect(m_ui->lineEditAlpha, &Panelo::ValidatingLineEdit::editingFinishedSuccessfully,
			this, &KorInterfaceEditWidgetGroundDIN4108Critical::onRelativeHumidityEdited);
	connect(m_ui->lineEditBeta, &Panelo::ValidatingLineEdit::editingFinishedSuccessfully,
			this, &KorInterfaceEditWidgetGroundDIN4108Critical::onRelativeHumidityEdited);
	connect(m_ui->lineEditGroundCapillaryPressure, &Panelo::ValidatingLineEdit::editingFinishedSuccessfully,
			this, &KorInterfaceEditWidgetGroundDIN4108Critical::onCapillaryPressureEdited);
	connect(m_ui->checkBoxGroundLiquidTransport, &QCheckBox::toggled,
			this, &KorInterfaceEditWidgetGroundDIN4108Critical::onGroundLiquidTransportToggled);

	// the sine wave is fixed and shown read-only
	const std::pair<Panelo::ValidatingLineEdit *, double> waveFields[] = {
		{ m_ui->lineEditTMin, T_MIN }, { m_ui->lineEditTMax, T_MAX }, { m_ui->lineEditTMean, T_MEAN },
		{ m_ui->lineEditAmplitude, AMPLITUDE }, { m_ui->lineEditDayMin, DAY_OF_MINIMUM },
		{ m_ui->lineEditPeriod, PERIOD_DAYS }
	};
	for (const auto & field : waveFields) {
		field.first->setReadOnly(true);
		showValue(field.first, field.second);
	}
	// Start state that matches an unchecked liquid-transport box; populateUi() sets it again from
	// the flag of the interface.
	m_ui->lineEditGroundCapillaryPressure->setReadOnly(true);
	m_ui->labelGroundCapillaryPressure->setEnabled(false);
	m_ui->gridLayout->setRowStretch(9, 1);		// the chart takes the spare height

	// The chart gets its model while that is still empty; the first preview right after this adds
	// the series.
	setupTemperaturePreviewChart(m_ui->widgetChartTemperature, m_chartModel,
		tr("Ground temperature (DIN 4108-3 critical)"));
	updateTemperaturePreview();
}


KorInterfaceEditWidgetGroundDIN4108Critical::~KorInterfaceEditWidgetGroundDIN4108Critical() {
	// the chart lets go of the model before the model goes
	m_ui->widgetChartTemperature->setModel(nullptr);
	// This frees the form object only. The widgets it points to, the chart among them, are
	// children of this widget and live until the base class destructor runs, so the chart would
	// otherwise hold a deleted model.
	delete m_ui;
	delete m_chartModel;
}


// Starts from the defaults of this ground model and replaces each one the interface gives. Both
// moisture fields are then derived from the one capillary pressure, so a relative humidity
// parameter in the interface is not read.
void KorInterfaceEditWidgetGroundDIN4108Critical::populateUi(const KORVINA::Interface & iface) {
	const KORVINA::DefaultClimateData d = KORVINA::defaultGroundClimateData(Interface::CTG_GroundDIN4108_3_Critical);
	double capillaryPressure = KORVINA::capillaryPressureFromRelHum(d.m_relativeHumidity);
	double alpha = d.m_convectiveHeatTransferCoefficient;
	double beta = d.m_vaporTransferCoefficient;
	try {
		// The order of the reads matters when one throws: if alpha cannot be converted to W/m2K,
		// the pressure read before it is kept, while alpha and beta stay at their defaults.
		if (iface.paraSet(Interface::IP_GroundCapillaryPressure))
			capillaryPressure = iface.m_para[Interface::IP_GroundCapillaryPressure].get_value(ZEK::Unit("Pa"));
		if (iface.paraSet(Interface::IP_OutdoorHeatTransferCoefficient))
			alpha = iface.m_para[Interface::IP_OutdoorHeatTransferCoefficient].get_value(ZEK::Unit("W/m2K"));
		if (iface.paraSet(Interface::IP_OutdoorVaporTransferCoefficient))
			beta = iface.m_para[Interface::IP_OutdoorVaporTransferCoefficient].get_value(ZEK::Unit("s/m"));
	}
	catch (ZEK::Exception &) {
		// what was read so far is used, the rest keeps its default
	}

	showGroundRelativeHumidity(m_ui->lineEditGroundRH, capillaryPressure);
	forgetNumber(m_ui->lineEditGroundCapillaryPressure);
	showValue(m_ui->lineEditGroundCapillaryPressure, capillaryPressure);
	showValue(m_ui->lineEditAlpha, alpha + d.m_radiantHeatTransferCoefficient);
	showValue(m_ui->lineEditBeta, beta);

	// setChecked() emits toggled() only if the state changes, so the controls are updated
	// explicitly for the case where the box already had this state.
	m_ui->checkBoxGroundLiquidTransport->setChecked(iface.flagOn(Interface::IF_UseGroundLiquidTransport));
	updateGroundLiquidControls();
	updateTemperaturePreview();
}


// Leaves the pressure as the only moisture value in the interface, since the humidity parameter is
// cleared. The coefficients come from the last valid value of their fields, not from text that is
// currently invalid, so run checkInput() first to notice such text.
void KorInterfaceEditWidgetGroundDIN4108Critical::storeInterface(KORVINA::Interface & iface) {
	iface.m_para[Interface::IP_GroundRelativeHumidity].clear();
	setParameter(iface, Interface::IP_GroundCapillaryPressure, heldNumber(m_ui->lineEditGroundCapillaryPressure), "Pa");
	setParameter(iface, Interface::IP_OutdoorHeatTransferCoefficient, m_ui->lineEditAlpha->m_lastValidValue, "W/m2K");
	setParameter(iface, Interface::IP_OutdoorVaporTransferCoefficient, m_ui->lineEditBeta->m_lastValidValue, "s/m");
	setFlag(iface, Interface::IF_UseGroundLiquidTransport, m_ui->checkBoxGroundLiquidTransport->isChecked());
}


// The fields of the sine wave are left out, as they are read-only and hold constants.
bool KorInterfaceEditWidgetGroundDIN4108Critical::checkInput() {
	return checkLineEdits({ m_ui->lineEditGroundRH, m_ui->lineEditAlpha, m_ui->lineEditBeta,
		m_ui->lineEditGroundCapillaryPressure });
}


// The field holds percent while the conversion takes a fraction: 80 % is passed on as 0.8.
// m_updating is set while both fields are rewritten, so that a nested call of either edit slot
// does not start the opposite conversion.
void KorInterfaceEditWidgetGroundDIN4108Critical::onRelativeHumidityEdited() {
	if (!m_updating && m_ui->lineEditGroundRH->isModified()) {
		m_ui->lineEditGroundRH->setModified(false);	// a field left without typing recomputes nothing
		m_updating = true;
		const double relHum = m_ui->lineEditGroundRH->m_lastValidValue;
		showValue(m_ui->lineEditGroundRH, relHum);
		showNumber(m_ui->lineEditGroundCapillaryPressure, KORVINA::capillaryPressureFromRelHum(relHum / 100));
		markDerived(m_ui->lineEditGroundCapillaryPressure, { m_ui->lineEditGroundRH });
		m_updating = false;
	}
	updateTemperaturePreview();
}


// Reverse direction of onRelativeHumidityEdited(): the typed pressure is now the given value. The
// number held for the field is dropped before the typed one is shown, because storeInterface()
// reads the pressure through heldNumber().
void KorInterfaceEditWidgetGroundDIN4108Critical::onCapillaryPressureEdited() {
	if (!m_updating && m_ui->lineEditGroundCapillaryPressure->isModified()) {
		m_ui->lineEditGroundCapillaryPressure->setModified(false);	// a field left without typing recomputes nothing
		m_updating = true;
		const double capillaryPressure = m_ui->lineEditGroundCapillaryPressure->m_lastValidValue;
		forgetNumber(m_ui->lineEditGroundCapillaryPressure);
		showValue(m_ui->lineEditGroundCapillaryPressure, capillaryPressure);
		showGroundRelativeHumidity(m_ui->lineEditGroundRH, capillaryPressure);
		m_updating = false;
	}
	updateTemperaturePreview();
}


void KorInterfaceEditWidgetGroundDIN4108Critical::onGroundLiquidTransportToggled() {
	updateGroundLiquidControls();
}


// Without liquid transport the pressure field is read-only but stays enabled, so it goes on
// showing the pressure that belongs to the humidity.
void KorInterfaceEditWidgetGroundDIN4108Critical::updateGroundLiquidControls() {
	const bool liquid = m_ui->checkBoxGroundLiquidTransport->isChecked();
	m_ui->labelGroundCapillaryPressure->setEnabled(liquid);
	m_ui->lineEditGroundCapillaryPressure->setEnabled(true);
	m_ui->lineEditGroundCapillaryPressure->setReadOnly(!liquid);
}


void KorInterfaceEditWidgetGroundDIN4108Critical::updateTemperaturePreview() {
	ClimateCond cc;
	cc.m_name = "GroundDIN4108_3_CriticalPreview";
	cc.m_type = ClimateCond::CT_Temperature;
	cc.m_kind = ClimateCond::CK_Sinus;
	setClimatePara(cc, ClimateCond::CP_MeanValue, T_MEAN, "C");
	setClimatePara(cc, ClimateCond::CP_Amplitude1, AMPLITUDE, "K");
	// Period and phase shift are both in seconds. The shift is a quarter year, 7884000 s, plus 32
	// * 86400 = 2764800 s, together -10648800 s, which puts the minimum of 9 - 8 = 1 °C on day 32.
	setClimatePara(cc, ClimateCond::CP_OscPeriod1, SECONDS_PER_YEAR, "s");
	// sine minimum (a quarter period before the zero crossing) on the day of minimum
	setClimatePara(cc, ClimateCond::CP_PhaseShift1, -(SECONDS_PER_YEAR / 4 + DAY_OF_MINIMUM * SECONDS_PER_DAY), "s");
	cc.m_flag[ClimateCond::CF_Cyclic].set(KORVINA::KeywordList::Keyword("ClimateCond::flag_t", ClimateCond::CF_Cyclic), true);
	// Has to follow the last parameter and flag and precede the first calcCurrentValue().
	cc.prepareCalculation();

	// 366 points, day 0 to day 365 inclusive, so that the curve covers the full period and ends at
	// the value it started with.
	const unsigned int n = static_cast<unsigned int>(PERIOD_DAYS) + 1;
	ZEK::UnitVector x;
	ZEK::UnitVector y;
	x.assign(n, 0, "d");
	y.assign(n, 0, "K");
	for (unsigned int d = 0; d < n; ++d) {
		cc.calcCurrentValue(0, d * SECONDS_PER_DAY);
		x.m_data[d] = d;
		y.m_data[d] = cc.m_currentValue;
	}
	// The computed values are in kelvin; they are converted before both the chart and the maximum
	// label use them.
	y.convert(ZEK::Unit("C"));

	// Later calls replace the values of the existing series; adding again would stack up a new
	// curve per refresh.
	if (m_chartModel->seriesCount() > 0) {
		m_chartModel->setDataSetValues(0, x, y);
	}
	else {
		m_chartModel->addDataSet(x, y, tr("Ground temperature"));
		m_chartModel->setSeriesData(QColor("#a00000"), 0, GRAFO::AbstractLineSeriesModel::SeriesPenColor);
	}

	// The peak lies half a period after the minimum, at 32 + 182.5 = 214.5 days, between two
	// samples. The label therefore names a neighbouring whole day, and two decimals still give
	// 17.00 °C.
	std::size_t maxIndex = 0;
	for (std::size_t i = 1; i < y.m_data.size(); ++i)
		if (y.m_data[i] > y.m_data[maxIndex])
			maxIndex = i;
	m_ui->labelGroundMaximumInfo->setText(tr("Maximum ground temperature: %1 °C at day %2")
		.arg(QLocale().toString(y.m_data[maxIndex], 'f', 2), QLocale().toString(x.m_data[maxIndex], 'f', 0)));
}
