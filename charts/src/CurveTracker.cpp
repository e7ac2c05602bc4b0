/*
 * Shows the values of the curves under the mouse as a list beside a vertical line.
 * updateItemLayout turns the mouse position into axis values, collects the PlotCurve items with a
 * visible value there, keeps at most 20 near the mouse and fills the layout from the highest value
 * down. itemInfoAt supplies the icon and text of each entry, and the nearest curve is set in bold.
 */
#include "GRAFO/CurveTracker.h"

#include "GRAFO/PlotCurve.h"

#include <qwt_graphic.h>
#include <qwt_plot.h>
#include <qwt_scale_map.h>

#include <algorithm>
#include <cmath>

namespace GRAFO {

namespace {

/*! The curve value at x, or NaN (outside the x range, no width, no number). */
double curveValue(const QwtPlotCurve * curve, double x) {
	if (curve->boundingRect().width() <= 0)
		return std::nan("");
	const PlotCurve * own = dynamic_cast<const PlotCurve *>(curve);
	double y = 0;
	if (own != nullptr)
		return own->valueAt(x, y) ? y : std::nan("");
	// Curves of other classes have no valueAt, so they count as having no value and get no entry.
	return std::nan("");
}

} // namespace


CurveTracker::CurveTracker(QWidget * canvas, const ChartAxis * xAxis) :
	PlotTracker(canvas),
	PlotPickerText(xAxis)
{
	qRegisterMetaType<QwtGraphic>("QwtGraphic");
	qRegisterMetaType<QwtText>("QwtText");
	setRubberBand(QwtPicker::VLineRubberBand);
	setRubberBandPen(QPen(QColor("Navy")));
	setBorderPen(QPen(QColor("Navy")));
	setBorderRadius(10);
	setBackgroundBrush(QBrush(QColor(255, 255, 255, 180), Qt::SolidPattern));
	setTitleFont(QFont("Consolas", 10, 75, false));
	setTrackerFont(QFont("Consolas", 9, -1, false));
	// Comes after the rubber band is set and switches it off again, so the tracker starts hidden.
	setTrackerEnabled(false);
}


CurveTracker::~CurveTracker() = default;


void CurveTracker::setTrackerEnabled(bool on) {
	m_trackerEnabled = on;
	setRubberBand(on ? QwtPicker::VLineRubberBand : QwtPicker::NoRubberBand);
}


void CurveTracker::drawTracker(QPainter * painter) const {
	if (m_trackerEnabled)
		PlotTracker::drawTracker(painter);
}


QwtText CurveTracker::headerText() const {
	if (plot() == nullptr)
		return QwtText();
	QwtText text = coordinateText(plot(), QwtPicker::CrossRubberBand, trackerPosition());
	text.setRenderFlags(Qt::AlignRight | Qt::AlignVCenter);
	return text;
}


QList<QVariant> CurveTracker::itemInfoAt(const QwtPlotItem * item, const QPointF & pos) const {
	QList<QVariant> info;
	const QwtPlotCurve * curve = dynamic_cast<const QwtPlotCurve *>(item);
	if (curve == nullptr)
		return info;
	const double v = curveValue(curve, pos.x());
	if (std::isnan(v))
		return info;
	// The number is padded to m_precision + 4 characters, 7 for a precision of 3, so that values
	// line up in the fixed-width font. The title is inserted last, so a "%1" inside it is not
	// replaced.
	QwtText text(QString("%L1: %2").arg(v, m_precision + 4, m_numberFormat, m_precision, QChar(' '))
					 .arg(curve->title().text()));
	text.setRenderFlags(Qt::AlignLeft | Qt::AlignVCenter);
	if (!text.isEmpty()) {
		const QwtGraphic icon = curve->legendIcon(0, curve->legendIconSize());
		if (!icon.isNull())
			info.append(QVariant::fromValue(icon));
		info.append(QVariant::fromValue(text));
	}
	return info;
}


void CurveTracker::updateItemLayout(const QPointF & pos, QList<LayoutItem> & layout) const {
	const QwtPlot * p = plot();
	if (p == nullptr) {
		layout.clear();
		return;
	}
	// The position is in canvas pixels. It is converted for all four axes because each curve may
	// use either x axis and either y axis.
	const double yLeft = p->canvasMap(QwtPlot::yLeft).invTransform(pos.y());
	const double yRight = p->canvasMap(QwtPlot::yRight).invTransform(pos.y());
	const double xBottom = p->canvasMap(QwtPlot::xBottom).invTransform(pos.x());
	const double xTop = p->canvasMap(QwtPlot::xTop).invTransform(pos.x());
	const QwtInterval leftInterval = p->axisInterval(QwtPlot::yLeft);
	const QwtInterval rightInterval = p->axisInterval(QwtPlot::yRight);

	struct Candidate { const PlotCurve * curve; double v; double d; };
	std::vector<Candidate> candidates;
	for (const QwtPlotItem * item : p->itemList()) {
		const PlotCurve * curve = dynamic_cast<const PlotCurve *>(item);
		if (curve == nullptr)
			continue;
		const double x = curve->xAxis() == QwtPlot::xTop ? xTop : xBottom;
		const double v = curveValue(curve, x);
		const bool right = curve->yAxis() == QwtPlot::yRight;
		const QwtInterval & interval = right ? rightInterval : leftInterval;
		// Drops curves whose value at x lies outside the visible part of their own y axis.
		if (std::isnan(v) || v < interval.minValue() || v > interval.maxValue())
			continue;
		candidates.push_back(Candidate{ curve, v, std::abs((right ? yRight : yLeft) - v) });
	}
	// The layout loop below walks this order backwards, so the entries run from the highest value
	// to the lowest, like the curves on screen.
	std::stable_sort(candidates.begin(), candidates.end(),
					 [](const Candidate & a, const Candidate & b) { return a.v < b.v; });
	const PlotCurve * nearest = nullptr;
	double nearestD = 0;
	std::vector<Candidate> kept;
	for (const Candidate & c : candidates) {
		if (nearest == nullptr || c.d < nearestD) {
			nearest = c.curve;
			nearestD = c.d;
		}
		if (kept.size() < 20) {
			kept.push_back(c);
			continue;
		}
		// With 20 curves kept, the first one farther from the mouse than the new one makes room
		// for it. The nearest curve is never dropped, since no other has a smaller distance, and
		// appending keeps the order by value.
		auto farther = std::find_if(kept.begin(), kept.end(), [&](const Candidate & k) { return k.d > c.d; });
		if (farther != kept.end()) {
			kept.erase(farther);
			kept.push_back(c);
		}
	}
	int count = 0;
	for (auto it = kept.rbegin(); it != kept.rend(); ++it) {
		const PlotCurve * curve = it->curve;
		const QPointF at(curve->xAxis() == QwtPlot::xTop ? xTop : xBottom,
						 curve->yAxis() == QwtPlot::yRight ? yRight : yLeft);
		QList<QVariant> info = itemInfoAt(curve, at);
		if (info.isEmpty())
			continue;
		// The text is the last entry of info; an icon may or may not stand before it.
		if (curve == nearest) {
			QwtText text = info.last().value<QwtText>();
			QFont font = text.font();
			font.setWeight(75);
			text.setFont(font);
			info.last() = QVariant::fromValue(text);
		}
		// Existing entries are reused and only their item and info are replaced. Surplus ones are
		// removed after the loop.
		if (count >= layout.size())
			layout.append(LayoutItem());
		layout[count].m_item = curve;
		layout[count].m_info = info;
		++count;
	}
	while (layout.size() > count)
		layout.removeLast();
}

} // namespace GRAFO
