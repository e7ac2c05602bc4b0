#include "XmlTextHelpers.h"

#include <charconv>

#include <tinyxml.h>

#include <ZEK/Exception.h>
#include <ZEK/IntParameter.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/XmlElements.h>

namespace KORVINA {

std::string elementText(const TiXmlElement * element) {
	const char * text = element->GetText();
	return text != nullptr ? std::string(text) : std::string();
}


void readFlagElement(const TiXmlElement * element, std::string & name, std::string & state) {
	ZEK::readElementTextAndAttribute(element, "name", name, state, false);
	state = ZEK::trimmed(state, " \t\r\n");
}


bool readLeadingInteger(const std::string & text, int & value) {
	const char * p = text.data();
	const char * end = p + text.size();
	while (p != end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f'))
		++p;
	if (p != end && *p == '+') {
		++p; // from_chars accepts only a minus sign
		if (p != end && *p == '-')
			return false;
	}
	int v = 0;
	std::from_chars_result res = std::from_chars(p, end, v, 10);
	if (res.ec != std::errc())
		return false;
	value = v;
	return true;
}


void readIntParameterElement(const TiXmlElement * element, ZEK::IntParameter & para, const char * funcId) {
	const std::string & name = element->ValueStr();
	int value = 0;
	if (!readLeadingInteger(elementText(element), value))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid parameter value for '%1' property.").arg(name), funcId);
	para.set(name, value);
}

} // namespace KORVINA
