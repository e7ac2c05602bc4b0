/*
 * Builds Interval objects from XML text and compares the stored parameters, the computed end time
 * and the error texts with expected values. Most cases assemble child elements with param(), parse
 * them with readInterval() and then look at m_para or at the chain of thrown messages. Reading and
 * judging are two stages: readXML() refuses unknown names, unfit units and duplicates, while
 * checkParameters() and problem() later judge missing, negative or contradictory times. A new
 * Interval already has a Start of 0 d, so many inputs leave Start out.
 */
#include <gtest/gtest.h>

#include <KORVINA/Interval.h>
#include <KORVINA/KeywordList.h>

#include <ZEK/Unit.h>

#include "TestHelpers.h"

using KORVINA::Interval;
using namespace KORVINA_TEST;

namespace {

/*! An interval read from the given children of an Interval element. */
Interval readInterval(const std::string & children) {
	XmlFixture xml("<Interval>" + children + "</Interval>");
	Interval iv;
	// An exception from here leaves the function, so the caller never sees what was read before
	// the bad child. A test that needs the half-filled interval has to call readXML() on its own
	// object.
	iv.readXML(xml.root());
	return iv;
}

// The texts go in unescaped. That lets a case put blanks or tabs into a name or value, but a
// quote, '<' or '&' would break the markup.
std::string param(const char * name, const char * unit, const char * value) {
	return std::string("<ZEK:Parameter name=\"") + name + "\" unit=\"" + unit + "\">" + value + "</ZEK:Parameter>";
}

} // namespace


TEST(Interval, DefaultStartsAtZeroDays) {
	Interval iv;
	// A parameter counts as set through its name, not its value: 0 is a valid time and could not
	// mark an unset one.
	EXPECT_EQ(iv.m_para[Interval::IP_START].name, "Start");
	EXPECT_EQ(iv.m_para[Interval::IP_START].value, 0);
	EXPECT_EQ(iv.m_para[Interval::IP_START].IO_unit.name(), "d");
	EXPECT_TRUE(iv.m_para[Interval::IP_END].name.empty());
	EXPECT_TRUE(iv.m_para[Interval::IP_DURATION].name.empty());
	EXPECT_TRUE(iv.m_para[Interval::IP_STEPSIZE].name.empty());
}


TEST(Interval, ReadsParametersInBaseUnits) {
	// Values are converted to seconds on reading while IO_unit keeps the unit of the file: " 2 "
	// with unit d is stored as 172800 and still has the unit d. The blanks around the number are
	// accepted.
	Interval iv = readInterval(param("Start", "d", "1") + param("Duration", "d", " 2 ") + param("StepSize", "h", "1"));
	EXPECT_DOUBLE_EQ(iv.m_para[Interval::IP_START].value, 86400);
	EXPECT_DOUBLE_EQ(iv.m_para[Interval::IP_DURATION].value, 172800);
	EXPECT_EQ(iv.m_para[Interval::IP_DURATION].IO_unit.name(), "d");
	EXPECT_DOUBLE_EQ(iv.m_para[Interval::IP_STEPSIZE].value, 3600);
	// Start plus Duration: 86400 + 172800 = 259200 s.
	EXPECT_DOUBLE_EQ(iv.endTime(), 259200);
	EXPECT_NO_THROW(iv.checkParameters());

	// without Duration the end is End
	iv = readInterval(param("End", "h", "5"));
	EXPECT_DOUBLE_EQ(iv.endTime(), 18000);
	// The assignment replaced the whole interval, so Start is back at its default and not at the
	// 86400 s read above.
	EXPECT_DOUBLE_EQ(iv.m_para[Interval::IP_START].value, 0);
	// a parameter of the same name twice is refused (neither would be sure to be the one meant)
	EXPECT_EQ(thrownChain([&] { readInterval(param("End", "d", "1") + param("End\t", "h", "5")); }),
			  (std::vector<std::string>{"'End' is given twice in 'Interval'."}));

	// blanks, tabs and line ends around a name are no part of it
	iv = readInterval(param(" StepSize\t", "h", "2"));
	// The trimmed keyword is stored, not the text of the attribute.
	EXPECT_EQ(iv.m_para[Interval::IP_STEPSIZE].name, "StepSize");
	EXPECT_DOUBLE_EQ(iv.m_para[Interval::IP_STEPSIZE].value, 7200);

	// comments are no child elements
	EXPECT_NO_THROW(readInterval("<!-- note -->" + param("End", "d", "1")));
}


