/*
 * Edits an indoor climate that follows the outdoor temperature: the class chosen in the combo box
 * fills six number fields, and the fields feed two design curves and a generated climate preview.
 * Filling the page, resetting it and picking a class all go through
 * on_comboBoxWTAModelType_currentIndexChanged, which ends in updateWTAIndoorView; ending an edit
 * of a limit goes straight to that view. Curves and stored parameters are read back from the
 * fields' last valid numbers, so the fields must be filled first. Until populateUi has supplied an
 * interface, the class slot changes only the description. The flags m_populating and m_boxHeldBack
 * decide how the preview checks the input.
 */
#include "KorInterfaceEditWidgetIndoorWTA2014.h"
#include "ui_KorInterfaceEditWidgetIndoorWTA2014.h"

#include <QColor>
#include <QScopedValueRollback>
#include <QFont>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <GRAFO/PlotZoomer.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

#include "KorGeneratedIndoorClimatePreview.h"
#include "KorIndoorClimateCharts.h"
#include "KorInterfaceData.h"
#include "KorInterfaceEditWidgetIndoorASHRAE160Simplified.h"

using KORVINA::Interface;
using KorIndoorClimateCharts::unitVector;
using GRAFO::AbstractChartModel;
using GRAFO::AbstractCartesianChartModel;
using GRAFO::AbstractLineSeriesModel;


