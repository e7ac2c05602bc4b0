/*
 * Checks the string helpers of ZEK by comparing their results with literal expected values.
 * Table-driven tests loop over structs that hold input, options and expected output, while the
 * other tests call a helper directly, often reusing one output variable. Output containers are
 * frequently filled with "stale" beforehand, so a helper that appends instead of replacing makes
 * the comparison fail. Tests share no state and can run in any order, but inside a test the calls
 * that reuse a variable depend on their sequence.
 */
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>

using Tokens = std::vector<std::string>;

namespace {

/*! Location of the newest entry of an exception. */
std::string location(const ZEK::Exception & ex) {
	// Calling back() on an empty container is undefined, so an exception without entries yields an
	// empty string, and the caller's comparison then fails normally.
	return ex.messageStack().empty() ? std::string() : ex.messageStack().back().m_location;
}

} // namespace


// --- explode / explodeToList -------------------------------------------------

struct ExplodeCase {
	std::string	text;
	char		delim;
	bool		trim;
	Tokens		expected;
};

// Empty tokens are dropped, yet the result never becomes empty in these cases: both "" and ",,,"
// give one empty token. The emptiness test comes before trimming, so the blank in "a, ,b" survives
// as "" when trim is set.
TEST(StringUtilsExplode, TableOfCases) {
	const std::vector<ExplodeCase> cases = {
		{ "a,,b,",		',', false, { "a", "b" } },
		{ "",			',', false, { "" } },
		{ ",,,",		',', false, { "" } },
		{ "a, ,b",		',', true,  { "a", "", "b" } },	// blank token counts as non-empty before trimming
		{ "a, ,b",		',', false, { "a", " ", "b" } },
		{ " a \t, b\r",	',', true,  { "a", "b" } },
		{ " a\n, b",	',', true,  { "a\n", "b" } },		// line feed is not among the blanks
		{ "abc",		',', false, { "abc" } },
		{ ";x;",		';', false, { "x" } },
	};
	for (const ExplodeCase & c : cases) {
		// Adds the input to the failure messages of this iteration, since the line number alone
		// would not tell which table row failed.
		SCOPED_TRACE("text '" + c.text + "'");
		Tokens tokens = { "stale" };
		EXPECT_EQ(ZEK::explode(c.text, tokens, c.delim, c.trim), c.expected.size());
		EXPECT_EQ(tokens, c.expected);

		std::list<std::string> list = { "stale" };
		EXPECT_EQ(ZEK::explodeToList(c.text, list, c.delim, c.trim), c.expected.size());
		// The list is copied into a vector so that both container variants can be checked against
		// the same expected tokens.
		EXPECT_EQ(Tokens(list.begin(), list.end()), c.expected);
	}
}


// --- explodeLimited -----------------------------------------------------------

TEST(StringUtilsExplodeLimited, StopsAtMaximumAndDropsRest) {
	EXPECT_EQ(ZEK::explodeLimited("a b c d", ' ', 2), Tokens({ "a", "b" }));
	EXPECT_EQ(ZEK::explodeLimited("a b c d", ' ', -1), Tokens({ "a", "b", "c", "d" }));
	// A maximum of 0 still delivers the first token, while -1 means no limit. Code that wants no
	// tokens cannot ask for that with 0.
	EXPECT_EQ(ZEK::explodeLimited("a b c d", ' ', 0), Tokens({ "a" }));
	EXPECT_EQ(ZEK::explodeLimited("a b c d", ' ', 10), Tokens({ "a", "b", "c", "d" }));
	EXPECT_EQ(ZEK::explodeLimited("  a   b ", ' ', -1), Tokens({ "a", "b" }));
	// Unlike explode, which returns one empty token here, text without any token gives an empty
	// vector.
	EXPECT_TRUE(ZEK::explodeLimited("", ' ', -1).empty());
	EXPECT_TRUE(ZEK::explodeLimited("   ", ' ', 3).empty());
}


// --- explodeWithFlags ---------------------------------------------------------

struct FlagsCase {
	std::string	text;
	std::string	delims;
	// Bitwise combination of EF_ values; 0 selects plain splitting that drops empty tokens.
	int			flags;
	Tokens		expected;
};

