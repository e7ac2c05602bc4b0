/*
 * Checks the table of physical units, the conversions between them, the small unit handle that
 * refers to a table entry by id, and a list that owns the objects put into it. A conversion looks
 * up both ids, requires a common base unit, and then adds, multiplies or applies a root or
 * logarithm rule. Most tests use the built-in table behind UnitList::instance(); those on reading
 * tables and on unusual factors fill lists of their own from a string stream. Expected failures
 * are compared as one text made of message and location, so changing either in the library breaks
 * these tests.
 */
#include <ZEK/Unit.h>
#include <ZEK/UnitList.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

using ZEK::Exception;
using ZEK::Unit;
using ZEK::UnitData;
using ZEK::UnitList;

namespace {

/*! Runs f, expects a ZEK::Exception and returns "message|location" of its newest entry. */
template <typename F>
std::string errorOf(F f) {
	try {
		f();
	}
	catch (const Exception & ex) {
		return std::string(ex.what()) + "|" + ex.messageStack().back().m_location;
	}
	// A call that throws nothing yields this text, which matches none of the expected errors, so a
	// missing exception fails the comparison instead of passing unnoticed.
	return "<no exception>";
}

double convert(double value, const char * from, const char * to) {
	UnitList::instance().convert(Unit(from).id(), Unit(to).id(), value);
	return value;
}

} // namespace


TEST(UnitList, BuiltInTableLayout) {
	const UnitList & list = UnitList::instance();
	// The size is repeated elsewhere in this file: 266 serves as the first id outside the table,
	// and the expected messages name the range 0..265. Adding a unit means changing those places,
	// the last id of Kh and possibly the counts below; inserting it in the middle also shifts the
	// ids after it.
	ASSERT_EQ(list.size(), 266u);
	unsigned int baseUnits = 0, specialUnits = 0;
	for (unsigned int i = 0; i < list.size(); ++i) {
		const UnitData & u = list.retrieve(i);
		EXPECT_EQ(u.m_id, i);
		// A base unit refers to itself and has operation 0, so a unit reaches its base in one
		// step, with no chain to follow.
		const UnitData & base = list.retrieve(u.m_baseUnit);
		EXPECT_EQ(base.m_baseUnit, base.m_id) << u.m_name;
		EXPECT_EQ(base.m_operation, 0u) << u.m_name;
		if (u.m_id == u.m_baseUnit)
			++baseUnits;
		if (u.m_operation == UnitData::OP_SPECIAL)
			++specialUnits;
	}
	EXPECT_EQ(baseUnits, 80u);
	EXPECT_EQ(specialUnits, 6u);

	struct { const char * name; unsigned int id; const char * base; } ids[] = {
		{"undefined", 0, "undefined"}, {"m", 1, "m"}, {"mm", 2, "m"}, {"L", 13, "m3"}, {"s", 14, "s"},
		{"sqrt(h)", 20, "s"}, {"ms", 21, "s"}, {"C", Unit("K").id() + 1, "K"}, {"%", Unit("---").id() + 1, "---"},
		{"log(\xC2\xB5g/m3)", Unit("kg/m3").id() + 13, "kg/m3"}, {"Kh", 265, "Kh"},
	};
	for (const auto & e : ids) {
		const Unit u(e.name);
		EXPECT_EQ(u.id(), e.id) << e.name;
		EXPECT_EQ(u.name(), e.name);
		EXPECT_EQ(u.baseId(), Unit(e.base).id()) << e.name;
	}
	// "-" is a base unit of its own, not the dimensionless "---"
	EXPECT_NE(Unit("-").baseId(), Unit("---").id());
}


