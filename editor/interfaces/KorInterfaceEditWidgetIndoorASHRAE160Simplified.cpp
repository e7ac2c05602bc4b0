/*
 * Edits the cooling switch and the two surface coefficients of the simplified ASHRAE 160 indoor
 * model and shows their effect in charts. The form widgets are the only store of the inputs:
 * populateUi() and resetDefaults() fill them, storeInterface() reads them. Each change ends in
 * updateASHRAE160View(), which redraws the two design curves and then runs the climate preview
 * with callbacks into this class. The checkbox reports programmatic changes too, so its signals
 * are blocked whenever code sets it.
 */
#include "KorInterfaceEditWidgetIndoorASHRAE160Simplified.h"
#include "ui_KorInterfaceEditWidgetIndoorASHRAE160Simplified.h"

#include <QColor>
#include <QFont>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <GRAFO/PlotZoomer.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <Panelo/Dialogs.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/Unit.h>
#include <ZEK/MoisturePhysics.h>
#include <ZEK/UnitVector.h>

#include "KorGeneratedIndoorClimatePreview.h"
#include "KorIndoorClimateCharts.h"

using KORVINA::Interface;
using KorIndoorClimateCharts::setupChart;
using KorIndoorClimateCharts::unitVector;
using GRAFO::AbstractChartModel;
using GRAFO::AbstractCartesianChartModel;
using GRAFO::AbstractLineSeriesModel;

// phi is a fraction: 0.5 gives half the saturation pressure at T. A value in percent would make
// the result a hundred times too large.
double vaporPressure(double T, double phi) {
	return ZEK::saturationVaporPressure(T) * phi;
}

namespace {

/*! Fixed y axis range. */
void setYRange(GRAFO::LineSeriesContentModel * model, double minimum, double maximum) {
	// Autoscaling is switched off first, as the limits below are meant to replace it.
	model->setAxisData(false, AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisAutoscale);
	model->setAxisData(minimum, AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMinimum);
	model->setAxisData(maximum, AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMaximum);
}

/*! A design curve: data set 0 with pen width 3 on first use, else its values replaced. */
void setDesignCurve(GRAFO::LineSeriesContentModel * model, const ZEK::UnitVector & x, const ZEK::UnitVector & y,
	const char * color)
{
	// The view is updated again and again with the same model. Replacing the values of series 0
	// keeps the chart at one curve, where adding a data set each time would pile them up. The
	// colour only takes effect on the first call.
	if (model->seriesCount() == 0) {
		model->addDataSet(x, y, QString());
		model->setSeriesData(3, 0, AbstractLineSeriesModel::SeriesPenWidth);
		model->setSeriesData(QColor(color), 0, AbstractLineSeriesModel::SeriesPenColor);
	}
	else {
		model->setDataSetValues(0, x, y);
	}
}

} // namespace


