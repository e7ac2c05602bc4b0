/*
 * Holds a chart series' ID, name and axis choice together with two borrowed arrays of x and y
 * values, and derives from them the value ranges that the axes are scaled to. The arrays are not
 * copied, so they must outlive their use here, up to the next setData(). Moving between primary
 * and secondary axis is announced by axisChanged().
 */
#include "SolverUI/QVEXAbstractChartSeries.h"

#include <cmath>

#include <QDebug>
#include <QDomDocument>
#include <QDomElement>

QVEXAbstractChartSeries::QVEXAbstractChartSeries(QObject * parent) :
	QObject(parent)
{
}


bool QVEXAbstractChartSeries::readXML(const QDomElement & element) {
	const int oldXAxis = m_xAxis;
	const int oldYAxis = m_yAxis;
	if (element.hasAttribute("ID"))
		m_ID = element.attribute("ID").toInt();
	if (element.hasAttribute("XAxis"))
		m_xAxis = element.attribute("XAxis").toInt();
	if (element.hasAttribute("YAxis"))
		m_yAxis = element.attribute("YAxis").toInt();
	const QDomElement nameElement = element.firstChildElement("Name");
	if (!nameElement.isNull())
		m_name = nameElement.firstChild().nodeValue();
	// Zero means the primary axis and every other number the secondary one: a change from 0 to 1
	// is announced, one from 1 to 2 is not.
	if ((oldXAxis != 0) != (m_xAxis != 0) || (oldYAxis != 0) != (m_yAxis != 0))
		emit axisChanged();
	return true;
}


void QVEXAbstractChartSeries::writeXML(QDomDocument & doc, QDomNode & parent) const {
	QDomElement e = doc.createElement("QVEXAbstractChartSeries");
	e.setAttribute("ID", QString::number(m_ID));
	e.setAttribute("XAxis", QString::number(m_xAxis));
	e.setAttribute("YAxis", QString::number(m_yAxis));
	QDomElement nameElement = doc.createElement("Name");
	nameElement.appendChild(doc.createTextNode(m_name));
	e.appendChild(nameElement);
	parent.appendChild(e);
}


void QVEXAbstractChartSeries::setData(int count, const double * x, const double * y) {
	m_count = count;
	m_x = x;
	m_y = y;
	if (count <= 0 || x == nullptr || y == nullptr) {
		m_count = 0;
		m_x = nullptr;
		m_y = nullptr;
	}
	// A single NaN rejects the whole data set, since the minima and maxima below could not be
	// trusted with it.
	for (int i = 0; i < m_count; ++i) {
		const char * bad = nullptr;
		if (std::isnan(m_x[i]))
			bad = "x";
		else if (std::isnan(m_y[i]))
			bad = "y";
		if (bad != nullptr) {
			qDebug().noquote() << QString("Invalid %1 data at index %2").arg(bad).arg(i);
			m_count = 0;
			m_x = nullptr;
			m_y = nullptr;
			break;
		}
	}

	// An empty or rejected data set reports the range 0 to 1, so that an axis still gets a valid
	// span.
	if (m_count == 0) {
		m_xMin = 0;
		m_xMax = 1;
		m_yMin = 0;
		m_yMax = 1;
		return;
	}
	m_xMin = m_xMax = m_x[0];
	m_yMin = m_yMax = m_y[0];
	for (int i = 1; i < m_count; ++i) {
		m_xMin = std::min(m_xMin, m_x[i]);
		m_xMax = std::max(m_xMax, m_x[i]);
	}
	for (int i = 1; i < m_count; ++i) {
		m_yMin = std::min(m_yMin, m_y[i]);
		m_yMax = std::max(m_yMax, m_y[i]);
	}
}


void QVEXAbstractChartSeries::setID(int id) {
	if (id == m_ID)
		return;
	m_ID = id;
	emit changed();
}


void QVEXAbstractChartSeries::paintLegendSample(QPainter &, const QRectF &) const {
}
