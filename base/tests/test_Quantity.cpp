/*
 * Checks how one line of text becomes a quantity, how a manager gathers quantities in a list
 * without repeating a pair of type and name, and which errors and messages come out on the way.
 * Quantity::read() parses a single definition, QuantityManager::read() feeds it the lines of a
 * text, and readFromFile() does the same for a file. Each level that catches an error puts its own
 * message on the exception's stack, so the front entry holds the cause and the back entry, whose
 * text what() returns, the outermost context. Every test builds its own objects, so the tests can
 * run in any order.
 */
#include <ZEK/Quantity.h>
#include <ZEK/QuantityManager.h>
#include <ZEK/Exception.h>
#include <ZEK/Path.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/MessageRecorder.h>

using ZEK::Quantity;
using ZEK::QuantityManager;

namespace {

// Gives the place that reported last, which is the outermost level of a nested error. An empty
// stack gives an empty string, so the comparison fails in the test instead of back() being called
// on an empty container.
std::string location(const ZEK::Exception & ex) {
	return ex.messageStack().empty() ? std::string() : ex.messageStack().back().m_location;
}

// The name must be empty too: a color read from hex digits gets no name. An unset color is 0, 0, 0
// with alpha 0, while one read from a definition has alpha 255.
void expectColor(const ZEK::Color & c, int r, int g, int b, int a) {
	EXPECT_EQ(c.m_red, r);
	EXPECT_EQ(c.m_green, g);
	EXPECT_EQ(c.m_blue, b);
	EXPECT_EQ(c.m_alpha, a);
	EXPECT_EQ(c.m_name, "");
}

} // namespace


TEST(Quantity, TypeKeywords) {
	const char * keywords[] = { "STATE", "FLUX", "BCFLUX", "SOURCE", "INTERFACE", "LOAD" };
	// The position in the array must equal the enum value. The loop runs to NUM_TYPES and not to
	// the array's length, so a new type needs its keyword here as well.
	for (int i = 0; i < Quantity::NUM_TYPES; ++i) {
		EXPECT_STREQ(Quantity::type2string(i), keywords[i]);
		EXPECT_EQ(Quantity::string2type(keywords[i]), i);
	}
	// The nearest values outside the valid range 0 to 5.
	for (int bad : { -1, 6 }) {
		try {
			Quantity::type2string(bad);
			// Reached only if nothing was thrown. The exception is caught by hand because its text
			// and location are checked, not just its type.
			ADD_FAILURE();
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(std::string(ex.what()), "Invalid quantity type index " + std::to_string(bad) + ".");
			EXPECT_EQ(location(ex), "[Quantity::type2string]");
		}
	}
	try {
		// Keywords are case-sensitive: 'STATE' converts, 'state' does not.
		Quantity::string2type("state");
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Cannot convert quantity string 'state' to type.");
		EXPECT_EQ(location(ex), "[Quantity::string2type]");
	}
}


TEST(Quantity, ConstructionAndOrder) {
	Quantity q(Quantity::FLUX, "X");
	EXPECT_EQ(q.m_type, Quantity::FLUX);
	EXPECT_EQ(q.m_name, "X");
	EXPECT_EQ(q.m_description, "");
	// Unit id 0 means that no unit is set; the test of the built-in list relies on this to find
	// entries without one.
	EXPECT_EQ(q.m_defaultUnit.id(), 0u);
	expectColor(q.m_color, 0, 0, 0, 0);
	// A default quantity carries the value one past the last real type, so it can't be taken for a
	// STATE, which is 0.
	EXPECT_EQ(Quantity().m_type, Quantity::NUM_TYPES);

	// by name first, then by type
	EXPECT_TRUE(Quantity(Quantity::SOURCE, "A") < Quantity(Quantity::STATE, "B"));
	// The names are equal, so the type decides: FLUX is 1 and BCFLUX is 2. Equal quantities must
	// not be less than each other, or std::set could not order them.
	EXPECT_TRUE(Quantity(Quantity::FLUX, "A") < Quantity(Quantity::BCFLUX, "A"));
	EXPECT_FALSE(Quantity(Quantity::FLUX, "A") < Quantity(Quantity::FLUX, "A"));
}


