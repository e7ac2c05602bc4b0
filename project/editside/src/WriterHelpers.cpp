/*
 * Gives the section writers common rules for when two values count as different and how
 * parameters, flags and texts become XML elements. The element functions append to the parent they
 * are given, so the order of calls is the order in the file.
 */
#include "WriterHelpers.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include <ZEK/Flag.h>
#include <ZEK/IntParameter.h>
#include <ZEK/Parameter.h>
#include <ZEK/XmlElementWriters.h>

#include <KORVINA/KeywordList.h>

namespace KORVINA {
namespace writer {

bool differ(const ZEK::Parameter & a, const ZEK::Parameter & b) {
	if (a.IO_unit != b.IO_unit || a.name != b.name)
		return true;
	// a value is left out only when it is the default exactly: any difference, however small,
	// may move the results (not-a-number always differs, as before)
	return !(a.value == b.value);
}


bool differ(const ZEK::Flag & a, const ZEK::Flag & b) {
	return a.name != b.name || a.state != b.state;
}


bool differ(const ZEK::IntParameter & a, const ZEK::IntParameter & b) {
	return a.name != b.name || a.value != b.value;
}


double valueInIOUnit(const ZEK::Parameter & p) {
	// Unit id 0 offers no target for a conversion, so the stored value is returned without calling
	// get_value.
	return p.IO_unit.id() == 0 ? p.value : p.get_value();
}


void writeParameter(TiXmlElement * parent, const ZEK::Parameter & p) {
	if (p.name.empty())
		return;
	ZEK::appendParameterElement(parent, p.name, p);
}


void writeFlag(TiXmlElement * parent, const ZEK::Flag & f) {
	// Only the name decides: a named flag that is off is still written, as "false".
	if (f.name.empty())
		return;
	ZEK::appendElementWithAttribute(parent, "ZEK:Flag", "name", f.name, f.state ? "true" : "false");
}


void writeIntParameter(TiXmlElement * parent, const ZEK::IntParameter & p) {
	// A value of 0 does not suppress the element; only a missing name does.
	if (p.name.empty())
		return;
	ZEK::appendParameterElement(parent, p.name, std::string(), p.value, true);
}


TiXmlElement * appendTextElement(TiXmlElement * parent, const std::string & name, const std::string & text) {
	return ZEK::appendElementWithAttribute(parent, name, std::string(), std::string(), text);
}


std::string keyword(const char * enumType, int value) {
	return KeywordList::Keyword(enumType, value);
}

} // namespace writer
} // namespace KORVINA
