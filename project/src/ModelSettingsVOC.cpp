/*
 * Reads a database path, an ID and a table of material mappings from the children of one XML
 * section. An unknown tag only posts a warning, but a mapping without its separator is an error.
 */
#include <KORVINA/ModelSettingsVOC.h>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

#include "SectionReading.h"

namespace KORVINA {

void ModelSettingsVOC::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[ModelSettingsVOC::readXML]";
	// MaterialMapping is left out of this list because it may occur several times, each occurrence
	// adding one entry to the map.
	SectionReading::refuseRepeated(element, nullptr, { "VOCDatabase", "VOCID" });
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		SectionReading::readChild(c, "ModelSettingsVOC", FUNC_ID, [&]() {
			const std::string & cName = c->ValueStr();
			if (cName == "VOCDatabase")
				m_vocDatabase = ZEK::Path(SectionReading::text(c));
			else if (cName == "VOCID")
				m_vocID = SectionReading::text(c);
			else if (cName == "MaterialMapping") {
				const std::string text = SectionReading::text(c);
				const std::string::size_type pos = text.find("==");
				if (pos == std::string::npos)
					throw ZEK::Exception(ZEK::MessageFormatter("Invalid format of value'%1' for 'MaterialMapping' parameter, "
															   "expected == separator.").arg(text), FUNC_ID);
				// The first "==" splits the text: "12 == 7" maps "12" to "7", and "a == b == c"
				// maps "a" to "b == c". A key that comes again replaces the earlier entry.
				m_materialMapping[ZEK::trimmed(text.substr(0, pos), " \t\r")] = ZEK::trimmed(text.substr(pos + 2), " \t\r");
			}
			else
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown element '%1' in 'ModelSettingsVOC' section.")
										  .arg(cName), ZEK::MessageType::Warning, nullptr, -1);
		});
	}
}

} // namespace KORVINA