// Each character of delims separates on its own. Trimming happens before the emptiness test, the
// reverse of explode: " a = b = " loses its blank last token unless EF_KeepEmptyTokens is set. In
// " a = \n= " the pieces are " a ", " \n" and " ", which become "a", "" and "", so line feeds are
// trimmed here as well.
TEST(StringUtilsExplodeWithFlags, TableOfCases) {
	using namespace ZEK;
	const std::vector<FlagsCase> cases = {
		{ "a;b,,c",				";,",	0,								{ "a", "b", "c" } },
		{ "a;b,,c",				";,",	EF_KeepEmptyTokens,				{ "a", "b", "", "c" } },
		{ "x,y,",				",",	EF_KeepEmptyTokens,				{ "x", "y", "" } },
		{ "",					",",	EF_KeepEmptyTokens,				{ "" } },
		{ "",					",",	0,								{ } },
		{ " a = b = ",			"=",	EF_TrimTokens,					{ "a", "b" } },
		{ " a = \n= ",			"=",	EF_TrimTokens | EF_KeepEmptyTokens, { "a", "", "" } },
		{ "1,\"2,3\",4",		",",	EF_UseQuotes,					{ "1", "\"2,3\"", "4" } },
		{ "1,\"2,3\",4",		",",	0,								{ "1", "\"2", "3\"", "4" } },
		{ "\"a,b\",c",			",",	EF_UseQuotes,					{ "\"a,b\"", "c" } },
		// an escaped quote does not open a quoted part
		{ "a\\\",b",			",",	EF_UseQuotes,					{ "a\\\"", "b" } },
		// with trimming and quotes, the quotes are trimmed from the ends too
		{ " \"a b\" ,c",		",",	EF_UseQuotes | EF_TrimTokens,	{ "a b", "c" } },
		{ "(1; 2)\t3",			"(); \t", EF_TrimTokens,				{ "1", "2", "3" } },
	};
	for (const FlagsCase & c : cases) {
		SCOPED_TRACE("text '" + c.text + "' flags " + std::to_string(c.flags));
		Tokens tokens = { "stale" };
		EXPECT_EQ(ZEK::explodeWithFlags(c.text, tokens, c.delims, c.flags), c.expected.size());
		EXPECT_EQ(tokens, c.expected);
	}
}


// --- explodeCSVLine -----------------------------------------------------------

TEST(StringUtilsExplodeCSVLine, QuotedCommasAndEmptyFields) {
	Tokens fields = { "stale" };
	ZEK::explodeCSVLine("a,,b,", fields);
	// The empty field between two commas is kept, but the one after the final comma is not:
	// "a,,b," gives three fields, not four.
	EXPECT_EQ(fields, Tokens({ "a", "", "b" }));

	ZEK::explodeCSVLine("a,\"b,c\",d", fields);
	// Quotes protect the comma from splitting and remain part of the field, so callers that need
	// the bare text must strip them.
	EXPECT_EQ(fields, Tokens({ "a", "\"b,c\"", "d" }));

	ZEK::explodeCSVLine(",x", fields);
	EXPECT_EQ(fields, Tokens({ "", "x" }));

	ZEK::explodeCSVLine("", fields);
	EXPECT_TRUE(fields.empty());
}


// --- sections -------------------------------------------------------------------

TEST(StringUtilsExtractSectionTitle, AllTitleForms) {
	for (const char * form : { "MODEL", "[MODEL]", "MODEL=", "[MODEL=]" }) {
		std::string s = form;
		ZEK::extractSectionTitle(s);
		EXPECT_EQ(s, "MODEL") << form;
	}
	std::string empty;
	ZEK::extractSectionTitle(empty);
	EXPECT_EQ(empty, "");
	// A lone bracket is the shortest decorated input; removing it must leave an empty string
	// without reading past the end.
	std::string bracket = "[";
	ZEK::extractSectionTitle(bracket);
	EXPECT_EQ(bracket, "");
}

TEST(StringUtilsExplodeSection, SplitsAtTitleLines) {
	const std::string text =
		"; leading comment\n"
		"  [MODEL]  \n"
		"  A = 1 ; comment\r\n"
		"\n"
		"B = 2\n"
		"MODEL=\n"
		"C = 3";			// last line without line feed
	std::vector<std::string> sections = { "stale" };
	// Both "[MODEL]" with surrounding blanks and "MODEL=" start a new section, so two sections
	// result. The title lines themselves are not stored.
	ZEK::explode_section(text, "MODEL", sections);
	ASSERT_EQ(sections.size(), 2u);
	// Inline comments, outer blanks, carriage returns and empty lines are gone, and every
	// remaining line ends in a line feed, even the last one, which had none in the input.
	EXPECT_EQ(sections[0], "A = 1\nB = 2\n");
	EXPECT_EQ(sections[1], "C = 3\n");

	// The vector still holds two sections from the previous call, so this also shows that empty
	// text clears it.
	ZEK::explode_section("", "MODEL", sections);
	EXPECT_TRUE(sections.empty());
}

