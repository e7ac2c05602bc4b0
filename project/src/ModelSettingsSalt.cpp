/*
 * Reads a database path and a species ID text from the children of one XML section. Children are
 * matched by tag name in any order, and an unknown tag only posts a warning, so the tags after it
 * are still read.
 */
#include <KORVINA/ModelSettingsSalt.h>

#include <tinyxml.h>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include "SectionReading.h"

namespace KORVINA {

void ModelSettingsSalt::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[ModelSettingsSalt::readXML]";
	// Each of these tags sets a single member, so a second occurrence would overwrite the first.
	SectionReading::refuseRepeated(element, nullptr, { "SaltDatabase", "SaltSpeciesIDs" });
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		SectionReading::readChild(c, "ModelSettingsSalt", FUNC_ID, [&]() {
			const std::string & cName = c->ValueStr();
			if (cName == "SaltDatabase")
				m_saltDatabase = ZEK::Path(SectionReading::text(c));
			else if (cName == "SaltSpeciesIDs")
				m_saltSpeciesIDs = SectionReading::text(c);
			else
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Unknown element '%1' in 'ModelSettingsSalt' section.")
										  .arg(cName), ZEK::MessageType::Warning, nullptr, -1);
		});
	}
}

} // namespace KORVINA
