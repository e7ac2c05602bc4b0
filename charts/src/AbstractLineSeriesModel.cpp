/*
 * Keeps the appearance settings of each line series in a list indexed by series number and builds
 * on the Cartesian chart model for axes and chart-wide settings. Single settings are read and
 * written by role, and moving a series between the left and right axis also adjusts the second Y
 * axis. The list grows and shrinks in the begin calls for insertion and removal, after the base
 * has announced the change, while the end calls only report completion. Reading XML appends to the
 * list, so clearCachedData should run first if the document is to replace the present series.
 */
#include "GRAFO/AbstractLineSeriesModel.h"

#include "GRAFO/ChartXml.h"
#include "GRAFO/ModelPropertyValue.h"

#include <ZEK/Exception.h>

#include <tinyxml.h>

namespace GRAFO {


// The default pen has width 2, which writeXML takes as its reference: a series of width 2 gets no
// PenWidth element, and reading it back relies on this same default. Changing a value here alters
// the look of files already saved.
AbstractLineSeriesModel::LineInformation::LineInformation() :
	m_pen(QBrush(Qt::black, Qt::SolidPattern), 2.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin)
{
}


AbstractLineSeriesModel::AbstractLineSeriesModel(QObject * parent) :
	AbstractCartesianChartModel(parent)
{
}


AbstractLineSeriesModel::~AbstractLineSeriesModel() = default;


int AbstractLineSeriesModel::seriesCount() const {
	return m_lineInformation.size();
}


// An index out of range trips the assert in debug builds and gives an invalid QVariant in release
// builds. Roles that LineInformation does not cover also end in an invalid QVariant.
QVariant AbstractLineSeriesModel::seriesData(int seriesIndex, int role) const {
	Q_ASSERT(seriesIndex >= 0 && seriesIndex < m_lineInformation.size());
	if (seriesIndex < 0 || seriesIndex >= m_lineInformation.size())
		return QVariant();
	const LineInformation & li = m_lineInformation[seriesIndex];
	switch (role) {
		case SeriesTitleText:
		case SeriesTitle:			return li.m_title;
		case SeriesPen:				return li.m_pen;
		case SeriesPenWidth:		return li.m_pen.width();
		case SeriesPenColor:		return li.m_pen.color();
		case SeriesLeftAxis:		return li.m_leftAxis;
		case SeriesLineStyle:		return li.m_lineStyle;
		case SeriesMarkerStyle:		return li.m_markerStyle;
		case SeriesInverted:		return li.m_inverted;
		case SeriesFitted:			return li.m_fitted;
		case SeriesInLegend:		return li.m_inLegend;
		case SeriesMarkerSize:		return static_cast<unsigned int>(li.m_markerSize);
		case SeriesMarkerFilled:	return li.m_markerFilled;
		case SeriesMarkerColor:		return li.m_markerColor;
		case SeriesBrush:			return li.m_brush;
		default:					return QVariant();
	}
}


// Returns true for an accepted value even if nothing changed, and false for a bad index, a
// read-only or unknown role, or a failed checked conversion. Only a change leads to
// seriesViewChanged, which names the role so that views can limit their update.
bool AbstractLineSeriesModel::setSeriesData(const QVariant & value, int seriesIndex, int role) {
	Q_ASSERT(seriesIndex >= 0 && seriesIndex < m_lineInformation.size());
	if (seriesIndex < 0 || seriesIndex >= m_lineInformation.size())
		return false;
	LineInformation & li = m_lineInformation[seriesIndex];
	bool changed = false;
	bool ok = true;
	switch (role) {
		case SeriesTitleText:
			li.m_title = value.toString();
			// The title is not compared with the old one, so the signal is sent even for the same
			// text.
			changed = true;
			break;
		case SeriesPen: {
			if (!ModelPropertyValue::convertAndStore(value, li.m_pen, changed))
				return false;
			break;
		}
		case SeriesPenWidth: {
			const int w = value.toInt(&ok);
			if (!ok)
				return false;
			// Compares whole-number widths: setting 2 on the default pen counts as no change and
			// emits nothing.
			changed = w != li.m_pen.width();
			if (changed)
				li.m_pen.setWidth(w);
			break;
		}
		case SeriesPenColor: {
			// Converted into a local color first, so the pen stays untouched if the value is not a
			// color.
			QColor color;
			if (!ModelPropertyValue::convert(value, color))
				return false;
			changed = color != li.m_pen.color();
			if (changed)
				li.m_pen.setColor(color);
			break;
		}
		case SeriesLeftAxis: {
			const bool left = value.toBool();
			if (left == li.m_leftAxis)
				return true;
			// Has to be stored before the search below, or this series would still count as one on
			// the right axis.
			li.m_leftAxis = left;
			if (left) {
				// The second Y axis is switched off once no series uses it. With the axes left,
				// right, left, moving series 1 to the left finds no right one and disables Y2; if
				// series 2 were on the right, Y2 would stay enabled.
				bool anyRight = false;
				for (const LineInformation & other : m_lineInformation)
					anyRight = anyRight || !other.m_leftAxis;
				if (!anyRight)
					setAxisData(false, Y2Axis, AxisEnabled);
				// A unit of 0 is treated as not set. The axis that receives the series then takes
				// over the unit of the axis it came from, while a unit already present is kept.
				if (axisData(YAxis, AxisUnit).toUInt() == 0)
					setAxisData(axisData(Y2Axis, AxisUnit), YAxis, AxisUnit);
			}
			else {
				// The first series on the right needs the second Y axis to be visible, and
				// enabling it again for further series does no harm.
				setAxisData(true, Y2Axis, AxisEnabled);
				if (axisData(Y2Axis, AxisUnit).toUInt() == 0)
					setAxisData(axisData(YAxis, AxisUnit), Y2Axis, AxisUnit);
			}
			changed = true;
			break;
		}
		case SeriesLineStyle:		changed = ModelPropertyValue::store(li.m_lineStyle, value.toInt()); break;
		case SeriesMarkerStyle:		changed = ModelPropertyValue::store(li.m_markerStyle, value.toInt()); break;
		case SeriesInverted:		changed = ModelPropertyValue::store(li.m_inverted, value.toBool()); break;
		case SeriesFitted:			changed = ModelPropertyValue::store(li.m_fitted, value.toBool()); break;
		case SeriesInLegend:		changed = ModelPropertyValue::store(li.m_inLegend, value.toBool()); break;
		case SeriesMarkerSize:		changed = ModelPropertyValue::store(li.m_markerSize, static_cast<int>(value.toUInt())); break;
		case SeriesMarkerFilled:	changed = ModelPropertyValue::store(li.m_markerFilled, value.toBool()); break;
		case SeriesMarkerColor: {
			if (!ModelPropertyValue::convertAndStore(value, li.m_markerColor, changed))
				return false;
			break;
		}
		case SeriesBrush: {
			if (!ModelPropertyValue::convertAndStore(value, li.m_brush, changed))
				return false;
			break;
		}
		default:
			// SeriesSize and SeriesTitle are read-only
			return false;
	}
	if (changed)
		emit seriesViewChanged(seriesIndex, seriesIndex, role);
	return true;
}


// Replaces all settings of a series at once and reports it with seriesChanged rather than a signal
// per role. The axis handling of setSeriesData does not run here, so a caller that changes
// m_leftAxis this way has to take care of the second Y axis itself.
void AbstractLineSeriesModel::setLineInformation(int seriesIndex, const LineInformation & info) {
	Q_ASSERT(seriesIndex >= 0 && seriesIndex < m_lineInformation.size());
	if (seriesIndex < 0 || seriesIndex >= m_lineInformation.size())
		return;
	m_lineInformation[seriesIndex] = info;
	emit seriesChanged(seriesIndex, seriesIndex);
}


// Exchanges only the stored settings and emits no signal; the caller has to swap any data of its
// own that belongs to the series and notify the views.
void AbstractLineSeriesModel::swapSeries(int first, int second) {
	Q_ASSERT(first >= 0 && first < m_lineInformation.size());
	Q_ASSERT(second >= 0 && second < m_lineInformation.size());
	if (first < 0 || first >= m_lineInformation.size() || second < 0 || second >= m_lineInformation.size())
		return;
	m_lineInformation.swapItemsAt(first, second);
}


// The base call comes first, so slots of the announcement still see the old count. The entries
// exist before endInsertSeries, which lets the caller fill them in between. With three series, a
// range of 1 to 2 puts defaults at 1 and 2 and moves the old series 1 and 2 to 3 and 4. The start
// must not exceed the current count.
void AbstractLineSeriesModel::beginInsertSeries(int first, int last) {
	AbstractChartModel::beginInsertSeries(first, last);
	for (int i = first; i <= last; ++i)
		m_lineInformation.insert(i, LineInformation());
}


// The settings can still be read while the announcement is sent, because the entries are dropped
// only afterwards.
void AbstractLineSeriesModel::beginRemoveSeries(int first, int last) {
	AbstractChartModel::beginRemoveSeries(first, last);
	// Removal is always at the start index, since later entries move up: for 1 to 2 the entry at 1
	// is removed twice, which takes out the old 1 and 2. The size test ends the loop if the range
	// runs past the list.
	for (int i = first; i <= last && first < m_lineInformation.size(); ++i)
		m_lineInformation.removeAt(first);
}


void AbstractLineSeriesModel::clearCachedData() {
	m_lineInformation.clear();
	AbstractCartesianChartModel::clearCachedData();
}


// Writes the series section first and lets the base class add its own sections to the same parent.
// As in the base, only values that differ from the defaults are written unless all are requested.
void AbstractLineSeriesModel::writeXML(TiXmlElement * parent) const {
	TiXmlElement * section = new TiXmlElement("SeriesProperties");
	parent->LinkEndChild(section);
	const LineInformation ref;
	const bool all = m_writeAllProperties;
	for (const LineInformation & li : m_lineInformation) {
		// Each series gets an element even if all its settings are defaults, because the number
		// and order of the elements are what restores the list.
		TiXmlElement * e = new TiXmlElement("Series");
		section->LinkEndChild(e);
		if (all || li.m_leftAxis != ref.m_leftAxis)
			e->SetAttribute("leftAxis", ChartXml::boolText(li.m_leftAxis));
		if (all || li.m_inverted != ref.m_inverted)
			e->SetAttribute("inverted", ChartXml::boolText(li.m_inverted));
		if (all || li.m_fitted != ref.m_fitted)
			e->SetAttribute("fitted", ChartXml::boolText(li.m_fitted));
		if (all || li.m_inLegend != ref.m_inLegend)
			e->SetAttribute("inLegend", ChartXml::boolText(li.m_inLegend));
		if (all || li.m_title != ref.m_title)
			ChartXml::appendQString(e, "TitleText", li.m_title);
		if (all || li.m_lineStyle != ref.m_lineStyle)
			ChartXml::appendInt(e, "LineStyle", li.m_lineStyle);
		if (all || li.m_markerStyle != ref.m_markerStyle)
			ChartXml::appendInt(e, "MarkerStyle", li.m_markerStyle);
		if (all || li.m_pen.width() != ref.m_pen.width())
			ChartXml::appendInt(e, "PenWidth", li.m_pen.width());
		if (all || li.m_pen.style() != ref.m_pen.style())
			ChartXml::appendInt(e, "PenStyle", static_cast<int>(li.m_pen.style()));
		if (all || li.m_pen.color() != ref.m_pen.color())
			ChartXml::appendColor(e, "PenColor", li.m_pen.color());
		if (all || li.m_markerColor != ref.m_markerColor)
			ChartXml::appendColor(e, "MarkerColor", li.m_markerColor);
		if (all || li.m_markerSize != ref.m_markerSize)
			ChartXml::appendInt(e, "MarkerSize", li.m_markerSize);
		if (all || li.m_markerFilled != ref.m_markerFilled)
			ChartXml::appendBool(e, "MarkerFilled", li.m_markerFilled);
		if (all || li.m_brush.style() != ref.m_brush.style())
			ChartXml::appendInt(e, "BrushStyle", static_cast<int>(li.m_brush.style()));
		if (all || li.m_brush.color() != ref.m_brush.color())
			ChartXml::appendColor(e, "BrushColor", li.m_brush.color());
	}
	AbstractCartesianChartModel::writeXML(parent);
}


// Appends one entry per Series element in document order. If a value cannot be read, the series
// appended before it stay in the list and the base class settings are not read at all.
void AbstractLineSeriesModel::readXML(const TiXmlElement * element) {
	try {
		const TiXmlElement * section = ChartXml::child(element, "SeriesProperties");
		for (const TiXmlElement * c = section ? section->FirstChildElement("Series") : nullptr; c != nullptr;
			 c = c->NextSiblingElement("Series"))
		{
			// A fresh object for each element supplies the defaults that writeXML left out and
			// keeps settings of one series from leaking into the next.
			LineInformation li;
			if (const char * a = c->Attribute("leftAxis"))
				li.m_leftAxis = ChartXml::toBool(a);
			if (const char * a = c->Attribute("inverted"))
				li.m_inverted = ChartXml::toBool(a);
			if (const char * a = c->Attribute("fitted"))
				li.m_fitted = ChartXml::toBool(a);
			if (const char * a = c->Attribute("inLegend"))
				li.m_inLegend = ChartXml::toBool(a);
			if (const TiXmlElement * v = ChartXml::child(c, "TitleText"))
				li.m_title = ChartXml::toQString(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "LineStyle"))
				li.m_lineStyle = ChartXml::toInt(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "MarkerStyle"))
				li.m_markerStyle = ChartXml::toInt(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "PenWidth"))
				li.m_pen.setWidth(ChartXml::toInt(ChartXml::text(v)));
			if (const TiXmlElement * v = ChartXml::child(c, "PenStyle"))
				li.m_pen.setStyle(static_cast<Qt::PenStyle>(ChartXml::toInt(ChartXml::text(v))));
			if (const TiXmlElement * v = ChartXml::child(c, "PenColor"))
				li.m_pen.setColor(ChartXml::toColor(ChartXml::text(v)));
			if (const TiXmlElement * v = ChartXml::child(c, "MarkerColor"))
				li.m_markerColor = ChartXml::toColor(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "MarkerSize")) {
				// An unreadable marker size is replaced by 6 instead of ending the read. The inner
				// handler is needed because the outer one would abandon all remaining series.
				try {
					li.m_markerSize = ChartXml::toInt(ChartXml::text(v));
				}
				catch (ZEK::Exception &) {
					li.m_markerSize = 6;
				}
			}
			if (const TiXmlElement * v = ChartXml::child(c, "MarkerFilled"))
				li.m_markerFilled = ChartXml::toBool(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "BrushStyle"))
				li.m_brush.setStyle(static_cast<Qt::BrushStyle>(ChartXml::toInt(ChartXml::text(v))));
			if (const TiXmlElement * v = ChartXml::child(c, "BrushColor"))
				li.m_brush.setColor(ChartXml::toColor(ChartXml::text(v)));
			m_lineInformation.append(li);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading chart series.", "[AbstractLineSeriesModel::readXML]");
	}
	// Runs outside the try block, so errors from the base class are not labelled as series errors.
	AbstractCartesianChartModel::readXML(element);
}

} // namespace GRAFO