KorInterfaceEditWidgetIndoorASHRAE160Simplified::KorInterfaceEditWidgetIndoorASHRAE160Simplified(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetIndoorASHRAE160Simplified),
	m_chartModelTemperatureFunction(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelHumidityFunction(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelIndoorT(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelIndoorRH(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelVaporPressure(new GRAFO::LineSeriesContentModel(nullptr))
{
	m_ui->setupUi(this);

	setupCoefficient(*m_ui->lineEditHeatConductionCoefficient);
	setupCoefficient(*m_ui->lineEditVaporDiffusionCoefficient);

	const QString outdoorTemperature = tr("Outdoor temperature [°C]");
	const QString indoorTemperature = tr("Indoor temperature [°C]");
	const QString relativeHumidity = tr("Relative humidity [%]");
	const QString time = tr("Time [d]");
	setupChart(m_ui->widgetChartTemperatureFunction, m_chartModelTemperatureFunction, QString(), outdoorTemperature,
		indoorTemperature, false);
	setupChart(m_ui->widgetChartRelativeHumidityFunction, m_chartModelHumidityFunction, QString(), outdoorTemperature,
		relativeHumidity, false);
	// These two charts show short fixed curves with nothing to zoom into, so the zoomer is off and
	// the cursor no longer suggests it.
	for (GRAFO::Chart * chart : { m_ui->widgetChartTemperatureFunction, m_ui->widgetChartRelativeHumidityFunction }) {
		chart->zoomer()->setEnabled(false);
		chart->canvas()->setCursor(Qt::ArrowCursor);
	}
	setupChart(m_ui->widgetChartIndoorTemperature, m_chartModelIndoorT, tr("Indoor air temperature"), time,
		indoorTemperature, false);
	setupChart(m_ui->widgetChartIndoorRelativeHumidity, m_chartModelIndoorRH, tr("Indoor relative humidity"), time,
		relativeHumidity, false);
	setupChart(m_ui->widgetChartVaporPressureComparison, m_chartModelVaporPressure,
		tr("Comparison of indoor and outdoor vapor pressure"), time, tr("Vapor pressure [Pa]"), true);
	m_chartModelVaporPressure->setChartData(AbstractChartModel::Inside, AbstractChartModel::LegendPositionRole);
	m_chartModelVaporPressure->setChartData(0, AbstractChartModel::LegendMaxColumns);

	// toggled() is also emitted by setChecked(), unlike clicked(). That is why the constructor,
	// populateUi() and resetDefaults() block the checkbox before setting it.
	connect(m_ui->checkBoxUseCooling, &QCheckBox::toggled, this, &KorInterfaceEditWidgetIndoorASHRAE160Simplified::onInputEdited);
	// editingFinished() comes with the Return key or the loss of focus, so the preview does not
	// run for each typed character.
	connect(m_ui->lineEditHeatConductionCoefficient, &QLineEdit::editingFinished,
		this, &KorInterfaceEditWidgetIndoorASHRAE160Simplified::onInputEdited);
	connect(m_ui->lineEditVaporDiffusionCoefficient, &QLineEdit::editingFinished,
		this, &KorInterfaceEditWidgetIndoorASHRAE160Simplified::onInputEdited);

	// The connection above is already active. Unblocked, checking the box would run the preview
	// before the coefficients are shown, and the call at the end would run it again.
	const bool blocked = m_ui->checkBoxUseCooling->blockSignals(true);
	m_ui->checkBoxUseCooling->setChecked(true);
	m_ui->checkBoxUseCooling->blockSignals(blocked);
	showIndoorCoefficients(nullptr, m_ui->lineEditHeatConductionCoefficient, m_ui->lineEditVaporDiffusionCoefficient);
	updateASHRAE160View();
}


KorInterfaceEditWidgetIndoorASHRAE160Simplified::~KorInterfaceEditWidgetIndoorASHRAE160Simplified() {
	// the charts go before their models
	delete m_ui;
	// The charts are children of this editor and would outlive the models, which have no parent
	// and are deleted below. Deleting m_ui does not remove them, as it holds only pointers.
	qDeleteAll(findChildren<GRAFO::Chart *>(QString(), Qt::FindDirectChildrenOnly));
	delete m_chartModelTemperatureFunction;
	delete m_chartModelHumidityFunction;
	delete m_chartModelIndoorT;
	delete m_chartModelIndoorRH;
	delete m_chartModelVaporPressure;
}


void KorInterfaceEditWidgetIndoorASHRAE160Simplified::populateUi(const KORVINA::Interface & iface) {
	const bool blocked = m_ui->checkBoxUseCooling->blockSignals(true);
	// An empty name means the flag was never set, and that counts as cooling on, the same state
	// resetDefaults() gives. Only a flag stored as false clears the box.
	m_ui->checkBoxUseCooling->setChecked(iface.m_flag[Interface::IF_UseIndoorCooling].name.empty()
		|| iface.m_flag[Interface::IF_UseIndoorCooling].state);
	m_ui->checkBoxUseCooling->blockSignals(blocked);
	showIndoorCoefficients(&iface, m_ui->lineEditHeatConductionCoefficient, m_ui->lineEditVaporDiffusionCoefficient);
	updateASHRAE160View();
}


void KorInterfaceEditWidgetIndoorASHRAE160Simplified::resetDefaults() {
	const bool blocked = m_ui->checkBoxUseCooling->blockSignals(true);
	m_ui->checkBoxUseCooling->setChecked(true);
	m_ui->checkBoxUseCooling->blockSignals(blocked);
	showIndoorCoefficients(nullptr, m_ui->lineEditHeatConductionCoefficient, m_ui->lineEditVaporDiffusionCoefficient);
	updateASHRAE160View();
}


void KorInterfaceEditWidgetIndoorASHRAE160Simplified::storeInterface(KORVINA::Interface & iface) {
	iface.m_type = Interface::IT_EngineeringIndoor;
	iface.m_otherSideType = Interface::OST_SideIndoor;
	iface.m_climateTypeIndoor = Interface::CTI_IndoorASHRAE160Simplified;
	// The flag is written with its name even when it is off. Left out, it would come back from
	// populateUi() as cooling on.
	iface.m_flag[Interface::IF_UseIndoorCooling].set(KORVINA::KeywordList::Keyword("Interface::flag_t",
		Interface::IF_UseIndoorCooling), m_ui->checkBoxUseCooling->isChecked());
	// The last valid number is stored, not the text, so an entry that fails its check does not
	// reach the interface.
	iface.m_para[Interface::IP_CustomIndoorHeatTransferCoefficient].set(KORVINA::KeywordList::Keyword("Interface::para_t",
		Interface::IP_CustomIndoorHeatTransferCoefficient), m_ui->lineEditHeatConductionCoefficient->m_lastValidValue, ZEK::Unit("W/m2K"));
	iface.m_para[Interface::IP_CustomIndoorVaporTransferCoefficient].set(KORVINA::KeywordList::Keyword("Interface::para_t",
		Interface::IP_CustomIndoorVaporTransferCoefficient), m_ui->lineEditVaporDiffusionCoefficient->m_lastValidValue, ZEK::Unit("s/m"));
}


// Stops at the first invalid field, so the user gets one message at a time and finds that field
// focused with its content selected. Fields that judgedByField() excludes are passed over.
bool KorInterfaceEditWidgetIndoorASHRAE160Simplified::checkInput() {
	const std::pair<Panelo::ValidatingLineEdit *, QString> checks[] = {
		{ m_ui->lineEditHeatConductionCoefficient, tr("A valid heat transfer coefficient is required.") },
		{ m_ui->lineEditVaporDiffusionCoefficient, tr("A valid vapor diffusion coefficient is required.") }
	};
	for (const auto & check : checks) {
		if (judgedByField(check.first) && !check.first->isValid()) {
			check.first->setFocus();
			check.first->selectAll();
			Panelo::Dialogs::critical(this, tr("Input error"), check.second);
			return false;
		}
	}
	return true;
}


// Stricter than checkInput(), as it does not ask judgedByField(): the preview needs two valid
// coefficients wherever they came from.
bool KorInterfaceEditWidgetIndoorASHRAE160Simplified::inputsValid() {
	return m_ui->lineEditHeatConductionCoefficient->isValid() && m_ui->lineEditVaporDiffusionCoefficient->isValid();
}


void KorInterfaceEditWidgetIndoorASHRAE160Simplified::updateDesignFunctions() {
	const bool cooling = m_ui->checkBoxUseCooling->isChecked();
	const ZEK::UnitVector temperatureX = unitVector({ -15, 18.3, 21.1, 30 }, "C");
	// Indoor temperature stays at 21.1 °C up to 18.3 °C outdoors and then rises by one degree per
	// degree: 20 °C outdoors gives 22.8 °C. With cooling it levels off at 23.9 °C; without, it
	// goes on to 32.8 °C at 30 °C.
	const ZEK::UnitVector temperatureY = unitVector({ 21.1, 21.1, 23.9, cooling ? 23.9 : 32.8 }, "C");
	setDesignCurve(m_chartModelTemperatureFunction, temperatureX, temperatureY, "#a00000");
	// The upper limit follows the highest point of the curve, 23.9 or 32.8 °C, so the axis has to
	// be set again whenever the cooling switch changes.
	setYRange(m_chartModelTemperatureFunction, 20, cooling ? 26 : 36);

	// Between -10 and 20 °C the humidity climbs from 40 to 70 %, one percentage point per degree,
	// so 5 °C outdoors gives 55 %. It is constant on either side and does not depend on cooling.
	setDesignCurve(m_chartModelHumidityFunction, unitVector({ -15, -10, 20, 25 }, "C"),
		unitVector({ 40, 40, 70, 70 }, "%"), "#100090");
	setYRange(m_chartModelHumidityFunction, 35, 75);
}


void KorInterfaceEditWidgetIndoorASHRAE160Simplified::updateASHRAE160View() {
	// The design curves need neither climate data nor valid coefficients, so they are drawn before
	// the preview and are up to date even if it fails.
	updateDesignFunctions();

	KorGeneratedIndoorClimatePreview preview;
	preview.m_labelCalculationError = m_ui->labelCalculationError;
	preview.m_chartModelIndoorT = m_chartModelIndoorT;
	preview.m_chartModelIndoorRH = m_chartModelIndoorRH;
	preview.m_indoorType = Interface::CTI_IndoorASHRAE160Simplified;
	preview.m_inputsValid = [this]() { return inputsValid(); };
	preview.m_storeInterface = [this](Interface & iface) { storeInterface(iface); };
	preview.m_setChartsVisible = [this](bool visible) { setExtraChartsVisible(visible); };
	preview.m_logClimateDataErrors = true;
	preview.m_checkClimateData = &KorInterfaceEditWidgetIndoorASHRAE160Simplified::checkHourlyAnnualData;
	preview.m_additionalCharting = [this](const KorGeneratedIndoorClimatePreview::Result & result) {
		// The same limits as for the humidity design curve, whose values run from 40 to 70 %, so
		// both charts can be read against each other.
		setYRange(m_chartModelIndoorRH, 35, 75);
		KorIndoorClimateCharts::chartVaporPressures(m_chartModelVaporPressure, result.m_time.m_data,
			result.m_temperature, result.m_relativeHumidity, *result.m_climateData);
	};
	preview.run();
}


void KorInterfaceEditWidgetIndoorASHRAE160Simplified::checkHourlyAnnualData(const WTX::ClimateDataLoader & data) {
	// Both conditions must hold for a refusal: the number of temperature values is not that of a
	// full year of hours, and the data has no time points of its own. A series with time points
	// passes at any length.
	if (data.m_data[WTX::ClimateDataLoader::Temperature].size() != WTX::ClimateDataLoader::HOURS_PER_YEAR
		&& data.m_dataTimePoints.empty())
	{
		throw ZEK::Exception("Expected hourly annual data in climate data file.",
			"[KorInterfaceEditWidgetIndoorASHRAE160Simplified::updateASHRAE160View]");
	}
}


// The two design charts are left out on purpose of this switch, as they do not depend on the
// preview's result and stay visible when it has none.
void KorInterfaceEditWidgetIndoorASHRAE160Simplified::setExtraChartsVisible(bool visible) {
	m_ui->widgetChartIndoorTemperature->setVisible(visible);
	m_ui->widgetChartIndoorRelativeHumidity->setVisible(visible);
	m_ui->widgetChartVaporPressureComparison->setVisible(visible);
}


// Shared by the checkbox and both coefficient fields. No field is enabled or disabled by another
// here, so a new preview is all that is needed.
void KorInterfaceEditWidgetIndoorASHRAE160Simplified::onInputEdited() {
	updateASHRAE160View();
}