KorInterfaceEditWidgetIndoorWTA2014::KorInterfaceEditWidgetIndoorWTA2014(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetIndoorWTA2014),
	m_chartModelTemperature(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelHumidity(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelIndoorT(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelIndoorRH(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelVaporPressure(new GRAFO::LineSeriesContentModel(nullptr))
{
	m_ui->setupUi(this);

	// setupUi has already connected this combo box to its slot by name, and the first item added
	// moves the current index from -1 to 0, so the signal is held while the list is filled.
	const bool blocked = m_ui->comboBoxWTAModelType->blockSignals(true);
	for (int c = 0; c < Interface::NUM_IWTA; ++c)
		m_ui->comboBoxWTAModelType->addItem(KorInterfaceData::indoorWTATypeName(Interface::CTI_IndoorWTA, c), c);
	m_ui->comboBoxWTAModelType->blockSignals(blocked);

	m_ui->lineEditWTATemperHigh->setup(-40, 100, tr("Must be a value between -40 and 100 °C."), true, true);
	m_ui->lineEditWTATemperLow->setup(-40, 100, tr("Must be a value between -40 and 100 °C."), true, true);
	m_ui->lineEditWTARHHigh->setup(0, 100, tr("Must be a value between 0 and 100 %."), true, true);
	m_ui->lineEditWTARHLow->setup(0, 100, tr("Must be a value between 0 and 100 %."), true, true);
	// negative coefficients would reach the solver
	setupCoefficient(*m_ui->lineEditIndoorHeatConductionCoefficientWTA);
	setupCoefficient(*m_ui->lineEditIndoorVaporDiffusionCoefficientWTA);

	const QString ambient = tr("Ambient temperature [°C]");
	const QString time = tr("Time [d]");
	const QString relativeHumidity = tr("Relative humidity [%]");
	setupChart(m_ui->widgetChartWTAModelTemperature, m_chartModelTemperature, QString(), ambient,
		tr("Temperature [°C]"), false);
	setupChart(m_ui->widgetChartWTAModelRH, m_chartModelHumidity, QString(), ambient, relativeHumidity, false);
	setupChart(m_ui->widgetChartWTAModelIndoorT, m_chartModelIndoorT, tr("Indoor air temperature"), time,
		tr("Indoor temperature [°C]"), false);
	setupChart(m_ui->widgetChartWTAModelIndoorRH, m_chartModelIndoorRH, tr("Indoor relative humidity"), time,
		relativeHumidity, false);
	setupChart(m_ui->widgetChartWTAModelVapPressComparison, m_chartModelVaporPressure,
		tr("Comparison of indoor and outdoor vapour pressure"), time, tr("Vapor pressure [Pa]"), true);

	// Three fields share the slot of the fourth. lineEditWTATemperHigh is left out because setupUi
	// connects it by the slot's name; connecting it again would run the preview twice for each
	// edit.
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditWTATemperLow, m_ui->lineEditWTARHLow, m_ui->lineEditWTARHHigh })
		connect(edit, &QLineEdit::editingFinished, this, &KorInterfaceEditWidgetIndoorWTA2014::on_lineEditWTATemperHigh_editingFinished);
	setExtraChartsVisible(false);
}


KorInterfaceEditWidgetIndoorWTA2014::~KorInterfaceEditWidgetIndoorWTA2014() {
	// the charts go before their models
	delete m_ui;
	// Deleting m_ui frees only the struct of pointers. The chart widgets are children of this page
	// and would otherwise live until the base destructor, after the models below are gone.
	qDeleteAll(findChildren<GRAFO::Chart *>());
	delete m_chartModelTemperature;
	delete m_chartModelHumidity;
	delete m_chartModelIndoorT;
	delete m_chartModelIndoorRH;
	delete m_chartModelVaporPressure;
}


void KorInterfaceEditWidgetIndoorWTA2014::populateUi(const KORVINA::Interface & iface) {
	// Only the address is kept, and the class slot reads parameters through it later, so the
	// interface must stay alive until another populateUi call replaces it.
	m_interface = &iface;
	const QScopedValueRollback<bool> populating(m_populating, true);
	int c = iface.m_indoorWTAType;
	if (c < 0 || c >= Interface::NUM_IWTA)
		c = Interface::IWTA_IndoorWTANormalp5Load;
	// setCurrentIndex signals only when the index changes. Holding the signal and calling the slot
	// directly makes the refill happen exactly once, also when the new interface has the class
	// already shown.
	const bool blocked = m_ui->comboBoxWTAModelType->blockSignals(true);
	m_ui->comboBoxWTAModelType->setCurrentIndex(c);
	m_ui->comboBoxWTAModelType->blockSignals(blocked);
	on_comboBoxWTAModelType_currentIndexChanged(c);
}


// m_populating is not set here, so the preview runs the full checkInput unless boxes are held
// back. The default is a load class, so the fields take the model's numbers and no parameter of
// the interface is read.
void KorInterfaceEditWidgetIndoorWTA2014::resetDefaults() {
	const bool blocked = m_ui->comboBoxWTAModelType->blockSignals(true);
	m_ui->comboBoxWTAModelType->setCurrentIndex(Interface::IWTA_IndoorWTANormalp5Load);
	m_ui->comboBoxWTAModelType->blockSignals(blocked);
	on_comboBoxWTAModelType_currentIndexChanged(Interface::IWTA_IndoorWTANormalp5Load);
}


// Also serves the preview, through the m_storeInterface callback. Numbers come from
// m_lastValidValue and not from the text, so a field that fails validation contributes its last
// valid number.
void KorInterfaceEditWidgetIndoorWTA2014::storeInterface(KORVINA::Interface & iface) {
	const int c = m_ui->comboBoxWTAModelType->currentIndex();
	iface.m_indoorWTAType = static_cast<Interface::indoorWTAType_t>(c);
	// the coefficients as shown: for a load class the model's own, which a run takes whatever the
	// record holds (the editor keeps a stored coefficient that the form left as shown)
	setParameter(iface, Interface::IP_CustomIndoorHeatTransferCoefficient,
		m_ui->lineEditIndoorHeatConductionCoefficientWTA->m_lastValidValue, "W/m2K");
	setParameter(iface, Interface::IP_CustomIndoorVaporTransferCoefficient,
		m_ui->lineEditIndoorVaporDiffusionCoefficientWTA->m_lastValidValue, "s/m");
	// For a load class the four limits already in iface stay untouched, so storing a load class
	// does not erase limits entered earlier for user data.
	if (c == Interface::IWTA_IndoorWTAUserData) {
		setParameter(iface, Interface::IP_WTALowTemperature, m_ui->lineEditWTATemperLow->m_lastValidValue, "C");
		setParameter(iface, Interface::IP_WTAHighTemperature, m_ui->lineEditWTATemperHigh->m_lastValidValue, "C");
		setParameter(iface, Interface::IP_WTALowRelativeHumidity, m_ui->lineEditWTARHLow->m_lastValidValue, "%");
		setParameter(iface, Interface::IP_WTAHighRelativeHumidity, m_ui->lineEditWTARHHigh->m_lastValidValue, "%");
	}
}


std::vector<Panelo::ValidatingLineEdit *> KorInterfaceEditWidgetIndoorWTA2014::inputs() const {
	return { m_ui->lineEditIndoorHeatConductionCoefficientWTA, m_ui->lineEditIndoorVaporDiffusionCoefficientWTA,
		m_ui->lineEditWTARHHigh, m_ui->lineEditWTARHLow, m_ui->lineEditWTATemperHigh, m_ui->lineEditWTATemperLow };
}


bool KorInterfaceEditWidgetIndoorWTA2014::checkInput() {
	// A message box takes the focus from a field, which can emit editingFinished and lead back
	// into the preview. With the flag set, that nested preview uses lineEditsValid instead of
	// calling checkInput again.
	const QScopedValueRollback<bool> judging(m_boxHeldBack, true);
	return checkLineEdits(inputs());
}


// Typed numbers that were not stored in m_interface are replaced: going from user data to a load
// class and back reads the interface again, not the earlier text.
void KorInterfaceEditWidgetIndoorWTA2014::on_comboBoxWTAModelType_currentIndexChanged(int index) {
	m_ui->labelWTAModelTypeDescription->setText(KorInterfaceData::indoorWTATypeDescription(Interface::CTI_IndoorWTA, index));
	if (m_interface == nullptr)
		return;

	// only the user-data class takes the limits and the exchange coefficients of the interface;
	// a load class runs with the model's own
	const bool userData = index == Interface::IWTA_IndoorWTAUserData;
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditWTATemperHigh, m_ui->lineEditWTATemperLow,
		m_ui->lineEditWTARHHigh, m_ui->lineEditWTARHLow, m_ui->lineEditIndoorHeatConductionCoefficientWTA,
		m_ui->lineEditIndoorVaporDiffusionCoefficientWTA })
	{
		edit->setReadOnly(!userData);
	}

	// The model's numbers are the starting point for every class. For user data, a parameter with
	// a name then overwrites its number; one without a name counts as not set and leaves the
	// model's number.
	const KORVINA::InterfaceDataIndoorWTA2014 model(index);
	double tHigh = model.m_temperatureHigh;
	double tLow = model.m_temperatureLow;
	double rhHigh = model.m_relativeHumidityHigh;
	double rhLow = model.m_relativeHumidityLow;
	double heatTransfer = model.m_heatTransferCoefficient;
	double vaporTransfer = model.m_vaporTransferCoefficient;
	if (userData) {
		try {
			const struct { Interface::para_t para; const char * unit; double * value; } reads[] = {
				{ Interface::IP_WTAHighTemperature, "C", &tHigh }, { Interface::IP_WTALowTemperature, "C", &tLow },
				{ Interface::IP_WTAHighRelativeHumidity, "%", &rhHigh },
				{ Interface::IP_WTALowRelativeHumidity, "%", &rhLow },
				{ Interface::IP_CustomIndoorHeatTransferCoefficient, "W/m2K", &heatTransfer },
				{ Interface::IP_CustomIndoorVaporTransferCoefficient, "s/m", &vaporTransfer }
			};
			// The values are written one by one, so an exception keeps what was read before it. If
			// the third read fails, both temperatures come from the interface, the humidities and
			// coefficients stay at the model's numbers, and the page is still filled.
			for (const auto & read : reads) {
				const ZEK::Parameter & p = m_interface->m_para[read.para];
				if (!p.name.empty())
					*read.value = p.get_value(ZEK::Unit(read.unit));
			}
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			ZEK::postMessage(tr("Invalid data in Interface definition for WTA indoor model.").toStdString(),
				ZEK::MessageType::Error, "[KorInterfaceEditDialog::on_comboBoxWTAModelType_currentIndexChanged]", -1);
		}
	}
	// All six fields are filled before the single update at the end, because the view reads the
	// fields and not these local variables; an earlier call would mix numbers of two classes.
	showValue(m_ui->lineEditWTARHHigh, rhHigh);
	showValue(m_ui->lineEditWTARHLow, rhLow);
	showValue(m_ui->lineEditWTATemperHigh, tHigh);
	showValue(m_ui->lineEditWTATemperLow, tLow);
	showValue(m_ui->lineEditIndoorHeatConductionCoefficientWTA, heatTransfer);
	showValue(m_ui->lineEditIndoorVaporDiffusionCoefficientWTA, vaporTransfer);
	updateWTAIndoorView();
}


