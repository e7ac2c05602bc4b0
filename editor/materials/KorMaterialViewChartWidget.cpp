/*
 * Draws four small charts of a material's moisture functions, each showing the curve kind chosen
 * in its combo box. setMaterial() stores and prepares a copy of the material and redraws all
 * charts; a combo box slot records its index in m_chartSelection and redraws one. updateChart()
 * empties the chart model, checks that the material has the needed parameters, gets the points and
 * units from curveData() and fixes the axes to suit the values. The selection array is static, so
 * instances share it, and the constructor resets it to the default kinds.
 */
#include "KorMaterialViewChartWidget.h"
#include "ui_KorMaterialViewChartWidget.h"

#include <algorithm>
#include <cmath>

#include <QFont>

#include <ZEK/Exception.h>
#include <ZEK/MathFunctions.h>
#include <ZEK/MoisturePhysics.h>
#include <ZEK/UnitVector.h>

#include <GRAFO/LineSeriesContentModel.h>

int KorMaterialViewChartWidget::m_chartSelection[4] = { 0, 1, 2, 4 };

namespace {

typedef GRAFO::AbstractCartesianChartModel Axes;

/*! Temperature of the conversions between moisture content, pressure and humidity, in K. */
const double T_REF = 293.15;
/*! Start of the inversion of the storage function, in Pa. */
const double PL_START = -100;
/*! Number of intervals of the moisture content grid. */
const int GRID_INTERVALS = 400;

// The position in this list is the combo box index and is used directly as the curve kind, so
// texts, colours and the enum must keep the same order. The macro only marks the texts; tr()
// translates them when the combo boxes are filled.
const char * const CURVE_TEXTS[KorMaterialViewChartWidget::NUM_CurveKinds] = {
	QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Sorption isotherm: ThetaL(rh)"),
	QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Moisture retention function: ThetaL(pC)"),
	QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Vapor permeability: Kv(ThetaL)"),
	QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Vapor permeability: Kv(rh)"),
	QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Liquid conductivity: Kl(ThetaL)"),
	QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Liquid conductivity: Kl(rh)")
};

/*! Pen colour of each curve kind. */
const char * const CURVE_COLORS[KorMaterialViewChartWidget::NUM_CurveKinds] = {
	"#5050ff", "#0000a0", "#8080c0", "#8080c0", "#2020b0", "#2020b0"
};

const char * const RH_TITLE = QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Relative Humidity [%]");
const char * const MOISTURE_TITLE = QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Moisture Content [m3/m3]");

/*! Every y replaced by 10^y. */
void pow10Values(std::vector<double> & values) {
	for (double & v : values)
		v = ZEK::f_pow10(v);
}

/*! The title with its unit on a line of its own. The charts are small: a vertical title longer
	than a chart is high, or a horizontal one wider than it, would lose its unit. */
QString wrappedTitle(const QString & title) {
	// "Moisture Content [m3/m3]" becomes "Moisture Content<br>[m3/m3]"; the blank before the
	// bracket is dropped. A title without a unit, or with nothing in front of it, is returned
	// unchanged.
	const int unit = title.lastIndexOf(" [");
	if (unit <= 0)
		return title;
	// the charts show axis titles as rich text
	return title.left(unit) + "<br>" + title.mid(unit + 1);
}

void setAxis(GRAFO::LineSeriesContentModel * model, int axis, double minimum, double maximum, bool logarithmic,
	const QString & title)
{
	// the scale first: switching between linear and logarithmic drops the range set before
	model->setAxisData(logarithmic, axis, Axes::AxisLogarithmic);
	if (logarithmic)
		model->setAxisData(9, axis, Axes::AxisMaxMinorScale);
	model->setAxisData(minimum, axis, Axes::AxisMinimum);
	model->setAxisData(maximum, axis, Axes::AxisMaximum);
	model->setAxisData(false, axis, Axes::AxisAutoscale);
	// small charts: axis texts of 8 points, titles as large as the labels, so that they keep their units
	QFont font = model->axisData(axis, Axes::AxisLabelFont).value<QFont>();
	font.setPointSize(8);
	model->setAxisData(font, axis, Axes::AxisLabelFont);
	model->setAxisData(font, axis, Axes::AxisTitleFont);
	// every vertical title and the long horizontal ones break before the unit
	const bool wrap = axis != Axes::XAxis || title.size() > 30;
	// On the x axis "Relative Humidity [%]" with 21 characters stays on one line, while the
	// suction pressure title with 41 is broken. The length is that of the translated title, so
	// another language may wrap differently.
	model->setAxisData(wrap ? wrappedTitle(title) : title, axis, Axes::AxisTitleText);
}

} // namespace


