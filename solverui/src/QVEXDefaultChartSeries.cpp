/*
 * Draws one data series as a polyline, as markers or as both, and stores its look in XML. The
 * constructor takes ID, colour and name from a counter that the series share. Plot and legend
 * sample both get their pen from linePen() and their marker shape from drawMarker(), so a curve
 * and its legend entry match. readXML() and writeXML() use the same attribute and element names
 * and must be changed together.
 */
#include "SolverUI/QVEXDefaultChartSeries.h"

#include <cmath>

#include <QDomDocument>
#include <QDomElement>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QStringList>
#include <QVector>

namespace {

/*! The process-wide series counter: ID, colour and name number of every new default series. */
int g_seriesCounter = 0;

const QVector<QColor> & colorTable() {
	static const QVector<QColor> table = [] {
		QVector<QColor> colors;
		for (const char * name : { "lightslategray", "blue", "forestgreen", "palevioletred", "olive",
								   "cyan", "magenta", "goldenrod", "chocolate", "blueviolet",
								   "teal", "darkred", "darksalmon", "gold", "grey",
								   "khaki", "tomato", "purple", "mediumslateblue", "palegreen" })
			colors.append(QColor(name));
		return colors;
	}();
	return table;
}

bool finitePoint(const QPointF & p) {
	return std::isfinite(p.x()) && std::isfinite(p.y());
}

} // namespace


QVEXDefaultChartSeries::QVEXDefaultChartSeries(QObject * parent) :
	QVEXAbstractChartSeries(parent)
{
	// The colour and the ID use the counter before the increment, the name uses it afterwards: the
	// first series has ID 0, colour 0 and the name "Data series 1".
	m_color = defaultColor(g_seriesCounter);
	m_ID = g_seriesCounter;
	++g_seriesCounter;
	m_name = QString("Data series %1").arg(g_seriesCounter);
}


QColor QVEXDefaultChartSeries::defaultColor(int index) {
	// The second modulo brings negative indices into range: with 20 colours, -1 gives 19, and 20
	// starts again at 0.
	const int n = colorTable().size();
	return colorTable()[((index % n) + n) % n];
}


void QVEXDefaultChartSeries::paint(QPainter & painter, const QSizeF & plotSize, const QRectF & valueRect) {
	// A series of fewer than two points paints nothing, not even a marker.
	if (m_count < 2)
		return;
	// Written as a negated comparison so that a NaN extent is rejected along with zero and
	// negative ones, before the divisions below.
	if (!(valueRect.width() > 0) || !(valueRect.height() > 0))
		return;
	const double sx = plotSize.width() / valueRect.width();
	const double sy = plotSize.height() / valueRect.height();
	const double left = valueRect.left();
	const double bottom = valueRect.bottom();
	// Pixel y grows downwards, so values are measured from bottom(), the largest y value of the
	// rectangle. With values 0 to 50 on a plot 200 high, sy is 4: the value 50 lands at 0 and 10
	// at 160.
	auto pixel = [&](int i) { return QPointF((m_x[i] - left) * sx, (bottom - m_y[i]) * sy); };

	QPen pen = linePen();

	if (m_seriesType == Lines || m_seriesType == LinesAndMarkers) {
		painter.setPen(pen);
		QPointF from = pixel(0);
		for (int i = 1; i < m_count; ++i) {
			const QPointF to = pixel(i);
			// A point that is not finite leaves a gap: if point 1 of 0 to 3 is NaN, only the
			// segment from 2 to 3 is drawn. The step below must therefore run for skipped segments
			// too.
			if (finitePoint(from) && finitePoint(to))
				painter.drawLine(from, to);
			from = to;
		}
	}

	if (m_seriesType == Markers || m_seriesType == LinesAndMarkers) {
		// Marker outlines stay solid, as a dash pattern would break up such short lines.
		pen.setStyle(Qt::SolidLine);
		painter.setPen(pen);
		for (int i = 0; i < m_count; ++i) {
			const QPointF p = pixel(i);
			if (finitePoint(p))
				drawMarker(painter, p.x(), p.y());
		}
	}
}


