/*
 * Reads and writes the tabulated functions and model parameter blocks of material data sections.
 * Function lines become splines in an array supplied by the caller, while models collect in the
 * map m_modelData, filled from [MODEL] text, from older one-line notations or from a binary list.
 * The text readers add to that map and replace entries with the same key, so clear() has to come
 * first when old models must not survive. writeFunctionSection() brings both kinds together again
 * under one section header.
 */
#include <PORA/MaterialFunctionBase.h>

#include <cstdint>
#include <iomanip>
#include <istream>
#include <locale>
#include <ostream>
#include <sstream>

#include <ZEK/BinaryIO.h>
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/LinearSpline.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

#include <PORA/KeywordList.h>

namespace PORA {

namespace {

/*! Longest model identifier accepted from the binary model list. */
const unsigned int MAX_IDENTIFIER_LENGTH = 10000;

/*! Reads numbers one by one from the white-space separated words of a text. */
class NumberReader {
public:
	// The text is split up front. The next() methods then convert one word at a time and advance
	// m_pos only on success, so a failed read leaves the position unchanged.
	explicit NumberReader(const std::string & text) {
		std::istringstream strm(text);
		strm.imbue(std::locale::classic());
		std::string word;
		while (strm >> word)
			m_words.push_back(word);
	}
	/*! Reads the next word as double; false when there is none or it is no number. */
	bool next(double & val) {
		if (m_pos >= m_words.size())
			return false;
		try {
			val = ZEK::string2val<double>(m_words[m_pos]);
		}
		catch (ZEK::Exception &) {
			return false;
		}
		++m_pos;
		return true;
	}
	/*! Reads the next word as integer; false when there is none or it is no integer. */
	bool next(int & val) {
		if (m_pos >= m_words.size())
			return false;
		try {
			val = ZEK::string2val<int>(m_words[m_pos]);
		}
		catch (ZEK::Exception &) {
			return false;
		}
		++m_pos;
		return true;
	}
	/*! Reads the next word as a boolean written 0 or 1. */
	bool next(bool & val) {
		int i = 0;
		const std::size_t pos = m_pos;
		// The integer read has already moved past a word such as "2" when the range check rejects
		// it, hence the return to the saved position.
		if (!next(i) || (i != 0 && i != 1)) {
			m_pos = pos;
			return false;
		}
		val = (i == 1);
		return true;
	}
private:
	std::vector<std::string>	m_words;
	std::size_t					m_pos = 0;
};

/*! The values as text joined by tabs, each in the default number layout. */
std::string joinValues(const std::vector<double> & values) {
	std::string res;
	for (std::size_t i = 0; i < values.size(); ++i) {
		if (i > 0)
			res += '\t';
		res += ZEK::valueToString<double>(values[i]);
	}
	return res;
}

/*! Old GAUSS notation "N w1 r1 s1 ... wN rN sN" as model block text; empty when unreadable. */
std::string convertGaussModel(const std::string & dataLine) {
	NumberReader reader(dataLine);
	int n = 0;
	if (!reader.next(n))
		return std::string();
	std::vector<double> w, r, s;
	// Reads triples until one is incomplete. For "2 0.5 1 0.2 0.5 3 0.4" this collects w = 0.5,
	// 0.5, r = 1, 3 and s = 0.2, 0.4. The numbers of a started but incomplete triple are dropped.
	for (;;) {
		double a, b, c;
		if (!reader.next(a) || !reader.next(b) || !reader.next(c))
			break;
		w.push_back(a);
		r.push_back(b);
		s.push_back(c);
	}
	// The complete triples must match the declared N, so a truncated line or one with additional
	// triples gives an empty text instead of a partial model.
	if (n < 0 || w.size() != static_cast<std::size_t>(n))
		return std::string();
	std::string res = "TYPE = GAUSS\n";
	res += "GAUSS_MODALITY           = " + ZEK::valueToString<double>(n) + "\n";
	res += "GAUSS_Si                 = " + joinValues(s) + "\n";
	res += "GAUSS_Wi                 = " + joinValues(w) + "\n";
	res += "GAUSS_Ri                 = " + joinValues(r) + "\n";
	return res;
}

/*! Old serial-parallel notation "KScale SP UNSAT UseAdsorption pCmax n (theta kl)*n" as model block
	text; empty when unreadable.
*/
std::string convertSerialParallelModel(const std::string & dataLine) {
	NumberReader reader(dataLine);
	double kScale, sp, pCmax;
	bool unsat, useAdsorption;
	int n;
	// The operands are evaluated from left to right, which fixes the order in which words are
	// consumed. Reordering them would put values into the wrong variables. The sign of n is tested
	// last, when n has been set.
	if (!reader.next(kScale) || !reader.next(sp) || !reader.next(unsat) || !reader.next(useAdsorption)
		|| !reader.next(pCmax) || !reader.next(n) || n < 0)
	{
		return std::string();
	}
	std::string res = "TYPE = SERIAL_PARALLEL\n";
	res += "SP_KScale           = " + ZEK::valueToString<double>(kScale) + "\n";
	res += "SP_SP               = " + ZEK::valueToString<double>(sp) + "\n";
	res += std::string("SP_UNSAT         = ") + (unsat ? "true" : "false") + "\n";
	res += std::string("SP_UseAdsorption    = ") + (useAdsorption ? "true" : "false") + "\n";
	res += "SP_pCmax            = " + ZEK::valueToString<double>(pCmax) + "\n";
	// With n = 2 the words "0.1 1e-9 0.2 1e-8" become theta = 0.1, 0.2 and kl = 1e-9, 1e-8. A
	// missing number makes the whole model unreadable, while words after the n-th pair are
	// ignored. With n = 0 both table lines are left out.
	if (n > 0) {
		std::vector<double> theta, kl;
		for (int i = 0; i < n; ++i) {
			double t, k;
			if (!reader.next(t) || !reader.next(k))
				return std::string();
			theta.push_back(t);
			kl.push_back(k);
		}
		res += "SP_ThetaLAdditional    = " + joinValues(theta) + "\n";
		res += "SP_Kl                  = " + joinValues(kl) + "\n";
	}
	return res;
}

/*! Stores a block under its type, reporting a replaced block. */
void storeModelBlock(std::map<std::string, ModelDataContainer> & modelData, const ModelDataContainer & block,
					 const std::string & blockText)
{
	const char * const FUNC_ID = "[MaterialFunctionBase::extractModelData]";
	// The type is the map key, so a block without one cannot be stored. The exception passes
	// through the catch block in extractModelData(), which adds the block number.
	if (block.m_type.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Missing TYPE keyword in model data block:\n%1").arg(blockText), FUNC_ID);
	if (modelData.find(block.m_type) != modelData.end())
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Duplicate model parametrization block with type '%1' found. "
			"Overwriting first parameter block.\n").arg(block.m_type), ZEK::MessageType::Progress, FUNC_ID, 2);
	modelData[block.m_type] = block;
}

} // namespace