KorMaterialViewChartWidget::KorMaterialViewChartWidget(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorMaterialViewChartWidget)
{
	m_ui->setupUi(this);
	if (objectName().isEmpty())
		setObjectName("KorMaterialViewChartWidget");
	const int defaults[4] = { SorptionIsotherm, MoistureRetention, VaporPermeabilityThetal, LiquidConductivityThetal };
	std::copy(defaults, defaults + 4, m_chartSelection);

	GRAFO::Chart * const charts[4] = { m_ui->widgetChart1, m_ui->widgetChart2, m_ui->widgetChart3, m_ui->widgetChart4 };
	QComboBox * const combos[4] = { m_ui->comboBoxChartSelection1, m_ui->comboBoxChartSelection2,
		m_ui->comboBoxChartSelection3, m_ui->comboBoxChartSelection4 };
	for (int i = 0; i < 4; ++i) {
		// The widget is the parent of the models and deletes them; only m_ui needs the destructor.
		m_models[i] = new GRAFO::LineSeriesContentModel(this);
		charts[i]->setModel(m_models[i]);
		charts[i]->setMaximumHeight(200);
		// Adding the first item to an empty combo box makes it current and signals index 0.
		// Unblocked, the connected slot would overwrite the default selection before it is applied
		// below.
		const bool blocked = combos[i]->blockSignals(true);
		for (const char * text : CURVE_TEXTS)
			combos[i]->addItem(tr(text));
		combos[i]->setCurrentIndex(m_chartSelection[i]);
		combos[i]->blockSignals(blocked);
	}
}


KorMaterialViewChartWidget::~KorMaterialViewChartWidget() {
	delete m_ui;
}


void KorMaterialViewChartWidget::setMaterial(const PORA::Material & material) {
	// Preparing works on the widget's own copy, so the caller's material is left alone and the
	// combo box slots can redraw later without it.
	m_material = material;
	try {
		m_material.prepareCalculation(true);
	}
	catch (...) {
		// the charts show what the functions of the copy allow
	}
	for (int i = 0; i < 4; ++i)
		updateChart(i);
}


// The index may be -1 when a combo box has no current item; updateChart() then leaves the chart
// empty. This holds for all four slots.
void KorMaterialViewChartWidget::on_comboBoxChartSelection1_currentIndexChanged(int index) {
	m_chartSelection[0] = index;
	updateChart(0);
}


void KorMaterialViewChartWidget::on_comboBoxChartSelection2_currentIndexChanged(int index) {
	m_chartSelection[1] = index;
	updateChart(1);
}


void KorMaterialViewChartWidget::on_comboBoxChartSelection3_currentIndexChanged(int index) {
	m_chartSelection[2] = index;
	updateChart(2);
}


void KorMaterialViewChartWidget::on_comboBoxChartSelection4_currentIndexChanged(int index) {
	m_chartSelection[3] = index;
	updateChart(3);
}


// Inverts the storage function to the liquid pressure and applies the Kelvin equation. A pressure
// of 0 gives 100 %; with the usual constants the divisor is about 1.35e8 Pa, so -1e7 Pa gives
// about 93 %.
double KorMaterialViewChartWidget::relativeHumidityPercent(double thetal) const {
	const double pl = m_material.m_moistureStorage.pl_Thetal(thetal, T_REF, PL_START);
	return 100 * std::exp(pl / (ZEK::R_VAPOR * ZEK::RHO_WATER * T_REF));
}


