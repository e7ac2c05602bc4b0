/*
 * Reads and writes the stored form of one measurement chain: an orientation number and a list of
 * elements. The children are told apart by name, so their order does not matter on reading and
 * unknown ones are skipped.
 */
#include <PLANO/MeasurementChainInfo.h>

#include <stdexcept>
#include <string>

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/XmlElementWriters.h>

#include "XmlReadHelpers.h"

namespace PLANO {

void MeasurementChainInfo::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[MeasurementChainInfo::readXML]";
	// Reading into a used object replaces its elements instead of appending; the orientation keeps
	// its former value if the file has none.
	m_elements.clear();
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string name = c->ValueStr();
		try {
			if (name == "Orientation") {
				m_orientation = ZEK::string2val<int>(elementText(c));
			}
			else if (name == "MeasurementChainElementInfo") {
				MeasurementChainElementInfo info;
				info.readXML(c);
				m_elements.push_back(info);
			}
		}
		catch (std::exception &) {
			// Failures of the number conversion and of nested elements both arrive here, so that
			// the error can name the child element concerned.
			rethrowInvalidElement(name, "MeasurementChainInfo", FUNC_ID);
		}
	}
}


void MeasurementChainInfo::writeXML(TiXmlNode * parent) const {
	ZEK::appendXMLComment(parent, "Parameter for a complete measurement chain");
	TiXmlElement * e = ZEK::appendElementWithAttribute(parent, "MeasurementChainInfo", "", "", "");
	for (const MeasurementChainElementInfo & info : m_elements)
		info.writeXML(e);
	ZEK::appendElementWithAttribute(e, "Orientation", "", "", std::to_string(m_orientation));
}

} // namespace PLANO
