/*
 * Fills the identification data of a material from keyword lines, with one parser for each of two
 * formats. readLine() resolves the keyword to an identifier, which selects a multi-language
 * member, a plain text member or a special conversion. readLinePreV6() handles header-less files
 * by searching for parts of keywords and is more lenient, as several bad values cause only a
 * message. Both write straight into the members, so lines read before an exception keep their
 * effect. A counter shared by all objects picks the default colour.
 */
#include <PORA/MaterialIdentification.h>

#include <atomic>
#include <cctype>
#include <ios>
#include <locale>
#include <sstream>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

#include <PORA/KeywordList.h>

namespace PORA {

namespace {

/*! Counts the constructed identifications; selects the default colour. Materials may be read in
	worker threads, hence atomic.
*/
std::atomic<unsigned int> g_colorCounter{0};

/*! The default colour cycle (red, green, blue). */
const int DEFAULT_COLORS[5][3] = {
	{ 0x40, 0x40, 0x60 },
	{ 0x40, 0x90, 0x20 },
	{ 0x50, 0x20, 0xa0 },
	{ 0x10, 0xf0, 0xf0 },
	{ 0xff, 0x10, 0x10 }
};

/*! Database names of header-less files and their database type numbers (position + 1). */
const char * const PRE_V6_DATABASE_NAMES[22] = {
	"STANDARD", "DEMO", "LABORATORY_A", "LABORATORY_B", "LABORATORY_C",
	"PRODUCTLINE", "PRODUCTLINE_01", "PRODUCTLINE_02", "PRODUCTLINE_03", "PRODUCTLINE_04",
	"PRODUCTLINE_05", "PRODUCTLINE_06", "PRODUCTLINE_07", "PRODUCTLINE_08", "PRODUCTLINE_09",
	"PRODUCTLINE_10", "PRODUCTLINE_11", "PRODUCTLINE_12", "PRODUCTLINE_13", "PRODUCTLINE_14",
	"PRODUCTLINE_15", "PRODUCTLINE_16"
};

/*! Flag bits of the header-less flag keywords, by "MaterialIdentification::FlagsPreV6" value. */
const unsigned int PRE_V6_FLAG_BITS[7] = {
	MaterialIdentification::AIR, MaterialIdentification::AIR_TIGHT, MaterialIdentification::VAPOR_TIGHT,
	MaterialIdentification::WATER_TIGHT, MaterialIdentification::WOOD, MaterialIdentification::WOOD_BASED,
	0 // ONLY_HYGROSCOPIC
};

// The test is case-sensitive and accepts the part at any position.
bool contains(const std::string & text, const char * part) {
	return text.find(part) != std::string::npos;
}

/*! Splits at blanks, tabs, carriage returns and line feeds. */
std::vector<std::string> words(const std::string & text) {
	std::vector<std::string> res;
	ZEK::explodeWithFlags(text, res, " \t\r\n", 0);
	return res;
}

} // namespace


// The counter is raised before use: the first object gets table entry 1, the fifth entry 0 (5 % 5)
// and the sixth entry 1 again. The result is kept in a local variable because a second look at the
// counter could already include the increment of another thread.
MaterialIdentification::MaterialIdentification() {
	const unsigned int count = ++g_colorCounter;
	const int * rgb = DEFAULT_COLORS[count % 5];
	m_color = ZEK::Color(rgb[0], rgb[1], rgb[2], 255);
}


// Members are reset one by one, so a member added to the class keeps its old content until it is
// added here too.
void MaterialIdentification::clear() {
	// assignment from a default-constructed object would take a new colour; reset member-wise
	const ZEK::Color color = m_color;
	m_name.clear();
	m_producer.clear();
	m_productID.clear();
	m_investigator.clear();
	m_laboratory.clear();
	m_date.clear();
	m_samplingDate.clear();
	m_productionDate.clear();
	m_sampleID.clear();
	m_samplingMethod = 0;
	m_country.clear();
	m_flags = 0;
	m_useInstead = 0;
	m_copyright.clear();
	m_category.clear();
	m_comments.clear();
	m_uDirection.clear();
	m_vDirection.clear();
	m_wDirection.clear();
	m_dbTypes.clear();
	m_signatureSource.clear();
	m_qualityFlags = 0;
	m_dataSheetSource.clear();
	m_hatching = HATCHING_NONE;
	// This and the next member go back to -1, which keeps an unset value apart from a 0 read from
	// a file.
	m_aquisitionID = -1;
	m_frostDamageCheck = -1;
	m_displayName.clear();
	m_shortProductDescription.clear();
	m_samplingContext.clear();
	m_testedVariant.clear();
	m_samplePreparation.clear();
	m_sampleCondition.clear();
	m_performedTests.clear();
	m_testReportID.clear();
	m_useNotes.clear();
	m_updates.clear();
	m_image.clear();
	m_simulationInputNotes.clear();
	m_manufacturerNotes.clear();
	m_color = color;
}


// Only the first section is used, and without sections the object stays unchanged. Nothing is
// cleared beforehand, so members without a line in the section keep their previous values.
void MaterialIdentification::read(const std::vector<std::vector<std::string> > & sections) {
	if (sections.empty())
		return;
	try {
		for (const std::string & line : sections.front())
			readLine(line);
	}
	catch (ZEK::Exception & ex) {
		// The caught exception is handed to the new one, so the cause is not lost when the failing
		// section is named.
		throw ZEK::Exception(ex, "Error reading material identification section!", "[MaterialIdentification::read]");
	}
}


// Returns a pointer into this object, or nullptr if the identifier belongs to another kind of
// member. readLine() relies on the nullptr to go on with textMember() and then with its own
// switch.
ZEK::MultiLanguageString * MaterialIdentification::multiLanguageMember(int ident) {
	switch (ident) {
		case ID_NAME :						return &m_name;
		case ID_PRODUCER :					return &m_producer;
		case ID_PRODUCT_ID :				return &m_productID;
		case ID_LABORATORY :				return &m_laboratory;
		case ID_COMMENTS :					return &m_comments;
		case ID_DISPLAY_NAME :				return &m_displayName;
		case ID_SHORT_PRODUCT_DESCRIPTION :	return &m_shortProductDescription;
		case ID_SAMPLING_CONTEXT :			return &m_samplingContext;
		case ID_TESTED_VARIANT :			return &m_testedVariant;
		case ID_SAMPLE_PREPARATION :		return &m_samplePreparation;
		case ID_SAMPLE_CONDITION :			return &m_sampleCondition;
		case ID_PERFORMED_TESTS :			return &m_performedTests;
		case ID_TEST_REPORT_ID :			return &m_testReportID;
		case ID_USE_NOTES :					return &m_useNotes;
		case ID_UPDATES :					return &m_updates;
		case ID_SIMULATION_INPUT_NOTES :	return &m_simulationInputNotes;
		case ID_MANUFACTURER_NOTES :		return &m_manufacturerNotes;
		default :							return nullptr;
	}
}


// Same scheme for plain texts. What is listed here is stored by readLine() as written, so dates
// are not checked or converted.
std::string * MaterialIdentification::textMember(int ident) {
	switch (ident) {
		case ID_INVESTIGATOR :			return &m_investigator;
		case ID_DATE :					return &m_date;
		case ID_SAMPLING_DATE :			return &m_samplingDate;
		case ID_PRODUCTION_DATE :		return &m_productionDate;
		case ID_SAMPLE_ID :				return &m_sampleID;
		case ID_COUNTRY :				return &m_country;
		case ID_COPYRIGHT :				return &m_copyright;
		case ID_U_DIRECTION :			return &m_uDirection;
		case ID_V_DIRECTION :			return &m_vDirection;
		case ID_W_DIRECTION :			return &m_wDirection;
		case ID_SIGNATURE_SOURCE :		return &m_signatureSource;
		case ID_DATA_SHEET_SOURCE :		return &m_dataSheetSource;
		default :						return nullptr;
	}
}


// A line that cannot be split or has no value throws, while an unknown keyword is skipped with a
// warning, so files with additional keywords remain readable.
void MaterialIdentification::readLine(const std::string & line) {
	const char * const FUNC_ID = "[MaterialIdentification::readLine]";
	std::string keyword, value;
	if (!ZEK::splitKeyValue(line, keyword, value))
		throw ZEK::Exception(ZEK::MessageFormatter("Expected keyword, got '%1'!").arg(line), FUNC_ID);
	ZEK::trim(value, ZEK::BLANKS);
	if (value.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Missing value for keyword '%1'!").arg(keyword), FUNC_ID);

	if (!KeywordList::KeywordExists("MaterialIdentification::Ident", keyword)) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Invalid keyword found in identification section '%1'.")
								  .arg(keyword), ZEK::MessageType::Warning, FUNC_ID, 2);
		return;
	}
	// The check above has to come first, because the lookup of an unknown name throws and would
	// turn the warning into an error.
	const int ident = static_cast<int>(KeywordList::Enumeration("MaterialIdentification::Ident", keyword));