TEST(UnitList, ConvertsValues) {
	// Root and logarithm units can be traced through their plain unit. 2 sqrt(h) are 2*2 = 4 h, or
	// 14400 s. 1 log(mg/m3) is 10 mg/m3 = 1e-5 kg/m3, whose logarithm is -5.
	struct { double value; const char * from; const char * to; double expected; } cases[] = {
		{20, "C", "K", 293.15},
		{20, "K", "C", -253.15},
		{20, "C", "C", 20},
		{2, "sqrt(h)", "s", 14400},
		{3, "sqrt(s)", "s", 9},
		{14400, "s", "sqrt(h)", 2},
		{1, "sqrt(h)", "sqrt(s)", 60},
		{-3, "log(kg/m3)", "kg/m3", 0.001},
		{0, "log(g/m3)", "kg/m3", 0.001},
		{1, "kg/m3", "log(\xC2\xB5g/m3)", 9},
		{1, "log(mg/m3)", "log(kg/m3)", -5},
		{1, "h", "d", 1.0 / 24},
		{5, "mm", "cm", 0.5},
		{1, "a", "s", 3.1536e7},
		{1, "ms", "min", 1.0 / 60000},
		{1, "kg/m3", "kg/L", 0.001},     // 1 kg/m3 = 0.001 kg/L
		{1, "kg/m3", "mg/L", 1000},      // 1 kg/m3 = 1000 mg/L
		{1, "kg/L", "g/L", 1000},
		{2, "mg/L", "g/m3", 2},
		{1, "L/m2s", "mm/h", 3600},
		{1, "l/m2h", "L/m2s", 1.0 / 3600}, // alias spelling
		{50, "%", "---", 0.5},
		{1, "bar", "kPa", 100},
		{180, "Deg", "Rad", 180 / 57.2958},
		{1, "kWh", "kJ", 3600},
	};
	for (const auto & c : cases) {
		const double v = convert(c.value, c.from, c.to);
		// The tolerance is relative for expected values above 1 and absolute below, so it does not
		// shrink to nothing for results near zero.
		EXPECT_NEAR(v, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)))
			<< c.value << " " << c.from << " -> " << c.to;
	}
}


TEST(UnitList, RelatesUnits) {
	const UnitList & list = UnitList::instance();
	// The operation codes seen here are 0 for equal units, 1 for adding, 3 for multiplying and 5
	// for a root or logarithm, where the factor carries no information. Subtraction and division
	// come back as adding a negative number or multiplying by a fraction: K to C is adding
	// -273.15, h to d is multiplying by 3600/86400.
	struct { const char * from; const char * to; double factor; unsigned int op; } cases[] = {
		{"K", "C", -273.15, 1},
		{"C", "K", 273.15, 1},
		{"h", "d", 3600.0 / 86400, 3},
		{"mm", "cm", 0.001 * 100, 3},
		{"m", "cm", 100, 3},
		{"min", "s", 60, 3},
		{"m", "m", 1, 0},
		{"s", "sqrt(s)", 1, 5},
		{"log(g/m3)", "mg/m3", 1, 5},
	};
	for (const auto & c : cases) {
		// Start values that no case expects reveal an output that relate_units leaves unset.
		double factor = -99;
		unsigned int op = 99;
		list.relate_units(*list.find(c.from), *list.find(c.to), factor, op);
		EXPECT_EQ(op, c.op) << c.from << " -> " << c.to;
		EXPECT_DOUBLE_EQ(factor, c.factor) << c.from << " -> " << c.to;
	}

	// Unit::relate_to reports equal units as a multiplication by 1
	double factor = 0;
	unsigned int op = 0;
	Unit("C").relate_to(Unit("C"), factor, op);
	EXPECT_EQ(op, 3u);
	EXPECT_EQ(factor, 1);
	Unit("C").relate_to(Unit("K"), factor, op);
	EXPECT_EQ(op, 1u);
	EXPECT_DOUBLE_EQ(factor, 273.15);
}


