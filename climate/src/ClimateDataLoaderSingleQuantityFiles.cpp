// Readers of single-quantity climate data files of ClimateDataLoader: the CCD text format
// and tab-separated tables (csv/tsv). They report problems by return code, never by throwing.

#include <WTX/ClimateDataLoader.h>

#include "WholeNumber.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <locale>
#include <sstream>

#include <ZEK/CSVReader.h>
#include <ZEK/Conversion.h>
#include <ZEK/Exception.h>
#include <ZEK/FileStreams.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/StringUtils.h>
#include <ZEK/UnitVector.h>

namespace WTX {

namespace {

/*! True for an empty line or one of blanks, tabs and carriage returns only. */
bool isBlankLine(const std::string & line) {
	return line.find_first_not_of(" \t\r") == std::string::npos;
}

/*! The error line "#NNN: <line>" with the 1-based line number right-aligned in 3 characters. */
std::string errorLineText(std::size_t lineNumber, const std::string & line) {
	return ZEK::MessageFormatter("#%1: %2").arg(lineNumber, 3).arg(line).str();
}

/*! errorLineText() of a data line; a word with a comma is named as a decimal comma. */
std::string dataErrorLineText(std::size_t lineNumber, const std::string & line) {
	std::istringstream words(line.substr(0, line.find('#')));
	std::string word;
	while (words >> word) {
		if (word.find(',') != std::string::npos)
			return ZEK::MessageFormatter("%1 ('%2' is not one number (with '.' as decimal point))")
					.arg(errorLineText(lineNumber, line)).arg(word).str();
	}
	return errorLineText(lineNumber, line);
}

/*! 86400 days + 3600 hours + 60 minutes + seconds; false when the sum leaves the 64-bit range. */
bool timeInSeconds(std::int64_t days, std::int64_t hours, std::int64_t minutes, std::int64_t seconds,
				   std::int64_t & result)
{
	// The builtins return true on overflow, so the chain stops at the first step that leaves the
	// range, and result is to be used only after true. Example: 1 day 2:03:04 gives 86400 + 7200 +
	// 180 + 4 = 93784.
	std::int64_t d, h, m;
	return !__builtin_mul_overflow(days, std::int64_t(86400), &d)
		&& !__builtin_mul_overflow(hours, std::int64_t(3600), &h)
		&& !__builtin_mul_overflow(minutes, std::int64_t(60), &m)
		&& !__builtin_add_overflow(d, h, &result)
		&& !__builtin_add_overflow(result, m, &result)
		&& !__builtin_add_overflow(result, seconds, &result);
}

} // namespace


// Returns 0 on success, 1 for an unreadable file, 2 for a bad or absent header, 3 for a time point
// that does not increase and 4 for a bad or absent data line; errorMessage() turns these codes
// into text. After any code but 0 the outputs may be partly filled.
int ClimateDataLoader::readCCDFile(const ZEK::Path & fname, std::vector<double> & timePoints,
								   std::vector<double> & values, std::string & comment, std::string & quantity,
								   ZEK::Unit & unit, std::string & errorLine, std::vector<std::size_t> * lineNumbers) const
{
	if (lineNumbers != nullptr)
		lineNumbers->clear();
	const char * const FUNC_ID = "[ClimateDataLoader::readCCDFile]";
	std::vector<std::string> lines;
	if (!readTextLines(fname, lines))
		return 1;
	ZEK::postFormattedMessage(ZEK::MessageFormatter("%1\n").arg(fname), ZEK::MessageType::Progress, FUNC_ID, 2);

	// comment lines and header line
	comment.clear();
	// Shared by both loops: the header loop leaves it just behind the header line, where the data
	// loop goes on.
	std::size_t i = 0;
	bool haveHeader = false;
	for (; i < lines.size(); ++i) {
		const std::string & line = lines[i];
		if (isBlankLine(line))
			continue;
		// The first character exists because isBlankLine() has already sorted out empty lines.
		if (line[0] == '#') {
			const std::size_t pos = line.find_first_not_of(" \t\r", 1);
			if (pos != std::string::npos)
				comment += line.substr(pos) + "\n";
			continue;
		}
		std::istringstream strm(line);
		std::string quantityName, unitName;
		if (!(strm >> quantityName >> unitName)) {
			errorLine = errorLineText(i + 1, line);
			return 2;
		}
		// An unknown unit throws; it is caught here and becomes code 2, so that this reader keeps
		// to return codes. The quantity is assigned only after the unit has been accepted.
		try {
			unit.set(unitName);
		}
		catch (ZEK::Exception &) {
			errorLine = errorLineText(i + 1, line);
			return 2;
		}
		quantity = quantityName;
		haveHeader = true;
		// The break skips the loop's own increment; without this step the header would be read
		// again as a data line.
		++i;
		break;
	}
	timePoints.clear();
	values.clear();
	// a file without header or without data holds nothing usable: report it rather than succeed
	if (!haveHeader) {
		errorLine = "(end of file reached, no header line with quantity and unit found)";
		return 2;
	}

	// data lines
	std::vector<std::string> tokens;
	for (; i < lines.size(); ++i) {
		const std::string & line = lines[i];
		if (isBlankLine(line) || line[0] == '#')
			continue;
		std::string data = line.substr(0, line.find('#'));
		ZEK::trim(data, " \t\r");
		if (data.empty())
			continue;
		// With the colons turned into blanks a data line has five tokens: "0 12:30:00 21.5"
		// becomes 0, 12, 30, 00 and 21.5.
		data = ZEK::replaceSubstring(data, ":", " ", ZEK::RM_All);
		ZEK::explodeWithFlags(data, tokens, " \t", 0);
		std::int64_t days, hours, minutes, seconds;
		double value;
		// the seconds may carry a fraction (12:00:00.5): the whole seconds and the digits after the point
		double fraction = 0;
		if (tokens.size() == 5) {
			const std::size_t point = tokens[3].find('.');
			// Only a point with something before it and nothing but digits after it counts as a
			// fraction. Other forms, such as "1.5e3", stay as they are and are refused by
			// wholeInt() below.
			if (point != std::string::npos && point > 0 && point + 1 < tokens[3].size()
				&& tokens[3].find_first_not_of("0123456789", point + 1) == std::string::npos)
			{
				// For "00.5" this gives "0.5", read by from_chars() independently of the locale;
				// the token is then cut to "00", which wholeInt() can take.
				const std::string digits = "0" + tokens[3].substr(point);
				std::from_chars(digits.data(), digits.data() + digits.size(), fraction);
				tokens[3].erase(point);
			}
		}
		// The token count is tested first, since the tests after it index all five tokens.
		if (tokens.size() != 5 || !wholeInt(tokens[0], days) || !wholeInt(tokens[1], hours) ||
			!wholeInt(tokens[2], minutes) || !wholeInt(tokens[3], seconds) || !wholeDouble(tokens[4], value))
		{
			errorLine = dataErrorLineText(i + 1, line);
			return 4;
		}
		std::int64_t seconds64 = 0;
		if (!timeInSeconds(days, hours, minutes, seconds, seconds64)) {
			errorLine = errorLineText(i + 1, line);
			return 4;
		}
		const double t = static_cast<double>(seconds64) + fraction;
		// Time points must increase strictly, so a repeated time is refused as well; the first one
		// has no predecessor to be compared with.
		if (!timePoints.empty() && t <= timePoints.back()) {
			errorLine = errorLineText(i + 1, line);
			return 3;
		}
		timePoints.push_back(t);
		values.push_back(value);
		// Comment and blank lines are skipped, so the line of a time point cannot be derived from
		// its index; one entry is kept for each time point.
		if (lineNumbers != nullptr)
			lineNumbers->push_back(i + 1);
	}
	if (timePoints.empty()) {
		errorLine = "(end of file reached, no data lines found)";
		return 4;
	}
	return 0;
}


// Takes the time from column 0 and the values from one further column, by default column 1.
// Returns 0, 1 for no such file, 2 for a bad column or unit and 4 for any other ZEK exception
// while reading; the order of the time points is not tested here.
int ClimateDataLoader::readCSVFile(const ZEK::Path & fname, std::vector<double> & timePoints,
								   std::vector<double> & values, std::string & quantity, ZEK::Unit & unit,
								   std::string & errorLine) const
{
	// A file literally named with "?N" ("?" is legal in file names) takes precedence over
	// the column suffix.
	ZEK::Path path = fname;
	int column = 1;
	if (!fname.isFile()) {
		int index = 1;
		if (fname.splitIndexSuffix(path, index))
			column = index;
	}
	if (!path.isFile())
		return 1;

	try {
		ZEK::CSVReader reader;
		reader.m_separationCharacter = '\t';
		reader.read(path, false, true);
		// Column 0 is the time and therefore no valid choice: of 3 columns, 1 and 2 can be read.
		// The test for less than 1 comes before the cast, which would turn a negative number into
		// a huge one.
		if (reader.m_nColumns < 2 || column < 1 || static_cast<unsigned int>(column) >= reader.m_nColumns) {
			errorLine.clear();
			return 2;
		}
		const std::size_t col = static_cast<std::size_t>(column);
		ZEK::UnitVector timeVector;
		// An inner try of its own, so that an unknown unit counts as a header error (2) and not as
		// the general read error (4) of the outer catch.
		try {
			// A column without a unit in the header gets the unit "-".
			const std::string unitName = col < reader.m_units.size() && !reader.m_units[col].empty()
					? reader.m_units[col] : std::string("-");
			unit.set(unitName);
			timeVector.m_unit.set(reader.m_units.empty() ? std::string() : reader.m_units[0]);
		}
		catch (ZEK::Exception &) {
			errorLine = "Undefined/unknown value unit.";
			return 2;
		}
		quantity = reader.m_captions[col];

		timeVector.m_data.resize(reader.m_values.size());
		values.resize(reader.m_values.size());
		for (std::size_t r = 0; r < reader.m_values.size(); ++r) {
			timeVector.m_data[r] = reader.m_values[r][0];
			values[r] = reader.m_values[r][col];
		}
		// Times are converted from the unit in the header to seconds before they are handed over,
		// so timePoints stays unchanged when the conversion throws.
		timeVector.convert(ZEK::Unit("s"));
		timePoints.swap(timeVector.m_data);
		return 0;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		return 4;
	}
}


// The readers' errorLine already starts with "#" and the line number, so the texts only lead up to
// it; the file name appears for code 1 alone.
std::string ClimateDataLoader::errorMessage(int errorCode, const ZEK::Path & fname, const std::string & errorLine) {
	switch (errorCode) {
		case 0: return std::string();
		case 1: return ZEK::MessageFormatter("Cannot open file '%1'.").arg(fname).str();
		case 2: return ZEK::MessageFormatter("Bad header format in line %1").arg(errorLine).str();
		case 3: return ZEK::MessageFormatter("Invalid time point (non monotonic increasing or duplicate time point in line %1")
					.arg(errorLine).str();
		case 4: return ZEK::MessageFormatter("Invalid format of line %1").arg(errorLine).str();
		default: return ZEK::MessageFormatter("Unknown error in line %1\n(WTX developers should add error text here!)")
					.arg(errorLine).str();
	}
}

} // namespace WTX
