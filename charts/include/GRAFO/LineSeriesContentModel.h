#ifndef GRAFO_LineSeriesContentModelH
#define GRAFO_LineSeriesContentModelH

#include <memory>
#include <vector>

#include <ZEK/UnitVector.h>

#include "GRAFO/AbstractLineSeriesModel.h"

namespace GRAFO {

/*! The line-series model that owns its data: per series the x values as added, the x values
	converted for display (into the x axis unit, or milliseconds since 1970-01-01 UTC on a
	date-time axis) and the y values in the unit of their y axis. Unit changes of the axes
	convert the data in place, so the arrays handed to the chart stay where they are.
*/
class LineSeriesContentModel : public AbstractLineSeriesModel {
	Q_OBJECT
public:
	explicit LineSeriesContentModel(QObject * parent = nullptr);
	~LineSeriesContentModel() override;

	/*! Appends a series; units of undefined axes are taken from the data, the series goes to the
		left y axis when its unit fits there, else to the right one. Throws ZEK::Exception and leaves
		the model unchanged for missing or incompatible units and for x and y of different lengths. */
	void addDataSet(const ZEK::UnitVector & xValues, const ZEK::UnitVector & yValues, const QString & name);
	/*! Removes one series; throws ZEK::Exception for an index beyond the series. */
	void removeDataSet(unsigned int index);
	/*! Removes every series; axes, markers and chart properties stay. */
	void removeAllDataSets();
	/*! Resets everything (series, axes, chart properties) through a model reset. */
	void clear();
	/*! Replaces the numbers of one series (not its units); the y values are taken to be in the unit
		the series' y values already have. Throws ZEK::Exception for x and y of different lengths. */
	void setDataSetValues(unsigned int index, const ZEK::UnitVector & xValues, const ZEK::UnitVector & yValues);
	/*! Replaces the y values of one series by as many values, taken to be in the unit its y values
		already have. Throws ZEK::Exception and changes nothing for an index beyond the series or a
		different number of values. */
	void setDataSetYValues(unsigned int index, const std::vector<double> & yValues);

	int seriesCount() const override;
	QVariant seriesData(int seriesIndex, int role) const override;
	bool setSeriesData(const QVariant & value, int seriesIndex, int role) override;
	/*! Stores an axis property. A change of an axis unit or of the date-time setting converts all
		data and the fixed ranges; a change that cannot convert every series is refused (false) and
		leaves units and data as they were. */
	bool setAxisData(const QVariant & value, int axisPosition, int role) override;
	/*! Exchanges two series, data and properties, between seriesAboutToBeChanged and seriesChanged. */
	void swapSeries(int first, int second) override;
	const double * xValues(unsigned int index) const override;
	const double * yValues(unsigned int index) const override;

private:
	/*! The x values converted for display into target (throws for units that cannot be related). */
	void convertedXValues(const ZEK::UnitVector & xValues, ZEK::UnitVector & target) const;
	/*! Reconverts the display x values of one series; a failure leaves them as they are. */
	void convertXValues(unsigned int index);
	/*! Throws for x and y of different lengths. */
	static void checkLengths(const ZEK::UnitVector & xValues, const ZEK::UnitVector & yValues,
							 const char * location);

	std::vector<std::unique_ptr<ZEK::UnitVector>>	m_xValues;
	std::vector<std::unique_ptr<ZEK::UnitVector>>	m_xValuesConverted;
	std::vector<std::unique_ptr<ZEK::UnitVector>>	m_yValues;
};

} // namespace GRAFO

#endif // GRAFO_LineSeriesContentModelH
