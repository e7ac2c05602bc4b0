/*
 * Saves the display settings of one 2D sketch as a Sketch2DOptions element and reads them back.
 * Writing appends one child per setting, then the three style lists and the measurement chains;
 * reading walks the children in document order and hands each to readChild, which picks the member
 * by the element name. Reading works on a copy that replaces the object only after the whole
 * element was accepted. Colours and style integers fall back to a value already held, whereas a
 * visibility state or scale factor that is no number ends the read with an exception.
 */
#include <PLANO/ConstructionViewSettings.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <QStringList>

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/XmlElementWriters.h>

#include "XmlReadHelpers.h"

namespace PLANO {

namespace {

const char * const FUNC_ID = "[ConstructionViewSettings::readXML]";

void appendText(TiXmlNode * parent, const char * name, const QString & text) {
	ZEK::appendElementWithAttribute(parent, name, "", "", text.toStdString());
}


// The children follow the order of the map, sorted by name, so equal maps give the same sequence
// of elements. QColor::name() yields #RRGGBB without the alpha channel, which is why the opacity
// travels in an attribute of its own.
void writeStyles(TiXmlNode * parent, const char * listName, const char * childName,
				 const std::map<QString, AreaStyle> & styles)
{
	TiXmlElement * list = ZEK::appendElementWithAttribute(parent, listName, "", "", "");
	for (const auto & entry : styles) {
		TiXmlElement * e = ZEK::appendElementWithAttribute(list, childName, "", "", "");
		e->SetAttribute("Name", entry.first.toStdString());
		e->SetAttribute("Color", entry.second.m_color.name().toStdString());
		e->SetAttribute("Alpha", std::to_string(entry.second.m_alpha));
		e->SetAttribute("Brush", std::to_string(entry.second.m_brush));
		e->SetAttribute("Visible", entry.second.m_visible ? "true" : "false");
	}
}


/*! The colour of the text, or the fallback (with a warning naming the element) when the text
	is no colour: an invalid colour would be kept and written back as black. */
QColor colorOrFallback(const std::string & text, const QColor & fallback, const std::string & element) {
	// Blanks around the text are removed first, so that " #ff0000 " is still read as a colour.
	const QColor color(QString::fromStdString(text).trimmed());
	if (color.isValid())
		return color;
	ZEK::postFormattedMessage(ZEK::MessageFormatter("Could not convert '%1' of xml element '%2' into color, "
		"the value is skipped.").arg(text).arg(element), ZEK::MessageType::Warning, FUNC_ID, -1);
	return fallback;
}


/*! An integer attribute; the fallback when it is absent or no decimal integer. */
int intAttribute(const TiXmlElement * e, const char * name, int fallback) {
	const char * value = e->Attribute(name);
	if (value == nullptr)
		return fallback;
	// toInt returns 0 on failure, so the flag is needed to tell a real 0 from text such as "1.5"
	// or a number beyond the range of int.
	bool ok = false;
	const int v = QString::fromUtf8(value).toInt(&ok);
	return ok ? v : fallback;
}


// Replaces the map instead of merging into it: a style missing from the list is gone afterwards,
// and an empty list gives an empty map. The tag of a child is not checked; a child counts as soon
// as it has a Name attribute.
void readStyles(const TiXmlElement * list, std::map<QString, AreaStyle> & styles) {
	styles.clear();
	for (const TiXmlElement * e = list->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
		const char * name = e->Attribute("Name");
		if (name == nullptr)
			continue;
		// Each entry starts from a default AreaStyle, so an absent or unreadable attribute keeps
		// the default and takes nothing over from the entry before.
		AreaStyle style;
		if (const char * color = e->Attribute("Color"))
			style.m_color = colorOrFallback(color, style.m_color, list->ValueStr() + " " + name);
		style.m_alpha = intAttribute(e, "Alpha", style.m_alpha);
		style.m_brush = intAttribute(e, "Brush", style.m_brush);
		// Just the exact text "true" makes the style visible; "True" or "1" hide it, and without
		// the attribute the default stays.
		if (const char * visible = e->Attribute("Visible"))
			style.m_visible = (std::string(visible) == "true");
		// When a name occurs twice, the later element wins.
		styles[QString::fromUtf8(name)] = style;
	}
}


/*! A report scale factor held within 0.1 ... MAX_REPORT_SCALE_FACTOR; a text that is no finite
	number is refused. */
double scaleFactor(const std::string & text) {
	const double v = ZEK::string2val<double>(text);
	// NaN has to be caught before the clamping, because its comparisons are false and std::max and
	// std::min would pass it through. Infinity would silently become the maximum.
	if (!std::isfinite(v))
		throw ZEK::Exception(ZEK::MessageFormatter("Could not convert '%1' into value.").arg(text), FUNC_ID);
	// Finite values out of range are moved to the nearest limit instead of being refused: 0.02 and
	// -3 both become 0.1.
	return std::min(std::max(v, 0.1), ConstructionViewSettings::MAX_REPORT_SCALE_FACTOR);
}

} // namespace


// The element names must match those tested in readChild. The style lists are written even when
// the maps are empty, because their presence tells readXML to keep the visibility states as
// written.
void ConstructionViewSettings::writeXML(TiXmlNode * parent) const {
	ZEK::appendXMLComment(parent, "Options for one 2D sketch used in 2D report");
	TiXmlElement * e = ZEK::appendElementWithAttribute(parent, "Sketch2DOptions", "", "", "");
	const ObjectVisibilities & v = m_viewProperties.m_objectVisibilities;
	appendText(e, "BackGroundColor", m_viewProperties.m_backgroundColor.name());
	appendText(e, "GridColor", m_viewProperties.m_gridColor.name());
	appendText(e, "GridVisible", m_viewProperties.m_gridVisible ? "true" : "false");
	// The order of the six states is part of the format, since readChild assigns them by position.
	// Their number matters too: a row of five is read with a different meaning.
	appendText(e, "ObjectsVisibility", QString("%1 %2 %3 %4 %5 %6").arg(v.m_materials).arg(v.m_interfaces)
		.arg(v.m_contactConditions).arg(v.m_initialConditions).arg(v.m_fieldConditions).arg(v.m_outputs));
	appendText(e, "LabelFontSize", QString::number(m_chainProperties.m_fontSize));
	appendText(e, "LineWidth", QString::number(m_chainProperties.m_lineWidth));
	appendText(e, "LabelUnit", m_chainProperties.m_unit);
	appendText(e, "MeasurementChainSpacing", QString::number(m_chainProperties.m_space));
	ZEK::appendParameterElement(e, "ReportScaleFactor", "", m_reportScaleFactor, true);
	ZEK::appendParameterElement(e, "ReportLabelScaleFactor", "", m_reportLabelScaleFactor, true);
	writeStyles(e, "InitialStyles", "InitialStyle", m_initialStyles);
	writeStyles(e, "SourceStyles", "SourceStyle", m_sourceStyles);
	writeStyles(e, "OutputStyles", "OutputStyle", m_outputStyles);
	TiXmlElement * chains = ZEK::appendElementWithAttribute(e, "MeasurementChains", "", "", "");
	for (const MeasurementChainInfo & chain : m_measurementChains)
		chain.writeXML(chains);
	ZEK::appendSeparatorComment(parent);
}


// Expects the parent of Sketch2DOptions, which has to be its first child element. If it is not,
// the measurement chains are dropped and the other settings keep their values.
void ConstructionViewSettings::readXML(const TiXmlElement * element) {
	const TiXmlElement * options = element->FirstChildElement();
	if (options == nullptr || options->ValueStr() != "Sketch2DOptions") {
		m_measurementChains.clear();
		return;
	}

	// read into a copy, so that a failure leaves this object as it was
	ConstructionViewSettings read(*this);
	// readChild appends chains, so without this the old ones would stay in front of those read.
	// Settings that the element does not mention keep the value they have in the copy.
	read.m_measurementChains.clear();
	bool visibilityRead = false;
	bool stylesRead = false;
	for (const TiXmlElement * c = options->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string name = c->ValueStr();
		try {
			if (name == "ObjectsVisibility")
				visibilityRead = true;
			if (read.readChild(c))
				stylesRead = true;
		}
		catch (std::exception &) {
			rethrowInvalidElement(name, "Sketch2DOptions", FUNC_ID);
		}
	}
	// Visibility states without any style list: initial conditions, field conditions and outputs
	// become hidden, whatever the states say, so "0 0 0 0 0 0" ends as 0 0 0 2 2 2. The test waits
	// for the end of the loop because the children may come in any order.
	if (visibilityRead && !stylesRead) {
		ObjectVisibilities & v = read.m_viewProperties.m_objectVisibilities;
		v.m_initialConditions = 2;
		v.m_fieldConditions = 2;
		v.m_outputs = 2;
	}
	*this = read;
}


// Applies one child to this object and may throw after changing part of it, so readXML calls it on
// its working copy. The result is true just for the three style lists; unknown names are ignored
// and give false.
bool ConstructionViewSettings::readChild(const TiXmlElement * c) {
	const std::string name = c->ValueStr();
	const std::string text = elementText(c);
	if (name == "BackGroundColor") {
		m_viewProperties.m_backgroundColor = colorOrFallback(text, m_viewProperties.m_backgroundColor, name);
	}
	else if (name == "GridColor") {
		m_viewProperties.m_gridColor = colorOrFallback(text, m_viewProperties.m_gridColor, name);
	}
	else if (name == "GridVisible") {
		m_viewProperties.m_gridVisible = (text == "true");
	}
	else if (name == "ObjectsVisibility") {
		// Splitting keeps empty parts, so a doubled blank or an empty text yields a part that
		// toInt refuses, and the whole element is rejected.
		const QStringList parts = QString::fromStdString(text).split(' ');
		std::vector<int> values;
		for (const QString & p : parts) {
			bool ok = false;
			const int v = p.toInt(&ok);
			if (!ok)
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid format of xml element '%1' in section "
					"'Sketch2DOptions ObjectsVisibility'").arg(name), FUNC_ID);
			values.push_back(v);
		}
		ObjectVisibilities & v = m_viewProperties.m_objectVisibilities;
		// A row of five has no state for the initial conditions, which are then hidden. "0 0 1 0
		// 2" sets contacts to 1, field conditions to 0 and outputs to 2; read in the order of six,
		// the fourth number would land in the initial conditions.
		if (values.size() == 5) {
			v.m_materials = values[0];
			v.m_interfaces = values[1];
			v.m_contactConditions = values[2];
			v.m_fieldConditions = values[3];
			v.m_outputs = values[4];
			v.m_initialConditions = 2;
		}
		else {
			// Fewer values than states set the leading ones and leave the rest alone; from the
			// seventh value on they are ignored.
			int * states[6] = { &v.m_materials, &v.m_interfaces, &v.m_contactConditions,
								&v.m_initialConditions, &v.m_fieldConditions, &v.m_outputs };
			for (std::size_t i = 0; i < values.size() && i < 6; ++i)
				*states[i] = values[i];
		}
	}
	else if (name == "LabelFontSize") {
		m_chainProperties.m_fontSize = ZEK::string2val<int>(text);
	}
	else if (name == "LineWidth") {
		m_chainProperties.m_lineWidth = ZEK::string2val<int>(text);
	}
	else if (name == "MeasurementChainSpacing") {
		m_chainProperties.m_space = ZEK::string2val<int>(text);
	}
	else if (name == "LabelUnit") {
		m_chainProperties.m_unit = QString::fromStdString(text);
	}
	else if (name == "ReportScaleFactor") {
		m_reportScaleFactor = scaleFactor(text);
	}
	else if (name == "ReportLabelScaleFactor") {
		m_reportLabelScaleFactor = scaleFactor(text);
	}
	else if (name == "InitialStyles") {
		readStyles(c, m_initialStyles);
		return true;
	}
	else if (name == "SourceStyles") {
		readStyles(c, m_sourceStyles);
		return true;
	}
	else if (name == "OutputStyles") {
		readStyles(c, m_outputStyles);
		return true;
	}
	else if (name == "MeasurementChains") {
		// Children with another tag are skipped. The document order is kept, and the scene later
		// numbers the chains by it.
		for (const TiXmlElement * e = c->FirstChildElement("MeasurementChainInfo"); e != nullptr;
			 e = e->NextSiblingElement("MeasurementChainInfo"))
		{
			MeasurementChainInfo chain;
			chain.readXML(e);
			m_measurementChains.push_back(chain);
		}
	}
	return false;
}


// The scale factors are compared without tolerance, and the chains have to agree in their order as
// well.
bool ConstructionViewSettings::operator==(const ConstructionViewSettings & other) const {
	return m_viewProperties == other.m_viewProperties && m_chainProperties == other.m_chainProperties
		&& m_measurementChains == other.m_measurementChains && m_sourceStyles == other.m_sourceStyles
		&& m_outputStyles == other.m_outputStyles && m_initialStyles == other.m_initialStyles
		&& m_reportScaleFactor == other.m_reportScaleFactor
		&& m_reportLabelScaleFactor == other.m_reportLabelScaleFactor;
}

} // namespace PLANO
