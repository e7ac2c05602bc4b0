#ifndef GRAFO_BarSeriesH
#define GRAFO_BarSeriesH

#include <QPalette>

#include "GRAFO/ChartSeries.h"

class QwtPlotMultiBarChart;

namespace GRAFO {

class AbstractBarSeriesModel;

/*! The series of a bar chart: groups or stacks of bars per sample position, with text labels on
	the bottom x axis. */
class BarSeries : public ChartSeries {
	Q_OBJECT
public:
	BarSeries(Chart * chart, const QString & title);

	int seriesType() const override { return 5; }

	/*! Takes the samples of the model; false (previous samples kept) when data is missing. */
	bool setData(const AbstractBarSeriesModel * model);
	void setLayoutPolicy(int policy);
	void setLayoutHint(double hint);
	void setSpacing(int spacing);
	void setMargin(int margin);
	void setBaseline(double baseline);
	void setChartStyle(int style);
	void setOrientation(int orientation);
	void setBarFrameStyle(int index, int style);
	void setBarLineWidth(int index, int width);
	void setBarPalette(int index, const QPalette & palette);

	QwtPlotMultiBarChart * barChart() const;

private:
	/*! Replaces the symbol of a bar; -1 / invalid arguments take the current symbol's values. */
	void replaceSymbol(int index, int frameStyle, int lineWidth, const QPalette * palette);

	int m_sampleCount = 0;
	int m_barsPerSample = 0;
};

} // namespace GRAFO

#endif // GRAFO_BarSeriesH