TEST(Quantity, ReadDefinitionLine) {
	// The second pass ends like a line of a file with Windows line ends; the carriage return must
	// not get into the description.
	for (const char * ending : { "", "\r" }) {
		Quantity q;
		q.read(std::string("STATE Temperature\t\t[C]\t\t{#C04000}\t\t'Temperature'") + ending);
		EXPECT_EQ(q.m_type, Quantity::STATE);
		EXPECT_EQ(q.m_name, "Temperature");
		EXPECT_EQ(q.m_defaultUnit.name(), "C");
		// #C04000 splits into C0, 40 and 00. The text holds no alpha, which becomes 255.
		expectColor(q.m_color, 0xC0, 0x40, 0x00, 255);
		EXPECT_EQ(q.m_description, "Temperature");
	}

	Quantity plain;
	// Type, name and unit are enough; color and description then keep their defaults.
	plain.read("FLUX X [W/m2]");
	EXPECT_EQ(plain.m_type, Quantity::FLUX);
	EXPECT_EQ(plain.m_name, "X");
	EXPECT_EQ(plain.m_defaultUnit.name(), "W/m2");
	EXPECT_EQ(plain.m_description, "");
	expectColor(plain.m_color, 0, 0, 0, 0);

	// extra words before the unit are ignored, quotes inside the description are kept
	Quantity extra;
	// The description reaches from the first quote to the last one. Ending at the second quote
	// would give just 'It'.
	extra.read("STATE HygricExpansion_X x\t[m]\t{#1068E0}\t'It's long'");
	EXPECT_EQ(extra.m_name, "HygricExpansion_X");
	EXPECT_EQ(extra.m_defaultUnit.name(), "m");
	EXPECT_EQ(extra.m_description, "It's long");

	// two adjacent quotes leave the description as it is
	Quantity empty;
	// Empty braces are accepted and leave the color unset, unlike empty brackets, which are
	// refused as a missing unit.
	empty.read("SOURCE S [W/m3] {} ''");
	EXPECT_EQ(empty.m_description, "");
	expectColor(empty.m_color, 0, 0, 0, 0);
}


TEST(Quantity, ReadDefinitionLineErrors) {
	struct Case { const char * line; const char * message; };
	// The order within a line matters: a unit that follows the color counts as missing, and a
	// bracket right after the keyword leaves no name.
	const Case cases[] = {
		{ "STATE X [C] 'abc", "Mismatching format in line 'STATE X [C] 'abc', only found a single '." },
		{ "STATE X [C] {#FF0000", "Mismatching format in line 'STATE X [C] {#FF0000', only found opening brace {, but not closing brace }." },
		// the quote error is reported first, even when the unit is missing too
		{ "STATE X 'abc", "Mismatching format in line 'STATE X 'abc', only found a single '." },
		{ "STATE X {#FF0000} 'a'", "Missing or invalid default unit." },
		{ "STATE X [] 'a'", "Missing or invalid default unit." },
		{ "STATE X {#FF0000} [C]", "Missing or invalid default unit." },
		{ "STATE [C]", "Mismatching format, expected type keyword followed by identification name." },
	};
	for (const Case & c : cases) {
		Quantity q;
		try {
			q.read(c.line);
			ADD_FAILURE() << c.line;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_STREQ(ex.what(), c.message);
			EXPECT_EQ(location(ex), "[QuantityData::read]");
		}
	}

	Quantity q;
	try {
		q.read("state X [C]");
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Cannot convert quantity string 'state' to type.");
	}
	// Well-formed brackets are not enough, the unit itself must be known.
	EXPECT_THROW(q.read("STATE X [parsec]"), ZEK::Exception);
}


