#ifndef GRAFO_BarLabelScaleDrawH
#define GRAFO_BarLabelScaleDrawH

#include <QStringList>

#include <qwt_scale_draw.h>

#include "GRAFO/ScaleDrawPenWidth.h"

namespace GRAFO {

/*! Scale draw of the x axis of bar charts: the label of a scale value is the text at the value's
	nearest integer index, nothing outside the list. */
class BarLabelScaleDraw : public ScaleDrawPenWidth<QwtScaleDraw> {
public:
	BarLabelScaleDraw();

	void setLabels(const QStringList & labels);
	const QStringList & labels() const { return m_labels; }

	QwtText label(double value) const override;

private:
	QStringList m_labels;
};

} // namespace GRAFO

#endif // GRAFO_BarLabelScaleDrawH
