#ifndef GRAFO_ColorGridSeriesH
#define GRAFO_ColorGridSeriesH

#include <QPen>

#include <qwt_interval.h>

#include "GRAFO/ChartSeries.h"

namespace GRAFO {

class PlotSpectrogram;

/*! The series of a colour-grid chart: a PlotSpectrogram over a copy of the model's grid and values,
	with contour levels, contour pens, display modes and label flags.
*/
class ColorGridSeries : public ChartSeries {
	Q_OBJECT
public:
	ColorGridSeries(Chart * chart, const QString & title);

	int seriesType() const override { return 4; }

	/*! Copies grid and values. Throws ZEK::Exception "Invalid x-grid and x-value sizes." or
		"Invalid y-grid and y-value sizes." for sizes that do not fit (also sizes of 0). */
	void setData(int xGridSize, const double * xGrid, int yGridSize, const double * yGrid,
				 int xValueCount, int yValueCount, const double * values);
	/*! NaN: nothing; else the levels are rebuilt with this step. */
	void setContourStep(double step);
	void setColoredContourLines(bool colored);
	void setContourPen(const QPen & pen);
	/*! 1 image, 2 contours, 3 and above both; 0 or less: nothing. */
	void setDisplayMode(int mode);
	void setInterpolated(bool interpolated);
	void setContourLabelFlags(unsigned int flags);
	void setValueRange(const QwtInterval & range);

	PlotSpectrogram * spectrogram() const;

private:
	/*! Levels from the range minimum in steps below the maximum; none for a step not above 0 or
		an inverted range. */
	void rebuildContourLevels();
	void applyContourPens();

	double	m_contourStep;
	bool	m_coloredContourLines = true;
	QPen	m_contourPen;
};

} // namespace GRAFO

#endif // GRAFO_ColorGridSeriesH
