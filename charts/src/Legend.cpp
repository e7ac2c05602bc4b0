#include "GRAFO/Legend.h"

#include <QLayout>
#include <QScrollArea>

#include <qwt_legend_label.h>

namespace GRAFO {

Legend::Legend(QwtPlot * parent, QwtPlot::LegendPosition position) :
	QwtLegend(parent)
{
	Q_ASSERT(parent != nullptr);
	if (QScrollArea * area = findChild<QScrollArea *>()) {
		area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
		area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	}
	if (parent != nullptr) {
		parent->insertLegend(this, position, -1.0);
		connect(parent, &QwtPlot::legendDataChanged, this, &Legend::sortLegend);
	}
}


QWidget * Legend::createWidget(const QwtLegendData & data) const {
	QWidget * w = QwtLegend::createWidget(data);
	if (QwtLegendLabel * label = qobject_cast<QwtLegendLabel *>(w))
		label->setSpacing(m_labelSpacing);
	return w;
}


void Legend::setLabelSpacing(int spacing) {
	if (QLayout * layout = contentsWidget()->layout())
		for (int i = 0; i < layout->count(); ++i)
			if (QwtLegendLabel * label = qobject_cast<QwtLegendLabel *>(layout->itemAt(i)->widget()))
				label->setSpacing(spacing);
	m_labelSpacing = spacing;
}


void Legend::setMaxColumnCount(int n) {
	setMaxColumns(static_cast<uint>(qMax(0, n)));
	updateGeometry();
}


void Legend::sortLegend() {
}

} // namespace GRAFO
