/*
 * Shows an indoor climate model that works with a moisture load instead of humidity limits. The
 * user chooses only a class and whether cooling caps the temperature; the six number fields are
 * read-only and carry the model's values from the class slot to the curves and the preview.
 * populateUi and resetDefaults set both choices with signals held and then call the class slot
 * once, which fills the fields and ends in updateWTAIndoorView; the cooling box goes to that view
 * directly. Chart setup, curve drawing, axis ranges and the climate data check are static
 * functions of KorInterfaceEditWidgetIndoorWTA2014.
 */
#include "KorInterfaceEditWidgetIndoorWTA2025.h"
#include "ui_KorInterfaceEditWidgetIndoorWTA2025.h"

#include <QScopedValueRollback>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

#include "KorGeneratedIndoorClimatePreview.h"
#include "KorIndoorClimateCharts.h"
#include "KorInterfaceData.h"
#include "KorInterfaceEditWidgetIndoorWTA2014.h"

using KORVINA::Interface;
using KorIndoorClimateCharts::unitVector;
using GRAFO::AbstractCartesianChartModel;

namespace {

/*! The classes this model offers (the user-defined class has no entry). */
const int NUM_CLASSES = Interface::IWTA_IndoorWTAUserData;

} // namespace


KorInterfaceEditWidgetIndoorWTA2025::KorInterfaceEditWidgetIndoorWTA2025(QWidget * parent) :
	KorInterfaceEditWidgetBase(parent),
	m_ui(new Ui::KorInterfaceEditWidgetIndoorWTA2025),
	m_chartModelTemperature(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelMoistureLoad(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelIndoorT(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelIndoorRH(new GRAFO::LineSeriesContentModel(nullptr)),
	m_chartModelVaporPressure(new GRAFO::LineSeriesContentModel(nullptr))
{
	m_ui->setupUi(this);

	const bool blocked = m_ui->comboBoxWTAModelType->blockSignals(true);
	// NUM_CLASSES is the enum value of the user-data class, so the loop offers just the classes
	// numbered below it. Each item's index equals its class number, which storeInterface relies on
	// when it casts the index.
	for (int c = 0; c < NUM_CLASSES; ++c)
		m_ui->comboBoxWTAModelType->addItem(KorInterfaceData::indoorWTATypeName(Interface::CTI_IndoorWTA2025, c), c);
	m_ui->comboBoxWTAModelType->blockSignals(blocked);

	m_ui->lineEditWTATemperHigh->setup(-40, 100, tr("Must be a value between -40 and 100 °C."), true, true);
	m_ui->lineEditWTATemperLow->setup(-40, 100, tr("Must be a value between -40 and 100 °C."), true, true);
	m_ui->lineEditWTAmLoadHigh->setup(-100, 1000, tr("Must be a value between -100 and 1000 g/m3."), true, true);
	m_ui->lineEditWTAmLoadLow->setup(-100, 1000, tr("Must be a value between -100 and 1000 g/m3."), true, true);
	// (the rule of an exchange coefficient, though the fields show only the model's own)
	setupCoefficient(*m_ui->lineEditIndoorHeatConductionCoefficientWTA);
	setupCoefficient(*m_ui->lineEditIndoorVaporDiffusionCoefficientWTA);
	// the limits and the exchange coefficients are those of the model, never typed: a run takes
	// none of them from the interface
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditWTATemperHigh, m_ui->lineEditWTATemperLow,
		m_ui->lineEditWTAmLoadHigh, m_ui->lineEditWTAmLoadLow, m_ui->lineEditIndoorHeatConductionCoefficientWTA,
		m_ui->lineEditIndoorVaporDiffusionCoefficientWTA })
	{
		edit->setReadOnly(true);
	}

	const QString ambient = tr("Ambient temperature [°C]");
	const QString time = tr("Time [d]");
	typedef KorInterfaceEditWidgetIndoorWTA2014 Charts;
	Charts::setupChart(m_ui->widgetChartWTAModelTemperature, m_chartModelTemperature, QString(), ambient,
		tr("Temperature [°C]"), false);
	Charts::setupChart(m_ui->widgetChartWTAModelRH, m_chartModelMoistureLoad, QString(), ambient,
		tr("Moisture load [g/m3]"), false);
	Charts::setupChart(m_ui->widgetChartWTAModelIndoorT, m_chartModelIndoorT, tr("Indoor air temperature"), time,
		tr("Indoor temperature [°C]"), false);
	Charts::setupChart(m_ui->widgetChartWTAModelIndoorRH, m_chartModelIndoorRH, tr("Indoor relative humidity"), time,
		tr("Relative humidity [%]"), false);
	Charts::setupChart(m_ui->widgetChartWTAModelVapPressComparison, m_chartModelVaporPressure,
		tr("Comparison of indoor and outdoor vapour pressure"), time, tr("Vapor pressure [Pa]"), true);

	// setupUi connects lineEditWTATemperHigh by the slot's name, so only the other three are
	// connected here.
	for (Panelo::ValidatingLineEdit * edit : { m_ui->lineEditWTATemperLow, m_ui->lineEditWTAmLoadLow, m_ui->lineEditWTAmLoadHigh })
		connect(edit, &QLineEdit::editingFinished, this, &KorInterfaceEditWidgetIndoorWTA2025::on_lineEditWTATemperHigh_editingFinished);
	// The signal carries a bool that the slot does not take; Qt drops it.
	connect(m_ui->checkBoxIndoorCooling, &QCheckBox::toggled,
		this, &KorInterfaceEditWidgetIndoorWTA2025::on_lineEditWTATemperHigh_editingFinished);
	setExtraChartsVisible(false);
}


KorInterfaceEditWidgetIndoorWTA2025::~KorInterfaceEditWidgetIndoorWTA2025() {
	// the charts go before their models
	delete m_ui;
	// The charts are children of the page and would outlast the models if left to the base
	// destructor.
	qDeleteAll(findChildren<GRAFO::Chart *>());
	delete m_chartModelTemperature;
	delete m_chartModelMoistureLoad;
	delete m_chartModelIndoorT;
	delete m_chartModelIndoorRH;
	delete m_chartModelVaporPressure;
}


void KorInterfaceEditWidgetIndoorWTA2025::populateUi(const KORVINA::Interface & iface) {
	// In this class the pointer only tells the class slot that an interface has been given; the
	// numbers shown come from the model, not from the interface's parameters.
	m_interface = &iface;
	const QScopedValueRollback<bool> populating(m_populating, true);
	// A flag without a name counts as not set and means cooling is on. Only a named flag with
	// state false clears the box.
	const bool cooling = iface.m_flag[Interface::IF_UseIndoorCooling].name.empty()
		|| iface.m_flag[Interface::IF_UseIndoorCooling].state;
	// An unblocked toggle would run the preview at once, with the fields still holding the numbers
	// of the previous class.
	bool blocked = m_ui->checkBoxIndoorCooling->blockSignals(true);
	m_ui->checkBoxIndoorCooling->setChecked(cooling);
	m_ui->checkBoxIndoorCooling->blockSignals(blocked);

	int c = iface.m_indoorWTAType;
	// This test has to come first: the user-data value equals NUM_CLASSES, so the range test below
	// would also catch it and select IWTA_IndoorWTANormalp5Load instead. Storing the page
	// afterwards writes the class shown.
	if (c == Interface::IWTA_IndoorWTAUserData)
		c = Interface::IWTA_IndoorWTANormalLoad;	// the loads the model uses for it
	else if (c < 0 || c >= NUM_CLASSES)
		c = Interface::IWTA_IndoorWTANormalp5Load;
	blocked = m_ui->comboBoxWTAModelType->blockSignals(true);
	m_ui->comboBoxWTAModelType->setCurrentIndex(c);
	m_ui->comboBoxWTAModelType->blockSignals(blocked);
	on_comboBoxWTAModelType_currentIndexChanged(c);
}


void KorInterfaceEditWidgetIndoorWTA2025::resetDefaults() {
	// The box is set before the class slot is called, since the view that the slot ends in reads
	// the box to draw the warm end of the temperature curve.
	bool blocked = m_ui->checkBoxIndoorCooling->blockSignals(true);
	m_ui->checkBoxIndoorCooling->setChecked(true);
	m_ui->checkBoxIndoorCooling->blockSignals(blocked);
	blocked = m_ui->comboBoxWTAModelType->blockSignals(true);
	m_ui->comboBoxWTAModelType->setCurrentIndex(Interface::IWTA_IndoorWTANormalp5Load);
	m_ui->comboBoxWTAModelType->blockSignals(blocked);
	on_comboBoxWTAModelType_currentIndexChanged(Interface::IWTA_IndoorWTANormalp5Load);
}


void KorInterfaceEditWidgetIndoorWTA2025::storeInterface(KORVINA::Interface & iface) {
	// Limit parameters that the record already holds are left untouched, since this function
	// writes only the class, the cooling flag and the two coefficients.
	iface.m_indoorWTAType = static_cast<Interface::indoorWTAType_t>(m_ui->comboBoxWTAModelType->currentIndex());
	setFlag(iface, Interface::IF_UseIndoorCooling, m_ui->checkBoxIndoorCooling->isChecked());
	// the model's own coefficients as shown, which a run takes whatever the record holds (the
	// editor keeps a stored coefficient that the form left as shown)
	setParameter(iface, Interface::IP_CustomIndoorHeatTransferCoefficient,
		m_ui->lineEditIndoorHeatConductionCoefficientWTA->m_lastValidValue, "W/m2K");
	setParameter(iface, Interface::IP_CustomIndoorVaporTransferCoefficient,
		m_ui->lineEditIndoorVaporDiffusionCoefficientWTA->m_lastValidValue, "s/m");
}


std::vector<Panelo::ValidatingLineEdit *> KorInterfaceEditWidgetIndoorWTA2025::inputs() const {
	return { m_ui->lineEditIndoorHeatConductionCoefficientWTA, m_ui->lineEditIndoorVaporDiffusionCoefficientWTA,
		m_ui->lineEditWTAmLoadHigh, m_ui->lineEditWTAmLoadLow, m_ui->lineEditWTATemperHigh, m_ui->lineEditWTATemperLow };
}


bool KorInterfaceEditWidgetIndoorWTA2025::checkInput() {
	// Keeps a preview started by the focus change of a message box from calling checkInput again
	// inside this check.
	const QScopedValueRollback<bool> judging(m_boxHeldBack, true);
	return checkLineEdits(inputs());
}


void KorInterfaceEditWidgetIndoorWTA2025::on_comboBoxWTAModelType_currentIndexChanged(int index) {
	m_ui->labelWTAModelTypeDescription->setText(KorInterfaceData::indoorWTATypeDescription(Interface::CTI_IndoorWTA2025, index));
	if (m_interface == nullptr)
		return;

	// the upper load belongs to cold, the lower to warm outdoor temperatures
	const KORVINA::InterfaceDataIndoorWTA2025 model(index);
	// These two calls cross Low and High. lineEditWTAmLoadHigh is read back as mHigh and drawn at
	// -10 and -5 °C, so it needs the load for cold weather, which the model holds in
	// m_moistureExcessLow. Uncrossed, the moisture curve would be drawn the wrong way round.
	showValue(m_ui->lineEditWTAmLoadHigh, model.m_moistureExcessLow);
	showValue(m_ui->lineEditWTAmLoadLow, model.m_moistureExcessHigh);
	showValue(m_ui->lineEditWTATemperHigh, model.m_indoorTemperatureHigh);
	showValue(m_ui->lineEditWTATemperLow, model.m_indoorTemperatureLow);
	showValue(m_ui->lineEditIndoorHeatConductionCoefficientWTA, model.m_heatTransferCoefficient);
	showValue(m_ui->lineEditIndoorVaporDiffusionCoefficientWTA, model.m_vaporTransferCoefficient);
	updateWTAIndoorView();
}


void KorInterfaceEditWidgetIndoorWTA2025::on_lineEditWTATemperHigh_editingFinished() {
	// (the summer cap's toggle comes here too: it ends no edit)
	const QScopedValueRollback<bool> held(m_boxHeldBack,
		m_boxHeldBack || judgedAfterEditEnd(qobject_cast<const QLineEdit *>(sender())));
	updateWTAIndoorView();
}


void KorInterfaceEditWidgetIndoorWTA2025::updateWTAIndoorView() {
	typedef KorInterfaceEditWidgetIndoorWTA2014 Charts;
	const double tLow = m_ui->lineEditWTATemperLow->m_lastValidValue;
	const double tHigh = m_ui->lineEditWTATemperHigh->m_lastValidValue;
	const double mHigh = m_ui->lineEditWTAmLoadHigh->m_lastValidValue;
	const double mLow = m_ui->lineEditWTAmLoadLow->m_lastValidValue;
	// Read from the box on each update, so toggling it redraws without refilling the fields. With
	// tLow 20 and tHigh 25 the slope is 0.5 K per K; the curve ends at 25 °C with the cap and at
	// 27.5 °C without it.
	const bool cap = m_ui->checkBoxIndoorCooling->isChecked();

	// without the cap the slope between 10 and 20 °C continues to 25 °C
	const double tEnd = cap ? tHigh : tHigh + (tHigh - tLow) / 10 * 5;
	Charts::setDesignCurve(m_chartModelTemperature, unitVector({ -10, 10, 20, 25 }, "C"),
		unitVector({ tLow, tLow, tHigh, tEnd }, "C"), tr("Room Temperature Model"), "#a00000");
	Charts::setYRange(m_chartModelTemperature, tLow >= 18 && tHigh <= 26, 16, 28);
	// The load changes over 25 K, from -5 to 20 °C. With mHigh 6 and mLow 1 it drops 0.2 g/m3 per
	// K, so 5 °C outdoors gives 4 g/m3.
	Charts::setDesignCurve(m_chartModelMoistureLoad, unitVector({ -10, -5, 20, 25 }, "C"),
		unitVector({ mHigh, mHigh, mLow, mLow }, "g/m3"), tr("Room Moisture Load Model"), "#100090");
	// A load below -1 or above 8 g/m3 would be cut off by the fixed range, so the axis then scales
	// itself.
	Charts::setYRange(m_chartModelMoistureLoad, mLow >= -1 && mHigh <= 8, -1, 8);

	KorGeneratedIndoorClimatePreview preview;
	preview.m_labelCalculationError = m_ui->labelWTACalculationError;
	preview.m_chartModelIndoorT = m_chartModelIndoorT;
	preview.m_chartModelIndoorRH = m_chartModelIndoorRH;
	preview.m_indoorType = Interface::CTI_IndoorWTA2025;
	// filled from a record (also one of another model, for a hidden page): a stored value is
	// judged on OK; a typed one gets its box at once, unless OK or the page's own check tells it
	preview.m_inputsValid = [this]() {
		return m_populating || m_boxHeldBack ? lineEditsValid(inputs()) : checkInput();
	};
	// The preview gets the class, cooling flag and coefficients through the same function that
	// stores the page, so both describe the same state of the form.
	preview.m_storeInterface = [this](Interface & iface) { storeInterface(iface); };
	preview.m_setChartsVisible = [this](bool visible) { setExtraChartsVisible(visible); };
	preview.m_logClimateDataErrors = true;
	preview.m_checkClimateData = &KorInterfaceEditWidgetIndoorWTA2014::checkHourlyAnnualData;
	preview.m_additionalCharting = [this](const KorGeneratedIndoorClimatePreview::Result & result) {
		// This range does not depend on the class or its limits, so no autoscale reset is needed
		// before a run, unlike in the 2014 editor.
		KorInterfaceEditWidgetIndoorWTA2014::setYRange(m_chartModelIndoorRH, true, 0, 100);
		KorIndoorClimateCharts::chartVaporPressures(m_chartModelVaporPressure, result.m_time.m_data,
			result.m_temperature, result.m_relativeHumidity, *result.m_climateData);
	};
	preview.run();
}


// The constructor hides the three charts through this function; afterwards the preview switches
// them through m_setChartsVisible.
void KorInterfaceEditWidgetIndoorWTA2025::setExtraChartsVisible(bool visible) {
	m_ui->widgetChartWTAModelIndoorT->setVisible(visible);
	m_ui->widgetChartWTAModelIndoorRH->setVisible(visible);
	m_ui->widgetChartWTAModelVapPressComparison->setVisible(visible);
}
