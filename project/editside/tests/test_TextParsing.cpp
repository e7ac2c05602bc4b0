/*
 * Checks how text becomes values: exact bool texts, keyword text split into sections, and dotted
 * version numbers. Failures are checked by their message and by the location on the back of the
 * exception's message stack, so rewording either breaks a test. The version readers differ: they
 * report bad input by returning false, and may already have stored some numbers by then, while the
 * comparison throws. The tests share no state and can run in any order.
 */
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Version.h>

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>


TEST(StringToBool, ExactTextsOnly) {
	EXPECT_TRUE(ZEK::string2val<bool>("true"));
	EXPECT_TRUE(ZEK::string2val<bool>("1"));
	EXPECT_FALSE(ZEK::string2val<bool>("false"));
	EXPECT_FALSE(ZEK::string2val<bool>("0"));
	// Blanks are not trimmed and case is not folded, so " 1" and "True" are refused although they
	// look close to valid texts.
	for (const char * text : { "True", " 1", "1 ", "yes", "", "FALSE", "2" }) {
		try {
			ZEK::string2val<bool>(text);
			ADD_FAILURE() << "no exception for '" << text << "'";
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(std::string(ex.what()), std::string("Could not convert '") + text + "' into bool.");
			EXPECT_EQ(ex.messageStack().back().m_location, "[ZEK::string2val<bool>]");
		}
	}
}


TEST(ExplodeSectionsStream, SplitsKeywordText) {
	// Results are indexed by the position of the title here, not by the order in the stream. A
	// title that does not occur still gets its empty entry.
	const std::vector<std::string> titles = { "IDENTIFICATION", "STORAGE_BASE_PARAMETERS", "UNUSED" };
	std::istringstream in(
		"; header comment\r\n"
		"\n"
		"[IDENTIFICATION]\r\n"
		"  NAME = brick\r\n"
		"   \t \r\n"
		"; a comment inside\n"
		"  # not a comment with ';' only\n"
		"STORAGE_BASE_PARAMETERS=\n"
		"  RHO = 1800 kg/m3\n"
		"IDENTIFICATION\n"
		"  CATEGORY = 2");  // last line without line break
	// Old content must be replaced, giving three entries and not four. A title is recognised in
	// brackets, with a trailing equals sign or bare, and a repeated title continues its section,
	// so CATEGORY lands behind NAME. Blank and comment lines vanish, carriage returns are
	// stripped, leading blanks stay, and the last line gains a line break.
	std::vector<std::string> sections = { "stale" };
	ZEK::explode_sections(in, titles, sections, ";");
	ASSERT_EQ(sections.size(), 3u);
	EXPECT_EQ(sections[0], "  NAME = brick\n  # not a comment with ';' only\n  CATEGORY = 2\n");
	EXPECT_EQ(sections[1], "  RHO = 1800 kg/m3\n");
	EXPECT_EQ(sections[2], "");
}


TEST(ExplodeSectionsStream, ContentBeforeFirstTitleThrows) {
	// The comment line is skipped before the check, so the message quotes the second line as the
	// first non-empty one.
	std::istringstream in("# comment\nNAME = x\n[IDENTIFICATION]\n");
	std::vector<std::string> sections;
	try {
		ZEK::explode_sections(in, { "IDENTIFICATION" }, sections, "#");
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ(std::string(ex.what()), "Expected section header in first non-empty line:\n'NAME = x'");
		EXPECT_EQ(ex.messageStack().back().m_location, "[ZEK::explode_sections]");
	}
}


TEST(VersionNumbers, ReadAndCompare) {
	struct Case { const char * first; const char * second; bool lesser; };
	// As texts "10" would sort before "8"; as numbers 8 < 10 holds. A suffix such as " beta" does
	// not affect its part.
	const Case cases[] = {
		{ "6.1.8", "6.1.10", true },	// numbers, not texts
		{ "6.1.8", "6.2.0", true },
		{ "6.1.8", "6.1.8", false },
		{ "7.0.0", "6.9.9", false },
		{ "6.1.9", "6.1.9.exe", false },	// parts after the third are ignored
		{ "5.9.9", "6.0.0", true },
		{ "6.1.8 beta", "6.1.9", true },
	};
	for (const Case & c : cases)
		EXPECT_EQ(ZEK::Version::lesserVersionNumber(c.first, c.second), c.lesser) << c.first << " < " << c.second;

	for (const char * bad : { "6.1", "", "a.b.c", "6.x.1" }) {
		try {
			ZEK::Version::lesserVersionNumber("6.1.8", bad);
			ADD_FAILURE() << "no exception for '" << bad << "'";
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(std::string(ex.what()), "Bad version numbers.");
			EXPECT_EQ(ex.messageStack().back().m_location, "[Version::lesserVersionNumber]");
		}
	}

	unsigned int major = 0, minor = 0, patch = 0;
	EXPECT_TRUE(ZEK::Version::readMajorMinor("6.1", major, minor));
	EXPECT_EQ(major, 6u);
	EXPECT_EQ(minor, 1u);
	EXPECT_TRUE(ZEK::Version::readMajorMinorPatch("6.1.8 build", major, minor, patch));
	EXPECT_EQ(patch, 8u);
	// Empty parts between dots are skipped, so "7..2.9" gives 7, 2 and 9.
	EXPECT_TRUE(ZEK::Version::readMajorMinorPatch("7..2.9", major, minor, patch));
	EXPECT_EQ(major, 7u);
	EXPECT_EQ(minor, 2u);
	EXPECT_EQ(patch, 9u);

	// a part that is no number stops; the numbers before it are stored
	major = minor = patch = 0;
	// A false return does not mean untouched arguments: 4 is stored before "x" stops the reading.
	EXPECT_FALSE(ZEK::Version::readMajorMinorPatch("4.x.1", major, minor, patch));
	EXPECT_EQ(major, 4u);
	EXPECT_EQ(minor, 0u);
	// fewer than three parts: nothing is set
	major = 99;
	EXPECT_FALSE(ZEK::Version::readMajorMinorPatch("3.2", major, minor, patch));
	EXPECT_EQ(major, 99u);
}
