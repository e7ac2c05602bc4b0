/*
 * Checks which number texts are accepted in project data and how refusals are worded. Tables of
 * texts go through the Init and Outputs readers, or straight into ParameterRules::readWholeNumber,
 * and each row states the value taken or the refusal. firstMessage turns an exception into a
 * string, so success and failure can be compared alike, with an empty string meaning success.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ZEK/StringUtils.h>

#include <KORVINA/Init.h>
#include <KORVINA/Outputs.h>
#include <KORVINA/ParameterRules.h>

#include "TestHelpers.h"

using namespace KORVINA;
using KORVINA_TEST::XmlFixture;
using KORVINA_TEST::thrownChain;

namespace {

// Fills the caller's object instead of returning one, so the values can be inspected after the
// read has run inside firstMessage.
void readSimulationParameters(const std::string & children, Init & init) {
	XmlFixture f("<Init><SimulationParameter>" + children + "</SimulationParameter></Init>");
	init.readXML(f.root());
}

// Shares its name with a helper in test_Outputs.cpp; the unnamed namespaces keep the two apart
// when linking.
void readOutputs(const std::string & children, Outputs & outputs) {
	XmlFixture f("<Outputs>" + children + "</Outputs>");
	outputs.readXML(f.root());
}

/*! The first message of the chain the function throws ("" when it throws none). */
std::string firstMessage(const std::function<void()> & f) {
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		// The front of the stack is the original cause; context added by outer readers is ignored,
		// so these tests do not depend on it.
		return ex.messageStack().front().m_message;
	}
	return std::string();
}

} // namespace


// whole-number elements take one whole number in their range; a fraction, trailing text or a
// value beyond the range is refused naming the element (before, "2021.9" ran as 2021, "20%" as 20)
TEST(ParameterRules, WholeNumberElements) {
	// The value counts only for accepted rows, the range only for the text of a refusal.
	struct Case { const char * element; const char * text; bool taken; int value; const char * range; };
	// Limits are inclusive: -12 and 14 pass for TimeZone, -13 and 15 do not. TimeZone also takes a
	// trailing hour unit, so " -2 h" gives -2 while "-2 d" is refused. "1e1" would be 10 and in
	// range, but is refused for its form. The twenty-digit number exceeds 64 bits and must be
	// refused, not wrapped into range.
	const Case cases[] = {
		{ "StartYear", "2021", true, 2021, "-9999..9999" },
		{ "StartYear", " 2021\n", true, 2021, "-9999..9999" },
		{ "StartYear", "2021.9", false, 0, "-9999..9999" },
		{ "StartYear", "20%", false, 0, "-9999..9999" },
		{ "StartYear", "2021 1", false, 0, "-9999..9999" },
		{ "StartYear", "-1", true, -1, "-9999..9999" },
		{ "StartYear", "10000", false, 0, "-9999..9999" },
		{ "StartYear", "", false, 0, "-9999..9999" },
		{ "StartYear", "99999999999999999999", false, 0, "-9999..9999" },
		{ "TimeZone", "-12", true, -12, "-12..14" },
		{ "TimeZone", "+1", true, 1, "-12..14" },
		{ "TimeZone", " -2 h", true, -2, "-12..14" },
		{ "TimeZone", "-2 d", false, 0, "-12..14" },
		{ "TimeZone", "99", false, 0, "-12..14" },
		{ "TimeZone", "14", true, 14, "-12..14" },		// east of the date line: Line Islands
		{ "TimeZone", "+13", true, 13, "-12..14" },
		{ "TimeZone", "15", false, 0, "-12..14" },
		{ "TimeZone", "-13", false, 0, "-12..14" },
		{ "TimeZone", "1e1", false, 0, "-12..14" },
		{ "AsciiPrecision", "-1", true, -1, "-1..15" },
		{ "AsciiPrecision", "15", true, 15, "-1..15" },
		{ "AsciiPrecision", "3%", false, 0, "-1..15" },
		{ "AsciiPrecision", "-3", false, 0, "-1..15" },
		{ "AsciiPrecision", "1000", false, 0, "-1..15" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.element) + " '" + c.text + "'");
		const std::string xml = std::string("<") + c.element + ">" + c.text + "</" + c.element + ">";
		// Selects both the reader and the place the result is fetched from. Further down, an
		// element that is neither AsciiPrecision nor StartYear is looked up as TimeZone, so a new
		// element needs a branch there.
		const bool outputs = std::string(c.element) == "AsciiPrecision";
		Init init;
		Outputs out;
		const auto read = [&] {
			if (outputs)
				readOutputs(xml, out);
			else
				readSimulationParameters(xml, init);
		};
		const std::string message = firstMessage(read);
		if (c.taken) {
			EXPECT_EQ(message, "");
			const int value = outputs ? out.m_intpara[Outputs::IP_AsciiPrecision].value
									  : init.m_intpara[std::string(c.element) == "StartYear" ? Init::IP_StartYear
																							  : Init::IP_TimeZone].value;
			EXPECT_EQ(value, c.value);
		}
		else {
			// The message quotes the text without outer blanks but keeps inner ones: "2021 1"
			// appears whole, and an empty element appears as ''.
			const std::string trimmed = ZEK::trimmed(c.text, " \t\r\n");
			EXPECT_EQ(message, "Invalid value '" + trimmed + "' of '" + c.element + "': a whole number in the range "
					  + c.range + " is expected.");
		}
	}
}


