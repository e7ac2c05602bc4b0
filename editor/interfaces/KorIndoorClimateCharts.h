#ifndef KorIndoorClimateChartsH
#define KorIndoorClimateChartsH

#include <vector>

class QFont;
class QString;

namespace GRAFO {
	class Chart;
	class LineSeriesContentModel;
}

namespace WTX {
	class ClimateDataLoader;
}

namespace ZEK {
	class UnitVector;
}

/*! Chart data shared by the editors of generated indoor climates (WTA and ASHRAE 160 models). */
namespace KorIndoorClimateCharts {

/*! The look all charts of these editors share, derived from the chart's font: the title bold, the
	axis titles bold and the axis labels in 9 pt, the scales inside, the legend shown or not. */
void styleChartModel(GRAFO::LineSeriesContentModel * model, const QFont & chartFont, const QString & title,
	const QString & xTitle, const QString & yTitle, bool legend);

/*! Styles the model as styleChartModel() does and attaches it to the chart. */
void setupChart(GRAFO::Chart * chart, GRAFO::LineSeriesContentModel * model, const QString & title,
	const QString & xTitle, const QString & yTitle, bool legend);

/*! The values with the unit of that name. */
ZEK::UnitVector unitVector(const std::vector<double> & values, const char * unit);

/*! Charts the indoor vapour pressure of a generated climate (temperature in K, relative humidity
	as a fraction) against the outdoor one of the climate data (in C and %), series "Indoors"
	and "Outdoors" over time in d. Throws a ZEK::Exception when the lengths differ. */
void chartVaporPressures(GRAFO::LineSeriesContentModel * model, const std::vector<double> & time,
	const std::vector<double> & indoorT, const std::vector<double> & indoorRH, const WTX::ClimateDataLoader & climate);

} // namespace KorIndoorClimateCharts

#endif // KorIndoorClimateChartsH
