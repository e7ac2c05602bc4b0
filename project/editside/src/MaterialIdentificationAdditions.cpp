// The IDENTIFICATION section of material files written by the editor, and its text reader.

#include <PORA/MaterialIdentification.h>

#include <ios>
#include <locale>
#include <ostream>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Time.h>

#include <PORA/KeywordList.h>
#include <PORA/MaterialFunctionBase.h>

namespace PORA {

namespace {

/*! The flag bits in rising order. */
const unsigned int FLAG_BITS[] = {
	MaterialIdentification::AIR, MaterialIdentification::AIR_TIGHT, MaterialIdentification::VAPOR_TIGHT,
	MaterialIdentification::WATER_TIGHT, MaterialIdentification::WOOD, MaterialIdentification::WOOD_BASED,
	MaterialIdentification::FOILS, MaterialIdentification::LIQUID,
	MaterialIdentification::LIQUID_TRANSPORT_REQUIRES_GRAVITY
};

/*! The encoded text of all languages, which is what the file holds. */
std::string encodedText(const ZEK::MultiLanguageString & text) {
	const auto it = text.strings().find("all");
	return it == text.strings().end() ? std::string() : it->second;
}

/*! Writes the keyword lines of one identification section. */
class IdentificationLineWriter {
public:
	IdentificationLineWriter(std::ostream & out, unsigned int indent, bool writeAllKeywords) :
		m_out(out), m_indent(indent, ' '), m_all(writeAllKeywords)
	{
	}

	/*! Starts a keyword line; the caller writes the value and the line end. */
	std::ostream & line(const char * keyword) {
		writeKeywordPrefix(m_out, m_indent, FUNCTION_KEYWORD_WIDTH, keyword);
		return m_out;
	}
	void text(const char * keyword, const std::string & value) {
		if (m_all || !value.empty())
			line(keyword) << value << '\n';
	}
	void multiLanguage(const char * keyword, const ZEK::MultiLanguageString & value) {
		text(keyword, encodedText(value));
	}
	/*! An integer line, written when the value differs from the unset value or all keywords are asked for. */
	void integer(const char * keyword, int value, bool isSet) {
		if (m_all || isSet)
			line(keyword) << value << '\n';
	}
	bool all() const { return m_all; }

private:
	std::ostream &	m_out;
	std::string		m_indent;
	bool			m_all;
};

} // namespace


void MaterialIdentification::read(const std::string & text) {
	try {
		for (const std::string & line : MaterialFunctionBase::splitLines(text)) {
			// blank lines carry nothing; the section splitter drops them as well
			if (ZEK::trimmed(line, ZEK::BLANKS).empty())
				continue;
			readLine(line);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading material identification section!", "[MaterialIdentification::read]");
	}
}


void MaterialIdentification::write(std::ostream & out, unsigned int indent, bool writeAllKeywords) {
	out << '\n' << std::string(indent, ' ') << '[' << KeywordList::Keyword("Material::Sections", 0) << "]\n";
	IdentificationLineWriter w(out, indent + 2, writeAllKeywords);
	try {
		w.multiLanguage("NAME", m_name);
		w.integer("AQUISITION_ID", m_aquisitionID, m_aquisitionID != 0);
		w.multiLanguage("PRODUCER", m_producer);
		w.multiLanguage("PRODUCT_ID", m_productID);
		w.text("INVESTIGATOR", m_investigator);
		w.multiLanguage("LABORATORY", m_laboratory);
		if (m_date.empty())
			m_date = ZEK::Time::dateRFC2822("%d.%m.%y");
		w.line("DATE") << m_date << '\n';
		w.text("SAMPLING_DATE", m_samplingDate);
		w.text("PRODUCTION_DATE", m_productionDate);
		w.text("SAMPLE_ID", m_sampleID);
		// The reader accepts only the keyword of the sampling method, so the keyword is written;
		// a value without keyword would make the whole file unreadable and is left out.
		if (m_samplingMethod != 0 && m_samplingMethod >= 1 &&
			m_samplingMethod <= KeywordList::MaxIndex("MaterialIdentification::SamplingMethods"))
		{
			w.line("SAMPLING_METHOD") << KeywordList::Keyword("MaterialIdentification::SamplingMethods", m_samplingMethod) << '\n';
		}
		w.text("COUNTRY", m_country);
		m_color.write(out, indent + 2);
		if (m_flags != 0) {
			std::ostream & o = w.line("FLAGS");
			for (unsigned int bit : FLAG_BITS)
				if ((m_flags & bit) != 0)
					o << KeywordList::Keyword("MaterialIdentification::Flags", static_cast<int>(bit)) << ' ';
			o << '\n';
		}
		w.integer("USE_INSTEAD", m_useInstead, m_useInstead != 0);
		w.text("COPYRIGHT", m_copyright);
		if (w.all() || m_category.m_categories[0] != 0 || m_category.m_categories[1] != 0 ||
			m_category.m_categories[2] != 0)
		{
			m_category.write(w.line("CATEGORY"));
			out << '\n';
		}
		w.multiLanguage("COMMENTS", m_comments);
		if (w.all() || !m_dbTypes.empty()) {
			std::ostream & o = w.line("DBTYPE");
			for (std::size_t i = 0; i < m_dbTypes.size(); ++i) {
				if (i > 0)
					o << ',';
				o << m_dbTypes[i];
			}
			o << '\n';
		}
		w.text("U_DIRECTION", m_uDirection);
		w.text("V_DIRECTION", m_vDirection);
		w.text("W_DIRECTION", m_wDirection);
		w.text("SIGNATURE_SOURCE", m_signatureSource);
		if (m_qualityFlags != 0) {
			std::ostringstream hex;
			hex.imbue(std::locale::classic());
			hex << std::hex << std::nouppercase << m_qualityFlags;
			w.line("QUALITY_FLAGS") << hex.str() << '\n';
		}
		w.text("DATA_SHEET_SOURCE", m_dataSheetSource);
		w.integer("FROST_DAMAGE_CHECK", m_frostDamageCheck, m_frostDamageCheck >= 0);
		w.multiLanguage("DISPLAY_NAME", m_displayName);
		w.multiLanguage("SHORT_PRODUCT_DESCRIPTION", m_shortProductDescription);
		w.multiLanguage("SAMPLING_CONTEXT", m_samplingContext);
		w.multiLanguage("TESTED_VARIANT", m_testedVariant);
		w.multiLanguage("SAMPLE_PREPARATION", m_samplePreparation);
		w.multiLanguage("SAMPLE_CONDITION", m_sampleCondition);
		w.multiLanguage("PERFORMED_TESTS", m_performedTests);
		w.multiLanguage("TEST_REPORT_ID", m_testReportID);
		w.multiLanguage("USE_NOTES", m_useNotes);
		w.multiLanguage("UPDATES", m_updates);
		w.text("IMAGE", m_image.str());
		w.multiLanguage("SIMULATION_INPUT_NOTES", m_simulationInputNotes);
		w.multiLanguage("MANUFACTURER_NOTES", m_manufacturerNotes);
		w.line("HATCHING") << m_hatching << '\n';
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, static_cast<const char *>(nullptr), 1);
	}
	out << '\n';
}


} // namespace PORA
