#ifndef GRAFO_PlotZoomerH
#define GRAFO_PlotZoomerH

#include <qwt_plot_zoomer.h>

#include "GRAFO/PlotPickerText.h"

namespace GRAFO {

/*! Rectangle zoom on the chart canvas with a coordinate read-out; every zoom step is written into
	the chart model's axis ranges. Right click: one step back; Ctrl + left click: back to the base
	with autoscaling.
*/
class PlotZoomer : public QwtPlotZoomer, public PlotPickerText {
	Q_OBJECT
public:
	PlotZoomer(int xAxisId, int yAxisId, QWidget * canvas, const ChartAxis * xAxis);

	QwtText trackerText(const QPoint & pos) const override;

protected:
	void begin() override;
	bool end(bool ok = true) override;
	/*! Clicks and drags below 10 x 10 pixels are no zoom; smaller rectangles grow to 51 x 51. */
	bool accept(QPolygon & points) const override;
	void rescale() override;
	QSizeF minZoomSize() const override;
};

} // namespace GRAFO

#endif // GRAFO_PlotZoomerH
