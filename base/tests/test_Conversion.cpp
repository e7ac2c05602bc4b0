/*
 * Fixes the rules for converting text to numbers and back, for version strings, for character
 * encodings and for system error texts. The number readers differ in strictness: string2val takes
 * the leading number and ignores the rest, string2valueVector accepts a unit behind a number, and
 * string2numberVector and string2number want bare numbers. Failures are compared by exact wording
 * and location, mostly through expectException, so changing a message means changing it here too.
 * CommaLocale replaces the global locale to show that the conversions do not follow it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <locale>
#include <sstream>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>

namespace {

const double INF = std::numeric_limits<double>::infinity();

/*! Runs f, expects a ZEK::Exception and checks its newest message and location. */
template <typename F>
void expectException(F f, const std::string & message, const std::string & location) {
	try {
		f();
		// A non-fatal failure, so the loops that call this helper go on with their remaining
		// texts.
		ADD_FAILURE() << "expected exception '" << message << "'";
	}
	catch (const ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), message);
		// Guards the call of back() below. ASSERT leaves only this helper, not the calling test.
		ASSERT_FALSE(ex.messageStack().empty());
		EXPECT_EQ(ex.messageStack().back().m_location, location);
	}
}

/*! Number punctuation as in German: decimal comma and "." grouping of thousands. */
class CommaNumpunct : public std::numpunct<char> {
protected:
	char do_decimal_point() const override { return ','; }
	char do_thousands_sep() const override { return '.'; }
	// The character with value 3 means groups of three digits, so 1234567 would be printed as
	// 1.234.567.
	std::string do_grouping() const override { return "\3"; }
};

/*! Makes the comma punctuation the global C++ locale for the lifetime of the object. */
class CommaLocale {
public:
	// The new locale takes over the facet and deletes it, hence no delete here.
	// std::locale::global returns the former locale, which is kept for the destructor.
	CommaLocale() : m_previous(std::locale::global(std::locale(std::locale::classic(), new CommaNumpunct))) {}
	// Restoring in the destructor also works when an ASSERT leaves the test early; otherwise later
	// tests would run with the comma.
	~CommaLocale() { std::locale::global(m_previous); }
private:
	std::locale	m_previous;
};

} // namespace


// --- string2val<double> -------------------------------------------------------------

TEST(ConversionString2ValDouble, ReadsStartOfText) {
	struct Case { std::string text; double expected; };
	// Numbers out of range are no error here: 1e999 becomes infinity and 1e-999 becomes 0.
	// "1.#QNAN " with a trailing blank misses the special text and is read as the leading "1.".
	const std::vector<Case> cases = {
		{ "2.5",		2.5 },
		{ "2.5 m",		2.5 },
		{ "2.5abc",		2.5 },
		{ "1e3",		1000 },
		{ "-1.25E-2",	-0.0125 },
		{ ".5",			0.5 },
		{ "7.",			7 },
		{ "1,5",		1 },			// the comma is never a decimal point
		{ "-INF",		-INF },
		{ "inf",		INF },
		{ "Infinity",	INF },
		{ "1e999",		INF },
		{ "-1e999",		-INF },
		{ "1e-999",		0 },
		{ "1.#QNAN ",	1 },			// only the exact text is special
		{ "1.#INF",		INF },
		{ "-1.#INF",	-INF },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE("'" + c.text + "'");
		EXPECT_EQ(ZEK::string2val<double>(c.text), c.expected);
	}
}

TEST(ConversionString2ValDouble, NotANumberTexts) {
	// Sign and the suffix "(ind)" make no difference. EXPECT_TRUE with isnan is needed because NaN
	// equals nothing.
	for (const char * text : { "1.#QNAN", "nan", "NaN", "-nan", "nan(ind)", "-nan(ind)", "1.#IND", "-1.#IND" }) {
		SCOPED_TRACE(text);
		EXPECT_TRUE(std::isnan(ZEK::string2val<double>(text)));
	}
}

TEST(ConversionString2ValDouble, FailuresThrow) {
	// A leading blank or plus sign is refused for double, whereas the integer versions below
	// accept both.
	for (const char * text : { "", " 2.5", "+2.5", "abc", ".", "-", "e5", "#QNAN" }) {
		SCOPED_TRACE(text);
		expectException([&]() { ZEK::string2val<double>(text); },
						"Could not convert '" + std::string(text) + "' into value.", "[ZEK::string2val<double>]");
	}
}

