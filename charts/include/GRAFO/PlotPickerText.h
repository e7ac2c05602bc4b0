#ifndef GRAFO_PlotPickerTextH
#define GRAFO_PlotPickerTextH

#include <QString>

#include <qwt_text.h>

class QwtPlot;

namespace GRAFO {

class ChartAxis;

/*! The coordinate text of the zoomer and the curve tracker: x, left y, right y and, over a
	colour grid, z, each with its unit; date-time x values as dates.
*/
class PlotPickerText {
public:
	explicit PlotPickerText(const ChartAxis * xAxis);

	/*! The text at a canvas point; rubberBand is a QwtPicker::RubberBand value. */
	QwtText coordinateText(const QwtPlot * plot, int rubberBand, const QPoint & pos) const;

	QString				m_xUnit;
	QString				m_yUnit;
	QString				m_y2Unit;
	QString				m_zUnit;
	bool				m_textEnabled = true;
	const ChartAxis *	m_xAxis;
};

} // namespace GRAFO

#endif // GRAFO_PlotPickerTextH
