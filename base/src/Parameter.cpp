/*
 * Holds a named number together with the unit it was given in. Setting with a unit converts the
 * number from that IO unit into its base unit, and this base value is what gets stored and
 * compared. The getters and text functions convert back, by default into the IO unit. The bound
 * checks compare base values directly, so they first make sure that both sides share a base unit.
 */
#include <ZEK/Parameter.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/UnitList.h>

namespace ZEK {

Parameter::Parameter(const std::string & name_, double value_, const std::string & unitName) :
	Parameter(name_, value_, Unit(unitName))
{
}


Parameter::Parameter(const std::string & name_, double value_, const Unit & unit_) :
	name(name_), value(value_), IO_unit(unit_)
{
	// Unit id 0 is left unconverted, so the number is stored as given. An exception from the
	// conversion leaves the constructor.
	if (IO_unit.id() != 0)
		UnitList::instance().convert(IO_unit.id(), IO_unit.baseId(), value);
}


void Parameter::set(const std::string & name_, double value_) {
	name = name_;
	value = value_;
	IO_unit = Unit();
}


bool Parameter::set(const std::string & name_, double value_, const Unit & unit_, std::string * errmsg) {
	name = name_;
	return set(value_, unit_, errmsg);
}


// Reports a failed conversion through the return value and errmsg instead of an exception; errmsg
// may be null. The conversion works on a copy, so after a failure value holds the number as given,
// not a half-converted one.
bool Parameter::set(double value_, const Unit & unit_, std::string * errmsg) {
	value = value_;
	IO_unit = unit_;
	double converted = value_;
	try {
		UnitList::instance().convert(IO_unit.id(), IO_unit.baseId(), converted);
	}
	catch (Exception & ex) {
		if (errmsg != nullptr)
			*errmsg = ex.what();
		return false;
	}
	value = converted;
	return true;
}


// Expects a number followed by a unit name, as in "20 C". A number alone is refused, and text
// after the unit name is not looked at.
bool Parameter::set(const std::string & name_, const std::string & str, std::string * errmsg) {
	std::istringstream strm(str);
	strm.imbue(std::locale::classic());
	{
		std::string number;
		strm >> number;
		const std::string problem = numberRangeProblem(number.data(), number.data() + number.size());
		if (!problem.empty()) {
			if (errmsg != nullptr)
				*errmsg = problem;
			return false;
		}
		// Reading the first word may have left the stream in an end or fail state, which has to be
		// reset before the number is read again from the start.
		strm.clear();
		strm.seekg(0);
	}
	double val;
	std::string unitName;
	// a decimal comma would read as a number and a unit named ",6"
	if ((strm >> val) && strm.peek() == ',') {
		if (errmsg != nullptr) {
			std::istringstream words(str);
			std::string number;
			words >> number;
			*errmsg = MessageFormatter("'%1' is not one number (with '.' as decimal point).").arg(number).str();
		}
		return false;
	}
	if (!strm || !(strm >> unitName)) {
		if (errmsg != nullptr)
			*errmsg = MessageFormatter("Error reading parameter from string '%1'.").arg(str).str();
		return false;
	}
	const Unit u(unitName); // an unknown unit name throws, the parameter stays unchanged
	name = name_;
	return set(val, u, errmsg);
}


// The stored value is in the base unit, so the conversion starts from baseId() and not from the IO
// unit. A failure is rethrown with the parameter name added.
double Parameter::get_value(const Unit & targetUnit) const {
	double v = value;
	try {
		UnitList::instance().convert(IO_unit.baseId(), targetUnit.id(), v);
	}
	catch (Exception & ex) {
		throw Exception(ex, MessageFormatter("Error converting unit in parameter '%1'.").arg(name),
						"[Parameter::get_value]");
	}
	return v;
}


// Gives the number in the IO unit, which differs from the stored value whenever the IO unit is not
// the base unit.
double Parameter::get_value() const {
	return get_value(IO_unit);
}


// An empty name marks a parameter that was not set. The default is returned as it stands, so it
// must already be in targetUnit.
double Parameter::get_value_or(const Unit & targetUnit, double defaultValue) const {
	if (name.empty())
		return defaultValue;
	return get_value(targetUnit);
}


std::string Parameter::valueText(int minPrecision) const {
	return valueTextInUnit(value, IO_unit, minPrecision);
}


// Looks for a short text in the IO unit that gives exactly baseValue when it is read and converted
// back.
std::string valueTextInUnit(double baseValue, const Unit & ioUnit, int minPrecision) {
	// No conversion is needed without a unit or in the base unit, and a value that is not finite
	// cannot be matched by reading back.
	if (ioUnit.id() == 0 || ioUnit.id() == ioUnit.baseId() || !std::isfinite(baseValue))
		return roundTripText(baseValue, minPrecision);
	double ioValue = baseValue;
	try {
		UnitList::instance().convert(ioUnit.baseId(), ioUnit.id(), ioValue);
	}
	catch (Exception &) {
		return roundTripText(baseValue, minPrecision);
	}
	if (!std::isfinite(ioValue))
		return roundTripText(ioValue, minPrecision);
	// the text is read back in the IO unit and converted into the base unit, as the readers do;
	// the conversion back may miss the value the user gave by a unit in the last place, so its
	// neighbours are tried as well
	const double candidates[] = { ioValue, std::nextafter(ioValue, HUGE_VAL), std::nextafter(ioValue, -HUGE_VAL),
		std::nextafter(std::nextafter(ioValue, HUGE_VAL), HUGE_VAL),
		std::nextafter(std::nextafter(ioValue, -HUGE_VAL), -HUGE_VAL) };
	const int maxPrecision = std::numeric_limits<double>::max_digits10;
	// Tries the requested precision first and then jumps to the digits where a double can need
	// them: a minPrecision of 6 gives 6, 15, 16, 17. Values below 1 start at 1; above the maximum
	// the loop is skipped.
	for (int precision = std::max(1, minPrecision); precision <= maxPrecision;
		 precision = precision < 15 ? 15 : precision + 1)
	{
		// The directly converted value comes first, so a neighbour is used only if it fails at the
		// same precision.
		for (double candidate : candidates) {
			std::ostringstream strm;
			strm.imbue(std::locale::classic());
			strm.precision(precision);
			strm << candidate;
			const std::string text = strm.str();
			double readBack = string2val<double>(text);
			try {
				UnitList::instance().convert(ioUnit.id(), ioUnit.baseId(), readBack);
			}
			catch (Exception &) {
				return roundTripText(ioValue, minPrecision);
			}
			// Exact comparison is intended here, as the text must restore the same double.
			if (readBack == baseValue)
				return text;
		}
	}
	return roundTripText(ioValue, minPrecision);
}


// Returns the unit of the stored value, not the IO unit.
Unit Parameter::unit() const {
	return Unit(IO_unit.baseId());
}


void Parameter::clear() {
	*this = Parameter();
}


std::string Parameter::toString(bool valueOnly) const {
	std::string s;
	if (!valueOnly)
		s = name + " = ";
	s += valueToString<double>(get_value(IO_unit));
	s += " ";
	s += IO_unit.name();
	return s;
}


// Compares the stored base values without looking at units, so callers must ensure that both
// belong to the same base unit. With 5 against a bound of 5, LESS throws and LESS_EQUAL passes.
void Parameter::test(const Parameter & bound, int comparisonType) const {
	const char * fmt;
	bool passed;
	// every comparison with a not-a-number value is false, so such a value fails every type
	switch (comparisonType) {
		case LESS :
			passed = value < bound.value;
			fmt = "Parameter '%1' out of range (must be < %2 %3).";
			break;
		case LESS_EQUAL :
			passed = value <= bound.value;
			fmt = "Parameter '%1' out of range (must be <= %2 %3).";
			break;
		case GREATER_EQUAL :
			passed = value >= bound.value;
			fmt = "Parameter '%1' out of range (must be >= %2 %3).";
			break;
		case GREATER :
			passed = value > bound.value;
			fmt = "Parameter '%1' out of range (must be > %2 %3).";
			break;
		// An unknown comparison type is accepted without any check.
		default :
			return;
	}
	// The bound is reported in its own IO unit, the one it was written in.
	if (!passed)
		throw Exception(MessageFormatter(fmt).arg(name).arg(bound.get_value(bound.IO_unit)).arg(bound.IO_unit),
						"[Parameter::test]");
}


namespace {

/*! Common part of the range checks: the parameter must be set under the bound's
	name and its unit must belong to the bound's unit group.
*/
void checkBoundPreconditions(const Parameter & p, const Parameter & bound, const char * location) {
	if (p.name.empty() || p.name != bound.name)
		throw Exception(bound.name + " is required", location);
	// Equal base units are what makes the plain number comparison in test() meaningful.
	if (p.IO_unit.baseId() != bound.IO_unit.baseId())
		throw Exception("Invalid or unrecognized unit in parameter '" + bound.name
						+ "' (must be convertible into " + Unit(bound.IO_unit.baseId()).name() + ")", location);
}

} // namespace


// This parameter is the lower side: it must lie below the given bound, or may equal it if
// inclusive.
void Parameter::checkIfValueIsLowerBound(const Parameter & bound, bool inclusive) const {
	checkBoundPreconditions(*this, bound, "[Parameter::checkIfValueIsLowerBound]");
	test(bound, inclusive ? LESS_EQUAL : LESS);
}


void Parameter::checkIfValueIsUpperBound(const Parameter & bound, bool inclusive) const {
	checkBoundPreconditions(*this, bound, "[Parameter::checkIfValueIsUpperBound]");
	test(bound, inclusive ? GREATER_EQUAL : GREATER);
}

} // namespace ZEK