TEST(ConversionLocale, IndependentOfGlobalLocale) {
	// The object must live to the end of the test, as its destructor switches the locale back.
	CommaLocale locale;
	std::ostringstream check;
	check << 2.5;
	ASSERT_EQ(check.str(), "2,5");	// the global locale is really in effect
	EXPECT_EQ(ZEK::string2val<double>("2.5"), 2.5);
	// With '.' as thousands separator this would be read as 1000. Without grouping, reading stops
	// at the point.
	EXPECT_EQ(ZEK::string2val<int>("1.000"), 1);			// no thousands grouping
	EXPECT_EQ(ZEK::string2val<unsigned int>("2.000"), 2u);
	EXPECT_EQ(ZEK::valueToString(2.5), "2.5");
	// Under the global locale the output would be 1.234.567.
	EXPECT_EQ(ZEK::valueToString(1234567), "1234567");
	EXPECT_EQ(ZEK::val2string(4000000000u), "4000000000");
	std::vector<double> v;
	ZEK::string2valueVector("1.5 2.25", v);
	EXPECT_EQ(v, std::vector<double>({ 1.5, 2.25 }));
}


// --- string2val<int> and <unsigned int> ---------------------------------------------

TEST(ConversionString2ValInt, StreamRules) {
	// Integers follow stream extraction: leading white space is skipped, a sign is allowed, and
	// reading stops at the first character that does not fit, so "112.7" gives 112.
	EXPECT_EQ(ZEK::string2val<int>("   42"), 42);
	EXPECT_EQ(ZEK::string2val<int>("\t42abc"), 42);
	EXPECT_EQ(ZEK::string2val<int>("112.7"), 112);
	EXPECT_EQ(ZEK::string2val<int>("-7"), -7);
	EXPECT_EQ(ZEK::string2val<int>("+7"), 7);
	EXPECT_EQ(ZEK::string2val<int>("2147483647"), 2147483647);
	// Written as a difference because 2147483648 does not fit into int and the minus sign is no
	// part of the literal.
	EXPECT_EQ(ZEK::string2val<int>("-2147483648"), -2147483647 - 1);

	EXPECT_EQ(ZEK::string2val<unsigned int>("4294967295"), 4294967295u);
	EXPECT_EQ(ZEK::string2val<unsigned int>(" 8 "), 8u);
	// A minus sign alone is no reason to refuse: the value 0 is not negative.
	EXPECT_EQ(ZEK::string2val<unsigned int>("-0"), 0u);
}

TEST(ConversionString2ValInt, FailuresThrow) {
	// 2147483648 is just one above the largest int and must fail, not be clipped.
	for (const char * text : { "", "abc", "   ", "99999999999", "2147483648", "-", "x1" }) {
		SCOPED_TRACE(text);
		expectException([&]() { ZEK::string2val<int>(text); },
						"Could not convert '" + std::string(text) + "' into value.", "[string2val]");
	}
	// negative numbers are refused instead of wrapping around to huge values
	for (const char * text : { "", "abc", "4294967296", "-1", " -5", "-4294967295" }) {
		SCOPED_TRACE(text);
		// Plain stream extraction would turn "-1" into 4294967295 and "-4294967295" into 1.
		expectException([&]() { ZEK::string2val<unsigned int>(text); },
						"Could not convert '" + std::string(text) + "' into value.", "[string2val]");
	}
}


// --- string2valueVector -------------------------------------------------------------

TEST(ConversionString2ValueVector, SplitsAtBlanksTabsAndLineBreaks) {
	// The old element 99 must vanish: the vector is replaced, not extended.
	std::vector<double> v = { 99 };
	ZEK::string2valueVector("1 2\t3\n4", v);
	EXPECT_EQ(v, std::vector<double>({ 1, 2, 3, 4 }));

	// Several separators in a row count as one, and leading or trailing ones produce no empty
	// entries.
	ZEK::string2valueVector("   1.5     -2e2   \r\n", v);
	EXPECT_EQ(v, std::vector<double>({ 1.5, -200 }));

	ZEK::string2valueVector("1.5m 2", v);				// unit directly after the number is ignored
	EXPECT_EQ(v, std::vector<double>({ 1.5, 2 }));

	// A text without any number gives an empty vector and no exception.
	ZEK::string2valueVector("", v);
	EXPECT_TRUE(v.empty());
	v = { 99 };
	ZEK::string2valueVector(" \t\r\n", v);
	EXPECT_TRUE(v.empty());
}

