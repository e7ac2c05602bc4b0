// Material files written by the editor, and the text form of the material reader that
// imported projects with inline material definitions need.

#include <PORA/Material.h>

#include <fstream>
#include <ios>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/StringUtils.h>
#include <ZEK/Version.h>

#include <PORA/KeywordList.h>

namespace PORA {

namespace {

using ZEK::fileTag;

const std::uint32_t MAGIC_MATERIAL_BINARY	= fileTag("K6MB");
const std::uint32_t MAGIC_MATERIAL_TEXT		= fileTag("K6MA");
const std::uint32_t MAGIC_SECOND			= fileTag("PQX!");
const unsigned int MATERIAL_MAJOR_VERSION	= 6;
const unsigned int MATERIAL_MINOR_VERSION	= 2;

/*! Keyword field width of material files. */
const unsigned int KEYWORD_WIDTH = 24;

/*! Gives a stream the default number layout in the classic locale for its lifetime and restores
	the previous settings afterwards, so that material text never depends on the caller's stream.
*/
class DefaultStreamFormat {
public:
	explicit DefaultStreamFormat(std::ostream & out) :
		m_out(out), m_flags(out.flags()), m_precision(out.precision()), m_fill(out.fill()),
		m_locale(out.getloc())
	{
		// a new locale makes a file buffer write out what it holds, and a failed write there (a
		// full disk) throws std::bad_cast instead of leaving its reason in the stream state: a
		// stream already in the classic locale (a material file's) keeps it, and one that cannot
		// take its buffered text gets none
		if (!(m_locale == std::locale::classic())) {
			out.flush();
			if (out.good()) {
				out.imbue(std::locale::classic());
				m_imbued = true;
			}
		}
		out.flags(std::ios_base::dec | std::ios_base::skipws);
		out.precision(6);
		out.fill(' ');
	}
	/*! Runs while a failed write unwinds too: restoring the locale of a stream that failed may
		throw (std::bad_cast, or the failure a caller's exception mask asks for), and a throw from
		here would end the program, so whatever cannot be restored stays as it is. */
	~DefaultStreamFormat() noexcept {
		m_out.flags(m_flags);
		m_out.precision(m_precision);
		m_out.fill(m_fill);
		if (!m_imbued)
			return;
		try {
			m_out.imbue(m_locale);
		}
		catch (...) {
		}
	}
	DefaultStreamFormat(const DefaultStreamFormat &) = delete;
	DefaultStreamFormat & operator=(const DefaultStreamFormat &) = delete;
private:
	std::ostream &			m_out;
	std::ios_base::fmtflags	m_flags;
	std::streamsize			m_precision;
	char					m_fill;
	std::locale				m_locale;
	/*! Set when the classic locale was given to the stream here. */
	bool					m_imbued = false;
};

/*! Lines of a text split at line feeds (a carriage return before the line feed is dropped). */
std::vector<std::string> textLines(const std::string & text) {
	return MaterialFunctionBase::splitLines(text);
}

} // namespace


// ---- writing -----------------------------------------------------------------------------------

void Material::write(const ZEK::Path & path, bool binary, bool writeAllKeywords) {
	const char * const FUNC_ID = "[Material::write]";
	if (path.str().empty())
		throw ZEK::Exception("No filename given.", FUNC_ID);

	ZEK::Path target = path.withoutExtension();
	target.addExtension(binary ? "m6b" : "m6");
	if (target.str() != path.str())
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Renaming material file name '%1' to '%2'.")
								  .arg(m_filename).arg(target), ZEK::MessageType::Progress, FUNC_ID, 2);
	m_filename = target;

