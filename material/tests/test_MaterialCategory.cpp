/*
 * Checks how a text becomes up to three category numbers, and which hatching belongs to the first
 * of them. set() takes keywords in upper or lower case as well as numbers, split at commas or
 * blanks. A further entry that can't be read gives a warning and 0, while a bad main entry throws.
 */
#include <PORA/MaterialCategory.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <KorvinaTest/MessageRecorder.h>

using namespace PORA;

TEST(MaterialCategory, SetFromKeywordsAndNumbers) {
	struct Case { const char * text; int c0, c1, c2; };
	// A dash ends the list: in "CONCRETE, -, TIMBER" the third number stays 0, although TIMBER
	// alone gives 8.
	const Case cases[] = {
		{ "BRICK, INSULATION", 3, 6, 0 },
		{ "brick insulation", 3, 6, 0 },
		{ "3 6", 3, 6, 0 },
		{ "3, 6, 8", 3, 6, 8 },
		{ "CONCRETE -", 5, 0, 0 },
		{ "CONCRETE, -, TIMBER", 5, 0, 0 },
		{ " Timber ", 8, 0, 0 },
		{ "2, BRICK", 2, 3, 0 },
	};
	for (const Case & c : cases) {
		MaterialCategory cat;
		cat.set(c.text);
		EXPECT_EQ(cat.m_categories[0], c.c0) << c.text;
		EXPECT_EQ(cat.m_categories[1], c.c1) << c.text;
		EXPECT_EQ(cat.m_categories[2], c.c2) << c.text;
		EXPECT_EQ(cat.m_text, c.text);
		EXPECT_EQ(cat.m_language, "de");
	}
}

TEST(MaterialCategory, UnknownFurtherCategoryWarnsAndStaysZero) {
	KorvinaTest::MessageRecorder rec;
	MaterialCategory cat;
	cat.set("BRICK, NOSUCH, TIMBER");
	EXPECT_EQ(cat.m_categories[0], 3);
	EXPECT_EQ(cat.m_categories[1], 0);
	// The bad second entry doesn't stop the reading, and TIMBER keeps its own place instead of
	// moving up.
	EXPECT_EQ(cat.m_categories[2], 8);
	ASSERT_EQ(rec.m_entries.size(), 1u);
	EXPECT_EQ(rec.m_entries[0].type, ZEK::MessageType::Warning);
	EXPECT_EQ(rec.m_entries[0].verbose, -1);
	EXPECT_EQ(rec.m_entries[0].msg, "Couldn't parse 2nd category. Invalid value 'NOSUCH': allowed are 'INVALID', "
			  "'COATING', 'PLASTER', 'BRICK', 'NATURAL_STONES', 'CONCRETE', 'INSULATION', 'BUILDING_BOARDS', 'TIMBER', "
			  "'NATURAL_MATERIALS', 'SOIL', 'CLADDING', 'FOILS', 'MISC'.");
	EXPECT_EQ(rec.m_entries[0].fid, "[MaterialCategory::set]  ");

	cat.set("BRICK, TIMBER, NOSUCH");
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Couldn't parse 3rd category."), 1);
}

TEST(MaterialCategory, UnknownMainCategoryFails) {
	// The number 0 belongs to INVALID, the first keyword, so it is refused as main category just
	// like an empty text.
	for (const char * text : { "0", "", "NOSUCH, BRICK" }) {
		KorvinaTest::MessageRecorder rec;
		MaterialCategory cat;
		try {
			cat.set(text);
			FAIL() << "expected exception for '" << text << "'";
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(std::string(ex.what()), "Invalid parameter value '" + std::string(text) + "' for keyword 'CATEGORY'!");
			EXPECT_EQ(ex.messageStack().back().m_location, "[MaterialCategory::set]  ");
		}
		EXPECT_EQ(rec.count(ZEK::MessageType::Error, "allowed are 'INVALID', 'COATING'"), 1);
	}
}

TEST(MaterialCategory, ClearAndDefaultHatching) {
	MaterialCategory cat(6, 3, 0);
	// Only the first number counts: 6 gives 10 here and in the table below, whatever follows it.
	EXPECT_EQ(cat.defaultHatchingType(), 10);
	cat.m_text = "x";
	cat.m_language = "en";
	cat.clear();
	EXPECT_EQ(cat.m_categories[0], 0);
	EXPECT_EQ(cat.m_text, "");
	EXPECT_EQ(cat.m_language, "de");
	// The index is the category number, so the order must follow the keyword list.
	const int expected[14] = { 13, 11, 9, 5, 3, 3, 10, 9, 6, 13, 0, 12, 11, 8 };
	for (int id = 0; id < 14; ++id)
		EXPECT_EQ(MaterialCategory(id, 0, 0).defaultHatchingType(), expected[id]) << id;
}
