/*
 * Shows one climate station as two summary labels and five plots stacked in a scroll area. The
 * constructor builds the plots, their curves and units once; afterwards setStation() only
 * exchanges the data. It first builds the common time axis in days, then passes each climate
 * component to showComponent(), which fills or empties a curve, and finally redraws the plots. The
 * mean temperature and the rain load are integrated over the same time axis.
 */
#include "WTXGUI/ClimateViewWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <qwt_plot.h>
#include <qwt_plot_canvas.h>
#include <qwt_plot_curve.h>
#include <qwt_plot_grid.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <qwt_text_label.h>

#include <WTX/ClimateDataLoader.h>

#include "WTXGUI/StationInformation.h"

namespace WTXGUI {

namespace {

/*! Height of each plot in pixels: title, canvas and time axis of a plot are all readable. */
const int MINIMUM_PLOT_HEIGHT = 190;

} // namespace

ClimateViewWidget::ClimateViewWidget(QWidget * parent) :
	QWidget(parent)
{
	setObjectName("ClimateViewWidget");
	QGridLayout * grid = new QGridLayout(this);
	grid->setObjectName("gridLayout");
	QLabel * label = new QLabel(tr("Annual mean temperature:"), this);
	label->setObjectName("label");
	m_ui.labelMeanTemperature = new QLabel(this);
	m_ui.labelMeanTemperature->setObjectName("labelMeanTemperature");
	QLabel * label2 = new QLabel(tr("Annual rain load:"), this);
	label2->setObjectName("label_2");
	m_ui.labelRainLoad = new QLabel(this);
	m_ui.labelRainLoad->setObjectName("labelRainLoad");
	grid->addWidget(label, 0, 0);
	grid->addWidget(m_ui.labelMeanTemperature, 0, 1);
	grid->addWidget(label2, 1, 0);
	grid->addWidget(m_ui.labelRainLoad, 1, 1);
	grid->setColumnStretch(1, 1);

	m_ui.scrollArea = new QScrollArea(this);
	m_ui.scrollArea->setObjectName("scrollArea");
	// The contents follow the width of the scroll area, while the minimum plot heights add up to
	// at least 5 * 190 = 950 pixels and bring up the vertical scroll bar.
	m_ui.scrollArea->setWidgetResizable(true);
	m_ui.scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
	QWidget * contents = new QWidget;
	contents->setObjectName("scrollAreaWidgetContents");
	QVBoxLayout * vl = new QVBoxLayout(contents);
	// Pointers to the member pointers let one loop create all plots. Both arrays must keep the
	// same order, which is also the order on the screen.
	QwtPlot ** plots[] = { &m_ui.widgetChartTemperature, &m_ui.widgetChartShortwaveRadiation,
		&m_ui.widgetChartRelativeHumidity, &m_ui.widgetChartLongwaveRadiation, &m_ui.widgetChartRain };
	const char * const names[] = { "widgetChartTemperature", "widgetChartShortwaveRadiation",
		"widgetChartRelativeHumidity", "widgetChartLongwaveRadiation", "widgetChartRain" };
	for (int i = 0; i < 5; ++i) {
		*plots[i] = new QwtPlot(contents);
		(*plots[i])->setObjectName(names[i]);
		(*plots[i])->setMinimumSize(200, MINIMUM_PLOT_HEIGHT);
		vl->addWidget(*plots[i]);
	}
	// The scroll area takes ownership of contents, which therefore needs no parent above.
	m_ui.scrollArea->setWidget(contents);
	grid->addWidget(m_ui.scrollArea, 2, 0, 1, 2);

	formatChart(m_ui.widgetChartTemperature, tr("Temperature [C]"));
	formatChart(m_ui.widgetChartRelativeHumidity, tr("Relative Humidity [%]"));
	formatChart(m_ui.widgetChartShortwaveRadiation, tr("Shortwave Radiation [W/m2]"));
	formatChart(m_ui.widgetChartLongwaveRadiation, tr("Longwave Counter Radiation [W/m2]"));
	formatChart(m_ui.widgetChartRain, tr("Rain flow density [L/m2h]"));

	m_curves[C_Temperature] = addCurve(m_ui.widgetChartTemperature, tr("Temperature"), QColor("#ee0000"));
	m_curves[C_RelHum] = addCurve(m_ui.widgetChartRelativeHumidity, tr("relative Humidity"), QColor("#81b0f7"));
	m_curves[C_Direct] = addCurve(m_ui.widgetChartShortwaveRadiation, tr("direct Radiation"), QColor(255, 204, 0));
	m_curves[C_Diffuse] = addCurve(m_ui.widgetChartShortwaveRadiation, tr("diffuse Radiation"), QColor(255, 230, 0));
	m_curves[C_Longwave] = addCurve(m_ui.widgetChartLongwaveRadiation, tr("Longwave counter radiation"), QColor("#8d1fd2"));
	m_curves[C_Rain] = addCurve(m_ui.widgetChartRain, tr("Rain"), QColor("#1010b6"));

	// The position is the component number that showComponent() uses as index into m_seriesData.
	// Components without a plot hold nullptr and keep their default unit.
	const char * const units[9] = { "C", "%", "W/m2", "W/m2", nullptr, nullptr, "W/m2", nullptr, "l/m2h" };
	for (int i = 0; i < 9; ++i)
		if (units[i] != nullptr)
			m_seriesData[static_cast<size_t>(i)].m_unit = ZEK::Unit(units[i]);
	m_timePoints.m_unit = ZEK::Unit("d");

	m_ui.labelMeanTemperature->clear();
	m_ui.labelRainLoad->clear();
}

ClimateViewWidget::~ClimateViewWidget() = default;

// Hides the plot as well; it stays hidden until setStation() first shows a station.
void ClimateViewWidget::formatChart(QwtPlot * plot, const QString & title) {
	plot->setVisible(false);
	QwtPlotCanvas * canvas = new QwtPlotCanvas(plot);
	QPalette pal = canvas->palette();
	pal.setColor(QPalette::Window, Qt::white);
	canvas->setPalette(pal);
	canvas->setAutoFillBackground(true);
	canvas->setFrameStyle(QFrame::Box | QFrame::Plain);
	canvas->setLineWidth(1);
	// The plot deletes its former canvas and owns the new one, so a canvas pointer fetched earlier
	// becomes invalid.
	plot->setCanvas(canvas);
	QwtPlotGrid * grid = new QwtPlotGrid;
	grid->setPen(QPen(Qt::gray, 0, Qt::DotLine));
	// Attached items belong to the plot, which deletes them along with itself.
	grid->attach(plot);
	QwtText axisTitle(tr("Time [d]"));
	QFont axisFont = plot->axisWidget(QwtPlot::xBottom)->font();
	axisFont.setPointSize(10);
	axisTitle.setFont(axisFont);
	plot->setAxisTitle(QwtPlot::xBottom, axisTitle);
	// a small plot has room for a few y ticks only: more of them would overlap their labels
	plot->setAxisMaxMajor(QwtPlot::yLeft, 4);
	QwtText t(title);
	QFont titleFont = plot->titleLabel()->font();
	titleFont.setPointSize(14);
	titleFont.setBold(true);
	t.setFont(titleFont);
	// a title wider than a narrow plot wraps instead of being cut
	t.setRenderFlags(Qt::AlignCenter | Qt::TextWordWrap);
	plot->setTitle(t);
}

// The returned pointer is not owning: the plot deletes the attached curve. The curve is empty
// until showComponent() gives it samples.
QwtPlotCurve * ClimateViewWidget::addCurve(QwtPlot * plot, const QString & title, const QColor & color) {
	QwtPlotCurve * c = new QwtPlotCurve(title);
	c->setRenderHint(QwtPlotItem::RenderAntialiased, true);
	c->setPen(QPen(color, 2, Qt::SolidLine));
	c->attach(plot);
	return c;
}

// Needs m_timePoints to be built for this station already. A series shorter than the time axis is
// not drawn at all, because setSamples() reads n values from both arrays; surplus values of a
// longer series are ignored. The caller has to replot.
void ClimateViewWidget::showComponent(const StationInformation & station, CurveIndex c, int component, bool show) {
	QwtPlotCurve * curve = m_curves[static_cast<size_t>(c)];
	const std::vector<double> & values = station.m_climateData.m_data[static_cast<size_t>(component)];
	const size_t n = m_timePoints.m_data.size();
	if (!show || values.size() < n || n == 0) {
		curve->setSamples(QVector<QPointF>());
		return;
	}
	m_seriesData[static_cast<size_t>(component)].m_data = values;
	// setSamples() copies the values, so the curve does not depend on the station's lifetime.
	curve->setSamples(m_timePoints.m_data.data(), values.data(), static_cast<int>(n));
}

// Stations are told apart by their absolute file path alone, and a call with the path already
// shown returns without touching the plots. A station without a file has an empty path.
void ClimateViewWidget::setStation(const StationInformation & station) {
	const QString file = station.m_fileInfo.filePath().isEmpty() ? QString() : station.m_fileInfo.absoluteFilePath();
	if (file == m_currentFile)
		return;
	m_currentFile = file;

	const WTX::ClimateDataLoader & d = station.m_climateData;
	QwtPlot * plots[] = { m_ui.widgetChartTemperature, m_ui.widgetChartShortwaveRadiation,
		m_ui.widgetChartRelativeHumidity, m_ui.widgetChartLongwaveRadiation, m_ui.widgetChartRain };
	m_timePoints.m_data.clear();
	// Without time points of its own the data is taken as hourly values of one year, each placed
	// at the end of its hour: index 0 lies at 1/24 d and index 23 at 24/24 = 1 d.
	if (d.m_dataTimePoints.empty()) {
		m_timePoints.m_data.resize(WTX::ClimateDataLoader::HOURS_PER_YEAR);
		for (size_t k = 0; k < m_timePoints.m_data.size(); ++k)
			m_timePoints.m_data[k] = (k + 1) / 24.0;
		for (QwtPlot * p : plots)
			p->setAxisScale(QwtPlot::xBottom, 0, 365);
	}
	else {
		// Time points come in seconds: 43200 / 86400 = 0.5 d.
		for (double t : d.m_dataTimePoints)
			m_timePoints.m_data.push_back(t / 86400.0);
	}
	const std::vector<double> & t = m_timePoints.m_data;
	// Status 0 marks a component that is completely present.
	auto present = [&d](int comp) { return d.m_dataStatus[static_cast<size_t>(comp)] == 0; };
	const bool usable = station.m_hasUsableData;

	// time-weighted (trapezoid) mean; fewer than two time points count as no data
	double mean = 0;
	m_ui.widgetChartTemperature->setVisible(true);
	const bool showT = usable && present(WTX::ClimateDataLoader::Temperature);
	if (showT) {
		m_ui.widgetChartTemperature->setEnabled(true);
		showComponent(station, C_Temperature, WTX::ClimateDataLoader::Temperature, true);
		const std::vector<double> & v = d.m_data[WTX::ClimateDataLoader::Temperature];
		double sum = 0, span = 0;
		// Each interval counts by its length. For 10, 20, 20 C at 0, 1 and 3 d the sum is 15 * 1 +
		// 20 * 2 = 55 and the span 3, which gives 18.33 C. The loop ends with the shorter of the
		// two arrays.
		for (size_t i = 1; i < t.size() && i < v.size(); ++i) {
			sum += (v[i - 1] + v[i]) / 2 * (t[i] - t[i - 1]);
			span += t[i] - t[i - 1];
		}
		// A zero span would divide by zero; the mean then stays 0, which is also shown when there
		// is no temperature.
		if (span != 0)
			mean = sum / span;
	}
	else
		showComponent(station, C_Temperature, WTX::ClimateDataLoader::Temperature, false);
	// Qwt does not redraw by itself after new samples unless auto replot is on, hence the explicit
	// calls here and below.
	m_ui.widgetChartTemperature->replot();
	m_ui.labelMeanTemperature->setText(QString("%1 %2").arg(mean, 0, 'f', 2).arg("C"));

	m_ui.widgetChartRelativeHumidity->setVisible(true);
	showComponent(station, C_RelHum, WTX::ClimateDataLoader::RelativeHumidity, present(WTX::ClimateDataLoader::RelativeHumidity));
	m_ui.widgetChartRelativeHumidity->replot();

	m_ui.widgetChartShortwaveRadiation->setVisible(true);
	showComponent(station, C_Direct, WTX::ClimateDataLoader::DirectRadiationNormal, usable && present(WTX::ClimateDataLoader::DirectRadiationNormal));
	showComponent(station, C_Diffuse, WTX::ClimateDataLoader::DiffuseRadiationHorizontal, usable && present(WTX::ClimateDataLoader::DiffuseRadiationHorizontal));
	m_ui.widgetChartShortwaveRadiation->replot();

	m_ui.widgetChartLongwaveRadiation->setVisible(true);
	showComponent(station, C_Longwave, WTX::ClimateDataLoader::LongWaveCounterRadiation, usable && present(WTX::ClimateDataLoader::LongWaveCounterRadiation));
	m_ui.widgetChartLongwaveRadiation->replot();

	double load = 0;
	m_ui.widgetChartRain->setVisible(true);
	if (usable && present(WTX::ClimateDataLoader::Rain)) {
		showComponent(station, C_Rain, WTX::ClimateDataLoader::Rain, true);
		const std::vector<double> & r = d.m_data[WTX::ClimateDataLoader::Rain];
		// The rate is per hour and the time axis in days, hence the factor 24. Rates of 1 and 3
		// l/m2h one hour apart give 2 * 1/24 * 24 = 2 l/m2.
		for (size_t i = 1; i < t.size() && i < r.size(); ++i)
			load += (r[i - 1] + r[i]) / 2 * (t[i] - t[i - 1]) * 24;
	}
	else
		showComponent(station, C_Rain, WTX::ClimateDataLoader::Rain, false);
	m_ui.widgetChartRain->replot();
	m_ui.labelRainLoad->setText(QString("%1 l/m2a").arg(load, 0, 'f', 0));
}

} // namespace WTXGUI
