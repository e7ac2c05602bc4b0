/*
 * Checks how a named value with a unit is stored, converted, read from text and compared with
 * bounds, and how the simpler flag and integer holders are set. A parameter keeps its value in the
 * base unit of its unit's group and remembers the unit it was given in, so many tests write in one
 * unit and then look at both sides. Failures reach the caller in two ways that the tests keep
 * apart: set() returns false with an optional text, while unknown units, impossible conversions on
 * reading and violated bounds throw.
 */
#include <ZEK/Parameter.h>
#include <ZEK/Flag.h>
#include <ZEK/IntParameter.h>
#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

using ZEK::Exception;
using ZEK::Parameter;
using ZEK::Unit;

namespace {

/*! Runs f, expects a ZEK::Exception and returns "message|location" of its newest entry. */
template <typename F>
std::string errorOf(F f) {
	try {
		// Only ZEK exceptions are turned into text; another exception type leaves this function
		// and fails the running test.
		f();
	}
	catch (const Exception & ex) {
		return std::string(ex.what()) + "|" + ex.messageStack().back().m_location;
	}
	// Has no '|', so it cannot equal a flattened error; tests compare with it to state that
	// nothing was thrown.
	return "<no exception>";
}

} // namespace


TEST(Parameter, StoresValueInBaseUnit) {
	const Parameter p("Thickness", 20, "mm");
	EXPECT_EQ(p.name, "Thickness");
	// The public field holds metres: 20 mm * 0.001 = 0.02. get_value() without a unit converts
	// back to the unit given, hence 20 again below.
	EXPECT_DOUBLE_EQ(p.value, 0.02);
	EXPECT_EQ(p.IO_unit.name(), "mm");
	EXPECT_EQ(p.unit().name(), "m");
	EXPECT_DOUBLE_EQ(p.get_value(), 20);
	EXPECT_DOUBLE_EQ(p.get_value(Unit("cm")), 2);
	EXPECT_EQ(p.toString(), "Thickness = 20 mm");
	EXPECT_EQ(p.toString(true), "20 mm");

	const Parameter t("Temperature", 20, Unit("C"));
	// Temperatures need an offset and not just a factor: 20 + 273.15 = 293.15 K.
	EXPECT_DOUBLE_EQ(t.value, 293.15);
	EXPECT_EQ(t.toString(), "Temperature = 20 C");
	EXPECT_DOUBLE_EQ(t.get_value(Unit("K")), 293.15);

	// the undefined unit stores the value unchanged
	const Parameter u("Count", 7.5, "undefined");
	EXPECT_EQ(u.value, 7.5);
	EXPECT_EQ(u.toString(), "Count = 7.5 undefined");

	EXPECT_EQ(errorOf([] { Parameter q("X", 1, "furlong"); }), "Unit 'furlong' not found.|[Unit::Unit]");

	Parameter def;
	EXPECT_TRUE(def.name.empty());
	EXPECT_EQ(def.value, 0);
	EXPECT_EQ(def.IO_unit.id(), 0u);
}


TEST(Parameter, GetValueChainsConversionFailure) {
	const Parameter p("Thickness", 20, "mm");
	try {
		// The conversion starts from the stored base value, so the inner message names [m]
		// although the parameter was given in mm.
		p.get_value(Unit("s"));
		FAIL() << "no exception";
	}
	catch (const Exception & ex) {
		std::vector<std::string> stack;
		// The whole stack is collected because errorOf() shows only the newest entry. The cause
		// comes first, the context added by get_value() after it.
		for (const auto & e : ex.messageStack())
			stack.push_back(e.m_message + "|" + e.m_location);
		EXPECT_EQ(stack, (std::vector<std::string>{
					  "Can't relate unit [m] to [s]!|[UnitList::relate_units]",
					  "Error converting unit in parameter 'Thickness'.|[Parameter::get_value]"}));
	}
}


TEST(Parameter, GetValueOrSkipsUnsetParameters) {
	// The fields are filled by hand and the name stays empty: the missing name alone marks a
	// parameter as not set, whatever value and unit hold.
	Parameter p;
	p.value = 5;
	p.IO_unit = Unit("m");
	// not set: the default comes back, no conversion is tried (s and m are unrelated)
	EXPECT_EQ(p.get_value_or(Unit("s"), -1), -1);
	p.name = "Length";
	// With a name the value is converted: 5 is already in metres, which gives 500 cm. From here on
	// the default no longer covers an unrelated unit, and the next call throws.
	EXPECT_DOUBLE_EQ(p.get_value_or(Unit("cm"), -1), 500);
	EXPECT_NE(errorOf([&] { p.get_value_or(Unit("s"), -1); }), "<no exception>");
}