TEST(UnitList, ConversionErrors) {
	// The units fall into three kinds of failure: no common base unit, a value outside the domain
	// of root or logarithm, and an exponent too large for the power function. The loop also
	// requires that the value passed by reference is still the original one afterwards.
	struct { double value; const char * from; const char * to; const char * error; } cases[] = {
		{20, "C", "m", "Can't relate unit [C] to [m]!|[UnitList::relate_units]"},
		{1, "undefined", "m", "Can't relate unit [undefined] to [m]!|[UnitList::relate_units]"},
		{1, "m", "undefined", "Can't relate unit [m] to [undefined]!|[UnitList::relate_units]"},
		{-1, "s", "sqrt(s)", "Trying to take square root of negative number!|[UnitList::convert_special]"},
		{-1, "s", "sqrt(h)", "Trying to take square root of negative number!|[UnitList::convert_special]"},
		{0, "kg/m3", "log(g/m3)", "Trying to take logarithm of zero or negative number!|[UnitList::convert_special]"},
		{-2, "g/m3", "log(kg/m3)", "Trying to take logarithm of zero or negative number!|[UnitList::convert_special]"},
		{60, "log(kg/m3)", "kg/m3", "Exponent too large in power function, exponent = 60|[ZEK::f_pow10]"},
	};
	for (const auto & c : cases) {
		double v = c.value;
		EXPECT_EQ(errorOf([&] { UnitList::instance().convert(Unit(c.from).id(), Unit(c.to).id(), v); }), c.error)
			<< c.from << " -> " << c.to;
		EXPECT_EQ(v, c.value) << "value changed by a failed conversion";
	}
	// an id outside the list
	double v = 1;
	EXPECT_EQ(errorOf([&] { UnitList::instance().convert(1, 266, v); }),
			  "[UnitList::retrieve]  Unit index 266 out of range 0..265!|[UnitList::retrieve]");
}


// Every unit of the built-in table: a number given in it reaches the base unit with its order
// kept (a larger number is a larger value) or is refused; a square would turn -10 sqrt(h) into
// +100 h and store a negative entry as a positive one.
TEST(UnitList, EveryUnitKeepsTheOrderOfNumbersOrRefusesThem) {
	const UnitList & list = UnitList::instance();
	const double numbers[] = { -1e6, -10, -1, -1e-9, 0, 1e-9, 1, 10, 1e6 };
	int units = 0;
	int refused = 0;
	// Id 0 is the undefined unit and is skipped. The loop has no upper bound of its own and ends
	// when retrieve throws for the first id past the table.
	for (unsigned int id = 1;; ++id) {
		const UnitData * u = nullptr;
		try {
			u = &list.retrieve(id);
		}
		catch (const Exception &) {
			break;
		}
		++units;
		SCOPED_TRACE(u->m_name);
		double previous = -std::numeric_limits<double>::infinity();
		for (double n : numbers) {
			double v = n;
			try {
				list.convert(u->m_id, u->m_baseUnit, v);
			}
			catch (const Exception &) {
				++refused;
				EXPECT_EQ(v, n) << "value changed by a failed conversion";
				continue;
			}
			// The comparison is strict, so a conversion that clips two different numbers to one
			// result fails too. A refused number leaves previous untouched, and the next accepted
			// one is compared with the last accepted one.
			EXPECT_GT(v, previous) << n << " " << u->m_name << " gives " << v << " in the base unit";
			previous = v;
		}
	}
	// These two checks keep the test from passing emptily, by a loop that stops early or a table
	// in which nothing is refused.
	EXPECT_GT(units, 200);
	EXPECT_GT(refused, 0);

	// the root units refuse a negative number by name and take -0, 0 and positive ones
	for (const char * root : { "sqrt(s)", "sqrt(h)" }) {
		for (const char * target : { "s", "h", "sqrt(s)", "sqrt(h)" }) {
			if (std::string(target) == root)
				continue;	// no conversion at all
			double v = -2;
			EXPECT_EQ(errorOf([&] { UnitList::instance().convert(Unit(root).id(), Unit(target).id(), v); }),
					  std::string("A negative value cannot be given in the square-root unit '") + root
						  + "'.|[UnitList::convert_special]") << root << " -> " << target;
			EXPECT_EQ(v, -2);
		}
		// Negative zero compares equal to zero, so a check for values below 0 lets it through, and
		// the final comparison accepts either sign of zero.
		double z = -0.0;
		UnitList::instance().convert(Unit(root).id(), Unit("s").id(), z);
		EXPECT_EQ(z, 0);
	}
}


