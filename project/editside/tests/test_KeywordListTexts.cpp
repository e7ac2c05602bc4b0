// Descriptions and default units of the material keyword list.

#include <PORA/KeywordList.h>

#include <string>

#include <ZEK/Exception.h>
#include <ZEK/Unit.h>

#include <gtest/gtest.h>

namespace {

/*! Message of the exception the call throws; empty when none. */
template <typename F>
std::string errorOf(F f) {
	// Only ZEK::Exception is turned into text; another exception type passes through and fails the
	// calling test. The return copies the message into a string, so it outlives the exception.
	try {
		f();
	}
	catch (ZEK::Exception & ex) {
		return ex.what();
	}
	// An empty string never equals the full messages expected below, so a call that does not throw
	// fails its comparison.
	return std::string();
}

} // namespace


// A text is expected for each row, also where the list has no description. Index 0 of
// MaterialIdentification::Ident then gives the keyword "NAME" and sets the flag, while index 27
// gives a sentence and clears it.
TEST(KeywordListTexts, Descriptions) {
	struct Case {
		const char *	enumType;
		int				index;
		const char *	text;
		// Value the call must leave in its third argument, true where the text is not a
		// description.
		bool			noDescription;
	};
	const Case cases[] = {
		{ "MaterialIdentification::Ident", 11, "COLOUR COLOR", true },
		{ "MaterialIdentification::Ident", 4, "LABORATORY SOURCE", true },
		{ "MaterialIdentification::Ident", 0, "NAME", true },
		{ "MaterialIdentification::Ident", 27, "Name used in simulation software", false },
		{ "MaterialIdentification::Ident", 39, "Notes from manufacturer", false },
		{ "Material::ParaStorage", 5, "Maximum moisture content allowed (material must not get wet)", false },
		{ "Material::ParaTransport", 13, "Air permeability in material direction v", false },
		{ "Material::ParaTransport", 18, "Liquid water conductivity at effective saturation in material direction w", false },
		{ "Material::ParaMechanical", 6, "Hygric expansion coefficient (volumetric moisture content) in material direction w", false },
		{ "MaterialIdentification::Flags", 256, "Liquid water transport is only valid when gravity and y-direction transport are enabled.", false },
		{ "MaterialIdentification::SamplingMethods", 3, "cast and cut by ZEK", false },
		{ "MaterialIdentification::FlagsPreV6", 2, "VAPORTIGHT VAPOR_TIGHT", true },
		{ "MaterialIdentification::HatchingType", 9, "code according DIN ISO 128-50 no, DIN 1356-1 8.10", false },
		{ "MaterialIdentification::HatchingType", 13, "None", true },
		{ "MaterialCategory::CategoryID", 11, "Cladding panels and ceramic tiles", false },
		{ "Material::Sections", 16, "VAPOR_CONTACT_RESISTANCE", true },
		{ "MoistureStorage::Functions", 0, "Theta_l(pC)_de  Ol(pC)", true },
		{ "MoistureTransport::Functions", 3, "mew(RH) My(Phi)", true },
		{ "MoistureStorage::ModelTypes", 1, "van Genuchten MRC-Model", false },
		{ "ModelHandler::ModelIdentifier", 1, "SERIAL_PARALLEL", true },
		{ "Foils::Param", 0, "sd-value", false },
		{ "VaporContactResistanceModel::Param", 7, "Parameter c for square scaling function for adaptive foil model negative direction", false },
		{ "MeasuredData::DryingValues1", 3, "Boundary  Relative Humidity", false },
		{ "MeasuredData::Experiments", 4, "K_l(Thetal)", false },
		{ "MeasuredData::Experiments", 8, "WATER_RETENTION", true },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.enumType) + " " + std::to_string(c.index));
		// Starts as the opposite of the expected value, so the call has to write the flag in both
		// cases. For "NAME" it starts false and must become true; a call that leaves it alone
		// fails.
		bool mark = !c.noDescription;
		EXPECT_EQ(std::string(PORA::KeywordList::Description(c.enumType, c.index, &mark)), c.text);
		EXPECT_EQ(mark, c.noDescription);
	}
}