void writeKeywordPrefix(std::ostream & out, const std::string & indent, int width, const std::string & keyword) {
	// setw applies to the next item only and therefore pads just the keyword. Left alignment would
	// stay set on the stream, so std::right ends it again.
	out << indent << std::left << std::setw(width) << keyword << std::right << " = ";
}


// Writes nothing for an empty spline. A caller that wants a placeholder has to write it itself, as
// writeFunctionSection() does.
void writeFunctionBlock(std::ostream & out, const std::string & indent, int width,
						const ZEK::LinearSpline & spline, const std::string & functionName)
{
	if (spline.empty())
		return;
	out << indent << std::left << std::setw(width) << "FUNCTION = " << std::right << functionName << '\n';
	// The spline gets four columns more than the header line: an indent of 2 blanks is passed on
	// as 6.
	spline.write(out, static_cast<unsigned int>(indent.size() + 4));
}


MaterialFunctionBase::~MaterialFunctionBase() = default;


void MaterialFunctionBase::clear() {
	m_modelData.clear();
}


// Moves the [MODEL] blocks of a text into m_modelData. A text without such a block is returned
// unchanged and leaves the map as it is. An unreadable block throws with its number, counted from
// 1; blocks stored before it stay in the map.
std::string MaterialFunctionBase::extractModelData(const std::string & data) {
	const std::size_t pos = data.find("[MODEL]");
	if (pos == std::string::npos)
		return data;

	std::vector<std::string> blocks;
	ZEK::explode_section(data.substr(pos), "MODEL", blocks);
	for (std::size_t k = 0; k < blocks.size(); ++k) {
		try {
			ModelDataContainer block;
			block.read(blocks[k]);
			storeModelBlock(m_modelData, block, blocks[k]);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading model parameter #%1.").arg(k + 1),
								 "[MaterialFunctionBase::extractModelData]");
		}
	}

	// For pos == 0 the expression pos - 1 below would wrap around to the largest size and search
	// the whole text.
	if (pos == 0)
		return std::string();
	const std::size_t last = data.find_last_not_of(" \t", pos - 1);
	if (last == std::string::npos)
		return std::string();
	return data.substr(0, last);
}


