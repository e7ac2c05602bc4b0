#include "SolverUI/Solver1DProfileView.h"

#include <algorithm>
#include <cmath>

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPen>
#include <QProgressBar>
#include <QVBoxLayout>

#include <qwt_scale_widget.h>
#include <qwt_text.h>

#include <ZEK/Time.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

#include <GRAFO/AbstractCartesianChartModel.h>
#include <GRAFO/AbstractChartModel.h>
#include <GRAFO/AbstractLineSeriesModel.h>
#include <GRAFO/Chart.h>
#include <GRAFO/Legend.h>
#include <GRAFO/LineSeriesContentModel.h>

#include "SolverUI/ColumnFit.h"
#include "SolverUI/MonitoringSolverFramework.h"
#include "SolverUI/MonospaceFont.h"
#include "SolverUI/QVEXChartWidget.h"
#include "SolverUI/SmallestSizeChange.h"
#include "SolverUI/WrappedMessageView.h"

namespace {

typedef GRAFO::AbstractChartModel ChartModel;
typedef GRAFO::AbstractCartesianChartModel CartesianModel;
typedef GRAFO::AbstractLineSeriesModel LineModel;

/*! Data sets of one quantity: current values, minima and maxima. */
const int SetsPerQuantity = 3;

ZEK::UnitVector unitVector(const std::vector<double> & values, const char * unit) {
	ZEK::UnitVector v;
	v.m_unit = ZEK::Unit(unit);
	v.m_data = values;
	return v;
}

QPen pen(Qt::PenStyle style, const char * color, int width) {
	QPen p(QColor(color), width, style);
	return p;
}

/*! The refresh times in the unit that suits the last one; unit receives that unit. */
ZEK::UnitVector convertedTimes(const std::vector<double> & times, std::string & unit) {
	unit = ZEK::Time::bestTimeUnit(times.empty() ? 0.0 : times.back());
	ZEK::UnitVector v = unitVector(times, "s");
	v.convert(ZEK::Unit(unit));
	return v;
}

void setupChart(GRAFO::LineSeriesContentModel * model) {
	model->setChartData(false, ChartModel::LegendVisible);
	model->setChartData(QString(), ChartModel::TitleText);
	model->setChartData(int(ChartModel::Inside), ChartModel::LegendPositionRole);
	model->setChartData(true, ChartModel::AxisScalesInside);
	QFont labelFont;
	labelFont.setPointSize(8);
	QFont titleFont = labelFont;
	titleFont.setWeight(75);
	for (int axis = 0; axis < 3; ++axis) {
		model->setAxisData(labelFont.toString(), axis, CartesianModel::AxisLabelFont);
		model->setAxisData(titleFont.toString(), axis, CartesianModel::AxisTitleFont);
		model->setAxisData(axis == CartesianModel::XAxis ? 4 : 0, axis, CartesianModel::AxisTitleSpacing);
	}
}

/*! The font size of the progress lines where their columns fit. */
const double PROGRESS_POINTS = 10;

GRAFO::Chart * newChart(QWidget * parent, const char * name) {
	GRAFO::Chart * chart = new GRAFO::Chart(parent);
	chart->setObjectName(name);
	chart->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
	return chart;
}

} // namespace


