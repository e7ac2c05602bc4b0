#ifndef GRAFO_CurveTrackerH
#define GRAFO_CurveTrackerH

#include "GRAFO/PlotPickerText.h"
#include "GRAFO/PlotTracker.h"

namespace GRAFO {

/*! Lists, beside a vertical line at the cursor, the values of the curves under the cursor's x
	position (largest value on top, the curve nearest to the cursor in bold, at most 20 curves),
	with the cursor's coordinates as header.
*/
class CurveTracker : public PlotTracker, public PlotPickerText {
public:
	CurveTracker(QWidget * canvas, const ChartAxis * xAxis);
	~CurveTracker() override;

	/*! On: the vertical line and the box; off: nothing is drawn. */
	void setTrackerEnabled(bool on);
	bool trackerEnabled() const { return m_trackerEnabled; }
	void setNumberFormat(char format) { m_numberFormat = format; }
	void setPrecision(int digits) { m_precision = digits; }

	void drawTracker(QPainter * painter) const override;
	QwtText headerText() const override;
	/*! Icon and "%L1: %2" (value in a field of precision + 4, curve title); empty without a value. */
	QList<QVariant> itemInfoAt(const QwtPlotItem * item, const QPointF & pos) const override;
	void updateItemLayout(const QPointF & pos, QList<LayoutItem> & layout) const override;

private:
	bool	m_trackerEnabled = false;
	char	m_numberFormat = 'f';
	int		m_precision = 2;
};

} // namespace GRAFO

#endif // GRAFO_CurveTrackerH
