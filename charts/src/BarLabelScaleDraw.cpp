/*
 * Draws an axis whose tick labels come from a string list: the value, rounded to the nearest
 * integer, is the list index, so 1.6 shows entry 2.
 */
#include "GRAFO/BarLabelScaleDraw.h"

namespace GRAFO {

BarLabelScaleDraw::BarLabelScaleDraw() {
	setTickLength(QwtScaleDiv::MinorTick, 0);
	setTickLength(QwtScaleDiv::MediumTick, 0);
	setTickLength(QwtScaleDiv::MajorTick, 2);
	enableComponent(QwtScaleDraw::Backbone, false);
	setLabelRotation(-90.0);
	setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}


void BarLabelScaleDraw::setLabels(const QStringList & labels) {
	m_labels = labels;
	// Qwt caches label texts by value, so the old names would stay visible without this.
	invalidateCache();
}


QwtText BarLabelScaleDraw::label(double value) const {
	const int index = qRound(value);
	if (index >= 0 && index < m_labels.size())
		return QwtText(m_labels[index]);
	return QwtText();
}

} // namespace GRAFO
