#include "SolverUI/QVEXChartAxis.h"

#include <algorithm>
#include <cmath>

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>
#include <QFontMetricsF>

namespace {

/*! Upper bound of the start count of tick intervals: keeps the tick computation bounded for
	absurd axis lengths or fonts without width. */
const int MAX_START_COUNT = 10000;

/*! Largest tick-label precision a chart document may set: more digits than any double holds,
	also in format 'f' for small values. */
const int MAX_PRECISION = 99;

/*! Text of a tick label as measured by the layout: the value in the given format. */
QString tickText(double value, char format, int precision) {
	return QString("%1").arg(value, 0, format, precision);
}

} // namespace


QVEXChartAxis::QVEXChartAxis(QObject * parent) :
	QObject(parent)
{
}


QString QVEXChartAxis::label() const {
	return m_label;
}


void QVEXChartAxis::setLabel(const QString & label) {
	m_label = label;
	emit axisChanged();
}


double QVEXChartAxis::nice(double v) {
	const double b = std::pow(10.0, std::floor(std::log10(v)));
	if (v > 5 * b)
		return 5 * b;
	if (v > 2 * b)
		return 2 * b;
	return b;
}


int QVEXChartAxis::adjustScale(double dataMin, double dataMax, double length, const QFontMetricsF & metrics,
	bool horizontal)
{
	if (m_automaticScaling) {
		m_minimum = dataMin;
		m_maximum = dataMax;
	}
	if (m_minimum >= m_maximum) {
		if (m_minimum == 0) {
			m_maximum = 1;
		}
		else {
			const double g = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(m_minimum))) - 1);
			m_minimum -= g;
			m_maximum += g;
		}
	}
	return computeTicks(length, metrics, horizontal);
}


int QVEXChartAxis::computeTicks(double length, const QFontMetricsF & metrics, bool horizontal) {
	ensureValidRange();
	int n = startCount(length, metrics, horizontal);

	if (!m_automaticScaling && !m_automaticTickStep) {
		// fixed range and given step: the ticks inside the range
		const double r = m_maximum - m_minimum;
		const double s = checkedGivenStep(r, r / n, horizontal);
		const double lo = std::ceil(m_minimum / s);
		const double hi = std::floor(m_maximum / s);
		m_firstTick = lo * s;
		m_lastTick = hi * s;
		m_intervalCount = static_cast<int>(hi - lo);
		m_tickStep = s;
		return m_intervalCount;
	}

	if (!horizontal) {
		const double r = m_maximum - m_minimum;
		const double raw = r / n;
		const double s = m_automaticTickStep ? automaticStep(raw) : checkedGivenStep(r, raw, false);
		placeTicks(s);
		return m_intervalCount;
	}

	// horizontal: fewer intervals until the widest tick label fits into one step
	for (;;) {
		// widening to whole steps may run out of the finite numbers for absurd data
		ensureValidRange();
		const double r = m_maximum - m_minimum;
		const double raw = r / n;
		const double s = m_automaticTickStep ? automaticStep(raw) : checkedGivenStep(r, raw, true);
		const double d = s / r * length;
		placeTicks(s);

		double widest = 0;
		for (int j = 0; j <= m_intervalCount; ++j) {
			const double w = 1.2 * metrics.horizontalAdvance(tickText(m_firstTick + j * m_tickStep,
				m_numberFormat, m_precision));
			widest = std::max(widest, w);
		}
		--n;
		if (widest <= d || m_intervalCount <= 1 || n < 1)
			break;
	}
	return m_intervalCount;
}


void QVEXChartAxis::setAutomaticScaling(bool automatic) {
	if (automatic == m_automaticScaling)
		return;
	m_automaticScaling = automatic;
	emit axisChanged();
}


void QVEXChartAxis::setRange(double minimum, double maximum) {
	m_minimum = minimum;
	m_maximum = maximum;
	if (!m_automaticScaling)
		emit axisChanged();
}


void QVEXChartAxis::setNumberFormat(char format) {
	if (format == m_numberFormat)
		return;
	m_numberFormat = format;
	emit axisChanged();
}


void QVEXChartAxis::setPrecision(int precision) {
	if (precision == m_precision)
		return;
	m_precision = precision;
	emit axisChanged();
}


void QVEXChartAxis::zoom(double a, double b) {
	if (m_automaticScaling)
		setAutomaticScaling(false);
	if (a >= b) {
		setAutomaticScaling(true);
	}
	else {
		// both ends are stored before anyone is told: a chart laying out in between would otherwise
		// see the new minimum above the old maximum and replace the range
		m_minimum = a;
		m_maximum = b;
		emit axisChanged();
		emit axisChanged();
	}
	emit zoomed(a, b);
}


void QVEXChartAxis::zoomToFractions(double f1, double f2) {
	const double span = m_maximum - m_minimum;
	zoom(m_minimum + span * f1, m_minimum + span * f2);
}