TEST(Interval, ReadErrors) {
	// The context is joined to the cause by a line break within one message, so the chain still
	// has a single entry.
	const char * const SUFFIX = "\nError reading ZEK:Parameter element in 'Interval' element.";
	struct Case { std::string children; std::string message; };
	const Case cases[] = {
		{"<Parameter name=\"Start\" unit=\"d\">1</Parameter>", "Expected element 'ZEK:Parameter' in 'Interval' element."},
		{"<ZEK:Flag name=\"Start\">1</ZEK:Flag>", "Expected element 'ZEK:Parameter' in 'Interval' element."},
		{param("Begin", "d", "1"),
		 std::string("Invalid value 'Begin' of 'name': allowed are 'Start', 'End', 'Duration', 'StepSize'.") + SUFFIX},
		{param("Start", "days", "1"), std::string("Unit 'days' not found.") + SUFFIX},
		{"\n<ZEK:Parameter unit=\"d\">1</ZEK:Parameter>",
		 std::string("Error in XML file, line 2: Missing 'name' attribute in ZEK:Parameter element.") + SUFFIX},
	};
	for (const Case & c : cases) {
		std::vector<std::string> chain = thrownChain([&]{ readInterval(c.children); });
		ASSERT_EQ(chain.size(), 1u) << c.children;
		EXPECT_EQ(chain[0], c.message);
		EXPECT_EQ(thrownLocations([&]{ readInterval(c.children); }).back(), "[Interval::readXML]");
	}
	// a root unit squares the value on its way to seconds, so its sign is checked before: -100 sqrt(s)
	// ran for 10000 s, an output step of -1 sqrt(h) wrote hourly rows
	for (int p = 0; p < Interval::NUM_IP; ++p) {
		// Keyword index and m_para index are the same number, so the parameter named by keyword p
		// must arrive in m_para[p].
		const std::string name = KORVINA::KeywordList::Keyword("Interval::para_t", p);
		for (const char * unit : { "sqrt(s)", "sqrt(h)" }) {
			SCOPED_TRACE(name + " " + unit);
			// The message shows the number and unit as written, not a value in seconds.
			EXPECT_EQ(thrownChain([&]{ readInterval(param(name.c_str(), unit, "-100")); }),
					  std::vector<std::string>({ "Invalid value -100 " + std::string(unit) + " of parameter '" + name
						  + "': negative, which a time cannot be." + SUFFIX }));
			// Squaring -1e-300 underflows to 0 and squaring -inf gives +inf, so a sign test after
			// the conversion would miss both.
			EXPECT_EQ(thrownChain([&]{ readInterval(param(name.c_str(), unit, "-1e-300")); }).size(), 1u);
			EXPECT_EQ(thrownChain([&]{ readInterval(param(name.c_str(), unit, "-inf")); }).size(), 1u);
			const Interval iv = readInterval(param(name.c_str(), unit, "2"));
			// The number is squared before the unit is scaled: 2 sqrt(h) is 4 h, that is 14400 s.
			EXPECT_DOUBLE_EQ(iv.m_para[p].value, std::string(unit) == "sqrt(s)" ? 4 : 4 * 3600);
		}
		// other time units keep the sign for the range rules after reading
		EXPECT_DOUBLE_EQ(readInterval(param(name.c_str(), "h", "-1")).m_para[p].value, -3600);
	}

	// a unit of another quantity is refused by name: "10 C" was read as an end at 283.15 s
	for (int p = 0; p < Interval::NUM_IP; ++p) {
		const std::string name = KORVINA::KeywordList::Keyword("Interval::para_t", p);
		for (const char * unit : { "C", "K", "m", "---", "%" }) {
			SCOPED_TRACE(name + " " + unit);
			// The unit offered in the message is the default of the parameter at hand, for example
			// 'd' for Start and 'h' for StepSize.
			EXPECT_EQ(thrownChain([&]{ readInterval(param(name.c_str(), unit, "10")); }),
					  std::vector<std::string>({ "Invalid unit '" + std::string(unit) + "' of parameter '" + name
						  + "': not a unit of its quantity (a unit convertible to '"
						  + KORVINA::KeywordList::Unit("Interval::para_t", p) + "' is expected)." + SUFFIX }));
		}
		// Any of these time units will do for each parameter, not just its default unit.
		for (const char * unit : { "s", "min", "h", "d", "a", "ms" })
			EXPECT_NO_THROW(readInterval(param(name.c_str(), unit, "10"))) << name << " " << unit;
	}

	// parameters before the bad child keep their values
	XmlFixture xml("<Interval>" + param("End", "d", "3") + "<Bad/></Interval>");
	Interval iv;
	EXPECT_THROW(iv.readXML(xml.root()), ZEK::Exception);
	// Children take effect one by one and nothing is rolled back. Whoever catches the exception
	// holds a partly filled interval, here with End at 259200 s.
	EXPECT_DOUBLE_EQ(iv.m_para[Interval::IP_END].value, 3 * 86400.0);
}