// Fills x and y with equally many points and sets their units; false means that there is no curve.
// Both vectors must arrive empty because several branches append to them. Exceptions of the
// material functions pass through to updateChart().
bool KorMaterialViewChartWidget::curveData(int kind, ZEK::UnitVector & x, ZEK::UnitVector & y) const {
	const PORA::MoistureStorage & storage = m_material.m_moistureStorage;
	const PORA::MoistureTransport & transport = m_material.m_moistureTransport[0];
	const double thetaEff = m_material.m_paraStorage[PORA::Material::MP_THETA_EFF].value;
	// 401 moisture contents from 0 up to and including thetaEff; with 0.4 the step is 0.001.
	std::vector<double> grid;
	for (int n = 0; n <= GRID_INTERVALS; ++n)
		grid.push_back(thetaEff * n / GRID_INTERVALS);

	switch (kind) {
		case SorptionIsotherm:
			x.m_unit = ZEK::Unit("---");
			y.m_unit = ZEK::Unit("m3/m3");
			// A material defined by an isotherm shows its own data points; for other types the
			// curve is computed from the general storage function. The retention curve below
			// follows the same pattern.
			if (storage.m_functionType == PORA::MoistureStorage::SORPTION_ISOTHERM) {
				const ZEK::LinearSpline & isotherm = storage.m_functions[PORA::MoistureStorage::F_Thetal_RH];
				if (isotherm.empty())
					return false;
				x.m_data = isotherm.x();
				y.m_data = isotherm.y();
			}
			else {
				// The grid is finer near saturation, where moisture content tends to rise steeply:
				// 100 points from 0 to 0.792 in steps of 0.008, then 101 from 0.8 to 1 in steps of
				// 0.002. Ending the first loop before 0.8 avoids a double point.
				for (int n = 0; n < 100; ++n)
					x.m_data.push_back(0.008 * n);
				for (int n = 0; n <= 100; ++n)
					x.m_data.push_back(0.8 + 0.002 * n);
				for (double phi : x.m_data)
					y.m_data.push_back(storage.Thetal_pl(ZEK::capillaryPressureFromRelHum(phi, T_REF), T_REF));
			}
			// The humidities are fractions up to here, but the axis runs from 0 to 100: 0.8
			// becomes 80.
			x.convert(ZEK::Unit("%"));
			return true;

		case MoistureRetention:
			x.m_unit = ZEK::Unit("logPa");
			y.m_unit = ZEK::Unit("m3/m3");
			if (storage.m_functionType == PORA::MoistureStorage::MRC) {
				const ZEK::LinearSpline & mrc = storage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de];
				if (mrc.empty())
					return false;
				x.m_data = mrc.x();
				y.m_data = mrc.y();
			}
			else {
				// x is the base-10 logarithm of the suction, in steps of 0.03. For n = 100 it is
				// 3, so the storage function is asked at -1000 Pa; suction is a negative liquid
				// pressure.
				for (int n = 0; n <= GRID_INTERVALS; ++n) {
					const double pC = 12.0 * n / GRID_INTERVALS;
					x.m_data.push_back(pC);
					y.m_data.push_back(storage.Thetal_pl(-ZEK::f_pow10(pC), T_REF));
				}
			}
			return true;

		case VaporPermeabilityThetal:
		case VaporPermeabilityRH:
			y.m_unit = ZEK::Unit("s");
			if (transport.m_vaporModel == PORA::MoistureTransport::VaporModel::KV_SPLINE) {
				const ZEK::LinearSpline & lgKv = transport.m_functions[PORA::MoistureTransport::F_lgKv_Thetal];
				if (lgKv.empty())
					return false;
				x.m_data = lgKv.x();
				y.m_data = lgKv.y();
				// The spline holds base-10 logarithms, so a value of -10 becomes 1e-10 s. The plot
				// needs the plain values because its y axis is logarithmic itself.
				pow10Values(y.m_data);
			}
			else {
				x.m_data = grid;
				for (double theta : grid)
					y.m_data.push_back(transport.Kv_Thetal(theta, 0));
			}
			break;

		case LiquidConductivityThetal:
		case LiquidConductivityRH: {
			y.m_unit = ZEK::Unit("s");
			const ZEK::LinearSpline & lgKl = transport.m_functions[PORA::MoistureTransport::F_lgKl_Thetal];
			// Checked ahead of the model, unlike for vapour: without this spline neither liquid
			// branch draws a curve.
			if (lgKl.empty())
				return false;
			if (transport.m_liquidModel == PORA::MoistureTransport::LiquidModel::KL) {
				x.m_data = lgKl.x();
				y.m_data = lgKl.y();
				pow10Values(y.m_data);
			}
			else {
				x.m_data = grid;
				for (double theta : grid)
					y.m_data.push_back(transport.Kl_Thetal(theta));
			}
			break;
		}

		default:
			return false;
	}

	// the transport curves over moisture content or relative humidity
	if (kind == VaporPermeabilityRH || kind == LiquidConductivityRH) {
		// Up to here x holds moisture contents. Replacing each one in place keeps it paired with
		// its y value, at the cost of one inversion of the storage function per point.
		for (double & v : x.m_data)
			v = relativeHumidityPercent(v);
		x.m_unit = ZEK::Unit("%");
	}
	else {
		x.m_unit = ZEK::Unit("m3/m3");
	}
	return true;
}