TEST(QuantityManager, AddAndLookUp) {
	QuantityManager qm;
	// BCFLUX is added before FLUX on purpose: list order and type order then differ, and the
	// lookups below show which one they follow.
	qm.addQuantity(Quantity(Quantity::BCFLUX, "X", "boundary", ZEK::Unit("W/m2"), ZEK::Color(1, 2, 3)));
	qm.addQuantity(Quantity(Quantity::FLUX, "X", "inner", ZEK::Unit("W/m2"), ZEK::Color(4, 5, 6)));
	qm.addQuantity(Quantity(Quantity::STATE, "Y"));
	ASSERT_EQ(qm.quantities().size(), 3u);

	EXPECT_EQ(qm.index(Quantity(Quantity::FLUX, "X")), 1u);
	// A name alone is no match, the type must agree too. Not found is the largest unsigned value,
	// so compare with it before using the result as an index.
	EXPECT_EQ(qm.index(Quantity(Quantity::SOURCE, "X")), static_cast<unsigned int>(-1));
	EXPECT_EQ(qm.quantity(Quantity::FLUX, "X").m_description, "inner");

	// the set is ordered by type, the first quantity by list order
	std::set<Quantity> both = qm.quantitiesWithName("X");
	ASSERT_EQ(both.size(), 2u);
	EXPECT_EQ(both.begin()->m_type, Quantity::FLUX);
	EXPECT_EQ(qm.firstQuantityWithName("X").m_type, Quantity::BCFLUX);
	EXPECT_TRUE(qm.quantitiesWithName("Z").empty());

	try {
		qm.firstQuantityWithName("Z");
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Unknown or undefined quantity 'Z' (check/regenerate quantity list).");
		EXPECT_EQ(location(ex), "[Quantity::firstQuantityWithName]");
	}

	try {
		qm.addQuantity(Quantity(Quantity::FLUX, "X", "again", ZEK::Unit("W/m2"), ZEK::Color()));
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Quantity with ID name 'X' already exists in list.");
		EXPECT_EQ(location(ex), "[QuantityManager::addQuantity]");
	}
	// The refused duplicate neither lengthened the list nor overwrote the first entry. read()
	// behaves differently and replaces it.
	EXPECT_EQ(qm.quantities().size(), 3u);
	EXPECT_EQ(qm.quantity(Quantity::FLUX, "X").m_description, "inner");

	// a missing entry is an error of this library that names the quantity, for both forms
	const QuantityManager & constManager = qm;
	// The first pair has a known name under the wrong type, the second an unknown name. The first
	// must give "Unknown quantity 'SOURCE::X'."
	for (const std::pair<Quantity::type_t, const char *> & missing : {
			std::make_pair(Quantity::SOURCE, "X"), std::make_pair(Quantity::STATE, "Z") })
	{
		const std::string expected = std::string("Unknown quantity '") + Quantity::type2string(missing.first)
				+ "::" + missing.second + "'.";
		try {
			qm.quantity(missing.first, missing.second);
			ADD_FAILURE() << missing.second;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(ex.what(), expected);
			EXPECT_EQ(location(ex), "[QuantityManager::quantity]");
		}
		try {
			constManager.quantity(missing.first, missing.second);
			ADD_FAILURE() << missing.second;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(ex.what(), expected);
		}
	}
}


TEST(QuantityManager, ReadReplacesWithProgressMessage) {
	KorvinaTest::MessageRecorder messages;
	QuantityManager qm;
	qm.read("# comment line\n"
			"\n"
			" \t \n"
			"STATE X [C] {#FF0000} 'first'\r\n"
			"FLUX F [W/m2]\n"
			"STATE X [K] {#00FF00} 'second'\r\n");
	// Comment, empty and blank lines are skipped, and the second STATE X takes over the slot of
	// the first: three definitions leave two entries, with X still at index 0.
	ASSERT_EQ(qm.quantities().size(), 2u);
	const Quantity & x = qm.quantities()[0];
	EXPECT_EQ(x.m_name, "X");
	EXPECT_EQ(x.m_description, "second");
	EXPECT_EQ(x.m_defaultUnit.name(), "K");
	expectColor(x.m_color, 0, 255, 0, 255);
	EXPECT_EQ(qm.index(x), 0u);

	ASSERT_EQ(messages.m_entries.size(), 1u);
	const KorvinaTest::MessageRecorder::Entry & e = messages.m_entries[0];
	EXPECT_EQ(e.msg, "Replacing quantity 'STATE::X' with new definition.\n");
	EXPECT_EQ(e.type, ZEK::MessageType::Progress);
	EXPECT_EQ(e.fid, "QuantityManager::read");
	EXPECT_EQ(e.verbose, 1);
}


TEST(QuantityManager, ReadStopsAtBadLineKeepingEarlierOnes) {
	QuantityManager qm;
	try {
		// The line for C lacks its closing quote. It is indented and has trailing blanks, which
		// the message shows trimmed.
		qm.read("STATE A [C]\nSTATE B [C]\n  STATE C [C] 'oops  \nSTATE D [C]\n");
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Cannot read quantity definition from line 'STATE C [C] 'oops'.");
		EXPECT_EQ(location(ex), "[QuantityManager::read]");
		ASSERT_EQ(ex.messageStack().size(), 2u);
		EXPECT_EQ(ex.messageStack().front().m_location, "[QuantityData::read]");
	}
	// Nothing is rolled back: A and B stay, and D after the bad line is not read.
	ASSERT_EQ(qm.quantities().size(), 2u);
	EXPECT_EQ(qm.quantities()[1].m_name, "B");
}