void KorInterfaceEditWidgetIndoorWTA2014::on_lineEditWTATemperHigh_editingFinished() {
	// The old state is part of the condition, so a hold set further up the call chain stays in
	// force during this update.
	const QScopedValueRollback<bool> held(m_boxHeldBack,
		m_boxHeldBack || judgedAfterEditEnd(qobject_cast<const QLineEdit *>(sender())));
	updateWTAIndoorView();
}


void KorInterfaceEditWidgetIndoorWTA2014::updateWTAIndoorView() {
	// the last valid number of each field
	const double tLow = m_ui->lineEditWTATemperLow->m_lastValidValue;
	const double tHigh = m_ui->lineEditWTATemperHigh->m_lastValidValue;
	const double rhLow = m_ui->lineEditWTARHLow->m_lastValidValue;
	const double rhHigh = m_ui->lineEditWTARHHigh->m_lastValidValue;

	// Flat up to 10 °C outdoors, linear to 20 °C, then flat again. With tLow 20 and tHigh 25, an
	// outdoor temperature of 15 °C gives 22.5 °C.
	setDesignCurve(m_chartModelTemperature, unitVector({ -10, 10, 20, 25 }, "C"),
		unitVector({ tLow, tLow, tHigh, tHigh }, "C"), tr("Room Temperature Model"), "#a00000");
	// A tLow of 15 would fall below the fixed range and be cut off, so limits outside 18 to 26 °C
	// leave the axis to scale itself.
	setYRange(m_chartModelTemperature, tLow >= 18 && tHigh <= 26, 16, 28);
	const bool humidityRule = rhLow >= 22 && rhHigh <= 75;
	// The humidity ramp spans 30 K, from -10 to 20 °C. With rhLow 30 and rhHigh 60 it rises 1 %
	// per K, so 5 °C outdoors gives 45 %.
	setDesignCurve(m_chartModelHumidity, unitVector({ -15, -10, 20, 25 }, "C"),
		unitVector({ rhLow, rhLow, rhHigh, rhHigh }, "%"), tr("Room Relative Humidity Model"), "#100090");
	setYRange(m_chartModelHumidity, humidityRule, 20, 80);

	KorGeneratedIndoorClimatePreview preview;
	preview.m_labelCalculationError = m_ui->labelWTACalculationError;
	preview.m_chartModelIndoorT = m_chartModelIndoorT;
	preview.m_chartModelIndoorRH = m_chartModelIndoorRH;
	preview.m_indoorType = Interface::CTI_IndoorWTA;
	// filled from a record (also one of another model, for a hidden page): a stored value is
	// judged on OK; a typed one gets its box at once, unless OK or the page's own check tells it
	preview.m_inputsValid = [this]() {
		return m_populating || m_boxHeldBack ? lineEditsValid(inputs()) : checkInput();
	};
	// The chart model outlives a run and may still have the fixed range of an earlier one. After
	// limits of 30 and 60 are changed to 10 and 90, m_additionalCharting sets no range, so
	// autoscale has to be switched back on here.
	preview.m_beforeClimateFile = [this]() {
		m_chartModelIndoorRH->setAxisData(true, AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisAutoscale);
	};
	preview.m_storeInterface = [this](Interface & iface) { storeInterface(iface); };
	preview.m_setChartsVisible = [this](bool visible) { setExtraChartsVisible(visible); };
	preview.m_logClimateDataErrors = true;
	preview.m_checkClimateData = &KorInterfaceEditWidgetIndoorWTA2014::checkHourlyAnnualData;
	preview.m_additionalCharting = [this, humidityRule](const KorGeneratedIndoorClimatePreview::Result & result) {
		if (humidityRule)
			setYRange(m_chartModelIndoorRH, true, 20, 80);
		KorIndoorClimateCharts::chartVaporPressures(m_chartModelVaporPressure, result.m_time.m_data, result.m_temperature,
			result.m_relativeHumidity, *result.m_climateData);
	};
	preview.run();
}


