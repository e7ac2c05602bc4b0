#include <ZEK/MultiLanguageString.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

#include <gtest/gtest.h>

#include <map>
#include <string>

using ZEK::MultiLanguageString;
using StringMap = std::map<std::string, std::string>;


TEST(MultiLanguageString, Decoding) {
	const struct { const char * text; StringMap languages; } cases[] = {
		{ "de:Haus|en:House",			{{"de", "Haus"}, {"en", "House"}} },
		{ " DE : Haus | en:House \r",	{} },	// id not trimmed: "de " has 3 characters, so plain text
		{ " DE:Haus | en: House \r",	{{"de", "Haus"}, {"en", "House"}} },
		{ "DE:Haus |En: House",			{{"de", "Haus"}, {"en", "House"}} },
		{ "Lime plaster",				{} },	// plain text
		{ "de:Haus|x",					{} },	// piece too short
		{ "deu:Haus",					{} },	// id of 3 characters
		{ "de:Haus|note",				{{"de", "Haus"}} },	// piece without ':' skipped
		{ "de: |en:House",				{{"en", "House"}} },	// empty text skipped
		{ "de:Haus| |en:House",			{} },	// piece of blanks only
		{ "de:Haus||en:House",			{{"de", "Haus"}, {"en", "House"}} },
		{ "de:Haus|de:Gebaeude",		{{"de", "Gebaeude"}} },	// later piece overwrites
		{ "|||",						{} },
		{ "en:a:b",						{{"en", "a:b"}} },	// split at the first ':'
		{ "",							{} },
	};
	for (const auto & c : cases) {
		MultiLanguageString s(c.text);
		StringMap expected = c.languages;
		// a malformed text is kept whole under "all" only, a well-formed one as well
		expected["all"] = c.text;
		EXPECT_EQ(s.strings(), expected) << c.text;
	}
}


TEST(MultiLanguageString, DecodeIntoReplacesMap) {
	StringMap m{{"fr", "Maison"}};
	MultiLanguageString::decodeInto("de:Haus", m);
	EXPECT_EQ(m, (StringMap{{"de", "Haus"}}));
	// a text without ':' has no language pieces; setEncodedString keeps it under "all"
	MultiLanguageString::decodeInto("plain", m);
	EXPECT_TRUE(m.empty());
	MultiLanguageString::decodeInto("deu:Haus", m);
	EXPECT_EQ(m, (StringMap{{"all", "deu:Haus"}}));
	MultiLanguageString::decodeInto("", m);
	EXPECT_TRUE(m.empty());
}


TEST(MultiLanguageString, LanguageLookupAndFallback) {
	const MultiLanguageString s("de:Haus|en:House");
	EXPECT_EQ(s.string("EN", false), "House");
	EXPECT_EQ(s.string("de", true), "Haus");
	EXPECT_EQ(s.string("fr", true), "de:Haus|en:House");
	EXPECT_EQ(s.string("fr", false), "");

	const MultiLanguageString plain("Lime plaster");
	EXPECT_EQ(plain.string("en", true), "Lime plaster");
	EXPECT_EQ(plain.string("en", false), "");

	const MultiLanguageString empty;
	EXPECT_EQ(empty.string("en", true), "");
	EXPECT_EQ(empty.strings(), (StringMap{{"all", ""}}));
}


TEST(MultiLanguageString, SettingLanguages) {
	MultiLanguageString s("some plain text");
	s.clear();
	EXPECT_EQ(s.strings(), (StringMap{{"all", ""}}));
	s.setString("Haus", "de");
	s.setString("House", "EN");
	EXPECT_EQ(s.string("en", false), "House");
	EXPECT_EQ(s.encodedString(), "DE: Haus |EN: House");
	EXPECT_EQ(s.strings().at("all"), "DE: Haus |EN: House");

	// the encoded form reads back to the same languages
	const MultiLanguageString copy(s.encodedString());
	EXPECT_EQ(copy.string("de", false), "Haus");
	EXPECT_EQ(copy.string("en", false), "House");

	// surrounding blanks are kept by setString (the decoder would trim them)
	s.setString("  Maison ", "fr");
	EXPECT_EQ(s.string("fr", false), "  Maison ");
	EXPECT_EQ(s.strings().at("all"), "DE: Haus |EN: House |FR:   Maison ");

	// a blank text removes the language
	s.setString("   ", "de");
	s.setString("\t\r", "fr");
	EXPECT_EQ(s.string("de", false), "");
	EXPECT_EQ(s.strings().at("all"), "EN: House");
	// removing the last language leaves "all" as it was
	s.setString("", "en");
	EXPECT_EQ(s.strings(), (StringMap{{"all", "EN: House"}}));
	EXPECT_EQ(s.string("en", true), "EN: House");

	// copies are independent
	MultiLanguageString a("de:Haus");
	MultiLanguageString b = a;
	b.setString("Hütte", "de");
	EXPECT_EQ(a.string("de", false), "Haus");
	EXPECT_EQ(b.string("de", false), "Hütte");
}


TEST(MultiLanguageString, AllIsNoLanguage) {
	MultiLanguageString s("de:Haus");
	for (const char * id : {"all", "ALL", "All"}) {
		try {
			s.setString("x", id);
			FAIL() << id;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_STREQ(ex.what(), "Cannot use 'all' as language ID for MultiLanguageString.");
			EXPECT_EQ(ex.messageStack().back().m_location, "[MultiLanguageString::setString]");
		}
		for (bool fallback : {false, true}) {
			try {
				s.string(id, fallback);
				FAIL() << id;
			}
			catch (ZEK::Exception & ex) {
				EXPECT_STREQ(ex.what(), "Cannot use 'all' as language ID for MultiLanguageString.");
				EXPECT_EQ(ex.messageStack().back().m_location, "[MultiLanguageString::string]");
			}
		}
	}
	EXPECT_EQ(s.string("de", false), "Haus");
}


TEST(MultiLanguageString, FormatterArgument) {
	const MultiLanguageString s("de:Haus|en:House");
	EXPECT_EQ(ZEK::MessageFormatter("Material '%1'.").arg(s).str(), "Material 'House'.");
	EXPECT_EQ(ZEK::MessageFormatter("[%1]").arg(s, 8).str(), "[   House]");
	// no English text: empty, the "all" text is not used
	EXPECT_EQ(ZEK::MessageFormatter("[%1]").arg(MultiLanguageString("Lime plaster")).str(), "[]");
}