	// the old file is replaced only by a completely written new one
	ZEK::SafeFileReplacement replacement(target);
	try {
		std::ostream & out = replacement.open(FUNC_ID);
		ZEK::Version::write(out, MAGIC_MATERIAL_BINARY, MAGIC_SECOND, MAGIC_MATERIAL_TEXT, MAGIC_SECOND,
							binary, MATERIAL_MAJOR_VERSION, MATERIAL_MINOR_VERSION);
		if (!binary) {
			out << '\n';
			writeASCII(out, 0, writeAllKeywords);
		}
		// a full disk or a lost device shows only in the stream state, checked before the rename
		replacement.commit(FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Couldn't write material file '%1'.").arg(target), FUNC_ID);
	}
	catch (std::exception & ex) {
		// a stream that failed on the way may throw from its locale handling
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Couldn't write material file '%1'.").arg(target), FUNC_ID);
	}
}


void Material::write(const ZEK::Path & path) {
	write(path, false, false);
	m_filename = path;
}


void Material::writeASCII(std::ostream & out, unsigned int indent, bool writeAllKeywords) {
	DefaultStreamFormat format(out);

	m_identification.write(out, indent, writeAllKeywords);
	writeASCIIParameters(out, indent, writeAllKeywords);

	m_thermalStorage.write(out, indent, 0, writeAllKeywords);
	m_moistureStorage.write(out, indent, 0, writeAllKeywords);
	int directions = 1;
	if (m_anisotropy == 1)
		directions = 2;
	else if (m_anisotropy == 2)
		directions = 3;
	for (int d = 0; d < directions; ++d) {
		m_moistureTransport[d].write(out, indent, d, writeAllKeywords);
		m_thermalTransport[d].write(out, indent, d, writeAllKeywords);
		m_airTransport[d].write(out, indent, d, writeAllKeywords);
	}
	// the section is written whenever it holds anything: a function or a factor that differs
	// from its initial value (weights 1, scaling coefficients 0); nothing may be lost
	const VaporContactResistanceModel & vcr = m_vaporContactResistance;
	bool vcrSet = !vcr.m_functions[VaporContactResistanceModel::F_sdPos_rh].empty() ||
		!vcr.m_functions[VaporContactResistanceModel::F_sdNeg_rh].empty() ||
		vcr.m_para[VaporContactResistanceModel::P_WeightFactorPos] != 1 ||
		vcr.m_para[VaporContactResistanceModel::P_WeightFactorNeg] != 1;
	for (int p = VaporContactResistanceModel::P_ScalingAPos; p < VaporContactResistanceModel::NUM_P; ++p)
		vcrSet = vcrSet || vcr.m_para[p] != 0;
	if (vcrSet)
		vcr.write(out, indent, 0, writeAllKeywords);
}


void Material::writeASCIIParameters(std::ostream & out, unsigned int indent, bool writeAllKeywords) const {
	struct ParaGroup {
		int						section;
		const char *			enumType;
		const ZEK::Parameter *	para;
		int						count;
	};
	const ParaGroup groups[3] = {
		{ MS_STORAGE_BASE_PARAMETERS, "Material::ParaStorage", m_paraStorage, NUM_ParaStorage },
		{ MS_TRANSPORT_BASE_PARAMETERS, "Material::ParaTransport", m_paraTransport, NUM_ParaTransport },
		{ MS_MECHANICAL_BASE_PARAMETERS, "Material::ParaMechanical", m_paraMechanical, NUM_ParaMechanical }
	};
	const std::string sectionIndent(indent, ' ');
	try {
		for (const ParaGroup & g : groups) {
			bool anySet = writeAllKeywords;
			for (int i = 0; i < g.count && !anySet; ++i)
				anySet = !g.para[i].name.empty();
			if (!anySet)
				continue;
			out << '\n' << sectionIndent << '[' << KeywordList::Keyword("Material::Sections", g.section) << "]\n";
			for (int i = 0; i < g.count; ++i) {
				const ZEK::Parameter & p = g.para[i];
				if (!p.name.empty())
					p.writeKeywordLine(out, indent + 2, KEYWORD_WIDTH, true);
				else if (writeAllKeywords) {
					writeKeywordPrefix(out, std::string(indent + 2, ' '), KEYWORD_WIDTH, KeywordList::Keyword(g.enumType, i));
					out << '\n';
				}
			}
			out << '\n';
		}
	}
	catch (std::exception & ex) {
		ZEK::postMessage(ex.what(), ZEK::MessageType::Error, "[Material::writeASCIIParameters]", 1);
	}
}


// ---- reading from text -------------------------------------------------------------------------

void Material::readASCII(const std::string & text, bool preV6) {
	std::istringstream in(text);
	readASCII(in, preV6);
}


void Material::readASCII(std::istream & in, bool preV6) {
	const char * const FUNC_ID = "[Material::readASCII]";
	try {
		const char * const sectionEnum = preV6 ? "Material::SectionsPreV6" : "Material::Sections";
		std::vector<std::string> sectionNames;
		for (int i = 0; i <= KeywordList::MaxIndex(sectionEnum); ++i)
			sectionNames.push_back(KeywordList::Keyword(sectionEnum, i));

		std::vector<std::string> sections;
		ZEK::explode_sections(in, sectionNames, sections, ";#");

		if (preV6) {
			std::vector<std::string> converted(NUM_Sections);
			converted[MS_IDENTIFICATION]			= sections[MSPreV6_IDENTIFICATION];
			converted[MS_STORAGE_BASE_PARAMETERS]	= sections[MSPreV6_GENERAL].empty() ?
						sections[MSPreV6_PARAMETER] : sections[MSPreV6_GENERAL];
			converted[MS_THERMAL_STORAGE]			= sections[MSPreV6_PCMMATERIAL];
			converted[MS_MOISTURE_STORAGE]			= sections[MSPreV6_MRC];
			converted[MS_MOISTURE_TRANSPORT]		= sections[MSPreV6_MOISTTRANS];
			converted[MS_HEAT_TRANSPORT]			= sections[MSPreV6_HEATTRANS];
			converted[MS_AIR_TRANSPORT]				= sections[MSPreV6_AIRTRANS];
			sections.swap(converted);
			readASCIIPreV6Parameters(sections[MS_IDENTIFICATION]);
		}
		else {
			m_identification.read(sections[MS_IDENTIFICATION]);
		}

		// the later of two lines with the same keyword wins
		readASCIIParameters(sections[MS_TRANSPORT_BASE_PARAMETERS] + sections[MS_STORAGE_BASE_PARAMETERS]
							+ sections[MS_MECHANICAL_BASE_PARAMETERS]);

		readFunctionGroups(sections, FUNC_ID);
	}
	catch (ZEK::Exception & ex) {
		if (m_filename.isValid())
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading material file '%1'.").arg(m_filename), FUNC_ID);
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading material '%1'.")
							 .arg(m_identification.m_name.string("en", false)), FUNC_ID);
	}
}


void Material::readASCIIParameters(const std::string & text) {
	for (const std::string & line : textLines(text)) {
		// blank lines carry nothing; the section splitter drops them as well
		if (ZEK::trimmed(line, ZEK::BLANKS).empty())
			continue;
		readASCIIParameterFromLine(line);
	}
}


void Material::readASCIIPreV6Parameters(const std::string & text) {
	try {
		for (const std::string & line : textLines(text)) {
			if (ZEK::trimmed(line, ZEK::BLANKS).empty())
				continue;
			m_identification.readLinePreV6(line);
		}
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading basic parameters from string:\n-----\n%1\n-----\n")
							 .arg(text), "[Material::readASCIIPreV6Parameters]");
	}
	m_identification.m_hatching = m_identification.m_category.defaultHatchingType();
}

} // namespace PORA