// Units are compared letter by letter: "Kg" keeps its capital, and "-" and the empty text are two
// different results. An empty unit is a valid answer, not an error.
TEST(KeywordListTexts, Units) {
	struct Case {
		const char *	enumType;
		int				index;
		const char *	unit;
	};
	const Case cases[] = {
		{ "Material::ParaTransport", 13, "s" },
		{ "Material::ParaTransport", 1, "kg/m2s05" },
		{ "Material::ParaTransport", 19, "m2/s" },
		{ "Material::ParaMechanical", 2, "m3/m3" },
		{ "Material::ParaMechanical", 5, "mm/mK" },
		{ "Material::ParaStorage", 1, "J/kgK" },
		{ "MaterialIdentification::Ident", 27, "" },
		{ "Foils::Param", 0, "m" },
		{ "VaporContactResistanceModel::Param", 3, "-" },
		{ "MeasuredData::WaterUptakeValues", 0, "Kg" },
		{ "MeasuredData::ExperimentKeys", 19, "s" },
		{ "MeasuredData::ExperimentKeys", 23, "%" },
		{ "MeasuredData::ExperimentKeys", 0, "" },
		{ "MeasuredData::DryingValues1", 9, "K" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(std::string(PORA::KeywordList::Unit(c.enumType, c.index)), c.unit) << c.enumType << " " << c.index;

	// every base-parameter unit is a unit of the unit list
	const char * const paraEnums[] = { "Material::ParaStorage", "Material::ParaTransport", "Material::ParaMechanical" };
	// MaxIndex() is itself a valid index, hence the <= in the loop. The check relies on the
	// ZEK::Unit constructor throwing for a text it does not know, so a misspelled unit in the
	// keyword list shows up here with its enumeration and index.
	for (const char * e : paraEnums)
		for (int i = 0; i <= PORA::KeywordList::MaxIndex(e); ++i)
			EXPECT_NO_THROW(ZEK::Unit(PORA::KeywordList::Unit(e, i))) << e << " " << i;
}


// An unknown enumeration and an unknown index give the same kind of message, naming both.
// SamplingMethods has descriptions but no units, so only the unit call throws for it.
TEST(KeywordListTexts, UnknownEnumerationsAndIndices) {
	EXPECT_EQ(errorOf([] { PORA::KeywordList::Unit("MaterialIdentification::SamplingMethods", 0); }),
			  "Cannot determine default unit for enumeration type 'MaterialIdentification::SamplingMethods' and index '0'.");
	EXPECT_EQ(errorOf([] { PORA::KeywordList::Description("Material::Nothing", 1); }),
			  "Cannot determine description for enumeration type 'Material::Nothing' and index '1'.");
	// Indices may have gaps: 256 has a description in this enumeration, as tested above, but 3 has
	// none.
	EXPECT_EQ(errorOf([] { PORA::KeywordList::Description("MaterialIdentification::Flags", 3); }),
			  "Cannot determine description for enumeration type 'MaterialIdentification::Flags' and index '3'.");
	// One past index 16, which is a known section in the description test.
	EXPECT_EQ(errorOf([] { PORA::KeywordList::Unit("Material::Sections", 17); }),
			  "Cannot determine default unit for enumeration type 'Material::Sections' and index '17'.");
	// Written out instead of using errorOf(), which returns only the text, while this case needs
	// the exception's message stack.
	try {
		// Names are matched with their case: "Material::Sections" is known, the same name in small
		// letters is not.
		PORA::KeywordList::Description("material::sections", 0);
		// Without this a call that does not throw would skip the catch block and the test would
		// pass.
		FAIL() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		// The last entry of the stack must name the function that was called, so the error can be
		// traced to it.
		EXPECT_EQ(ex.messageStack().back().m_location, "[KeywordList::Description]");
	}

	// every value of the keyword list has a text and a unit
	const char * const enums[] = {
		"AirTransport::Functions", "Foils::Ident", "Foils::Param", "Foils::Functions", "MaterialIdentification::Ident",
		"MaterialIdentification::FlagsPreV6", "MaterialIdentification::HatchingType", "Material::Sections",
		"Material::SectionsPreV6", "Material::ParaStorage", "Material::ParaTransport", "Material::ParaMechanical",
		"MaterialCategory::CategoryID", "MeasuredData::Sections", "MeasuredData::WaterRetentionValues",
		"MeasuredData::WaterVapourPermeabilityValues", "MeasuredData::LiquidWaterConductivityValues",
		"MeasuredData::WaterUptakeValues", "MeasuredData::DryingValues0", "MeasuredData::DryingValues1",
		"MeasuredData::GeometryKeys", "MeasuredData::ExperimentKeys", "ModelHandler::ModelIdentifier",
		"MoistureStorage::Functions", "MoistureStorage::ModelTypes", "MoistureTransport::Functions",
		"MoistureTransport::ModelTypes", "ThermalStorage::Functions", "ThermalTransport::Functions",
		"VaporContactResistanceModel::Param", "VaporContactResistanceModel::Functions" };
	// Both calls must succeed for each index from 0 to MaxIndex(), so an enumeration belongs in
	// this list only if its indices have no gaps and it has units. MaterialIdentification::Flags
	// fails the first condition at index 3, SamplingMethods the second. An empty text passes,
	// since only a throw counts.
	for (const char * e : enums) {
		for (int i = 0; i <= PORA::KeywordList::MaxIndex(e); ++i) {
			EXPECT_NO_THROW(PORA::KeywordList::Description(e, i)) << e << " " << i;
			EXPECT_NO_THROW(PORA::KeywordList::Unit(e, i)) << e << " " << i;
		}
	}
}
