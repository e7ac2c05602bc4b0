/*
 * Gives the charts of generated indoor climates a common look and fills a chart with indoor and
 * outdoor vapour pressure. setupChart() runs styleChartModel() on a model and then attaches it.
 * chartVaporPressures() brings both climates to the same units, computes the two curves, wraps
 * them with unitVector() and hands them to the model. No state is kept here: whether the series
 * must be created or updated is read from the model itself.
 */
#include "KorIndoorClimateCharts.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QString>

#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>
#include <WTX/ClimateDataLoader.h>
#include <ZEK/Exception.h>
#include <ZEK/Unit.h>
#include <ZEK/UnitVector.h>

#include "KorInterfaceEditWidgetIndoorASHRAE160Simplified.h"

using GRAFO::AbstractCartesianChartModel;
using GRAFO::AbstractChartModel;
using GRAFO::AbstractLineSeriesModel;

namespace KorIndoorClimateCharts {

void styleChartModel(GRAFO::LineSeriesContentModel * model, const QFont & chartFont, const QString & title,
	const QString & xTitle, const QString & yTitle, bool legend)
{
	// Each role gets its own copy of the chart font, so the bold title and the 9 pt axis sizes do
	// not affect each other. The title keeps the point size of the chart font.
	QFont titleFont = chartFont;
	titleFont.setBold(true);
	QFont axisTitleFont = chartFont;
	axisTitleFont.setBold(true);
	axisTitleFont.setPointSize(9);
	QFont axisLabelFont = chartFont;
	axisLabelFont.setPointSize(9);
	model->setChartData(title, AbstractChartModel::TitleText);
	model->setChartData(titleFont, AbstractChartModel::TitleFont);
	model->setChartData(legend, AbstractChartModel::LegendVisible);
	model->setChartData(true, AbstractChartModel::AxisScalesInside);
	for (int axis : { AbstractCartesianChartModel::XAxis, AbstractCartesianChartModel::YAxis }) {
		model->setAxisData(axis == AbstractCartesianChartModel::XAxis ? xTitle : yTitle, axis, AbstractCartesianChartModel::AxisTitleText);
		model->setAxisData(axisTitleFont, axis, AbstractCartesianChartModel::AxisTitleFont);
		model->setAxisData(axisLabelFont, axis, AbstractCartesianChartModel::AxisLabelFont);
	}
}


void setupChart(GRAFO::Chart * chart, GRAFO::LineSeriesContentModel * model, const QString & title,
	const QString & xTitle, const QString & yTitle, bool legend)
{
	styleChartModel(model, chart->font(), title, xTitle, yTitle, legend);
	chart->setModel(model);
}


// Attaches the unit without converting anything: the values must already be in that unit.
ZEK::UnitVector unitVector(const std::vector<double> & values, const char * unit) {
	ZEK::UnitVector v;
	v.m_unit = ZEK::Unit(unit);
	v.m_data = values;
	return v;
}


void chartVaporPressures(GRAFO::LineSeriesContentModel * model, const std::vector<double> & time,
	const std::vector<double> & indoorT, const std::vector<double> & indoorRH, const WTX::ClimateDataLoader & climate)
{
	const std::vector<double> & outdoorT = climate.m_data[WTX::ClimateDataLoader::Temperature];
	const std::vector<double> & outdoorRH = climate.m_data[WTX::ClimateDataLoader::RelativeHumidity];
	const std::size_t n = outdoorT.size();
	// One index runs through all the vectors below, so a shorter one would be read past its end.
	if (time.size() != n || indoorT.size() != n || indoorRH.size() != n || outdoorRH.size() != n)
		throw ZEK::Exception("Generated and loaded climate data differ in length.",
			"[KorIndoorClimateCharts::chartVaporPressures]");
	std::vector<double> indoor(n);
	std::vector<double> outdoor(n);
	for (std::size_t j = 0; j < n; ++j) {
		indoor[j] = vaporPressure(indoorT[j], indoorRH[j]);
		// The loaded climate is brought to the units of the generated one: 20 C and 50 % become
		// 293.15 K and 0.5.
		outdoor[j] = vaporPressure(outdoorT[j] + 273.15, outdoorRH[j] / 100);
	}
	const ZEK::UnitVector x = unitVector(time, "d");
	const ZEK::UnitVector yIndoor = unitVector(indoor, "Pa");
	const ZEK::UnitVector yOutdoor = unitVector(outdoor, "Pa");
	// An empty model gets set 0 for indoors and set 1 for outdoors, with names and pens. Later
	// runs replace the values at these positions, so the model must not hold series of another
	// origin.
	if (model->seriesCount() == 0) {
		model->addDataSet(x, yIndoor, QCoreApplication::translate("KorIndoorClimateCharts", "Indoors"));
		model->setSeriesData(2, 0, AbstractLineSeriesModel::SeriesPenWidth);
		model->setSeriesData(QColor("#00b5ec"), 0, AbstractLineSeriesModel::SeriesPenColor);
		model->addDataSet(x, yOutdoor, QCoreApplication::translate("KorIndoorClimateCharts", "Outdoors"));
		model->setSeriesData(QColor("#3f4c95"), 1, AbstractLineSeriesModel::SeriesPenColor);
	}
	else {
		model->setDataSetValues(0, x, yIndoor);
		model->setDataSetValues(1, x, yOutdoor);
	}
}

} // namespace KorIndoorClimateCharts