TEST(StringUtilsExplodeSection, ContentBeforeTitleThrows) {
	std::vector<std::string> sections;
	try {
		// The comment line is skipped, which makes "A = 1" the first content line; it precedes any
		// title and triggers the exception.
		ZEK::explode_section("; comment\nA = 1\nMODEL\n", "MODEL", sections);
		FAIL() << "expected exception";
	}
	catch (const ZEK::Exception & ex) {
		// what() returns a C string, so the contents must be compared; EXPECT_EQ would compare
		// pointers.
		EXPECT_STREQ(ex.what(), "Expected keyword/section title!");
		EXPECT_EQ(location(ex), "[explode_section]");
	}
	// the title is compared case-sensitively
	EXPECT_THROW(ZEK::explode_section("model\nA\n", "MODEL", sections), ZEK::Exception);
}

TEST(StringUtilsExplodeSections, SortsLinesIntoSections) {
	const std::vector<std::string> lines = {
		"; comment before the first title",
		"   ",
		"",
		"# another comment",
		"[IDENTIFICATION]",
		"  NAME = Brick ; inline comment kept",
		"\t; indented comment",
		"STORAGE=",
		"RHO = 1800\r",
		" IDENTIFICATION ",
		"PRODUCER = X",
	};
	// The order of titles fixes the order of contents: entry i collects the lines of title i,
	// wherever its header appears in the input.
	const std::vector<std::string> titles = { "IDENTIFICATION", "STORAGE", "TRANSPORT" };
	std::vector<std::vector<std::string> > contents = { { "stale" } };
	ZEK::explode_sections(lines, titles, contents, ";#");
	// An assertion that ends the test is needed because the following lines index into contents.
	ASSERT_EQ(contents.size(), 3u);
	// IDENTIFICATION occurs twice and its lines are merged into one entry. Unlike explode_section,
	// kept lines stay unmodified, including indentation, inline comments and the carriage return
	// in the next check.
	EXPECT_EQ(contents[0], Tokens({ "  NAME = Brick ; inline comment kept", "PRODUCER = X" }));
	EXPECT_EQ(contents[1], Tokens({ "RHO = 1800\r" }));
	EXPECT_TRUE(contents[2].empty());
}

TEST(StringUtilsExplodeSections, ContentBeforeFirstTitleThrows) {
	const std::vector<std::string> lines = { "; ok", "NAME = x", "[IDENTIFICATION]" };
	std::vector<std::vector<std::string> > contents;
	try {
		ZEK::explode_sections(lines, { "IDENTIFICATION" }, contents, ";#");
		FAIL() << "expected exception";
	}
	catch (const ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Expected section header in first non-empty line:\n'NAME = x'");
		EXPECT_EQ(location(ex), "[ZEK::explode_sections]");
	}
}


// --- splitKeyValue --------------------------------------------------------------

TEST(StringUtilsSplitKeyValue, SplitsAtFirstEqualsSign) {
	std::string key = "stale", value = "stale";
	EXPECT_TRUE(ZEK::splitKeyValue(" NAME \t= a = b \r", key, value));
	EXPECT_EQ(key, "NAME");
	// Only the first equals sign separates, so later ones stay in the value, and both parts are
	// trimmed.
	EXPECT_EQ(value, "a = b");

	EXPECT_TRUE(ZEK::splitKeyValue("=", key, value));
	EXPECT_EQ(key, "");
	EXPECT_EQ(value, "");

	// Without an equals sign the key is cleared and the value receives the whole text untrimmed,
	// so callers must check the return value before using either.
	EXPECT_FALSE(ZEK::splitKeyValue("  no equals  ", key, value));
	EXPECT_EQ(key, "");
	EXPECT_EQ(value, "  no equals  ");
}


// --- trim and case functions ------------------------------------------------------

