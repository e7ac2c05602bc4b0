/*
 * Checks how MessageFormatter builds a text from a format with numbered placeholders and a chain
 * of arg() calls. Each call supplies the next argument, converted to text with its own width,
 * alignment and number format, and str() puts them into place. The first cases cover the
 * placeholder syntax and its failures, the later ones the conversion of text, integers and
 * floating point numbers. The last one makes sure that the program's global locale has no
 * influence on numbers.
 */
#include <ZEK/MessageFormatter.h>
#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using ZEK::MessageFormatter;

namespace {

struct PlaceholderCase {
	const char *				format;
	std::vector<std::string>	args;
	const char *				expected;
};

// Passes the arguments in order and without width, so only the placeholder handling is at work.
std::string assemble(const PlaceholderCase & c) {
	MessageFormatter f(c.format);
	for (const std::string & a : c.args)
		f.arg(a);
	return f.str();
}

} // namespace


TEST(MessageFormatter, PlaceholderSubstitutionTable) {
	// All digits after a percent sign form one number, so "%10" with a single argument stays as it
	// is. An unmatched placeholder is written back from its number and not from its original
	// digits, which turns "%01" into "%1". In "%%1" the pair becomes one percent sign and the 1 is
	// ordinary text.
	const std::vector<PlaceholderCase> cases = {
		{"Invalid vector size %1, expected %2.", {"3", "4"}, "Invalid vector size 3, expected 4."},
		{"Invalid vector size %1, expected %2.", {"4", "3"}, "Invalid vector size 4, expected 3."},
		{"%2 before %1", {"a", "b"}, "b before a"},
		{"%1 and again %1", {"x"}, "x and again x"},
		{"%1%2%1", {"a", "b"}, "aba"},
		{"%10", {"a"}, "%10"},
		{"%10", {"1","2","3","4","5","6","7","8","9","ten"}, "ten"},
		{"%12", {"a"}, "%12"},                 // greedy digits: never placeholder 1 followed by "2"
		{"%1 of %3", {"a", "b"}, "a of %3"},   // missing argument stays visible
		{"100%", {}, "100%"},
		{"%%", {}, "%"},
		{"%%1", {"arg"}, "%1"},
		{"%", {}, "%"},
		{"50%% of %1", {"x"}, "50% of x"},
		{"%x%1", {"a"}, "%xa"},
		{"a%", {"x"}, "a%"},
		{"%0", {"a"}, "%0"},
		{"%01", {"a"}, "a"},
		{"%01", {}, "%1"},
		{"%00000000000000000001", {"a"}, "a"}, // many leading zeros still fit
		{"", {}, ""},
		{"", {"a", "b"}, ""},
		{"only %1", {"a", "b", "c"}, "only a"}, // extra arguments are ignored
		{"%1", {"contains %1 and %2"}, "contains %1 and %2"}, // argument text is never re-interpreted
		{"no placeholders", {"a"}, "no placeholders"},
		{"%4294967295", {}, "%4294967295"},     // largest number that fits
	};
	for (const PlaceholderCase & c : cases)
		EXPECT_EQ(assemble(c), c.expected) << "format: '" << c.format << "'";
}


TEST(MessageFormatter, StrIsRepeatableAndSeesLaterArguments) {
	// str() must leave the format and the arguments untouched, so an unfilled placeholder can
	// still be served by a later arg().
	MessageFormatter f("%1-%2");
	f.arg("a");
	EXPECT_EQ(f.str(), "a-%2");
	EXPECT_EQ(f.str(), "a-%2");
	f.arg("b");
	EXPECT_EQ(f.str(), "a-b");
}


TEST(MessageFormatter, PlaceholderNumberOverflowThrowsConversionError) {
	// The second number is 2^32, the first one too large for 32 unsigned bits; the largest that
	// fits is in the table above.
	for (const char * digits : {"99999999999", "4294967296"}) {
		try {
			// Nothing but the constructor runs here, so the format is already parsed during
			// construction and the error does not wait for str().
			MessageFormatter f(std::string("x %") + digits + " y");
			FAIL() << "no exception for " << digits;
		}
		catch (const ZEK::Exception & ex) {
			EXPECT_EQ(std::string(ex.what()), std::string("Could not convert '") + digits + "' into value.");
			ASSERT_EQ(ex.messageStack().size(), 1u);
			EXPECT_EQ(ex.messageStack().back().m_location, "[string2val]");
		}
	}
}