Solver1DProfileView::Solver1DProfileView(QWidget * parent) :
	QWidget(parent)
{
	setObjectName("Solver1DProfileView");
	resize(1015, 694);
	gridLayout = new QGridLayout(this);
	gridLayout->setObjectName("gridLayout");
	widgetProfile1 = newChart(this, "widgetProfile1");
	widgetProfile2 = newChart(this, "widgetProfile2");
	widgetIntegralMoisture = newChart(this, "widgetIntegralMoisture");
	// tall enough to read, low enough for the window to fit a screen of 768 pixels
	reduceChartSize(0, 0);
	gridLayout->addWidget(widgetProfile1, 0, 0);
	gridLayout->addWidget(widgetProfile2, 0, 1);
	gridLayout->addWidget(widgetIntegralMoisture, 0, 2);
	progressBar = new QProgressBar(this);
	progressBar->setObjectName("progressBar");
	progressBar->setFixedHeight(6);
	progressBar->setRange(0, 1000);
	progressBar->setTextVisible(false);
	gridLayout->addWidget(progressBar, 1, 0, 1, 3);
	// the captions and the progress line share one left edge, so that the columns line up; the
	// pair stands in the middle
	QWidget * progressLines = new QWidget(this);
	progressLines->setObjectName("widgetProgressLines");
	QVBoxLayout * progressLayout = new QVBoxLayout(progressLines);
	progressLayout->setContentsMargins(0, 0, 0, 0);
	progressLayout->setSpacing(0);
	labelProgressCaption = new QLabel(progressLines);
	labelProgressCaption->setObjectName("labelProgressCaption");
	labelProgress = new QLabel(progressLines);
	labelProgress->setObjectName("labelProgress");
	progressLayout->addWidget(labelProgressCaption);
	progressLayout->addWidget(labelProgress);
	gridLayout->addWidget(progressLines, 2, 0, 1, 3, Qt::AlignHCenter);
	// (their text asks the window for no width: the font gives way on a narrow screen, see
	// fitProgressFont(), and a line longer still is cut at its right)
	progressLines->setMinimumWidth(1);
	labelFailure = new WrappedMessageView(this);
	labelFailure->setObjectName("labelFailure");
	labelFailure->hide();
	gridLayout->addWidget(labelFailure, 3, 0, 1, 3);
	progressBar->setValue(0);

	m_profileModel = new GRAFO::LineSeriesContentModel(this);
	m_moistureModel = new GRAFO::LineSeriesContentModel(this);
	m_integralModel = new GRAFO::LineSeriesContentModel(this);

	m_profileModel->setAxisData(tr("Temperature [C]"), CartesianModel::YAxis, CartesianModel::AxisTitleText);
	m_profileModel->setAxisData(tr("Relative humidity [%]"), CartesianModel::Y2Axis, CartesianModel::AxisTitleText);
	m_profileModel->setAxisData(tr("Coordinate [m]"), CartesianModel::XAxis, CartesianModel::AxisTitleText);
	m_moistureModel->setAxisData(tr("Moisture content [kg/m3]"), CartesianModel::YAxis, CartesianModel::AxisTitleText);
	m_moistureModel->setAxisData(tr("Coordinate [m]"), CartesianModel::XAxis, CartesianModel::AxisTitleText);
	m_integralModel->setAxisData(tr("Integral moisture mass [kg/m2]"), CartesianModel::YAxis, CartesianModel::AxisTitleText);
	m_integralModel->setAxisData(tr("Time [%1]").arg("h"), CartesianModel::XAxis, CartesianModel::AxisTitleText);
	m_integralModel->setAxisData(false, CartesianModel::Y2Axis, CartesianModel::AxisEnabled);

	setupChart(m_profileModel);
	setupChart(m_moistureModel);
	setupChart(m_integralModel);
	// the profile charts hold several curves (current values and the dashed minima and maxima,
	// on two axes): a legend below each plot names them, two entries a line
	for (GRAFO::LineSeriesContentModel * model : { m_profileModel, m_moistureModel }) {
		model->setChartData(true, ChartModel::LegendVisible);
		model->setChartData(int(ChartModel::Bottom), ChartModel::LegendPositionRole);
		model->setChartData(2, ChartModel::LegendMaxColumns);
		// each entry shows its curve's line (solid current values, dotted minima, dashed maxima),
		// not a patch of the colour the three share
		model->setChartData(1, ChartModel::LegendIconStyle);
		model->setChartData(32, ChartModel::LegendIconWidth);
		// (in the axes' size: six rows of them below a plot on a small screen)
		QFont legendFont;
		legendFont.setPointSize(8);
		model->setChartData(legendFont.toString(), ChartModel::LegendFont);
	}

	widgetProfile1->setModel(m_profileModel);
	widgetProfile2->setModel(m_moistureModel);
	widgetIntegralMoisture->setModel(m_integralModel);
	// (the legends' rows close together: six of them below a plot on a small screen; a construction
	// of several layers has more, which scroll where the screen has no room for them all)
	for (GRAFO::Chart * chart : { widgetProfile1, widgetProfile2 })
		if (GRAFO::Legend * legend = chart->legendWidget()) {
			legend->setRowMargin(0);
			if (legend->contentsWidget()->layout() != nullptr)
				legend->contentsWidget()->layout()->setSpacing(0);
		}
	for (GRAFO::Chart * chart : { widgetProfile1, widgetProfile2, widgetIntegralMoisture }) {
		for (int axis : { QwtPlot::yLeft, QwtPlot::yRight })
			chart->axisWidget(axis)->installEventFilter(this);
		// (after the chart's own handler, which shows the model's title whole)
		connect(chart->model(), &ChartModel::axisChanged, this, [this, chart] { fitVerticalTitles(chart); });
	}

	// (the plots keep the height their vertical titles, now known, need; the legends scroll)
	reduceChartSize(0, 0);

	labelProgress->setFont(monospaceFont("Consolas", PROGRESS_POINTS));
	labelProgressCaption->setFont(labelProgress->font());
	labelFailure->setFont(labelProgress->font());
	labelFailure->setStyleSheet("QTextEdit { color: #b00000; background: transparent; }");
	labelProgressCaption->setStyleSheet("color: #505050");
	// the line keeps its height while no captions are shown
	labelProgressCaption->setMinimumHeight(labelProgressCaption->fontMetrics().height());
}