void KorMaterialViewChartWidget::updateChart(int index) {
	GRAFO::LineSeriesContentModel * model = m_models[index];
	// Cleared first, so that every early return below leaves an empty chart and not the curve of
	// the previous material or kind.
	model->clear();
	model->setChartData(false, GRAFO::AbstractChartModel::LegendVisible);
	model->setChartData(QString(), GRAFO::AbstractChartModel::TitleText);

	const int kind = m_chartSelection[index];
	if (kind < 0 || kind >= NUM_CurveKinds)
		return;
	const int flags = m_material.parametrizationFlags();
	const bool vapour = (flags & PORA::Material::PF_VAPOR_DIFFUSION) != 0;
	const bool liquid = (flags & PORA::Material::PF_LIQUID_TRANSPORT) != 0;
	// The comparisons depend on the enum order: storage curves, then vapour, then liquid. Storage
	// curves need either parameter set, so a material with vapour diffusion alone gets the first
	// four kinds and no liquid conductivity.
	const bool parametrised = kind <= MoistureRetention ? (vapour || liquid)
							: (kind <= VaporPermeabilityRH ? vapour : liquid);
	if (!parametrised)
		return;

	ZEK::UnitVector x;
	ZEK::UnitVector y;
	try {
		// The test for empty y also protects the code below, which dereferences the minimum and
		// maximum and reads the first and last value.
		if (!curveData(kind, x, y) || y.m_data.empty())
			return;
		model->addDataSet(x, y, QString());
	}
	catch (ZEK::Exception & ex) {
		// a curve the material's functions cannot give leaves its chart empty
		ex.writeMessageStack();
		return;
	}
	model->setSeriesData(QPen(QColor(CURVE_COLORS[kind]), 2.0), 0, GRAFO::AbstractLineSeriesModel::SeriesPen);

	const auto range = std::minmax_element(y.m_data.begin(), y.m_data.end());
	const double minY = *range.first;
	const double maxY = *range.second;
	switch (kind) {
		case SorptionIsotherm:
			setAxis(model, Axes::XAxis, 0, 100, false, tr(RH_TITLE));
			// Moisture content grows with humidity, so the last point gives the upper limit. Over
			// suction it falls, which is why the retention curve takes the first point instead.
			setAxis(model, Axes::YAxis, 0, y.m_data.back(), false, tr(MOISTURE_TITLE));
			break;
		case MoistureRetention:
			setAxis(model, Axes::XAxis, 0, 12, false,
				tr(QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Logarithm of Suction Pressure [log10(Pa)]")));
			setAxis(model, Axes::YAxis, 0, y.m_data.front(), false, tr(MOISTURE_TITLE));
			break;
		default: {
			const bool overRH = kind == VaporPermeabilityRH || kind == LiquidConductivityRH;
			const double thetaEff = m_material.m_paraStorage[PORA::Material::MP_THETA_EFF].value;
			if (overRH)
				setAxis(model, Axes::XAxis, 0, 100, false, tr(RH_TITLE));
			else
				setAxis(model, Axes::XAxis, 0, thetaEff, false, tr(MOISTURE_TITLE));
			const bool vaporKind = kind == VaporPermeabilityThetal || kind == VaporPermeabilityRH;
			// A logarithmic axis cannot start at 0, and tiny values would squeeze the curve.
			// Vapour stops at 1e-16, liquid four decades below its maximum: values from 1e-20 to
			// 1e-8 give an axis from 1e-12 to 1.05e-8.
			const double lowest = vaporKind ? 1e-16 : 1e-4 * maxY;
			setAxis(model, Axes::YAxis, std::max(0.95 * minY, lowest), 1.05 * maxY, true,
				vaporKind ? tr(QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Vapor Permeability [s]"))
						  : tr(QT_TRANSLATE_NOOP("KorMaterialViewChartWidget", "Liquid conductivity [s]")));
			break;
		}
	}
}
