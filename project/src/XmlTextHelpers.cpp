/*
 * Small readers that turn the text of an XML element into a string, a flag's name and state, or a
 * whole-number parameter.
 */
#include "XmlTextHelpers.h"

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/IntParameter.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/ParameterRules.h>

namespace KORVINA {

std::string elementText(const TiXmlElement * element) {
	// TinyXML returns null for an element without text, from which no std::string may be built.
	const char * text = element->GetText();
	return text != nullptr ? std::string(text) : std::string();
}


void readFlagElement(const TiXmlElement * element, std::string & name, std::string & state) {
	ZEK::readElementTextAndAttribute(element, "name", name, state, false);
	state = ZEK::trimmed(state, " \t\r\n");
}


void readIntParameterElement(const TiXmlElement * element, ZEK::IntParameter & para, const char * funcId) {
	// The text is converted before set() runs, so a throw leaves the parameter untouched.
	para.set(element->ValueStr(), ParameterRules::readInteger(element, funcId));
}

} // namespace KORVINA
