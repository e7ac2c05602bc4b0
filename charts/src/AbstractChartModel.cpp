/*
 * Holds the chart-wide settings behind a role-based get/set interface, announces changes to the
 * chart's series, and saves and restores the settings as XML. Every setting lives in one
 * ChartProperties value, whose default-constructed form serves both as the reset state and as the
 * reference that decides what is worth writing. Series changes come in begin/end pairs: the begin
 * call stores the index range on a stack and the matching end call takes it back for its signal,
 * so pairs have to be closed in reverse order of opening. Reading XML changes only what the
 * document contains, so the model should be at its defaults beforehand.
 */
#include "GRAFO/AbstractChartModel.h"

#include "GRAFO/ChartXml.h"
#include "GRAFO/ModelPropertyValue.h"

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include <tinyxml.h>

namespace GRAFO {

namespace {

// The index of a keyword is the integer stored as legend position, and the keyword is what goes
// into the XML. Reordering entries changes the meaning of stored positions, and the table needs at
// least NUM_LEGEND_POSITIONS entries because both lookups are bounded by that constant.
const char * const LEGEND_POSITION_KEYWORDS[] = { "Left", "Right", "Bottom", "Top", "Inside" };

} // namespace


// These defaults are also part of the file format: writeXML leaves out values equal to them, so
// changing a default changes how files without that element are read.
AbstractChartModel::ChartProperties::ChartProperties() :
	m_titleText(AbstractChartModel::defaultTitleText())
{
}


// Maps a stored position to its XML keyword, for example 1 to "Right". A position outside the
// table, such as -1, gives a null string instead of reading past the array.
QString AbstractChartModel::legendPositionKeyword(int position) {
	if (position < 0 || position >= NUM_LEGEND_POSITIONS)
		return QString();
	return QString::fromLatin1(LEGEND_POSITION_KEYWORDS[position]);
}


// The text passes through tr(), so the default follows the active translation. A title omitted
// from the XML because it was the default therefore appears in the language of the session that
// reads it.
QString AbstractChartModel::defaultTitleText() {
	return tr("Title");
}


AbstractChartModel::AbstractChartModel(QObject * parent) :
	QObject(parent)
{
}


AbstractChartModel::~AbstractChartModel() = default;


// Roles without a case give an invalid QVariant, which lets a caller tell an unsupported role from
// an empty value. Title and TitleText return the same string, but only TitleText can be set.
QVariant AbstractChartModel::chartData(int role) const {
	const ChartProperties & p = m_chartProperties;
	switch (role) {
		case TitleText:						return p.m_titleText;
		case TitleFont:						return p.m_titleFont;
		case Title:							return p.m_titleText;
		case LegendVisible:					return p.m_legendVisible;
		case LegendPositionRole:			return p.m_legendPosition;
		case LegendAlignmentRole:			return p.m_legendAlignment;
		case LegendHasFrame:				return p.m_legendHasFrame;
		case LegendIconStyle:				return p.m_legendIconStyle;
		case LegendIconWidth:				return p.m_legendIconWidth;
		case LegendBackgroundColor:			return p.m_legendBackgroundColor;
		case LegendBackgroundTransparency:	return p.m_legendBackgroundTransparency;
		case LegendOffset:					return p.m_legendOffset;
		case LegendMaxColumns:				return p.m_legendMaxColumns;
		case LegendSpacing:					return p.m_legendSpacing;
		case LegendFont:					return p.m_legendFont;
		case TrackerEnabled:				return p.m_trackerEnabled;
		// The format is kept as a char and handed out as its character code, so 'f' arrives as
		// 102. setChartData accepts that number again, since QVariant turns an integer into the
		// matching QChar.
		case TrackerNumberFormat:			return static_cast<int>(p.m_trackerNumberFormat);
		case TrackerPrecision:				return p.m_trackerPrecision;
		case AxisY2TitleInverted:			return p.m_axisY2TitleInverted;
		case AxisScalesInside:				return p.m_axisScalesInside;
		case ConstructionLinesVisible:		return p.m_constructionLinesVisible;
		case ConstructionLinesPen:			return p.m_constructionLinesPen;
		case ReservedFlag:					return p.m_reservedFlag;
		case ShowCurrentTimePosition:		return p.m_showCurrentTimePosition;
		case CurrentTimePosition:			return p.m_currentTimePosition;
		default:							return QVariant();
	}
}


// Returns whether the value was accepted, not whether it changed anything: setting a value that is
// already stored gives true without a signal. A read-only or unknown role, or a value rejected by
// one of the checked conversions, gives false and also emits nothing.
bool AbstractChartModel::setChartData(const QVariant & value, int role) {
	ChartProperties & p = m_chartProperties;
	bool changed = false;
	bool ok = true;
	switch (role) {
		case TitleText:						changed = ModelPropertyValue::store(p.m_titleText, value.toString()); break;
		case LegendVisible:					changed = ModelPropertyValue::store(p.m_legendVisible, value.toBool()); break;
		case LegendHasFrame:				changed = ModelPropertyValue::store(p.m_legendHasFrame, value.toBool()); break;
		case TrackerEnabled:				changed = ModelPropertyValue::store(p.m_trackerEnabled, value.toBool()); break;
		case AxisY2TitleInverted:			changed = ModelPropertyValue::store(p.m_axisY2TitleInverted, value.toBool()); break;
		case AxisScalesInside:				changed = ModelPropertyValue::store(p.m_axisScalesInside, value.toBool()); break;
		case ConstructionLinesVisible:		changed = ModelPropertyValue::store(p.m_constructionLinesVisible, value.toBool()); break;
		case ReservedFlag:					changed = ModelPropertyValue::store(p.m_reservedFlag, value.toBool()); break;
		case ShowCurrentTimePosition:		changed = ModelPropertyValue::store(p.m_showCurrentTimePosition, value.toBool()); break;
		// The integer roles share one checked conversion, so text such as "abc" is refused before
		// any field is touched.
		case LegendPositionRole:
		case LegendAlignmentRole:
		case LegendIconStyle:
		case LegendIconWidth:
		case LegendMaxColumns:
		case LegendSpacing:
		case TrackerPrecision: {
			const int v = value.toInt(&ok);
			if (!ok)
				return false;
			// Binds to the field that belongs to the role. The last alternative is the tracker
			// precision without a test of its own, so a role added to the case labels above also
			// needs a branch here, or it would overwrite the precision.
			int & field = role == LegendPositionRole ? p.m_legendPosition
						: role == LegendAlignmentRole ? p.m_legendAlignment
						: role == LegendIconStyle ? p.m_legendIconStyle
						: role == LegendIconWidth ? p.m_legendIconWidth
						: role == LegendMaxColumns ? p.m_legendMaxColumns
						: role == LegendSpacing ? p.m_legendSpacing
						: p.m_trackerPrecision;
			changed = ModelPropertyValue::store(field, v);
			break;
		}
		case LegendBackgroundTransparency: {
			const double v = value.toDouble(&ok);
			if (!ok)
				return false;
			changed = ModelPropertyValue::store(p.m_legendBackgroundTransparency, v);
			break;
		}
		case CurrentTimePosition:			changed = ModelPropertyValue::store(p.m_currentTimePosition, value.toDouble()); break;
		case LegendOffset:					changed = ModelPropertyValue::store(p.m_legendOffset, value.toSize()); break;
		case TrackerNumberFormat: {
			// Only 'e', 'f' and 'g' pass. A character outside Latin-1 becomes 0 in toLatin1() and
			// is refused by the lower bound.
			const char c = value.toChar().toLatin1();
			if (c < 'e' || c > 'g')
				return false;
			changed = ModelPropertyValue::store(p.m_trackerNumberFormat, c);
			break;
		}
		case TitleFont:
		case LegendFont: {
			// The return value tells whether the conversion worked, while the change flag comes
			// back through the last argument, so an accepted but equal font still ends in true
			// without a signal.
			if (!ModelPropertyValue::convertAndStore(value, role == TitleFont ? p.m_titleFont : p.m_legendFont, changed))
				return false;
			break;
		}
		case LegendBackgroundColor: {
			if (!ModelPropertyValue::convertAndStore(value, p.m_legendBackgroundColor, changed))
				return false;
			break;
		}
		case ConstructionLinesPen: {
			if (!ModelPropertyValue::convertAndStore(value, p.m_constructionLinesPen, changed))
				return false;
			break;
		}
		default:
			// Title is read-only; roles beyond the table hold nothing.
			return false;
	}
	// Emitted after the field is stored, so a slot that calls chartData(role) gets the new value.
	// Suppressing the signal for equal values also ends loops in which a view writes back what it
	// has just received.
	if (changed)
		emit chartChanged(role);
	return true;
}


// Unlike the series functions, the reset and whole-model pairs carry no index range, so nothing is
// put on the change stack and the signals alone mark the start and the end.
void AbstractChartModel::beginResetModel() {
	emit modelAboutToBeReset();
}


void AbstractChartModel::endResetModel() {
	emit modelReset();
}


// The base has no construction lines to offer, so callers have to be ready for a null pointer.
const TABLO::GridCoordinates * AbstractChartModel::constructionLines() const {
	return nullptr;
}


// Remembers an inclusive index range for the matching end call; a single series 3 is the range 3
// to 3. The asserts check the range in debug builds only, so callers must pass a valid one.
void AbstractChartModel::pushChange(int first, int last) {
	Q_ASSERT(first >= 0);
	Q_ASSERT(last >= first);
	ChangeRecord rec;
	rec.m_first = first;
	rec.m_last = last;
	m_changes.push(rec);
}


// Takes back the range pushed last. The record does not say whether it came from an insertion, a
// removal or a change, so an end call of the wrong kind would report another operation's range.
AbstractChartModel::ChangeRecord AbstractChartModel::popChange() {
	Q_ASSERT(!m_changes.isEmpty());
	// Asserts vanish in release builds; there an end call without a begin gets a default record
	// instead of popping an empty stack.
	if (m_changes.isEmpty())
		return ChangeRecord();
	return m_changes.pop();
}


// The range is stored before the signal goes out. A nested begin/end pair run by a slot therefore
// lies above this record on the stack and is gone again when endInsertSeries needs it.
void AbstractChartModel::beginInsertSeries(int first, int last) {
	pushChange(first, last);
	emit seriesAboutToBeInserted(first, last);
}


// Needs no arguments because the range comes from the stack: after beginInsertSeries(2, 4) this
// emits seriesInserted(2, 4).
void AbstractChartModel::endInsertSeries() {
	const ChangeRecord rec = popChange();
	emit seriesInserted(rec.m_first, rec.m_last);
}


void AbstractChartModel::beginRemoveSeries(int first, int last) {
	pushChange(first, last);
	emit seriesAboutToBeRemoved(first, last);
}


void AbstractChartModel::endRemoveSeries() {
	const ChangeRecord rec = popChange();
	emit seriesRemoved(rec.m_first, rec.m_last);
}


void AbstractChartModel::beginChangeSeries(int first, int last) {
	pushChange(first, last);
	emit seriesAboutToBeChanged(first, last);
}


void AbstractChartModel::endChangeSeries() {
	const ChangeRecord rec = popChange();
	emit seriesChanged(rec.m_first, rec.m_last);
}


void AbstractChartModel::beginChangeModel() {
	emit modelAboutToBeChanged();
}


void AbstractChartModel::endChangeModel() {
	emit modelChanged();
}


// Puts all chart settings back to their defaults without emitting a signal, so the caller has to
// tell the views, for instance by wrapping the call in a model reset.
void AbstractChartModel::clearCachedData() {
	m_chartProperties = ChartProperties();
	// A leftover record means that a begin call was never closed. It is dropped after the warning,
	// since a later end call would otherwise pick up a stale range. For the same reason this must
	// not be called inside an open begin/end pair.
	if (!m_changes.isEmpty()) {
		ZEK::postMessage("Unbalanced changes record.", ZEK::MessageType::Warning,
						 "[AbstractChartModel::clearCachedData]", 2);
		m_changes.clear();
	}
}


// Writes only the settings that differ from a freshly built ChartProperties, unless
// m_writeAllProperties asks for all the listed ones. A chart with default settings therefore
// yields just the section with an empty Legend element.
void AbstractChartModel::writeXML(TiXmlElement * parent) const {
	const ChartProperties & p = m_chartProperties;
	const ChartProperties ref;
	const bool all = m_writeAllProperties;
	TiXmlElement * e = new TiXmlElement("ChartProperties");
	// LinkEndChild hands ownership to the parent, so the elements created here must not be deleted
	// by this function.
	parent->LinkEndChild(e);

	if (all || p.m_titleText != ref.m_titleText)
		ChartXml::appendQString(e, "TitleText", p.m_titleText);
	if (all || p.m_titleFont != ref.m_titleFont)
		ChartXml::appendFont(e, "TitleFont", p.m_titleFont);
	if (all || p.m_axisY2TitleInverted != ref.m_axisY2TitleInverted)
		ChartXml::appendBool(e, "AxisY2TitleInverted", p.m_axisY2TitleInverted);
	if (all || p.m_axisScalesInside != ref.m_axisScalesInside)
		ChartXml::appendBool(e, "AxisScalesInside", p.m_axisScalesInside);

	// The Legend element is written even if it stays empty. readXML calls readLegend only when it
	// meets this element, and readLegend also restores the construction-line settings, so those
	// would be lost without it.
	TiXmlElement * legend = new TiXmlElement("Legend");
	e->LinkEndChild(legend);
	if (all || p.m_legendVisible != ref.m_legendVisible)
		legend->SetAttribute("visible", ChartXml::boolText(p.m_legendVisible));
	if (all || p.m_legendHasFrame != ref.m_legendHasFrame)
		legend->SetAttribute("hasFrame", ChartXml::boolText(p.m_legendHasFrame));
	// Stored as a keyword rather than a number, which is why readLegend has to search the keyword
	// table.
	if (all || p.m_legendPosition != ref.m_legendPosition)
		ChartXml::appendQString(legend, "Position", legendPositionKeyword(p.m_legendPosition));
	if (all || p.m_legendAlignment != ref.m_legendAlignment)
		ChartXml::appendInt(legend, "Alignment", p.m_legendAlignment);
	if (all || p.m_legendOffset.width() != ref.m_legendOffset.width())
		ChartXml::appendDouble6(legend, "OffsetX", p.m_legendOffset.width());
	if (all || p.m_legendOffset.height() != ref.m_legendOffset.height())
		ChartXml::appendDouble6(legend, "OffsetY", p.m_legendOffset.height());
	if (all || p.m_legendBackgroundTransparency != ref.m_legendBackgroundTransparency)
		ChartXml::appendDouble6(legend, "BackgroundTransparency", p.m_legendBackgroundTransparency);
	if (all || p.m_legendBackgroundColor != ref.m_legendBackgroundColor)
		ChartXml::appendColor(legend, "BackgroundColor", p.m_legendBackgroundColor);
	if (all || p.m_legendIconStyle != ref.m_legendIconStyle)
		ChartXml::appendInt(legend, "IconStyle", p.m_legendIconStyle);
	if (all || p.m_legendIconWidth != ref.m_legendIconWidth)
		ChartXml::appendInt(legend, "IconWidth", p.m_legendIconWidth);
	if (all || p.m_legendMaxColumns != ref.m_legendMaxColumns)
		ChartXml::appendInt(legend, "MaxColumns", p.m_legendMaxColumns);
	if (all || p.m_legendSpacing != ref.m_legendSpacing)
		ChartXml::appendDouble6(legend, "Spacing", p.m_legendSpacing);
	if (all || p.m_legendFont != ref.m_legendFont)
		ChartXml::appendFont(legend, "Font", p.m_legendFont);

	if (all || p.m_constructionLinesVisible != ref.m_constructionLinesVisible)
		ChartXml::appendBool(e, "ConstructionLinesVisible", p.m_constructionLinesVisible);
	// The pen is split into width, style and color, each compared on its own; a pen that differs
	// only in color adds a single element.
	if (all || p.m_constructionLinesPen.width() != ref.m_constructionLinesPen.width())
		ChartXml::appendInt(e, "ConstructionLinesPenWidth", p.m_constructionLinesPen.width());
	if (all || p.m_constructionLinesPen.style() != ref.m_constructionLinesPen.style())
		ChartXml::appendInt(e, "ConstructionLinesPenStyle", static_cast<int>(p.m_constructionLinesPen.style()));
	if (all || p.m_constructionLinesPen.color() != ref.m_constructionLinesPen.color())
		ChartXml::appendColor(e, "ConstructionLinesPenColor", p.m_constructionLinesPen.color());
	if (all || p.m_showCurrentTimePosition != ref.m_showCurrentTimePosition)
		ChartXml::appendBool(e, "ShowCurrentTimePosition", p.m_showCurrentTimePosition);
}


// Reads the chart section straight into the properties. Views get one announcement before and one
// after the whole read instead of a chartChanged per role. A missing section leaves the settings
// alone but still emits both signals, and after an error the values read up to that point remain.
void AbstractChartModel::readXML(const TiXmlElement * element) {
	emit modelAboutToBeChanged();
	const TiXmlElement * section = ChartXml::child(element, "ChartProperties");
	try {
		ChartProperties & p = m_chartProperties;
		for (const TiXmlElement * c = section ? section->FirstChildElement() : nullptr; c != nullptr;
			 c = c->NextSiblingElement())
		{
			const std::string name = c->ValueStr();
			const std::string text = ChartXml::text(c);
			// Elements without a branch are skipped silently. The construction-line elements have
			// none because readLegend fetches them from the section.
			if (name == "TitleText")
				p.m_titleText = ChartXml::toQString(text);
			else if (name == "TitleFont")
				p.m_titleFont = ChartXml::toFont(text);
			else if (name == "AxisY2TitleInverted")
				p.m_axisY2TitleInverted = ChartXml::toBool(text);
			else if (name == "AxisScalesInside")
				p.m_axisScalesInside = ChartXml::toBool(text);
			else if (name == "ShowCurrentTimePosition")
				p.m_showCurrentTimePosition = ChartXml::toBool(text);
			else if (name == "Legend")
				readLegend(section, c);
		}
	}
	catch (ZEK::Exception & ex) {
		// the announced change is closed also on failure, or the views would wait for it for good
		emit modelChanged();
		// Wraps the original exception, so its cause is kept while the chart context is added.
		throw ZEK::Exception(ex, "Error reading chart settings.", "[AbstractChartModel::readXML]");
	}
	catch (...) {
		// Exceptions of other types also have to close the announced change, but are passed on as
		// they are.
		emit modelChanged();
		throw;
	}
	emit modelChanged();
}


// Takes the enclosing chart section as well, because some settings read here are siblings of the
// legend. Each attribute or child element is optional, and an absent one leaves the current value
// in place.
void AbstractChartModel::readLegend(const TiXmlElement * chartSection, const TiXmlElement * legend) {
	ChartProperties & p = m_chartProperties;
	if (const char * a = legend->Attribute("visible"))
		p.m_legendVisible = ChartXml::toBool(a);
	if (const char * a = legend->Attribute("hasFrame"))
		p.m_legendHasFrame = ChartXml::toBool(a);

	if (const TiXmlElement * c = ChartXml::child(legend, "Position")) {
		const std::string keyword = ChartXml::text(c);
		// -1 marks "not found". The comparison is exact and case-sensitive: "Bottom" gives index
		// 2, while "bottom" matches nothing.
		int position = -1;
		for (int i = 0; i < NUM_LEGEND_POSITIONS; ++i)
			if (keyword == LEGEND_POSITION_KEYWORDS[i])
				position = i;
		// An unknown keyword costs only a warning and a fallback, so the rest of the document can
		// still be read.
		if (position < 0) {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown keyword for legend position in "
				"'Position' tag: %1. Bottom position will be used instead.").arg(keyword),
				ZEK::MessageType::Warning, "[AbstractChartModel::readXML]", 1);
			position = Bottom;
		}
		p.m_legendPosition = position;
	}
	if (const TiXmlElement * c = ChartXml::child(legend, "Alignment"))
		p.m_legendAlignment = ChartXml::toInt(ChartXml::text(c));
	if (const TiXmlElement * c = ChartXml::child(legend, "OffsetX"))
		p.m_legendOffset.setWidth(ChartXml::toInt(ChartXml::text(c)));
	if (const TiXmlElement * c = ChartXml::child(legend, "OffsetY"))
		p.m_legendOffset.setHeight(ChartXml::toInt(ChartXml::text(c)));
	if (const TiXmlElement * c = ChartXml::child(legend, "BackgroundTransparency"))
		p.m_legendBackgroundTransparency = ChartXml::toDouble(ChartXml::text(c));
	if (const TiXmlElement * c = ChartXml::child(legend, "BackgroundColor"))
		p.m_legendBackgroundColor = ChartXml::toColor(ChartXml::text(c));
	if (const TiXmlElement * c = ChartXml::child(legend, "IconStyle"))
		p.m_legendIconStyle = ChartXml::toInt(ChartXml::text(c));
	if (const TiXmlElement * c = ChartXml::child(legend, "IconWidth"))
		p.m_legendIconWidth = ChartXml::toInt(ChartXml::text(c));
	if (const TiXmlElement * c = ChartXml::child(legend, "MaxColumns"))
		p.m_legendMaxColumns = ChartXml::toInt(ChartXml::text(c));
	if (const TiXmlElement * c = ChartXml::child(legend, "Spacing"))
		p.m_legendSpacing = ChartXml::toInt(ChartXml::text(c));
	if (const TiXmlElement * c = ChartXml::child(legend, "Font"))
		p.m_legendFont = ChartXml::toFont(ChartXml::text(c));

	// The construction-line settings sit beside the legend in the chart section.
	if (const TiXmlElement * c = ChartXml::child(chartSection, "ConstructionLinesVisible"))
		p.m_constructionLinesVisible = ChartXml::toBool(ChartXml::text(c));
	if (const TiXmlElement * c = ChartXml::child(chartSection, "ConstructionLinesPenWidth"))
		p.m_constructionLinesPen.setWidth(ChartXml::toInt(ChartXml::text(c)));
	if (const TiXmlElement * c = ChartXml::child(chartSection, "ConstructionLinesPenStyle"))
		p.m_constructionLinesPen.setStyle(static_cast<Qt::PenStyle>(ChartXml::toInt(ChartXml::text(c))));
	if (const TiXmlElement * c = ChartXml::child(chartSection, "ConstructionLinesPenColor"))
		p.m_constructionLinesPen.setColor(ChartXml::toColor(ChartXml::text(c)));
}

} // namespace GRAFO
