/*
 * Forwards axis settings to one axis of a Qwt plot, reading range, title and scale objects back
 * from the plot instead of keeping copies. The exception is m_dateTime, which records whether the
 * date draw and date engine are installed as a pair. Switching between date, linear and
 * logarithmic scales replaces those objects, and the plot owns and deletes them, so pointers to
 * them must not be kept across a switch. Formats for dates therefore have to be set after date
 * mode is turned on.
 */
#include "GRAFO/ChartAxis.h"

#include "GRAFO/Chart.h"
#include "GRAFO/DateScaleDraw.h"
#include "GRAFO/DateScaleEngine.h"
#include "GRAFO/ScaleDraw.h"

#include <qwt_scale_engine.h>
#include <qwt_scale_widget.h>

#include <cmath>

namespace GRAFO {

namespace {

// The tolerance is absolute, and a NaN on either side gives false, which lets setRange carry NaN
// limits past its early return.
bool nearlyEqual(double a, double b) {
	return a <= b + 1e-10 && b <= a + 1e-10;
}

} // namespace


ChartAxis::ChartAxis(Chart * chart, int axisId) :
	m_chart(chart),
	m_axisId(axisId),
	m_verticalAxis(axisId == QwtPlot::yLeft || axisId == QwtPlot::yRight)
{
	Q_ASSERT_X(m_chart != nullptr, "ChartAxis", "m_chart != 0");
	Q_ASSERT_X(m_verticalAxis || m_axisId == QwtPlot::xTop || m_axisId == QwtPlot::xBottom, "ChartAxis",
			   "m_verticalAxis || m_axisId == QwtPlot::xTop || m_axisId == QwtPlot::xBottom");
}


// Date axes get n passed on for a finer label; other axes ignore it and use the same text as their
// tick labels.
QwtText ChartAxis::valueLabel(double value, int n) const {
	const QwtScaleDraw * draw = m_chart->axisScaleDraw(m_axisId);
	if (const DateScaleDraw * dateDraw = dynamic_cast<const DateScaleDraw *>(draw))
		return dateDraw->finerLabel(value, n);
	if (draw != nullptr)
		return draw->label(value);
	return QwtText(QString("%L1").arg(value, 0, 'g', -1, QChar(' ')));
}


// On a reversed axis this is the larger of the two limits.
double ChartAxis::minimum() const {
	return m_chart->axisScaleDiv(m_axisId).lowerBound();
}


double ChartAxis::maximum() const {
	return m_chart->axisScaleDiv(m_axisId).upperBound();
}


void ChartAxis::setVisible(bool visible) {
	m_chart->enableAxis(m_axisId, visible);
}


// Turning it off freezes the axis at the division it shows now, because assigning a fixed division
// ends autoscaling in Qwt.
void ChartAxis::setAutoScale(bool autoScale) {
	if (autoScale)
		m_chart->setAxisAutoScale(m_axisId, true);
	else
		m_chart->setAxisScaleDiv(m_axisId, m_chart->axisScaleDiv(m_axisId));
}


// NaN means "limit not given". With a missing and b = 10 the range becomes 9 to 10; equal limits
// of 5 become 4.5 to 5.5; a missing limit beside 0 ends as 0 to 1. The final step of 0 lets the
// scale engine choose the tick distance.
void ChartAxis::setRange(double a, double b) {
	const double lower = minimum();
	const double upper = maximum();
	// Log axes are compared by exponent, since an absolute tolerance would treat distinct tiny
	// limits as equal. The floor of 1e-300 keeps log10 away from zero and negative input.
	if (dynamic_cast<const QwtLogScaleEngine *>(m_chart->axisScaleEngine(m_axisId)) != nullptr) {
		if (nearlyEqual(std::log10(std::max(a, 1e-300)), std::log10(lower))
			&& nearlyEqual(std::log10(std::max(b, 1e-300)), std::log10(upper)))
			return;
	}
	else if (nearlyEqual(a, lower) && nearlyEqual(b, upper))
		return;

	if (std::isnan(a) && std::isnan(b)) {
		a = 0;
		b = 1;
	}
	else if (std::isnan(a) || std::isnan(b) || a == b) {
		if (std::isnan(a))
			a = 0.9 * b;
		else if (std::isnan(b))
			b = 1.1 * a;
		if (a == b) {
			if (a != 0) {
				const double v = a;
				a = 0.9 * v;
				b = 1.1 * v;
			}
			else {
				a = 0;
				b = 1;
			}
		}
		// negative limits widened this way come out inverted: keep them ascending
		if (a > b)
			std::swap(a, b);
	}
	// two given limits stand as given: a minimum above the maximum draws the axis reversed
	m_chart->setAxisScale(m_axisId, a, b, 0);
	m_chart->autoRefresh();
}


void ChartAxis::setPlainScale() {
	m_chart->setAxisScaleDraw(m_axisId, new ScaleDraw);
	m_chart->setAxisScaleEngine(m_axisId, new QwtLinearScaleEngine(10));
	m_dateTime = false;
}


void ChartAxis::setLinearScale() {
	if (m_dateTime)
		setPlainScale();
	m_chart->setAxisScaleEngine(m_axisId, new QwtLinearScaleEngine(10));
	m_chart->autoRefresh();
}


void ChartAxis::setLogarithmicScale() {
	if (dynamic_cast<const QwtLogScaleEngine *>(m_chart->axisScaleEngine(m_axisId)) != nullptr)
		return;
	// Leaving date mode must also replace the date draw, or the ticks would still be labelled as
	// dates.
	if (m_dateTime)
		setPlainScale();
	m_chart->setAxisScaleEngine(m_axisId, new QwtLogScaleEngine(10));
	m_chart->autoRefresh();
}


void ChartAxis::setDateTime(bool on) {
	// This early return also keeps a logarithmic engine in place when date mode is turned off on
	// an axis that never had it.
	if (on == m_dateTime)
		return;
	if (on) {
		m_chart->setAxisScaleDraw(m_axisId, new DateScaleDraw);
		m_chart->setAxisScaleEngine(m_axisId, new DateScaleEngine);
	}
	else {
		m_chart->setAxisScaleDraw(m_axisId, new ScaleDraw);
		m_chart->setAxisScaleEngine(m_axisId, new QwtLinearScaleEngine(10));
	}
	m_dateTime = on;
}


void ChartAxis::setDateTimeFormats(const QStringList & formats) {
	if (!m_dateTime)
		return;
	DateScaleDraw * scaleDraw = dynamic_cast<DateScaleDraw *>(m_chart->axisScaleDraw(m_axisId));
	Q_ASSERT(scaleDraw != nullptr);
	if (scaleDraw == nullptr)
		return;
	scaleDraw->setDateFormats(formats);
	if (QwtScaleWidget * w = m_chart->axisWidget(m_axisId))
		w->update();
}


// The new text takes over the current title's font, so a font chosen through setTitleFont survives
// a change of wording.
void ChartAxis::setTitle(const QString & title) {
	QwtText text(title, QwtText::RichText);
	text.setFont(m_chart->axisTitle(m_axisId).font());
	text.setPaintAttribute(QwtText::PaintUsingTextFont, true);
	m_chart->setAxisTitle(m_axisId, text);
}


void ChartAxis::setTitleFont(const QFont & font) {
	QwtText text = m_chart->axisTitle(m_axisId);
	text.setFont(font);
	text.setPaintAttribute(QwtText::PaintUsingTextFont, true);
	m_chart->setAxisTitle(m_axisId, text);
}


void ChartAxis::setTitleInverted(bool inverted) {
	QwtScaleWidget * w = m_chart->axisWidget(m_axisId);
	Q_ASSERT(m_chart->axisWidget(m_axisId) != NULL);
	if (w != nullptr)
		w->setLayoutFlag(QwtScaleWidget::TitleInverted, inverted);
}


void ChartAxis::setTitleSpacing(int distance) {
	QwtScaleWidget * w = m_chart->axisWidget(m_axisId);
	Q_ASSERT(m_chart->axisWidget(m_axisId) != NULL);
	if (w == nullptr)
		return;
	// Spacing is zeroed and the layout redone first, so the measured extent excludes any earlier
	// spacing. A y axis 45 pixels wide with distance 60 then gets a spacing of 15.
	w->setSpacing(0);
	m_chart->updateLayout();
	const int extent = m_axisId == QwtPlot::xBottom ? w->rect().height() : w->rect().width();
	w->setSpacing(distance - extent);
}


void ChartAxis::setLabelFont(const QFont & font) {
	m_chart->setAxisFont(m_axisId, font);
}


// Codes outside 0 to 2 leave that direction unset; 1 and 2 together give right and vertically
// centred.
void ChartAxis::setLabelAlignment(int horizontal, int vertical) {
	Qt::Alignment flags;
	switch (horizontal) {
		case 0: flags |= Qt::AlignLeft; break;
		case 1: flags |= Qt::AlignRight; break;
		case 2: flags |= Qt::AlignHCenter; break;
		default: break;
	}
	switch (vertical) {
		case 0: flags |= Qt::AlignTop; break;
		case 1: flags |= Qt::AlignBottom; break;
		case 2: flags |= Qt::AlignVCenter; break;
		default: break;
	}
	if (QwtScaleWidget * w = m_chart->axisWidget(m_axisId))
		w->setLabelAlignment(flags);
}


void ChartAxis::setLabelRotation(double degrees) {
	m_chart->setAxisLabelRotation(m_axisId, degrees);
}


// The spacing is stored in the scale draw, so switching date mode on or off later discards it.
void ChartAxis::setLabelSpacing(int spacing) {
	QwtScaleDraw * draw = m_chart->axisScaleDraw(m_axisId);
	Q_ASSERT(m_chart->axisScaleDraw(m_axisId) != NULL);
	if (draw == nullptr)
		return;
	draw->setSpacing(spacing);
	if (QwtScaleWidget * w = m_chart->axisWidget(m_axisId))
		w->update();
}


void ChartAxis::setMaxMajor(int count) {
	m_chart->setAxisMaxMajor(m_axisId, count);
	m_chart->autoRefresh();
}


void ChartAxis::setMaxMinor(int count) {
	m_chart->setAxisMaxMinor(m_axisId, count);
	m_chart->autoRefresh();
}

} // namespace GRAFO