TEST(ConversionString2ValueVector, ReadsBackNotANumberAndInfinity) {
	// a NaN written with the default number layout must survive a write/read round trip
	std::vector<double> v;
	// valueToString writes the NaN as "1.#QNAN", which must be taken as a whole and not as 1 with
	// something behind it.
	ZEK::string2valueVector("1 " + ZEK::valueToString(std::nan("")) + " -inf 1.#INF nan", v);
	ASSERT_EQ(v.size(), 5u);
	EXPECT_EQ(v[0], 1);
	EXPECT_TRUE(std::isnan(v[1]));
	EXPECT_EQ(v[2], -INF);
	EXPECT_EQ(v[3], INF);
	EXPECT_TRUE(std::isnan(v[4]));
}

TEST(ConversionString2ValueVector, NumbersBeyondTheDoubleRangeAreNamed) {
	// Other than in string2val, a value lost to infinity or to 0 is an error. The message names
	// the number without its unit: "-1e999m" is reported as '-1e999'.
	const struct { const char * text; const char * message; } cases[] = {
		{ "0.5 1e400", "'1e400' is not a finite number." },
		{ "1e400 1", "'1e400' is not a finite number." },
		{ "1 -1e999m 2", "'-1e999' is not a finite number." },
		{ "1 1e-400", "'1e-400' is too close to zero to be held (it would be read as 0)." },
		{ "-0.3e-330 2", "'-0.3e-330' is too close to zero to be held (it would be read as 0)." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.text);
		std::vector<double> v;
		expectException([&]() { ZEK::string2valueVector(c.text, v); }, c.message, "[ZEK::string2valueVector]");
	}
	// words for infinity, the largest and the smallest double and zero with any exponent are no loss
	std::vector<double> v;
	// 4.9e-324 is a denormal number and still valid, so being tiny is not enough for a refusal.
	// The last entry gives a negative zero, which compares equal to 0.
	ZEK::string2valueVector("inf -Infinity 1.7976931348623157e308 4.9e-324 0e-999 -0.000e400", v);
	EXPECT_EQ(v, std::vector<double>({ INF, -INF, 1.7976931348623157e308, 4.9e-324, 0, 0 }));
}

TEST(ConversionString2ValueVector, TextAfterTheNumberMustBeAUnit) {
	// a decimal comma, a second point, a dangling exponent, hex digits or stray letters are no unit:
	// the leading number alone was kept before ("0,25" read as 0)
	for (const char * word : { "0,25", "0.25.5", "0.25e", "0x1p-2", "0.25x", "4.05;", "1e3e" }) {
		// The faulty word stands between two good numbers, and the message must quote all of it,
		// not just the part that could not be read.
		SCOPED_TRACE(word);
		std::vector<double> v;
		expectException([&]() { ZEK::string2valueVector(std::string("1 ") + word + " 2", v); },
						std::string("'") + word + "' is not one number (with '.' as decimal point).",
						"[ZEK::string2valueVector]");
	}
	std::vector<double> v;
	// The exponent is taken before the unit: "-3e2mm" is -300 with unit "mm".
	ZEK::string2valueVector("1.5m 20C -3e2mm", v);
	EXPECT_EQ(v, std::vector<double>({ 1.5, 20, -300 }));
}

TEST(ConversionString2NumberVector, EveryWordIsOneFiniteNumber) {
	// Units and the words for NaN and infinity, which string2valueVector accepts, are refused
	// here. A word that does not even start with a number gets the message with its position
	// instead.
	const struct { const char * text; const char * message; } refused[] = {
		{ "0 0,25 1", "'0,25' is not one number (with '.' as decimal point)." },
		{ "0.25x", "'0.25x' is not one number (with '.' as decimal point)." },
		{ "0.25.5", "'0.25.5' is not one number (with '.' as decimal point)." },
		{ "0.25e", "'0.25e' is not one number (with '.' as decimal point)." },
		{ "0x1p-2", "'0x1p-2' is not one number (with '.' as decimal point)." },
		{ "1.5m", "'1.5m' is not one number (with '.' as decimal point)." },		// no unit in a plain list
		{ "1 nan", "'nan' is not a finite number." },
		{ "-inf 2", "'-inf' is not a finite number." },
		{ "1.#QNAN", "'1.#QNAN' is not a finite number." },
		{ "1e400", "'1e400' is not a finite number." },
		{ "1e-400", "'1e-400' is too close to zero to be held (it would be read as 0)." },
		{ "x", "Could not convert 'x' at position 0 into value." },
	};
	for (const auto & c : refused) {
		SCOPED_TRACE(c.text);
		std::vector<double> v;
		expectException([&]() { ZEK::string2numberVector(c.text, v); }, c.message, "[ZEK::string2numberVector]");
	}
	std::vector<double> v;
	ZEK::string2numberVector(" 0.25\t-2e2\r\n4.9e-324 1.7976931348623157e308 ", v);
	EXPECT_EQ(v, std::vector<double>({ 0.25, -200, 4.9e-324, 1.7976931348623157e308 }));
	// where the format writes missing values on purpose, they are read back
	ZEK::string2numberVector("1 1.#QNAN nan -inf", v, true);
	ASSERT_EQ(v.size(), 4u);
	EXPECT_TRUE(std::isnan(v[1]) && std::isnan(v[2]));
	EXPECT_EQ(v[3], -INF);
	expectException([&]() { ZEK::string2numberVector("1 4,05", v, true); },
					"'4,05' is not one number (with '.' as decimal point).", "[ZEK::string2numberVector]");
}

