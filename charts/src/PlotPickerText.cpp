/*
 * Builds the text shown beside the cursor. The pixel position is mapped back to plot coordinates
 * on the three axes, each value is formatted with its unit, and the rubber band decides which of
 * them appear. On a chart whose first series is a colour grid, the value under the cursor can be
 * added.
 */
#include "GRAFO/PlotPickerText.h"

#include "GRAFO/Chart.h"
#include "GRAFO/ChartAxis.h"
#include "GRAFO/ColorGridSeries.h"
#include "GRAFO/PlotSpectrogram.h"

#include <qwt_picker.h>
#include <qwt_scale_map.h>

#include <cmath>

namespace GRAFO {

namespace {

bool usableUnit(const QString & unit) {
	return !unit.isEmpty() && unit != "undefined";
}

QString valueText(double v, const QString & unit) {
	// Keeps six significant digits, so 1234.5678 is rounded to 1234.57 before locale formatting.
	return QString("%L1 %2").arg(v, 0, 'g', 6, QChar(' ')).arg(unit);
}

} // namespace


PlotPickerText::PlotPickerText(const ChartAxis * xAxis) :
	m_xAxis(xAxis)
{
}


QwtText PlotPickerText::coordinateText(const QwtPlot * plot, int rubberBand, const QPoint & pos) const {
	if (!m_textEnabled || plot == nullptr)
		return QwtText(QString(), QwtText::AutoText);
	const double x = plot->canvasMap(QwtPlot::xBottom).invTransform(pos.x());
	const double y = plot->canvasMap(QwtPlot::yLeft).invTransform(pos.y());
	const double y2 = plot->canvasMap(QwtPlot::yRight).invTransform(pos.y());
	// Date-time positions get their label from the axis, because the raw number is only a
	// millisecond count.
	const QString xText = (m_xAxis != nullptr && m_xAxis->isDateTime()) ? m_xAxis->valueLabel(x, 1).text()
																		 : valueText(x, m_xUnit);
	const QString yText = valueText(y, m_yUnit);
	const QString y2Text = valueText(y2, m_y2Unit);
	// The right axis counts as in use only if its unit is neither empty nor "undefined".
	const bool right = usableUnit(m_y2Unit);
	// The arg calls with several strings substitute in one pass, so a percent sign in a unit name
	// is not taken for a placeholder.
	QString text;
	if (rubberBand == QwtPicker::HLineRubberBand)
		text = xText;
	else if (rubberBand == QwtPicker::VLineRubberBand)
		text = right ? QString("%1, %2").arg(yText, y2Text) : yText;
	else
		text = right ? QString("%1, %2, %3").arg(xText, yText, y2Text) : QString("%1, %2").arg(xText, yText);

	const Chart * chart = dynamic_cast<const Chart *>(plot);
	// With a usable z unit and a grid as first series, this replaces the text chosen above,
	// whatever the rubber band. A NaN cell shows x and y only.
	if (usableUnit(m_zUnit) && chart != nullptr) {
		if (const ColorGridSeries * grid = qobject_cast<const ColorGridSeries *>(chart->series(0))) {
			const double z = grid->spectrogram()->valueAt(x, y);
			if (std::isnan(z))
				text = QString("%1, %2").arg(xText, yText);
			else
				text = QString("%1, %2, %3").arg(xText, yText, valueText(z, m_zUnit));
		}
	}
	return QwtText(text, QwtText::RichText);
}

} // namespace GRAFO
