#include <KORVINA/ParameterRules.h>

#include <cmath>
#include <limits>

#include <tinyxml.h>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Parameter.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Unit.h>

#include <WTX/ClimateDataLoader.h>

namespace KORVINA {

namespace {

struct IntegerRule {
	const char *				keyword;
	ParameterRules::IntegerRange range;
	/*! The unit the number may be followed by ("-2 h"), nullptr for none. */
	const char *				unit;
};

// a year of four digits at most (the imports take years before the calendar's start), the time zones
// the climate readers take (shown by the location widget), -1 (default precision) to the digits of a double
const IntegerRule INTEGER_RULES[] = {
	{ "StartYear", { -9999, 9999 }, nullptr },
	{ "TimeZone", { WTX::ClimateDataLoader::MIN_TIME_ZONE, WTX::ClimateDataLoader::MAX_TIME_ZONE }, "h" },
	{ "AsciiPrecision", { -1, 15 }, nullptr },
};

struct LocationRule {
	const char *	keyword;
	const char *	unit;
	double			minimum;
	double			maximum;
};

// the ranges of the location widget; the height of a construction site from the Dead Sea shore to
// above the highest mountain
const LocationRule LOCATION_RULES[] = {
	{ "Latitude", "Deg", -90, 90 },
	{ "Longitude", "Deg", -180, 180 },
	{ "Height", "m", -500, 9000 },
	{ "Albedo", "---", 0, 1 },
};


struct ChoiceRule {
	const char *	owner;
	const char *	keyword;
	/*! The allowed values 0, 1, ... in order, by their meaning. */
	const char *	meanings[6];
};

// the directions, kinds and modes the models handle; any other value would fall through their switches
const ChoiceRule CHOICE_RULES[] = {
	{ "FieldCond", "FlowDirection", { "right to left", "left to right", "top to bottom", "bottom to top",
									  "front to back", "back to front" } },
	{ "FieldCond", "HeatingCooling", { "heating", "cooling", "heating and cooling", nullptr, nullptr, nullptr } },
	{ "BoundaryCond", "HeatingCooling", { "heating and cooling", "heating only", "cooling only", nullptr, nullptr,
										  nullptr } },
	{ "BoundaryCond", "HP_GlycolKind", { "water", "ethylene glycol", "propylene glycol", nullptr, nullptr, nullptr } },
};


const IntegerRule * integerRule(const std::string & keyword) {
	for (const IntegerRule & r : INTEGER_RULES) {
		if (keyword == r.keyword)
			return &r;
	}
	return nullptr;
}

} // namespace


ParameterRules::IntegerRange ParameterRules::integerRange(const std::string & keyword) {
	const IntegerRule * rule = integerRule(keyword);
	if (rule != nullptr)
		return rule->range;
	return { std::numeric_limits<int>::min(), std::numeric_limits<int>::max() };
}


bool ParameterRules::readWholeNumber(const std::string & text, int & value) {
	// digits with an optional sign and nothing else: "2021.9", "1e2", "0x10" or "20%" would otherwise be cut
	return ZEK::readWholeNumber(text, value);
}


int ParameterRules::readInteger(const TiXmlElement * e, const char * funcId) {
	const std::string & keyword = e->ValueStr();
	const char * raw = e->GetText();
	const std::string text = ZEK::trimmed(raw != nullptr ? raw : "", " \t\r\n");
	// the number, without the element's unit where it has one
	std::string number = text;
	const IntegerRule * rule = integerRule(keyword);
	const std::size_t blank = text.find_last_of(" \t\r\n");
	if (rule != nullptr && rule->unit != nullptr && blank != std::string::npos && text.substr(blank + 1) == rule->unit)
		number = text.substr(0, blank);
	int value = 0;
	const bool whole = readWholeNumber(number, value);
	if (rule == nullptr) {
		if (!whole)
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid value '%1' of '%2': a whole number is expected.")
								 .arg(text).arg(keyword), funcId);
		return value;
	}
	if (!whole || value < rule->range.minimum || value > rule->range.maximum)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid value '%1' of '%2': a whole number in the range %3..%4 "
												   "is expected.").arg(text).arg(keyword).arg(rule->range.minimum)
							 .arg(rule->range.maximum), funcId);
	return value;
}


std::string ParameterRules::locationProblem(const ZEK::Parameter & p) {
	for (const LocationRule & r : LOCATION_RULES) {
		if (p.name != r.keyword)
			continue;
		const ZEK::Unit unit(r.unit);
		double value = p.value;
		if (p.IO_unit.baseId() == unit.baseId())
			value = p.get_value(unit);
		if (value >= r.minimum && value <= r.maximum)
			return std::string();
		return ZEK::MessageFormatter("Invalid value %1 %2 of parameter '%3': it must be in the range %4..%5 %6.")
				.arg(p.valueText(6)).arg(p.IO_unit.name()).arg(p.name).arg(r.minimum).arg(r.maximum).arg(r.unit).str();
	}
	return std::string();
}


ParameterRules::LocationRange ParameterRules::locationRange(const std::string & keyword) {
	for (const LocationRule & r : LOCATION_RULES) {
		if (keyword == r.keyword)
			return { r.minimum, r.maximum, r.unit };
	}
	throw ZEK::Exception(ZEK::MessageFormatter("'%1' is no location parameter.").arg(keyword),
						 "[ParameterRules::locationRange]");
}


std::string ParameterRules::choiceProblem(const std::string & owner, const std::string & keyword, int value) {
	for (const ChoiceRule & r : CHOICE_RULES) {
		if (owner != r.owner || keyword != r.keyword)
			continue;
		std::string allowed;
		int count = 0;
		for (const char * meaning : r.meanings) {
			if (meaning == nullptr)
				break;
			if (count > 0)
				allowed += ", ";
			allowed += ZEK::MessageFormatter("%1 (%2)").arg(count).arg(meaning).str();
			++count;
		}
		if (value >= 0 && value < count)
			return std::string();
		return ZEK::MessageFormatter("Invalid value %1 of '%2': allowed are %3.").arg(value).arg(keyword).arg(allowed).str();
	}
	return std::string();
}

} // namespace KORVINA
