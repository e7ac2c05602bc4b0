/*
 * Checks the identification data of a material: its defaults, the two line readers and the error
 * handling around them. readLine() throws on values such as an unknown flag, while readLinePreV6()
 * takes older keywords and passes over many bad values with a message. read() feeds lines to the
 * reader and wraps what it throws. Default colours come from a cycle shared by all objects, so the
 * order in which objects are created matters here.
 */
#include <PORA/MaterialIdentification.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <KorvinaTest/MessageRecorder.h>

using namespace PORA;

namespace {

/*! Index of the colour in the default cycle, or -1. */
int cycleEntry(const ZEK::Color & c) {
	const int rgb[5][3] = { { 0x40, 0x40, 0x60 }, { 0x40, 0x90, 0x20 }, { 0x50, 0x20, 0xa0 },
							{ 0x10, 0xf0, 0xf0 }, { 0xff, 0x10, 0x10 } };
	for (int i = 0; i < 5; ++i)
		if (c.m_red == rgb[i][0] && c.m_green == rgb[i][1] && c.m_blue == rgb[i][2] && c.m_alpha == 255)
			return i;
	return -1;
}

} // namespace

TEST(MaterialIdentification, DefaultsAndColourCycle) {
	MaterialIdentification a, b, c;
	const int ea = cycleEntry(a.m_color);
	// Objects made earlier in the same process have already moved the cycle on, so the first
	// colour isn't known. Only the steps can be checked, modulo 5: if a has entry 4, b has 0 and c
	// has 1.
	ASSERT_GE(ea, 0);
	EXPECT_EQ(cycleEntry(b.m_color), (ea + 1) % 5);
	EXPECT_EQ(cycleEntry(c.m_color), (ea + 2) % 5);
	// copies take no colour of their own
	MaterialIdentification copy(c);
	// If the copy had used up a colour, d would be at ea + 4.
	MaterialIdentification d;
	EXPECT_EQ(cycleEntry(d.m_color), (ea + 3) % 5);

	EXPECT_EQ(a.m_flags, 0u);
	EXPECT_EQ(a.m_hatching, 13);
	EXPECT_EQ(a.m_aquisitionID, -1);
	EXPECT_EQ(a.m_frostDamageCheck, -1);
	EXPECT_EQ(a.m_samplingMethod, 0);
	EXPECT_EQ(a.m_category.m_language, "de");

	a.readLine("NAME = de:Ziegel|en:Brick");
	a.readLine("FLAGS = AIR");
	a.readLine("HATCHING = 5");
	a.readLine("COLOUR = #ff0000");
	a.clear();
	EXPECT_EQ(a.m_name.string("en", false), "");
	EXPECT_EQ(a.m_flags, 0u);
	EXPECT_EQ(a.m_hatching, 13);
	EXPECT_EQ(a.m_color.m_red, 255);		// the colour survives clear()
}