TEST(Parameter, SetOverloads) {
	Parameter p("Old", 1, "m");
	// Without a unit the number is stored as it is, and the former unit m is replaced by a default
	// one.
	p.set("Plain", 42);
	EXPECT_EQ(p.name, "Plain");
	EXPECT_EQ(p.value, 42);
	EXPECT_EQ(p.IO_unit, Unit());

	std::string err;
	EXPECT_TRUE(p.set("Flow", 1, Unit("l/m2h"), &err));
	EXPECT_EQ(p.name, "Flow");
	EXPECT_EQ(p.IO_unit.name(), "L/m2h");
	// The base unit counts per second, so 1 per hour becomes 1/3600. The unit also comes back in
	// its listed spelling, with a capital L.
	EXPECT_DOUBLE_EQ(p.value, 1.0 / 3600);
	EXPECT_TRUE(err.empty());

	// This overload leaves the name alone. The logarithm is undone for storage, 10^-2 = 0.01, and
	// taken again by get_value().
	EXPECT_TRUE(p.set(-2, Unit("log(kg/m3)")));
	EXPECT_EQ(p.name, "Flow");
	EXPECT_DOUBLE_EQ(p.value, 0.01);
	EXPECT_DOUBLE_EQ(p.get_value(), -2);

	// failed conversion: false, the failure's text, the value kept as given
	EXPECT_FALSE(p.set(60, Unit("log(kg/m3)"), &err));
	EXPECT_EQ(err, "Exponent too large in power function, exponent = 60");
	// After this failure the field holds 60 in the logarithmic unit and not a base value, so the
	// result must be checked before value is used.
	EXPECT_EQ(p.value, 60);
	EXPECT_EQ(p.IO_unit.name(), "log(kg/m3)");
	EXPECT_FALSE(p.set("C", 100, Unit("log(g/m3)"))); // no error text wanted
}


TEST(Parameter, SetFromText) {
	// The unit column is the spelling expected back. No blank is needed before the unit, a tab
	// separates as well, and words after the unit are ignored: -1.5e3 mm is -1500 mm, stored as
	// -1.5 m.
	struct { const char * text; double value; const char * unit; } good[] = {
		{"20 C", 293.15, "C"},
		{"  -1.5e3 mm", -1.5, "mm"},
		{"20C", 293.15, "C"},
		{"5 cm and more words", 0.05, "cm"},
		{"1\tl/m2s", 1, "L/m2s"},
	};
	for (const auto & c : good) {
		Parameter p;
		std::string err;
		EXPECT_TRUE(p.set("Value", c.text, &err)) << c.text << ": " << err;
		EXPECT_EQ(p.name, "Value");
		EXPECT_NEAR(p.value, c.value, 1e-12) << c.text;
		EXPECT_EQ(p.IO_unit.name(), c.unit) << c.text;
	}

	// Number and unit are both required, in that order; "20" fails for want of a unit.
	const char * bad[] = {"20", "", "C 20", "abc", "  "};
	for (const char * text : bad) {
		// Starts with contents of its own, so that a partly applied set() would show.
		Parameter p("Old", 3, "m");
		std::string err;
		EXPECT_FALSE(p.set("New", text, &err)) << text;
		EXPECT_EQ(err, "Error reading parameter from string '" + std::string(text) + "'.");
		EXPECT_EQ(p.name, "Old");
		EXPECT_EQ(p.value, 3);
		EXPECT_EQ(p.IO_unit.name(), "m");
		EXPECT_FALSE(p.set("New", text)); // without error text
	}

	// a decimal comma is named, not read as a number followed by a unit ",6"
	const std::pair<const char *, std::string> commas[] = { {"0,6 W/mK", "0,6"}, {"0,6", "0,6"},
															 {" 1,5e3 kg/m3", "1,5e3"} };
	for (const auto & c : commas) {
		Parameter p("Old", 3, "m");
		std::string err;
		EXPECT_FALSE(p.set("New", c.first, &err)) << c.first;
		// Only the number-like piece is quoted, without leading blanks or the unit: " 1,5e3 kg/m3"
		// gives '1,5e3'.
		EXPECT_EQ(err, "'" + c.second + "' is not one number (with '.' as decimal point).");
		EXPECT_EQ(p.name, "Old");
		EXPECT_EQ(p.value, 3);
	}

	// a number a double cannot hold is named, the parameter stays unchanged
	const std::pair<const char *, std::string> outOfRange[] = {
		{"1e400 C", "'1e400' is not a finite number."}, {" -1e999C", "'-1e999' is not a finite number."},
		{"1e-400 m", "'1e-400' is too close to zero to be held (it would be read as 0)."} };
	for (const auto & c : outOfRange) {
		Parameter p("Old", 3, "m");
		std::string err;
		EXPECT_FALSE(p.set("New", c.first, &err)) << c.first;
		EXPECT_EQ(err, c.second);
		EXPECT_EQ(p.name, "Old");
		EXPECT_EQ(p.value, 3);
	}

	// an unknown unit throws and leaves the parameter unchanged
	Parameter p("Old", 3, "m");
	EXPECT_EQ(errorOf([&] { p.set("New", std::string("20 degC")); }), "Unit 'degC' not found.|[Unit::Unit]");
	EXPECT_EQ(p.name, "Old");
	EXPECT_EQ(p.value, 3);

	// conversion failure reported through the result
	std::string err;
	// Here the text itself is readable and only the conversion fails, so the new name is already
	// stored, unlike after the reading errors above.
	EXPECT_FALSE(p.set("Conc", "99 log(mg/m3)", &err));
	EXPECT_EQ(err, "Exponent too large in power function, exponent = 99");
	EXPECT_EQ(p.name, "Conc");
}