	if (ZEK::MultiLanguageString * mls = multiLanguageMember(ident)) {
		mls->setEncodedString(value);
		return;
	}
	if (std::string * text = textMember(ident)) {
		*text = value;
		return;
	}
	switch (ident) {
		case ID_SAMPLING_METHOD :
			m_samplingMethod = static_cast<int>(KeywordList::Enumeration("MaterialIdentification::SamplingMethods", value));
			break;
		case ID_COLOUR :
			try {
				// The colour reader gets the whole line including the keyword, not just the value.
				// Its exception is replaced by one that names value and keyword.
				m_color.read(line);
			}
			catch (ZEK::Exception &) {
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid parameter value '%1' for keyword '%2'!")
									 .arg(value).arg(keyword), FUNC_ID);
			}
			break;
		case ID_FLAGS :
			setFlags(value);
			break;
		case ID_USE_INSTEAD :
			m_useInstead = ZEK::string2val<int>(value);
			break;
		case ID_CATEGORY :
			m_category.set(value);
			break;
		case ID_DBTYPE : {
			// A new line replaces the former list instead of extending it. Empty pieces are
			// skipped, so "1,,4" gives 1 and 4.
			m_dbTypes.clear();
			std::vector<std::string> pieces;
			ZEK::explode(value, pieces, ',', true);
			for (const std::string & p : pieces)
				if (!p.empty())
					m_dbTypes.push_back(ZEK::string2val<int>(p));
		} break;
		case ID_QUALITY_FLAGS : {
			// The value is hexadecimal: "1F" is stored as 31. The limit matters where unsigned
			// long has 64 bits, since the cast would cut "100000000" down to 0. The classic locale
			// keeps the global locale from influencing how digits are read.
			std::istringstream strm(value);
			strm.imbue(std::locale::classic());
			unsigned long flags = 0;
			if (!(strm >> std::hex >> flags) || flags > 0xFFFFFFFFul)
				throw ZEK::Exception(ZEK::MessageFormatter("Invalid parameter value '%1' for keyword '%2'!")
									 .arg(value).arg(keyword), FUNC_ID);
			m_qualityFlags = static_cast<unsigned int>(flags);
		} break;
		case ID_HATCHING : {
			// Only 0 to 12 are taken over. Other numbers, such as -1 or 13, become HATCHING_NONE
			// without a message.
			const int h = ZEK::string2val<int>(value);
			m_hatching = (h < 0 || h > 12) ? HATCHING_NONE : h;
		} break;
		case ID_AQUISITION_ID :
			m_aquisitionID = ZEK::string2val<int>(value);
			break;
		case ID_FROST_DAMAGE_CHECK :
			m_frostDamageCheck = ZEK::string2val<int>(value);
			break;
		case ID_IMAGE :
			m_image = ZEK::Path(value);
			break;
		// Known identifiers without a case are ignored silently.
		default : ;
	}
}


