#include "SectionReading.h"
#include "XmlTextHelpers.h"

#include <locale>
#include <sstream>

#include <ZEK/Flag.h>
#include <ZEK/Parameter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/KeywordList.h>

namespace KORVINA {
namespace SectionReading {

std::string text(const TiXmlElement * e) {
	const char * t = e->GetText();
	return t != nullptr ? t : "";
}


void readParameter(const TiXmlElement * e, const char * enumType, ZEK::Parameter * paras) {
	std::string name, unit;
	double value = 0;
	ZEK::readParameterElement(e, name, unit, value);
	const int idx = KeywordList::Enumeration(enumType, name);
	paras[idx] = ZEK::Parameter(name, value, unit);
}


void readFlag(const TiXmlElement * e, const char * enumType, ZEK::Flag * flags) {
	std::string name, state;
	readFlagElement(e, name, state);
	const int idx = KeywordList::Enumeration(enumType, name);
	flags[idx].set(name, state);
}


int readInteger(const TiXmlElement * e, const char * funcId) {
	std::istringstream in(text(e));
	in.imbue(std::locale::classic());
	int val;
	if (!(in >> val))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid parameter value for '%1' property.").arg(e->ValueStr()), funcId);
	return val;
}

} // namespace SectionReading
} // namespace KORVINA
