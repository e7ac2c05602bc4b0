/*
 * Reads the steps and the range from the attached dialog at each paint and adds up the steps
 * inside the range. It then draws a line at the start of each column and row, plus closing lines
 * at the right and upper end.
 */
#include "KorDiscPreviewWidget.h"

#include <QPainter>

#include "KorDiscDialog.h"

KorDiscPreviewWidget::KorDiscPreviewWidget(QWidget * parent) :
	QWidget(parent)
{
}


void KorDiscPreviewWidget::paintEvent(QPaintEvent *) {
	QPainter p(this);
	p.fillRect(rect(), Qt::white);
	if (m_discDialog == nullptr)
		return;
	const std::vector<double> & xs = m_discDialog->resultDisc().XSteps.m_data;
	const std::vector<double> & ys = m_discDialog->resultDisc().YSteps.m_data;
	const KORVINA::Range & r = m_discDialog->resultRange();
	// nothing computed yet for this range (or a range beyond the steps): white only
	if (r.m_right < r.m_left || r.m_top < r.m_bottom || r.m_right >= xs.size() || r.m_top >= ys.size())
		return;
	double sx = 0;
	for (unsigned int i = r.m_left; i <= r.m_right; ++i)
		sx += xs[i];
	double sy = 0;
	for (unsigned int j = r.m_bottom; j <= r.m_top; ++j)
		sy += ys[j];
	if (!(sx > 0) || !(sy > 0))
		return;

	p.setPen(QColor(0, 0, 0, 64));
	p.translate(0, height());
	// The flip makes y grow upwards from the lower widget edge.
	p.scale(1, -1);
	const double w = width();
	const double h = height();
	double pos = 0;
	for (unsigned int i = r.m_left; i <= r.m_right; ++i) {
		// Steps of 1, 1 and 2 m in a widget 200 pixels wide put the lines at 0, 50 and 100.
		const double x = w / sx * pos;
		p.drawLine(QPointF(x, 0), QPointF(x, h));
		pos += xs[i];
	}
	p.drawLine(QPointF(w - 1, 0), QPointF(w - 1, h));
	pos = 0;
	for (unsigned int j = r.m_bottom; j <= r.m_top; ++j) {
		const double y = h / sy * pos + 1;
		p.drawLine(QPointF(0, y), QPointF(w, y));
		pos += ys[j];
	}
	p.drawLine(QPointF(0, h), QPointF(w, h));
}