TEST(QuantityManager, BuiltInList) {
	KorvinaTest::MessageRecorder messages;
	QuantityManager qm;
	qm.read(QuantityManager::builtInQuantityList());
	ASSERT_EQ(qm.quantities().size(), 111u);
	// A pair of type and name defined twice would have been reported as replaced, so silence shows
	// that the list has no duplicates.
	EXPECT_TRUE(messages.m_entries.empty());

	std::map<int, unsigned int> counts;
	int lastType = 0;
	for (const Quantity & q : qm.quantities()) {
		++counts[q.m_type];
		EXPECT_GE(q.m_type, lastType) << q.m_name; // ordered by type
		lastType = q.m_type;
		EXPECT_NE(q.m_defaultUnit.id(), 0u) << q.m_name;
		EXPECT_FALSE(q.m_description.empty()) << q.m_name;
		// Alpha 255 comes from a color given in the definition; an entry without one would have 0.
		EXPECT_EQ(q.m_color.m_alpha, 255) << q.m_name;
	}
	// The four counts add up to 111, so the list holds no INTERFACE or LOAD entry. Adding a
	// built-in quantity means changing its count here and the total above.
	EXPECT_EQ(counts[Quantity::STATE], 61u);
	EXPECT_EQ(counts[Quantity::FLUX], 15u);
	EXPECT_EQ(counts[Quantity::BCFLUX], 10u);
	EXPECT_EQ(counts[Quantity::SOURCE], 25u);

	struct Row { Quantity::type_t type; const char * name; const char * unit; std::uint32_t rgb; const char * description; };
	const Row rows[] = {
		{ Quantity::STATE, "Temperature", "C", 0xC04000, "Temperature" },
		{ Quantity::STATE, "ThermalConductivity_Y", "W/mK", 0xD31A1A, "Thermal conductivity in simulation direction Y" },
		{ Quantity::FLUX, "FluxHeatConduction", "W/m2", 0xFF0000, "Heat conduction flux" },
		{ Quantity::BCFLUX, "FluxRain", "kg/m2s", 0x3bd700, "Rain flux absorbed from surface" },
		{ Quantity::SOURCE, "VOCSource", "mg/m3s", 0xa0a0a0, "Source: VOC mass production rate due to predefined emission source" },
	};
	for (const Row & r : rows) {
		// Stops here with the row's name, since quantity() would throw for a missing entry.
		ASSERT_NE(qm.index(Quantity(r.type, r.name)), static_cast<unsigned int>(-1)) << r.name;
		const Quantity & q = qm.quantity(r.type, r.name);
		EXPECT_EQ(q.m_defaultUnit.name(), r.unit);
		// The top byte is alpha: 0xC04000 is expected as 0xFFC04000.
		EXPECT_EQ(q.m_color.toARGB(), 0xFF000000u | r.rgb) << r.name;
		EXPECT_EQ(q.m_description, r.description);
	}
	EXPECT_EQ(qm.quantities().front().m_name, "Temperature");
	EXPECT_EQ(qm.quantity(Quantity::STATE, "HygricExpansion_X").m_defaultUnit.name(), "m");
	EXPECT_EQ(qm.quantity(Quantity::SOURCE, "WaterConvectionDensityDifference").m_defaultUnit.name(), "kg/m3");
}


TEST(QuantityManager, ReadFromFile) {
	KorvinaTest::ScratchDir dir;
	const std::string good = dir.write("quantities.txt",
		"# project quantities\r\n"
		"STATE Temperature\t[K]\t{#102030}\t'Absolute temperature'\r\n"
		"LOAD CoolingLoad\t[W]\t{#405060}\t'Cooling load'\r\n");
	QuantityManager qm;
	qm.read(QuantityManager::builtInQuantityList());
	{
		KorvinaTest::MessageRecorder messages;
		qm.readFromFile(ZEK::Path(good));
		ASSERT_EQ(messages.m_entries.size(), 1u);
		EXPECT_EQ(messages.m_entries[0].msg, "Replacing quantity 'STATE::Temperature' with new definition.\n");
	}
	// The file is merged into the 111 built-in entries: Temperature is replaced in place at index
	// 0, and CoolingLoad is appended as number 112.
	ASSERT_EQ(qm.quantities().size(), 112u);
	EXPECT_EQ(qm.quantities()[0].m_defaultUnit.name(), "K");
	EXPECT_EQ(qm.quantities()[0].m_description, "Absolute temperature");
	EXPECT_EQ(qm.quantities().back().m_type, Quantity::LOAD);

	const std::string missing = dir.path("none.txt");
	try {
		qm.readFromFile(ZEK::Path(missing));
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Cannot open quantity file '" + missing + "'.");
		EXPECT_EQ(location(ex), "[QuantityManager::readFromFile]");
	}

	const std::string bad = dir.write("bad.txt", "STATE X\n");
	try {
		qm.readFromFile(ZEK::Path(bad));
		ADD_FAILURE();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Error reading quantity file '" + bad + "'.");
		// One entry for each level: the parser's cause in front, then the manager's message with
		// the line, then the one naming the file.
		ASSERT_EQ(ex.messageStack().size(), 3u);
		EXPECT_EQ(ex.messageStack().front().m_message, "Missing or invalid default unit.");
	}
}
