/*
 * Reads a table of numbers with one caption line into captions, optional units and rows of
 * doubles. read() opens the file and adds its name to errors from parse(), which takes any stream,
 * resets the earlier content and splits line by line at m_separationCharacter.
 */
#include <ZEK/CSVReader.h>

#include <fstream>
#include <istream>

#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/Path.h>
#include <ZEK/StringUtils.h>

namespace ZEK {

namespace {

/*! Reads one line that ends with LF, CR LF or CR (the break is not stored).
	\return False when the stream held no further character.
*/
bool readTableLine(std::istream & in, std::string & line) {
	line.clear();
	std::streambuf * buf = in.rdbuf();
	typedef std::char_traits<char> traits;
	bool any = false;
	for (;;) {
		traits::int_type c = buf->sbumpc();
		if (traits::eq_int_type(c, traits::eof())) {
			// Works like std::getline at the end: a last line without a break is still returned,
			// and only the next call sets failbit and ends the reading loop.
			in.setstate(std::ios_base::eofbit);
			if (!any)
				in.setstate(std::ios_base::failbit);
			return any;
		}
		any = true;
		if (c == '\n')
			return true;
		if (c == '\r') {
			if (traits::eq_int_type(buf->sgetc(), '\n'))
				buf->sbumpc();
			return true;
		}
		line += traits::to_char_type(c);
	}
}

/*! Splits a table line into tokens; with a comma separator quoted fields are honoured. */
void splitTableLine(const std::string & line, char separator, std::vector<std::string> & tokens) {
	explodeWithFlags(line, tokens, std::string(1, separator), separator == ',' ? 4 : 0);
}

} // namespace


void CSVReader::read(const Path & filename, bool headerOnly, bool extractUnits) {
	const char * const FUNC_ID = "[CSVReader::read]";
	try {
		std::ifstream in;
		if (!openInputFileStream(in, filename))
			throw Exception("File doesn't exist or cannot open/access file.", FUNC_ID);
		parse(in, headerOnly, extractUnits);
	}
	catch (Exception & ex) {
		throw Exception(ex, MessageFormatter("Error reading file '%1'.").arg(filename), FUNC_ID);
	}
}


void CSVReader::parse(std::istream & in, bool headerOnly, bool extractUnits) {
	const char * const FUNC_ID = "[CSVReader::parse]";
	m_captions.clear();
	m_units.clear();
	m_values.clear();
	m_nColumns = 0;
	m_nRows = 0;

	std::string line;
	readTableLine(in, line);
	// a UTF-8 byte-order mark is not part of the first caption
	if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
		line.erase(0, 3);
	splitTableLine(line, m_separationCharacter, m_captions);
	m_nColumns = static_cast<unsigned int>(m_captions.size());

	if (extractUnits) {
		for (std::string & caption : m_captions) {
			std::size_t open = caption.rfind('[');
			std::size_t close = caption.rfind(']');
			// No unit is found without "[" or when the last "]" stands before the last "[". An
			// empty entry is stored so that m_units keeps the same indexes as m_captions.
			if (open == std::string::npos || (close != std::string::npos && open > close)) {
				m_units.push_back(std::string());
				continue;
			}
			if (close == std::string::npos)
				m_units.push_back(caption.substr(open + 1));
			else
				m_units.push_back(caption.substr(open + 1, close - open - 1));
			// "Temp [C]" becomes the caption "Temp" with the unit "C". Without a closing bracket
			// the rest of the text is the unit.
			caption = trimmed(caption.substr(0, open), " \t\r\"");
		}
	}
	// In this case m_nRows stays 0 although m_nColumns is set.
	if (headerOnly)
		return;

	std::vector<std::string> tokens;
	unsigned int lineCount = 0;
	while (readTableLine(in, line)) {
		// Counts from 1 after the caption line and includes blank lines, which are then skipped.
		++lineCount;
		if (line.find_first_not_of(" \t\r\n") == std::string::npos)
			continue;
		splitTableLine(line, m_separationCharacter, tokens);
		if (m_separationCharacter == ',') {
			for (std::string & token : tokens)
				trim(token, " \t\r\"");
		}
		if (tokens.size() != m_nColumns)
			throw Exception(MessageFormatter("Wrong number of columns in line #%1!").arg(lineCount), FUNC_ID);

		std::vector<double> row(m_nColumns);
		for (unsigned int i = 0; i < m_nColumns; ++i) {
			try {
				row[i] = string2val<double>(tokens[i]);
			}
			catch (Exception & ex) {
				throw Exception(ex, MessageFormatter("Error reading value in column %1 in line #%2.").arg(i).arg(lineCount), FUNC_ID);
			}
		}
		m_values.push_back(row);
	}
	// Set after the loop, so a row that throws leaves m_nRows at 0.
	m_nRows = static_cast<unsigned int>(m_values.size());
}

} // namespace ZEK