// Line-based variant with the same storage and error rules. It returns the lines before the first
// [MODEL] line; all lines from there on belong to some block.
std::vector<std::string> MaterialFunctionBase::extractModelData(const std::vector<std::string> & data) {
	std::size_t first = 0;
	while (first < data.size() && data[first].find("[MODEL]") == std::string::npos)
		++first;
	if (first == data.size())
		return data;

	std::size_t blockStart = first;
	unsigned int k = 0;
	while (blockStart < data.size()) {
		std::size_t blockEnd = blockStart + 1;
		while (blockEnd < data.size() && data[blockEnd].find("[MODEL]") == std::string::npos)
			++blockEnd;
		const std::vector<std::string> blockLines(data.begin() + static_cast<std::ptrdiff_t>(blockStart),
												  data.begin() + static_cast<std::ptrdiff_t>(blockEnd));
		++k;
		try {
			ModelDataContainer block;
			block.read(blockLines);
			std::string blockText;
			for (const std::string & line : blockLines)
				blockText += line + "\n";
			storeModelBlock(m_modelData, block, blockText);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading model parameter #%1.").arg(k),
								 "[MaterialFunctionBase::extractModelData]");
		}
		blockStart = blockEnd;
	}
	return std::vector<std::string>(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(first));
}


// Uses the line after index i as model data and leaves i on that line, so a caller that loops with
// ++i continues behind it. With lineForm set, a missing data line is an error; otherwise it counts
// as an empty text.
void MaterialFunctionBase::readModelsASCII(const std::vector<std::string> & lines, std::size_t & i,
											  const std::string & identifier, bool lineForm, const char * location)
{
	if (lineForm && i + 1 >= lines.size())
		throw ZEK::Exception(ZEK::MessageFormatter("Error reading data for function '%1'.").arg(identifier), location);
	const std::string dataLine = i + 1 < lines.size() ? lines[i + 1] : std::string();
	++i;
	readModelsASCII(dataLine, identifier);
}


// Rewrites a one-line notation as block text, so that it is parsed by the same reader as a [MODEL]
// block. The result is stored under the identifier passed in, not under the TYPE of the block, and
// replaces an existing entry after a warning. For an unreadable line or another identifier the
// reader gets an empty text.
void MaterialFunctionBase::readModelsASCII(const std::string & dataLine, const std::string & identifier) {
	if (m_modelData.find(identifier) != m_modelData.end())
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Multiple definitions of model identifier '%1'!").arg(identifier),
								  ZEK::MessageType::Warning, "[MaterialFunctionBase::readModelsASCII]", -1);
	std::string converted;
	if (identifier == "GAUSS")
		converted = convertGaussModel(dataLine);
	else if (identifier.find("SP_MODEL") != std::string::npos)
		converted = convertSerialParallelModel(dataLine);

	ModelDataContainer block;
	block.read(converted);
	m_modelData[identifier] = block;
}


void MaterialFunctionBase::readModelsASCII(std::istream & in, const std::string & identifier) {
	std::string line;
	std::getline(in, line);
	// getline() removes only the line feed, so the carriage return of a Windows line end can still
	// be there.
	if (!line.empty() && line.back() == '\r')
		line.pop_back();
	readModelsASCII(line, identifier);
}


// The blocks come out sorted by map key, not in the order in which they were read.
void MaterialFunctionBase::writeModelsASCII(std::ostream & out, unsigned int indent) const {
	for (const auto & m : m_modelData)
		m.second.write(out, indent);
}


// Expects a 64-bit count in the byte order of the machine, followed by that many strings. The
// stream holds identifiers only, so each one gets a default-constructed container.
void MaterialFunctionBase::readModelsBinary(std::istream & in) {
	std::uint64_t count = 0;
	in.read(reinterpret_cast<char *>(&count), sizeof(count));
	if (!in)
		throw ZEK::Exception("Error reading from input stream!", "[MaterialFunctionBase::readModelsBinary]");
	// Clearing waits until the count has been read, so a failure there keeps the old models. A
	// failure further on leaves the map partly filled.
	m_modelData.clear();
	for (std::uint64_t i = 0; i < count; ++i) {
		std::string identifier;
		ZEK::read_string_binary(in, identifier, MAX_IDENTIFIER_LENGTH);
		if (!in)
			throw ZEK::Exception("Error reading from input stream!", "[MaterialFunctionBase::readModelsBinary]");
		m_modelData[identifier] = ModelDataContainer();
	}
}


// Writes the map keys without their parameters. A change of this layout needs the same change in
// readModelsBinary().
void MaterialFunctionBase::writeModelsBinary(std::ostream & out) const {
	const std::uint64_t count = m_modelData.size();
	out.write(reinterpret_cast<const char *>(&count), sizeof(count));
	for (const auto & m : m_modelData)
		ZEK::write_string_binary(out, m.first);
}