void KorInterfaceEditWidgetIndoorWTA2014::setExtraChartsVisible(bool visible) {
	m_ui->widgetChartWTAModelIndoorT->setVisible(visible);
	m_ui->widgetChartWTAModelIndoorRH->setVisible(visible);
	m_ui->widgetChartWTAModelVapPressComparison->setVisible(visible);
}


void KorInterfaceEditWidgetIndoorWTA2014::setupChart(GRAFO::Chart * chart, GRAFO::LineSeriesContentModel * model,
	const QString & title, const QString & xTitle, const QString & yTitle, bool legend)
{
	KorIndoorClimateCharts::styleChartModel(model, chart->font(), title, xTitle, yTitle, legend);
	if (legend) {
		model->setChartData(AbstractChartModel::Inside, AbstractChartModel::LegendPositionRole);
		model->setChartData(0, AbstractChartModel::LegendMaxColumns);
	}
	chart->setModel(model);
	if (title.isEmpty()) {
		chart->zoomer()->setEnabled(false);
		chart->canvas()->setCursor(Qt::ArrowCursor);
	}
}


void KorInterfaceEditWidgetIndoorWTA2014::setDesignCurve(GRAFO::LineSeriesContentModel * model,
	const ZEK::UnitVector & x, const ZEK::UnitVector & y, const QString & title, const char * color)
{
	// Title and colour take effect on the first call only. Later calls replace the numbers of set
	// 0, so repeated updates do not pile up curves.
	if (model->seriesCount() == 0) {
		model->addDataSet(x, y, title);
		model->setSeriesData(3, 0, AbstractLineSeriesModel::SeriesPenWidth);
		model->setSeriesData(QColor(color), 0, AbstractLineSeriesModel::SeriesPenColor);
	}
	else {
		model->setDataSetValues(0, x, y);
	}
}


void KorInterfaceEditWidgetIndoorWTA2014::setYRange(GRAFO::LineSeriesContentModel * model, bool fixed,
	double minimum, double maximum)
{
	// With fixed false, minimum and maximum are ignored and the limits set earlier are not
	// cleared; only autoscale changes.
	model->setAxisData(!fixed, AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisAutoscale);
	if (!fixed)
		return;
	model->setAxisData(minimum, AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMinimum);
	model->setAxisData(maximum, AbstractCartesianChartModel::YAxis, AbstractCartesianChartModel::AxisMaximum);
}


void KorInterfaceEditWidgetIndoorWTA2014::checkHourlyAnnualData(const WTX::ClimateDataLoader & data) {
	// Only the temperature series is counted. A leap-year set of 8784 values passes if it carries
	// time points and throws if it does not.
	if (data.m_dataTimePoints.empty()
		&& data.m_data[WTX::ClimateDataLoader::Temperature].size() != WTX::ClimateDataLoader::HOURS_PER_YEAR)
	{
		throw ZEK::Exception("Expected hourly annual data in climate data file.",
			"[KorInterfaceEditDialog::updateWTAIndoorView]");
	}
}
