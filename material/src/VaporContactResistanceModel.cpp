/*
 * Reads, writes and resets a material's vapor contact resistance data, which consists of splines
 * for a Pos and a Neg side with their weight and scaling parameters. Both read overloads feed
 * readLines, which sorts each entry into m_para or m_functions by the index KeywordList returns,
 * so the array order and the keyword tables must agree. Reading overlays the values already held;
 * clear() has to run first if older ones should go. The binary pair carries the same two arrays
 * without keywords, so reader and writer must keep one order.
 */
#include <PORA/VaporContactResistanceModel.h>

#include <istream>
#include <ostream>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

#include <PORA/KeywordList.h>

namespace PORA {

namespace {

const char * const ENUM_FUNCTIONS = "VaporContactResistanceModel::Functions";
const char * const ENUM_PARAM = "VaporContactResistanceModel::Param";
const char * const READ_ID = "[VaporContactResistanceModel::read]";

} // namespace


VaporContactResistanceModel::VaporContactResistanceModel() {
	clear();
}


void VaporContactResistanceModel::read(const std::vector<std::string> & data) {
	try {
		readLines(data, true);
	}
	catch (ZEK::Exception & ex) {
		// Adds the section's message on top of the cause held in ex. Exceptions of other types
		// pass through unwrapped.
		throw ZEK::Exception(ex, "Error reading material vapor transport resistance section!", READ_ID);
	}
}


void VaporContactResistanceModel::read(const std::string & data) {
	try {
		readLines(splitLines(data), false);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading vapor transport resistance section!", READ_ID);
	}
}


void VaporContactResistanceModel::readLines(const std::vector<std::string> & lines, bool lineForm) {
	// Blank lines are dropped first, so that a function's two data lines are found by position
	// even when blank lines lie between them.
	std::vector<std::string> nonEmpty;
	for (const std::string & line : lines)
		if (!ZEK::trimmed(line).empty())
			nonEmpty.push_back(line);

	for (std::size_t i = 0; i < nonEmpty.size(); ++i) {
		std::string keyword, value;
		splitKeywordLine(nonEmpty[i], keyword, value, READ_ID);

		if (KeywordList::KeywordExists(ENUM_PARAM, keyword)) {
			m_para[KeywordList::Enumeration(ENUM_PARAM, keyword)] = ZEK::string2val<double>(value);
		}
		else if (keyword == "FUNCTION") {
			// the text form reads missing data lines as empty texts, which the spline reader refuses
			if (lineForm && i + 2 >= nonEmpty.size())
				throw ZEK::Exception(ZEK::MessageFormatter("Error reading data for function '%1'.").arg(value), READ_ID);
			const std::string xLine = i + 1 < nonEmpty.size() ? nonEmpty[i + 1] : std::string();
			const std::string yLine = i + 2 < nonEmpty.size() ? nonEmpty[i + 2] : std::string();
			// Skips the data lines for an unknown function name too; otherwise they would be
			// parsed as keyword lines.
			i += 2;
			if (KeywordList::KeywordExists(ENUM_FUNCTIONS, value)) {
				try {
					m_functions[KeywordList::Enumeration(ENUM_FUNCTIONS, value)].read(xLine, yLine);
				}
				catch (ZEK::Exception & ex) {
					// Names the function here, because the handler in read() knows only the
					// section.
					throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading data for function '%1'.").arg(value), READ_ID);
				}
			}
			else {
				ZEK::postMessage("Unknown function type '" + value + "'.", ZEK::MessageType::Warning, READ_ID, 3);
			}
		}
		else {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Invalid or deprecated keyword '%1' in this section!").arg(keyword),
									  ZEK::MessageType::Warning, READ_ID, 3);
		}
	}
}


void VaporContactResistanceModel::readBinary(std::istream & in) {
	for (ZEK::LinearSpline & spl : m_functions)
		spl.readBinary(in);
	// The parameters follow the splines as one raw block in the writer's memory layout, so adding
	// a parameter changes the size of the block and with it the format.
	in.read(reinterpret_cast<char *>(m_para), sizeof(m_para));
	// A stream that failed earlier stays failed, so this check also notices splines that ran
	// short. Members may already have changed when it throws.
	if (!in)
		throw ZEK::Exception("Error reading from input stream!", "[VaporContactResistanceModel::readBinary]");
}


void VaporContactResistanceModel::write(std::ostream & out, unsigned int indent, int /*direction*/, bool writeEmpty) const {
	out << '\n' << std::string(indent, ' ') << "[" << KeywordList::Keyword("Material::Sections", 16) << "]\n";
	const std::string inner(indent + 2, ' ');
	// Takes the keyword from the table that readLines searches, so the written line is recognised
	// when read back.
	auto writePara = [&](int index) {
		writeKeywordPrefix(out, inner, FUNCTION_KEYWORD_WIDTH, KeywordList::Keyword(ENUM_PARAM, index));
		out << ZEK::roundTripText(m_para[index], static_cast<int>(out.precision())) << '\n';
	};

	writeFunctionBlock(out, inner, FUNCTION_KEYWORD_WIDTH, m_functions[F_sdPos_rh],
					   KeywordList::Keyword(ENUM_FUNCTIONS, F_sdPos_rh));
	// A weight of 1 is what clear() sets, so omitting it loses nothing when the text is read into
	// a cleared object.
	if (m_para[P_WeightFactorPos] != 1 || writeEmpty)
		writePara(P_WeightFactorPos);
	if (m_para[P_ScalingAPos] != 0 || m_para[P_ScalingBPos] != 0 || m_para[P_ScalingCPos] != 0) {
		writePara(P_ScalingAPos);
		writePara(P_ScalingBPos);
		writePara(P_ScalingCPos);
	}

	writeFunctionBlock(out, inner, FUNCTION_KEYWORD_WIDTH, m_functions[F_sdNeg_rh],
					   KeywordList::Keyword(ENUM_FUNCTIONS, F_sdNeg_rh));
	if (m_para[P_WeightFactorNeg] != 1 || writeEmpty)
		writePara(P_WeightFactorNeg);
	if (m_para[P_ScalingANeg] != 0 || m_para[P_ScalingBNeg] != 0 || m_para[P_ScalingCNeg] != 0 || writeEmpty) {
		writePara(P_ScalingANeg);
		writePara(P_ScalingBNeg);
		writePara(P_ScalingCNeg);
	}
	out << '\n';
}


void VaporContactResistanceModel::writeBinary(std::ostream & out) const {
	for (const ZEK::LinearSpline & spl : m_functions)
		spl.writeBinary(out);
	out.write(reinterpret_cast<const char *>(m_para), sizeof(m_para));
}


void VaporContactResistanceModel::clear() {
	MaterialFunctionBase::clear();
	for (ZEK::LinearSpline & spl : m_functions)
		spl.clear();
	m_para[P_WeightFactorPos] = 1;
	m_para[P_WeightFactorNeg] = 1;
	// Zeroes everything from P_ScalingAPos up to NUM_P. The weights must be numbered below that
	// range, or the 1 set above would be overwritten.
	for (int i = P_ScalingAPos; i < NUM_P; ++i)
		m_para[i] = 0;
}

} // namespace PORA