TEST(MaterialIdentification, ReadLineValues) {
	MaterialIdentification id;
	id.readLine("NAME = de:Testziegel|en:Test brick");
	id.readLine("PRODUCER = en:Sample works");
	id.readLine("INVESTIGATOR = J. Doe ");
	// SOURCE is stored as the laboratory, here and in the older format.
	id.readLine("SOURCE = en:Lab one");
	id.readLine("DATE = 01.02.2020");
	id.readLine("SAMPLING_METHOD = S_CAST_ZEK");
	id.readLine("FLAGS = AIR_TIGHT WATER_TIGHT");
	EXPECT_EQ(id.m_flags, 10u);
	// A further FLAGS line adds to the flags already set: 10 and the 16 of WOOD give 26.
	id.readLine("FLAGS = WOOD");
	EXPECT_EQ(id.m_flags, 26u);
	id.readLine("USE_INSTEAD = 42");
	id.readLine("CATEGORY = BRICK, INSULATION");
	// Blanks around the commas don't matter.
	id.readLine("DBTYPE = 1, 7 ,3");
	// The value is read as a hexadecimal number, so ff is 255.
	id.readLine("QUALITY_FLAGS = ff");
	id.readLine("AQUISITION_ID = 17");
	id.readLine("FROST_DAMAGE_CHECK = 1");
	// Backslashes are turned into slashes, so the stored path is the same for both spellings.
	id.readLine("IMAGE = images\\brick.png");
	id.readLine("U_DIRECTION = along");

	EXPECT_EQ(id.m_name.string("en", false), "Test brick");
	EXPECT_EQ(id.m_name.string("de", false), "Testziegel");
	EXPECT_EQ(id.m_producer.string("en", false), "Sample works");
	EXPECT_EQ(id.m_investigator, "J. Doe");
	EXPECT_EQ(id.m_laboratory.string("en", false), "Lab one");
	EXPECT_EQ(id.m_date, "01.02.2020");
	EXPECT_EQ(id.m_samplingMethod, 4);
	EXPECT_EQ(id.m_useInstead, 42);
	EXPECT_EQ(id.m_category.m_categories[0], 3);
	EXPECT_EQ(id.m_category.m_categories[1], 6);
	EXPECT_EQ(id.m_dbTypes, (std::vector<int>{1, 7, 3}));
	EXPECT_EQ(id.m_qualityFlags, 255u);
	EXPECT_EQ(id.m_aquisitionID, 17);
	EXPECT_EQ(id.m_frostDamageCheck, 1);
	EXPECT_EQ(id.m_image.str(), "images/brick.png");
	EXPECT_EQ(id.m_uDirection, "along");

	for (const char * line : { "COLOR = #ff0000", "COLOUR = #ff0000" }) {
		MaterialIdentification c;
		c.readLine(line);
		EXPECT_EQ(c.m_color.m_red, 255);
		EXPECT_EQ(c.m_color.m_green, 0);
		EXPECT_EQ(c.m_color.m_alpha, 255);
	}
	struct HatchCase { const char * line; int hatching; };
	// A number out of range raises no error, and the hatching stays at 13. These two cases run
	// first, while id still has its default. 12 and 0 are both valid and are taken as they are.
	for (const HatchCase & h : { HatchCase{ "HATCHING = 20", 13 }, HatchCase{ "HATCHING = -1", 13 },
								 HatchCase{ "HATCHING = 12", 12 }, HatchCase{ "HATCHING = 0", 0 } })
	{
		id.readLine(h.line);
		EXPECT_EQ(id.m_hatching, h.hatching) << h.line;
	}

	KorvinaTest::MessageRecorder rec;
	// An unknown keyword gives only a warning, unlike a known keyword with a bad value.
	id.readLine("NO_SUCH_ENTRY = 5");
	const KorvinaTest::MessageRecorder::Entry * e = rec.find(ZEK::MessageType::Warning,
		"Invalid keyword found in identification section 'NO_SUCH_ENTRY'.");
	ASSERT_NE(e, nullptr);
	EXPECT_EQ(e->verbose, 2);
}

TEST(MaterialIdentification, ReadLineErrors) {
	struct Case { const char * line; const char * message; };
	// AIRTIGHT is refused here because this reader knows the flag as AIR_TIGHT. Only
	// readLinePreV6() takes the old spelling.
	const Case cases[] = {
		{ "NAME", "Expected keyword, got 'NAME'!" },
		{ "NAME = ", "Missing value for keyword 'NAME'!" },
		{ "FLAGS = AIRTIGHT", "Invalid parameter value 'AIRTIGHT' for keyword 'FLAGS'!" },
		{ "DBTYPE = 1,x", "Could not convert 'x' into value." },
		{ "QUALITY_FLAGS = zz", "Invalid parameter value 'zz' for keyword 'QUALITY_FLAGS'!" },
		{ "COLOUR = nocolour", "Invalid parameter value 'nocolour' for keyword 'COLOUR'!" },
		{ "SAMPLING_METHOD = BY_HAND", "Invalid value 'BY_HAND': allowed are 'S_CAST_CUT_PRODUCER', 'S_CAST_PRODUCER', "
			"'S_CAST_CUT_ZEK', 'S_CAST_ZEK'." },
		{ "USE_INSTEAD = many", "Could not convert 'many' into value." },
		{ "CATEGORY = NOSUCH", "Invalid parameter value 'NOSUCH' for keyword 'CATEGORY'!" },
	};
	for (const Case & c : cases) {
		KorvinaTest::MessageRecorder rec;
		MaterialIdentification id;
		try {
			id.readLine(c.line);
			FAIL() << c.line;
		}
		catch (ZEK::Exception & ex) {
			EXPECT_EQ(std::string(ex.what()), c.message) << c.line;
		}
	}
	// read() wraps every error
	MaterialIdentification id;
	try {
		id.read({ { "NAME = en:x", "FLAGS = AIR BAD" } });
		FAIL();
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Error reading material identification section!");
		EXPECT_EQ(ex.messageStack().back().m_location, "[MaterialIdentification::read]");
		// Just two entries: the cause and the wrapper that read() adds.
		EXPECT_EQ(ex.messageStack().size(), 2u);
	}
	EXPECT_EQ(id.m_name.string("en", false), "x");	// lines read before the error stay
	// Flags are set word by word, so AIR is already in place when BAD throws.
	EXPECT_EQ(id.m_flags, 1u);
}