TEST(UnitList, RelateRulesOfATableWithOffsetsAndZeroFactors) {
	// a group mixing offset and factor units, and zero factors
	std::istringstream table("T + 10 Tp - 5 Tm * 2 Tx / 4 Td * 0 Tz / 0 Tq\n");
	// Entries tell how to get from the base to the unit: Tp = T + 10, Tm = T - 5, Tx = T*2, Td =
	// T/4. Relating two of them undoes the first and applies the second, so Tp to Tm is -10 - 5 =
	// -15 and Tx to Td is 1/2/4 = 0.125. An offset and a factor cannot be merged into one
	// operation, hence the refusals further down.
	UnitList list;
	ASSERT_TRUE(list.read(table, true));
	auto relate = [&list](const char * s, const char * t) {
		double factor = 0;
		unsigned int op = 0;
		list.relate_units(*list.find(s), *list.find(t), factor, op);
		return std::make_pair(op, factor);
	};
	EXPECT_EQ(relate("Tp", "Tm"), std::make_pair(1u, -15.0));
	EXPECT_EQ(relate("Tm", "Tp"), std::make_pair(1u, 15.0));
	EXPECT_EQ(relate("Tp", "T"), std::make_pair(1u, -10.0));
	EXPECT_EQ(relate("T", "Tm"), std::make_pair(1u, -5.0));
	EXPECT_EQ(relate("Tx", "Td"), std::make_pair(3u, 0.125));
	EXPECT_EQ(relate("Td", "T"), std::make_pair(3u, 4.0));
	EXPECT_EQ(relate("T", "Td"), std::make_pair(3u, 0.25));

	auto error = [&list](const char * s, const char * t) {
		return errorOf([&] {
			double factor;
			unsigned int op;
			list.relate_units(*list.find(s), *list.find(t), factor, op);
		});
	};
	EXPECT_EQ(error("Tp", "Tx"), "* and / operations not allowed when using + and - operations! "
								 "(tried to convert [Tp] to [Tx] )!|[UnitList::relate_units]");
	EXPECT_EQ(error("Td", "Tm"), "+ and - operations not allowed when using * and / operations! "
								 "(tried to convert [Td] to [Tm] )!|[UnitList::relate_units]");
	// Dividing by zero can arise in both directions: going to Tq applies its division by 0, and
	// leaving Tz has to undo a multiplication by 0.
	EXPECT_EQ(error("T", "Tq"), "Div by zero! (tried to convert [T] to [Tq] )!|[UnitList::relate_units]");
	EXPECT_EQ(error("Tz", "T"), "Div by zero! (tried to convert [Tz] to [T] )!|[UnitList::relate_units]");
	EXPECT_EQ(error("Tx", "Tq"), "Div by zero! (tried to convert [Tx] to [Tq] )!|[UnitList::relate_units]");
}


TEST(UnitList, ReadsTables) {
	UnitList list;
	// blank lines use no id, CR LF line ends are accepted, tabs separate
	std::istringstream table("a\t* 2 a2 / 4 a4\r\n\r\n   \nb\r\nc - 1.5 c1\n");
	// A line starts a group with its base unit, followed by triples of operator, factor and name.
	// Ids run on over the lines, so a, a2, a4 get 0 to 2, b gets 3, c and c1 get 4 and 5. The
	// signs + - * / are stored as operations 1 to 4.
	ASSERT_TRUE(list.read(table, true));
	ASSERT_EQ(list.size(), 6u);
	const char * names[] = {"a", "a2", "a4", "b", "c", "c1"};
	const unsigned int bases[] = {0, 0, 0, 3, 4, 4};
	const unsigned int ops[] = {0, 3, 4, 0, 0, 2};
	for (unsigned int i = 0; i < 6; ++i) {
		const UnitData & u = list.retrieve(i);
		EXPECT_EQ(u.m_name, names[i]);
		EXPECT_EQ(u.m_baseUnit, bases[i]) << names[i];
		EXPECT_EQ(u.m_operation, ops[i]) << names[i];
	}
	EXPECT_EQ(list.retrieve(5).m_factor, 1.5);
	// Comparing addresses shows that find returns the stored entry itself, not a copy.
	EXPECT_EQ(list.find("c1"), &list.retrieve(5));
	EXPECT_EQ(list.find("C1"), nullptr);   // case-sensitive

	// without overwrite a filled list is kept
	std::istringstream other("x\n");
	EXPECT_TRUE(list.read(other, false));
	EXPECT_EQ(list.size(), 6u);
	EXPECT_EQ(list.find("x"), nullptr);

	// with overwrite the list is replaced
	std::istringstream replacement("x * 3 y\n");
	EXPECT_TRUE(list.read(replacement, true));
	EXPECT_EQ(list.size(), 2u);
	EXPECT_EQ(list.find("a"), nullptr);
	EXPECT_EQ(list.find("y"), &list.retrieve(1));

	// an unreadable stream, and an empty table
	std::istringstream bad("z\n");
	bad.setstate(std::ios::failbit);
	UnitList empty;
	EXPECT_FALSE(empty.read(bad, true));
	std::istringstream blank("\n  \n");
	EXPECT_FALSE(empty.read(blank, true));
	// The upper bound in the message is the size minus one, which reads -1 for an empty list.
	EXPECT_EQ(errorOf([&] { empty.retrieve(0); }),
			  "[UnitList::retrieve]  Unit index 0 out of range 0..-1!|[UnitList::retrieve]");
}


