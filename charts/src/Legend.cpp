/*
 * Shows a plot's legend as rows whose titles are cut to the width at hand, and works out the least
 * height that keeps a set number of rows in view. Each row's label holds its whole title in a
 * property, and fitting starts from that, so a cut title grows back when the legend widens. Rows
 * are fitted after an update, after a resize of the legend and, once setLeastRowsInView() has been
 * called, after a resize of the viewport.
 */
#include "GRAFO/Legend.h"

#include <QLayout>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

#include <QResizeEvent>

#include <qwt_dyngrid_layout.h>
#include <qwt_legend_data.h>
#include <qwt_legend_label.h>

#include "GRAFO/ElidedTitle.h"

namespace GRAFO {

namespace {

/*! The property of a row's label that holds its whole title. */
const char * const FULL_TITLE = "fullTitle";

} // namespace

Legend::Legend(QwtPlot * parent, QwtPlot::LegendPosition position) :
	QwtLegend(parent)
{
	Q_ASSERT(parent != nullptr);
	if (QScrollArea * area = findChild<QScrollArea *>()) {
		area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
		area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
	}
	if (parent != nullptr) {
		// above or below the plot the legend gets the height of all its rows: the plot gives it up
		// (Qwt's default would cut the rows beyond a third of the chart's height)
		const bool aboveOrBelow = position == QwtPlot::TopLegend || position == QwtPlot::BottomLegend;
		parent->insertLegend(this, position, aboveOrBelow ? 1.0 : -1.0);
		connect(parent, &QwtPlot::legendDataChanged, this, &Legend::sortLegend);
	}
}


QWidget * Legend::createWidget(const QwtLegendData & data) const {
	QWidget * w = QwtLegend::createWidget(data);
	if (QwtLegendLabel * label = qobject_cast<QwtLegendLabel *>(w)) {
		label->setSpacing(m_labelSpacing);
		// A negative margin leaves the label with the one it got from Qwt.
		if (m_rowMargin >= 0)
			label->setMargin(m_rowMargin);
	}
	return w;
}


void Legend::updateWidget(QWidget * widget, const QwtLegendData & data) {
	QwtLegend::updateWidget(widget, data);
	if (QwtLegendLabel * label = qobject_cast<QwtLegendLabel *>(widget)) {
		// The base has just put the whole title into the label, so it must be stored before
		// fitRow() shortens the text.
		label->setProperty(FULL_TITLE, label->text().text());
		fitRow(label);
	}
}


void Legend::resizeEvent(QResizeEvent * event) {
	QwtLegend::resizeEvent(event);
	fitRows();
}


bool Legend::eventFilter(QObject * watched, QEvent * event) {
	const QScrollArea * area = findChild<QScrollArea *>();
	// A scroll bar that appears narrows the viewport while the legend keeps its size, so
	// resizeEvent() would miss it.
	if (area != nullptr && watched == area->viewport() && event->type() == QEvent::Resize)
		fitRows();
	return QwtLegend::eventFilter(watched, event);
}


void Legend::fitRows() {
	if (QLayout * layout = contentsWidget()->layout())
		for (int i = 0; i < layout->count(); ++i)
			if (QwtLegendLabel * label = qobject_cast<QwtLegendLabel *>(layout->itemAt(i)->widget()))
				fitRow(label);
}


// The size hint belongs to the text now shown, so that text is measured, not the full title. With
// a hint of 120, a shown text of 90 and a room of 100, 30 lie beside the text and the title gets
// 69, one pixel being spare.
void Legend::fitRow(QwtLegendLabel * label) const {
	const QVariant full = label->property(FULL_TITLE);
	if (!full.isValid())
		return;
	QwtText text = label->text();
	const QFontMetricsF metrics(text.usedFont(label->font()), label);
	// (the row's icon, indent and margins beside its text)
	const double beside = label->sizeHint().width() - std::ceil(metrics.horizontalAdvance(text.text()));
	// (the scroll area's viewport: a scroll bar beside the rows takes its width from them)
	const QScrollArea * area = findChild<QScrollArea *>();
	const int room = area != nullptr ? area->viewport()->width() : contentsRect().width();
	const QString shown = elidedTitle(full.toString(), metrics, room - beside - 1);
	if (shown != text.text()) {
		text.setText(shown);
		label->setText(text);
	}
}


void Legend::setLabelSpacing(int spacing) {
	if (QLayout * layout = contentsWidget()->layout())
		for (int i = 0; i < layout->count(); ++i)
			if (QwtLegendLabel * label = qobject_cast<QwtLegendLabel *>(layout->itemAt(i)->widget()))
				label->setSpacing(spacing);
	m_labelSpacing = spacing;
}


void Legend::setRowMargin(int margin) {
	m_rowMargin = margin;
	if (QLayout * layout = contentsWidget()->layout())
		for (int i = 0; i < layout->count(); ++i)
			if (QwtLegendLabel * label = qobject_cast<QwtLegendLabel *>(layout->itemAt(i)->widget()))
				label->setMargin(margin);
}


// Zero or less turns the limit off and hides the scroll bar. A repeated call adds no second
// filter, as Qt lists a filter object once.
void Legend::setLeastRowsInView(int rows) {
	m_leastRowsInView = std::max(0, rows);
	if (QScrollArea * area = findChild<QScrollArea *>()) {
		area->setVerticalScrollBarPolicy(m_leastRowsInView > 0 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
		area->viewport()->installEventFilter(this);
	}
	updateGeometry();
}


int Legend::leastHeightForWidth(int width) const {
	const int all = heightForWidth(width);
	const QwtDynGridLayout * layout = qobject_cast<const QwtDynGridLayout *>(contentsWidget()->layout());
	if (m_leastRowsInView <= 0 || layout == nullptr || layout->itemCount() == 0 || all <= 0)
		return all;
	const int columns = std::max(1, static_cast<int>(layout->columnsForWidth(width - 2 * frameWidth())));
	// Rounds up: five items in two columns make three rows.
	const int rows = (static_cast<int>(layout->itemCount()) + columns - 1) / columns;
	if (rows <= m_leastRowsInView)
		return all;
	// (the rows are of one height, each with the spacing after it)
	const QMargins margins = layout->contentsMargins();
	// One more spacing makes every row count the same. Six rows of 20 with spacing 2, without
	// frame or margins, need 130 and give 132 here; keeping two leaves 130 - 4 * 132 / 6 = 42, two
	// rows and one gap.
	const int rowsHeight = all - 2 * frameWidth() - margins.top() - margins.bottom() + layout->spacing();
	return all - (rows - m_leastRowsInView) * rowsHeight / rows;
}


// Zero, which also stands in for a negative count, sets no limit on the columns.
void Legend::setMaxColumnCount(int n) {
	setMaxColumns(static_cast<uint>(qMax(0, n)));
	updateGeometry();
}


void Legend::sortLegend() {
}

} // namespace GRAFO
