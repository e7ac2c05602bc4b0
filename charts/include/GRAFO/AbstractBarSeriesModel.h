#ifndef GRAFO_AbstractBarSeriesModelH
#define GRAFO_AbstractBarSeriesModelH

#include <QList>
#include <QPalette>
#include <QStringList>

#include "GRAFO/AbstractCartesianChartModel.h"

namespace GRAFO {

/*! The interface of bar-chart models: one series (series 0) of samples, each a group or stack of
	bars at a position on the x axis, with a label per position.
*/
class AbstractBarSeriesModel : public AbstractCartesianChartModel {
	Q_OBJECT
public:
	/*! Look of one bar of a group. */
	struct BarSymbolInformation {
		/*! A QwtColumnSymbol::FrameStyle value. */
		int			m_frameStyle = 1;
		int			m_lineWidth = 1;
		QPalette	m_palette;
	};
	struct BarChartInformation {
		QList<BarSymbolInformation> m_barSymbolInformations;
	};

	explicit AbstractBarSeriesModel(QObject * parent = nullptr) : AbstractCartesianChartModel(parent) {}

	int chartType() const override { return BarChart; }

	/*! Bars per sample. */
	virtual int barCount() const = 0;
	/*! Reserved for models; not called by the chart library. */
	virtual void updateBarData() {}
	/*! One position per sample, or null. */
	virtual const double * samplePositions() const = 0;
	/*! barCount() values of sample i, or null. */
	virtual const double * sampleValues(int i) const = 0;
	/*! Label i belongs to position value i. */
	virtual QStringList barLabels() const = 0;

	int barFrameStyle(int index) const;
	int barLineWidth(int index) const;
	QPalette barPalette(int index) const;

protected:
	BarChartInformation	m_barChartInformation;
};

} // namespace GRAFO

#endif // GRAFO_AbstractBarSeriesModelH
