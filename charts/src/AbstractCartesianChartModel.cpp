/*
 * Holds the settings of a chart's three axes and an owned list of markers, and offers them through
 * role-based getters and setters. Writes run through one path: a role picks the field, the new
 * value is converted and compared with the old one, and a signal goes out only when the change
 * matters to listeners. The grid pens are shared, living in the x axis entry whichever axis is
 * addressed. For XML, values equal to the defaults are normally left out, so writing and reading
 * depend on the same defaults; reading fills the fields directly and emits none of this class's
 * change signals itself.
 */
#include "GRAFO/AbstractCartesianChartModel.h"

#include "GRAFO/ChartXml.h"
#include "GRAFO/ModelPropertyValue.h"
#include "GRAFO/DateScaleDraw.h"

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/XmlElementWriters.h>

#include <tinyxml.h>

#include <cmath>

namespace GRAFO {

namespace {

// A default QDateTime is in local time. This one is null as well but carries the UTC spec, so it
// passes the UTC assert in storeAxisData and compares consistently with stored zeros.
QDateTime nullUtcDateTime() {
	QDateTime dt;
	dt.setTimeSpec(Qt::UTC);
	return dt;
}

bool validAxisPosition(int axisPosition) {
	// The cast turns a negative position into a huge unsigned number, so one comparison rejects
	// both ends: -1 becomes 4294967295 and fails like 3 does.
	return static_cast<unsigned int>(axisPosition) < AbstractCartesianChartModel::NUM_AXIS_POSITIONS;
}

} // namespace


// Common starting values for every axis. The differences between the axes are added afterwards in
// defaultAxisProperties.
AbstractCartesianChartModel::AxisProperties::AxisProperties() :
	m_gridPen(QBrush(Qt::gray), 1, Qt::DashLine),
	m_minorGridPen(QBrush(Qt::lightGray), 1, Qt::DotLine),
	m_dateTimeZero(nullUtcDateTime()),
	m_dateTimeFormats(DateScaleDraw::defaultDateFormats())
{
}


// The reference state of one axis. clearCachedData copies it into the model and writeAxis compares
// against it, so a changed default also changes the meaning of saved files that omit the value.
AbstractCartesianChartModel::AxisProperties AbstractCartesianChartModel::defaultAxisProperties(int axisPosition) {
	AxisProperties p;
	switch (axisPosition) {
		case XAxis:
			p.m_labelHAlignment = 2;
			p.m_labelVAlignment = 1;
			break;
		case YAxis:
			p.m_labelHAlignment = 0;
			p.m_labelVAlignment = 2;
			break;
		case Y2Axis:
			p.m_labelHAlignment = 1;
			p.m_labelVAlignment = 2;
			// The second y axis is the one axis switched off here, so a file needs an enabled
			// attribute to show it.
			p.m_enabled = false;
			break;
		default:
			break;
	}
	return p;
}


AbstractCartesianChartModel::AbstractCartesianChartModel(QObject * parent) :
	AbstractChartModel(parent)
{
	Marker::registerMetaType();
	// The qualified call fills the axis entries right away; without it they would all keep the
	// common values, with the second y axis lacking its own defaults.
	AbstractCartesianChartModel::clearCachedData();
}


AbstractCartesianChartModel::~AbstractCartesianChartModel() {
	// The list stores raw pointers created by insertMarker and readXML, and the model is their
	// owner.
	qDeleteAll(m_markerProperties);
}


// Returns an empty QVariant for an unknown position or role. Fields come from the addressed axis,
// except the grid pen roles, which read the x axis entry.
QVariant AbstractCartesianChartModel::axisData(int axisPosition, int role) const {
	if (!validAxisPosition(axisPosition) || role < 0 || role >= NUM_AXIS_DATA_ROLES)
		return QVariant();
	const AxisProperties & p = m_axisProperties[axisPosition];
	const AxisProperties & grid = m_axisProperties[XAxis];
	switch (role) {
		case AxisEnabled:			return p.m_enabled;
		case AxisTitle: {
			// The title is derived: each $unit in the stored text is replaced by the current unit
			// name, so with a unit named m the text "Length [$unit]" is returned as "Length [m]".
			// AxisTitleText gives the raw text for editing.
			QString title = p.m_titleText;
			if (title.contains("$unit"))
				title.replace("$unit", QString::fromStdString(p.m_unit.name()));
			return title;
		}
		case AxisTitleText:			return p.m_titleText;
		case AxisMaximum:			return p.m_maximum;
		case AxisMinimum:			return p.m_minimum;
		case AxisLogarithmic:		return p.m_logarithmic;
		case AxisProportional:		return p.m_proportional;
		case AxisAutoscale:			return p.m_autoscale;
		case AxisTitleFont:			return p.m_titleFont;
		case AxisLabelFont:			return p.m_labelFont;
		case AxisLabelHAlignment:	return p.m_labelHAlignment;
		case AxisLabelVAlignment:	return p.m_labelVAlignment;
		case AxisLabelRotation:		return p.m_labelRotation;
		case AxisMaxMinorScale:		return p.m_maxMinorScale;
		case AxisMaxMajorScale:		return p.m_maxMajorScale;
		case AxisUnit:				return p.m_unit.id();
		case AxisGridVisible:		return p.m_gridVisible;
		case AxisGridPen:			return grid.m_gridPen;
		// Pen widths are handed out in half steps, doubled: a pen of width 1 reads as 2, one of
		// 1.5 as 3. storeAxisData halves the number again.
		case AxisGridPenWidth:		return grid.m_gridPen.widthF() * 2;
		case AxisGridPenColor:		return grid.m_gridPen.color();
		case AxisMinorGridVisible:	return p.m_minorGridVisible;
		case AxisMinorGridPen:		return grid.m_minorGridPen;
		case AxisMinorGridPenWidth:	return grid.m_minorGridPen.widthF() * 2;
		case AxisMinorGridPenColor:	return grid.m_minorGridPen.color();
		case AxisTitleSpacing:		return p.m_titleSpacing;
		case AxisLabelSpacing:		return p.m_labelSpacing;
		case AxisDateTimeEnabled:	return p.m_dateTimeEnabled;
		// A zero that was never set is replaced by a fixed date on reading only. The field stays
		// null, which is how writeAxis knows not to save it.
		case AxisDateTimeZero:
			if (p.m_dateTimeZero.isValid())
				return p.m_dateTimeZero;
			return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
		case AxisDateTimeFormats:	return p.m_dateTimeFormats;
		case AxisSyncXAxis:			return p.m_syncXAxis;
		default:					return QVariant();
	}
}


// Converts and stores without emitting, and reports the outcome. Refused means nothing was
// written, Unchanged that the value was already there, Stored that listeners must be told, and
// StoredQuietly that the value was kept but needs no signal.
AbstractCartesianChartModel::StoreResult AbstractCartesianChartModel::storeAxisData(const QVariant & value,
	int axisPosition, int role)
{
	// AxisTitle is refused because it is computed from the title text and the unit; writing it
	// back would lose the $unit placeholder.
	if (!validAxisPosition(axisPosition) || role < 0 || role >= NUM_AXIS_DATA_ROLES || role == AxisTitle)
		return Refused;
	AxisProperties & p = m_axisProperties[axisPosition];
	AxisProperties & grid = m_axisProperties[XAxis];
	bool ok = true;
	bool changed = false;
	switch (role) {
		case AxisEnabled:			changed = ModelPropertyValue::store(p.m_enabled, value.toBool()); break;
		case AxisLogarithmic:		changed = ModelPropertyValue::store(p.m_logarithmic, value.toBool()); break;
		case AxisProportional:		changed = ModelPropertyValue::store(p.m_proportional, value.toBool()); break;
		case AxisAutoscale:			changed = ModelPropertyValue::store(p.m_autoscale, value.toBool()); break;
		case AxisGridVisible:		changed = ModelPropertyValue::store(p.m_gridVisible, value.toBool()); break;
		case AxisMinorGridVisible:	changed = ModelPropertyValue::store(p.m_minorGridVisible, value.toBool()); break;
		case AxisDateTimeEnabled:	changed = ModelPropertyValue::store(p.m_dateTimeEnabled, value.toBool()); break;
		case AxisSyncXAxis:			changed = ModelPropertyValue::store(p.m_syncXAxis, value.toBool()); break;
		case AxisTitleText:			changed = ModelPropertyValue::store(p.m_titleText, value.toString()); break;
		case AxisMaximum:
		case AxisMinimum:
		case AxisLabelRotation: {
			const double v = value.toDouble(&ok);
			// A failed conversion leaves before the field is touched, so text that is not a number
			// cannot overwrite a limit with 0.
			if (!ok)
				return Refused;
			// One reference selects the target field, so the three roles share the conversion and
			// comparison below. A role added to the case labels must also be added here, or it
			// would write the label rotation.
			double & field = role == AxisMaximum ? p.m_maximum : role == AxisMinimum ? p.m_minimum
												 : p.m_labelRotation;
			// bit-wise comparison, so that NaN limits are stored once and then count as unchanged
			changed = !(field == v || (std::isnan(field) && std::isnan(v)));
			if (changed)
				field = v;
			// Fixed limits have no effect on the scale while autoscale is on, so they are
			// remembered without a signal. Setting the maximum to 10 then returns StoredQuietly; a
			// new label rotation still returns Stored.
			if (changed && p.m_autoscale && role != AxisLabelRotation)
				return StoredQuietly;
			break;
		}
		case AxisLabelHAlignment:
		case AxisLabelVAlignment:
		case AxisMaxMinorScale:
		case AxisMaxMajorScale:
		case AxisTitleSpacing:
		case AxisLabelSpacing: {
			const int v = value.toInt(&ok);
			if (!ok)
				return Refused;
			// The last branch takes whatever role is left, here AxisLabelSpacing, so this chain
			// has to match the case labels above.
			int & field = role == AxisLabelHAlignment ? p.m_labelHAlignment
						: role == AxisLabelVAlignment ? p.m_labelVAlignment
						: role == AxisMaxMinorScale ? p.m_maxMinorScale
						: role == AxisMaxMajorScale ? p.m_maxMajorScale
						: role == AxisTitleSpacing ? p.m_titleSpacing
						: p.m_labelSpacing;
			changed = ModelPropertyValue::store(field, v);
			break;
		}
		case AxisGridPenWidth:
		case AxisMinorGridPenWidth: {
			const int v = value.toInt(&ok);
			if (!ok)
				return Refused;
			QPen & pen = role == AxisGridPenWidth ? grid.m_gridPen : grid.m_minorGridPen;
			// Compared in doubled units, as the getter returns them. A value of 3 against a pen of
			// width 1 (2 doubled) is a change and sets the width to 1.5.
			changed = v != pen.widthF() * 2;
			if (changed)
				pen.setWidthF(v * 0.5);
			break;
		}
		case AxisUnit: {
			const unsigned int id = value.toUInt(&ok);
			if (!ok)
				return Refused;
			// Units are compared and set by id, so the variant must hold a number and not a unit
			// name.
			changed = id != p.m_unit.id();
			if (changed)
				p.m_unit.set(id); // throws for an id beyond the unit list, keeping the old unit
			break;
		}
		case AxisTitleFont:
		case AxisLabelFont: {
			// The result tells whether the variant could be converted, while changed is filled
			// separately, so an equal font is accepted without a signal.
			if (!ModelPropertyValue::convertAndStore(value, role == AxisTitleFont ? p.m_titleFont : p.m_labelFont, changed))
				return Refused;
			break;
		}
		case AxisGridPen:
		case AxisMinorGridPen: {
			// The pen goes into the x axis entry even when another axis was addressed, since
			// axisData reads it from there for all axes.
			if (!ModelPropertyValue::convertAndStore(value, role == AxisGridPen ? grid.m_gridPen : grid.m_minorGridPen, changed))
				return Refused;
			break;
		}
		case AxisGridPenColor:
		case AxisMinorGridPenColor: {
			QColor color;
			if (!ModelPropertyValue::convert(value, color))
				return Refused;
			QPen & pen = role == AxisGridPenColor ? grid.m_gridPen : grid.m_minorGridPen;
			// Only the colour is replaced; width and style of the shared pen stay as they are.
			changed = pen.color() != color;
			if (changed)
				pen.setColor(color);
			break;
		}
		case AxisDateTimeZero: {
			QDateTime dt = value.toDateTime();
			// A null value is a valid way to clear the zero. It is replaced by the UTC null
			// because a plain null date time is in local time and would trip the assert below.
			if (dt.isNull())
				dt = nullUtcDateTime();
			Q_ASSERT_X(dt.timeSpec() == Qt::UTC, "AbstractCartesianChartModel::setAxisData",
					   "Timespec doesn't fit to UTC");
			// Nullness is compared as well, so that clearing the zero or setting it for the first
			// time counts as a change even where operator== takes a null and a real date time as
			// equal.
			changed = !(p.m_dateTimeZero == dt && p.m_dateTimeZero.isNull() == dt.isNull());
			if (changed)
				p.m_dateTimeZero = dt;
			break;
		}
		case AxisDateTimeFormats: {
			const QStringList formats = value.toStringList();
			// The formats are used by position, so a list of another length is refused as a whole
			// rather than stored in part.
			if (formats.size() != p.m_dateTimeFormats.size())
				return Refused;
			changed = ModelPropertyValue::store(p.m_dateTimeFormats, formats);
			break;
		}
		default:
			return Refused;
	}
	return changed ? Stored : Unchanged;
}


// Returns true for every accepted value, including an unchanged one and a limit stored during
// autoscale. The result therefore does not tell whether axisChanged was emitted.
bool AbstractCartesianChartModel::setAxisData(const QVariant & value, int axisPosition, int role) {
	const StoreResult res = storeAxisData(value, axisPosition, role);
	if (res == Stored)
		emit axisChanged(axisPosition, role);
	return res != Refused;
}


// Returns a copy, so changes to it reach the model only through setAxisProperties. An unknown
// position gives the common defaults, not those of a particular axis.
AbstractCartesianChartModel::AxisProperties AbstractCartesianChartModel::axisProperties(int axisPosition) const {
	if (!validAxisPosition(axisPosition))
		return AxisProperties();
	return m_axisProperties[axisPosition];
}


// Replaces the whole entry without comparing, so a signal goes out even for equal properties. Grid
// pens passed for an axis other than x are stored there but are not the ones axisData returns.
bool AbstractCartesianChartModel::setAxisProperties(int axisPosition, const AxisProperties & properties) {
	if (!validAxisPosition(axisPosition))
		return false;
	m_axisProperties[axisPosition] = properties;
	// One signal stands for the whole set of properties. A listener that looks only at the role
	// sees a title change and has to read the other values again by itself.
	emit axisChanged(axisPosition, AxisTitleText);
	return true;
}


int AbstractCartesianChartModel::markerCount() const {
	return m_markerProperties.size();
}


// The index must name an existing marker. With asserts off, a wrong one gives an empty QVariant.
QVariant AbstractCartesianChartModel::markerData(int markerIndex, int role) const {
	Q_ASSERT_X(markerIndex >= 0 && markerIndex < static_cast<int>(markerCount()), "markerData",
			   "markerIndex >= 0 && markerIndex < static_cast<int>(markerCount())");
	if (markerIndex < 0 || markerIndex >= markerCount())
		return QVariant();
	const Marker & m = *m_markerProperties[markerIndex];
	switch (role) {
		case Marker::MarkerObject:					return QVariant::fromValue(m);
		case Marker::MarkerType:					return m.m_markerType;
		case Marker::MarkerXPos:
		// The read-only roles return the same fields as their writable partners but are rejected
		// by setMarkerData, so a view can show a value without being able to edit it.
		case Marker::MarkerXPosReadOnly:			return m.m_xPos;
		case Marker::MarkerYPos:					return m.m_yPos;
		case Marker::MarkerXAxisID:					return m.m_xAxisID;
		case Marker::MarkerYAxisID:					return m.m_yAxisID;
		case Marker::MarkerLabel:					return m.m_label;
		case Marker::MarkerLabelFont:				return m.m_labelFont;
		case Marker::MarkerLabelAlignment:
		case Marker::MarkerLabelAlignmentReadOnly:	return m.m_labelAlignment;
		case Marker::MarkerLabelOrientation:		return m.m_labelOrientation;
		case Marker::MarkerSpacing:					return m.m_spacing;
		case Marker::MarkerPen:						return m.m_pen;
		// Marker pen widths are whole numbers and are not doubled, unlike the grid pen widths of
		// the axes.
		case Marker::MarkerPenWidth:				return m.m_pen.width();
		case Marker::MarkerPenColor:				return m.m_pen.color();
		case Marker::MarkerZOrder:					return m.m_zOrder;
		default:									return QVariant();
	}
}


// Returns false when the index, the role or a checked conversion fails. Accepted but equal values
// return true and emit nothing, the label being the exception.
bool AbstractCartesianChartModel::setMarkerData(const QVariant & value, int markerIndex, int role) {
	Q_ASSERT_X(markerIndex >= 0 && markerIndex < static_cast<int>(markerCount()), "setMarkerData",
			   "markerIndex >= 0 && markerIndex < static_cast<int>(markerCount())");
	if (markerIndex < 0 || markerIndex >= markerCount())
		return false;
	Marker & m = *m_markerProperties[markerIndex];
	bool changed = false;
	bool ok = true;
	switch (role) {
		case Marker::MarkerType: {
			const unsigned int v = value.toUInt();
			// Equality is tested before the range, so writing back the stored type succeeds
			// whatever it is, even one from a file, where the range is not checked. A new type
			// must lie in 0 to 3.
			if (static_cast<int>(v) == m.m_markerType)
				return true;
			if (v > 3)
				return false;
			m.m_markerType = static_cast<int>(v);
			changed = true;
			break;
		}
		case Marker::MarkerXPos:			changed = ModelPropertyValue::store(m.m_xPos, value.toDouble()); break;
		case Marker::MarkerYPos:			changed = ModelPropertyValue::store(m.m_yPos, value.toDouble()); break;
		case Marker::MarkerXAxisID:			changed = ModelPropertyValue::store(m.m_xAxisID, value.toInt()); break;
		case Marker::MarkerYAxisID:			changed = ModelPropertyValue::store(m.m_yAxisID, value.toInt()); break;
		case Marker::MarkerSpacing:			changed = ModelPropertyValue::store(m.m_spacing, value.toInt()); break;
		case Marker::MarkerZOrder:			changed = ModelPropertyValue::store(m.m_zOrder, value.toInt()); break;
		case Marker::MarkerLabelAlignment:	changed = ModelPropertyValue::store(m.m_labelAlignment, value.toUInt()); break;
		case Marker::MarkerLabelOrientation:changed = ModelPropertyValue::store(m.m_labelOrientation, value.toUInt()); break;
		case Marker::MarkerLabel:
			// The label is not compared, so setting the same text again still emits
			// markerDataChanged.
			m.m_label = value.toString();
			changed = true;
			break;
		case Marker::MarkerPenWidth: {
			const int w = value.toInt(&ok);
			if (!ok)
				return false;
			changed = w != m.m_pen.width();
			// The pen is touched only for a different width, which leaves its colour and style
			// alone in either case.
			if (changed)
				m.m_pen.setWidth(w);
			break;
		}
		case Marker::MarkerLabelFont: {
			if (!ModelPropertyValue::convertAndStore(value, m.m_labelFont, changed))
				return false;
			break;
		}
		case Marker::MarkerPen: {
			if (!ModelPropertyValue::convertAndStore(value, m.m_pen, changed))
				return false;
			break;
		}
		case Marker::MarkerPenColor: {
			QColor color;
			if (!ModelPropertyValue::convert(value, color))
				return false;
			changed = m.m_pen.color() != color;
			if (changed)
				m.m_pen.setColor(color);
			break;
		}
		default:
			// the whole object and the read-only views cannot be written
			return false;
	}
	// Sent after the field is written, so a listener that calls markerData gets the new value.
	// First and last index are equal because one marker changes at a time.
	if (changed)
		emit markerDataChanged(markerIndex, markerIndex, role);
	return true;
}


// An index equal to the count appends. The marker is copied, so the caller keeps its own object.
void AbstractCartesianChartModel::insertMarker(int markerIndex, const Marker & marker) {
	Q_ASSERT_X(markerIndex >= 0 && markerIndex <= static_cast<int>(markerCount()), "insertMarker",
			   "markerIndex >= 0 && markerIndex <= static_cast<int>(markerCount())");
	// With asserts off, a wrong index is moved to the nearest end: with three markers, 7 becomes 3
	// and appends, and -1 becomes 0.
	markerIndex = qBound(0, markerIndex, markerCount());
	m_markerProperties.insert(markerIndex, new Marker(marker));
	emit markerInserted(markerIndex, markerIndex);
}


void AbstractCartesianChartModel::removeMarker(int markerIndex) {
	Q_ASSERT_X(markerIndex >= 0 && markerIndex < static_cast<int>(markerCount()), "removeMarker",
			   "markerIndex >= 0 && markerIndex < static_cast<int>(markerCount())");
	if (markerIndex < 0 || markerIndex >= markerCount())
		return;
	// The signal precedes the removal so that listeners can still read the marker. markerCount()
	// includes it at this moment, and no second signal follows here once it is gone.
	emit markerAboutToBeRemoved(markerIndex, markerIndex);
	// takeAt removes the pointer from the list before the object is deleted, so the list never
	// holds a dangling entry.
	delete m_markerProperties.takeAt(markerIndex);
}


// Overwrites the existing object in place, so the pointer in the list stays the same. The signal
// is sent without comparing the old and new marker.
void AbstractCartesianChartModel::setMarker(int markerIndex, const Marker & marker) {
	Q_ASSERT_X(markerIndex >= 0 && markerIndex < static_cast<int>(markerCount()), "setMarker",
			   "markerIndex >= 0 && markerIndex < static_cast<int>(markerCount())");
	if (markerIndex < 0 || markerIndex >= markerCount())
		return;
	*m_markerProperties[markerIndex] = marker;
	emit markerChanged(markerIndex, markerIndex);
}


void AbstractCartesianChartModel::swapMarkers(int first, int second) {
	Q_ASSERT_X(first >= 0 && first < m_markerProperties.size(), "swapMarkers",
			   "first >= 0 && first < m_markerProperties.size()");
	Q_ASSERT_X(second >= 0 && second < m_markerProperties.size(), "swapMarkers",
			   "second >= 0 && second < m_markerProperties.size()");
	if (first < 0 || first >= markerCount() || second < 0 || second >= markerCount())
		return;
	// Only the pointers trade places. Both signals follow the swap, so a listener of the first one
	// already sees the final order.
	m_markerProperties.swapItemsAt(first, second);
	emit markerChanged(first, first);
	emit markerChanged(second, second);
}


// Puts every axis back to its own defaults and emits no axisChanged for it. The markers are not
// touched here.
void AbstractCartesianChartModel::clearCachedData() {
	AbstractChartModel::clearCachedData();
	for (int i = 0; i < NUM_AXIS_POSITIONS; ++i)
		m_axisProperties[i] = defaultAxisProperties(i);
}


// ---- XML ----

void AbstractCartesianChartModel::writeXML(TiXmlElement * parent) const {
	TiXmlElement * axes = new TiXmlElement("AxisProperties");
	// LinkEndChild hands the new element over to the tree, which deletes it later; the same holds
	// for the elements linked below.
	parent->LinkEndChild(axes);
	// Each axis gets an element even when all its values are defaults; it then carries just its
	// index.
	for (int i = 0; i < NUM_AXIS_POSITIONS; ++i)
		writeAxis(axes, i);

	if (!m_markerProperties.isEmpty()) {
		TiXmlElement * markers = new TiXmlElement("MarkerProperties");
		parent->LinkEndChild(markers);
		// A default marker is the yardstick for leaving out values. readXML starts from a default
		// marker too, so an omitted value comes back the same.
		const Marker ref;
		const bool all = m_writeAllProperties;
		for (const Marker * mp : m_markerProperties) {
			const Marker & m = *mp;
			TiXmlElement * e = new TiXmlElement("Marker");
			markers->LinkEndChild(e);
			if (all || m.m_markerType != ref.m_markerType)
				ChartXml::appendInt(e, "MarkerType", m.m_markerType);
			if (all || m.m_xPos != ref.m_xPos)
				ChartXml::appendDouble6(e, "XPos", m.m_xPos);
			if (all || m.m_yPos != ref.m_yPos)
				ChartXml::appendDouble6(e, "YPos", m.m_yPos);
			if (all || m.m_xAxisID != ref.m_xAxisID)
				ChartXml::appendInt(e, "XAxisID", m.m_xAxisID);
			if (all || m.m_yAxisID != ref.m_yAxisID)
				ChartXml::appendInt(e, "YAxisID", m.m_yAxisID);
			if (all || m.m_label != ref.m_label)
				ChartXml::appendQString(e, "Label", m.m_label);
			if (all || m.m_labelFont != ref.m_labelFont)
				ChartXml::appendFont(e, "LabelFont", m.m_labelFont);
			if (all || m.m_labelAlignment != ref.m_labelAlignment)
				ChartXml::appendInt(e, "LabelAlignment", static_cast<int>(m.m_labelAlignment));
			if (all || m.m_labelOrientation != ref.m_labelOrientation)
				ChartXml::appendInt(e, "LabelOrientation", static_cast<int>(m.m_labelOrientation));
			if (all || m.m_spacing != ref.m_spacing)
				ChartXml::appendInt(e, "Spacing", m.m_spacing);
			if (all || m.m_pen.width() != ref.m_pen.width())
				ChartXml::appendInt(e, "PenWidth", m.m_pen.width());
			if (all || m.m_pen.style() != ref.m_pen.style())
				ChartXml::appendInt(e, "PenStyle", static_cast<int>(m.m_pen.style()));
			if (all || m.m_pen.color() != ref.m_pen.color())
				ChartXml::appendColor(e, "PenColor", m.m_pen.color());
			if (all || m.m_zOrder != ref.m_zOrder)
				ChartXml::appendInt(e, "ZOrder", m.m_zOrder);
		}
	}
	// The base class adds its data to the same parent after the axes and markers.
	AbstractChartModel::writeXML(parent);
}


// Writes one axis, leaving out what equals the defaults of that same position unless all
// properties are requested. A disabled second y axis therefore writes no enabled attribute, while
// a disabled x axis does.
void AbstractCartesianChartModel::writeAxis(TiXmlElement * section, int axisPosition) const {
	const AxisProperties & p = m_axisProperties[axisPosition];
	const AxisProperties ref = defaultAxisProperties(axisPosition);
	const bool all = m_writeAllProperties;
	TiXmlElement * e = new TiXmlElement("Axis");
	section->LinkEndChild(e);
	// Written unconditionally, because readAxis throws when the index is missing.
	e->SetAttribute("index", axisPosition);
	if (all || p.m_enabled != ref.m_enabled)
		e->SetAttribute("enabled", ChartXml::boolText(p.m_enabled));
	if (all || p.m_logarithmic != ref.m_logarithmic)
		e->SetAttribute("logarithmic", ChartXml::boolText(p.m_logarithmic));
	if (all || p.m_autoscale != ref.m_autoscale)
		e->SetAttribute("autoscale", ChartXml::boolText(p.m_autoscale));
	if (all || p.m_proportional != ref.m_proportional)
		e->SetAttribute("proportional", ChartXml::boolText(p.m_proportional));

	if (all || p.m_titleText != ref.m_titleText)
		ChartXml::appendQString(e, "TitleText", p.m_titleText);
	if (all || p.m_titleFont != ref.m_titleFont)
		ChartXml::appendFont(e, "TitleFont", p.m_titleFont);
	if (all || p.m_labelFont != ref.m_labelFont)
		ChartXml::appendFont(e, "LabelFont", p.m_labelFont);
	if (all || p.m_labelHAlignment != ref.m_labelHAlignment)
		ChartXml::appendInt(e, "LabelHAlignment", p.m_labelHAlignment);
	if (all || p.m_labelVAlignment != ref.m_labelVAlignment)
		ChartXml::appendInt(e, "LabelVAlignment", p.m_labelVAlignment);
	if (all || p.m_labelRotation != ref.m_labelRotation)
		ChartXml::appendDouble6(e, "LabelRotation", p.m_labelRotation);
	// The unit is saved by name and not by its id, and readAxis builds it again from that name.
	if (all || p.m_unit != ref.m_unit)
		ZEK::appendElementWithAttribute(e, "ZEK:Unit", "name", "AxisUnit", p.m_unit.name());
	// A NaN limit equals nothing, not even another NaN, so it is written each time.
	if (all || !(p.m_maximum == ref.m_maximum))
		ChartXml::appendDouble17(e, "Maximum", p.m_maximum);
	if (all || !(p.m_minimum == ref.m_minimum))
		ChartXml::appendDouble17(e, "Minimum", p.m_minimum);
	if (all || p.m_maxMinorScale != ref.m_maxMinorScale)
		ChartXml::appendInt(e, "MaxMinorScale", p.m_maxMinorScale);
	if (all || p.m_maxMajorScale != ref.m_maxMajorScale)
		ChartXml::appendInt(e, "MaxMajorScale", p.m_maxMajorScale);
	if (all || p.m_gridVisible != ref.m_gridVisible)
		ChartXml::appendBool(e, "GridVisible", p.m_gridVisible);
	// The pens are shared by all axes, so they are saved once, under the x axis. The visibility
	// flags belong to each axis and are saved for all of them.
	const bool gridPens = axisPosition == XAxis;
	// The file holds whole half steps: width 1.5 is written as 3. Comparing the rounded numbers
	// skips differences the file could not keep, as 1.2 rounds to 2 just like the default width 1.
	const int gridWidth = static_cast<int>(std::lround(p.m_gridPen.widthF() * 2));
	const int refGridWidth = static_cast<int>(std::lround(ref.m_gridPen.widthF() * 2));
	if (gridPens && (all || gridWidth != refGridWidth))
		ChartXml::appendInt(e, "GridPenWidth", gridWidth);
	if (gridPens && (all || p.m_gridPen.style() != ref.m_gridPen.style()))
		ChartXml::appendInt(e, "GridPenStyle", static_cast<int>(p.m_gridPen.style()));
	if (gridPens && (all || p.m_gridPen.color() != ref.m_gridPen.color()))
		ChartXml::appendColor(e, "GridPenColor", p.m_gridPen.color());
	if (all || p.m_minorGridVisible != ref.m_minorGridVisible)
		ChartXml::appendBool(e, "MinorGridVisible", p.m_minorGridVisible);
	const int minorWidth = static_cast<int>(std::lround(p.m_minorGridPen.widthF() * 2));
	const int refMinorWidth = static_cast<int>(std::lround(ref.m_minorGridPen.widthF() * 2));
	if (gridPens && (all || minorWidth != refMinorWidth))
		ChartXml::appendInt(e, "MinorGridPenWidth", minorWidth);
	if (gridPens && (all || p.m_minorGridPen.style() != ref.m_minorGridPen.style()))
		ChartXml::appendInt(e, "MinorGridPenStyle", static_cast<int>(p.m_minorGridPen.style()));
	if (gridPens && (all || p.m_minorGridPen.color() != ref.m_minorGridPen.color()))
		ChartXml::appendColor(e, "MinorGridPenColor", p.m_minorGridPen.color());
	if (all || p.m_labelSpacing != ref.m_labelSpacing)
		ChartXml::appendInt(e, "LabelSpacing", p.m_labelSpacing);
	if (all || p.m_titleSpacing != ref.m_titleSpacing)
		ChartXml::appendInt(e, "TitleSpacing", p.m_titleSpacing);
	if (all || p.m_dateTimeEnabled != ref.m_dateTimeEnabled)
		ChartXml::appendBool(e, "DateTimeEnabled", p.m_dateTimeEnabled);
	// A null zero has no number to save, so it is left out even when all properties are written.
	// Reading such a file leaves the current zero in place.
	if (p.m_dateTimeZero.isValid() && (all || p.m_dateTimeZero != ref.m_dateTimeZero))
		ChartXml::appendInt64(e, "DateTimeZero", p.m_dateTimeZero.toMSecsSinceEpoch());
	if (all || p.m_dateTimeSpec != ref.m_dateTimeSpec)
		ChartXml::appendInt(e, "DateTimeSpec", p.m_dateTimeSpec);
	// The newline is the separator readAxis splits at, so a format must not contain one itself.
	if (all || p.m_dateTimeFormats != ref.m_dateTimeFormats)
		ChartXml::appendQString(e, "DateTimeFormats", p.m_dateTimeFormats.join('\n'));
	if (all || p.m_syncXAxis != ref.m_syncXAxis)
		ChartXml::appendBool(e, "SyncXAxis", p.m_syncXAxis);
}


// Lays the file's values over the present state: axis values missing in the file are mostly kept,
// and markers are added to those already there. Call clearCachedData first to start from the axis
// defaults. If an exception is thrown, what was read before it stays in the model.
void AbstractCartesianChartModel::readXML(const TiXmlElement * element) {
	try {
		const TiXmlElement * axes = ChartXml::child(element, "AxisProperties");
		// A missing section gives a null pointer and the loop does not run, so a file without axes
		// is accepted.
		for (const TiXmlElement * c = axes ? axes->FirstChildElement("Axis") : nullptr; c != nullptr;
			 c = c->NextSiblingElement("Axis"))
		{
			readAxis(c);
		}
	}
	catch (ZEK::Exception & ex) {
		// Wraps the inner exception so that the message also says which section failed.
		throw ZEK::Exception(ex, "Error reading axis data.", "[AbstractCartesianChartModel::readXML]");
	}

	try {
		const TiXmlElement * markers = ChartXml::child(element, "MarkerProperties");
		for (const TiXmlElement * c = markers ? markers->FirstChildElement("Marker") : nullptr; c != nullptr;
			 c = c->NextSiblingElement("Marker"))
		{
			// A fresh marker for each element keeps values of the previous one from leaking into
			// fields that this element omits.
			Marker m;
			if (const TiXmlElement * v = ChartXml::child(c, "MarkerType"))
				m.m_markerType = ChartXml::toInt(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "XPos"))
				m.m_xPos = ChartXml::toDouble(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "YPos"))
				m.m_yPos = ChartXml::toDouble(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "XAxisID"))
				m.m_xAxisID = ChartXml::toInt(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "YAxisID"))
				m.m_yAxisID = ChartXml::toInt(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "Label"))
				m.m_label = ChartXml::toQString(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "LabelFont"))
				m.m_labelFont = ChartXml::toFont(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "LabelAlignment"))
				m.m_labelAlignment = static_cast<unsigned int>(ChartXml::toInt(ChartXml::text(v)));
			// Read as a real number and cut to a whole one, so 90.5 gives 90.
			if (const TiXmlElement * v = ChartXml::child(c, "LabelOrientation"))
				m.m_labelOrientation = static_cast<unsigned int>(ChartXml::toDouble(ChartXml::text(v)));
			if (const TiXmlElement * v = ChartXml::child(c, "Spacing"))
				m.m_spacing = ChartXml::toInt(ChartXml::text(v));
			if (const TiXmlElement * v = ChartXml::child(c, "PenWidth"))
				m.m_pen.setWidth(ChartXml::toInt(ChartXml::text(v)));
			if (const TiXmlElement * v = ChartXml::child(c, "PenStyle"))
				m.m_pen.setStyle(static_cast<Qt::PenStyle>(ChartXml::toInt(ChartXml::text(v))));
			if (const TiXmlElement * v = ChartXml::child(c, "PenColor"))
				m.m_pen.setColor(ChartXml::toColor(ChartXml::text(v)));
			if (const TiXmlElement * v = ChartXml::child(c, "ZOrder"))
				m.m_zOrder = ChartXml::toInt(ChartXml::text(v));
			// Appended only after all its fields were read, so an element that fails to parse
			// leaves no half-filled marker. markerInserted is not emitted on this path.
			m_markerProperties.append(new Marker(m));
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading marker data.", "[AbstractCartesianChartModel::readXML]");
	}
	AbstractChartModel::readXML(element);
}


