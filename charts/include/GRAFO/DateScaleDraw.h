#ifndef GRAFO_DateScaleDrawH
#define GRAFO_DateScaleDrawH

#include <QStringList>

#include <qwt_date_scale_draw.h>

#include "GRAFO/ScaleDrawPenWidth.h"
#include "GRAFO/TickLabelThinning.h"

namespace GRAFO {

/*! Scale draw of a date-time axis: values are milliseconds since 1970-01-01 00:00 UTC and are
	labelled in UTC with one date format per interval type (milliseconds to years), thinned where
	they would run together.
	In stored formats ";;" stands for a line break of the label.
*/
class DateScaleDraw : public ScaleDrawPenWidth<ThinnedTickLabels<QwtDateScaleDraw>> {
public:
	/*! The eight default formats, in interval-type order. */
	static QStringList defaultDateFormats();

	DateScaleDraw();

	/*! Sets the eight formats (";;" becomes a line feed) and drops the cached labels. */
	void setDateFormats(const QStringList & formats);

	/*! The label of the value with the interval type of the current scale division lowered by n
		steps (not below milliseconds), so that a position is shown finer than the tick labels. */
	QwtText finerLabel(double value, int n) const;
};

} // namespace GRAFO

#endif // GRAFO_DateScaleDrawH
