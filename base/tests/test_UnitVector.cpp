#include <ZEK/UnitVector.h>
#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using ZEK::Unit;
using ZEK::UnitVector;

namespace {

UnitVector makeVector(const std::string & unit, const std::vector<double> & values) {
	UnitVector v;
	v.m_unit = Unit(unit);
	v.m_data = values;
	return v;
}

/*! Runs f and returns the newest message and location of the ZEK::Exception it throws. */
template <typename F>
std::string exceptionText(F f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		return std::string(ex.what()) + " " + ex.messageStack().back().m_location;
	}
	return "no exception";
}

} // namespace


TEST(UnitVector, ConvertOrdinaryUnits) {
	UnitVector v = makeVector("C", {0, 20, -273.15});
	v.convert(Unit("K"));
	EXPECT_EQ(v.m_unit.name(), "K");
	EXPECT_DOUBLE_EQ(v.m_data[0], 273.15);
	EXPECT_DOUBLE_EQ(v.m_data[1], 293.15);
	EXPECT_DOUBLE_EQ(v.m_data[2], 0);

	v = makeVector("mm", {10, 25});
	v.convert(Unit("cm"));
	EXPECT_EQ(v.m_unit.name(), "cm");
	EXPECT_DOUBLE_EQ(v.m_data[0], 1);
	EXPECT_DOUBLE_EQ(v.m_data[1], 2.5);

	// to the unit it already has: nothing changes, also for an empty vector
	v = makeVector("h", {1.5});
	v.convert(Unit("h"));
	EXPECT_EQ(v.m_data, std::vector<double>{1.5});
	UnitVector empty = makeVector("K", {});
	empty.convert(Unit("K"));
	empty.convert(Unit("C"));
	EXPECT_TRUE(empty.m_data.empty());
	EXPECT_EQ(empty.m_unit.name(), "C");

	// units of different groups: values and unit unchanged
	v = makeVector("C", {20});
	EXPECT_THROW(v.convert(Unit("m")), ZEK::Exception);
	EXPECT_EQ(v.m_unit.name(), "C");
	EXPECT_EQ(v.m_data, std::vector<double>{20});
}


TEST(UnitVector, ConvertSpecialUnits) {
	struct Case { const char * from; const char * to; double value; double expected; };
	const Case cases[] = {
		{ "kg/m3", "log(g/m3)", 0.001, 0 },
		{ "kg/m3", "log(g/m3)", 0, -50 },			// clipped, no exception
		{ "kg/m3", "log(kg/m3)", -1, -50 },
		{ "kg/m3", "log(mg/m3)", 1e-3, 3 },
		{ "g/m3", "log(\xC2\xB5g/m3)", 1, 6 },		// µg, through the base unit kg/m3
		{ "log(kg/m3)", "kg/m3", -60, 1e-50 },		// clipped, no exception
		{ "log(g/m3)", "kg/m3", -50, 1e-50 },		// clipped value is not divided
		{ "log(kg/m3)", "kg/m3", -3, 1e-3 },
		{ "log(g/m3)", "g/m3", 2, 100 },
		{ "log(mg/m3)", "log(g/m3)", 3, 0 },
		{ "sqrt(h)", "s", 2, 14400 },
		{ "sqrt(s)", "min", 60, 60 },
		{ "h", "sqrt(h)", 4, 2 },
		{ "s", "sqrt(s)", 0, 0 },
	};
	for (const Case & c : cases) {
		UnitVector v = makeVector(c.from, {c.value});
		v.convert(Unit(c.to));
		EXPECT_EQ(v.m_unit.name(), c.to);
		EXPECT_NEAR(v.m_data[0], c.expected, 1e-12*std::max(1.0, std::fabs(c.expected)))
				<< c.from << " -> " << c.to << ": " << c.value;
	}

	UnitVector v = makeVector("s", {4, -1, 9});
	EXPECT_EQ(exceptionText([&]{ v.convert(Unit("sqrt(s)")); }),
			  "Conversion error (square-root of negative number)! [UnitVector::convert_special]");
	// converted values stay converted, the unit stays the old one
	EXPECT_EQ(v.m_unit.name(), "s");
	EXPECT_EQ(v.m_data, (std::vector<double>{2, -1, 9}));

	// exponents above 50 are still refused by the checked power function
	v = makeVector("log(kg/m3)", {60});
	EXPECT_THROW(v.convert(Unit("kg/m3")), ZEK::Exception);
}