// Keywords match by contained text, so one with a prefix or suffix is still found, and the first
// matching branch wins. A new branch must therefore stand before any branch whose text is part of
// its own keyword. A keyword that fits no branch is ignored silently.
void MaterialIdentification::readLinePreV6(const std::string & line) {
	const char * const FUNC_ID = "[MaterialIdentification::readLine]";
	std::string keyword, value;
	if (!ZEK::splitKeyValue(line, keyword, value))
		throw ZEK::Exception(ZEK::MessageFormatter("Expected keyword, got '%1'!").arg(line), FUNC_ID);
	ZEK::trim(value, ZEK::BLANKS);
	// An empty value leaves the member as it was, except for FLAGS: that goes on to
	// setFlagsPreV6(), which then resets the flags to 0.
	if (value.empty() && !contains(keyword, "FLAGS"))
		return;

	if (contains(keyword, "UNIQUE_ID"))
		return;
	if (contains(keyword, "NAME")) {
		m_name.setEncodedString(value);
	}
	else if (contains(keyword, "COLOR") || contains(keyword, "COLOUR")) {
		try {
			m_color.read(line);
		}
		catch (ZEK::Exception &) {
			// Unlike in readLine(), a bad colour does not stop reading.
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Invalid parameter value '%1' for keyword '%2'!")
									  .arg(value).arg("COLOR"), ZEK::MessageType::Warning, FUNC_ID, 2);
		}
	}
	else if (contains(keyword, "PRODUCER")) {
		m_producer.setEncodedString(value);
	}
	else if (contains(keyword, "PRODUCT_ID")) {
		m_productID.setEncodedString(value);
	}
	else if (contains(keyword, "FLAGS")) {
		setFlagsPreV6(value);
	}
	else if (contains(keyword, "SAMPLINGDATE")) {
		// This branch has to stay ahead of the one for DATE, which also matches this keyword and
		// would overwrite m_date with the sampling date.
		m_samplingDate = value;
	}
	else if (contains(keyword, "SAMPLINGMETHOD")) {
		ZEK::postMessage("An unsigned int must be selected for sampling method! Please check Korvina 6 material "
						 "file specification!", ZEK::MessageType::Warning, FUNC_ID, 2);
	}
	else if (contains(keyword, "SOURCE")) {
		m_laboratory.setEncodedString(value);
	}
	else if (contains(keyword, "INVESTIGATOR")) {
		m_investigator = value;
	}
	else if (contains(keyword, "PORA_ID")) {
		// identification number of the old database, no longer used
	}
	else if (contains(keyword, "CLASSIFICATION")) {
		ZEK::postMessage("CLASSIFICATION is obsolete!", ZEK::MessageType::Warning, FUNC_ID, 2);
		// Only a value that starts like a number, with or without a sign, is converted: "3" gives
		// the levels 3, 0, 0. A word or a lone sign leaves the category unchanged, and the size
		// check keeps value[1] within the text.
		if (!value.empty() && (std::isdigit(static_cast<unsigned char>(value[0])) ||
							   ((value[0] == '-' || value[0] == '+') && value.size() > 1 &&
								std::isdigit(static_cast<unsigned char>(value[1])))))
		{
			m_category = MaterialCategory(ZEK::string2val<int>(value), 0, 0);
		}
	}
	else if (contains(keyword, "CATEGORY")) {
		m_category.set(value);
	}
	else if (contains(keyword, "MASTERFORMAT1")) {
		ZEK::postMessage("MASTERFORMAT1 is obsolete!", ZEK::MessageType::Warning, FUNC_ID, 2);
	}
	else if (contains(keyword, "MASTERFORMAT2")) {
		ZEK::postMessage("MASTERFORMAT2N is obsolete!", ZEK::MessageType::Warning, FUNC_ID, 2);
	}
	else if (contains(keyword, "MASTERFORMAT3")) {
		ZEK::postMessage("MASTERFORMAT3 is obsolete!", ZEK::MessageType::Warning, FUNC_ID, 2);
	}
	else if (contains(keyword, "COMMENTS")) {
		m_comments.setEncodedString(value);
	}
	else if (contains(keyword, "DBTYPE")) {
		m_dbTypes.clear();
		std::vector<std::string> pieces;
		ZEK::explode(value, pieces, ',', false);
		for (const std::string & p : pieces) {
			// Names must match exactly: "DEMO" at index 1 gives type 2 and "PRODUCTLINE_01" at
			// index 6 gives type 7. Unknown names are dropped without a message. The limit 22 has
			// to follow the length of the name table.
			for (int i = 0; i < 22; ++i) {
				if (p == PRE_V6_DATABASE_NAMES[i]) {
					m_dbTypes.push_back(i + 1);
					break;
				}
			}
		}
	}
	else if (contains(keyword, "DATE")) {
		// the date text of the file is kept as written
		m_date = value;
	}
	else if (contains(keyword, "COUNTRY")) {
		m_country = value;
	}
	else if (contains(keyword, "DEPRICATED_STATE")) {
		m_useInstead = ZEK::string2val<int>(value);
	}
}