TEST(ConversionWholeTexts, WholeNumberAndOneNumber) {
	// Blanks and tabs around the number are allowed. A fraction, an exponent, a hexadecimal prefix
	// or a second number is not, nor is a value beyond the range of int.
	const struct { const char * text; bool whole; int value; } wholes[] = {
		{ "3", true, 3 }, { " -12\t", true, -12 }, { "+7", true, 7 }, { "2147483647", true, 2147483647 },
		{ "2x", false, 0 }, { "1e3", false, 0 }, { "2.5", false, 0 }, { "1,5", false, 0 }, { "0x10", false, 0 },
		{ "", false, 0 }, { "-", false, 0 }, { "2147483648", false, 0 }, { "1 2", false, 0 },
	};
	for (const auto & c : wholes) {
		SCOPED_TRACE(c.text);
		// -99 is a marker: on failure readWholeNumber returns false and must leave the variable
		// untouched.
		int value = -99;
		EXPECT_EQ(ZEK::readWholeNumber(c.text, value), c.whole);
		EXPECT_EQ(value, c.whole ? c.value : -99);
	}
	// Surrounding blanks are dropped and the exponent counts: 2.5 * 10 = 25.
	EXPECT_EQ(ZEK::string2number(" 2.5e1 "), 25);
	// Blanks inside the text are not a separator here, so "1 2" is quoted as a whole. The message
	// shows the trimmed text, which is why two blanks appear as ''.
	const struct { const char * text; const char * message; } refused[] = {
		{ "5x", "'5x' is not one number (with '.' as decimal point)." },
		{ "1,5", "'1,5' is not one number (with '.' as decimal point)." },
		{ "1 2", "'1 2' is not one number (with '.' as decimal point)." },
		{ "  ", "'' is not one number (with '.' as decimal point)." },
		{ "nan", "'nan' is not a finite number." },
		{ "1e-400", "'1e-400' is too close to zero to be held (it would be read as 0)." },
	};
	for (const auto & c : refused) {
		SCOPED_TRACE(c.text);
		expectException([&]() { ZEK::string2number(c.text); }, c.message, "[ZEK::string2number]");
	}
}

TEST(ConversionString2ValueVector, BadTokenNamesTokenAndPosition) {
	std::vector<double> v;
	try {
		ZEK::string2valueVector("1 x 3", v);
		FAIL() << "expected exception";
	}
	catch (const ZEK::Exception & ex) {
		// Positions are character offsets from 0: '1' is at 0, the blank at 1 and 'x' at 2.
		EXPECT_EQ(std::string(ex.what()), "Could not convert 'x' at position 2 into value.");
		EXPECT_EQ(ex.messageStack().back().m_location, "[ZEK::string2valueVector]");
	}
	// The numbers before the bad word stay in the vector, so after an exception it holds a partial
	// result.
	EXPECT_EQ(v, std::vector<double>({ 1 }));

	try {
		ZEK::string2valueVector("  1.0\t2.0  +3.0 4", v);
		FAIL() << "expected exception";
	}
	catch (const ZEK::Exception & ex) {
		// The offset refers to the original text with all its separators: two blanks, "1.0", a
		// tab, "2.0" and two blanks make 11 characters.
		EXPECT_EQ(std::string(ex.what()), "Could not convert '+3.0' at position 11 into value.");
	}
	EXPECT_EQ(v, std::vector<double>({ 1, 2 }));
}


// --- valueToString / val2string ------------------------------------------------------

