#include "SectionReading.h"
#include "XmlTextHelpers.h"

#include <locale>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/Flag.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Parameter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Unit.h>
#include <ZEK/XmlElements.h>

#include <KORVINA/KeywordList.h>

namespace KORVINA {
namespace SectionReading {

std::string text(const TiXmlElement * e) {
	const char * t = e->GetText();
	return t != nullptr ? t : "";
}


int keyword(const std::string & value, const std::string & name, const char * enumType) {
	const std::string kw = ZEK::trimmed(value, " \t\r\n");
	if (KeywordList::IsValidKeyword(enumType, kw))
		return KeywordList::Enumeration(enumType, kw);
	std::string allowed;
	const int maxIndex = KeywordList::MaxIndex(enumType);
	for (int i = 0; i <= maxIndex; ++i)
		allowed += std::string(i > 0 ? ", '" : "'") + KeywordList::Keyword(enumType, i) + "'";
	throw ZEK::Exception(ZEK::MessageFormatter("Invalid value '%1' of '%2': allowed are %3.").arg(kw)
						 .arg(name).arg(allowed), "[SectionReading::keyword]");
}


int readKeyword(const TiXmlElement * e, const char * enumType) {
	return keyword(text(e), e->ValueStr(), enumType);
}


int keywordName(std::string & name, const char * enumType) {
	name = ZEK::trimmed(name, " \t\r\n");
	return keyword(name, "name", enumType);
}


void readParameter(const TiXmlElement * e, const char * enumType, ZEK::Parameter * paras, bool (*isCount)(int idx)) {
	std::string name, unit;
	double value = 0;
	ZEK::readParameterElement(e, name, unit, value);
	const int idx = keywordName(name, enumType);
	checkParameterUnit(enumType, idx, name, unit, value);
	if (isCount != nullptr && isCount(idx))
		checkDimensionlessUnit(name, unit, false);
	paras[idx] = ZEK::Parameter(name, value, unit);
}


void checkParameterUnit(const char * enumType, int idx, const std::string & name, const std::string & unitName,
						double value)
{
	const char * const FUNC_ID = "[SectionReading::checkParameterUnit]";
	const ZEK::Unit unit(unitName); // an unknown unit name throws
	// a root unit squares the value on its way to the base unit: -100 sqrt(s) would become 10000 s
	if (!(value >= 0) && (unitName == "sqrt(s)" || unitName == "sqrt(h)"))
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid value %1 %2 of parameter '%3': negative, which a value in a "
												   "square-root unit cannot be.").arg(value).arg(unitName).arg(name), FUNC_ID);
	if (enumType == nullptr)
		return;
	const char * expected = KeywordList::Unit(enumType, idx);
	checkUnitOfQuantity(name, unitName, expected != nullptr ? expected : "");
}


void checkUnitOfQuantity(const std::string & name, const std::string & unitName, const std::string & expected) {
	const char * const FUNC_ID = "[SectionReading::checkUnitOfQuantity]";
	if (expected.empty())
		return;
	// a ratio may be given in percent, a plain number (a factor, an exponent) not
	if (expected == "---" || expected == "-") {
		checkDimensionlessUnit(name, unitName, expected == "---");
		return;
	}
	// a parameter written without a unit of its own (an unset value) is read as it always was
	if (unitName == "undefined")
		return;
	const ZEK::Unit unit(unitName); // an unknown unit name throws
	const ZEK::Unit expectedUnit(expected);
	if (unit.baseId() != expectedUnit.baseId())
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid unit '%1' of parameter '%2': not a unit of its quantity "
												   "(a unit convertible to '%3' is expected).")
							 .arg(unitName).arg(name).arg(expected), FUNC_ID);
}


void checkDimensionlessUnit(const std::string & name, const std::string & unitName, bool percentAllowed) {
	const char * const FUNC_ID = "[SectionReading::checkDimensionlessUnit]";
	if (unitName.empty() || unitName == "undefined" || unitName == "-" || unitName == "---")
		return;
	if (percentAllowed && unitName == "%")
		return;
	const ZEK::Unit unit(unitName); // an unknown unit name throws
	throw ZEK::Exception(ZEK::MessageFormatter("Invalid unit '%1' of parameter '%2': the parameter is dimensionless "
											   "('---' or '-'%3 is expected).")
						 .arg(unitName).arg(name).arg(percentAllowed ? " or '%'" : ""), FUNC_ID);
}


void readFlag(const TiXmlElement * e, const char * enumType, ZEK::Flag * flags) {
	std::string name, state;
	readFlagElement(e, name, state);
	const int idx = keywordName(name, enumType);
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