TEST(MaterialIdentification, ReadLinePreV6) {
	KorvinaTest::MessageRecorder rec;
	MaterialIdentification id;
	id.readLine("HATCHING = 3");
	id.readLinePreV6("MATERIAL_NAME = en:Old brick");
	id.readLinePreV6("SAMPLINGDATE = 1.1.2000");
	id.readLinePreV6("DATE = Mon, 01 Jan 2001");
	// The name set by MATERIAL_NAME above must survive this line.
	id.readLinePreV6("NAME = ");						// empty value: ignored
	// AIRTIGHT gives 2 and WOODBASED 32, together 34. The other two words add nothing and are
	// reported with a warning and an error message, but neither throws, so the lines after this
	// one are still read.
	id.readLinePreV6("FLAGS = AIRTIGHT WOODBASED ONLY_HYGROSCOPIC BOGUS");
	id.readLinePreV6("COLOR = notacolour");
	id.readLinePreV6("SAMPLINGMETHOD = 2");
	id.readLinePreV6("SOURCE = en:Old lab");
	id.readLinePreV6("MASTERFORMAT2 = x");
	// Names are turned into numbers here, DEMO into 2 and LABORATORY_A into 3. The unknown name is
	// dropped and leaves no gap in the list.
	id.readLinePreV6("DBTYPE = DEMO,NOT_A_DB,LABORATORY_A");
	// The old keyword fills the same field as USE_INSTEAD.
	id.readLinePreV6("DEPRICATED_STATE = 9");
	id.readLinePreV6("WHATEVER = 1");
	EXPECT_EQ(id.m_name.string("en", false), "Old brick");
	EXPECT_EQ(id.m_samplingDate, "1.1.2000");
	EXPECT_EQ(id.m_date, "Mon, 01 Jan 2001");		// kept as read
	EXPECT_EQ(id.m_flags, 2u + 32u);
	EXPECT_EQ(id.m_laboratory.string("en", false), "Old lab");
	EXPECT_EQ(id.m_dbTypes, (std::vector<int>{2, 3}));
	EXPECT_EQ(id.m_useInstead, 9);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Flag ONLY_HYGROSCOPIC is no longer supported! Skipping it now."), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Error, "Invalid value 'BOGUS': allowed are 'AIR', 'AIRTIGHT', "), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "Invalid parameter value 'notacolour' for keyword 'COLOR'!"), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "An unsigned int must be selected for sampling method!"), 1);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "MASTERFORMAT2N is obsolete!"), 1);

	// an empty FLAGS value clears the flags
	id.readLinePreV6("FLAGS = ");
	EXPECT_EQ(id.m_flags, 0u);

	// The leading number alone sets the main category, and the word after it is not needed.
	id.readLinePreV6("CLASSIFICATION = 5 concrete");
	EXPECT_EQ(id.m_category.m_categories[0], 5);
	EXPECT_EQ(rec.count(ZEK::MessageType::Warning, "CLASSIFICATION is obsolete!"), 1);

	// Two kinds of line still throw in the older format: one without an equals sign, and a
	// DEPRICATED_STATE that is no number.
	EXPECT_THROW(id.readLinePreV6("no equals sign"), ZEK::Exception);
	EXPECT_THROW(id.readLinePreV6("DEPRICATED_STATE = x"), ZEK::Exception);
}