TEST(Interval, Checks) {
	// clearStart is needed because leaving Start out of the XML only yields the default 0 d. A
	// null message marks a valid interval.
	struct Case { std::string children; bool clearStart; const char * message; };
	// NaN must be refused like a negative Start, although nan < 0 is false. An End of -1 d with
	// Start 0 d also precedes its start, yet the complaint about the invalid end is the one
	// reported.
	const Case cases[] = {
		{param("End", "d", "0"), false, nullptr},				// Start equal to End
		{param("Duration", "d", "0"), false, nullptr},
		{param("Start", "d", "2") + param("End", "d", "2"), false, nullptr},
		{param("End", "d", "1"), true, "Interval has no START parameter (specified or generated)."},
		{param("Start", "d", "-1") + param("End", "d", "1"), false, "Interval has an invalid START parameter."},
		{param("Start", "d", "nan") + param("End", "d", "1"), false, "Interval has an invalid START parameter."},
		{param("End", "d", "2") + param("Duration", "d", "2"), false,
		 "Interval defines both END and DURATION parameter, only one is allowed."},
		{param("Duration", "d", "-1"), false, "DURATION parameter is negative in interval."},
		{param("StepSize", "h", "1"), false, "Interval has neither END nor DURATION parameter."},
		{param("Start", "d", "0") + param("End", "d", "-1"), false, "Invalid end time point defined in interval."},
		{param("Start", "d", "3") + param("End", "d", "2"), false, "End time point precedes start time point in interval."},
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.children);
		Interval iv = readInterval(c.children);
		if (c.clearStart)
			iv.m_para[Interval::IP_START].clear();
		if (c.message == nullptr) {
			EXPECT_NO_THROW(iv.checkParameters());
			// An empty text from problem() means that there is nothing to complain about.
			EXPECT_EQ(iv.problem(), "");
			continue;
		}
		auto chain = thrownChain([&]{ iv.checkParameters(); });
		ASSERT_EQ(chain.size(), 1u);
		EXPECT_EQ(chain[0], c.message);
		EXPECT_EQ(iv.problem(), c.message) << "the editor's dialogs show the same text";
		EXPECT_EQ(thrownLocations([&]{ iv.checkParameters(); })[0], "[Interval::checkParameters]");
	}
}


TEST(Interval, StartAndDurationSetter) {
	Interval iv = readInterval(param("End", "d", "9"));
	iv.setStartAndDuration(1, 2, ZEK::Unit("d"));
	EXPECT_DOUBLE_EQ(iv.m_para[Interval::IP_START].value, 86400);
	EXPECT_EQ(iv.m_para[Interval::IP_DURATION].name, "Duration");
	// Duration wins over End: 1 d + 2 d gives 259200 s although End still says 9 d. Both are now
	// set, a combination that checkParameters() refuses, so End has to be cleared before a check.
	EXPECT_DOUBLE_EQ(iv.endTime(), 3 * 86400.0);
	EXPECT_EQ(iv.m_para[Interval::IP_END].name, "End"); // End stays
}