TEST(StringUtilsTrim, Cases) {
	std::string s = " \t\r ";
	ZEK::trim(s);
	EXPECT_EQ(s, "");

	s = "\t a b \r";
	ZEK::trim(s);
	EXPECT_EQ(s, "a b");

	s = " x ";
	ZEK::trim(s, "");
	EXPECT_EQ(s, " x ");

	s = "((1.5)";
	ZEK::trim(s, "()");
	// The second argument is a set of characters, not a prefix or suffix: both opening parentheses
	// go, although only one closing one exists.
	EXPECT_EQ(s, "1.5");

	EXPECT_EQ(ZEK::trimmed(" \nx\n ", " \n"), "x");
	EXPECT_EQ(ZEK::trimmed(" \nx\n "), "\nx\n");		// default set has no line feed
	EXPECT_EQ(ZEK::trimmed(""), "");
}

TEST(StringUtilsCase, OnlyAsciiLettersChange) {
	// The umlauts and the micro sign are written as UTF-8 bytes, which must pass through
	// unchanged. The plain "m" after the micro sign is ASCII and does become "M".
	const std::string mixed = "Abc-Z\xC3\xA4\xC3\x84 \xC2\xB5m";	// "Abc-ZäÄ µm"
	EXPECT_EQ(ZEK::toLower(mixed), "abc-z\xC3\xA4\xC3\x84 \xC2\xB5m");
	EXPECT_EQ(ZEK::toUpper(mixed), "ABC-Z\xC3\xA4\xC3\x84 \xC2\xB5M");

	EXPECT_TRUE(ZEK::equalNoCase("Heat", "hEAT"));
	EXPECT_TRUE(ZEK::equalNoCase("", ""));
	EXPECT_FALSE(ZEK::equalNoCase("Heat", "Heats"));
	EXPECT_FALSE(ZEK::equalNoCase("\xC3\xA4", "\xC3\x84"));	// ä and Ä differ in UTF-8 bytes
	EXPECT_FALSE(ZEK::equalNoCase("[", "{"));				// '[' + 32 is '{', not a case pair
}

TEST(StringUtilsFindNoCase, Cases) {
	EXPECT_EQ(ZEK::findNoCase("Heats", "AT"), 2);
	EXPECT_EQ(ZEK::findNoCase("HeatMoisture", "moisture"), 4);
	EXPECT_EQ(ZEK::findNoCase("aaa", "aa"), 0);
	EXPECT_EQ(ZEK::findNoCase("Heat", "Moisture"), -1);
	EXPECT_EQ(ZEK::findNoCase("at", "heat"), -1);
	// An empty search text is found at 0 in non-empty text, but in empty text the result is -1.
	EXPECT_EQ(ZEK::findNoCase("", ""), -1);
	EXPECT_EQ(ZEK::findNoCase("", "x"), -1);
	EXPECT_EQ(ZEK::findNoCase("abc", ""), 0);
}


// --- replaceSubstring ---------------------------------------------------------------

struct ReplaceCase {
	std::string text, search, replacement;
	// 1 replaces every occurrence, 2 the first and 3 the last; the table expects 0 and 7 to leave
	// the text unchanged.
	int			mode;
	std::string expected;
};

TEST(StringUtilsReplaceSubstring, TableOfCases) {
	const std::vector<ReplaceCase> cases = {
		{ "a\\b\\c",	"\\",	"/",	1, "a/b/c" },
		{ "a\\b\\c",	"\\",	"/",	2, "a/b\\c" },
		{ "a\\b\\c",	"\\",	"/",	3, "a\\b/c" },
		{ "a\\b\\c",	"\\",	"/",	0, "a\\b\\c" },
		{ "a\\b\\c",	"\\",	"/",	7, "a\\b\\c" },
		{ "aaa",		"a",	"aa",	1, "aaaaaa" },		// inserted text is not searched again
		{ "abab",		"ab",	"",		1, "" },
		{ "a b c",		" ",	"_",	1, "a_b_c" },
		{ "xyz",		"q",	"_",	1, "xyz" },
		{ "same",		"a",	"a",	1, "same" },
		{ "abc",		"",		"x",	1, "abc" },			// empty search text changes nothing
		{ "a&b&c",		"&",	"&amp;", 1, "a&amp;b&amp;c" },
	};
	for (const ReplaceCase & c : cases) {
		SCOPED_TRACE(c.text + " mode " + std::to_string(c.mode));
		EXPECT_EQ(ZEK::replaceSubstring(c.text, c.search, c.replacement, c.mode), c.expected);
	}
}
