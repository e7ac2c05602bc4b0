/*
 * Turns the children of a settings section into typed values and refuses input that is ambiguous
 * or has the wrong unit. Names and texts are matched against a keyword list, and the index found
 * there is the position in the caller's parameter or flag array. Units are checked before a
 * parameter is stored, so a refused element leaves its array entry unchanged. The searches for
 * repeated entries only inspect the XML and store nothing in the section, which is why they can
 * run ahead of the actual reading.
 */
#include "SectionReading.h"
#include "XmlTextHelpers.h"

#include <set>
#include <utility>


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
	// Validity is tested first, so Enumeration() is asked only for keywords the list knows.
	if (KeywordList::IsValidKeyword(enumType, kw))
		return KeywordList::Enumeration(enumType, kw);
	std::string allowed;
	const int maxIndex = KeywordList::MaxIndex(enumType);
	// MaxIndex() is the last valid index, not a count, hence the <= in the loop. The result has
	// the form 'A', 'B', 'C'.
	for (int i = 0; i <= maxIndex; ++i)
		allowed += std::string(i > 0 ? ", '" : "'") + KeywordList::Keyword(enumType, i) + "'";
	throw ZEK::Exception(ZEK::MessageFormatter("Invalid value '%1' of '%2': allowed are %3.").arg(kw)
						 .arg(name).arg(allowed), "[SectionReading::keyword]");
}


int readKeyword(const TiXmlElement * e, const char * enumType) {
	return keyword(text(e), e->ValueStr(), enumType);
}


int keywordName(std::string & name, const char * enumType) {
	// The caller's string itself is trimmed, so the name stored or shown later is the one that was
	// matched.
	name = ZEK::trimmed(name, " \t\r\n");
	return keyword(name, "name", enumType);
}


void readParameter(const TiXmlElement * e, const char * enumType, ZEK::Parameter * paras, bool (*isCount)(int idx)) {
	std::string name, unit;
	double value = 0;
	ZEK::readParameterElement(e, name, unit, value);
	// The index must be known before the unit check, which looks up the expected unit by it. An
	// unknown name throws here, before paras is indexed.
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
	// Leaving only here means that the two checks above also apply to callers without a keyword
	// list.
	if (enumType == nullptr)
		return;
	// A null unit from the list becomes an empty text, which checkUnitOfQuantity() takes as "any
	// unit".
	const char * expected = KeywordList::Unit(enumType, idx);
	checkUnitOfQuantity(name, unitName, expected != nullptr ? expected : "");
}


void checkUnitOfQuantity(const std::string & name, const std::string & unitName, const std::string & expected) {
	const char * const FUNC_ID = "[SectionReading::checkUnitOfQuantity]";
	if (expected.empty())
		return;
	// a ratio may be given in percent, a plain number (a factor, an exponent) not
	if (expected == "---" || expected == "-") {
		// Only "---" lets percent through: an expected "---" accepts "%", an expected "-" refuses
		// it.
		checkDimensionlessUnit(name, unitName, expected == "---");
		return;
	}
	// a parameter written without a unit of its own (an unset value) is read as it always was
	if (unitName == "undefined")
		return;
	const ZEK::Unit unit(unitName); // an unknown unit name throws
	const ZEK::Unit expectedUnit(expected);
	// Units of one quantity share a base unit, so comparing the base ids tells whether a
	// conversion exists; the unit names themselves may differ.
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
	// The object is built only for its exception: a misspelt unit is reported as unknown, while a
	// known unit of another quantity gets the message below.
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


void refuseRepeated(const TiXmlElement * element, const char * intParaEnumType,
					std::initializer_list<const char *> singleTags)
{
	// the children that set one value each, and the attribute telling which
	static const char * const KEYED[][2] = {
		{ "ZEK:Parameter", "name" }, { "ZEK:Flag", "name" }, { "ZEK:Unit", "name" }, { "ZEK:IntPara", "name" },
		{ "ZEK:LinearSpline", "name" }, { "DefaultInitialCondition", "name" }, { "Output", "name" },
		{ "CCReference", "type" },
	};
	// Tag and key are stored together, so a parameter and a flag of the same name do not clash,
	// but two parameters of that name do.
	std::set<std::pair<std::string, std::string> > seen;
	for (const TiXmlElement * c = element->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const std::string & tag = c->ValueStr();
		std::string key;
		bool single = false;
		for (const auto & k : KEYED) {
			if (tag != k[0])
				continue;
			const char * attrib = c->Attribute(k[1]);
			if (attrib == nullptr)
				break; // the child's reader names the missing attribute
			key = ZEK::trimmed(attrib, " \t\r\n");
			single = true;
			break;
		}
		// Reached with single still false for tags outside the table. Such an element is its own
		// key, so a second element with the same tag counts as a repetition.
		if (!single && intParaEnumType != nullptr && KeywordList::IsValidKeyword(intParaEnumType, tag)) {
			key = tag;
			single = true;
		}
		for (const char * t : singleTags) {
			if (!single && tag == t) {
				key = tag;
				single = true;
			}
		}
		// insert() reports false in its second member when the pair was there already; only then
		// does the code go on to the exception.
		if (!single || seen.insert(std::make_pair(tag, key)).second)
			continue;
		const char * owner = element->Attribute("name");
		const std::string where = owner != nullptr ? element->ValueStr() + " '" + owner + "'"
												   : "'" + element->ValueStr() + "'";
		throw ZEK::Exception(ZEK::MessageFormatter("'%1' is given twice in %2.").arg(key).arg(where),
							 "[SectionReading::refuseRepeated]");
	}
}


std::string keptName(const std::string & name, NameRule rule) {
	return rule == NR_Trimmed ? ZEK::trimmed(name, " \t\r\n") : name;
}


void refuseRepeatedNames(const TiXmlElement * list, std::set<std::string> & given, NameRule rule) {
	for (const TiXmlElement * c = list->FirstChildElement(); c != nullptr; c = c->NextSiblingElement()) {
		const char * attrib = c->Attribute("name");
		if (attrib == nullptr)
			continue; // a missing name is named by the entry's reader
		// The name is reduced by the same rule the list's reader uses. With NR_Trimmed " Hourly"
		// and "Hourly" collide, with NR_AsGiven they are two names.
		const std::string name = keptName(attrib, rule);
		if (given.insert(name).second)
			continue;
		throw ZEK::Exception(ZEK::MessageFormatter("'%1' is given twice in %2.").arg(name).arg(list->ValueStr()),
							 "[SectionReading::refuseRepeatedNames]");
	}
}


void refuseRepeatedNames(const TiXmlElement * list, NameRule rule) {
	// The set lives for this call only, so names are compared within this one list and not with
	// other lists.
	std::set<std::string> given;
	refuseRepeatedNames(list, given, rule);
}

} // namespace SectionReading
} // namespace KORVINA