// the one rule of every whole number a project gives (integer parameters of conditions too): the
// number and nothing else, never its leading digits
TEST(ParameterRules, ReadWholeNumber) {
	struct Case { const char * text; bool taken; int value; };
	// The smallest int is written as -2147483647 - 1 because the literal 2147483648 does not fit
	// an int before the minus applies. In the last row the string is split so that the digit 1 is
	// not read as part of the hex escape; those two bytes are a UTF-8 no-break space, which does
	// not count as a blank.
	const Case cases[] = {
		{ "1", true, 1 }, { " -3\t", true, -3 }, { "+2", true, 2 }, { "\n0\r\n", true, 0 },
		{ "2147483647", true, 2147483647 }, { "-2147483648", true, -2147483647 - 1 },
		{ "2147483648", false, 0 }, { "-2147483649", false, 0 }, { "99999999999999999999", false, 0 },
		{ "1.5", false, 0 }, { "1e2", false, 0 }, { "0x10", false, 0 }, { "1abc", false, 0 }, { "1,5", false, 0 },
		{ "1 2", false, 0 }, { "", false, 0 }, { " ", false, 0 }, { "-", false, 0 }, { "+-1", false, 0 },
		{ "--1", false, 0 }, { "1-", false, 0 }, { "\xc2\xa0" "1", false, 0 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string("'") + c.text + "'");
		// No row expects 77, so a refused text that still wrote to the output would be noticed.
		int value = 77;
		EXPECT_EQ(ParameterRules::readWholeNumber(c.text, value), c.taken);
		EXPECT_EQ(value, c.taken ? c.value : 77); // a refused text leaves the value alone
	}
}


// the location as the location widget takes it: latitude -90..90 Deg, longitude -180..180 Deg,
// albedo 0..1, a height on the earth's surface
TEST(ParameterRules, LocationParameters) {
	// A null problem means the value is accepted.
	struct Case { const char * xml; const char * problem; };
	// A refusal shows the value in the unit given but the range in the unit of the rule: 150 % is
	// compared as 1.5 with 0..1, while 20 % passes as 0.2. The nan row matters because every
	// ordered comparison with NaN is false, so a test for "below minimum or above maximum" alone
	// would let it through.
	const Case cases[] = {
		{ "<ZEK:Parameter name=\"Latitude\" unit=\"Deg\">90</ZEK:Parameter>", nullptr },
		{ "<ZEK:Parameter name=\"Latitude\" unit=\"Deg\">-90</ZEK:Parameter>", nullptr },
		{ "<ZEK:Parameter name=\"Longitude\" unit=\"Deg\">-180</ZEK:Parameter>", nullptr },
		{ "<ZEK:Parameter name=\"Albedo\" unit=\"%\">20</ZEK:Parameter>", nullptr },
		{ "<ZEK:Parameter name=\"Albedo\" unit=\"---\">1</ZEK:Parameter>", nullptr },
		{ "<ZEK:Parameter name=\"Height\" unit=\"m\">350</ZEK:Parameter>", nullptr },
		{ "<ZEK:Parameter name=\"Latitude\" unit=\"Deg\">200</ZEK:Parameter>",
		  "Invalid value 200 Deg of parameter 'Latitude': it must be in the range -90..90 Deg." },
		{ "<ZEK:Parameter name=\"Longitude\" unit=\"Deg\">1e308</ZEK:Parameter>",
		  "Invalid value 1e+308 Deg of parameter 'Longitude': it must be in the range -180..180 Deg." },
		{ "<ZEK:Parameter name=\"Albedo\" unit=\"%\">150</ZEK:Parameter>",
		  "Invalid value 150 % of parameter 'Albedo': it must be in the range 0..1 ---." },
		{ "<ZEK:Parameter name=\"Albedo\" unit=\"---\">-0.5</ZEK:Parameter>",
		  "Invalid value -0.5 --- of parameter 'Albedo': it must be in the range 0..1 ---." },
		{ "<ZEK:Parameter name=\"Height\" unit=\"m\">-1e308</ZEK:Parameter>",
		  "Invalid value -1e+308 m of parameter 'Height': it must be in the range -500..9000 m." },
		{ "<ZEK:Parameter name=\"Latitude\" unit=\"Deg\">nan</ZEK:Parameter>",
		  "Invalid value 1.#QNAN Deg of parameter 'Latitude': it must be in the range -90..90 Deg." },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.xml);
		Init init;
		// Here the range is enforced during reading, unlike the Outputs parameters, whose limits
		// wait for checkParameters.
		const std::string message = firstMessage([&] { readSimulationParameters(c.xml, init); });
		// The null pointer is mapped to "" first, since comparing a std::string with a null
		// pointer is undefined.
		EXPECT_EQ(message, c.problem != nullptr ? c.problem : "");
	}
}