Solver1DProfileView::~Solver1DProfileView() = default;


void Solver1DProfileView::reduceChartSize(int width, int height) {
	GRAFO::Chart * charts[] = { widgetProfile1, widgetProfile2, widgetIntegralMoisture };
	const int chartCount = 3;
	const int w = std::max(SMALLEST_CHART_WIDTH, CHART_WIDTH - (width + chartCount - 1) / chartCount);
	// (shorter than SMALLEST_CHART_HEIGHT only where the screen is: the charts then keep what
	// their plots' titles and a single legend row need, see below)
	const int h = std::max(0, CHART_HEIGHT - height);
	for (GRAFO::Chart * c : charts) {
		c->setMinimumWidth(w);
		// (each chart is as high as its legend's rows and a plot of readable height need; the
		// row is higher where the screen has room)
		c->canvas()->setMinimumHeight(readablePlotHeight(c));
	}
	gridLayout->setRowMinimumHeight(0, h);
	// (where the screen is shorter than the charts' least height, a legend keeps a single row in
	// view: the plot above it keeps the height its titles need)
	const int rows = CHART_HEIGHT - height < SMALLEST_CHART_HEIGHT ? 1 : LEAST_LEGEND_ROWS;
	for (GRAFO::Chart * c : { widgetProfile1, widgetProfile2 })
		if (GRAFO::Legend * legend = c->legendWidget())
			legend->setLeastRowsInView(rows);
	for (GRAFO::Chart * c : charts)
		smallestSizeChanged(c);
}


void Solver1DProfileView::showFailure(const QString & text) {
	findChild<QWidget *>("widgetProgressLines")->hide();
	labelFailure->setMessage(text);
	labelFailure->show();
}


void Solver1DProfileView::setProgressLine(const QString & line) {
	labelProgress->setText(line);
	fitProgressFont();
}


void Solver1DProfileView::setProgressCaption(const QString & caption) {
	if (caption == labelProgressCaption->text())
		return;
	labelProgressCaption->setText(caption);
	fitProgressFont();
}


void Solver1DProfileView::resizeEvent(QResizeEvent * event) {
	QWidget::resizeEvent(event);
	fitProgressFont();
}


bool Solver1DProfileView::eventFilter(QObject * watched, QEvent * event) {
	if (event->type() == QEvent::Resize) {
		for (GRAFO::Chart * chart : { widgetProfile1, widgetProfile2, widgetIntegralMoisture })
			if (watched == chart->axisWidget(QwtPlot::yLeft) || watched == chart->axisWidget(QwtPlot::yRight))
				fitVerticalTitles(chart);
	}
	return QWidget::eventFilter(watched, event);
}


void Solver1DProfileView::fitVerticalTitles(GRAFO::Chart * chart) {
	const CartesianModel * model = qobject_cast<const CartesianModel *>(chart->model());
	if (model == nullptr)
		return;
	const struct { int qwtAxis; int modelAxis; } axes[] = {
		{ QwtPlot::yLeft, CartesianModel::YAxis }, { QwtPlot::yRight, CartesianModel::Y2Axis } };
	for (const auto & a : axes) {
		const QwtScaleWidget * scale = chart->axisWidget(a.qwtAxis);
		if (!chart->axisEnabled(a.qwtAxis))
			continue;
		const QString title = model->axisData(a.modelAxis, CartesianModel::AxisTitleText).toString();
		QwtText text = chart->axisTitle(a.qwtAxis);
		// (the title is drawn between the scale's border distances)
		const int length = scale->height() - scale->startBorderDist() - scale->endBorderDist();
		const QString shown = QVEXChartWidget::elidedTitle(title, QFontMetricsF(text.usedFont(scale->font()), chart), length);
		if (text.text() != shown) {
			text.setText(shown);
			chart->setAxisTitle(a.qwtAxis, text);
		}
	}
}