QPen QVEXDefaultChartSeries::linePen() const {
	QPen pen;
	pen.setColor(m_color);
	switch (m_lineStyle) {
		case 0 : pen.setStyle(Qt::SolidLine); break;
		case 1 : pen.setStyle(Qt::DashLine); break;
		case 2 : pen.setStyle(Qt::DotLine); break;
		case 3 : pen.setStyle(Qt::DashDotLine); break;
		// An unknown style keeps the solid line of a default QPen.
		default : break;
	}
	return pen;
}


void QVEXDefaultChartSeries::paintLegendSample(QPainter & painter, const QRectF & rect) const {
	QPen pen = linePen();
	const double y = rect.center().y();
	if (m_seriesType == Lines || m_seriesType == LinesAndMarkers) {
		painter.setPen(pen);
		painter.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
	}
	if (m_seriesType == Markers || m_seriesType == LinesAndMarkers) {
		pen.setStyle(Qt::SolidLine);
		painter.setPen(pen);
		drawMarker(painter, rect.center().x(), y);
	}
}


void QVEXDefaultChartSeries::drawMarker(QPainter & painter, double x, double y) const {
	// Sizes below 2, negative ones included, are drawn as 1.
	const double s = m_markerSize < 2 ? 1 : m_markerSize;
	const double h = s / 2;
	switch (m_markerStyle) {
		case 0 :
			// Circle and square are filled with whatever brush the painter holds; the shapes made
			// of single lines below stay open.
			painter.drawEllipse(QRectF(x - h, y - h, s, s));
			break;
		case 1 :
			painter.drawRect(QRectF(x - h, y - h, s, s));
			break;
		case 2 : {
			const QPointF l(x - h, y), t(x, y - h), r(x + h, y), b(x, y + h);
			painter.drawLine(l, t);
			painter.drawLine(t, r);
			painter.drawLine(r, b);
			painter.drawLine(b, l);
		} break;
		case 3 : {
			// equilateral triangle of height s, pointing up
			const double w = s * 0.5773502717125849;
			// w is half the base: for s = 10 it is about 5.77, so each side is about 11.55. The
			// tip has the smaller y because y points down.
			const QPointF t(x, y - h), r(x + w, y + h), l(x - w, y + h);
			painter.drawLine(t, r);
			painter.drawLine(r, l);
			painter.drawLine(l, t);
		} break;
		default :
			break;
	}
}


bool QVEXDefaultChartSeries::readXML(const QDomElement & element) {
	// A missing attribute leaves the member as it is, while text that is no integer is read as 0.
	if (element.hasAttribute("SeriesType"))
		m_seriesType = element.attribute("SeriesType").toInt();
	if (element.hasAttribute("LineStyle"))
		m_lineStyle = element.attribute("LineStyle").toInt();
	if (element.hasAttribute("MarkerStyle"))
		m_markerStyle = element.attribute("MarkerStyle").toInt();
	if (element.hasAttribute("MarkerSize"))
		m_markerSize = element.attribute("MarkerSize").toInt();

	const QDomElement base = element.firstChildElement("QVEXAbstractChartSeries");
	if (!base.isNull())
		QVEXAbstractChartSeries::readXML(base);

	const QDomElement colorElement = element.firstChildElement("Color");
	if (!colorElement.isNull()) {
		// Skipping empty parts lets the text start with white space; otherwise " 10 20 30" would
		// be read as 0, 10, 20.
		const QStringList parts = colorElement.text().split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
		// a missing component counts as 0; values outside 0..255 give an invalid colour (Qt warns)
		m_color.setRgb(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt(), 255);
	}
	return true;
}


void QVEXDefaultChartSeries::writeXML(QDomDocument & doc, QDomNode & parent) const {
	QDomElement e = doc.createElement("QVEXDefaultChartSeries");
	e.setAttribute("SeriesType", QString::number(m_seriesType));
	e.setAttribute("LineStyle", QString::number(m_lineStyle));
	e.setAttribute("MarkerStyle", QString::number(m_markerStyle));
	e.setAttribute("MarkerSize", QString::number(m_markerSize));
	QVEXAbstractChartSeries::writeXML(doc, e);
	QDomElement colorElement = doc.createElement("Color");
	// Alpha is not written, and readXML() sets it to 255, so a translucent colour comes back
	// opaque.
	colorElement.appendChild(doc.createTextNode(QString("%1 %2 %3")
		.arg(m_color.red()).arg(m_color.green()).arg(m_color.blue())));
	e.appendChild(colorElement);
	parent.appendChild(e);
}