void QVEXChartAxis::copyScale(const QVEXChartAxis & other) {
	if (m_automaticScaling) {
		m_minimum = other.m_minimum;
		m_maximum = other.m_maximum;
	}
	m_firstTick = other.m_firstTick;
	m_lastTick = other.m_lastTick;
	m_tickStep = other.m_tickStep;
	m_intervalCount = other.m_intervalCount;
}


QString QVEXChartAxis::formatTickLabel(double value, double referenceMagnitude, char format, int precision) {
	if (value != 0 && referenceMagnitude != 0 && format == 'g'
		&& std::log10(std::fabs(referenceMagnitude)) > std::log10(std::fabs(value)) + 4)
	{
		value = 0;
	}
	return QString("%1").arg(value, 0, format, precision, QLatin1Char(' '));
}


bool QVEXChartAxis::readXML(const QDomElement & element) {
	if (element.hasAttribute("AutomaticScaling"))
		m_automaticScaling = element.attribute("AutomaticScaling").toInt() != 0;
	if (element.hasAttribute("Min"))
		m_minimum = element.attribute("Min").toDouble();
	if (element.hasAttribute("Max"))
		m_maximum = element.attribute("Max").toDouble();
	if (element.hasAttribute("TickStep")) {
		m_givenTickStep = element.attribute("TickStep").toDouble();
		m_automaticTickStep = false;
	}
	else {
		m_automaticTickStep = true;
	}
	const QString format = element.attribute("NumberFormat");
	if (!format.isEmpty())
		m_numberFormat = format.at(0).toLatin1();
	if (element.hasAttribute("Precision")) {
		// a document may not make every tick label a text of millions of digits
		m_precision = std::min(element.attribute("Precision").toInt(), MAX_PRECISION);
	}
	const QDomElement labelElement = element.firstChildElement("Label");
	if (!labelElement.isNull())
		m_label = labelElement.firstChild().nodeValue();
	return true;
}


void QVEXChartAxis::writeXML(const QString & name, QDomDocument & doc, QDomNode & parent) const {
	QDomElement e = doc.createElement("QVEXChartAxis");
	e.setAttribute("Name", name);
	e.setAttribute("AutomaticScaling", m_automaticScaling ? "1" : "0");
	if (!m_automaticScaling) {
		e.setAttribute("Min", QString("%1").arg(m_minimum));
		e.setAttribute("Max", QString("%1").arg(m_maximum));
	}
	if (!m_automaticTickStep)
		e.setAttribute("TickStep", QString("%1").arg(m_givenTickStep));
	e.setAttribute("NumberFormat", QString(QChar::fromLatin1(m_numberFormat)));
	e.setAttribute("Precision", QString::number(m_precision));
	QDomElement labelElement = doc.createElement("Label");
	labelElement.appendChild(doc.createTextNode(m_label));
	e.appendChild(labelElement);
	parent.appendChild(e);
}


double QVEXChartAxis::automaticStep(double raw) const {
	const double s = nice(raw);
	// fixed-point labels show no step finer than their last digit: "0 0 0 1 1 1" for a step of 0.2
	if (m_numberFormat == 'f' && m_precision >= 0)
		return std::max(s, std::pow(10.0, -m_precision));
	return s;
}


int QVEXChartAxis::startCount(double length, const QFontMetricsF & metrics, bool horizontal) {
	const double q = horizontal ? length / (1.2 * metrics.horizontalAdvance("10.123"))
								: length / (4.5 * metrics.height());
	if (!(q >= 1))
		return 1;
	if (q >= MAX_START_COUNT)
		return MAX_START_COUNT;
	return static_cast<int>(q);
}


double QVEXChartAxis::checkedGivenStep(double range, double raw, bool horizontal) const {
	const double s = m_givenTickStep;
	if (std::isfinite(s) && s > 0 && std::trunc(range / s) <= 1000)
		return s;
	if (!horizontal)
		qDebug().noquote() << QString("Invalid tick mark distance = %1").arg(s);
	return std::pow(10.0, std::floor(std::log10(raw)));
}


void QVEXChartAxis::placeTicks(double s) {
	const double lo = std::floor(m_minimum / s);
	const double hi = std::ceil(m_maximum / s);
	m_intervalCount = static_cast<int>(hi - lo);
	m_firstTick = lo * s;
	m_lastTick = hi * s;
	m_tickStep = s;
	if (m_automaticScaling) {
		m_minimum = m_firstTick;
		m_maximum = m_lastTick;
		return;
	}
	// the tolerance is relative to the tick value, so that a tick on the range end stays
	if (m_lastTick - 1e-13 * std::fabs(m_lastTick) > m_maximum) {
		m_lastTick -= s;
		--m_intervalCount;
	}
	if (m_minimum > m_firstTick + 1e-13 * std::fabs(m_firstTick)) {
		m_firstTick += s;
		--m_intervalCount;
	}
}


void QVEXChartAxis::ensureValidRange() {
	const double r = m_maximum - m_minimum;
	if (std::isfinite(m_minimum) && std::isfinite(m_maximum) && r > 0 && std::isnormal(r))
		return;
	m_minimum = 0;
	m_maximum = 1;
}