TEST(UnitVector, Read) {
	UnitVector v;
	v.m_name = "Steps";
	v.read("10 20\t20\nmm", true);
	EXPECT_EQ(v.m_unit.name(), "m");
	ASSERT_EQ(v.m_data.size(), 3u);
	EXPECT_DOUBLE_EQ(v.m_data[0], 0.01);
	EXPECT_DOUBLE_EQ(v.m_data[1], 0.02);
	EXPECT_DOUBLE_EQ(v.m_data[2], 0.02);
	EXPECT_EQ(v.m_name, "Steps");

	// no unit word: the previous unit stays and the values are not converted
	v.read("1 2 3", true);
	EXPECT_EQ(v.m_unit.name(), "m");
	EXPECT_EQ(v.m_data, (std::vector<double>{1, 2, 3}));

	// unit word without conversion: unit becomes "undefined", values as read
	v.read("1.5 2 C", false);
	EXPECT_EQ(v.m_unit.id(), 0u);
	EXPECT_EQ(v.m_data, (std::vector<double>{1.5, 2}));

	v.read("20 C", true);
	EXPECT_EQ(v.m_unit.name(), "K");
	EXPECT_DOUBLE_EQ(v.m_data[0], 293.15);

	EXPECT_EQ(exceptionText([&]{ v.read("1 2 abc", true); }), "Invalid vector unit 'abc'! [UnitVector::read]");
	// a decimal comma is named as such, also where no unit is converted (",0003" is no unit)
	for (bool convert : { true, false })
		EXPECT_EQ(exceptionText([&]{ v.read("0.0003 0,0003 0.1 m", convert); }),
				  "'0,0003' is not one number (with '.' as decimal point). [UnitVector::read]");
	EXPECT_EQ(exceptionText([&]{ v.read("1,0", true); }),
			  "'1,0' is not one number (with '.' as decimal point). [UnitVector::read]");
	// a separator or a prefix glued to a number makes a word that is no number; a glued unit still reads
	const struct { const char * text; const char * message; } notOneNumber[] = {
		{ "1;2", "'1;2' is not one number (with '.' as decimal point)." },
		{ "0x1 m", "'0x1' is not one number (with '.' as decimal point)." },
		{ "0.1 2;3 4", "'2;3' is not one number (with '.' as decimal point)." },
		{ "1 nan", "'nan' is not a finite number." },
		{ "inf 2 m", "'inf' is not a finite number." },
		{ "-INF", "'-INF' is not a finite number." },
	};
	for (const auto & c : notOneNumber)
		for (bool convert : { true, false })
			EXPECT_EQ(exceptionText([&]{ v.read(c.text, convert); }), std::string(c.message) + " [UnitVector::read]")
					<< c.text;
	// a number a double cannot hold is named wherever it stands, it is neither dropped nor taken for the unit
	const struct { const char * text; const char * message; } outOfRange[] = {
		{ "0.5 1e400", "'1e400' is not a finite number." },
		{ "0.5 1e400 m", "'1e400' is not a finite number." },
		{ "0.5 1e400 0.5", "'1e400' is not a finite number." },
		{ "1e400", "'1e400' is not a finite number." },
		{ "1 -1e999 m", "'-1e999' is not a finite number." },
		{ "1 1e999mm", "'1e999' is not a finite number." },
		{ "0.5 1e-400 m", "'1e-400' is too close to zero to be held (it would be read as 0)." },
		{ "-2.5e-999", "'-2.5e-999' is too close to zero to be held (it would be read as 0)." },
	};
	for (const auto & c : outOfRange)
		for (bool convert : { true, false })
			EXPECT_EQ(exceptionText([&]{ v.read(c.text, convert); }), std::string(c.message) + " [UnitVector::read]")
					<< c.text;
	// the ends of the range itself still read, so does zero written with a tiny exponent
	v.read("1.7976931348623157e308 4.9e-324 0.0e-400 m", true);
	EXPECT_EQ(v.m_data, (std::vector<double>{ 1.7976931348623157e308, 4.9e-324, 0 }));

	v.read("20C", true);
	EXPECT_EQ(v.m_unit.name(), "K");
	EXPECT_DOUBLE_EQ(v.m_data[0], 293.15);
	const std::string noValues = "Error reading vector data. String was empty or did not contain any values "
								 "(started with string or similar)! [UnitVector::read]";
	EXPECT_EQ(exceptionText([&]{ v.read("mm 1 2", true); }), noValues);
	EXPECT_EQ(exceptionText([&]{ v.read("", false); }), noValues);
	EXPECT_TRUE(v.m_data.empty());
}
