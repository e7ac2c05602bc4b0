/*
 * Stores one element of a measurement chain as XML child elements and reads it back. Reading goes
 * by element name, so the names in both methods must stay the same while their order is free.
 */
#include <PLANO/MeasurementChainElementInfo.h>

#include <stdexcept>
#include <string>

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/XmlElementWriters.h>

#include "XmlReadHelpers.h"

namespace PLANO {

// Unknown children are passed over, and a member whose child is absent keeps its previous value.
// Use a fresh object if defaults are wanted.
void MeasurementChainElementInfo::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[MeasurementChainElementInfo::readXML]";
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string name = c->ValueStr();
		// The try block lies inside the loop so that a failed conversion can be reported with the
		// name of the child that caused it.
		try {
			const std::string text = elementText(c);
			// Just the exact text "true" counts; "True" or "1" gives false without an error.
			if (name == "IsMaterial")
				m_isMaterial = (text == "true");
			else if (name == "xStart")
				m_xStart = ZEK::string2val<int>(text);
			else if (name == "yStart")
				m_yStart = ZEK::string2val<int>(text);
			else if (name == "xEnd")
				m_xEnd = ZEK::string2val<int>(text);
			else if (name == "yEnd")
				m_yEnd = ZEK::string2val<int>(text);
			else if (name == "EdgeDirection")
				m_edgeDirection = ZEK::string2val<int>(text);
			else if (name == "EdgeType")
				m_edgeType = ZEK::string2val<int>(text);
		}
		catch (std::exception &) {
			rethrowInvalidElement(name, "MeasurementChainInfo", FUNC_ID);
		}
	}
}


// Appends a comment and a new element to the parent. The edge values are written for materials
// too, so the set of children does not depend on the kind of element.
void MeasurementChainElementInfo::writeXML(TiXmlNode * parent) const {
	ZEK::appendXMLComment(parent, "Parameter for an element in a measurement chain");
	TiXmlElement * e = ZEK::appendElementWithAttribute(parent, "MeasurementChainElementInfo", "", "", "");
	ZEK::appendElementWithAttribute(e, "IsMaterial", "", "", m_isMaterial ? "true" : "false");
	ZEK::appendElementWithAttribute(e, "xStart", "", "", std::to_string(m_xStart));
	ZEK::appendElementWithAttribute(e, "xEnd", "", "", std::to_string(m_xEnd));
	ZEK::appendElementWithAttribute(e, "yStart", "", "", std::to_string(m_yStart));
	ZEK::appendElementWithAttribute(e, "yEnd", "", "", std::to_string(m_yEnd));
	ZEK::appendElementWithAttribute(e, "EdgeDirection", "", "", std::to_string(m_edgeDirection));
	ZEK::appendElementWithAttribute(e, "EdgeType", "", "", std::to_string(m_edgeType));
}

} // namespace PLANO