// Reads one Axis element into the entry named by its index. Absent values leave the entry as it
// is, apart from the two limits.
void AbstractCartesianChartModel::readAxis(const TiXmlElement * c) {
	const char * indexText = c->Attribute("index");
	if (indexText == nullptr)
		throw ZEK::Exception("Missing attribute 'index' in 'Axis' element.", "[AbstractCartesianChartModel::readXML]");
	const int index = ChartXml::toInt(indexText);
	// An index beyond the known axes, such as 3, costs only this element: a warning is posted and
	// the remaining axes are still read. A missing index throws instead.
	if (!validAxisPosition(index)) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Axis index %1 out of range 0..2, 'Axis' element skipped.")
			.arg(index), ZEK::MessageType::Warning, "[AbstractCartesianChartModel::readXML]", 1);
		return;
	}
	AxisProperties & p = m_axisProperties[index];
	// Pen elements found under any axis end up in the shared entry, so if several axes carry them,
	// the last one read wins.
	AxisProperties & grid = m_axisProperties[XAxis];
	if (const char * a = c->Attribute("enabled"))
		p.m_enabled = ChartXml::toBool(a);
	if (const char * a = c->Attribute("logarithmic"))
		p.m_logarithmic = ChartXml::toBool(a);
	if (const char * a = c->Attribute("proportional"))
		p.m_proportional = ChartXml::toBool(a);
	if (const char * a = c->Attribute("autoscale"))
		p.m_autoscale = ChartXml::toBool(a);

	// Fetches a child's text and tells whether the child exists. When it does not, value keeps the
	// text of an earlier element, so t may be used only after a true result.
	auto text = [c](const char * name, std::string & value) {
		const TiXmlElement * v = ChartXml::child(c, name);
		if (v != nullptr)
			value = ChartXml::text(v);
		return v != nullptr;
	};
	std::string t;
	if (text("TitleText", t))			p.m_titleText = ChartXml::toQString(t);
	if (text("TitleFont", t))			p.m_titleFont = ChartXml::toFont(t);
	if (text("LabelFont", t))			p.m_labelFont = ChartXml::toFont(t);
	if (text("LabelHAlignment", t))		p.m_labelHAlignment = ChartXml::toInt(t);
	if (text("LabelVAlignment", t))		p.m_labelVAlignment = ChartXml::toInt(t);
	if (text("LabelRotation", t))		p.m_labelRotation = ChartXml::toDouble(t);
	if (text("ZEK:Unit", t))			p.m_unit = ZEK::Unit(ChartXml::toQString(t).trimmed().toStdString());
	// The limits differ from the other fields: without an element they become 0 instead of keeping
	// the present value.
	p.m_maximum = text("Maximum", t) ? ChartXml::toDouble(t) : 0.0;
	p.m_minimum = text("Minimum", t) ? ChartXml::toDouble(t) : 0.0;
	if (text("MaxMinorScale", t))		p.m_maxMinorScale = ChartXml::toInt(t);
	if (text("MaxMajorScale", t))		p.m_maxMajorScale = ChartXml::toInt(t);
	if (text("GridVisible", t))			p.m_gridVisible = ChartXml::toBool(t);
	// Turns the saved half steps back into a width, so 3 becomes 1.5, the reverse of writeAxis.
	if (text("GridPenWidth", t))		grid.m_gridPen.setWidthF(ChartXml::toInt(t) * 0.5);
	if (text("GridPenStyle", t))		grid.m_gridPen.setStyle(static_cast<Qt::PenStyle>(ChartXml::toInt(t)));
	if (text("GridPenColor", t))		grid.m_gridPen.setColor(ChartXml::toColor(t));
	if (text("MinorGridVisible", t))	p.m_minorGridVisible = ChartXml::toBool(t);
	if (text("MinorGridPenWidth", t))	grid.m_minorGridPen.setWidthF(ChartXml::toInt(t) * 0.5);
	if (text("MinorGridPenStyle", t))	grid.m_minorGridPen.setStyle(static_cast<Qt::PenStyle>(ChartXml::toInt(t)));
	if (text("MinorGridPenColor", t))	grid.m_minorGridPen.setColor(ChartXml::toColor(t));
	if (text("LabelSpacing", t))		p.m_labelSpacing = ChartXml::toInt(t);
	if (text("TitleSpacing", t))		p.m_titleSpacing = ChartXml::toInt(t);
	if (text("DateTimeEnabled", t))		p.m_dateTimeEnabled = ChartXml::toBool(t);
	if (text("DateTimeZero", t)) {
		QDateTime dt;
		try {
			// The number of milliseconds since the epoch is the form writeAxis produces, so it is
			// tried first; text that is not such a number throws and leads to the date parser.
			dt = QDateTime::fromMSecsSinceEpoch(ChartXml::toInt64(t), Qt::UTC);
		}
		catch (ZEK::Exception &) {
			dt = QDateTime::fromString(QString::fromStdString(t).trimmed(), Qt::TextDate);
			if (dt.isValid())
				dt.setTimeSpec(Qt::UTC);
			else
				dt = nullUtcDateTime();
		}
		p.m_dateTimeZero = dt;
	}
	if (text("DateTimeSpec", t))		p.m_dateTimeSpec = ChartXml::toInt(t);
	if (text("DateTimeFormats", t)) {
		// Empty parts are kept, because an empty format still holds its position. Eight formats
		// with one of them empty still split into eight parts.
		const QStringList formats = QString::fromStdString(t).split('\n', Qt::KeepEmptyParts);
		// A wrong count is reported and the present formats stay, so the list keeps the length
		// that storeAxisData compares against.
		if (formats.size() == 8)
			p.m_dateTimeFormats = formats;
		else
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Expected 8 date-time formats in 'DateTimeFormats', "
				"got %1; the formats are kept.").arg(formats.size()),
				ZEK::MessageType::Warning, "[AbstractCartesianChartModel::readXML]", 1);
	}
	if (text("SyncXAxis", t))			p.m_syncXAxis = ChartXml::toBool(t);
}

} // namespace GRAFO