// The enumeration value of a function name is used directly as index into splines, so the array
// needs an element for each value of enumType. Other keywords are skipped with a warning.
void MaterialFunctionBase::readFunctionLines(const std::vector<std::string> & lines, const char * enumType,
											 ZEK::LinearSpline * splines, const std::string & location)
{
	for (std::size_t i = 0; i < lines.size(); ++i) {
		if (ZEK::trimmed(lines[i]).empty())
			continue;
		std::string keyword, value;
		splitKeywordLine(lines[i], keyword, value, location);

		if (keyword != "FUNCTION") {
			ZEK::postFormattedMessage(ZEK::MessageFormatter("Invalid or deprecated keyword '%1' in this section!")
									  .arg(keyword), ZEK::MessageType::Warning, location, 3);
			continue;
		}
		// A FUNCTION line needs two more lines, for x and y values: at index 4 there must be at
		// least 7 lines.
		if (i + 2 >= lines.size())
			throw ZEK::Exception(ZEK::MessageFormatter("Error reading data for function '%1'.").arg(value), location);
		const std::string & xLine = lines[i + 1];
		const std::string & yLine = lines[i + 2];
		// The data lines are skipped before the name is checked. Otherwise the numbers of an
		// unknown function would be parsed as keyword lines in the next passes.
		i += 2;
		if (!KeywordList::KeywordExists(enumType, value)) {
			ZEK::postMessage("Unknown function type '" + value + "'.", ZEK::MessageType::Warning, location, 3);
			continue;
		}
		const unsigned int index = KeywordList::Enumeration(enumType, value);
		try {
			splines[index].read(xLine, yLine);
		}
		catch (ZEK::Exception & ex) {
			throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading data for function '%1'.").arg(value), location);
		}
	}
}


// On return the value is not empty; a line that cannot be split or has no value throws with the
// location given by the caller.
void MaterialFunctionBase::splitKeywordLine(const std::string & line, std::string & keyword, std::string & value,
											const std::string & location)
{
	if (!ZEK::splitKeyValue(line, keyword, value))
		throw ZEK::Exception(ZEK::MessageFormatter("Expected keyword, got '%1'!").arg(line), location);
	ZEK::trim(value, ZEK::BLANKS);
	if (value.empty())
		throw ZEK::Exception(ZEK::MessageFormatter("Missing value for keyword '%1'!").arg(keyword), location);
}


// Empty lines are kept so that line positions stay intact, but a final line feed adds no further
// line: "a\r\n\nb\n" gives "a", "" and "b".
std::vector<std::string> MaterialFunctionBase::splitLines(const std::string & text) {
	std::vector<std::string> lines;
	std::size_t pos = 0;
	while (pos < text.size()) {
		std::size_t end = text.find('\n', pos);
		if (end == std::string::npos)
			end = text.size();
		std::string line = text.substr(pos, end - pos);
		if (!line.empty() && line.back() == '\r')
			line.pop_back();
		lines.push_back(line);
		pos = end + 1;
	}
	return lines;
}


// Writes the header if there is a filled spline or a stored model, or if writeEmpty demands it;
// otherwise the stream stays untouched.
void MaterialFunctionBase::writeFunctionSection(std::ostream & out, unsigned int indent, int direction, bool writeEmpty,
												const char * sectionKeyword, bool hasDirections, const char * enumType,
												const ZEK::LinearSpline * splines, bool writeModels,
												const std::string & location) const
{
	const int maxIndex = KeywordList::MaxIndex(enumType);
	bool allEmpty = true;
	// MaxIndex() is the last valid index, not a count, so the loop includes it and splines must
	// hold maxIndex + 1 elements.
	for (int i = 0; i <= maxIndex; ++i)
		if (!splines[i].empty())
			allEmpty = false;
	if (m_modelData.empty() && allEmpty && !writeEmpty)
		return;

	const char * suffix = "]";
	if (hasDirections) {
		// For a section keyword X, direction 1 gives "[X_V]". An invalid direction throws before
		// anything has been written, and it is checked only for sections that have directions.
		switch (direction) {
			case 0 : suffix = "]"; break;
			case 1 : suffix = "_V]"; break;
			case 2 : suffix = "_W]"; break;
			default :
				throw ZEK::Exception("Invalid material transport direction type!", location);
		}
	}
	out << '\n' << std::string(indent, ' ') << "[" << sectionKeyword << suffix << '\n';

	const std::string inner(indent + 2, ' ');
	for (int i = 0; i <= maxIndex; ++i) {
		const char * keyword = KeywordList::Keyword(enumType, i);
		if (!splines[i].empty()) {
			writeFunctionBlock(out, inner, FUNCTION_KEYWORD_WIDTH, splines[i], keyword);
		}
		else if (writeEmpty) {
			// The placeholder has the three-line form that readFunctionLines() expects: the
			// FUNCTION line, then one line each for x and y.
			writeKeywordPrefix(out, inner, FUNCTION_KEYWORD_WIDTH, "FUNCTION");
			out << keyword << '\n';
			out << inner << "0\n";
			out << inner << "0\n";
		}
	}
	out << '\n';
	if (writeModels)
		writeModelsASCII(out, indent + 2);
}

} // namespace PORA