TEST(ConversionValueToString, DefaultStreamLayout) {
	struct Case { double value; std::string expected; };
	// Six significant digits are written. 100000 just fits, whereas 1000000 needs seven and
	// changes to the exponent form.
	const std::vector<Case> cases = {
		{ 0.1,			"0.1" },
		{ 100000,		"100000" },
		{ 1000000,		"1e+06" },
		{ 1200000,		"1.2e+06" },
		{ 2.0 / 3,		"0.666667" },
		{ 1e-7,			"1e-07" },
		{ 3.0,			"3" },
		{ -0.5,			"-0.5" },
		{ INF,			"inf" },
		{ -INF,			"-inf" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(ZEK::valueToString(c.value), c.expected);
}

TEST(ConversionValueToString, NotANumberRoundTrip) {
	const std::string text = ZEK::valueToString(std::numeric_limits<double>::quiet_NaN());
	EXPECT_EQ(text, "1.#QNAN");
	// The sign of a NaN is dropped in the output.
	EXPECT_EQ(ZEK::valueToString(-std::numeric_limits<double>::quiet_NaN()), "1.#QNAN");
	EXPECT_TRUE(std::isnan(ZEK::string2val<double>(text)));
	// values written with the default layout read back within six significant digits
	for (double x : { 0.1, 1234.5678, -2e-8, 3.14159e20 }) {
		// The tolerance is relative because digits are lost: 1234.5678 is written as 1234.57, off
		// by about 0.002 with 0.012 allowed.
		const double back = ZEK::string2val<double>(ZEK::valueToString(x));
		EXPECT_NEAR(back, x, std::fabs(x) * 1e-5);
	}
}

TEST(ConversionValueToString, Integers) {
	EXPECT_EQ(ZEK::val2string<unsigned int>(0u), "0");
	EXPECT_EQ(ZEK::val2string<unsigned int>(4294967295u), "4294967295");
	// Integers keep all their digits; the limit of six applies to floating-point values.
	EXPECT_EQ(ZEK::valueToString<int>(-12345678), "-12345678");
}


// --- decode_version_number -------------------------------------------------------------

TEST(ConversionDecodeVersionNumber, Cases) {
	struct Case { std::string text; unsigned int major, minor, patch; };
	// Missing parts become 0 and a fourth part is ignored. An empty part is skipped rather than
	// read as 0, so "6..1" gives 6, 1, 0 and not 6, 0, 1.
	const std::vector<Case> cases = {
		{ "6.1.8",			6, 1, 8 },
		{ "7",				7, 0, 0 },
		{ "6.1",			6, 1, 0 },
		{ "6.1.8.9",		6, 1, 8 },
		{ "6..1",			6, 1, 0 },
		{ " 6 . 1 .\t8 ",	6, 1, 8 },
		{ "10.20.300",		10, 20, 300 },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.text);
		// Starting from 99 shows that missing parts are really set to 0 and not just left alone.
		unsigned int major = 99, minor = 99, patch = 99;
		ZEK::decode_version_number(c.text, major, minor, patch);
		EXPECT_EQ(major, c.major);
		EXPECT_EQ(minor, c.minor);
		EXPECT_EQ(patch, c.patch);
	}
}

TEST(ConversionDecodeVersionNumber, FailuresKeepOnlyOwnMessage) {
	for (const char * text : { "6.x", "", "x", "6.-1" }) {
		SCOPED_TRACE(text);
		unsigned int major, minor, patch;
		try {
			ZEK::decode_version_number(text, major, minor, patch);
			FAIL() << "expected exception";
		}
		catch (const ZEK::Exception & ex) {
			EXPECT_EQ(std::string(ex.what()), "Cannot parse version string '" + std::string(text) + "'");
			// A single entry means that the message of the failed number conversion is not passed
			// on.
			ASSERT_EQ(ex.messageStack().size(), 1u);
			EXPECT_EQ(ex.messageStack().back().m_location, "[decode_version_number]");
		}
	}
}


// --- encodings -------------------------------------------------------------------------

TEST(ConversionEncoding, EmptyAndRoundTrip) {
	EXPECT_TRUE(ZEK::UTF8ToWstring("").empty());
	EXPECT_TRUE(ZEK::ANSIToWstring("").empty());
	EXPECT_TRUE(ZEK::WstringToUTF8(L"").empty());

	// ASCII, 2-byte (ä, µ), 3-byte (€) and 4-byte (U+1F600) characters
	const std::string utf8 = "Ziegel \xC3\xA4 \xC2\xB5m \xE2\x82\xAC \xF0\x9F\x98\x80";
	const std::wstring wide = ZEK::UTF8ToWstring(utf8);
	// U+1F600 is expected as one element, which needs a wchar_t of 32 bits; with 16 bits the cast
	// would cut it to 0xF600.
	EXPECT_EQ(wide, std::wstring(L"Ziegel \u00E4 \u00B5m \u20AC ") + static_cast<wchar_t>(0x1F600));
	EXPECT_EQ(ZEK::WstringToUTF8(wide), utf8);
	// For valid UTF-8 the second argument makes no difference, and the result is the same as from
	// UTF8ToWstring.
	EXPECT_EQ(ZEK::ANSIToWstring(utf8, false), wide);
	EXPECT_EQ(ZEK::ANSIToWstring(utf8, true), wide);
	EXPECT_EQ(ZEK::WstringToUTF8(ZEK::ANSIToWstring(utf8)), utf8);
}

TEST(ConversionEncoding, InvalidBytesBecomeReplacementCharacter) {
	const wchar_t R = 0xFFFD;
	struct Case { std::string utf8; std::wstring expected; };
	// A sequence that starts correctly but breaks off gives one U+FFFD in total. Where the second
	// byte is already not allowed, as 80 after E0, the bytes are replaced one by one. The split
	// literals keep a following letter such as 'b' from being taken as part of the hex escape.
	const std::vector<Case> cases = {
		{ "a\x80" "b",					{ L'a', R, L'b' } },		// stray continuation byte
		{ "\xC3",						{ R } },					// truncated at the end
		{ "\xE2\x82" "x",				{ R, L'x' } },				// truncated 3-byte sequence: one U+FFFD
		{ "\xC0\xAF",					{ R, R } },					// overlong '/'
		{ "\xE0\x80\xAF",				{ R, R, R } },				// overlong 3-byte form
		{ "\xED\xA0\x80",				{ R, R, R } },				// encoded surrogate
		{ "\xF4\x90\x80\x80",			{ R, R, R, R } },			// beyond U+10FFFF
		{ "\xFF" "a",					{ R, L'a' } },
		{ "\xF0\x9F\x98",				{ R } },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(::testing::PrintToString(c.utf8));
		EXPECT_EQ(ZEK::UTF8ToWstring(c.utf8), c.expected);
	}
	// a Latin-1 byte in a supposed UTF-8 text is not lost silently: it shows as U+FFFD
	EXPECT_EQ(ZEK::WstringToUTF8(ZEK::UTF8ToWstring("M\xFCller")), "M\xEF\xBF\xBDller");
}

TEST(ConversionEncoding, InvalidCodePointsAndEmbeddedNul) {
	// A surrogate, a value just above the last code point 0x10FFFF and a negative value each turn
	// into one U+FFFD, in UTF-8 the bytes EF BF BD.
	std::wstring w = { L'a', static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000), static_cast<wchar_t>(-1), L'b' };
	EXPECT_EQ(ZEK::WstringToUTF8(w), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD" "b");

	// Both directions stop at the first NUL even though the string has 5 characters, so the part
	// after it is lost.
	EXPECT_EQ(ZEK::UTF8ToWstring(std::string("ab\0cd", 5)), L"ab");
	EXPECT_EQ(ZEK::WstringToUTF8(std::wstring(L"ab\0cd", 5)), "ab");
}


// --- systemErrorMessage -------------------------------------------------------------

TEST(ConversionSystemErrorMessage, KnownAndUnknownCodes) {
	const std::string known = ZEK::systemErrorMessage(ENOENT);
	EXPECT_FALSE(known.empty());
	// The text must not end in a line break, so that it can be placed inside other messages.
	EXPECT_NE(known.back(), '\n');
	// "Cannot retrieve" starts the fallback text, which a known code must not produce.
	EXPECT_EQ(known.find("Cannot retrieve"), std::string::npos);

	// Code 0 stands for the current errno, so errno has to be set right before the call.
	errno = EACCES;
	EXPECT_EQ(ZEK::systemErrorMessage(0), ZEK::systemErrorMessage(EACCES));

	EXPECT_EQ(ZEK::systemErrorMessage(123456), "Cannot retrieve error message with id 123456");
	// The code is printed unsigned; as a signed number it would show up as -1.
	EXPECT_EQ(ZEK::systemErrorMessage(4294967295u), "Cannot retrieve error message with id 4294967295");
}