TEST(MessageFormatter, TextAndIntegerWidths) {
	// The width is a minimum and pads on the left unless left alignment is requested.
	EXPECT_EQ(MessageFormatter("%1").arg(std::string("ab"), 4).str(), "  ab");
	EXPECT_EQ(MessageFormatter("%1").arg(std::string("ab"), 4, std::ios_base::left).str(), "ab  ");
	EXPECT_EQ(MessageFormatter("%1").arg("ab", 4, std::ios_base::left).str(), "ab  ");
	EXPECT_EQ(MessageFormatter("[%1]").arg("abcdef", 3).str(), "[abcdef]"); // never cut
	EXPECT_EQ(MessageFormatter("%1").arg(std::string("ab")).str(), "ab");
	// widths count bytes: "°C" has three bytes and gets one blank for width 4
	EXPECT_EQ(MessageFormatter("%1").arg(std::string("\xC2\xB0" "C"), 4).str(), " \xC2\xB0" "C");

	EXPECT_EQ(MessageFormatter("%1").arg(-7, 3).str(), " -7");
	EXPECT_EQ(MessageFormatter("%1").arg(-7).str(), "-7");
	EXPECT_EQ(MessageFormatter("%1").arg(12345, 3).str(), "12345");
	// The smallest int has no positive counterpart, so writing it as a minus sign and a negated
	// value would overflow.
	EXPECT_EQ(MessageFormatter("%1").arg(std::numeric_limits<int>::min()).str(), "-2147483648");
	EXPECT_EQ(MessageFormatter("%1").arg(4000000000u).str(), "4000000000");
	EXPECT_EQ(MessageFormatter("%1").arg(42u, 5).str(), "   42");
	// Larger than the signed 64-bit maximum of about 9.2e18, so the value has to stay unsigned all
	// the way.
	EXPECT_EQ(MessageFormatter("%1").arg(std::size_t(18000000000000000000ull)).str(), "18000000000000000000");
	EXPECT_EQ(MessageFormatter("%1").arg(std::size_t(7), 2).str(), " 7");
}


TEST(MessageFormatter, DefaultNumberLayout) {
	struct { double value; const char * expected; } cases[] = {
		{3.0, "3"},
		{0.1, "0.1"},
		{1e-7, "1e-07"},
		{1.2e6, "1.2e+06"},
		{123456.0, "123456"},
		{2.0/3.0, "0.666667"},
		{-0.5, "-0.5"},
		{0.0001, "0.0001"},
	};
	for (const auto & c : cases)
		EXPECT_EQ(MessageFormatter("%1").arg(c.value).str(), c.expected) << c.value;

	// precision is ignored with format 'g' and width 0
	EXPECT_EQ(MessageFormatter("%1").arg(2.0/3.0, 0, 'g', 2).str(), "0.666667");
	const double nan = std::numeric_limits<double>::quiet_NaN();
	EXPECT_EQ(MessageFormatter("%1").arg(nan).str(), "1.#QNAN");
	// The sign of a NaN is not shown.
	EXPECT_EQ(MessageFormatter("%1").arg(-nan).str(), "1.#QNAN");
}


TEST(MessageFormatter, NumberLayoutWithFormat) {
	EXPECT_EQ(MessageFormatter("%1").arg(2.0/3.0, 5, 'f', 2).str(), " 0.67");
	EXPECT_EQ(MessageFormatter("%1").arg(12345.678, 5, 'f', 2).str(), "12345.68");
	EXPECT_EQ(MessageFormatter("%1").arg(1500.0, 0, 'e', 3).str(), "1.500e+03");
	// The exponent letter stays lower case for 'E' too.
	EXPECT_EQ(MessageFormatter("%1").arg(1500.0, 0, 'E', 3).str(), "1.500e+03");
	EXPECT_EQ(MessageFormatter("%1").arg(0.5, 0, 'f', 6).str(), "0.500000");
	EXPECT_EQ(MessageFormatter("%1").arg(0.5, 0, 'f').str(), "0.500000"); // negative precision: 6
	// 3.25 is stored exactly and lies halfway between 3.2 and 3.3; the tie goes to the even digit.
	// The fill character then pads to eight places.
	EXPECT_EQ(MessageFormatter("%1").arg(3.25, 8, 'f', 1, '0').str(), "000003.2");
	EXPECT_EQ(MessageFormatter("%1").arg(1.0/3.0, 10, 'g', 3).str(), "     0.333");
	EXPECT_EQ(MessageFormatter("%1").arg(2.0, 6, 'x', 3).str(), "     2"); // unknown format: general

	// not-a-number with a layout is written as the stream writes it
	const double nan = std::numeric_limits<double>::quiet_NaN();
	// The special NaN text belongs to the default layout only; a width or another format switches
	// to the stream's own spelling.
	EXPECT_EQ(MessageFormatter("%1").arg(nan, 5).str(), "  nan");
	EXPECT_EQ(MessageFormatter("%1").arg(nan, 0, 'f').str(), "nan");
	EXPECT_EQ(MessageFormatter("%1").arg(std::numeric_limits<double>::infinity()).str(), "inf");
}


TEST(MessageFormatter, NumbersIgnoreGlobalLocale) {
	// a locale with a decimal comma and digit grouping must not change the text
	struct CommaNumpunct : std::numpunct<char> {
		char do_decimal_point() const override { return ','; }
		char do_thousands_sep() const override { return '.'; }
		// The character with value 3 asks for groups of three digits, so a stream using this
		// locale would write 1234567 as 1.234.567.
		std::string do_grouping() const override { return "\3"; }
	};
	// The locale takes ownership of the facet and deletes it with its last copy, so there is no
	// delete here.
	const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct));
	// The text is built while the comma locale is in force and stored, so that the old locale is
	// back before the comparison and for the tests that follow.
	const std::string a = MessageFormatter("%1 %2 %3").arg(1234.5).arg(1234567.25, 0, 'f', 2).arg(1234567).str();
	std::locale::global(previous);
	EXPECT_EQ(a, "1234.5 1234567.25 1234567");
}
