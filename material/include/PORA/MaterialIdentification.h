#ifndef PORA_MaterialIdentificationH
#define PORA_MaterialIdentificationH

#include <string>
#include <vector>

#include <ZEK/Color.h>
#include <ZEK/MultiLanguageString.h>
#include <ZEK/Path.h>

#include <PORA/MaterialCategory.h>

namespace PORA {

/*! The identification block of a material: names, producer, sampling and laboratory data,
	category, colour and hatching, database membership, quality and behaviour flags, free texts.

	It is read from the IDENTIFICATION section of a material file, by keyword for files with header
	(readLine()) and by the looser rules of the older header-less files (readLinePreV6()).
	Each constructed identification takes the next colour of a process-wide colour cycle.
*/
class MaterialIdentification {
public:
	/*! Entries of the identification section (keyword enumeration "MaterialIdentification::Ident"). */
	enum Ident {
		ID_NAME,
		ID_PRODUCER,
		ID_PRODUCT_ID,
		ID_INVESTIGATOR,
		ID_LABORATORY,
		ID_DATE,
		ID_SAMPLING_DATE,
		ID_PRODUCTION_DATE,
		ID_SAMPLE_ID,
		ID_SAMPLING_METHOD,
		ID_COUNTRY,
		ID_COLOUR,
		ID_FLAGS,
		ID_USE_INSTEAD,
		ID_COPYRIGHT,
		ID_CATEGORY,
		ID_COMMENTS,
		ID_U_DIRECTION,
		ID_V_DIRECTION,
		ID_W_DIRECTION,
		ID_DBTYPE,
		ID_SIGNATURE_SOURCE,
		ID_QUALITY_FLAGS,
		ID_DATA_SHEET_SOURCE,
		ID_HATCHING,
		ID_AQUISITION_ID,
		ID_FROST_DAMAGE_CHECK,
		ID_DISPLAY_NAME,
		ID_SHORT_PRODUCT_DESCRIPTION,
		ID_SAMPLING_CONTEXT,
		ID_TESTED_VARIANT,
		ID_SAMPLE_PREPARATION,
		ID_SAMPLE_CONDITION,
		ID_PERFORMED_TESTS,
		ID_TEST_REPORT_ID,
		ID_USE_NOTES,
		ID_UPDATES,
		ID_IMAGE,
		ID_SIMULATION_INPUT_NOTES,
		ID_MANUFACTURER_NOTES,
		NUM_ID
	};

	/*! Behaviour flags (keyword enumeration "MaterialIdentification::Flags"), one bit each. */
	enum Flags {
		AIR									= 1,
		AIR_TIGHT							= 2,
		VAPOR_TIGHT							= 4,
		WATER_TIGHT							= 8,
		WOOD								= 16,
		WOOD_BASED							= 32,
		FOILS								= 64,
		LIQUID								= 128,
		LIQUID_TRANSPORT_REQUIRES_GRAVITY	= 256
	};

	/*! Hatching value "None" of "MaterialIdentification::HatchingType". */
	static constexpr int HATCHING_NONE = 13;

	/*! Every member at its default; takes the next colour of the default colour cycle. */
	MaterialIdentification();

	/*! Every member back to its default, except the colour. */
	void clear();

	/*! Reads the first list of lines (the IDENTIFICATION section of a file with header) with readLine().
		\throw ZEK::Exception "Error reading material identification section!" with the cause beneath it.
	*/
	void read(const std::vector<std::vector<std::string> > & sections);

	/*! Reads one "KEYWORD = value" line of a file with header. Unknown keywords are warned about.
		\throw ZEK::Exception for malformed lines and unreadable values.
	*/
	void readLine(const std::string & line);

	/*! Reads one line of a header-less file: keywords are recognised by the text they contain;
		unknown keywords are ignored.
		\throw ZEK::Exception for a line without "=" and unreadable integers.
	*/
	void readLinePreV6(const std::string & line);

	/*! Adds the flags named (blank separated) in the value.
		\throw ZEK::Exception for an unknown flag keyword.
	*/
	void setFlags(const std::string & value);

	/*! Replaces the flags by those named with the flag keywords of header-less files.
		Unknown keywords are reported as errors and skipped.
	*/
	void setFlagsPreV6(const std::string & value);

	/*! True when the flag bit is set. */
	bool hasFlag(Flags flag) const { return (m_flags & flag) != 0; }

	ZEK::MultiLanguageString	m_name;
	ZEK::MultiLanguageString	m_producer;
	ZEK::MultiLanguageString	m_productID;
	std::string					m_investigator;
	ZEK::MultiLanguageString	m_laboratory;
	std::string					m_date;
	std::string					m_samplingDate;
	std::string					m_productionDate;
	std::string					m_sampleID;
	/*! Value of "MaterialIdentification::SamplingMethods", 0 for none. */
	int							m_samplingMethod = 0;
	std::string					m_country;
	ZEK::Color					m_color;
	/*! Bit set of Flags. */
	unsigned int				m_flags = 0;
	int							m_useInstead = 0;
	std::string					m_copyright;
	MaterialCategory			m_category;
	ZEK::MultiLanguageString	m_comments;
	std::string					m_uDirection;
	std::string					m_vDirection;
	std::string					m_wDirection;
	/*! Database type numbers. */
	std::vector<int>			m_dbTypes;
	std::string					m_signatureSource;
	unsigned int				m_qualityFlags = 0;
	std::string					m_dataSheetSource;
	/*! Value of "MaterialIdentification::HatchingType". */
	int							m_hatching = HATCHING_NONE;
	int							m_aquisitionID = -1;
	int							m_frostDamageCheck = -1;
	ZEK::MultiLanguageString	m_displayName;
	ZEK::MultiLanguageString	m_shortProductDescription;
	ZEK::MultiLanguageString	m_samplingContext;
	ZEK::MultiLanguageString	m_testedVariant;
	ZEK::MultiLanguageString	m_samplePreparation;
	ZEK::MultiLanguageString	m_sampleCondition;
	ZEK::MultiLanguageString	m_performedTests;
	ZEK::MultiLanguageString	m_testReportID;
	ZEK::MultiLanguageString	m_useNotes;
	ZEK::MultiLanguageString	m_updates;
	ZEK::Path					m_image;
	ZEK::MultiLanguageString	m_simulationInputNotes;
	ZEK::MultiLanguageString	m_manufacturerNotes;

private:
	/*! The multi-language member of the entry, or nullptr for other entries. */
	ZEK::MultiLanguageString * multiLanguageMember(int ident);
	/*! The plain text member of the entry, or nullptr for other entries. */
	std::string * textMember(int ident);
};

} // namespace PORA

#endif // PORA_MaterialIdentificationH