TEST(UnitList, ReadRefusesDuplicateNames) {
	// The cases cover a name repeated as a base unit, repeated within one line, and first used as
	// a derived unit and later as a base.
	struct { const char * table; const char * error; } cases[] = {
		{"a * 2 b\na\n", "Duplicate unit 'a' defined.|[UnitList::read]"},
		{"a * 2 b / 3 b\n", "Duplicate unit 'b' defined.|[UnitList::read]"},
		{"a * 2 b\nb\n", "Duplicate unit 'b' defined.|[UnitList::read]"},
	};
	for (const auto & c : cases) {
		UnitList list;
		std::istringstream in(c.table);
		EXPECT_EQ(errorOf([&] { list.read(in, true); }), c.error) << c.table;
	}
}


TEST(Unit, LookupByNameAndId) {
	// The spellings l/m2s and l/m3h are mapped to the entries written with a capital L, so name()
	// returns the table's spelling, not the one passed in.
	EXPECT_EQ(Unit("l/m2s"), Unit("L/m2s"));
	EXPECT_EQ(Unit("l/m3h").name(), "L/m3h");
	EXPECT_EQ(Unit("undefined"), Unit(0u));
	EXPECT_EQ(Unit(), Unit(0u));
	EXPECT_NE(Unit("m"), Unit("mm"));
	EXPECT_EQ(UnitList::instance().find("l/m3d"), nullptr);

	EXPECT_EQ(errorOf([] { Unit u("l/m3d"); }), "Unit 'l/m3d' not found.|[Unit::Unit]");
	EXPECT_EQ(errorOf([] { Unit u("KG"); }), "Unit 'KG' not found.|[Unit::Unit]");
	EXPECT_EQ(errorOf([] { Unit u(""); }), "Unit '' not found.|[Unit::Unit]");
	EXPECT_EQ(errorOf([] { Unit u(266u); }), "Unit index 266 out of range 0..265.|[Unit::Unit]");
	EXPECT_EQ(Unit(265u).name(), "Kh");
}


TEST(Unit, FailedSetKeepsTheOldUnit) {
	Unit u("C");
	// The old unit survives only if the lookup succeeds before the new id is stored. The location
	// names set here, while the same failure in the constructor reports Unit::Unit.
	EXPECT_EQ(errorOf([&u] { u.set("Celsius"); }), "Unit 'Celsius' not found.|[Unit::set]");
	EXPECT_EQ(u.name(), "C");
	EXPECT_EQ(errorOf([&u] { u.set(1000u); }), "Unit index 1000 out of range 0..265.|[Unit::set]");
	EXPECT_EQ(u.name(), "C");
	u.set("h");
	EXPECT_EQ(u.name(), "h");
	u.set(1u);
	EXPECT_EQ(u.name(), "m");
}


TEST(Unit, MessageFormatterWritesTheName) {
	EXPECT_EQ(ZEK::MessageFormatter("Value in %1, shown in %2.").arg(Unit("kg/m3")).arg(Unit("l/m2s")).str(),
			  "Value in kg/m3, shown in L/m2s.");
}


