/*
 * Checks the KeywordList tables that translate between the keywords of material files and
 * enumeration values. Enumeration goes from text to value and accepts older spellings, Keyword
 * goes back and gives the current spelling, and MaxIndex gives the highest value of a table. The
 * tests pin literal numbers and texts, so a changed table shows up here. The last test covers the
 * failures, where the message and its location are both compared.
 */
#include <PORA/KeywordList.h>

#include <ZEK/Exception.h>

#include <gtest/gtest.h>

#include <string>

using namespace PORA;

TEST(KeywordList, EnumerationFindsCurrentAndOlderSpellings) {
	struct Case { const char * enumtype; const char * kw; unsigned int value; bool deprecated; };
	// Several spellings may share one value: CE and CET both give 1, but only CET counts as
	// deprecated. Values need not be positions in a table, as the flags 64 and 256 show.
	const Case cases[] = {
		{ "AirTransport::Functions", "Kg(Theta_l)", 0, false },
		{ "AirTransport::Functions", "Kg(Ol)", 0, true },
		{ "Material::ParaStorage", "CE", 1, false },
		{ "Material::ParaStorage", "CET", 1, true },		// older spellings separated by a tab
		{ "Material::ParaStorage", "O80", 6, true },
		{ "Material::ParaTransport", "KGDRY", 6, true },
		{ "Material::ParaTransport", "LAMBDA_DESIGN", 21, false },
		{ "MaterialIdentification::Flags", "FOILS", 64, false },
		{ "MaterialIdentification::Flags", "LIQUID_TRANSPORT_REQUIRES_GRAVITY", 256, false },
		{ "MaterialIdentification::SamplingMethods", "S_CAST_CUT_PRODUCER", 1, false },
		{ "MaterialIdentification::Ident", "SOURCE", 4, true },
		{ "MaterialIdentification::Ident", "COLOR", 11, true },
		{ "MaterialIdentification::FlagsPreV6", "AIR_TIGHT", 1, true },
		{ "MoistureStorage::Functions", "Theta_l(RH)_de", 2, true },
		{ "MoistureStorage::Functions", "Ol(RH)", 2, true },
		{ "MoistureTransport::Functions", "My(Phi)", 3, true },
		{ "ThermalTransport::Functions", "lambda(Theta_ice)", 2, false },
		{ "MeasuredData::Experiments", "DRYING_1", 128, false },
		{ "MaterialCategory::CategoryID", "MISC", 13, false },
	};
	for (const Case & c : cases) {
		// Starts with the opposite of the expected result, so the check fails if Enumeration
		// leaves the flag untouched. For CE it starts as true and must come back false.
		bool deprecated = !c.deprecated;
		EXPECT_EQ(KeywordList::Enumeration(c.enumtype, c.kw, &deprecated), c.value) << c.enumtype << " " << c.kw;
		EXPECT_EQ(deprecated, c.deprecated) << c.enumtype << " " << c.kw;
		EXPECT_TRUE(KeywordList::KeywordExists(c.enumtype, c.kw)) << c.kw;
	}
}

TEST(KeywordList, KeywordGivesCurrentSpelling) {
	EXPECT_STREQ(KeywordList::Keyword("AirTransport::Functions", 0), "Kg(Theta_l)");
	EXPECT_STREQ(KeywordList::Keyword("Material::ParaStorage", 1), "CE");
	// Ol(RH) and Theta_l(RH)_de also read as 2, but writing must give this one spelling.
	EXPECT_STREQ(KeywordList::Keyword("MoistureStorage::Functions", 2), "Theta_l(RH)");
	// The argument is the flag's value, not its position among the flags.
	EXPECT_STREQ(KeywordList::Keyword("MaterialIdentification::Flags", 256), "LIQUID_TRANSPORT_REQUIRES_GRAVITY");
	// This is the section name that VaporContactResistanceModel::write asks for by the same
	// number.
	EXPECT_STREQ(KeywordList::Keyword("Material::Sections", 16), "VAPOR_CONTACT_RESISTANCE");
	EXPECT_STREQ(KeywordList::Keyword("MaterialIdentification::HatchingType", 13), "None");
}

