/*
 * Translates between the keywords of material files and the integer values of named enumerations.
 * Each enumeration is a constant table of entries, and ENUMERATIONS ties the tables to the names
 * that callers pass as text. Enumeration() and KeywordExists() go from keyword to value and also
 * take older spellings, while Keyword() goes from value to the one current spelling, so text that
 * is read with an old keyword can be written with the new one. The functions search linearly and
 * change no shared state.
 */
#include <PORA/KeywordList.h>

#include <cstring>
#include <string>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>

namespace PORA {
namespace KeywordList {

namespace {

/*! One value of an enumeration. */
struct KeywordEntry {
	/*! The enumeration value. */
	int				value;
	/*! Reading text: the keyword, then older spellings, separated by blanks or tabs. */
	const char *	readText;
	/*! Writing text: the keyword alone. */
	const char *	keyword;
};

/*! One enumeration: its name, largest value and entries in ascending value order. */
struct EnumerationTable {
	// Compared as a whole and case-sensitively with the name the caller passes.
	const char *			name;
	// Entered by hand in ENUMERATIONS and returned unchanged by MaxIndex(), so it has to be raised
	// when an entry with a larger value is added.
	int						maxIndex;
	const KeywordEntry *	entries;
	// Number of entries, which can differ from maxIndex + 1: the material flags have 9 entries but
	// a largest value of 256.
	int						count;
};

// The count comes from sizeof, so the last argument must be the array itself; with a pointer the
// division would give a wrong number.
#define ENUM_TABLE(name, maxIndex, entries) \
	{ name, maxIndex, entries, static_cast<int>(sizeof(entries)/sizeof(entries[0])) }

// Shows the pattern of the tables: "Kg(Ol)" is still read as value 0 but reported as deprecated,
// and Keyword() gives back "Kg(Theta_l)".
const KeywordEntry AirTransport_Functions[] = {
	{ 0, "Kg(Theta_l) Kg(Ol)", "Kg(Theta_l)" },
};

const KeywordEntry Foils_Ident[] = {
	{ 0, "NAME", "NAME" },
	{ 1, "ID_PLUS", "ID_PLUS" },
	{ 2, "ID_MINUS", "ID_MINUS" },
	{ 3, "COMMENT", "COMMENT" },
};

// SD_VALUE takes 0, so the shared keywords are one higher than in
// VaporContactResistanceModel_Param: WEIGHT_FACTOR_POS is 1 here and 0 there. Values of the two
// enumerations must not be mixed.
const KeywordEntry Foils_Param[] = {
	{ 0, "SD_VALUE", "SD_VALUE" },
	{ 1, "WEIGHT_FACTOR_POS", "WEIGHT_FACTOR_POS" },
	{ 2, "WEIGHT_FACTOR_NEG", "WEIGHT_FACTOR_NEG" },
	{ 3, "SCALING_A_POS", "SCALING_A_POS" },
	{ 4, "SCALING_B_POS", "SCALING_B_POS" },
	{ 5, "SCALING_C_POS", "SCALING_C_POS" },
	{ 6, "SCALING_A_NEG", "SCALING_A_NEG" },
	{ 7, "SCALING_B_NEG", "SCALING_B_NEG" },
	{ 8, "SCALING_C_NEG", "SCALING_C_NEG" },
};

const KeywordEntry Foils_Functions[] = {
	{ 0, "sd+(rh)", "sd+(rh)" },
	{ 1, "sd-(rh)", "sd-(rh)" },
};

// Spellings are matched letter by letter, so renaming a keyword makes existing files unreadable
// unless the former one stays in the reading text, as SOURCE does behind LABORATORY. Only whole
// words match, so SOURCE does not collide with SIGNATURE_SOURCE.
const KeywordEntry MaterialIdentification_Ident[] = {
	{ 0, "NAME", "NAME" },
	{ 1, "PRODUCER", "PRODUCER" },
	{ 2, "PRODUCT_ID", "PRODUCT_ID" },
	{ 3, "INVESTIGATOR", "INVESTIGATOR" },
	{ 4, "LABORATORY SOURCE", "LABORATORY" },
	{ 5, "DATE", "DATE" },
	{ 6, "SAMPLING_DATE", "SAMPLING_DATE" },
	{ 7, "PRODUCTION_DATE", "PRODUCTION_DATE" },
	{ 8, "SAMPLE_ID", "SAMPLE_ID" },
	{ 9, "SAMPLING_METHOD", "SAMPLING_METHOD" },
	{ 10, "COUNTRY", "COUNTRY" },
	{ 11, "COLOUR COLOR", "COLOUR" },
	{ 12, "FLAGS", "FLAGS" },
	{ 13, "USE_INSTEAD", "USE_INSTEAD" },
	{ 14, "COPYRIGHT", "COPYRIGHT" },
	{ 15, "CATEGORY", "CATEGORY" },
	{ 16, "COMMENTS", "COMMENTS" },
	{ 17, "U_DIRECTION", "U_DIRECTION" },
	{ 18, "V_DIRECTION", "V_DIRECTION" },
	{ 19, "W_DIRECTION", "W_DIRECTION" },
	{ 20, "DBTYPE", "DBTYPE" },
	{ 21, "SIGNATURE_SOURCE", "SIGNATURE_SOURCE" },
	{ 22, "QUALITY_FLAGS", "QUALITY_FLAGS" },
	{ 23, "DATA_SHEET_SOURCE", "DATA_SHEET_SOURCE" },
	{ 24, "HATCHING", "HATCHING" },
	{ 25, "AQUISITION_ID", "AQUISITION_ID" },
	{ 26, "FROST_DAMAGE_CHECK", "FROST_DAMAGE_CHECK" },
	{ 27, "DISPLAY_NAME", "DISPLAY_NAME" },
	{ 28, "SHORT_PRODUCT_DESCRIPTION", "SHORT_PRODUCT_DESCRIPTION" },
	{ 29, "SAMPLING_CONTEXT", "SAMPLING_CONTEXT" },
	{ 30, "TESTED_VARIANT", "TESTED_VARIANT" },
	{ 31, "SAMPLE_PREPARATION", "SAMPLE_PREPARATION" },
	{ 32, "SAMPLE_CONDITION", "SAMPLE_CONDITION" },
	{ 33, "PERFORMED_TESTS", "PERFORMED_TESTS" },
	{ 34, "TEST_REPORT_ID", "TEST_REPORT_ID" },
	{ 35, "USE_NOTES", "USE_NOTES" },
	{ 36, "UPDATES", "UPDATES" },
	{ 37, "IMAGE", "IMAGE" },
	{ 38, "SIMULATION_INPUT_NOTES", "SIMULATION_INPUT_NOTES" },
	{ 39, "MANUFACTURER_NOTES", "MANUFACTURER_NOTES" },
};

// The values are single bits that are combined in a mask, as AirTransport does when it tests
// m_flags for AIR_TIGHT. A combination has no keyword of its own: AIR_TIGHT with VAPOR_TIGHT gives
// 2 + 4 = 6, for which Keyword() throws, so a mask must be split into its bits first.
const KeywordEntry MaterialIdentification_Flags[] = {
	{ 1, "AIR", "AIR" },
	{ 2, "AIR_TIGHT", "AIR_TIGHT" },
	{ 4, "VAPOR_TIGHT", "VAPOR_TIGHT" },
	{ 8, "WATER_TIGHT", "WATER_TIGHT" },
	{ 16, "WOOD", "WOOD" },
	{ 32, "WOOD_BASED", "WOOD_BASED" },
	{ 64, "FOILS", "FOILS" },
	{ 128, "LIQUID", "LIQUID" },
	{ 256, "LIQUID_TRANSPORT_REQUIRES_GRAVITY", "LIQUID_TRANSPORT_REQUIRES_GRAVITY" },
};

// Counting starts at 1, so Keyword() throws for 0.
const KeywordEntry MaterialIdentification_SamplingMethods[] = {
	{ 1, "S_CAST_CUT_PRODUCER", "S_CAST_CUT_PRODUCER" },
	{ 2, "S_CAST_PRODUCER", "S_CAST_PRODUCER" },
	{ 3, "S_CAST_CUT_ZEK", "S_CAST_CUT_ZEK" },
	{ 4, "S_CAST_ZEK", "S_CAST_ZEK" },
};

// These values are positions, not bits: AIR_TIGHT is 1 here but 2 in MaterialIdentification_Flags.
// Shifting 1 by the position gives the matching bit for 0 to 5, but ONLY_HYGROSCOPIC at 6 would
// become 64, which is FOILS there. The joined spellings are the current ones in this table, so
// AIR_TIGHT is reported as deprecated.
const KeywordEntry MaterialIdentification_FlagsPreV6[] = {
	{ 0, "AIR", "AIR" },
	{ 1, "AIRTIGHT AIR_TIGHT", "AIRTIGHT" },
	{ 2, "VAPORTIGHT VAPOR_TIGHT", "VAPORTIGHT" },
	{ 3, "WATERTIGHT WATER_TIGHT", "WATERTIGHT" },
	{ 4, "WOOD", "WOOD" },
	{ 5, "WOODBASED", "WOODBASED" },
	{ 6, "ONLY_HYGROSCOPIC", "ONLY_HYGROSCOPIC" },
};

// Upper and lower case matter, so "masonry" is not found. None has the value 13, which means that
// a plain 0 stands for Ground and not for a missing hatching.
const KeywordEntry MaterialIdentification_HatchingType[] = {
	{ 0, "Ground", "Ground" },
	{ 1, "Gravel", "Gravel" },
	{ 2, "Sand", "Sand" },
	{ 3, "ConcreteNotReinforced", "ConcreteNotReinforced" },
	{ 4, "ConcreteReinforced", "ConcreteReinforced" },
	{ 5, "Masonry", "Masonry" },
	{ 6, "WoodTransverseToFibre", "WoodTransverseToFibre" },
	{ 7, "WoodLongitudinal", "WoodLongitudinal" },
	{ 8, "Metal", "Metal" },
	{ 9, "MortarPlaster", "MortarPlaster" },
	{ 10, "Insulation", "Insulation" },
	{ 11, "SealingFoil", "SealingFoil" },
	{ 12, "Sealant", "Sealant" },
	{ 13, "None", "None" },
};

// The transport sections repeat in steps of three for the directions: MOISTURE_TRANSPORT is 6, its
// V form 9 and its W form 12, and heat and air follow in the same order. Inserting a section
// between them would break this spacing.
const KeywordEntry Material_Sections[] = {
	{ 0, "IDENTIFICATION", "IDENTIFICATION" },
	{ 1, "STORAGE_BASE_PARAMETERS", "STORAGE_BASE_PARAMETERS" },
	{ 2, "TRANSPORT_BASE_PARAMETERS", "TRANSPORT_BASE_PARAMETERS" },
	{ 3, "MECHANICAL_BASE_PARAMETERS", "MECHANICAL_BASE_PARAMETERS" },
	{ 4, "THERMAL_STORAGE", "THERMAL_STORAGE" },
	{ 5, "MOISTURE_STORAGE", "MOISTURE_STORAGE" },
	{ 6, "MOISTURE_TRANSPORT", "MOISTURE_TRANSPORT" },
	{ 7, "HEAT_TRANSPORT", "HEAT_TRANSPORT" },
	{ 8, "AIR_TRANSPORT", "AIR_TRANSPORT" },
	{ 9, "MOISTURE_TRANSPORT_V", "MOISTURE_TRANSPORT_V" },
	{ 10, "HEAT_TRANSPORT_V", "HEAT_TRANSPORT_V" },
	{ 11, "AIR_TRANSPORT_V", "AIR_TRANSPORT_V" },
	{ 12, "MOISTURE_TRANSPORT_W", "MOISTURE_TRANSPORT_W" },
	{ 13, "HEAT_TRANSPORT_W", "HEAT_TRANSPORT_W" },
	{ 14, "AIR_TRANSPORT_W", "AIR_TRANSPORT_W" },
	{ 15, "MEASURED_DATA", "MEASURED_DATA" },
	{ 16, "VAPOR_CONTACT_RESISTANCE", "VAPOR_CONTACT_RESISTANCE" },
};

// Numbered independently of Material_Sections: IDENTIFICATION is 1 here and 0 there, so a value is
// only meaningful together with its enumeration name.
const KeywordEntry Material_SectionsPreV6[] = {
	{ 0, "MATERIAL", "MATERIAL" },
	{ 1, "IDENTIFICATION", "IDENTIFICATION" },
	{ 2, "GENERAL", "GENERAL" },
	{ 3, "MRC", "MRC" },
	{ 4, "MOISTTRANS", "MOISTTRANS" },
	{ 5, "HEATTRANS", "HEATTRANS" },
	{ 6, "AIRTRANS", "AIRTRANS" },
	{ 7, "PARAMETER", "PARAMETER" },
	{ 8, "PCMMATERIAL", "PCMMATERIAL" },
};

// Spellings are separated by tabs here, which is why matchReadText() splits at tabs as well as
// blanks. Reading "OPOR" gives 2, and writing 2 gives "THETA_POR".
const KeywordEntry Material_ParaStorage[] = {
	{ 0, "RHO", "RHO" },
	{ 1, "CE\tCET", "CE" },
	{ 2, "THETA_POR\tOPOR", "THETA_POR" },
	{ 3, "THETA_EFF\tOEFF", "THETA_EFF" },
	{ 4, "THETA_CAP\tOCAP", "THETA_CAP" },
	{ 5, "THETA_LIM_HYG", "THETA_LIM_HYG" },
	{ 6, "THETA_80\tO80", "THETA_80" },
};

// Seven parameters per direction follow each other in the same order, so the V value is the U
// value plus 7 and the W value plus 14: KG is 6, KG_V 13 and KG_W 20. LAMBDA_DESIGN at 21 stands
// outside this scheme. Older spellings exist only for the U direction.
const KeywordEntry Material_ParaTransport[] = {
	{ 0, "LAMBDA", "LAMBDA" },
	{ 1, "AW", "AW" },
	{ 2, "MEW", "MEW" },
	{ 3, "SD", "SD" },
	{ 4, "KLEFF KLSAT", "KLEFF" },
	{ 5, "DLEFF", "DLEFF" },
	{ 6, "KG KGDRY", "KG" },
	{ 7, "LAMBDA_V", "LAMBDA_V" },
	{ 8, "AW_V", "AW_V" },
	{ 9, "MEW_V", "MEW_V" },
	{ 10, "SD_V", "SD_V" },
	{ 11, "KLEFF_V", "KLEFF_V" },
	{ 12, "DLEFF_V", "DLEFF_V" },
	{ 13, "KG_V", "KG_V" },
	{ 14, "LAMBDA_W", "LAMBDA_W" },
	{ 15, "AW_W", "AW_W" },
	{ 16, "MEW_W", "MEW_W" },
	{ 17, "SD_W", "SD_W" },
	{ 18, "KLEFF_W", "KLEFF_W" },
	{ 19, "DLEFF_W", "DLEFF_W" },
	{ 20, "KG_W", "KG_W" },
	{ 21, "LAMBDA_DESIGN", "LAMBDA_DESIGN" },
};

// There is no fixed step between directions here, because BETA_THETA_L2 has no V or W form: ALPHA
// is 0, ALPHA_V 3 and ALPHA_W 5.
const KeywordEntry Material_ParaMechanical[] = {
	{ 0, "ALPHA", "ALPHA" },
	{ 1, "BETA_THETA_L", "BETA_THETA_L" },
	{ 2, "BETA_THETA_L2", "BETA_THETA_L2" },
	{ 3, "ALPHA_V", "ALPHA_V" },
	{ 4, "BETA_THETA_L_V", "BETA_THETA_L_V" },
	{ 5, "ALPHA_W", "ALPHA_W" },
	{ 6, "BETA_THETA_L_W", "BETA_THETA_L_W" },
};

// INVALID is an ordinary entry, so KeywordExists() returns true for it and Enumeration() gives 0
// without an error; a caller has to test for 0 itself. FOILS is 12 here, unlike the flag of the
// same name.
const KeywordEntry MaterialCategory_CategoryID[] = {
	{ 0, "INVALID", "INVALID" },
	{ 1, "COATING", "COATING" },
	{ 2, "PLASTER", "PLASTER" },
	{ 3, "BRICK", "BRICK" },
	{ 4, "NATURAL_STONES", "NATURAL_STONES" },
	{ 5, "CONCRETE", "CONCRETE" },
	{ 6, "INSULATION", "INSULATION" },
	{ 7, "BUILDING_BOARDS", "BUILDING_BOARDS" },
	{ 8, "TIMBER", "TIMBER" },
	{ 9, "NATURAL_MATERIALS", "NATURAL_MATERIALS" },
	{ 10, "SOIL", "SOIL" },
	{ 11, "CLADDING", "CLADDING" },
	{ 12, "FOILS", "FOILS" },
	{ 13, "MISC", "MISC" },
};

const KeywordEntry MeasuredData_Sections[] = {
	{ 0, "GEOMETRY", "GEOMETRY" },
	{ 1, "EXPERIMENTS", "EXPERIMENTS" },
};

// Keywords shared with MeasuredData_ExperimentKeys have other values there: TEMPERATURE is 1 here
// and 4 in that list.
const KeywordEntry MeasuredData_WaterRetentionValues[] = {
	{ 0, "NON_LOG_PC", "NON_LOG_PC" },
	{ 1, "TEMPERATURE", "TEMPERATURE" },
	{ 2, "THETA_L", "THETA_L" },
	{ 3, "STD_DEVIATION", "STD_DEVIATION" },
	{ 4, "MINIMUM", "MINIMUM" },
	{ 5, "MAXIMUM", "MAXIMUM" },
};

const KeywordEntry MeasuredData_WaterVapourPermeabilityValues[] = {
	{ 0, "PHI_INSIDE", "PHI_INSIDE" },
	{ 1, "PHI_OUTSIDE", "PHI_OUTSIDE" },
	{ 2, "MEW", "MEW" },
	{ 3, "STD_DEVIATION", "STD_DEVIATION" },
	{ 4, "MINIMUM", "MINIMUM" },
	{ 5, "MAXIMUM", "MAXIMUM" },
};

// STD_DEVIATION comes first here, whereas it is 3 in the water retention and vapour permeability
// tables.
const KeywordEntry MeasuredData_LiquidWaterConductivityValues[] = {
	{ 0, "STD_DEVIATION", "STD_DEVIATION" },
	{ 1, "MINIMUM", "MINIMUM" },
	{ 2, "MAXIMUM", "MAXIMUM" },
};

const KeywordEntry MeasuredData_WaterUptakeValues[] = {
	{ 0, "MASS", "MASS" },
};

// The entries appear in the same order in MeasuredData_ExperimentKeys, shifted by 12: WEIGHT is 0
// here and 12 there, HEIGHT_1 is 6 and 18.
const KeywordEntry MeasuredData_DryingValues0[] = {
	{ 0, "WEIGHT", "WEIGHT" },
	{ 1, "WIDTH_0", "WIDTH_0" },
	{ 2, "LENGTH_0", "LENGTH_0" },
	{ 3, "HEIGHT_0", "HEIGHT_0" },
	{ 4, "WIDTH_1", "WIDTH_1" },
	{ 5, "LENGTH_1", "LENGTH_1" },
	{ 6, "HEIGHT_1", "HEIGHT_1" },
};

// These keep their order in MeasuredData_ExperimentKeys with a shift of 20, so
// SAMPLE_TEMPERATURE_5 is 9 here and 29 there.
const KeywordEntry MeasuredData_DryingValues1[] = {
	{ 0, "BC_TEMPERATURE_0", "BC_TEMPERATURE_0" },
	{ 1, "BC_RH_0", "BC_RH_0" },
	{ 2, "BC_TEMPERATURE_1", "BC_TEMPERATURE_1" },
	{ 3, "BC_RH_1", "BC_RH_1" },
	{ 4, "SAMPLE_TEMPERATURE_0", "SAMPLE_TEMPERATURE_0" },
	{ 5, "SAMPLE_TEMPERATURE_1", "SAMPLE_TEMPERATURE_1" },
	{ 6, "SAMPLE_TEMPERATURE_2", "SAMPLE_TEMPERATURE_2" },
	{ 7, "SAMPLE_TEMPERATURE_3", "SAMPLE_TEMPERATURE_3" },
	{ 8, "SAMPLE_TEMPERATURE_4", "SAMPLE_TEMPERATURE_4" },
	{ 9, "SAMPLE_TEMPERATURE_5", "SAMPLE_TEMPERATURE_5" },
};

// Each dimension takes four consecutive values, starting at 2 for width, 6 for length and 10 for
// height; LENGTH_2 is therefore 6 + 2 = 8.
const KeywordEntry MeasuredData_GeometryKeys[] = {
	{ 0, "SPECIMEN", "SPECIMEN" },
	{ 1, "CYLINDRIC", "CYLINDRIC" },
	{ 2, "WIDTH_0", "WIDTH_0" },
	{ 3, "WIDTH_1", "WIDTH_1" },
	{ 4, "WIDTH_2", "WIDTH_2" },
	{ 5, "WIDTH_3", "WIDTH_3" },
	{ 6, "LENGTH_0", "LENGTH_0" },
	{ 7, "LENGTH_1", "LENGTH_1" },
	{ 8, "LENGTH_2", "LENGTH_2" },
	{ 9, "LENGTH_3", "LENGTH_3" },
	{ 10, "HEIGHT_0", "HEIGHT_0" },
	{ 11, "HEIGHT_1", "HEIGHT_1" },
	{ 12, "HEIGHT_2", "HEIGHT_2" },
	{ 13, "HEIGHT_3", "HEIGHT_3" },
};

// One flat list gathers the keys of the separate value tables above, so a single lookup can
// recognise a key whatever the experiment. DATE_BC at 19 lies between the two groups of drying
// values.
const KeywordEntry MeasuredData_ExperimentKeys[] = {
	{ 0, "SPECIMEN", "SPECIMEN" },
	{ 1, "EXPERIMENT", "EXPERIMENT" },
	{ 2, "X_VALUES", "X_VALUES" },
	{ 3, "NON_LOG_PC", "NON_LOG_PC" },
	{ 4, "TEMPERATURE", "TEMPERATURE" },
	{ 5, "THETA_L", "THETA_L" },
	{ 6, "PHI_INSIDE", "PHI_INSIDE" },
	{ 7, "PHI_OUTSIDE", "PHI_OUTSIDE" },
	{ 8, "MEW", "MEW" },
	{ 9, "MINIMUM", "MINIMUM" },
	{ 10, "MAXIMUM", "MAXIMUM" },
	{ 11, "STD_DEVIATION", "STD_DEVIATION" },
	{ 12, "WEIGHT", "WEIGHT" },
	{ 13, "WIDTH_0", "WIDTH_0" },
	{ 14, "LENGTH_0", "LENGTH_0" },
	{ 15, "HEIGHT_0", "HEIGHT_0" },
	{ 16, "WIDTH_1", "WIDTH_1" },
	{ 17, "LENGTH_1", "LENGTH_1" },
	{ 18, "HEIGHT_1", "HEIGHT_1" },
	{ 19, "DATE_BC", "DATE_BC" },
	{ 20, "BC_TEMPERATURE_0", "BC_TEMPERATURE_0" },
	{ 21, "BC_RH_0", "BC_RH_0" },
	{ 22, "BC_TEMPERATURE_1", "BC_TEMPERATURE_1" },
	{ 23, "BC_RH_1", "BC_RH_1" },
	{ 24, "SAMPLE_TEMPERATURE_0", "SAMPLE_TEMPERATURE_0" },
	{ 25, "SAMPLE_TEMPERATURE_1", "SAMPLE_TEMPERATURE_1" },
	{ 26, "SAMPLE_TEMPERATURE_2", "SAMPLE_TEMPERATURE_2" },
	{ 27, "SAMPLE_TEMPERATURE_3", "SAMPLE_TEMPERATURE_3" },
	{ 28, "SAMPLE_TEMPERATURE_4", "SAMPLE_TEMPERATURE_4" },
	{ 29, "SAMPLE_TEMPERATURE_5", "SAMPLE_TEMPERATURE_5" },
};

// Single bits again, so several experiments fit into one number: WET_CUP with DRY_CUP is 1 + 4 =
// 5.
const KeywordEntry MeasuredData_Experiments[] = {
	{ 1, "WET_CUP", "WET_CUP" },
	{ 2, "MED_CUP", "MED_CUP" },
	{ 4, "DRY_CUP", "DRY_CUP" },
	{ 8, "WATER_RETENTION", "WATER_RETENTION" },
	{ 16, "SORPTION_ISOTHERM", "SORPTION_ISOTHERM" },
	{ 32, "WATER_UPTAKE", "WATER_UPTAKE" },
	{ 64, "DRYING_0", "DRYING_0" },
	{ 128, "DRYING_1", "DRYING_1" },
};

// SERIAL_PARALLEL is 1 in this list but 0 in MoistureTransport_ModelTypes, so the value depends on
// which enumeration was asked.
const KeywordEntry ModelHandler_ModelIdentifier[] = {
	{ 0, "GAUSS", "GAUSS" },
	{ 1, "SERIAL_PARALLEL", "SERIAL_PARALLEL" },
};

// The suffix belongs to the keyword: "Theta_l(pC)" alone matches no entry. The third entry has two
// older spellings, and both are reported as deprecated.
const KeywordEntry MoistureStorage_Functions[] = {
	{ 0, "Theta_l(pC)_de Ol(pC)", "Theta_l(pC)_de" },
	{ 1, "pC(Theta_l)_de pC(Ol)", "pC(Theta_l)_de" },
	{ 2, "Theta_l(RH) Theta_l(RH)_de Ol(RH)", "Theta_l(RH)" },
	{ 3, "Theta_l(pC)_ad", "Theta_l(pC)_ad" },
	{ 4, "pC(Theta_l)_ad", "pC(Theta_l)_ad" },
	{ 5, "mwu(T)", "mwu(T)" },
	{ 6, "DE(pC)", "DE(pC)" },
};

const KeywordEntry MoistureStorage_ModelTypes[] = {
	{ 0, "GAUSS", "GAUSS" },
	{ 1, "VAN_GENUCHTEN", "VAN_GENUCHTEN" },
};

// The values must stay equal to MoistureTransport::Functions, whose members index m_functions; a
// changed order would put a curve into the wrong slot.
const KeywordEntry MoistureTransport_Functions[] = {
	{ 0, "lgKl(Theta_l) lgKl(Ol)", "lgKl(Theta_l)" },
	{ 1, "lgDl(Theta_l) lgDl(Ol)", "lgDl(Theta_l)" },
	{ 2, "lgKv(Theta_l) lgKv(Ol)", "lgKv(Theta_l)" },
	{ 3, "mew(RH) My(Phi)", "mew(RH)" },
};

const KeywordEntry MoistureTransport_ModelTypes[] = {
	{ 0, "SERIAL_PARALLEL SP_MODEL", "SERIAL_PARALLEL" },
};

const KeywordEntry ThermalStorage_Functions[] = {
	{ 0, "u(T)", "u(T)" },
};

// Kept in step with ThermalTransport::Functions, where F_lambda_Thetaice is 2.
const KeywordEntry ThermalTransport_Functions[] = {
	{ 0, "lambda(Theta_l) lambda(Ol)", "lambda(Theta_l)" },
	{ 1, "lambda(T)", "lambda(T)" },
	{ 2, "lambda(Theta_ice)", "lambda(Theta_ice)" },
};

// The order is that of VaporContactResistanceModel::Param, which indexes m_para.
const KeywordEntry VaporContactResistanceModel_Param[] = {
	{ 0, "WEIGHT_FACTOR_POS", "WEIGHT_FACTOR_POS" },
	{ 1, "WEIGHT_FACTOR_NEG", "WEIGHT_FACTOR_NEG" },
	{ 2, "SCALING_A_POS", "SCALING_A_POS" },
	{ 3, "SCALING_B_POS", "SCALING_B_POS" },
	{ 4, "SCALING_C_POS", "SCALING_C_POS" },
	{ 5, "SCALING_A_NEG", "SCALING_A_NEG" },
	{ 6, "SCALING_B_NEG", "SCALING_B_NEG" },
	{ 7, "SCALING_C_NEG", "SCALING_C_NEG" },
};

const KeywordEntry VaporContactResistanceModel_Functions[] = {
	{ 0, "sd+(rh)", "sd+(rh)" },
	{ 1, "sd-(rh)", "sd-(rh)" },
};

/*! The enumerations in their fixed lookup order. */
const EnumerationTable ENUMERATIONS[] = {
	ENUM_TABLE("AirTransport::Functions", 0, AirTransport_Functions),
	ENUM_TABLE("Foils::Ident", 3, Foils_Ident),
	ENUM_TABLE("Foils::Param", 8, Foils_Param),
	ENUM_TABLE("Foils::Functions", 1, Foils_Functions),
	ENUM_TABLE("MaterialIdentification::Ident", 39, MaterialIdentification_Ident),
	ENUM_TABLE("MaterialIdentification::Flags", 256, MaterialIdentification_Flags),
	ENUM_TABLE("MaterialIdentification::SamplingMethods", 4, MaterialIdentification_SamplingMethods),
	ENUM_TABLE("MaterialIdentification::FlagsPreV6", 6, MaterialIdentification_FlagsPreV6),
	ENUM_TABLE("MaterialIdentification::HatchingType", 13, MaterialIdentification_HatchingType),
	ENUM_TABLE("Material::Sections", 16, Material_Sections),
	ENUM_TABLE("Material::SectionsPreV6", 8, Material_SectionsPreV6),
	ENUM_TABLE("Material::ParaStorage", 6, Material_ParaStorage),
	ENUM_TABLE("Material::ParaTransport", 21, Material_ParaTransport),
	ENUM_TABLE("Material::ParaMechanical", 6, Material_ParaMechanical),
	ENUM_TABLE("MaterialCategory::CategoryID", 13, MaterialCategory_CategoryID),
	ENUM_TABLE("MeasuredData::Sections", 1, MeasuredData_Sections),
	ENUM_TABLE("MeasuredData::WaterRetentionValues", 5, MeasuredData_WaterRetentionValues),
	ENUM_TABLE("MeasuredData::WaterVapourPermeabilityValues", 5, MeasuredData_WaterVapourPermeabilityValues),
	ENUM_TABLE("MeasuredData::LiquidWaterConductivityValues", 2, MeasuredData_LiquidWaterConductivityValues),
	ENUM_TABLE("MeasuredData::WaterUptakeValues", 0, MeasuredData_WaterUptakeValues),
	ENUM_TABLE("MeasuredData::DryingValues0", 6, MeasuredData_DryingValues0),
	ENUM_TABLE("MeasuredData::DryingValues1", 9, MeasuredData_DryingValues1),
	ENUM_TABLE("MeasuredData::GeometryKeys", 13, MeasuredData_GeometryKeys),
	ENUM_TABLE("MeasuredData::ExperimentKeys", 29, MeasuredData_ExperimentKeys),
	ENUM_TABLE("MeasuredData::Experiments", 128, MeasuredData_Experiments),
	ENUM_TABLE("ModelHandler::ModelIdentifier", 1, ModelHandler_ModelIdentifier),
	ENUM_TABLE("MoistureStorage::Functions", 6, MoistureStorage_Functions),
	ENUM_TABLE("MoistureStorage::ModelTypes", 1, MoistureStorage_ModelTypes),
	ENUM_TABLE("MoistureTransport::Functions", 3, MoistureTransport_Functions),
	ENUM_TABLE("MoistureTransport::ModelTypes", 0, MoistureTransport_ModelTypes),
	ENUM_TABLE("ThermalStorage::Functions", 0, ThermalStorage_Functions),
	ENUM_TABLE("ThermalTransport::Functions", 2, ThermalTransport_Functions),
	ENUM_TABLE("VaporContactResistanceModel::Param", 7, VaporContactResistanceModel_Param),
	ENUM_TABLE("VaporContactResistanceModel::Functions", 1, VaporContactResistanceModel_Functions),
};

#undef ENUM_TABLE

/*! The enumeration of that name, or nullptr. */
const EnumerationTable * findEnumeration(const char * enumtype) {
	// std::strcmp() must not get a null pointer, so a null name is treated like an unknown one.
	if (enumtype == nullptr)
		return nullptr;
	for (const EnumerationTable & table : ENUMERATIONS)
		if (std::strcmp(table.name, enumtype) == 0)
			return &table;
	return nullptr;
}

/*! The enumeration of that name; throws the unknown-enumeration error. */
const EnumerationTable & enumerationOrThrow(const char * enumtype) {
	const EnumerationTable * table = findEnumeration(enumtype);
	// The message needs a text as well, so a null name is shown as an empty one.
	if (table == nullptr)
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid enumeration type '%1'.")
							 .arg(enumtype == nullptr ? "" : enumtype), "[KeywordList::MaxIndex]");
	return *table;
}

/*! Compares kw with every blank- or tab-separated word of the reading text.
	\return -1 when no word matches, 0 when the first word matches, 1 for an older spelling.
*/
int matchReadText(const char * readText, const std::string & kw) {
	// Walks through the text once without copying the words. The position of the matching word
	// tells a current spelling from an older one.
	const char * p = readText;
	int wordIndex = 0;
	while (*p != '\0') {
		while (*p == ' ' || *p == '\t')
			++p;
		// Reached when separators end the text; without this test an empty word would be compared
		// and would match an empty keyword.
		if (*p == '\0')
			break;
		const char * wordStart = p;
		while (*p != '\0' && *p != ' ' && *p != '\t')
			++p;
		const std::size_t len = static_cast<std::size_t>(p - wordStart);
		// Comparing the length first prevents a match on a mere beginning: "MEW" is not found in
		// "MEW_V". The second and any later word both give 1, so "Ol(RH)" as third word counts as
		// an older spelling.
		if (len == kw.size() && kw.compare(0, len, wordStart, len) == 0)
			return wordIndex == 0 ? 0 : 1;
		++wordIndex;
	}
	return -1;
}

/*! The entry of the keyword, or nullptr; isDeprecated receives whether an older spelling matched. */
const KeywordEntry * findKeyword(const EnumerationTable & table, const std::string & kw, bool & isDeprecated) {
	// entries are stored in ascending value order, so the first match is the lowest value
	for (int i = 0; i < table.count; ++i) {
		const int match = matchReadText(table.entries[i].readText, kw);
		if (match >= 0) {
			// Written only on a match, so callers set the flag to false beforehand.
			isDeprecated = (match == 1);
			return &table.entries[i];
		}
	}
	return nullptr;
}

} // namespace


// Throws for an unknown enumeration as well as for an unknown keyword, and in both cases leaves
// *deprecated untouched. Callers that do not care about old spellings may pass a null pointer.
unsigned int Enumeration(const char * enumtype, const std::string & kw, bool * deprecated) {
	const EnumerationTable & table = enumerationOrThrow(enumtype);
	bool isDeprecated = false;
	const KeywordEntry * entry = findKeyword(table, kw, isDeprecated);
	if (entry == nullptr) {
		// the refusal is read by whoever wrote the text: it names the keywords that are taken
		std::string allowed;
		// Only current keywords are listed, not the older spellings that would also be taken. For
		// ThermalStorage::Functions the list is 'u(T)'; later entries are joined with a comma.
		for (int i = 0; i < table.count; ++i)
			allowed += std::string(i > 0 ? ", '" : "'") + table.entries[i].keyword + "'";
		throw ZEK::Exception(ZEK::MessageFormatter("Invalid value '%1': allowed are %2.").arg(kw).arg(allowed),
							 "[KeywordList::Enumeration]");
	}
	if (deprecated != nullptr)
		*deprecated = isDeprecated;
	// The cast loses nothing, because the tables contain no negative value.
	return static_cast<unsigned int>(entry->value);
}


// Uses findEnumeration() so that an unknown name and an unknown value end in the same message,
// which shows both. The returned pointer refers to a string literal: it stays valid for the whole
// run and must not be freed.
const char * Keyword(const char * enumtype, int t) {
	const EnumerationTable * table = findEnumeration(enumtype);
	if (table != nullptr) {
		// Entries are compared by value and not used as an index, since the bit tables have gaps
		// and some tables do not start at 0.
		for (int i = 0; i < table->count; ++i)
			if (table->entries[i].value == t)
				return table->entries[i].keyword;
	}
	throw ZEK::Exception(ZEK::MessageFormatter("Cannot determine keyword for enumeration type '%1' and index '%2'.")
						 .arg(enumtype == nullptr ? "" : enumtype).arg(t), "[KeywordList::Keyword]");
}


// Returns false only for an unknown keyword; an unknown enumeration still throws. Older spellings
// count as existing.
bool KeywordExists(const char * enumtype, const std::string & kw) {
	const EnumerationTable & table = enumerationOrThrow(enumtype);
	bool isDeprecated = false;
	return findKeyword(table, kw, isDeprecated) != nullptr;
}


// Gives the largest value, not the number of entries. A loop from 0 to this value suits the
// gapless tables, but for the material flags it would pass 3, where Keyword() throws.
int MaxIndex(const char * enumtype) {
	return enumerationOrThrow(enumtype).maxIndex;
}

} // namespace KeywordList
} // namespace PORA