TEST(Parameter, ClearAndToStringOfSpecialValues) {
	Parameter p("Thickness", 20, "mm");
	p.clear();
	EXPECT_TRUE(p.name.empty());
	EXPECT_EQ(p.value, 0);
	EXPECT_EQ(p.IO_unit.id(), 0u);

	Parameter n("N", std::numeric_limits<double>::quiet_NaN(), "m");
	EXPECT_EQ(n.toString(), "N = 1.#QNAN m");
	Parameter big("Big", 1234567, "J");
	// Text output keeps six significant digits, so 1234567 cannot be recovered from it.
	EXPECT_EQ(big.toString(true), "1.23457e+06 J");
}


TEST(Parameter, TestComparesBaseValues) {
	const Parameter bound("T", 20, "C");
	// pass is indexed by the comparison type given to test(), and ops below must keep the same
	// order. 20 C is 293.15 K, so the first row lies exactly on the bound; NaN fails all four
	// comparisons.
	struct { double kelvin; bool pass[4]; } cases[] = {
		//            <      <=     >=     >
		{293.15,   {false, true,  true,  false}},
		{293.0,    {true,  true,  false, false}},
		{300.0,    {false, false, true,  true}},
		{std::numeric_limits<double>::quiet_NaN(), {false, false, false, false}},
	};
	const char * ops[] = {"<", "<=", ">=", ">"};
	for (const auto & c : cases) {
		const Parameter p("T", c.kelvin, "K");
		for (int type = 0; type < 4; ++type) {
			const std::string err = errorOf([&] { p.test(bound, type); });
			if (c.pass[type])
				EXPECT_EQ(err, "<no exception>") << c.kelvin << " " << ops[type];
			else
				EXPECT_EQ(err, std::string("Parameter 'T' out of range (must be ") + ops[type] + " 20 C).|[Parameter::test]")
					<< c.kelvin;
		}
		// unknown comparison types pass without a comparison
		EXPECT_EQ(errorOf([&] { p.test(bound, 4); }), "<no exception>");
		EXPECT_EQ(errorOf([&] { p.test(bound, -1); }), "<no exception>");
	}
}