TEST(KeywordList, MaxIndexOfEveryEnumeration) {
	struct Case { const char * enumtype; int maxIndex; };
	// The number is the highest value, not the count of entries: 0 stands for a table with one
	// entry, and 7 for the eight parameters of VaporContactResistanceModel. Adding a keyword at
	// the end of a table means raising its number here.
	const Case cases[] = {
		{ "AirTransport::Functions", 0 }, { "Foils::Ident", 3 }, { "Foils::Param", 8 }, { "Foils::Functions", 1 },
		{ "MaterialIdentification::Ident", 39 }, { "MaterialIdentification::Flags", 256 },
		{ "MaterialIdentification::SamplingMethods", 4 }, { "MaterialIdentification::FlagsPreV6", 6 },
		{ "MaterialIdentification::HatchingType", 13 }, { "Material::Sections", 16 }, { "Material::SectionsPreV6", 8 },
		{ "Material::ParaStorage", 6 }, { "Material::ParaTransport", 21 }, { "Material::ParaMechanical", 6 },
		{ "MaterialCategory::CategoryID", 13 }, { "MeasuredData::Sections", 1 },
		{ "MeasuredData::WaterRetentionValues", 5 }, { "MeasuredData::WaterVapourPermeabilityValues", 5 },
		{ "MeasuredData::LiquidWaterConductivityValues", 2 }, { "MeasuredData::WaterUptakeValues", 0 },
		{ "MeasuredData::DryingValues0", 6 }, { "MeasuredData::DryingValues1", 9 },
		{ "MeasuredData::GeometryKeys", 13 }, { "MeasuredData::ExperimentKeys", 29 },
		{ "MeasuredData::Experiments", 128 }, { "ModelHandler::ModelIdentifier", 1 },
		{ "MoistureStorage::Functions", 6 }, { "MoistureStorage::ModelTypes", 1 },
		{ "MoistureTransport::Functions", 3 }, { "MoistureTransport::ModelTypes", 0 },
		{ "ThermalStorage::Functions", 0 }, { "ThermalTransport::Functions", 2 },
		{ "VaporContactResistanceModel::Param", 7 }, { "VaporContactResistanceModel::Functions", 1 },
	};
	for (const Case & c : cases)
		EXPECT_EQ(KeywordList::MaxIndex(c.enumtype), c.maxIndex) << c.enumtype;
	// every value of the dense enumerations has a keyword that reads back to its value
	for (const Case & c : cases) {
		// Leaves out the tables with gaps. The limit of 100 catches the flags (256) and the
		// experiments (128); SamplingMethods reaches only 4 but has no keyword for 0, so it is
		// named explicitly.
		if (c.maxIndex > 100 || std::string(c.enumtype) == "MaterialIdentification::SamplingMethods")
			continue;
		// The bound is inclusive because maxIndex is itself a valid value; Foils::Ident with 3
		// gives four round trips. Keyword throws for a gap, which would end the test.
		for (int i = 0; i <= c.maxIndex; ++i)
			EXPECT_EQ(KeywordList::Enumeration(c.enumtype, KeywordList::Keyword(c.enumtype, i)),
					  static_cast<unsigned int>(i)) << c.enumtype << " " << i;
	}
}

TEST(KeywordList, Errors) {
	// keywords are case-sensitive
	try {
		// Differs from the valid lambda(T) only in the case of one letter.
		KeywordList::Enumeration("ThermalTransport::Functions", "lambda(t)");
		// FAIL() returns from the test function rather than throwing a ZEK exception, so the
		// handler below can't hide a missing error.
		FAIL() << "expected exception";
	}
	catch (ZEK::Exception & ex) {
		// said in the words of the material file: the text and the keywords taken there
		EXPECT_STREQ(ex.what(), "Invalid value 'lambda(t)': allowed are 'lambda(Theta_l)', 'lambda(T)', "
					 "'lambda(Theta_ice)'.");
		EXPECT_EQ(ex.messageStack().back().m_location, "[KeywordList::Enumeration]");
	}
	// The same text that makes Enumeration throw is only answered with false here, so callers can
	// test a keyword before converting it.
	EXPECT_FALSE(KeywordList::KeywordExists("ThermalTransport::Functions", "lambda(t)"));

	// a hole between flag values has no keyword
	try {
		KeywordList::Keyword("MaterialIdentification::Flags", 3);
		FAIL() << "expected exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Cannot determine keyword for enumeration type "
					 "'MaterialIdentification::Flags' and index '3'.");
		EXPECT_EQ(ex.messageStack().back().m_location, "[KeywordList::Keyword]");
	}
	// 0 lies below the highest value 4 and still has no keyword, so a range check alone would not
	// be enough.
	EXPECT_THROW(KeywordList::Keyword("MaterialIdentification::SamplingMethods", 0), ZEK::Exception);
	// One past the highest section number, 16.
	EXPECT_THROW(KeywordList::Keyword("Material::Sections", 17), ZEK::Exception);
	// The enumeration name lacks the final s, so the table itself is unknown, even though 0 would
	// be a valid index in Material::Sections.
	EXPECT_THROW(KeywordList::Keyword("Material::Section", 0), ZEK::Exception);

	// unknown enumeration names
	try {
		KeywordList::MaxIndex("Material::Section");
		FAIL() << "expected exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_STREQ(ex.what(), "Invalid enumeration type 'Material::Section'.");
		EXPECT_EQ(ex.messageStack().back().m_location, "[KeywordList::MaxIndex]");
	}
	EXPECT_THROW(KeywordList::Enumeration("Material::Section", "RHO"), ZEK::Exception);
	// An unknown enumeration throws even here, where an unknown keyword only gives false. A
	// mistyped table name therefore can't pass for a missing keyword.
	EXPECT_THROW(KeywordList::KeywordExists("Material::Section", "RHO"), ZEK::Exception);
	// a keyword never matches a part of a spelling or the whole reading text
	EXPECT_FALSE(KeywordList::KeywordExists("Material::ParaStorage", "CE CET"));
	// C is only the beginning of CE, so a search for a part of the text would wrongly accept it.
	EXPECT_FALSE(KeywordList::KeywordExists("Material::ParaStorage", "C"));
	EXPECT_FALSE(KeywordList::KeywordExists("Material::ParaStorage", ""));
}