// The bits are added to those already set, so several FLAGS lines accumulate. An unknown word is
// reported and then throws; bits of the words before it stay set.
void MaterialIdentification::setFlags(const std::string & value) {
	const char * const FUNC_ID = "[MaterialIdentification::setFlags]  ";
	for (const std::string & w : words(value)) {
		try {
			m_flags |= KeywordList::Enumeration("MaterialIdentification::Flags", w);
		}
		catch (ZEK::Exception & ex) {
			ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, 1);
			throw ZEK::Exception(ZEK::MessageFormatter("Invalid parameter value '%1' for keyword '%2'!")
								 .arg(w).arg("FLAGS"), FUNC_ID);
		}
	}
}


// Starts from 0, so the last FLAGS line alone counts. An unknown word is only reported, and the
// words after it are still evaluated.
void MaterialIdentification::setFlagsPreV6(const std::string & value) {
	const char * const FUNC_ID = "[MaterialIdentification::setFlagsPreV6] ";
	m_flags = 0;
	for (const std::string & w : words(value)) {
		try {
			const unsigned int idx = KeywordList::Enumeration("MaterialIdentification::FlagsPreV6", w);
			// The table entry for index 6 is 0 and would add no bit, so this branch exists for the
			// sake of the warning.
			if (idx == 6) {
				ZEK::postMessage("Flag ONLY_HYGROSCOPIC is no longer supported! Skipping it now.",
								 ZEK::MessageType::Warning, FUNC_ID, -1);
				continue;
			}
			// The keyword value is used unchecked as index into the seven table entries, so the
			// keyword list and PRE_V6_FLAG_BITS must be extended together and in the same order.
			m_flags |= PRE_V6_FLAG_BITS[idx];
		}
		catch (ZEK::Exception & ex) {
			ZEK::postMessage(ex.what(), ZEK::MessageType::Error, FUNC_ID, 1);
		}
	}
}

} // namespace PORA