TEST(Parameter, RangeChecks) {
	// The object tested is the one the names speak of: checkIfValueIsLowerBound() demands that it
	// is <= the argument, checkIfValueIsUpperBound() that it is >=. So 300 K passes as lower bound
	// of 30 C (303.15 K) and fails for 20 C (293.15 K).
	const Parameter p("Temperature", 300, "K");

	// bound in another unit of the same group
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsLowerBound(Parameter("Temperature", 30, "C"), true); }), "<no exception>");
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsUpperBound(Parameter("Temperature", 20, "C"), false); }), "<no exception>");
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsLowerBound(Parameter("Temperature", 20, "C"), true); }),
			  "Parameter 'Temperature' out of range (must be <= 20 C).|[Parameter::test]");
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsUpperBound(Parameter("Temperature", 30, "C"), true); }),
			  "Parameter 'Temperature' out of range (must be >= 30 C).|[Parameter::test]");

	// a value exactly on the bound passes inclusive and fails strict checks
	const Parameter onBound("Temperature", 300, "K");
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsLowerBound(onBound, true); }), "<no exception>");
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsUpperBound(onBound, true); }), "<no exception>");
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsLowerBound(onBound, false); }),
			  "Parameter 'Temperature' out of range (must be < 300 K).|[Parameter::test]");
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsUpperBound(onBound, false); }),
			  "Parameter 'Temperature' out of range (must be > 300 K).|[Parameter::test]");

	// unit from another group
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsLowerBound(Parameter("Temperature", 1, "m"), true); }),
			  "Invalid or unrecognized unit in parameter 'Temperature' (must be convertible into m)"
			  "|[Parameter::checkIfValueIsLowerBound]");
	// The message names the base unit m, even though the bound was given in mm.
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsUpperBound(Parameter("Temperature", 1, "mm"), true); }),
			  "Invalid or unrecognized unit in parameter 'Temperature' (must be convertible into m)"
			  "|[Parameter::checkIfValueIsUpperBound]");

	// parameter not given, or given under another name
	const Parameter unset;
	EXPECT_EQ(errorOf([&] { unset.checkIfValueIsLowerBound(Parameter("Temperature", 1, "C"), true); }),
			  "Temperature is required|[Parameter::checkIfValueIsLowerBound]");
	// The name is compared before the unit: kg/m3 does not fit a temperature either, yet the
	// missing parameter is what gets reported.
	EXPECT_EQ(errorOf([&] { p.checkIfValueIsUpperBound(Parameter("Density", 1, "kg/m3"), true); }),
			  "Density is required|[Parameter::checkIfValueIsUpperBound]");

	// a fraction in [0, 1]
	const Parameter fraction("Fraction", 0.4, "-");
	EXPECT_EQ(errorOf([&] {
		// Both ends are checked on the same object: 0.4 >= 0, then 0.4 <= 1.
		fraction.checkIfValueIsUpperBound(Parameter("Fraction", 0, "-"), true);
		fraction.checkIfValueIsLowerBound(Parameter("Fraction", 1, "-"), true);
	}), "<no exception>");
}


TEST(Flag, SetFromText) {
	struct { const char * text; bool state; } good[] = {
		{"1", true}, {"yes", true}, {"Yes", true}, {"TRUE", true}, {"true", true},
		{"0", false}, {"no", false}, {"NO", false}, {"False", false},
	};
	for (const auto & c : good) {
		ZEK::Flag f;
		// Starts from the opposite state, so the text has to change it.
		f.set("Old", !c.state);
		// In C++ a const char * converts to bool in preference to std::string, so without an
		// overload of its own a literal such as "no" would switch the flag on.
		f.set("Enabled", c.text);
		EXPECT_EQ(f.name, "Enabled");
		EXPECT_EQ(f.state, c.state) << c.text;
		f.set("Enabled", std::string(c.text));
		EXPECT_EQ(f.state, c.state) << c.text;
	}

	// Blanks are not trimmed, and neither abbreviations nor other numbers are accepted.
	const char * bad[] = {" true", "on", "", "yes ", "2", "t"};
	for (const char * text : bad) {
		ZEK::Flag f;
		f.set("Old", true);
		EXPECT_EQ(errorOf([&] { f.set("Enabled", text); }),
				  "Invalid value '" + std::string(text) + "' for flag 'Enabled'!|[Flag::set]");
		EXPECT_EQ(f.name, "Enabled"); // the name is stored before the text is checked
		EXPECT_TRUE(f.state);         // the state is kept
	}
}


TEST(IntParameter, Set) {
	// No unit or conversion is involved; negative numbers are stored unchanged.
	ZEK::IntParameter i;
	EXPECT_TRUE(i.name.empty());
	EXPECT_EQ(i.value, 0);
	i.set("Steps", -12);
	EXPECT_EQ(i.name, "Steps");
	EXPECT_EQ(i.value, -12);
}