int Solver1DProfileView::readablePlotHeight(const GRAFO::Chart * chart) const {
	const CartesianModel * model = qobject_cast<const CartesianModel *>(chart->model());
	int height = SMALLEST_PLOT_HEIGHT;
	if (model == nullptr)
		return height;
	const struct { int qwtAxis; int modelAxis; } axes[] = {
		{ QwtPlot::yLeft, CartesianModel::YAxis }, { QwtPlot::yRight, CartesianModel::Y2Axis } };
	for (const auto & a : axes) {
		if (!chart->axisEnabled(a.qwtAxis))
			continue;
		const QString title = model->axisData(a.modelAxis, CartesianModel::AxisTitleText).toString();
		const int unitStart = title.endsWith(QLatin1Char(']')) ? title.lastIndexOf(QLatin1String(" [")) : -1;
		const QString name = unitStart > 0 ? title.left(unitStart) : title;
		QString readable = name.left(READABLE_TITLE_LETTERS);
		if (readable.size() < name.size())
			readable += QChar(0x2026);
		if (unitStart > 0)
			readable += title.mid(unitStart);
		const QwtScaleWidget * scale = chart->axisWidget(a.qwtAxis);
		const QFontMetricsF metrics(chart->axisTitle(a.qwtAxis).usedFont(scale->font()), chart);
		// (the title is drawn along the scale between its border distances, the scale as high as
		// the plot at least; a pixel to spare for the rounding of its length)
		int start = 0, end = 0;
		scale->getBorderDistHint(start, end);
		height = std::max(height, static_cast<int>(std::ceil(metrics.horizontalAdvance(readable))) + start + end + 2);
	}
	return height;
}


void Solver1DProfileView::fitProgressFont() {
	const QMargins margins = gridLayout->contentsMargins();
	const int lineWidth = width() - margins.left() - margins.right();
	const QStringList lines{ labelProgressCaption->text(), labelProgress->text() };
	const QFont font = ColumnFit::fittingFont(labelProgress->font(), labelProgress, lines, lineWidth, PROGRESS_POINTS);
	if (font == labelProgress->font())
		return;
	labelProgress->setFont(font);
	labelProgressCaption->setFont(font);
	// (the caption's line keeps its height while no captions are shown)
	labelProgressCaption->setMinimumHeight(labelProgressCaption->fontMetrics().height());
}


void Solver1DProfileView::updateProfiles(double t) {
	if (m_framework == nullptr)
		return;
	const MonitorData data = m_framework->modelMonitorData();
	// an end time of 0 or less cannot be reached: the run is at its end
	const double value = data.m_endTime > 0 ? t*1000/data.m_endTime : 1000;
	progressBar->setValue(static_cast<int>(std::max(0.0, std::min(value, 1000.0))));
	if (!data.hasProfile())
		return;

	GRAFO::Chart * charts[] = { widgetProfile1, widgetProfile2, widgetIntegralMoisture };
	for (GRAFO::Chart * c : charts)
		c->prohibitUpdate();
	const bool first = m_profileModel->seriesCount() == 0 && m_moistureModel->seriesCount() == 0;
	if (first)
		buildDataSets();
	else
		refreshDataSets();
	for (GRAFO::Chart * c : charts) {
		c->allowUpdateAndReplot();
		c->setAutoFillBackground(false);
		// (the first profiles bring the legends' rows, which the charts' smallest height counts)
		if (first)
			smallestSizeChanged(c);
	}
}


