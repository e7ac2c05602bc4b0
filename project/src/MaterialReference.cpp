/*
 * Fills a material reference from its XML element: name, color and hatch code come from
 * attributes, the file path from the element text. A missing name or text counts as empty, while a
 * missing color or hatchCode leaves that member as it was.
 */
#include <KORVINA/MaterialReference.h>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <KORVINA/ParameterRules.h>

namespace KORVINA {

void MaterialReference::readXML(const TiXmlElement * element) {
	const char * const FUNC_ID = "[MaterialReference::readXML]";
	const char * attrib = element->Attribute("name");
	m_displayName = attrib != nullptr ? attrib : "";

	attrib = element->Attribute("color");
	if (attrib != nullptr) {
		try {
			m_color = ZEK::Color::fromHtml(attrib);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error decoding color from string '%1'.").arg(attrib), FUNC_ID);
		}
	}

	attrib = element->Attribute("hatchCode");
	if (attrib != nullptr) {
		// Parsed into a local first, so m_hatchCode stays untouched when the text is refused.
		int code = 0;
		if (!ParameterRules::readWholeNumber(attrib, code))
			throw ZEK::Exception(ZEK::MessageFormatter("Error decoding hatch code from string '%1'.").arg(attrib), FUNC_ID);
		m_hatchCode = code;
	}

	const char * text = element->GetText();
	m_filename = ZEK::Path(text != nullptr ? text : "");
}

} // namespace KORVINA
