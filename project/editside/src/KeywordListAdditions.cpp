// Descriptions and default units of the material keyword list, as the material editor and the
// material database show them.

#include <PORA/KeywordList.h>

#include <cstring>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace PORA {
namespace KeywordList {

namespace {

/*! One value of an enumeration. */
struct TextEntry {
	/*! The enumeration value (bit value for bit sets). */
	int				value;
	/*! The description, or without one the keyword text with its older spellings;
		nullptr for the plain keyword of the keyword list. */
	const char *	text;
	/*! True when text is a description of its own. */
	bool			described;
	/*! Default unit name; empty for none. */
	const char *	unit;
};

/*! One enumeration. Without entries every value of the keyword list has its plain keyword as text,
	no description and no unit. */
struct TextTable {
	// Full scoped name such as "Foils::Param"; resolve() compares it with the caller's text
	// exactly, including case.
	const char *		name;
	// nullptr marks an enumeration without entries and sends resolve() to the keyword list.
	const TextEntry *	entries;
	// Length of entries. The order of the entries does not matter, because the lookup compares
	// each value instead of using it as an index.
	int					count;
};

// The count comes from the array size, so entries must be a real array and not a pointer.
// Foils_Param yields 9, and a row added there is counted without further change.
#define TEXT_TABLE(name, entries) { name, entries, static_cast<int>(sizeof(entries)/sizeof(entries[0])) }
#define PLAIN_TABLE(name) { name, nullptr, 0 }
// The leading blank matters, since the suffix is joined to a literal by the compiler: D_AW DIR_V
// becomes "Water uptake coefficient in material direction v".
#define DIR_V " in material direction v"
#define DIR_W " in material direction w"

// One string holds two spellings separated by a blank. As described is false, Description()
// returns the whole string and reports that there is no description.
const TextEntry AirTransport_Functions[] = {
	{ 0, "Kg(Theta_l) Kg(Ol)", false, "" },
};

const TextEntry Foils_Ident[] = {
	{ 0, "Foil name", true, "" },
	{ 1, "Material ID for sd-value and/or sd+(rh)", true, "" },
	{ 2, "Material ID for sd-(rh)", true, "" },
	{ 3, "Some comments and explanations.", true, "" },
};

// Shared by Foils_Param and VaporContactResistanceModel_Param, so that both show the same wording.
#define FOIL_WEIGHT_POS "Weighting factor for adaptive foil model positive direction"
#define FOIL_WEIGHT_NEG "Weighting factor for adaptive foil model negative direction"
// Both arguments must be string literals, because the text is joined at compile time: ("a",
// "positive") gives "Parameter a for square scaling function for adaptive foil model positive
// direction".
#define FOIL_SCALING(p, dir) "Parameter " p " for square scaling function for adaptive foil model " dir " direction"

// Values 1 to 8 carry the same texts as values 0 to 7 of VaporContactResistanceModel_Param,
// shifted by one because the sd-value comes first here.
const TextEntry Foils_Param[] = {
	{ 0, "sd-value", true, "m" },
	{ 1, FOIL_WEIGHT_POS, true, "-" },
	{ 2, FOIL_WEIGHT_NEG, true, "-" },
	{ 3, FOIL_SCALING("a", "positive"), true, "-" },
	{ 4, FOIL_SCALING("b", "positive"), true, "-" },
	{ 5, FOIL_SCALING("c", "positive"), true, "-" },
	{ 6, FOIL_SCALING("a", "negative"), true, "-" },
	{ 7, FOIL_SCALING("b", "negative"), true, "-" },
	{ 8, FOIL_SCALING("c", "negative"), true, "-" },
};

// Values up to 26 show keyword text and those from 27 on have descriptions. Rows with nullptr are
// still needed: once an enumeration has a table, a value without a row is unknown and is not
// looked up in the keyword list. Values 4 and 11 have their own text to add an older or
// alternative spelling.
const TextEntry MaterialIdentification_Ident[] = {
	{ 0, nullptr, false, "" },
	{ 1, nullptr, false, "" },
	{ 2, nullptr, false, "" },
	{ 3, nullptr, false, "" },
	{ 4, "LABORATORY SOURCE", false, "" },
	{ 5, nullptr, false, "" },
	{ 6, nullptr, false, "" },
	{ 7, nullptr, false, "" },
	{ 8, nullptr, false, "" },
	{ 9, nullptr, false, "" },
	{ 10, nullptr, false, "" },
	{ 11, "COLOUR COLOR", false, "" },
	{ 12, nullptr, false, "" },
	{ 13, nullptr, false, "" },
	{ 14, nullptr, false, "" },
	{ 15, nullptr, false, "" },
	{ 16, nullptr, false, "" },
	{ 17, nullptr, false, "" },
	{ 18, nullptr, false, "" },
	{ 19, nullptr, false, "" },
	{ 20, nullptr, false, "" },
	{ 21, nullptr, false, "" },
	{ 22, nullptr, false, "" },
	{ 23, nullptr, false, "" },
	{ 24, nullptr, false, "" },
	{ 25, nullptr, false, "" },
	{ 26, nullptr, false, "" },
	{ 27, "Name used in simulation software", true, "" },
	{ 28, "Short description of the product or material", true, "" },
	{ 29, "Context or location of sample supply", true, "" },
	{ 30, "Variant of tested sample. Context of sampling", true, "" },
	{ 31, "Conditions before testing and additional sample preparation in lab.", true, "" },
	{ 32, "Sample condition before testing", true, "" },
	{ 33, "Which laboratory tests are performed", true, "" },
	{ 34, "Id of the test report with source, institute or provider", true, "" },
	{ 35, "Notes for use of the material at the building site", true, "" },
	{ 36, "Updates after finishing the tests", true, "" },
	{ 37, "Name of sample image file", true, "" },
	{ 38, "Description of additional measures before simulation of tests", true, "" },
	{ 39, "Notes from manufacturer", true, "" },
};

// Values are single bits and are matched as a whole. A combined mask such as 3 (1 and 2) has no
// row and makes Description() throw, so callers must ask bit by bit.
const TextEntry MaterialIdentification_Flags[] = {
	{ 1, "Material is air.", true, "" },
	{ 2, "No gas transport through the material possible.", true, "" },
	{ 4, "No water vapor transport through the material.", true, "" },
	{ 8, "No liquid water transport through the materials.", true, "" },
	{ 16, "Material is wood (timber)", true, "" },
	{ 32, "Material is based on wood (e.g. wood fiber board)", true, "" },
	{ 64, "Material is a foil or vapor retarder. See in comments for additional information.", true, "" },
	{ 128, "Material is liquid under normal conditions (e.g. water).", true, "" },
	{ 256, "Liquid water transport is only valid when gravity and y-direction transport are enabled.", true, "" },
};

// Numbering starts at 1 and is consecutive, not bitwise; 0 has no row and counts as unknown.
const TextEntry MaterialIdentification_SamplingMethods[] = {
	{ 1, "cast and cut by producer", true, "" },
	{ 2, "cast by producer", true, "" },
	{ 3, "cast and cut by ZEK", true, "" },
	{ 4, "cast by ZEK", true, "" },
};

// Consecutive numbers, unlike the bits of MaterialIdentification_Flags: 1 means airtight here but
// air there. A value must not be carried from one enumeration to the other without conversion.
const TextEntry MaterialIdentification_FlagsPreV6[] = {
	{ 0, "AIR", false, "" },
	{ 1, "AIRTIGHT AIR_TIGHT", false, "" },
	{ 2, "VAPORTIGHT VAPOR_TIGHT", false, "" },
	{ 3, "WATERTIGHT WATER_TIGHT", false, "" },
	{ 4, "WOOD", false, "" },
	{ 5, "WOODBASED", false, "" },
	{ 6, "ONLY_HYGROSCOPIC", false, "" },
};

// Ends with a blank so that the code can follow directly, as in HATCHING_CODE "SN4".
#define HATCHING_CODE "code according DIN ISO 128-50 "

// Value 13 is the one row not marked as described, so "None" is returned together with the report
// that no description exists.
const TextEntry MaterialIdentification_HatchingType[] = {
	{ 0, HATCHING_CODE "no, DIN 1356-1 8.1", true, "" },
	{ 1, HATCHING_CODE "SN4", true, "" },
	{ 2, HATCHING_CODE "SN5", true, "" },
	{ 3, HATCHING_CODE "SN47", true, "" },
	{ 4, HATCHING_CODE "SN46", true, "" },
	{ 5, HATCHING_CODE "SN41", true, "" },
	{ 6, HATCHING_CODE "SN21", true, "" },
	{ 7, HATCHING_CODE "SN22", true, "" },
	{ 8, HATCHING_CODE "SM", true, "" },
	{ 9, HATCHING_CODE "no, DIN 1356-1 8.10", true, "" },
	{ 10, HATCHING_CODE "SN55", true, "" },
	{ 11, HATCHING_CODE "SN59", true, "" },
	{ 12, HATCHING_CODE "SN24", true, "" },
	{ 13, "None", false, "" },
};

// Units are returned exactly as spelled here; code that compares or converts them depends on this
// spelling.
const TextEntry Material_ParaStorage[] = {
	{ 0, "Bulk density of dry material", true, "kg/m3" },
	{ 1, "Specific heat capacity of dry material", true, "J/kgK" },
	{ 2, "Open porosity", true, "m3/m3" },
	{ 3, "Effective saturation (long term process)", true, "m3/m3" },
	{ 4, "Capillary saturation content (short term process)", true, "m3/m3" },
	{ 5, "Maximum moisture content allowed (material must not get wet)", true, "m3/m3" },
	{ 6, "Hygroscopic sorption value at RH=80%", true, "m3/m3" },
};

// These seven texts are each used three times in Material_ParaTransport, plain and with the two
// direction suffixes, so a wording is changed in one place.
#define D_LAMBDA	"Thermal conductivity (dry)"
#define D_AW		"Water uptake coefficient"
#define D_MEW		"Water vapor diffusion resistance factor"
#define D_SD		"Diffusion equivalent air layer thickness"
#define D_KLEFF		"Liquid water conductivity at effective saturation"
#define D_DLEFF		"Liquid water diffusivity at effective saturation"
#define D_KG		"Air permeability"

// Three blocks of seven in the same order: adding 7 to a value gives direction v and adding 14
// gives direction w. The water uptake coefficient is 1, then 8 and 15, with one unit for all
// three. Value 21 stands outside this pattern.
const TextEntry Material_ParaTransport[] = {
	{ 0, D_LAMBDA, true, "W/mK" },
	{ 1, D_AW, true, "kg/m2s05" },
	{ 2, D_MEW, true, "-" },
	{ 3, D_SD, true, "m" },
	{ 4, D_KLEFF, true, "s" },
	{ 5, D_DLEFF, true, "m2/s" },
	{ 6, D_KG, true, "s" },
	{ 7, D_LAMBDA DIR_V, true, "W/mK" },
	{ 8, D_AW DIR_V, true, "kg/m2s05" },
	{ 9, D_MEW DIR_V, true, "-" },
	{ 10, D_SD DIR_V, true, "m" },
	{ 11, D_KLEFF DIR_V, true, "s" },
	{ 12, D_DLEFF DIR_V, true, "m2/s" },
	{ 13, D_KG DIR_V, true, "s" },
	{ 14, D_LAMBDA DIR_W, true, "W/mK" },
	{ 15, D_AW DIR_W, true, "kg/m2s05" },
	{ 16, D_MEW DIR_W, true, "-" },
	{ 17, D_SD DIR_W, true, "m" },
	{ 18, D_KLEFF DIR_W, true, "s" },
	{ 19, D_DLEFF DIR_W, true, "m2/s" },
	{ 20, D_KG DIR_W, true, "s" },
	{ 21, "Design value of thermal conductivity", true, "W/mK" },
};

#define D_ALPHA	"Thermal expansion coefficient"
#define D_BETA	"Hygric expansion coefficient (volumetric moisture content)"

// Expansion coefficients come in pairs: 0 and 1 plain, 3 and 4 for direction v, 5 and 6 for
// direction w. Value 2 breaks the sequence and has no directional variants, so there is no fixed
// offset from 0 as in the transport parameters.
const TextEntry Material_ParaMechanical[] = {
	{ 0, D_ALPHA, true, "mm/mK" },
	{ 1, D_BETA, true, "m3m/m3m" },
	{ 2, "Fiber saturation point (wood)", true, "m3/m3" },
	{ 3, D_ALPHA DIR_V, true, "mm/mK" },
	{ 4, D_BETA DIR_V, true, "m3m/m3m" },
	{ 5, D_ALPHA DIR_W, true, "mm/mK" },
	{ 6, D_BETA DIR_W, true, "m3m/m3m" },
};

// Value 0 is a regular row, so asking for it returns "Invalid Category" instead of throwing.
const TextEntry MaterialCategory_CategoryID[] = {
	{ 0, "Invalid Category", true, "" },
	{ 1, "Coating", true, "" },
	{ 2, "Plaster and mortar", true, "" },
	{ 3, "Building brick", true, "" },
	{ 4, "Natural stones", true, "" },
	{ 5, "Concrete containing building materials", true, "" },
	{ 6, "Insulation materials", true, "" },
	{ 7, "Building boards", true, "" },
	{ 8, "Timber", true, "" },
	{ 9, "Natural materials", true, "" },
	{ 10, "Soil", true, "" },
	{ 11, "Cladding panels and ceramic tiles", true, "" },
	{ 12, "Foils and waterproofing products", true, "" },
	{ 13, "Miscellaneous", true, "" },
};

// The rows exist for their units; the texts come from the keyword list. A plain table would return
// the same texts but an empty unit.
const TextEntry MeasuredData_WaterRetentionValues[] = {
	{ 0, nullptr, false, "Pa" },
	{ 1, nullptr, false, "K" },
	{ 2, nullptr, false, "m3/m3" },
	{ 3, nullptr, false, "-" },
	{ 4, nullptr, false, "m3/m3" },
	{ 5, nullptr, false, "m3/m3" },
};

// The first two values are given in percent and the others are dimensionless; "-" is a unit text
// of its own and differs from the empty string.
const TextEntry MeasuredData_WaterVapourPermeabilityValues[] = {
	{ 0, nullptr, false, "%" },
	{ 1, nullptr, false, "%" },
	{ 2, nullptr, false, "-" },
	{ 3, nullptr, false, "-" },
	{ 4, nullptr, false, "-" },
	{ 5, nullptr, false, "-" },
};

const TextEntry MeasuredData_LiquidWaterConductivityValues[] = {
	{ 0, nullptr, false, "-" },
	{ 1, nullptr, false, "s" },
	{ 2, nullptr, false, "s" },
};

const TextEntry MeasuredData_WaterUptakeValues[] = {
	{ 0, "Mass", true, "Kg" },
};

// All seven values share the unit m, yet each needs its row, since there is no default unit per
// enumeration.
const TextEntry MeasuredData_DryingValues0[] = {
	{ 0, nullptr, false, "m" },
	{ 1, nullptr, false, "m" },
	{ 2, nullptr, false, "m" },
	{ 3, nullptr, false, "m" },
	{ 4, nullptr, false, "m" },
	{ 5, nullptr, false, "m" },
	{ 6, nullptr, false, "m" },
};

// Several values share one text, for instance 4 to 9, so a description cannot be used to find the
// value again.
const TextEntry MeasuredData_DryingValues1[] = {
	{ 0, "Boundary Temperature", true, "K" },
	{ 1, "Boundary Relative Humidity", true, "%" },
	{ 2, "Boundary Temperature", true, "K" },
	{ 3, "Boundary  Relative Humidity", true, "%" },
	{ 4, "Sample Temperature", true, "K" },
	{ 5, "Sample Temperature", true, "K" },
	{ 6, "Sample Temperature", true, "K" },
	{ 7, "Sample Temperature", true, "K" },
	{ 8, "Sample Temperature", true, "K" },
	{ 9, "Sample Temperature", true, "K" },
};

// Values 0 to 2 have no unit. As the text is nullptr throughout, a new row needs a matching value
// in the keyword list.
const TextEntry MeasuredData_ExperimentKeys[] = {
	{ 0, nullptr, false, "" },
	{ 1, nullptr, false, "" },
	{ 2, nullptr, false, "" },
	{ 3, nullptr, false, "Pa" },
	{ 4, nullptr, false, "K" },
	{ 5, nullptr, false, "m3/m3" },
	{ 6, nullptr, false, "%" },
	{ 7, nullptr, false, "%" },
	{ 8, nullptr, false, "-" },
	{ 9, nullptr, false, "-" },
	{ 10, nullptr, false, "-" },
	{ 11, nullptr, false, "-" },
	{ 12, nullptr, false, "m" },
	{ 13, nullptr, false, "m" },
	{ 14, nullptr, false, "m" },
	{ 15, nullptr, false, "m" },
	{ 16, nullptr, false, "m" },
	{ 17, nullptr, false, "m" },
	{ 18, nullptr, false, "m" },
	{ 19, nullptr, false, "s" },
	{ 20, nullptr, false, "K" },
	{ 21, nullptr, false, "%" },
	{ 22, nullptr, false, "K" },
	{ 23, nullptr, false, "%" },
	{ 24, nullptr, false, "K" },
	{ 25, nullptr, false, "K" },
	{ 26, nullptr, false, "K" },
	{ 27, nullptr, false, "K" },
	{ 28, nullptr, false, "K" },
	{ 29, nullptr, false, "K" },
};

// Bit values again, from 1 to 128. The first three share one description, so they can be told
// apart by value or keyword but not by this text; from 8 on the keyword is shown.
const TextEntry MeasuredData_Experiments[] = {
	{ 1, "K_l(Thetal)", true, "" },
	{ 2, "K_l(Thetal)", true, "" },
	{ 4, "K_l(Thetal)", true, "" },
	{ 8, nullptr, false, "" },
	{ 16, nullptr, false, "" },
	{ 32, nullptr, false, "" },
	{ 64, nullptr, false, "" },
	{ 128, nullptr, false, "" },
};

// Spellings within one text are separated by one or two blanks and are returned unchanged. Code
// that splits them must accept runs of blanks.
const TextEntry MoistureStorage_Functions[] = {
	{ 0, "Theta_l(pC)_de  Ol(pC)", false, "" },
	{ 1, "pC(Theta_l)_de  pC(Ol)", false, "" },
	{ 2, "Theta_l(RH)  Theta_l(RH)_de Ol(RH)", false, "" },
	{ 3, "Theta_l(pC)_ad", false, "" },
	{ 4, "pC(Theta_l)_ad", false, "" },
	{ 5, "mwu(T)", false, "" },
	{ 6, "DE(pC)", false, "" },
};

const TextEntry MoistureStorage_ModelTypes[] = {
	{ 0, "Gauss MRC-Model", true, "" },
	{ 1, "van Genuchten MRC-Model", true, "" },
};

// Each row pairs two spellings of the same function, with no unit and no description.
const TextEntry MoistureTransport_Functions[] = {
	{ 0, "lgKl(Theta_l) lgKl(Ol)", false, "" },
	{ 1, "lgDl(Theta_l) lgDl(Ol)", false, "" },
	{ 2, "lgKv(Theta_l) lgKv(Ol)", false, "" },
	{ 3, "mew(RH) My(Phi)", false, "" },
};

const TextEntry MoistureTransport_ModelTypes[] = {
	{ 0, "Serial Parallel vapor transport model", true, "" },
};

const TextEntry ThermalTransport_Functions[] = {
	{ 0, "lambda(Theta_l) lambda(Ol)", false, "" },
	{ 1, "lambda(T)", false, "" },
	{ 2, "lambda(Theta_ice)", false, "" },
};

// Dimensionless throughout. The order (weights, then a, b and c for positive, then for negative)
// must stay in step with the enumeration values.
const TextEntry VaporContactResistanceModel_Param[] = {
	{ 0, FOIL_WEIGHT_POS, true, "-" },
	{ 1, FOIL_WEIGHT_NEG, true, "-" },
	{ 2, FOIL_SCALING("a", "positive"), true, "-" },
	{ 3, FOIL_SCALING("b", "positive"), true, "-" },
	{ 4, FOIL_SCALING("c", "positive"), true, "-" },
	{ 5, FOIL_SCALING("a", "negative"), true, "-" },
	{ 6, FOIL_SCALING("b", "negative"), true, "-" },
	{ 7, FOIL_SCALING("c", "negative"), true, "-" },
};

/*! The 34 enumerations of the keyword list. */
const TextTable TABLES[] = {
	TEXT_TABLE("AirTransport::Functions", AirTransport_Functions),
	TEXT_TABLE("Foils::Ident", Foils_Ident),
	TEXT_TABLE("Foils::Param", Foils_Param),
	PLAIN_TABLE("Foils::Functions"),
	TEXT_TABLE("MaterialIdentification::Ident", MaterialIdentification_Ident),
	TEXT_TABLE("MaterialIdentification::Flags", MaterialIdentification_Flags),
	TEXT_TABLE("MaterialIdentification::SamplingMethods", MaterialIdentification_SamplingMethods),
	TEXT_TABLE("MaterialIdentification::FlagsPreV6", MaterialIdentification_FlagsPreV6),
	TEXT_TABLE("MaterialIdentification::HatchingType", MaterialIdentification_HatchingType),
	PLAIN_TABLE("Material::Sections"),
	PLAIN_TABLE("Material::SectionsPreV6"),
	TEXT_TABLE("Material::ParaStorage", Material_ParaStorage),
	TEXT_TABLE("Material::ParaTransport", Material_ParaTransport),
	TEXT_TABLE("Material::ParaMechanical", Material_ParaMechanical),
	TEXT_TABLE("MaterialCategory::CategoryID", MaterialCategory_CategoryID),
	PLAIN_TABLE("MeasuredData::Sections"),
	TEXT_TABLE("MeasuredData::WaterRetentionValues", MeasuredData_WaterRetentionValues),
	TEXT_TABLE("MeasuredData::WaterVapourPermeabilityValues", MeasuredData_WaterVapourPermeabilityValues),
	TEXT_TABLE("MeasuredData::LiquidWaterConductivityValues", MeasuredData_LiquidWaterConductivityValues),
	TEXT_TABLE("MeasuredData::WaterUptakeValues", MeasuredData_WaterUptakeValues),
	TEXT_TABLE("MeasuredData::DryingValues0", MeasuredData_DryingValues0),
	TEXT_TABLE("MeasuredData::DryingValues1", MeasuredData_DryingValues1),
	PLAIN_TABLE("MeasuredData::GeometryKeys"),
	TEXT_TABLE("MeasuredData::ExperimentKeys", MeasuredData_ExperimentKeys),
	TEXT_TABLE("MeasuredData::Experiments", MeasuredData_Experiments),
	PLAIN_TABLE("ModelHandler::ModelIdentifier"),
	TEXT_TABLE("MoistureStorage::Functions", MoistureStorage_Functions),
	TEXT_TABLE("MoistureStorage::ModelTypes", MoistureStorage_ModelTypes),
	TEXT_TABLE("MoistureTransport::Functions", MoistureTransport_Functions),
	TEXT_TABLE("MoistureTransport::ModelTypes", MoistureTransport_ModelTypes),
	PLAIN_TABLE("ThermalStorage::Functions"),
	TEXT_TABLE("ThermalTransport::Functions", ThermalTransport_Functions),
	TEXT_TABLE("VaporContactResistanceModel::Param", VaporContactResistanceModel_Param),
	PLAIN_TABLE("VaporContactResistanceModel::Functions"),
};

#undef TEXT_TABLE
#undef PLAIN_TABLE

/*! Text, description mark and unit of one value. */
struct ResolvedEntry {
	// Not owned: points to a literal of the tables or to what Keyword() returned.
	const char *	text;
	// False where text is a keyword or a list of spellings; Description() hands out the inverse.
	bool			described;
	// Not null after a successful lookup, since each row and the plain branch supply at least an
	// empty string.
	const char *	unit;
};

/*! Looks the value up; false for an unknown enumeration or value. */
bool resolve(const char * enumtype, int t, ResolvedEntry & res) {
	// Must come before the loop, because std::strcmp may not be given a null pointer.
	if (enumtype == nullptr)
		return false;
	// The first table with a matching name decides; each path after the comparison returns, so a
	// second table with the same name would have no effect.
	for (const TextTable & table : TABLES) {
		if (std::strcmp(table.name, enumtype) != 0)
			continue;
		if (table.entries == nullptr) {
			// Without rows, the keyword list itself decides whether the value exists. Its
			// exception becomes false, so that Description() and Unit() can throw a message of
			// their own.
			try {
				// res is assigned after Keyword() has returned, so a failed lookup leaves it
				// unchanged.
				res = ResolvedEntry{ Keyword(enumtype, t), false, "" };
				return true;
			}
			catch (ZEK::Exception &) {
				return false;
			}
		}
		for (int i = 0; i < table.count; ++i) {
			const TextEntry & e = table.entries[i];
			if (e.value != t)
				continue;
			// Keyword() is called just for rows without text. For MaterialIdentification::Ident,
			// value 4 gives "LABORATORY SOURCE" from the table, while value 5 gives its keyword.
			res.text = e.text != nullptr ? e.text : Keyword(enumtype, t);
			res.described = e.described;
			res.unit = e.unit;
			return true;
		}
		// The enumeration is known but the value has no row, as with 0 in
		// MaterialIdentification::SamplingMethods. There is no fallback to the keyword.
		return false;
	}
	return false;
}

} // namespace


// Returns a displayable text even when there is no real description, and tells the two cases apart
// through noDescription, which may be nullptr. For Foils::Param and 0 it returns "sd-value" and
// sets false; for MaterialIdentification::HatchingType and 13 it returns "None" and sets true. An
// unknown enumeration or value throws and leaves noDescription untouched.
const char * Description(const char * enumtype, int t, bool * noDescription) {
	ResolvedEntry entry{};
	if (!resolve(enumtype, t, entry))
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot determine description for enumeration type '%1' and index '%2'.")
							 .arg(enumtype == nullptr ? "" : enumtype).arg(t), "[KeywordList::Description]");
	if (noDescription != nullptr)
		*noDescription = !entry.described;
	return entry.text;
}


// Uses the same lookup as Description() and throws in the same cases. An empty result means that
// no unit is given, while "-" stands for a dimensionless value: MaterialIdentification::Flags with
// 1 gives the former, Foils::Param with 1 the latter.
const char * Unit(const char * enumtype, int t) {
	ResolvedEntry entry{};
	// A null enumtype also ends here; the message then shows an empty name, as a null pointer
	// could not be formatted as text.
	if (!resolve(enumtype, t, entry))
		throw ZEK::Exception(ZEK::MessageFormatter("Cannot determine default unit for enumeration type '%1' and index '%2'.")
							 .arg(enumtype == nullptr ? "" : enumtype).arg(t), "[KeywordList::Unit]");
	return entry.unit;
}

} // namespace KeywordList
} // namespace PORA
