/*
 * Holds the type, parameters and functions of one model block and converts them from and to text.
 * Both read methods filter their lines and pass them to readLines, which replaces the earlier
 * content and throws on the first malformed entry. They differ in how strictly a function's two
 * data lines are required. Errors reach the caller wrapped in a general message.
 */
#include <PORA/ModelDataContainer.h>

#include <ostream>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>

#include <PORA/MaterialFunctionBase.h>

namespace PORA {

namespace {
const char * const READ_ID = "[ModelDataContainer::read]";
}


void ModelDataContainer::read(const std::string & data) {
	// empty lines carry nothing; dropping them lets an empty text give an empty block
	std::vector<std::string> lines;
	for (const std::string & line : MaterialFunctionBase::splitLines(data))
		if (!ZEK::trimmed(line).empty())
			lines.push_back(line);
	try {
		readLines(lines, false);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading model data!", READ_ID);
	}
}


// Title lines are dropped because readLines expects a keyword and value on each line that is not
// function data.
void ModelDataContainer::read(const std::vector<std::string> & lines) {
	std::vector<std::string> dataLines;
	for (const std::string & line : lines)
		if (line.find("[MODEL]") == std::string::npos && !ZEK::trimmed(line).empty())
			dataLines.push_back(line);
	try {
		readLines(dataLines, true);
	}
	catch (ZEK::Exception & ex) {
		throw ZEK::Exception(ex, "Error reading model data!", READ_ID);
	}
}


// Content is cleared before parsing, so after an exception the container holds just the entries
// read before the failing one.
void ModelDataContainer::readLines(const std::vector<std::string> & lines, bool strictFunctionLines) {
	clear();
	for (std::size_t i = 0; i < lines.size(); ++i) {
		std::string keyword, value;
		if (!ZEK::splitKeyValue(lines[i], keyword, value))
			throw ZEK::Exception(ZEK::MessageFormatter("Expected keyword, got '%1'!").arg(lines[i]), READ_ID);
		ZEK::trim(value, ZEK::BLANKS);
		if (value.empty())
			throw ZEK::Exception(ZEK::MessageFormatter("Missing value for keyword '%1'!").arg(keyword), READ_ID);

		if (keyword == "TYPE") {
			m_type = value;
		}
		else if (keyword == "FUNCTION") {
			// Both data lines must exist. With 5 lines, a FUNCTION at index 2 passes (4 < 5) and
			// one at index 3 is refused. Without the strict flag, missing lines are passed to the
			// spline as empty strings.
			if (strictFunctionLines && i + 2 >= lines.size())
				throw ZEK::Exception(ZEK::MessageFormatter("Error reading data for function '%1'.").arg(value), READ_ID);
			const std::string xLine = i + 1 < lines.size() ? lines[i + 1] : std::string();
			const std::string yLine = i + 2 < lines.size() ? lines[i + 2] : std::string();
			// Skips the two data lines; the loop's own increment then reaches the next keyword.
			i += 2;
			if (m_functions.find(value) != m_functions.end())
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Duplicate definition of function '%1' within "
					"model data block. Overwriting previous definition.\n").arg(value), ZEK::MessageType::Progress, READ_ID, 2);
			ZEK::LinearSpline spline;
			try {
				spline.read(xLine, yLine);
			}
			catch (ZEK::Exception & ex) {
				throw ZEK::Exception(ex, ZEK::MessageFormatter("Error reading data for function '%1'.").arg(value), READ_ID);
			}
			// Stored only after a successful read, so a failing duplicate leaves the previous
			// definition in place.
			m_functions[value] = spline;
		}
		else {
			if (m_parameters.find(keyword) != m_parameters.end())
				ZEK::postFormattedMessage(ZEK::MessageFormatter("Duplicate definition of parameter '%1' within "
					"model data block. Overwriting previous definition.\n").arg(keyword), ZEK::MessageType::Progress, READ_ID, 2);
			m_parameters[keyword] = value;
		}
	}
}


void ModelDataContainer::write(std::ostream & out, unsigned int indent) const {
	// A block without a type, or with a type but no entries, writes nothing at all, not even its
	// title.
	if (m_type.empty() || (m_parameters.empty() && m_functions.empty()))
		return;
	const std::string blockIndent(indent, ' ');
	const std::string entryIndent(indent + 2, ' ');
	out << blockIndent << "[MODEL]\n";
	writeKeywordPrefix(out, entryIndent, FUNCTION_KEYWORD_WIDTH, "TYPE");
	out << m_type << '\n';
	for (const auto & p : m_parameters) {
		if (p.first.empty())
			continue;
		writeKeywordPrefix(out, entryIndent, FUNCTION_KEYWORD_WIDTH, p.first);
		out << p.second << '\n';
	}
	for (const auto & f : m_functions) {
		if (f.first.empty())
			continue;
		writeFunctionBlock(out, entryIndent, FUNCTION_KEYWORD_WIDTH, f.second, f.first);
	}
}


void ModelDataContainer::clear() {
	m_type.clear();
	m_parameters.clear();
	m_functions.clear();
}


// Gives an empty string for an unknown keyword. Since readLines refuses empty values, this cannot
// be confused with a parameter that was read.
std::string ModelDataContainer::parameter(const std::string & keyword) const {
	const auto it = m_parameters.find(keyword);
	return it == m_parameters.end() ? std::string() : it->second;
}

} // namespace PORA