void Solver1DProfileView::buildDataSets() {
	const MonitorData data = m_framework->modelMonitorData();
	const bool hasT = data.m_temperature != MonitorData::NoQuantity;
	const bool hasRH = data.m_relativeHumidity != MonitorData::NoQuantity;
	const bool hasW = data.m_moistureMassDensity != MonitorData::NoQuantity;
	if (!hasW) {
		widgetProfile2->hide();
		widgetIntegralMoisture->hide();
	}
	for (const ProfileCache & p : m_framework->m_profiles) {
		const ZEK::UnitVector x = unitVector(p.m_coordinates, "m");
		if (hasT) {
			const int k = m_profileModel->seriesCount();
			m_profileModel->addDataSet(x, unitVector(p.m_temperature, "C"), tr("Temperature [C]"));
			m_profileModel->addDataSet(x, unitVector(p.m_minTemperature, "C"), tr("Min. temperature [C]"));
			m_profileModel->addDataSet(x, unitVector(p.m_maxTemperature, "C"), tr("Max. temperature [C]"));
			m_profileModel->setSeriesData(pen(Qt::SolidLine, "#b02020", 2), k, LineModel::SeriesPen);
			m_profileModel->setSeriesData(pen(Qt::DotLine, "#a00000", 0), k + 1, LineModel::SeriesPen);
			m_profileModel->setSeriesData(pen(Qt::DashLine, "#a00000", 0), k + 2, LineModel::SeriesPen);
		}
		if (hasRH) {
			const int k = m_profileModel->seriesCount();
			m_profileModel->addDataSet(x, unitVector(p.m_relativeHumidity, "%"), tr("Relative humidity [%]"));
			m_profileModel->addDataSet(x, unitVector(p.m_minRelativeHumidity, "%"), tr("Min. relative humidity [%]"));
			m_profileModel->addDataSet(x, unitVector(p.m_maxRelativeHumidity, "%"), tr("Max. relative humidity [%]"));
			for (int i = k; i < k + SetsPerQuantity; ++i)
				m_profileModel->setSeriesData(false, i, LineModel::SeriesLeftAxis);
			m_profileModel->setSeriesData(pen(Qt::SolidLine, "#00BFFF", 3), k, LineModel::SeriesPen);
			m_profileModel->setSeriesData(pen(Qt::DotLine, "#1E90FF", 0), k + 1, LineModel::SeriesPen);
			m_profileModel->setSeriesData(pen(Qt::DashLine, "#1E90FF", 0), k + 2, LineModel::SeriesPen);
		}
		if (hasW) {
			const int k = m_moistureModel->seriesCount();
			m_moistureModel->addDataSet(x, unitVector(p.m_moistureContent, "kg/m3"), tr("Moisture content [kg/m3]"));
			m_moistureModel->addDataSet(x, unitVector(p.m_minMoistureContent, "kg/m3"), tr("Min. moisture content [kg/m3]"));
			m_moistureModel->addDataSet(x, unitVector(p.m_maxMoistureContent, "kg/m3"), tr("Max. moisture content [kg/m3]"));
			m_moistureModel->setSeriesData(pen(Qt::SolidLine, "#0000CD", 3), k, LineModel::SeriesPen);
			m_moistureModel->setSeriesData(pen(Qt::DotLine, "#191970", 0), k + 1, LineModel::SeriesPen);
			m_moistureModel->setSeriesData(pen(Qt::DashLine, "#191970", 0), k + 2, LineModel::SeriesPen);

			std::string unit;
			const ZEK::UnitVector times = convertedTimes(m_framework->m_times, unit);
			const int i = m_integralModel->seriesCount();
			m_integralModel->addDataSet(times, unitVector(p.m_moistureIntegral, "kg"), tr("Moisture content integral [kg]"));
			m_integralModel->setSeriesData(pen(Qt::SolidLine, "#0000CD", 3), i, LineModel::SeriesPen);
		}
	}
}


void Solver1DProfileView::refreshDataSets() {
	const MonitorData data = m_framework->modelMonitorData();
	const bool hasT = data.m_temperature != MonitorData::NoQuantity;
	const bool hasRH = data.m_relativeHumidity != MonitorData::NoQuantity;
	const bool hasW = data.m_moistureMassDensity != MonitorData::NoQuantity;
	unsigned int profileSet = 0, moistureSet = 0, integralSet = 0;
	for (const ProfileCache & p : m_framework->m_profiles) {
		if (hasT) {
			m_profileModel->setDataSetYValues(profileSet++, p.m_temperature);
			m_profileModel->setDataSetYValues(profileSet++, p.m_minTemperature);
			m_profileModel->setDataSetYValues(profileSet++, p.m_maxTemperature);
		}
		if (hasRH) {
			m_profileModel->setDataSetYValues(profileSet++, p.m_relativeHumidity);
			m_profileModel->setDataSetYValues(profileSet++, p.m_minRelativeHumidity);
			m_profileModel->setDataSetYValues(profileSet++, p.m_maxRelativeHumidity);
		}
		if (hasW) {
			m_moistureModel->setDataSetYValues(moistureSet++, p.m_moistureContent);
			m_moistureModel->setDataSetYValues(moistureSet++, p.m_minMoistureContent);
			m_moistureModel->setDataSetYValues(moistureSet++, p.m_maxMoistureContent);
			std::string unit;
			const ZEK::UnitVector times = convertedTimes(m_framework->m_times, unit);
			m_integralModel->setDataSetValues(integralSet++, times, unitVector(p.m_moistureIntegral, "kg"));
			m_integralModel->setAxisData(tr("Time [%1]").arg(QString::fromStdString(unit)),
										 CartesianModel::XAxis, CartesianModel::AxisTitleText);
		}
	}
}