TEST(UnitList, IntegralQuantity) {
	const UnitList & list = UnitList::instance();
	// The rule works on the name of the base unit: the time flag takes out s, the space flag m, m2
	// or m3, so kg/m2s gives kg/m2, kg/s or kg. W counts as J/s, and % turns into --- and then s.
	// With the space flag mm simply gives its base unit m, whereas kg/m3 and m are refused below
	// when time is asked for.
	struct { const char * unit; bool space, time; const char * result; } cases[] = {
		{"kg/m2s", false, true, "kg/m2"},
		{"kg/m2s", true, false, "kg/s"},
		{"kg/m2s", true, true, "kg"},
		{"g/m2h", false, true, "kg/m2"},     // works on the base unit
		{"kg/m3s", true, false, "kg/s"},
		{"kg/m3s", true, true, "kg"},
		{"kg/ms", false, true, "kg/m"},
		{"kg/ms", true, false, "kg/s"},
		{"kg/ms", true, true, "kg"},
		{"W", false, true, "J"},             // J/s
		{"kg/s", false, true, "kg"},
		{"m/s", false, true, "m"},
		{"%", false, true, "s"},
		{"kg/m3", true, false, "kg"},
		{"J/m2", true, false, "J"},
		{"mm", true, false, "m"},
		{"h", false, false, "h"},            // neither flag: unchanged, not the base unit
		{"C", false, false, "C"},
	};
	for (const auto & c : cases)
		EXPECT_EQ(list.integralQuantity(Unit(c.unit), c.space, c.time).name(), c.result)
			<< c.unit << " space " << c.space << " time " << c.time;

	EXPECT_EQ(errorOf([&] { list.integralQuantity(Unit("W/m2K"), false, true); }),
			  "Cannot obtain integral unit for base unit W/m2K.|[UnitList::integralQuantity]");
	EXPECT_EQ(errorOf([&] { list.integralQuantity(Unit("kg/m3"), true, true); }),
			  "Cannot obtain integral unit for base unit kg/m3.|[UnitList::integralQuantity]");
	EXPECT_EQ(errorOf([&] { list.integralQuantity(Unit("m"), false, true); }),
			  "Cannot obtain integral unit for base unit m.|[UnitList::integralQuantity]");
	// the rule forms a name that is no unit
	EXPECT_EQ(errorOf([&] { list.integralQuantity(Unit("L/m2s"), true, false); }),
			  "Unit 'L/s' not found.|[Unit::Unit]");
}


namespace {

struct Counted {
	// The counter is held by reference and raised in the destructor, so it has to outlive the
	// list. The test therefore declares it outside the inner block.
	explicit Counted(int & counter) : m_counter(counter) {}
	~Counted() { ++m_counter; }
	int & m_counter;
};

} // namespace


TEST(ptr_list, OwnsItsObjects) {
	int deleted = 0;
	{
		ZEK::ptr_list<Counted> list;
		for (int i = 0; i < 5; ++i)
			list.add(new Counted(deleted));
		Counted * first = list[0];
		// Accepting the same pointer twice would make the list delete one object twice. The
		// refused call leaves the size at 5.
		EXPECT_EQ(errorOf([&] { list.add(first); }), "Pointer already exists in the list.|[ptr_list<T>::add]");
		EXPECT_EQ(list.size(), 5u);
		list.add(nullptr);   // null pointers are not checked for duplicates
		list.add(nullptr);
		EXPECT_EQ(list.size(), 7u);

		Counted * last = list[4];
		// The range is half-open: indices 1, 2 and 3 are deleted, and the object from index 4
		// moves to index 1, which is why its pointer is fetched beforehand. First, last and two
		// null pointers remain; at the end of the block the two objects bring the count from 3 to
		// 5, and deleting null does nothing.
		list.erase(1, 4);
		EXPECT_EQ(deleted, 3);
		ASSERT_EQ(list.size(), 4u);
		EXPECT_EQ(list[0], first);
		EXPECT_EQ(list[1], last);
	}
	EXPECT_EQ(deleted, 5);
}
